// The derived lines of the deduction sections.

#include "entry/deduction_rules.h"

#include <gtest/gtest.h>

namespace tribolex::entry {
namespace {

using namespace tribolex::decimal_literals;

// The gift lines share one 150 band, first line first; a flagged rate
// replaces only the rate above 150, as the liquidation does.
TEST(StateDeductions, GiftLinesShareTheBandAndTheFlagOnlyTouchesTheRest) {
  struct Case {
    const char* name;
    Decimal first, first_rate, second, second_rate;
    Decimal first_deduction, second_deduction;
  };
  const Case cases[] = {
      {"first below 150", 100_d, 35_d, 0_d, 30_d, 80_d, 0_d},
      {"first below 150 flagged", 100_d, 40_d, 0_d, 30_d, 80_d, 0_d},
      {"second below 150 flagged", 0_d, 35_d, 100_d, 35_d, 0_d, 75_d},
      {"first 250 at 35", 250_d, 35_d, 0_d, 30_d, 155_d, 0_d},
      {"first 1000 flagged: 120 + 850 x 40 %", 1000_d, 40_d, 0_d, 30_d, 460_d, 0_d},
      {"second at 150", 0_d, 35_d, 150_d, 30_d, 0_d, 112.50_d},
      {"second 250 at 30", 0_d, 35_d, 250_d, 30_d, 0_d, 142.50_d},
      // 100 of the first line leaves 50 of the band: 37.50 + 150 x 30 %
      {"both lines share the band", 100_d, 35_d, 200_d, 30_d, 80_d, 82.50_d},
      // the band is spent by the first line: all at 35 % flagged
      {"second line after a full band", 150_d, 35_d, 100_d, 35_d, 120_d, 35_d},
  };
  for (const Case& c : cases) {
    Amounts a(30);
    SetAmount(a, 12, c.first);
    SetAmount(a, 27, c.first_rate);
    SetAmount(a, 13, c.second);
    SetAmount(a, 28, c.second_rate);
    StateDeductionsOf(a);
    EXPECT_EQ(AmountAt(a, 25), c.first_deduction) << c.name;
    EXPECT_EQ(AmountAt(a, 26), c.second_deduction) << c.name;
  }
}

TEST(StateDeductions, EachLineAtItsRateAndPartyDuesCappedAt120) {
  Amounts a(30);
  const Decimal bases[] = {1000_d, 2000_d, 300_d, 400_d, 5000_d, 6000_d};
  for (int k = 1; k <= 6; ++k) SetAmount(a, k, bases[k - 1]);
  SetAmount(a, 9, 100_d);
  SetAmount(a, 10, 55.55_d);
  SetAmount(a, 11, 700_d);
  StateDeductionsOf(a);
  const std::pair<int, Decimal> expected[] = {
      {14, 200_d}, {15, 300_d}, {16, 45_d},   {17, 60_d},  {18, 1000_d},
      {19, 603_d}, {22, 15_d},  {23, 5.56_d}, {24, 120_d},  // 140.00 capped
  };
  for (auto [k, v] : expected) EXPECT_EQ(AmountAt(a, k), v) << "entry " << k;
}

TEST(StateDeductions, GiftRatesOutsideTheirValuesBecomeTheUnflaggedRate) {
  Amounts a(30);
  SetAmount(a, 27, 36_d);
  NormalizeGiftRates(a);
  EXPECT_EQ(AmountAt(a, 27), 35_d);
  EXPECT_EQ(AmountAt(a, 28), 30_d);  // 0 as stored by an empty element
  SetAmount(a, 27, 40_d);
  SetAmount(a, 28, 35_d);
  NormalizeGiftRates(a);
  EXPECT_EQ(AmountAt(a, 27), 40_d);
  EXPECT_EQ(AmountAt(a, 28), 35_d);
}

// Every community's form: the count of lines summed, entries 1..lines each
// placed once, no two entries on one place, and the rents where they apply.
TEST(RegionalForms, EveryCommunityPlacesEachOfItsLinesOnce) {
  struct Case {
    int community, lines, fields;
    bool rents;
  };
  const Case cases[] = {
      {1, 15, 15, true}, {2, 17, 17, true},  {3, 15, 15, true},  {4, 11, 11, false},
      {5, 16, 17, true}, {6, 9, 10, true},   {7, 13, 13, true},  {8, 20, 20, true},
      {9, 11, 11, true}, {10, 12, 12, true}, {11, 13, 13, true}, {12, 11, 11, true},
      {13, 9, 9, false}, {16, 7, 7, false},  {17, 27, 27, true}, {14, 0, 0, false},
      {0, 0, 0, false},
  };
  for (const Case& c : cases) {
    const RegionalForm f = RegionalFormOf(c.community);
    EXPECT_EQ(f.lines, c.lines) << c.community;
    EXPECT_EQ(f.rents, c.rents) << c.community;
    ASSERT_EQ(static_cast<int>(f.places.size()), c.fields) << c.community;
    std::vector<int> seen(static_cast<size_t>(c.fields) + 1);
    for (const AmountPlace& p : f.places) {
      ASSERT_GE(p.k, 1);
      ASSERT_LE(p.k, c.fields);
      ++seen[static_cast<size_t>(p.k)];
      EXPECT_TRUE(p.row >= 7 && p.row <= 21 && (p.col == 36 || p.col == 67)) << c.community;
      for (const AmountPlace& q : f.places) {
        if (&q != &p) EXPECT_FALSE(q.row == p.row && q.col == p.col) << c.community;
      }
    }
    for (int k = 1; k <= c.fields; ++k) EXPECT_EQ(seen[static_cast<size_t>(k)], 1) << k;
  }
}

}  // namespace
}  // namespace tribolex::entry
