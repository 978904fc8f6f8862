/*
 * Derives the computed entries of property-income and movable-capital elements, and the imputed
 * income of property at the owner's disposal. PropertyCompute rewrites entries 11, 12, 15, 18 and
 * 19 in place, applying pending amounts from earlier years before this year's and carrying over
 * what does not fit. PropertySummary rebuilds the same lines from column sums without writing
 * anything, and MovableCompute and WithholdingOf only return values.
 */
#include "entry/capital_rules.h"

namespace tribolex::entry {

using namespace tribolex::decimal_literals;
namespace {

constexpr Decimal kDaysOfYear = Decimal::FromInt(365);

// Adds the entries as stored, unlike RoundedSum, which rounds each one.
Decimal Sum(const Amounts& a, int first, int last) {
  Decimal sum;
  for (int k = first; k <= last; ++k) sum += AmountAt(a, k);
  return sum;
}

}  // namespace

// With income (9) 1,000.00, pending (22) 300.00 and entry 10 900.00: 700.00 remains, so entry 12
// is 700.00 and 200.00 carries over to entry 11. When the pending amount alone exceeds the income,
// nothing of entry 10 is applied and all of it carries over.
PropertyLines PropertyCompute(Amounts& a, int left) {
  PropertyLines lines;
  const Decimal income = AmountAt(a, 9);
  const Decimal pending = AmountAt(a, 22);
  Decimal net = income;
  Decimal applied_now = AmountAt(a, 10);
  if (pending > income) {
    net = Decimal();
    applied_now = Decimal();
  } else {
    net = income - pending;
    applied_now = Min(applied_now, net);
  }
  SetAmount(a, 12, applied_now);
  SetAmount(a, 11, AmountAt(a, 10) - applied_now);
  lines.applied = Min(pending + applied_now, income);
  net -= applied_now + AmountAt(a, 13);
  lines.net_before = net;
  // Entry 18 is recomputed only when entry 17 is left; otherwise the stored value is subtracted.
  if (left == 17) SetAmount(a, 18, Round2(AmountAt(a, 17) * 0.30_d));
  net -= AmountAt(a, 16) + AmountAt(a, 18);
  const Decimal minimum = AmountAt(a, 14);
  // Entry 15 tops the net up to the minimum of entry 14: a net of 200.00 against 500.00 sets
  // 300.00, making the net 500.00.
  SetAmount(a, 15, minimum > Decimal() && minimum > net ? minimum - net : Decimal());
  net += AmountAt(a, 15);
  SetAmount(a, 19, net);
  lines.total = AmountAt(a, 1) + net;
  return lines;
}

// Takes entry 19 from the sums as stored instead of recomputing it.
PropertyLines PropertySummary(const Amounts& sums) {
  PropertyLines lines;
  lines.applied = Min(AmountAt(sums, 22) + AmountAt(sums, 12), AmountAt(sums, 9));
  lines.net_before = AmountAt(sums, 9) - (lines.applied + AmountAt(sums, 13));
  lines.total = AmountAt(sums, 1) + AmountAt(sums, 19);
  return lines;
}

Decimal PropertyOtherExpenses(const Amounts& a) { return Sum(a, 24, 29); }
Decimal PropertyPendingInterest(const Amounts& a) { return Sum(a, 30, 33); }

// `part` is a percentage and `days` prorates over 365: key 1 on 100,000.00 at part 100 gives
// 2,000.00 a year, 400.00 for 73 days. Key 3 takes 1.1 % of half the value; any other key gives 0.
Decimal ImputedIncome(int key, Decimal value, Decimal part, Decimal days) {
  const Decimal hundred = Decimal::FromInt(100);
  Decimal yearly;
  switch (key) {
    case 1:
      yearly = Round2(value * part * 0.02_d / hundred);
      break;
    case 2:
      yearly = Round2(value * part * 0.011_d / hundred);
      break;
    case 3:
      yearly = Round2(Round2(value * part * 0.50_d) * 0.011_d / hundred);
      break;
    default:
      return Decimal();
  }
  return Round2(yearly * days / kDaysOfYear);
}

// The first group adds entries 18 and 20 to the withholdings and 19 and 21 to the income without
// rounding them.
MovableTotals MovableCompute(const Amounts& a, bool first_group) {
  MovableTotals t;
  t.withholdings = RoundedSum(a, 1, 7);
  t.income = RoundedSum(a, 8, 14);
  if (first_group) {
    t.withholdings += AmountAt(a, 18) + AmountAt(a, 20);
    t.income += AmountAt(a, 19) + AmountAt(a, 21);
  }
  t.net = t.income - (AmountAt(a, 23) + AmountAt(a, 24));
  t.reduced = t.net - AmountAt(a, 15);
  return t;
}

Decimal WithholdingOf(Decimal income) { return Round2(income * 0.19_d); }

}  // namespace tribolex::entry
