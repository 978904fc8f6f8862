#pragma once

#include "shell/program.h"

namespace tribolex::finish {

// The family menu's option [4] "Acabar Declaraciones", for the family in
// work: the income-tax choice (ACABARE) unless the income tax is not
// activated, its print status (ESTADRE) once finished, the wealth-tax
// finishing, the bank accounts (PREPABAN), the invoice when MMEMFACTUR is
// "+", and the comparative report (IMPRCOMP).
void ENTRAACA(shell::Program& p);

}  // namespace tribolex::finish
