#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/activity_rules.h"
#include "entry/income_entry.h"
#include "store/work_areas.h"

namespace tribolex::entry {

// Entry procedure of the business-activity sections "D1", "D2" (direct
// assessment), "D4" (modules) and "D5" (agricultural coefficients): one
// activity per element, 31 amounts, following the section contract.
void DATOSD(IncomeEntry& e);

// What an activity form keeps beside the framework's working state while
// one element is shown or edited: the module row of "D4" and the 16
// coefficients of "D5".
struct ActivityState {
  ModuleRow row;
  std::array<Decimal, 16> coefficients{};
  std::string refusal;  // why a field was refused, shown when it is edited again
};

// "D1"/"D2": the form and its computation after leaving entry `left`.
bool F_EMPRD(IncomeEntry& e, ActivityState& st);
bool F_EMPRD1(IncomeEntry& e, int left);
// "D4": looks the activity code up in RENTABLA (letting the user choose
// when two activities share it), lists its modules and lays out the form;
// false when the code is empty or unknown. F_EMPRS1 is its computation.
bool F_EMPRS(IncomeEntry& e, ActivityState& st);
bool F_EMPRS1(IncomeEntry& e, ActivityState& st, int left);
// "D5": loads the 16 coefficients and lays out the form; F_EMPRD51 is its
// computation after leaving amount `left` or, with `index`, an index.
bool F_EMPRD5(IncomeEntry& e, ActivityState& st);
bool F_EMPRD51(IncomeEntry& e, ActivityState& st, int left, bool index = false);

// Pre-edit of the low-income reduction (entry `k`): the help line and "+"
// (calculator) and Insert (the reduction from the sum of other incomes)
// bound to F_CALCRE32.
bool F_WHENRE32(IncomeEntry& e, ActivityState& st, int k);
void F_CALCRE32(IncomeEntry& e, ActivityState& st, int k, shell::Field& field, int key);

// The module rows of RENTABLA (slot 4) whose IAE begins with `code`
// (trimmed and padded to 6; "314", "315", "463" and "468" match on their
// three digits and the point), and every further row with the same IAE as
// the first one found, in table order.
std::vector<ModuleRow> FindActivities(store::Area& tabla, std::string_view code);

// The 16 agricultural coefficients: field 12 (`processing`) or field 11 of
// the coefficient rows, in table order.
std::array<Decimal, 16> FarmCoefficients(store::Area& tabla, bool processing);

}  // namespace tribolex::entry
