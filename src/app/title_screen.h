#pragma once

#include "shell/program.h"
#include "shell/screen.h"

namespace tribolex::shell {

// The title screen: the product name in large block letters on a shaded
// banner, "Vs. 1.0w64 Entrada de Datos" centred under it, the bottom box
// and the outer frame, and MMEMDISTRI at row 21, column 21 when not blank.
void REDTITUL(Screen& s);

// Edits MMEMDISTRI at row 21, column 21 over its full width, saves the
// settings and shows the new value; true.
bool F_DISTRIBU(Program& p);

}  // namespace tribolex::shell
