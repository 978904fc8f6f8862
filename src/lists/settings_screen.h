#pragma once

#include "shell/program.h"

namespace tribolex::lists {

// "Configuraciones": the office's settings on one form. The form is shown,
// then "¿ CORRECTO ?  [ ]  [+] Revisar" reads it again on "+"; after a
// reading that changed something the new values take effect at once (page
// length, sound, confirm mode, cursor shape, colour test, redrawn menu
// background). On leaving, the settings are saved to RENMEMOR.MEM and the
// marker RENSOLO1.POS follows MMEMSOLO1 (copied from RENSOLO1.NEG for "+",
// removed for "-"). Takes no table locks.
void Configure(shell::Program& p);

}  // namespace tribolex::lists
