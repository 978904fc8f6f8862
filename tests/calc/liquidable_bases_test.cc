#include "calc/liquidable_bases.h"

#include <gtest/gtest.h>

#include "household.h"

namespace tribolex::calc {
namespace {

using namespace decimal_literals;

TEST(EmploymentReductionTest, TapersFrom11250To14450) {
  struct Case {
    Decimal net;     // slot 6 before the allowances
    Decimal stored;  // BASEGEN + BASEESP at the last finishing
    Decimal reduction, final_net;
  } cases[] = {
      {12000_d, 10000_d, 2832.81_d, 7167.19_d},  // 3700 - round(750 x 1.15625)
      {11250_d, 9250_d, 3700_d, 5550_d},
      {14450_d, 12450_d, 0_d, 12450_d},  // the taper ends here
      {14450.01_d, 12450.01_d, 0_d, 12450.01_d},
      {3000_d, 1000_d, 1000_d, 0_d},        // never more than the net
      {12000_d, 16500.01_d, 0_d, 10000_d},  // other income above 6500
      {12000_d, 16500_d, 2832.81_d, 7167.19_d},
      {1500_d, 0_d, 0_d, 0_d},     // the allowance takes it all
      {-500_d, 0_d, 0_d, -500_d},  // a loss keeps its value
  };
  for (const auto& c : cases) {
    Liquidation liq;
    liq.A_LIQUI[1] = c.net;
    liq.A_LIQUI[25] = 50000_d;
    ReduceEmploymentIncome(c.stored, liq);
    EXPECT_EQ(liq.A_LIQUI[7], c.reduction) << c.net.ToString() << " " << c.stored.ToString();
    EXPECT_EQ(liq.A_LIQUI[6], c.final_net) << c.net.ToString() << " " << c.stored.ToString();
    EXPECT_EQ(liq.A_LIQUI[25], 50000_d - c.reduction);
  }
}

TEST(EmploymentReductionTest, AllowancesTakeTheNetInOrder) {
  Liquidation liq;
  liq.A_LIQUI[1] = 3500_d;
  liq.A_LIQUI[156] = 2500_d;  // mobility, capped at 2000
  liq.A_LIQUI[47] = 900_d;    // disabled worker, capped at M_ASISMAX
  liq.M_ASISMAX = 3500_d;
  ReduceEmploymentIncome(0_d, liq);
  EXPECT_EQ(liq.A_LIQUI[153], 2000_d);
  EXPECT_EQ(liq.A_LIQUI[156], 1500_d);
  EXPECT_EQ(liq.A_LIQUI[47], 0_d);
  EXPECT_EQ(liq.A_LIQUI[6], 0_d);
}

TEST(NegativeBalancesTest, OffsetWithinAQuarterOfTheIncome) {
  // Income 10000 and a negative gains balance of 4000: 2500 is offset and
  // the earlier-year balances find no room.
  Liquidation liq;
  auto& s = liq.A_LIQUI;
  s[25] = 10000_d;
  s[94] = 4000_d;
  s[27] = -4000_d;
  s[145] = 1000_d;
  OffsetNegativeGeneralBalances(liq);
  EXPECT_EQ(s[199], 2500_d);
  EXPECT_EQ(s[198], 0_d);
  EXPECT_EQ(s[145], 1000_d);
  EXPECT_EQ(s[27], 0_d);
  EXPECT_EQ(s[28], 7500_d);

  // Earlier balances first against the gains, the rest against income.
  Liquidation more;
  auto& m = more.A_LIQUI;
  m[25] = 10000_d;
  m[91] = 3000_d;
  m[27] = 3000_d;
  m[145] = 5000_d;
  OffsetNegativeGeneralBalances(more);
  EXPECT_EQ(m[197], 3000_d);
  EXPECT_EQ(m[198], 2000_d);
  EXPECT_EQ(m[145], 0_d);
  EXPECT_EQ(m[28], 8000_d);
}

TEST(BaseReductionsTest, JointReductionPassesToTheSavingsBase) {
  Liquidation liq;
  auto& s = liq.A_LIQUI;
  s[28] = 1000_d;
  s[37] = 5000_d;
  s[42] = 3400_d;
  s[30] = 700_d;  // a scheme reduction finds no room and is lost
  ApplyBaseReductions(true, liq);
  EXPECT_EQ(s[29], 1000_d);
  EXPECT_EQ(s[38], 2400_d);
  EXPECT_EQ(s[30], 0_d);
  EXPECT_EQ(s[33], 0_d);
  EXPECT_EQ(s[39], 2600_d);
}

TEST(BaseReductionsTest, LumpedOrItemised) {
  for (bool itemised : {true, false}) {
    Liquidation liq;
    auto& s = liq.A_LIQUI;
    s[28] = 20000_d;
    s[37] = 1000_d;
    s[30] = 1500_d;
    s[148] = 500_d;
    s[32] = 3000_d;
    s[149] = 100_d;
    liq.MREDULIM = 4000_d;
    liq.MREDULIQ = 200_d;
    ApplyBaseReductions(itemised, liq);
    EXPECT_EQ(s[30], itemised ? 1500_d : 4000_d);
    EXPECT_EQ(s[148], itemised ? 500_d : 0_d);
    EXPECT_EQ(s[169], 3000_d);
    EXPECT_EQ(s[149], itemised ? 100_d : 200_d);
    EXPECT_EQ(s[33], itemised ? 14900_d : 12800_d);
    EXPECT_EQ(s[39], 1000_d);
  }
}

TEST(AbsorbMinimumsTest, GeneralBaseFirstThenSavings) {
  Liquidation liq;
  auto& s = liq.A_LIQUI;
  s[33] = 5000_d;
  s[150] = 1000_d;  // earlier negative bases
  s[39] = 3000_d;
  s[40] = 5550_d;
  s[43] = 6105_d;
  AbsorbMinimums(liq);
  EXPECT_EQ(s[118], 4000_d);
  EXPECT_EQ(s[119], 1550_d);
  EXPECT_EQ(s[177], 4000_d);
  EXPECT_EQ(s[178], 2105_d);
  EXPECT_EQ(s[34], 4000_d);

  // The same minimums, state 5550 and regional 6105, spread over every kind:
  // personal, descendants, ascendants and disability.
  Liquidation spread;
  auto& t = spread.A_LIQUI;
  t[33] = 5000_d;
  t[150] = 1000_d;
  t[39] = 3000_d;
  for (auto [slot, amount] : {std::pair{40, 3000_d},
                              {41, 1500_d},
                              {44, 800_d},
                              {45, 250_d},
                              {43, 3000_d},
                              {176, 2000_d},
                              {201, 1000_d},
                              {202, 105_d}}) {
    t[slot] = amount;
  }
  AbsorbMinimums(spread);
  EXPECT_EQ(t[119], 1550_d);
  EXPECT_EQ(t[178], 2105_d);

  Liquidation negative;
  negative.A_LIQUI[33] = -10_d;
  negative.A_LIQUI[150] = 500_d;
  negative.A_LIQUI[40] = 5550_d;
  AbsorbMinimums(negative);
  EXPECT_EQ(negative.A_LIQUI[150], 0_d);
  EXPECT_EQ(negative.A_LIQUI[118], 0_d);
  EXPECT_EQ(negative.A_LIQUI[34], 0_d);
}

TEST(HomeRentTest, DeductionByTheBases) {
  struct Case {
    Decimal bases, rent, deduction;
  } cases[] = {
      {17707.20_d, 10000_d, 908.52_d},
      {17707.20_d, 5000_d, 502.50_d},
      // 9040 - 2292.80 x 1.4125 = 5801.42 of room.
      {20000_d, 6000_d, 583.04_d},
      {20000_d, 5000_d, 502.50_d},
      {24107.20_d, 5000_d, 0_d},
      {24000_d, 5000_d, 15.22_d},  // 151.42 of room left
  };
  for (const auto& c : cases) {
    Liquidation liq;
    liq.A_LIQUI[28] = c.bases;
    liq.A_OD_BASE[6] = c.rent;
    HomeRentDeduction(liq);
    EXPECT_EQ(liq.A_LIQUI[48], c.deduction) << c.bases.ToString() << " " << c.rent.ToString();
  }
}

}  // namespace
}  // namespace tribolex::calc
