#pragma once

#include "entry/income_entry.h"

namespace tribolex::entry {

// Entry procedure of the imputation sections, 13 amounts each, following
// the section contract:
// "E2" (menu "F1"): income imputed by an entity to its members; company
//   name (1..45) and NIF (46..55), imputation criterion in entry 10 (1 at
//   the approval of the accounts, 2 at the year end), imputed base in 1,
//   deductions in 2..5, withholdings in 7; entry 11 always 4.
// "E3" (menu "F2") and "E5" (menu "F4"): company name (1..45), income in 1,
//   the amount deducted in 2, the income imputed in 3.
// "E4" (menu "F3"): the assignee (1..30) and the employer (31..60), three
//   amounts in 1..3.
// "E2", "E3" and "E5" elements carry the wealth link (F_PATRI); with a
// wealth key the description comes from the wealth item.
void DATOSE(IncomeEntry& e);

// The derived amounts, shown on the form: `which` 1 for "E2" (entry 9 :=
// entry 7 + entry 8), 2 for "E3" (entry 3 := entry 1 - entry 2), 3 for "E5"
// (entry 3 := entry 1 - entry 2, but never below 15 % of entry 2, rounded
// to cents). Always true.
bool F_E3(IncomeEntry& e, int which);

}  // namespace tribolex::entry
