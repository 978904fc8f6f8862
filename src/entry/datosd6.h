#pragma once

#include "entry/income_entry.h"

namespace tribolex::entry {

// Entry procedure of "D6" (menu "E6"): one entity whose income is
// attributed to the declarant, 35 amounts, following the section contract;
// the whole form is one group. The description holds the entity's name or
// foreign identification (1..27), its NIF (28..36, blank for a foreign
// entity) and "+" at 37 for the cash-basis criterion.
void DATOSD6(IncomeEntry& e);

// Validation of entries 2, 3, 4, 8, 9, 12 and 13 (`k` the entry left):
// shows both reduction totals and recomputes the net income of the line
// left: entry 5 = 2 - 3 - 4, entry 11 = 8 - 9 - 10 - 14, entry 15 =
// 12 - 13 - 31 - 32 - 33 - 34, each rounded to cents. Always true.
bool F_ATRIB(IncomeEntry& e, int k);
// Validation of the gain fields 18, 21, 35, 22, 24 and 25 (`k` the entry
// left): unless 25 itself was left, entry 25 = 18 - 21 - 22 - 35 - 24
// rounded to cents; entry 29 := entry 25. Always true.
bool F_ATRIB2(IncomeEntry& e, int k);
// The reduction window: `which` 1 real estate (entries 10 and 14, opened
// after entry 9), 2 activities (entries 31..34, after entry 13). Esc leaves
// only the window; F_ATRIB runs once it is closed. Always true.
bool F_REDUATRI(IncomeEntry& e, int which);
// Validation inside the reduction window `which`: shows its total. Always
// true.
bool F_ATRIB3(IncomeEntry& e, int which);

}  // namespace tribolex::entry
