/*
 * Derives the computed entries of the business-activity elements, direct assessment, modules and
 * agricultural coefficients, writing them into the amounts vector in place after the user leaves
 * entry `left`. Each Compute function rebuilds only what depends on that entry and otherwise keeps
 * the stored value, so a user-entered provision, reduction or index survives until an entry it
 * depends on is left again; 0 means outside any field. The helpers round 30 % and 5 % shares to
 * cents and subtract reductions from positive incomes only.
 */
#include "entry/activity_rules.h"

#include "shell/picture.h"

namespace tribolex::entry {

using namespace tribolex::decimal_literals;

namespace {

// The neutral value of an index: multiplying by it leaves the yield unchanged.
constexpr Decimal kOne = 1_d;

// Unlike FivePercent, a negative amount gives a negative share.
Decimal Thirty(Decimal v) { return Round2(v * 0.30_d); }
Decimal FivePercent(Decimal v) { return v > Decimal() ? Round2(v * 0.05_d) : Decimal(); }

// Subtracts a reduction from a positive net income, never below 0.
Decimal LessReduction(Decimal net, Decimal reduction) {
  // A zero or negative net is passed through unreduced; a reduction larger than the net gives 0,
  // so 500 less 800 is 0.
  if (net <= Decimal()) return net;
  return net > reduction ? net - reduction : Decimal();
}

}  // namespace

// For 10,000.00: 2,000.00 above 8,000.00 times 0.405 is 810.00, leaving 810.00; at 12,000.00 it
// reaches exactly 0.
Decimal LowIncomeReduction(Decimal s) {
  if (s > 12000_d || s <= Decimal()) return Decimal();
  if (s <= 8000_d) return 1620_d;
  return 1620_d - Round2((s - 8000_d) * 0.405_d);
}

// The provision in entry 21 is recomputed only when an entry below 21, or entry 31, was left;
// otherwise the stored entry is kept but still capped and zeroed. With a net of 50,000.00 at 5 %,
// 2,500.00 is capped to 2,000.00, leaving 48,000.00.
DirectLines DirectCompute(Amounts& a, int left, bool simplified, bool farming_raised) {
  DirectLines l;
  // Entry 31 counts as income although it comes after the expenses.
  l.income = RoundedSum(a, 1, 3) + Round2(AmountAt(a, 31));
  l.expenses = RoundedSum(a, 5, 20);
  Decimal net = l.income - l.expenses;
  l.net = net;
  if (simplified) {
    l.rate = farming_raised ? 10 : 5;
    Decimal provision = AmountAt(a, 21);
    if (net > Decimal() && (left < 21 || left == 31)) {
      provision = Round2(net * Decimal::FromInt(l.rate) / 100_d);
    }
    if (net > Decimal()) provision = Min(provision, 2000_d);
    if (net <= Decimal() || AmountAt(a, 24) > Decimal()) provision = Decimal();
    SetAmount(a, 21, provision);
    net -= provision;
  }
  if (left == 25) SetAmount(a, 26, Thirty(AmountAt(a, 25)));
  // The stored entry 26 is subtracted whatever was left; it is only recomputed when 25 is left.
  net -= AmountAt(a, 26);
  const Decimal reductions = AmountAt(a, 24) + AmountAt(a, 29) + AmountAt(a, 23);
  if (net > Decimal() && reductions > Decimal()) net = LessReduction(net, reductions);
  SetAmount(a, 30, net);
  return l;
}

// Counts by value only, so a zero yield between non-zero ones would not be counted.
int ModuleRow::count() const {
  int n = 0;
  for (const Decimal& y : yields) n += y != Decimal() ? 1 : 0;
  return n;
}

// Exact comparison: 0.85 or 1.10 are not accepted.
bool IsNewActivityIndex(Decimal v) {
  return v == 1_d || v == 0.80_d || v == 0.90_d || v == 0.60_d || v == 0.70_d;
}

// Entries 8 and 9 are reset only when exactly 0; other values, negative included, are kept.
void NormalizeModuleIndexes(Amounts& a) {
  const Decimal special = AmountAt(a, 18);
  if (special <= Decimal() || special > kOne) SetAmount(a, 18, kOne);
  if (AmountAt(a, 8) == Decimal()) SetAmount(a, 8, kOne);
  if (AmountAt(a, 9) == Decimal()) SetAmount(a, 9, kOne);
  if (!IsNewActivityIndex(AmountAt(a, 10))) SetAmount(a, 10, kOne);
}

// Leaving module entry k (1..7) recomputes only entry 10+k, its units times the row's yield:
// leaving 3 sets entry 13 from yields[2].
ModuleLines ModulesCompute(Amounts& a, int left, const ModuleRow& row) {
  ModuleLines l;
  if (left == 30) return l;
  if (left >= 1 && left <= 7) {
    SetAmount(a, 10 + left, Round2(row.yields[static_cast<size_t>(left - 1)] * AmountAt(a, left)));
  }
  l.modules = RoundedSum(a, 11, 17);
  l.minored = l.modules - AmountAt(a, 19) - AmountAt(a, 20);
  // The net yield in entry 22 is recomputed only after leaving entries 1..20; otherwise the stored
  // value is used below.
  if (left > 0 && left < 21) {
    Decimal net = Round2(l.minored * AmountAt(a, 18) * AmountAt(a, 8) * AmountAt(a, 9));
    // The excess applies only with entry 8 exactly 1: with a net of 10,000.00 over a threshold of
    // 8,000.00, 30 % of 2,000.00 is added, giving 10,600.00.
    if (row.excess > Decimal() && net > row.excess && AmountAt(a, 8) == kOne) {
      l.excess = true;
      net += Thirty(net - row.excess);
    }
    // The season and new-activity indexes exclude each other.
    if (AmountAt(a, 9) != kOne && AmountAt(a, 10) != kOne) SetAmount(a, 10, kOne);
    SetAmount(a, 22, Round2(net * AmountAt(a, 10)));
  }
  // Entry 21 is recomputed after leaving any entry below 23, 0 included.
  if (left < 23) SetAmount(a, 21, FivePercent(AmountAt(a, 22)));
  Decimal net =
      AmountAt(a, 22) - AmountAt(a, 21) - AmountAt(a, 31) - AmountAt(a, 23) + AmountAt(a, 27);
  if (left == 25) SetAmount(a, 26, Thirty(AmountAt(a, 25)));
  net -= AmountAt(a, 26);
  SetAmount(a, 30, LessReduction(net, AmountAt(a, 24)));
  return l;
}

// Entries 1..16 are the groups' incomes, each paired with coefficients[i]. Entry 18 is refilled
// from their products only when an amount entry 1..16 was left, and the yield in entry 20 only
// when an index, an entry below 20, 21 or 24 was left, but never when nothing was left.
FarmLines FarmCompute(Amounts& a, int left, bool index, const std::array<Decimal, 16>& coefficients,
                      const std::array<Decimal, 7>& indexes) {
  FarmLines l;
  Decimal previous;
  for (size_t i = 0; i < 16; ++i) {
    const Decimal income = AmountAt(a, static_cast<int>(i) + 1);
    l.products[i] = Round2(income * coefficients[i]);
    l.incomes += Round2(income);
    previous += l.products[i];
  }
  const bool amount_left = !index && left > 0;
  // Outside a field only the 5 % reduction is redone from the stored entry 20.
  if (left == 0) SetAmount(a, 17, FivePercent(AmountAt(a, 20)));
  if (amount_left && left <= 16) SetAmount(a, 18, previous);
  l.minored = AmountAt(a, 18) - AmountAt(a, 21) - AmountAt(a, 24) - AmountAt(a, 19);
  const bool recompute = index || left < 20 || left == 21 || left == 24;
  if (recompute && (index || left > 0)) {
    Decimal yield = l.minored;
    // The factors multiply unrounded and the result is rounded once.
    for (const Decimal& factor : indexes) yield *= factor;
    SetAmount(a, 20, Round2(yield));
    SetAmount(a, 17, FivePercent(AmountAt(a, 20)));
  }
  Decimal net = AmountAt(a, 20) - AmountAt(a, 17);
  // Entry 29 keeps its stored value after leaving 22, entry 25 and above, or no field.
  if (index || (left > 0 && left < 25 && left != 22)) {
    SetAmount(a, 29, Round2(net * AmountAt(a, 23) / 100_d));
  }
  net -= AmountAt(a, 29) + AmountAt(a, 22);
  l.after_reductions = net;
  if (amount_left && left == 25) SetAmount(a, 26, Thirty(AmountAt(a, 25)));
  // Entry 31 serves here as the reduction taken from the positive net.
  SetAmount(a, 30, LessReduction(net - AmountAt(a, 26), AmountAt(a, 31)));
  return l;
}

// Sub-field numbers are 1-based; a sub-field past the end of the vector, one that does not parse,
// or one that parses as 0 all give 1.
std::array<Decimal, 7> FarmIndexes(const std::vector<std::string>& subfields) {
  std::array<Decimal, 7> out;
  size_t i = 0;
  for (size_t sub : {5u, 6u, 7u, 8u, 12u, 9u, 13u}) {
    std::optional<Decimal> v =
        sub - 1 < subfields.size() ? shell::ParseEditedNumber(subfields[sub - 1]) : std::nullopt;
    out[i++] = v && *v != Decimal() ? *v : kOne;
  }
  return out;
}

}  // namespace tribolex::entry
