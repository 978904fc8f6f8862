#pragma once

#include <span>

#include "entry/amounts.h"
#include "entry/element_fields.h"
#include "entry/element_text.h"

namespace tribolex::entry {

// "OD", "DC" and "DA" keep 30 amounts each.
inline constexpr int kDeductionAmounts = 30;

// "OD" description: 1 description or foreign identification, 2 first date
// "dd-mm-yy", 3 NIF of the developer, builder, lessor or company, 4 account
// code or cadastral reference, 5 second date, 6 kind of reference ("1"
// loan, "3" cadastral reference or blank).
inline constexpr TextField kStateDeductionLayout[] = {{1, 12},  {13, 8}, {21, 10},
                                                      {31, 20}, {51, 8}, {59, 1}};
// "DC" description: 1 description, 2 operations of the merger regime, 3 "+"
// loss of housing deductions, 4 key of the complementary return, 5 receipt
// number of the return it corrects.
inline constexpr TextField kComplementaryLayout[] = {{1, 30}, {31, 1}, {32, 1}, {33, 1}, {34, 13}};
// "DA" description: 1 description or foreign NIF, 2 the lessor's NIF, 3 and
// 4 identifiers of the community.
inline constexpr TextField kRegionalLayout[] = {{1, 20}, {21, 10}, {31, 10}, {41, 20}};

// A state-deduction line of "OD": base entry, its row, the rate (percent)
// and the entry that keeps the deduction.
struct StateLine {
  int base, row;
  Decimal rate;
  int deduction;
};
std::span<const StateLine> StateLines();

// The rates above 150 of the two gift lines: entry 27 (35.0 or 40.0,
// anything else 35.0) and entry 28 (30.0 or 35.0, anything else 30.0).
void NormalizeGiftRates(Amounts& a);
bool ValidFirstGiftRate(Decimal rate);
bool ValidSecondGiftRate(Decimal rate);

// F_OD over an element: every deduction entry (14..19, 22..26) from its
// base. Line 11 is capped at 120; the two gift lines share one 150 band as
// the liquidation does (first line first), entries 27 and 28 at 40.0 and
// 35.0 marking the gifts as recurring.
void StateDeductionsOf(Amounts& a);

// The amount fields of a community's "DA" form: the count of lines F_DA
// sums, where each entry stands, and whether the two rent amounts of row 6
// (entries 29 and 30) apply. A community without regional lines has none.
struct RegionalForm {
  int lines = 0;
  std::span<const AmountPlace> places;
  bool rents = false;
};
RegionalForm RegionalFormOf(int community);

// The "DA" sum of entries 1..lines, each rounded to cents.
Decimal RegionalSum(const Amounts& a, int lines);

}  // namespace tribolex::entry
