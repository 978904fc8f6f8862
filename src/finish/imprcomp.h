#pragma once

#include "shell/program.h"

namespace tribolex::finish {

// The comparative report of the family's income-tax returns (each
// declarant's stored quota, class, obligation and print mark, their sum and
// the joint return) followed by the element listing, printed on the printer
// port or, with Windows printing (MMEMIMPWIN "+"), written to COMPARA.TXT
// and opened with the configured viewer. Asked first; "-" prints nothing.
void IMPRCOMP(shell::Program& p);

}  // namespace tribolex::finish
