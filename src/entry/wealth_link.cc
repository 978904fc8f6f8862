#include "entry/wealth_link.h"

namespace tribolex::entry {

// The wealth-entry screens replace this body; an element keeps what it has.
bool F_PATRI(IncomeEntry& /*e*/) { return true; }

}  // namespace tribolex::entry
