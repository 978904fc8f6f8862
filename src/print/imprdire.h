#pragma once

#include "shell/program.h"

namespace tribolex::print {

// Family menu "[8] Impresión/Preparación Directa": the filing files of the
// open family's returns, written to "\AEAT\100\" and listed in INTERREN as
// option 6 of the printing menu does, then the printed mark of the returns
// prepared. Called with the family reserved (MNUMERO, MREGISLIS, MNOMBRE,
// MMENUDECLA set); the family stays reserved. The wealth returns' files
// are not part of the program yet.
void IMPRDIRE(shell::Program& p);

// The income-tax half: the family's returns with their class and printed
// state, "¿ PREPARAR ?", the files, and the printed mark. The family's
// income returns must be finished.
void IMPDIRRE(shell::Program& p);

}  // namespace tribolex::print
