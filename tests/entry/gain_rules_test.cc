// The computation behind the gains forms: years held, the reducible part of
// a gain and its transitional reduction, the results of a transfer and of
// the gains not from a transfer.

#include "entry/gain_rules.h"

#include <gtest/gtest.h>

namespace tribolex::entry {
namespace {

using namespace tribolex::decimal_literals;

Amounts Transfer(Date acquired, Date transferred, Decimal value, Decimal cost) {
  Amounts a(kGainAmounts);
  SetAmount(a, 17, GainDays(acquired));
  SetAmount(a, 18, GainDays(transferred));
  SetAmount(a, 1, value);
  SetAmount(a, 2, value);
  SetAmount(a, 3, cost);
  return a;
}

TEST(GainRules, DatesAreDaysFromTheFirstOfJanuary2017) {
  EXPECT_EQ(GainDays(Date{2017, 1, 1}), 0_d);
  EXPECT_EQ(GainDays(Date{2017, 3, 10}), 68_d);
  EXPECT_EQ(GainDays(Date{1985, 6, 15}), -Decimal::FromInt(11523));
  EXPECT_EQ(GainDate(-Decimal::FromInt(11523)), (Date{1985, 6, 15}));
}

TEST(GainRules, YearsHeldCountAStartedYear) {
  struct Case {
    Date acquired, transferred;
    int years;
  } cases[] = {
      {{2016, 3, 10}, {2017, 3, 10}, 1},  // one whole year, not started again
      {{2016, 3, 9}, {2017, 3, 10}, 2},   // a day into the second year
      {{2017, 1, 1}, {2017, 1, 2}, 1},    // the same year
      {{1985, 6, 15}, {2017, 3, 10}, 32},
      {{2017, 5, 1}, {2017, 5, 1}, 1},   // not before the transfer
      {{2017, 6, 1}, {2017, 5, 1}, 1},   // after it
      {{2016, 2, 29}, {2017, 3, 1}, 2},  // 29 February compares as a day of the year
  };
  for (const Case& c : cases) {
    EXPECT_EQ(YearsHeld(c.acquired, c.transferred), c.years)
        << c.acquired.year << "-" << c.acquired.month << "-" << c.acquired.day;
  }
}

// The reducible part and the reduction of a gain of 6000 (value 10000,
// cost 4000) transferred on 10-03-2017.
TEST(GainRules, ReducibleGainAndReductionByKindAndYearsTo1994) {
  struct Case {
    const char* what;
    char kind;
    Date acquired;
    Decimal wealth_2005;  // entry 28
    Decimal years_1994, reducible, reduction;
  } cases[] = {
      // Listed shares: the gain over the 2005 value, 9000 - 4000; 10 years
      // to 1994 (1985 counts as started) is more than 3: all of it.
      {"shares 1985", '0', {1985, 6, 15}, 9000_d, 10_d, 5000_d, 5000_d},
      // Without the 2005 value nothing is left to reduce.
      {"shares no 2005 value", '0', {1985, 6, 15}, 0_d, 10_d, 0_d, 0_d},
      // A 2005 value at or above the transfer value keeps the whole gain.
      {"fund 2005 value above", '8', {1993, 12, 31}, 12000_d, 1_d, 6000_d, 1500_d},
      // 15-06-1990: 4 years, plus 1 because 15-06-94 is before 31-12-94;
      // the part up to 19-01-2006 by days: 6000 x 5697 / 9765 = 3500.46.
      {"property 1990", '3', {1990, 6, 15}, 0_d, 5_d, 3500.46_d, 1944.51_d},
      {"property 1985", '4', {1985, 6, 15}, 0_d, 10_d, 3894.23_d, 3894.23_d},
      // Unlisted shares, 3 years: 42.84 %.
      {"unlisted 1991", '5', {1991, 12, 31}, 0_d, 3_d, 3347.24_d, 1433.96_d},
      {"business property", '1', {1980, 1, 1}, 0_d, 15_d, 4203.05_d, 0_d},
      {"interest", '9', {1990, 1, 1}, 0_d, 5_d, 3541.99_d, 3541.99_d},
      // Acquired after 1994: nothing.
      {"acquired 1995", '3', {1995, 1, 1}, 0_d, 0_d, 0_d, 0_d},
      // 31-12-1994 does not start a year.
      {"acquired 31-12-1994", '7', {1994, 12, 31}, 0_d, 0_d, 0_d, 0_d},
  };
  for (const Case& c : cases) {
    Amounts a = Transfer(c.acquired, Date{2017, 3, 10}, 10000_d, 4000_d);
    SetAmount(a, 28, c.wealth_2005);
    const Decimal reducible = F_REDUCIR(a, c.kind, 6000_d);
    EXPECT_EQ(AmountAt(a, 20), c.years_1994) << c.what;
    EXPECT_EQ(reducible, c.reducible) << c.what;
    EXPECT_EQ(F_REDUCI2(a, c.kind, reducible), c.reduction) << c.what;
  }
}

// Reducible transfer value 50.00 of 100.00: half the reducible gain.
TEST(GainRules, AReducibleValueBelowTheTransferValueReducesInProportion) {
  Amounts a = Transfer(Date{1985, 6, 15}, Date{2017, 3, 10}, 100_d, 20_d);
  SetAmount(a, 28, 60_d);
  SetAmount(a, 2, 50_d);
  EXPECT_EQ(F_REDUCIR(a, '0', 80_d), 20_d);  // (60 - 20) x 50 / 100
}

TEST(GainRules, TransferResultsFollowTheFieldLeft) {
  // A gain: net 6000 - 500 exempt; reducible and reduction computed.
  Amounts a = Transfer(Date{1985, 6, 15}, Date{2017, 3, 10}, 10000_d, 4000_d);
  SetAmount(a, 28, 9000_d);
  SetAmount(a, 7, 500_d);
  EXPECT_EQ(ComputeTransfer(a, '0', kDateLeft), TransferCheck::kOk);
  EXPECT_EQ(AmountAt(a, 19), 32_d);
  // Years typed over stay when no date changes.
  SetAmount(a, 19, 30_d);
  EXPECT_EQ(ComputeTransfer(a, '0', kNoAmountLeft), TransferCheck::kOk);
  EXPECT_EQ(AmountAt(a, 19), 30_d);
  EXPECT_EQ(AmountAt(a, 6), 6000_d);
  EXPECT_EQ(AmountAt(a, 10), 5500_d);
  EXPECT_EQ(AmountAt(a, 11), 5000_d);
  EXPECT_EQ(AmountAt(a, 12), 5000_d);
  EXPECT_EQ(AmountAt(a, 14), 500_d);
  EXPECT_EQ(AmountAt(a, 15), 500_d);
  EXPECT_EQ(AmountAt(a, 22), 500_d);
  // A further deduction (entry 13) lowers the taxable gain only.
  SetAmount(a, 13, 200_d);
  EXPECT_EQ(ComputeTransfer(a, '0', 13), TransferCheck::kOk);
  EXPECT_EQ(AmountAt(a, 15), 300_d);
  // A typed taxable gain stays.
  SetAmount(a, 15, 123_d);
  EXPECT_EQ(ComputeTransfer(a, '0', 15), TransferCheck::kOk);
  EXPECT_EQ(AmountAt(a, 15), 123_d);
  EXPECT_EQ(AmountAt(a, 22), 123_d);
  // A typed reduction above the net gain is refused.
  SetAmount(a, 12, 5500.01_d);
  EXPECT_EQ(ComputeTransfer(a, '0', 12), TransferCheck::kReductionAboveNet);
  SetAmount(a, 11, 6000_d);
  EXPECT_EQ(ComputeTransfer(a, '0', 11), TransferCheck::kReducibleAboveNet);
  // Exempting more of the gain (entry 16) brings the reducible part and
  // the reduction down to the new net gain.
  SetAmount(a, 16, 5000_d);
  EXPECT_EQ(ComputeTransfer(a, '0', 16), TransferCheck::kOk);
  EXPECT_EQ(AmountAt(a, 10), 500_d);
  EXPECT_EQ(AmountAt(a, 11), 500_d);
  EXPECT_EQ(AmountAt(a, 12), 500_d);
}

TEST(GainRules, ALossClearsTheGainEntries) {
  Amounts a = Transfer(Date{2010, 1, 1}, Date{2017, 3, 10}, 1000_d, 1500_d);
  for (int k = 7; k <= 16; ++k) SetAmount(a, k, 1_d);
  EXPECT_EQ(ComputeTransfer(a, '7', 3), TransferCheck::kOk);
  EXPECT_EQ(AmountAt(a, 4), 500_d);
  EXPECT_EQ(AmountAt(a, 5), 500_d);
  EXPECT_EQ(AmountAt(a, 6), 0_d);
  for (int k = 7; k <= 16; ++k) EXPECT_EQ(AmountAt(a, k), 0_d) << k;
  EXPECT_EQ(AmountAt(a, 21), 500_d);
  // The computable loss can be typed over.
  SetAmount(a, 5, 300_d);
  EXPECT_EQ(ComputeTransfer(a, '7', 5), TransferCheck::kOk);
  EXPECT_EQ(AmountAt(a, 5), 300_d);
  EXPECT_EQ(AmountAt(a, 21), 300_d);
}

TEST(GainRules, GainsNotFromATransferComputeTheirLines) {
  Amounts a(kGainAmounts);
  SetAmount(a, 12, 1000_d);  // prize in cash
  SetAmount(a, 13, 2000_d);  // prize in kind
  SetAmount(a, 14, 400_d);   // payment on account
  SetAmount(a, 10, 100_d);   // passed on
  SetAmount(a, 16, 5000_d);  // gambling losses: more than the prizes
  SetAmount(a, 20, 300_d);
  SetAmount(a, 21, 60_d);
  SetAmount(a, 22, 10_d);
  ComputeNotFromTransfer(a);
  EXPECT_EQ(AmountAt(a, 15), 2300_d);
  EXPECT_EQ(AmountAt(a, 24), 0_d);  // 2300 + 1000 - 5000, not below 0
  EXPECT_EQ(AmountAt(a, 23), 350_d);
  SetAmount(a, 16, 300_d);
  ComputeNotFromTransfer(a);
  EXPECT_EQ(AmountAt(a, 24), 3000_d);
}

}  // namespace
}  // namespace tribolex::entry
