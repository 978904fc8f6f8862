#pragma once

#include "shell/program.h"

namespace tribolex::office {

// The office utilities, one workstation at a time: holds the lock of
// RENTEXTO record 16 (a single attempt; when another workstation has it,
// "¡ HAY OTRO USUARIO EN UTILIDADES DE DESPACHO !" and back) while the
// screen of MOPCION runs: "1" the header screen MODICABE, "2" the
// automatic numbering FACTURAR, "3" the circular editor EDITCIRC, "4" and
// "5" the invoice listing and printing LIMIFACT, "6" and "7" the circulars
// and labels LIMICIRC. Releases the lock and leaves slot 5 current on
// every path.
void ENTRADES(shell::Program& p);

}  // namespace tribolex::office
