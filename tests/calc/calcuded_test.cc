#include "calc/calcuded.h"

#include <gtest/gtest.h>

#include <string>

#include "calc/accumulation.h"
#include "family_fixture.h"
#include "household.h"

namespace tribolex::calc {
namespace {

using namespace decimal_literals;
using testing::Element;
using testing::Household;
using testing::TextWith;

// Both halves of a liquidation, individual (declarant `d`) or joint.
Liquidation Liquidate(const FamilyData& family, std::string_view declarants, bool joint,
                      std::string_view mode = "NO") {
  Liquidation liq;
  liq.MMAX = static_cast<int>(declarants.size());
  liq.MPOS = joint ? liq.MMAX + 1 : 1;
  liq.MDECLAR = std::string(declarants.substr(0, 1));
  F_REDCALRE(declarants, family, liq);
  F_CALCUDED(declarants, family, liq, mode);
  return liq;
}

TEST(CalcudedTest, SingleEmployeeFromIncomeToResult) {
  Household h(12);
  (void)h.Declarant(1).SetNumber("BASEGEN", 10000_d);  // stored at the last finishing
  (void)h.Declarant(1).SetNumber("RETENCION", 500_d);
  const FamilyData family = h.Build({Element(1, "A ", {{4, 12000_d}, {2, 500_d}})});
  const Liquidation liq = Liquidate(family, "1", false);
  const auto& s = liq.A_LIQUI;
  EXPECT_EQ(s[7], 2832.81_d);
  EXPECT_EQ(s[6], 7167.19_d);
  EXPECT_EQ(s[33], 7167.19_d);
  EXPECT_EQ(s[118], 5550_d);
  EXPECT_EQ(s[53], 680.88_d);  // 7167.19 x 0.095
  EXPECT_EQ(s[26], 527.25_d);
  EXPECT_EQ(s[54], 680.88_d);
  EXPECT_EQ(s[50], 307.26_d);
  EXPECT_EQ(s[74], 307.26_d);
  EXPECT_EQ(s[87], 500_d);
  EXPECT_EQ(s[220], -192.74_d);
  EXPECT_EQ(liq.MTIPMEDA, 2.14_d);
  EXPECT_EQ(liq.MCOMUNIDAD, 12);
}

TEST(CalcudedTest, EmploymentAllowancesOfAMobileDisabledWorker) {
  Household h(12);
  (void)h.Declarant(1).SetText("DECLADIS", "1");
  const FamilyData family = h.Build({Element(1, "A ", {{4, 20000_d}, {15, 1_d}})});
  const Liquidation liq = Liquidate(family, "1", false);
  const auto& s = liq.A_LIQUI;
  EXPECT_EQ(s[153], 2000_d);
  EXPECT_EQ(s[156], 2000_d);  // mobility, capped
  EXPECT_EQ(s[47], 3500_d);   // disabled worker, capped for a disability "1"
  EXPECT_EQ(s[7], 0_d);       // above 14450 there is no reduction
  EXPECT_EQ(s[6], 12500_d);
  EXPECT_EQ(s[45], 3000_d);
}

// Data changed after the returns were finished: the values stored then win.
TEST(CalcudedTest, TakesTheValuesStoredAtTheLastFinishing) {
  Household h(12);
  (void)h.Declarant(1).SetNumber("BASEESP", 400_d);
  (void)h.Declarant(1).SetNumber("ANUHIJOS", -5_d);
  (void)h.Declarant(1).SetNumber("RETENCION", 500_d);
  const FamilyData family =
      h.Build({Element(1, "A ", {{4, 30000_d}, {2, 700_d}}), Element(1, "C1", {{8, 1000_d}}),
               Element(1, "J3", {{1, 3000_d}})});
  Liquidation liq;
  liq.MPOS = liq.MMAX = 1;
  F_REDCALRE("1", family, liq);
  EXPECT_EQ(liq.A_LIQUI[37], 1000_d);
  EXPECT_EQ(liq.A_LIQUI[24], 3000_d);
  EXPECT_EQ(liq.A_LIQUI[87], 700_d);
  F_CALCUDED("1", family, liq);
  EXPECT_EQ(liq.A_LIQUI[37], 400_d);
  EXPECT_EQ(liq.A_LIQUI[39], 400_d);
  EXPECT_EQ(liq.A_LIQUI[24], 0_d);  // a negative stored amount counts as none
  EXPECT_EQ(liq.A_LIQUI[87], 500_d);
}

TEST(CalcudedTest, KeepsTheCopiesOfThePendingEarlierYearItems) {
  Household h(12);
  (void)h.Declarant(1).SetNumber("BASEGEN", 10000_d);
  const FamilyData family =
      h.Build({Element(1, "A ", {{4, 12000_d}}), Element(1, "F4", {{11, 300_d}, {23, 1000_d}})});
  const Liquidation liq = Liquidate(family, "1", false);
  const auto& s = liq.A_LIQUI;
  EXPECT_EQ(s[203], 300_d);
  EXPECT_EQ(s[207], 1000_d);
  EXPECT_EQ(s[198], 1000_d);  // offset against the income, within a quarter of it
  EXPECT_EQ(s[145], 0_d);
  EXPECT_EQ(s[28], 6167.19_d);
}

TEST(CalcudedTest, JointReturnReadsTheDeductionSections) {
  Household h(12);
  h.Spouse({1972, 1, 1});
  (void)h.header().SetNumber("RETENCION", 100_d);
  const FamilyData family = h.Build({
      Element(1, "A ", {{4, 30000_d}}),
      Element(2, "J4", {{1, 1200_d}, {2, 100_d}}, TextWith(31, '1')),
      Element(0, "OD", {{1, 2000_d}}),  // common: half for each spouse
      Element(1, "DC", {{26, 40_d}}),
  });
  const Liquidation liq = Liquidate(family, "12", true);
  const auto& s = liq.A_LIQUI;
  EXPECT_EQ(s[42], 3400_d);
  EXPECT_EQ(s[29], 3400_d);
  EXPECT_EQ(s[33], 30000_d - 2000_d - 3400_d);
  EXPECT_EQ(s[155], 1200_d);
  EXPECT_EQ(s[159], 100_d);
  EXPECT_EQ(liq.A_OD_BASE[1], 2000_d);
  EXPECT_EQ(s[135], 400_d);
  EXPECT_EQ(s[143], 40_d);
  EXPECT_EQ(s[87], 100_d);
  EXPECT_EQ(s[220] - s[88], -1100_d);

  // The individual return of the first spouse: half of the common items,
  // no joint reduction.
  const Liquidation own = Liquidate(family, "1", false);
  EXPECT_EQ(own.A_OD_BASE[1], 1000_d);
  EXPECT_EQ(own.A_LIQUI[29], 0_d);
  EXPECT_EQ(own.A_LIQUI[155], 0_d);
}

// The pension-scheme reduction within 30 % of the net employment income,
// 20500 with or without 2000 of employer contributions in it: an excess of
// 2000 carried from 2016 (J1 V2) and 5000 of own contributions are cut to
// round(20500 x 0.30) = 6150, the earlier excess first. A general loss of
// 1900 of second-group capital income leaves a general base of 18600.
TEST(CalcudedTest, PensionReductionLimitCountsEmployerContributionsOnce) {
  struct Case {
    const char* what;
    Decimal v4, v17, v18;
  } cases[] = {
      {"2000 of employer contributions in V18", 20500_d, 0_d, 2000_d},
      {"2000 of employer contributions in V17", 20500_d, 2000_d, 0_d},
      {"no employer contributions", 22500_d, 0_d, 0_d},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Household h(12);
    const FamilyData family = h.Build({Element(1, "A ", {{4, c.v4}, {17, c.v17}, {18, c.v18}}),
                                       Element(1, "C2", {{8, 100_d}, {23, 2000_d}}),
                                       Element(1, "J1", {{1, 5000_d}, {2, 2000_d}})});
    const Liquidation liq = Liquidate(family, "1", false, "SI");
    const auto& s = liq.A_LIQUI;
    EXPECT_EQ(s[6], 20500_d);
    EXPECT_EQ(s[28], 18600_d);
    EXPECT_EQ(s[30], 6150_d);   // 2000 + 4150; 6750 when counted twice
    EXPECT_EQ(s[33], 12450_d);  // 18600 - 6150
  }
}

// A Madrid declarant with a general base of 35460, 10000 paid for the home
// loan in the transitional regime (9040 x 15 % = 1356) and 1000 invested in
// historical heritage (15 %, within 10 % of the bases). State quota 3883.60
// and regional 3718.26 before the deductions, half of each from each.
TEST(CalcudedTest, HeritageDeductionComesOffBothQuotas) {
  struct Case {
    Decimal invested, slot62, state, regional;
  } cases[] = {
      {1000_d, 150_d, 3130.60_d, 2965.26_d},  // 3883.60 - 678 - 75
      {0_d, 0_d, 3205.60_d, 3040.26_d},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.invested.ToString());
    Household h(12);
    const FamilyData family = h.Build(
        {Element(1, "A ", {{4, 37460_d}}), Element(1, "OD", {{2, 10000_d}, {9, c.invested}})});
    const Liquidation liq = Liquidate(family, "1", false);
    const auto& s = liq.A_LIQUI;
    EXPECT_EQ(s[33], 35460_d);
    EXPECT_EQ(s[62], c.slot62);
    EXPECT_EQ(s[134], c.state);
    EXPECT_EQ(s[133], c.regional);
    EXPECT_EQ(s[74], c.state + c.regional);
  }
}

// A "DA" element with its 27 amount lines holding 1 to 27: each community
// deducts its own lines, Valencia all 27.
TEST(CalcudedTest, RegionalDeductionsTakeTheCommunitysLines) {
  struct Case {
    int comunidad;
    Decimal slot90;
  } cases[] = {
      {17, 378_d},  // 1 + ... + 27 (351 when the 27th line was left out)
      {8, 210_d},   // lines 1 to 20
      {16, 28_d},   // lines 1 to 7
      {14, 0_d},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comunidad);
    store::Record da = Element(1, "DA", {});
    for (int n = 1; n <= 27; ++n)
      ASSERT_TRUE(da.SetNumber("VALOR" + std::to_string(n), Decimal::FromInt(n)).ok());
    Household h(c.comunidad);
    const Liquidation liq = Liquidate(h.Build({Element(1, "A ", {{4, 40000_d}}), da}), "1", false);
    EXPECT_EQ(liq.A_OD_BASE[43], 27_d);
    EXPECT_EQ(liq.A_LIQUI[90], c.slot90);
  }
}

