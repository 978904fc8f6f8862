#pragma once

#include "shell/program.h"

namespace tribolex::print {

// Option 1 of the printing menu: one family's return printed page by page
// on the booklet forms. The caller has chosen the family (F_RENTA: header
// record current and reserved, MNUMERO, MNOMBRE, MMENUDECLA) and checked
// that its return is finished. A joint return is printed as one; otherwise
// the declarant is asked, and asked again after each declarant. Each page
// asked for goes to the printer after its own alignment test; "-" at the
// page prompt asks whether to mark the declaration printed.
void IMPRCUAD(shell::Program& p);

}  // namespace tribolex::print
