#pragma once

#include "entry/income_entry.h"

namespace tribolex::entry {

// F_PATRI: the wealth link of an element, run at the top of every pass of
// the capital forms. It edits the element's wealth key MCLAVE and value
// MVALOR and, when a key is given, puts the wealth item's description into
// MTEXTO. The wealth-entry screens own it; until they are part of the
// program it leaves the key, the value and the description as loaded.
bool F_PATRI(IncomeEntry& e);

}  // namespace tribolex::entry
