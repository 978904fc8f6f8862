#pragma once

#include <string_view>

#include "entry/income_entry.h"

namespace tribolex::entry {

// Entry procedure of section "B " (menu "C "): one real-estate property per
// element, 33 amounts, following the section contract of IncomeEntry.
void DATOSB(IncomeEntry& e);

// Validation of the property's amount fields: unbinds the field keys and
// recomputes entries 11, 12, 15, 18 (when `left` is 17) and 19 and the
// lines under the form. Always true.
bool F_INMO2(IncomeEntry& e, int left);
// Recompute and show entry 13 (other expenses, at (12, 67) of the expenses
// window) and entry 22 (pending interest and upkeep, at (10, 67) of the
// interest window). Always true.
bool F_INMO3(IncomeEntry& e);
bool F_INMO4(IncomeEntry& e);
// Removes the "+", Insert and "-" bindings. Always true.
bool F_INMO1(IncomeEntry& e);

// The interest-and-upkeep window and the expenses window of a property.
// Esc leaves only the window; the element stays in editing.
bool F_GASTOIN1(IncomeEntry& e);
bool F_GASTOIN2(IncomeEntry& e);

// Pre-edit of the imputed-income fields (entry `k`, 1 or 14): the help line
// and "+" (calculator) and Insert (imputation) bound to F_CALCUINM.
bool F_WHENINMO(IncomeEntry& e, int k);
// "+" opens the calculator on `field`; Insert the imputation window, whose
// result goes to entry `k` and its key to entry 2.
void F_CALCUINM(IncomeEntry& e, int k, shell::Field& field, int key);

// Pre-edit of the three key fields: each opens the window of its keys (the
// field's validation closes it).
bool F_WHENINM1(IncomeEntry& e);
bool F_WHENINM2(IncomeEntry& e);
bool F_WHENINM3(IncomeEntry& e);
// After the use key (`which` "1") or the habitual-residence key ("2"):
// asks the NIF of the entity, former spouse or lessor when the key needs
// one, else clears its line. Always true.
bool F_VALINM4(IncomeEntry& e, std::string_view which);

}  // namespace tribolex::entry
