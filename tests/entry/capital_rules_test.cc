/*
 * Checks the computations behind the property and movable-capital forms without any screen.
 * PropertyCompute fills derived entries of an Amounts array in place and returns the lines the
 * form shows. ImputedIncome prorates imputed income by key, share and days. MovableCompute totals
 * a movable-capital element with or without its first group's last two lines. Each test builds an
 * array, sets entries by number with SetAmount and reads results back with AmountAt.
 */
#include "entry/capital_rules.h"

#include <gtest/gtest.h>

namespace tribolex::entry {
namespace {

using namespace tribolex::decimal_literals;

// Builds a property array and sets only the listed entries; the others keep the value the Amounts
// constructor gives them.
Amounts With(std::initializer_list<std::pair<int, Decimal>> entries) {
  Amounts a(kPropertyAmounts);
  for (auto [k, v] : entries) SetAmount(a, k, v);
  return a;
}

// left is the number of the entry just left, 0 for none. Case 1: income 500 less pending 100
// leaves 400 of room, so 400 of the 450 of interest goes to entry 12, 50 is carried in entry 11,
// and applied is 100 + 400 = 500. Case 3: leaving entry 17 sets entry 18 to 30 % of 1000, which is
// 300.
TEST(PropertyCompute, InterestIsAppliedUpToTheIncomeLeftAndTheRestCarried) {
  struct Case {
    const char* what;
    Amounts a;
    int left;
    Decimal e11, e12, e15, e18, e19, applied, net_before;
  } cases[] = {
      {"income 500, pending 100, interest 450: 400 applied, 50 carried",
       With({{9, 500_d}, {22, 100_d}, {10, 450_d}}), 0, 50_d, 400_d, 0_d, 0_d, 0_d, 500_d, 0_d},
      {"pending above the income: nothing of the year applied, applied = income",
       With({{9, 300_d}, {22, 400_d}, {10, 50_d}}), 0, 50_d, 0_d, 0_d, 0_d, 0_d, 300_d, 0_d},
      {"other expenses and the 30 % reduction of entry 17 when it is left",
       With({{9, 2000_d}, {13, 150_d}, {17, 1000_d}, {16, 100_d}}), 17, 0_d, 0_d, 0_d, 300_d,
       1450_d, 0_d, 1850_d},
      {"entry 18 is recomputed only when entry 17 is left",
       With({{9, 2000_d}, {17, 1000_d}, {18, 10_d}}), 9, 0_d, 0_d, 0_d, 10_d, 1990_d, 0_d, 2000_d},
      {"a minimum income above the net raises it to the minimum",
       With({{9, 1000_d}, {13, 900_d}, {14, 400_d}}), 0, 0_d, 0_d, 300_d, 0_d, 400_d, 0_d, 100_d},
  };
  // The loop takes c by non-const reference because PropertyCompute writes entries 11, 12, 15, 18
  // and 19 into c.a, which are read back after the call.
  for (Case& c : cases) {
    const PropertyLines l = PropertyCompute(c.a, c.left);
    EXPECT_EQ(AmountAt(c.a, 11), c.e11) << c.what;
    EXPECT_EQ(AmountAt(c.a, 12), c.e12) << c.what;
    EXPECT_EQ(AmountAt(c.a, 15), c.e15) << c.what;
    EXPECT_EQ(AmountAt(c.a, 18), c.e18) << c.what;
    EXPECT_EQ(AmountAt(c.a, 19), c.e19) << c.what;
    EXPECT_EQ(l.applied, c.applied) << c.what;
    EXPECT_EQ(l.net_before, c.net_before) << c.what;
    EXPECT_EQ(l.total, AmountAt(c.a, 1) + c.e19) << c.what;
  }
}

// Key 1 takes 2 % of the value, keys 2 and 3 take 1.1 %, and key 0 imputes nothing. part is a
// percentage of the value and days are prorated over 365; e.g. 18.00 × 182 / 365 = 8.9753 rounds
// to 8.98.
TEST(ImputedIncome, TwoPercentOrOnePointOneOfTheValueProratedByDays) {
  struct Case {
    int key;
    Decimal value, part, days, expected;
  } cases[] = {
      {1, 900_d, 100_d, 365_d, 18_d},        // 900 x 2 %
      {1, 900_d, 100_d, 182_d, 8.98_d},      // 18.00 x 182 / 365 = 8.9753
      {2, 100000_d, 50_d, 365_d, 550_d},     // 100,000 x 50 % x 1.1 %
      {3, 200000_d, 100_d, 365_d, 1100_d},   // half of 200,000 at 1.1 %
      {3, 1234.57_d, 100_d, 100_d, 1.86_d},  // 61,728.50 x 0.011 / 100 = 6.79; x 100 / 365 = 1.8603
      {0, 900_d, 100_d, 365_d, 0_d},         // habitual residence
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImputedIncome(c.key, c.value, c.part, c.days), c.expected) << c.key;
  }
}

// Each line is rounded to cents before it is added, as 10.005 to 10.01 and 52.654 to 52.65. The
// gap between the two calls, 37.00 of income and 6.00 of withholdings, is what passing true adds.
TEST(MovableCompute, LineTotalsRoundEachLineAndAddTheLastTwoLinesOfTheFirstGroup) {
  Amounts a(kMovableAmounts);
  SetAmount(a, 1, 10.005_d);  // rounded to 10.01
  SetAmount(a, 8, 52.654_d);  // rounded to 52.65
  SetAmount(a, 18, 5_d);
  SetAmount(a, 19, 30_d);
  SetAmount(a, 20, 1_d);
  SetAmount(a, 21, 7_d);
  SetAmount(a, 23, 20_d);
  SetAmount(a, 24, 2_d);
  SetAmount(a, 15, 3_d);
  const MovableTotals first = MovableCompute(a, true);
  EXPECT_EQ(first.withholdings, 16.01_d);
  EXPECT_EQ(first.income, 89.65_d);
  EXPECT_EQ(first.net, 67.65_d);
  EXPECT_EQ(first.reduced, 64.65_d);
  const MovableTotals second = MovableCompute(a, false);
  EXPECT_EQ(second.withholdings, 10.01_d);
  EXPECT_EQ(second.income, 52.65_d);
  EXPECT_EQ(second.reduced, 27.65_d);
  // The withholding is rounded to cents: 234.5664 becomes 234.57.
  EXPECT_EQ(WithholdingOf(1234.56_d), 234.57_d);  // 234.5664
}

}  // namespace
}  // namespace tribolex::entry
