#pragma once

#include "entry/amounts.h"
#include "entry/element_text.h"

namespace tribolex::entry {

// Real estate, stored code "B " (menu "C "): one property per element.
inline constexpr int kPropertyAmounts = 33;
// Description sub-fields: 1 cadastral reference (3..22), 2 description or
// foreign tax identifier (23..59), 3 the two code characters (1..2), 4 the
// NIF of the entity, former spouse or lessor (61..70). Position 60 is blank.
inline constexpr TextField kPropertyLayout[] = {{3, 20}, {23, 37}, {1, 2}, {61, 10}};

// Movable capital, stored codes "C1" and "C2": one 60-character description.
inline constexpr int kMovableAmounts = 25;
inline constexpr TextField kMovableLayout[] = {{1, 60}};

// The lines a property's computation shows (F_INMO2).
struct PropertyLines {
  Decimal applied;     // expenses applied: entry 22 + entry 12, at most entry 9
  Decimal net_before;  // net income after interest, upkeep and other expenses
  Decimal total;       // imputed income + net rental income (entry 1 + 19)
};

// F_INMO2 over the property's amounts: sets entries 11, 12, 15, 19 and,
// when the field just left is entry 17 (`left` == 17), entry 18 = 30 % of
// entry 17. The interest and upkeep of the year (entry 10) is deducted only
// up to the rental income left after the pending amounts (entry 22); the
// rest (entry 11) is carried forward. The minimum income (entry 14) raises
// the net income up to it (entry 15).
PropertyLines PropertyCompute(Amounts& a, int left);

// The totals screen of "B ": the same lines over the declarant's sums.
PropertyLines PropertySummary(const Amounts& sums);

// Entry 13: the six other expenses, entries 24..29. Entry 22: the interest
// and upkeep pending from 2013..2016, entries 30..33.
Decimal PropertyOtherExpenses(const Amounts& a);
Decimal PropertyPendingInterest(const Amounts& a);

// Imputed income of a property from its value V, the computable part P
// (percent) and the days D of the year: key 1 at 2 % of V, key 2 at 1.1 %,
// key 3 at 1.1 % of half of V (value at purchase), key 0 none; each
// rounded to cents, then prorated over the 365 days of 2017.
Decimal ImputedIncome(int key, Decimal value, Decimal part, Decimal days);

// Line totals of a movable-capital element (shown, not stored).
struct MovableTotals {
  Decimal withholdings;  // first group: r(1..7) + 18 + 20; second: r(1..7)
  Decimal income;        // first group: r(8..14) + 19 + 21; second: r(8..14)
  Decimal net;           // income - entries 23 and 24
  Decimal reduced;       // net - entry 15
};
MovableTotals MovableCompute(const Amounts& a, bool first_group);

// The withholding at 19 % of an income.
Decimal WithholdingOf(Decimal income);

}  // namespace tribolex::entry
