#include "entry/employment_rules.h"

namespace tribolex::entry {
namespace {

Decimal R2(Decimal x) { return x.RoundHalfAwayFromZero(2); }
Decimal At(const Amounts& a, int k) { return AmountAt(a, k); }
void Put(Amounts& a, int k, Decimal v) { SetAmount(a, k, v); }

}  // namespace

void TrabLeaveText(int subfield, const std::vector<std::string>& subfields, Amounts& a) {
  if (subfield != 4 && subfield != 5) return;
  bool mobile = subfields.size() >= 5 && subfields[4] == "1";
  Put(a, 15, Decimal::FromInt(mobile ? 1 : 0));
}

int TrabLeaveAmount(int k, Amounts& a) {
  if (k == 1 || k == 3 || k == 14) {
    Put(a, 5, At(a, 1) + At(a, 3) - At(a, 14));
    return 5;
  }
  if (k == 7 || k == 8) {
    Put(a, 9, R2(At(a, 7) * At(a, 8) / Decimal::FromInt(100)));
    return 9;
  }
  return 0;
}

bool ExpenseWithinCap(int k, Decimal value) {
  if (k == 12) return value <= kExpense12Cap;
  if (k == 13) return value <= kExpense13Cap;
  return true;
}

EmploymentTotals ElementTotals(const Amounts& a) {
  EmploymentTotals t;
  t.full_income = R2(At(a, 4)) + R2(At(a, 5)) + R2(At(a, 6)) + At(a, 18) + At(a, 17) - At(a, 9);
  t.expenses = R2(At(a, 10)) + R2(At(a, 11)) + R2(At(a, 12)) + R2(At(a, 13));
  t.net = t.full_income - t.expenses;
  return t;
}

EmploymentSummary SummarizeSums(const Amounts& sums) {
  EmploymentSummary s;
  s.shown = sums;
  s.shown.resize(kEmploymentAmounts);
  s.shown[11] = Min(s.shown[11], kExpense12Cap);
  s.shown[12] = Min(s.shown[12], kExpense13Cap);
  s.totals = ElementTotals(s.shown);
  return s;
}

}  // namespace tribolex::entry