TEST(CalcudedTest, ItemisedOrLumpedReductions) {
  Household h(12);
  (void)h.Declarant(1).SetNumber("REDULIM", 1234_d);
  const FamilyData family =
      h.Build({Element(1, "A ", {{4, 30000_d}, {6, 500_d}}), Element(1, "J1", {{1, 1000_d}})});
  const Liquidation itemised = Liquidate(family, "1", false, "SI");
  const Liquidation lumped = Liquidate(family, "1", false, "NO");
  EXPECT_EQ(itemised.A_LIQUI[30], 1500_d);  // own and employer contributions
  EXPECT_EQ(lumped.A_LIQUI[30], 1234_d);    // as stored when finished
}

TEST(CalcudedTest, CommunityOfTheSpouseAlone) {
  Household h(12);
  h.Spouse({1972, 1, 1});
  (void)h.Declarant(2).SetNumber("COMUNIDAD", 4_d);
  const FamilyData family = h.Build();
  EXPECT_EQ(Liquidate(family, "2", false).MCOMUNIDAD, 4);
  EXPECT_EQ(Liquidate(family, "1", false).MCOMUNIDAD, 12);

  // A spouse record without a community of its own takes the family's:
  // the regional half of the spouse's return is not lost.
  (void)h.Declarant(2).SetNumber("COMUNIDAD", 0_d);
  const Liquidation unset = Liquidate(h.Build({Element(2, "A ", {{4, 30000_d}})}), "2", false);
  EXPECT_EQ(unset.MCOMUNIDAD, 12);
  EXPECT_GT(unset.A_LIQUI[54], 0_d);
}

}  // namespace
}  // namespace tribolex::calc
