#pragma once

#include "entry/income_entry.h"

namespace tribolex::entry {

// Entry procedures of the movable-capital sections: "C1" (menu "B1", savings
// base, nine withholding and income lines) and "C2" (menu "B2", general
// base, five lines); 25 amounts each, following the section contract.
void DATOSC1(IncomeEntry& e);
void DATOSC2(IncomeEntry& e);

// Validations of the amount fields of "C1" and "C2": unbind the field keys
// and show the line totals. Always true.
bool F_MOB1(IncomeEntry& e);
bool F_MOB2(IncomeEntry& e);

// Pre-edit of a withholding field (entry `k`): for entries 1..7 the help
// line offering the calculator and the withholding calculation; "+" and
// Insert bound to F_CALCUMOB.
bool F_WHENMOBI(IncomeEntry& e, int k);
// "+" opens the calculator; Insert on withholding k of 1..7 asks the income
// (entry k + 7) in a window and sets entry k to 19 % of it; Insert on any
// other field only recomputes the line totals. Esc in the window keeps the
// income typed and computes nothing.
void F_CALCUMOB(IncomeEntry& e, int k, shell::Field& field, int key);

}  // namespace tribolex::entry
