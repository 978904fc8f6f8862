#include "calc/deductions.h"

#include <gtest/gtest.h>

#include "household.h"

namespace tribolex::calc {
namespace {

using namespace decimal_literals;

// A liquidation after the scales: liquidable bases and general quotas.
Liquidation AfterScales(Decimal general, Decimal state, Decimal regional, int comunidad = 12) {
  Liquidation liq;
  liq.MCOMUNIDAD = comunidad;
  liq.A_LIQUI[33] = general;
  liq.A_LIQUI[53] = state;
  liq.A_LIQUI[54] = regional;
  return liq;
}

TEST(DeductionsTest, Gifts) {
  struct Case {
    const char* what;
    Decimal bases, g1, flag1, g2, flag2, parties, others;
    Decimal d67, d68, d49, d115;
  } cases[] = {
      {"first class up to 150 at 80 %", 100000_d, 100_d, 0_d, 0_d, 0_d, 0_d, 0_d,  //
       80_d, 0_d, 0_d, 0_d},
      {"first class above 150", 100000_d, 1000_d, 0_d, 0_d, 0_d, 0_d, 0_d,  //
       417.50_d, 0_d, 0_d, 0_d},
      // The recurring rate replaces only the rate above 150: the first 150
      // keep 80 % and 75 % (40.00 and 35.00 before).
      {"recurring gifts: the first 150 keep 80 %", 100000_d, 100_d, 40_d, 0_d, 0_d, 0_d, 0_d,  //
       80_d, 0_d, 0_d, 0_d},
      {"recurring gifts above 150: 40 % of the rest", 100000_d, 1000_d, 40_d, 0_d, 0_d, 0_d,
       0_d,  //
       460_d, 0_d, 0_d, 0_d},
      {"second class", 100000_d, 0_d, 0_d, 1000_d, 0_d, 0_d, 0_d,  //
       0_d, 367.50_d, 0_d, 0_d},
      {"second class recurring", 100000_d, 0_d, 0_d, 100_d, 35_d, 0_d, 0_d,  //
       0_d, 75_d, 0_d, 0_d},
      {"second class recurring above 150: 35 % of the rest", 100000_d, 0_d, 0_d, 1000_d, 35_d, 0_d,
       0_d,  //
       0_d, 410_d, 0_d, 0_d},
      // One 150 band for all gifts, first class first: 50 x 75 % + 150 x 30 %.
      {"one band for both classes", 100000_d, 100_d, 0_d, 200_d, 0_d, 0_d, 0_d,  //
       80_d, 82.50_d, 0_d, 0_d},
      {"first class fills the band", 100000_d, 200_d, 0_d, 100_d, 0_d, 0_d, 0_d,  //
       137.50_d, 30_d, 0_d, 0_d},
      {"one band, both recurring", 100000_d, 100_d, 40_d, 200_d, 35_d, 0_d, 0_d,  //
       80_d, 90_d, 0_d, 0_d},
      // 15 % of 10000 is 1500; the room of 10 % is then used up.
      {"first class above the limit", 10000_d, 2000_d, 0_d, 1000_d, 0_d, 100_d, 100_d,  //
       592.50_d, 0_d, 0_d, 0_d},
      // Room 1000 - 500 - 300 = 200 for the party gifts (capped at 600). The
      // first class used the one 150 band: the second takes 30 % of all
      // (157.50 when each class had a band of its own).
      {"classes share the room", 10000_d, 500_d, 0_d, 300_d, 0_d, 700_d, 100_d,  //
       242.50_d, 90_d, 40_d, 0_d},
      {"fixed-rate gifts within the room", 100000_d, 0_d, 0_d, 0_d, 0_d, 500_d, 1000_d,  //
       0_d, 0_d, 100_d, 100_d},
      {"party gifts capped at 600", 100000_d, 0_d, 0_d, 0_d, 0_d, 1000_d, 0_d,  //
       0_d, 0_d, 120_d, 0_d},
      // A limit below the 150 floor earns 80 % of the limit, nothing more.
      {"limit below the floor", 800_d, 1000_d, 0_d, 0_d, 0_d, 0_d, 0_d,  //
       96_d, 0_d, 0_d, 0_d},
      {"limit below the floor, recurring", 800_d, 1000_d, 40_d, 0_d, 0_d, 0_d, 0_d,  //
       96_d, 0_d, 0_d, 0_d},
  };
  for (const auto& c : cases) {
    Liquidation liq = AfterScales(c.bases, 0_d, 0_d);
    liq.A_OD_BASE[12] = c.g1;
    liq.A_OD_BASE[14] = c.flag1;
    liq.A_OD_BASE[13] = c.g2;
    liq.A_OD_BASE[15] = c.flag2;
    liq.A_OD_BASE[11] = c.parties;
    liq.A_OD_BASE[10] = c.others;
    ComputeDeductionsAndResult(liq);
    EXPECT_EQ(liq.A_LIQUI[67], c.d67) << c.what;
    EXPECT_EQ(liq.A_LIQUI[68], c.d68) << c.what;
    EXPECT_EQ(liq.A_LIQUI[49], c.d49) << c.what;
    EXPECT_EQ(liq.A_LIQUI[115], c.d115) << c.what;
  }
}

TEST(DeductionsTest, HomeHeritageAndNewCompanies) {
  Liquidation liq = AfterScales(100000_d, 20000_d, 20000_d);
  auto& od = liq.A_OD_BASE;
  od[1] = 15000_d;
  od[2] = od[3] = 6000_d;
  od[4] = 1000_d;
  od[9] = 20000_d;
  od[5] = 60000_d;
  ComputeDeductionsAndResult(liq);
  const auto& s = liq.A_LIQUI;
  EXPECT_EQ(s[135], 2416_d);  // 12080 x 0.20
  EXPECT_EQ(s[122], 900_d);
  EXPECT_EQ(s[124], 456_d);  // what 9040 leaves: 3040 x 0.15
  EXPECT_EQ(s[59], 0_d);
  EXPECT_EQ(s[62], 1500_d);   // capped at 10 % of the bases
  EXPECT_EQ(s[60], 10000_d);  // capped at 50000 invested

  Liquidation small = AfterScales(100000_d, 20000_d, 20000_d);
  small.A_OD_BASE[9] = 1000_d;
  small.A_OD_BASE[5] = 1000_d;
  ComputeDeductionsAndResult(small);
  EXPECT_EQ(small.A_LIQUI[62], 150_d);
  EXPECT_EQ(small.A_LIQUI[60], 200_d);
}

TEST(DeductionsTest, RegionalDeductionsByCommunity) {
  struct Case {
    int comunidad;
    Decimal slot90, slot133;
  } cases[] = {
      {8, 500_d, 0_d},     // Castilla y Leon: cut to the regional liquid quota
      {12, 800_d, 0_d},    // elsewhere the quota just ends at 0
      {16, 300_d, 200_d},  // La Rioja sums elements 17 to 23 only
      {14, 0_d, 500_d},    // no regional deductions
  };
  for (const auto& c : cases) {
    Liquidation liq = AfterScales(30000_d, 500_d, 500_d, c.comunidad);
    liq.A_OD_BASE[17] = 300_d;
    liq.A_OD_BASE[24] = 500_d;
    ComputeDeductionsAndResult(liq);
    EXPECT_EQ(liq.A_LIQUI[90], c.slot90) << c.comunidad;
    EXPECT_EQ(liq.A_LIQUI[133], c.slot133) << c.comunidad;
    EXPECT_EQ(liq.A_PAGINA[20], c.slot90.IsZero() ? 0 : 1) << c.comunidad;
  }
}

TEST(DeductionsTest, ComplementaryItemsNeedBases) {
  for (Decimal bases : {10000_d, 0_d}) {
    Liquidation liq = AfterScales(bases, 1000_d, 1000_d);
    liq.MTIPMEDC = 20_d;
    liq.A_DC[6] = 1000_d;
    liq.A_DC[13] = 1000_d;
    liq.A_DC[14] = 500_d;
    liq.A_DC[15] = 1000_d;
    ComputeDeductionsAndResult(liq);
    const bool some = bases > 0_d;
    EXPECT_EQ(liq.A_LIQUI[72], some ? 100_d : 0_d);   // 1000 x 2000 / 10000 / 2
    EXPECT_EQ(liq.A_LIQUI[116], some ? 160_d : 0_d);  // 200, capped at 1000 x 0.2 x 0.8
    EXPECT_EQ(liq.A_LIQUI[117], some ? 46_d : 0_d);   // 500 x 1840 / 10000 / 2
  }
}

TEST(DeductionsTest, BusinessIncentivesWithinGroupCaps) {
  Liquidation liq = AfterScales(50000_d, 5000_d, 5000_d);
  auto& sdo = liq.A_DED_SDO;
  sdo[1] = 2000_d;
  sdo[2] = 1000_d;
  sdo[71] = 7000_d;
  sdo[73] = 100_d;
  sdo[3] = 300_d;
  sdo[74] = 50_d;
  sdo[64] = 999_d;  // never applied
  ComputeDeductionsAndResult(liq);
  const auto& apl = liq.A_DED_APL;
  EXPECT_EQ(apl[1], 2000_d);
  EXPECT_EQ(apl[2], 500_d);    // group cap 25 % of 10000
  EXPECT_EQ(apl[71], 6000_d);  // 60 %
  EXPECT_EQ(apl[73], 100_d);
  EXPECT_EQ(apl[3], 300_d);  // in full
  EXPECT_EQ(apl[74], 50_d);
  EXPECT_EQ(apl[64], 0_d);
  EXPECT_EQ(liq.A_LIQUI[63], 2800_d);
  EXPECT_EQ(liq.A_LIQUI[64], 6150_d);
  EXPECT_EQ(liq.A_LIQUI[73], 8950_d);
}

TEST(DeductionsTest, OverallRoomUsedUpLeavesLaterItemsAtZero) {
  Liquidation liq = AfterScales(50000_d, 5000_d, 5000_d);
  auto& sdo = liq.A_DED_SDO;
  sdo[70] = 1001_d;  // above 10 % of the base: the higher caps
  sdo[1] = 2000_d;
  sdo[71] = 7000_d;
  sdo[77] = 5000_d;
  sdo[3] = 300_d;
  ComputeDeductionsAndResult(liq);
  const auto& apl = liq.A_DED_APL;
  EXPECT_EQ(apl[1], 2000_d);
  EXPECT_EQ(apl[71], 6000_d);
  EXPECT_EQ(apl[77], 2000_d);  // its cap of 5000 allowed more
  EXPECT_EQ(apl[3], 0_d);
  EXPECT_EQ(apl[70], 0_d);
  EXPECT_EQ(liq.A_LIQUI[74], 0_d);
}

TEST(DeductionsTest, LiquidQuotasAverageRateAndResult) {
  Liquidation liq = AfterScales(30000_d, 3000_d, 3000_d);
  auto& s = liq.A_LIQUI;
  liq.A_OD_BASE[1] = 2000_d;  // 400 of home deduction, half from each quota
  liq.A_DC[3] = 1000_d;
  liq.A_DC[4] = 150_d;
  liq.A_DC[24] = 500_d;
  liq.A_DC[25] = 1000_d;
  liq.A_DC[7] = 10_d;
  liq.A_DC[26] = 77_d;
  s[87] = 1000_d;
  s[155] = 1200_d;  // maternity, subtracted
  s[159] = 100_d;   // added back
  s[211] = 5_d;
  ComputeDeductionsAndResult(liq);
  EXPECT_EQ(s[50], 6000_d);
  EXPECT_EQ(s[134], 2800_d);
  EXPECT_EQ(s[133], 2800_d);
  EXPECT_EQ(s[74], 5600_d);
  // Average rate: 5600 / 30000 = 18.67 %.
  EXPECT_EQ(s[75], 150_d);  // 186.70 capped
  EXPECT_EQ(s[140], 93.35_d);
  EXPECT_EQ(s[76], 10_d);
  EXPECT_EQ(s[78], 5366.65_d);  // 5600 + 10 - 150 - 93.35
  EXPECT_EQ(s[88], 4366.65_d);
  EXPECT_EQ(s[220], 4366.65_d - 1200_d + 100_d + 5_d);
  EXPECT_EQ(s[143], 77_d);
}

TEST(DeductionsTest, AverageRateOnTheSavingsQuota) {
  Liquidation liq = AfterScales(0_d, 0_d, 0_d);
  auto& s = liq.A_LIQUI;
  s[39] = 10000_d;
  s[55] = s[56] = 990_d;
  liq.A_DC[1] = 1000_d;
  liq.A_DC[2] = 5000_d;
  ComputeDeductionsAndResult(liq);
  EXPECT_EQ(s[75], 198_d);  // 19.80 % of 1000
}

TEST(DeductionsTest, NoQuotaLeavesTheWithholdingsToRefund) {
  Liquidation liq = AfterScales(5000_d, 100_d, 100_d);
  liq.A_LIQUI[112] = 300_d;  // more than the quota
  liq.A_LIQUI[87] = 500_d;
  ComputeDeductionsAndResult(liq);
  EXPECT_EQ(liq.A_LIQUI[78], 0_d);
  EXPECT_EQ(liq.A_LIQUI[88], -500_d);
  EXPECT_EQ(liq.A_LIQUI[220], -500_d);
}

}  // namespace
}  // namespace tribolex::calc
