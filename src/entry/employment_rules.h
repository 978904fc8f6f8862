#pragma once

#include <span>
#include <string>
#include <vector>

#include "entry/amounts.h"
#include "entry/element_text.h"
#include "store/decimal.h"

namespace tribolex::entry {

// Section "A " (employment income, one payer per element).
inline constexpr int kEmploymentAmounts = 18;

// Description sub-fields: 1 payer (1..30), 2 kind of income (31), 3 reference
// (32..51), 4 kept as stored (52), 5 geographic-mobility flag (53).
inline constexpr TextField kEmploymentLayout[] = {{1, 30}, {31, 1}, {32, 20}, {52, 1}, {53, 1}};

// Ceilings of the third and fourth expense lines (entries 12 and 13), per
// element and on the declarant's totals.
inline constexpr Decimal kExpense12Cap = Decimal::FromCents(50000);
inline constexpr Decimal kExpense13Cap = Decimal::FromCents(30000);

// Leaving text sub-field `subfield` (1-based): 4 and 5 set entry 15 to 1
// when sub-field 5 is "1", else 0. Other sub-fields change nothing.
void TrabLeaveText(int subfield, const std::vector<std::string>& subfields, Amounts& a);

// Leaving amount entry k: 1, 3, 14 recompute entry 5 = 1 + 3 - 14; 7, 8
// recompute entry 9 = round(7 x 8 / 100, 2). Returns the entry recomputed
// (5 or 9), or 0.
int TrabLeaveAmount(int k, Amounts& a);

// Entry 12 above 500.00 and entry 13 above 300.00 are refused.
bool ExpenseWithinCap(int k, Decimal value);

// The three derived line totals shown under the form.
struct EmploymentTotals {
  Decimal full_income;  // r(4) + r(5) + r(6) + 18 + 17 - 9
  Decimal expenses;     // r(10) + r(11) + r(12) + r(13)
  Decimal net;          // full income - expenses
};
EmploymentTotals ElementTotals(const Amounts& a);

// The declarant's totals screen: the sums with 12 and 13 capped, and the
// line totals computed from the capped sums.
struct EmploymentSummary {
  Amounts shown;  // the 18 sums, 12 and 13 capped
  EmploymentTotals totals;
};
EmploymentSummary SummarizeSums(const Amounts& sums);

}  // namespace tribolex::entry
