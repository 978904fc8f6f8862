#pragma once

#include "shell/program.h"

namespace tribolex::office {

// F_MODICONC: the nine entries of the concept table (RENTEXTO records 1 to
// 9) edited in the window " MODIFICACION DE CONCEPTOS ", one entry at a
// time (Up and Down move, Enter goes on, "-" or passing the ninth asks
// "¿CORRECTO?"). Stored only on a blank answer, each record under its lock
// without letting go of the other record locks this workstation holds on
// the text table (the utilities' record 16 stays held); Esc or "-" at the
// question keep the table as it was. The key bindings of the caller are
// restored on leaving. True when the table was stored.
bool F_MODICONC(shell::Program& p);

}  // namespace tribolex::office
