/*
 * Exercises the income accumulation F_REDCALRE on small families built from the fixture's Person
 * and Element records. Make turns (n, value) pairs into VALORn fields on one element. Family puts
 * header 0, declarant 1 and, for a couple, spouse 2 around those elements. Liquidate seeds a
 * Liquidation, runs the accumulation for a declarant string such as "1", "2" or "12", and returns
 * it. The tests then check A_LIQUI slots, the exact set of A_APARTADO flags, MOBLDEC and the
 * per-declarant arrays. A table of section cases covers one element per section, and targeted
 * tests follow for sharing, joint arrays and limits.
 */
#include "calc/accumulation.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "family_fixture.h"

namespace tribolex::calc {
namespace {

using namespace tribolex::decimal_literals;
using testing::Element;
using testing::Person;
using testing::TextWith;

using Values = std::vector<std::pair<int, Decimal>>;

// Each SetNumber must succeed, or the test records a failure; the record is returned either way.
// The declarant argument 0 marks an element as common to a couple.
store::Record Make(int declarant, const char* section, const Values& values,
                   std::string text = "ELEMENT") {
  store::Record r = Element(declarant, section, {}, std::move(text));
  for (const auto& [n, v] : values) EXPECT_TRUE(r.SetNumber("VALOR" + std::to_string(n), v).ok());
  return r;
}

// A family with declarant 1 (and a spouse with common elements when asked).
FamilyData Family(std::vector<store::Record> elements, bool couple = false,
                  std::string decladis = " ") {
  // Header record 0 gets CONYUCLA "+" only for a couple. Declarant 1 is born in 1960 with the
  // given decladis and spouse 2 in 1965; A_PLA_NAC is later checked against these years.
  store::Record header = Person(0);
  if (couple) (void)header.SetText("CONYUCLA", "+");
  std::vector<store::Record> lista{header, Person(1, decladis, 1960)};
  if (couple) lista.push_back(Person(2, " ", 1965));
  return FamilyData(std::move(lista), std::move(elements));
}

// MCLADEC and MOBLDEC are seeded before the call, so a case expecting "-" passes if the
// accumulation leaves MOBLDEC untouched. Declarants are passed as a digit string: "12" is a joint
// liquidation of both spouses. A false return fails the test but the partly filled Liquidation is
// still returned.
Liquidation Liquidate(const FamilyData& family, std::string_view declarants = "1") {
  Liquidation liq;
  liq.MCLADEC = "O";
  liq.MOBLDEC = "-";
  EXPECT_TRUE(F_REDCALRE(declarants, family, liq));
  return liq;
}

// Collects the indices 1 to 41 whose flag is nonzero. The tests compare the whole set, so an
// unexpected extra flag fails just as a missing one does.
std::set<int> FlagsOf(const Liquidation& liq) {
  std::set<int> flags;
  for (int n = 1; n <= 41; ++n) {
    if (liq.A_APARTADO[n] != 0) flags.insert(n);
  }
  return flags;
}

// One row per section element. name is used only as the trace label for failures.
struct SectionCase {
  const char* name;
  const char* section;
  Values values;
  std::string text;
  Values slots;         // slots of A_LIQUI expected
  std::set<int> flags;  // exactly the A_APARTADO flags set
  const char* obliged;  // MOBLDEC after the liquidation
};

// One element of each section, share 1; slots that the bases rework are
// checked through their copies (203..209) or left out.
const std::vector<SectionCase>& SectionCases() {
  // clang-format off
  static const std::vector<SectionCase> cases = {
      {"employment", "A ",
       {{2, 100_d}, {3, 50_d}, {4, 20000_d}, {5, 300_d}, {6, 400_d}, {9, 1000_d}, {10, 500_d},
        {17, 60_d}, {18, 70_d}},
       "", {{79, 150_d}, {1, 20000_d}, {2, 300_d}, {3, 400_d}, {166, 60_d}, {167, 70_d},
            {4, 1000_d}, {5, 500_d}},
       {1, 27}, "-"},
      {"real estate; V5 > 0 sets flag 2", "B ",
       {{1, 100_d}, {5, 1_d}, {8, 20_d}, {9, 5000_d}, {19, 3000_d}},
       "", {{81, 20_d}, {101, 100_d}, {102, 5000_d}, {103, 3000_d}}, {2, 35}, "+"},
      {"capital, first group; V11 counts toward the 1000 limit without withholding", "C1",
       {{1, 10_d}, {7, 1_d}, {18, 2_d}, {20, 3_d}, {8, 1000_d}, {11, 200_d}, {21, 5_d},
        {23, 50_d}, {15, 25_d}},
       "", {{80, 16_d}, {123, 200_d}, {10, 1205_d}, {11, 1130_d}}, {3}, "-"},
      {"capital, first group with withholding V4", "C1", {{4, 7_d}, {11, 200_d}},
       "", {{80, 7_d}, {123, 0_d}, {10, 200_d}, {11, 200_d}}, {3}, "-"},
      {"capital, second group", "C2", {{1, 5_d}, {5, 1_d}, {8, 100_d}, {12, 1_d}, {23, 10_d}},
       "", {{80, 6_d}, {12, 101_d}, {13, 91_d}}, {13}, "-"},
      {"activity, normal direct assessment", "D1",
       {{1, 1000_d}, {3, 1_d}, {27, 30_d}, {28, 40_d}, {30, 500_d}, {23, 10_d}},
       "", {{83, 40_d}, {82, 30_d}, {15, 500_d}}, {4}, "+"},
      {"activity, simplified direct assessment", "D2", {{30, 200_d}}, "", {{15, 200_d}}, {5},
       "-"},
      {"activity by modules", "D4", {{22, 800_d}, {29, 15_d}, {28, 5_d}, {27, 99_d}, {30, 700_d}},
       "", {{82, 15_d}, {83, 5_d}, {20, 700_d}}, {7}, "+"},
      {"agriculture", "D5", {{1, 100_d}, {16, 50_d}, {27, 7_d}, {28, 8_d}, {30, 60_d}},
       "", {{21, 150_d}, {22, 60_d}, {82, 7_d}, {83, 8_d}}, {8}, "+"},
      {"attributed income", "D6",
       {{5, 1_d}, {6, 2_d}, {7, 3_d}, {11, 4_d}, {15, 5_d}, {16, 6_d}, {17, 7_d}, {27, 8_d},
        {28, 9_d}, {29, 10_d}, {30, 11_d}},
       "", {{16, 1_d}, {161, 2_d}, {183, 3_d}, {17, 4_d}, {18, 5_d}, {182, 6_d}, {94, 7_d},
            {160, 8_d}, {83, 9_d}, {93, 10_d}, {95, 11_d}},
       {9}, "+"},
      {"regional deductions with the exempt mark", "DA", {}, TextWith(23, '+'), {{126, 1_d}},
       {34}, "-"},
      {"regional deductions without it", "DA", {}, "", {{126, 0_d}}, {34}, "-"},
      {"imputation E2 of kind 2 counts V1", "E2", {{1, 100_d}, {7, 9_d}, {11, 2_d}},
       "", {{85, 9_d}, {23, 100_d}}, {14}, "+"},
      {"imputation E2 of kind 4, the one the form stores, counts V1 too", "E2",
       {{1, 100_d}, {11, 4_d}}, "", {{23, 100_d}}, {14}, "+"},
      {"imputation E2 of kind 1 does not", "E2", {{1, 100_d}, {11, 1_d}}, "", {{23, 0_d}}, {14},
       "+"},
      {"imputation E3", "E3", {{3, 12_d}}, "", {{120, 12_d}}, {15}, "+"},
      {"imputation E4", "E4", {{1, 1_d}, {2, 2_d}, {3, 3_d}}, "",
       {{111, 1_d}, {112, 2_d}, {113, 3_d}}, {16}, "+"},
      {"imputation E5", "E5", {{3, 4_d}}, "", {{114, 4_d}}, {17}, "+"},
      {"gains not from a transfer", "F2",
       {{6, 1_d}, {7, 2_d}, {8, 3_d}, {9, 4_d}, {11, 5_d}, {14, 6_d}, {17, 7_d}, {19, 8_d},
        {23, 9_d}, {24, 10_d}, {25, 11_d}},
       "", {{84, 11_d}, {123, 19_d}, {91, 27_d}, {182, 24_d}, {94, 4_d}}, {19}, "-"},
      {"transfer of type 0", "F3", {{5, 3_d}, {6, 100_d}, {15, 50_d}, {29, 2_d}},
       TextWith(31, '0'), {{84, 2_d}, {93, 50_d}, {95, 3_d}, {163, 50_d}, {164, 3_d}, {125, 0_d}},
       {25}, "-"},
      {"transfer of type 8", "F3", {{6, 100_d}}, TextWith(31, '8'), {{125, 100_d}}, {36}, "-"},
      {"transfer of type D with V30", "F3", {{6, 100_d}, {30, 1_d}}, TextWith(31, 'D'),
       {{125, 100_d}}, {40, 41}, "-"},
      {"transfer of type 9", "F3", {}, TextWith(31, '9'), {}, {21, 39}, "-"},
      {"transfer of another type", "F3", {}, "", {}, {21}, "-"},
      {"gains grid", "F4",
       {{3, 10_d}, {6, 1_d}, {7, 2_d}, {11, 3_d}, {12, 4_d}, {13, 5_d}, {14, 6_d}, {15, 7_d},
        {16, 8_d}, {17, 9_d}, {18, 10_d}, {19, 11_d}, {20, 12_d}, {21, 13_d}, {22, 14_d},
        {23, 15_d}, {26, 16_d}, {27, 17_d}, {30, 18_d}},
       "", {{95, 10_d}, {94, 1_d}, {92, 2_d}, {203, 7_d}, {204, 15_d}, {146, 5_d}, {221, 6_d},
            {205, 19_d}, {206, 27_d}, {152, 11_d}, {222, 12_d}, {207, 31_d}, {209, 35_d}},
       {23, 24, 38}, "+"},
      {"gain blocks", "F5", {{1, 100_d}}, "", {}, {22, 26}, "-"},
      {"pension schemes", "J1", {{1, 100_d}}, "", {}, {27}, "+"},
      {"pension schemes, all zero", "J1", {}, "", {}, {}, "+"},
      {"compensatory pensions", "J2", {{1, 10_d}, {2, 5_d}}, "", {{32, 15_d}}, {28}, "-"},
      {"child-support annuities", "J3", {{1, 10_d}, {2, 5_d}}, "", {{24, 10_d}}, {29}, "-"},
      {"family deductions", "J4", {{3, 1_d}}, "", {}, {20}, "-"},
      {"family deductions, all zero", "J4", {{4, 1_d}}, "", {}, {}, "-"},
      {"investment incentives", "M4", {{51, 1_d}}, "", {}, {30}, "-"},
      {"investment incentives beyond V47 only", "M4", {{48, 1_d}}, "", {}, {}, "-"},
      {"further incentives", "M5", {}, "", {}, {31}, "-"},
      {"incentives M6", "M6", {{1, 1_d}}, "", {}, {}, "-"},
      {"state deductions", "OD", {{9, 1_d}}, "", {}, {32}, "-"},
      {"state deductions in V7 only", "OD", {{7, 1_d}}, "", {}, {}, "-"},
      {"complementary return", "DC", {{9, 1_d}, {19, 2_d}, {30, 3_d}}, "",
       {{105, 1_d}, {171, 2_d}, {151, 3_d}}, {33}, "-"},
      {"unknown section", "ZZ", {{1, 5000_d}}, "", {}, {}, "-"},
  };
  // clang-format on
  return cases;
}

// Each row liquidates declarant 1 with a single element. A row with empty text gets "ELEMENT".
// Worked example: the employment row expects slot 79 to be 150, V2 100 plus V3 50. The table also
// shows that both J1 rows end obliged ("+") even with no values, and that the unknown section ZZ
// touches nothing despite its 5000.
TEST(AccumulationTest, EachSectionFillsItsSlotsAndFlags) {
  for (const SectionCase& c : SectionCases()) {
    SCOPED_TRACE(c.name);
    std::string text = c.text.empty() ? "ELEMENT" : c.text;
    Liquidation liq = Liquidate(Family({Make(1, c.section, c.values, text)}));
    for (const auto& [slot, value] : c.slots) {
      EXPECT_EQ(liq.A_LIQUI[slot], value) << "slot " << slot;
    }
    EXPECT_EQ(FlagsOf(liq), c.flags);
    EXPECT_EQ(liq.MOBLDEC, c.obliged);
  }
}

// Each A_EMP term comes from one activity element: D1, D4, D5 and D6 in turn. MPROFESI adds D1 V1
// 1000, D4 V22 800 and D5's V1 100 plus V16 50. MGANANCIA is 11 from the F2 element plus 100 from
// the F3.
TEST(AccumulationTest, ActivityAndPensionFiguresGoToTheDeclarantsPosition) {
  FamilyData family = Family(
      {Make(1, "D1", {{1, 1000_d}, {30, 500_d}, {23, 10_d}, {24, 1_d}, {26, 2_d}, {29, 3_d}}),
       Make(1, "D4", {{22, 800_d}, {30, 700_d}, {26, 3_d}, {24, 4_d}, {29, 99_d}}),
       Make(1, "D5", {{1, 100_d}, {16, 50_d}, {30, 60_d}, {26, 1_d}, {31, 2_d}}),
       Make(1, "D6", {{12, 40_d}, {31, 15_d}}), Make(1, "F2", {{24, 10_d}, {6, 1_d}}),
       Make(1, "F3", {{6, 100_d}}), Make(1, "J1", {{1, 100_d}, {7, 50_d}})});
  Liquidation liq = Liquidate(family);
  // D4's V29 of 99 does not appear in its 707 term.
  EXPECT_EQ(liq.A_EMP[1], 516_d + 707_d + 63_d + 25_d);
  EXPECT_EQ(liq.MPROFESI, 1000_d + 800_d + 150_d);
  EXPECT_EQ(liq.MGANANCIA, 11_d + 100_d);
  EXPECT_EQ(liq.A_PLA_NAC[1], 1960);
  EXPECT_EQ(liq.A_PLAND[1], 50_d);
}

// A lambda is used so the same elements can be rebuilt. Each liquidation below reads f without
// changing it, so the results stay independent.
TEST(AccumulationTest, CommonElementsCountHalfForEachSpouseRoundedPerElement) {
  auto family = [] {
    return Family({Make(0, "A ", {{4, 1000.01_d}}), Make(0, "B ", {{1, 0.01_d}}),
                   Make(0, "B ", {{1, 0.01_d}}), Make(2, "B ", {{1, 7_d}})},
                  /*couple=*/true);
  };
  FamilyData f = family();
  // Each spouse gets half of 1000.01, that is 500.005, rounded to 500.01. The joint result adds
  // both halves, 1000.02, which is one cent more than was entered.
  EXPECT_EQ(Liquidate(f, "1").A_LIQUI[1], 500.01_d);
  EXPECT_EQ(Liquidate(f, "2").A_LIQUI[1], 500.01_d);
  EXPECT_EQ(Liquidate(f, "12").A_LIQUI[1], 1000.02_d);
  // 0.01 x 0.50 rounds up on each element: 0.02, not 0.01.
  EXPECT_EQ(Liquidate(f, "1").A_LIQUI[101], 0.02_d);
  // Spouse 2 has its own 7 plus 0.02 from the two common 0.01 elements. Jointly, each spouse's
  // 0.02 counts, giving 7 + 0.02 + 0.02 = 7.04.
  EXPECT_EQ(Liquidate(f, "2").A_LIQUI[101], 7.02_d);
  EXPECT_EQ(Liquidate(f, "12").A_LIQUI[101], 7.04_d);
  // A sum of fields is halved and rounded once: 0.02 x 0.50 = 0.01, not
  // 0.01 + 0.01 from halving each field.
  FamilyData sums =
      Family({Make(0, "A ", {{2, 0.01_d}, {3, 0.01_d}}), Make(0, "C1", {{8, 0.01_d}, {9, 0.01_d}})},
             /*couple=*/true);
  // Slot 79 sums V2 and V3 of the common employment element before halving.
  EXPECT_EQ(Liquidate(sums, "1").A_LIQUI[79], 0.01_d);
  // Slot 10 does the same for V8 and V9 of the common C1 element. Jointly, both halves give 0.02.
  EXPECT_EQ(Liquidate(sums, "2").A_LIQUI[10], 0.01_d);
  EXPECT_EQ(Liquidate(sums, "12").A_LIQUI[10], 0.02_d);
  // A child declarant never reads the common elements.
  EXPECT_EQ(Liquidate(f, "3").A_LIQUI[1], 0_d);

  // Without a spouse the elements of declarant 0 are not read at all.
  FamilyData single = Family({Make(0, "B ", {{1, 100_d}})});
  EXPECT_EQ(Liquidate(single, "1").A_LIQUI[101], 0_d);
}

// The common J1 value of 1000 is split 500 to each spouse. Declarant 1 adds his own 300 for 800,
// and spouse 2 has only her 500. Declarant 1 has no employment, so his A_TRA_REG stays zero.
TEST(AccumulationTest, JointLiquidationKeepsEachSpousesArraysApart) {
  FamilyData f = Family(
      {Make(0, "J1", {{1, 1000_d}}), Make(1, "J1", {{1, 300_d}}), Make(2, "A ", {{4, 30000_d}})},
      /*couple=*/true);
  Liquidation liq = Liquidate(f, "12");
  ASSERT_EQ(liq.A_PLAN.size(), 2);
  EXPECT_EQ(liq.A_PLAN[1], 800_d);
  EXPECT_EQ(liq.A_PLAN[2], 500_d);
  EXPECT_EQ(liq.A_TRA_REG[1], 0_d);
  EXPECT_EQ(liq.A_TRA_REG[2], 28000_d);  // 30000 less the 2000 allowance
  EXPECT_EQ(liq.A_PLA_NAC[1], 1960);
  EXPECT_EQ(liq.A_PLA_NAC[2], 1965);
}

TEST(AccumulationTest, DeclarantWithoutElementsLeavesEverythingZero) {
  // An element whose section is blank is ignored. Declarant 2's element is not read for declarant
  // 1, and this family has no couple anyway.
  FamilyData f = Family({Make(1, "  ", {{1, 5_d}}), Make(2, "A ", {{4, 100_d}})});
  Liquidation liq = Liquidate(f, "1");
  // Every one of the 226 slots is checked, so any stray write by an ignored element shows up.
  for (int n = 1; n <= 226; ++n) EXPECT_EQ(liq.A_LIQUI[n], 0_d) << "slot " << n;
  EXPECT_TRUE(FlagsOf(liq).empty());
  EXPECT_EQ(liq.MOBLDEC, "-");
  EXPECT_EQ(liq.MPENSION, "-");
}

TEST(AccumulationTest, MobilityIncreaseTakesTheLaterQualifyingElement) {
  // Nets 10000 and 8000 (V4 - V10); both have V15 > 0.
  FamilyData f =
      Family({Make(1, "A ", {{4, 10500_d}, {10, 500_d}, {15, 1_d}}),
              Make(1, "A ", {{4, 8500_d}, {10, 500_d}, {15, 1_d}}), Make(1, "A ", {{4, 1000_d}})});
  Liquidation liq = Liquidate(f);
  // Both qualifying nets are 10000 and 8000. M_ACTI keeps 8000 because that element comes later,
  // not because it is larger; the third element has no V15.
  EXPECT_EQ(liq.M_ACTI, 8000_d);
  EXPECT_EQ(liq.A_LIQUI[156], 2000_d);  // capped by the bases
  // The net 19000 less the allowance 2000 + 2000.
  EXPECT_EQ(liq.A_TRA_REG[1], 15000_d);
}

TEST(AccumulationTest, SpousesCommonMobilityElementCountsOnce) {
  FamilyData f = Family({Make(0, "A ", {{4, 3000_d}, {15, 1_d}}), Make(2, "A ", {{4, 10000_d}})},
                        /*couple=*/true);
  Liquidation liq = Liquidate(f, "2");
  // Half of 3000 from the common group; the own group qualifies nothing.
  EXPECT_EQ(liq.A_LIQUI[156], 1500_d);
  // The own 10000 plus the common half 1500 gives 11500. Less the 2000 allowance and the 1500
  // increase, that leaves 8000.
  EXPECT_EQ(liq.A_LIQUI[6], 11500_d - 2000_d - 1500_d);
}

TEST(AccumulationTest, DisabledWorkerIncreaseAndItsCeiling) {
  struct Case {
    const char* decladis;
    char type;
    Decimal slot47;
    Decimal ceiling;
  };
  // DECLADIS "1" gives 3500 and "2" or "3" give 7750, both in slot 47 and in M_ASISMAX. A blank
  // gives nothing. A text built by TextWith(31, '1') gives nothing even with DECLADIS "3".
  for (const Case& c :
       {Case{"1", ' ', 3500_d, 3500_d}, Case{"2", ' ', 7750_d, 7750_d},
        Case{"3", ' ', 7750_d, 7750_d}, Case{" ", ' ', 0_d, 0_d}, Case{"3", '1', 0_d, 0_d}}) {
    SCOPED_TRACE(c.decladis);
    FamilyData f = Family({Make(1, "A ", {{4, 20000_d}}, TextWith(31, c.type))}, false, c.decladis);
    Liquidation liq = Liquidate(f);
    EXPECT_EQ(liq.M_ASISMAX, c.ceiling);
    EXPECT_EQ(liq.A_LIQUI[47], c.slot47);
  }
}

TEST(AccumulationTest, PayersAndPensionsForTheObligation) {
  FamilyData f = Family({Make(1, "A ", {{4, 9000_d}, {9, 100_d}}),
                         Make(1, "A ", {{4, 4000_d}}, TextWith(31, '2')),
                         Make(1, "A ", {{4, 99000_d}}, TextWith(31, '%'))});
  // Three A elements yield MTRABAJOS of 2. MTRABAUNO comes from the first element, 9000 + 100, not
  // from the 99000 element built with TextWith(31, '%'). The element built with TextWith(31, '2')
  // sets MPENSION.
  Liquidation liq = Liquidate(f);
  EXPECT_EQ(liq.MTRABAJOS, 2);
  EXPECT_EQ(liq.MTRABAUNO, 9100_d);  // V4 + V9 of the largest payer
  EXPECT_EQ(liq.MPENSION, "+");
  EXPECT_EQ(liq.MOBLDEC, "+");  // above 22000 in all
}

TEST(AccumulationTest, EmployerContributionsFeedTheSchemeLimits) {
  FamilyData f = Family({Make(1, "A ", {{4, 40000_d}, {6, 1200_d}, {18, 300_d}})});
  Liquidation liq = Liquidate(f);
  // V6 goes to A_PLAN1 and V18 to A_PLAND1. Slot 30 holds their sum, 1500, and the employment flag
  // 27 is set.
  EXPECT_EQ(liq.A_PLAN1[1], 1200_d);
  EXPECT_EQ(liq.A_PLAND1[1], 300_d);
  EXPECT_EQ(liq.A_LIQUI[30], 1500_d);
  EXPECT_EQ(liq.A_APARTADO[27], 1);
}

// The employer contributions V17 and V18 are part of the net employment
// income; the 30 % limit counts them once, through it.
TEST(AccumulationTest, EmployerContributionsCountOnceForTheThirtyPerCentLimit) {
  struct Case {
    const char* what;
    Values values;
    Decimal counted;  // A_TRA_REG: the net less the 2000 allowance
  } cases[] = {
      {"dependency contributions V18", {{4, 20500_d}, {18, 2000_d}}, 20500_d},
      {"contributions V17", {{4, 20500_d}, {17, 2000_d}}, 20500_d},
      {"both, with expenses", {{4, 20000_d}, {17, 1000_d}, {18, 2000_d}, {10, 500_d}}, 20500_d},
      {"no employer contributions", {{4, 22500_d}}, 20500_d},
  };
  // Every case nets to the same figure. For example, 20000 + 1000 + 2000 - 500 = 22500, less the
  // 2000 allowance, gives 20500. The contributions are counted once, not added again on top.
  for (const Case& c : cases) {
    Liquidation liq = Liquidate(Family({Make(1, "A ", c.values)}));
    EXPECT_EQ(liq.A_TRA_REG[1], c.counted) << c.what;
    EXPECT_EQ(liq.A_LIQUI[6], c.counted) << c.what;  // the same net in the base
  }
}

TEST(AccumulationTest, JointLiquidationWorkedThrough) {
  FamilyData f = Family(
      {Make(1, "A ", {{2, 3000_d}, {4, 25000_d}, {10, 1600_d}}),
       Make(2, "A ", {{2, 400_d}, {4, 8000_d}, {15, 1_d}}),
       Make(0, "C1", {{1, 380_d}, {8, 2000_d}}), Make(1, "F3", {{15, 500_d}}, TextWith(31, '0')),
       Make(2, "F4", {{3, 1000_d}, {11, 300_d}}), Make(1, "J1", {{1, 3000_d}})},
      /*couple=*/true);
  // A_TRA_REG[1] is 25000 - 1600 - 2000 = 21400. A_TRA_REG[2] is 8000 less 2000 and the 2000
  // mobility increase, giving 4000.
  Liquidation liq = Liquidate(f, "12");
  // 33000 of work less 1600 of expenses, 2000 of other expenses and 2000 of
  // the mobility increase.
  EXPECT_EQ(liq.A_LIQUI[6], 27400_d);
  EXPECT_EQ(liq.A_LIQUI[28], 27400_d);
  // Savings: no net gains; capital income 2000 less the 500 of negative gains
  // within 20 % (400); the earlier-year item finds no gains to take.
  EXPECT_EQ(liq.A_LIQUI[35], 0_d);
  EXPECT_EQ(liq.A_LIQUI[192], 400_d);
  EXPECT_EQ(liq.A_LIQUI[203], 300_d);
  EXPECT_EQ(liq.A_LIQUI[147], 0_d);
  EXPECT_EQ(liq.A_LIQUI[37], 1600_d);
  EXPECT_EQ(liq.A_LIQUI[87], 3780_d);
  // Own contributions under 30 % of the first declarant's 21400.
  EXPECT_EQ(liq.A_LIQUI[30], 3000_d);
  EXPECT_EQ(liq.A_TRA_REG[1], 21400_d);
  EXPECT_EQ(liq.A_TRA_REG[2], 4000_d);
  EXPECT_EQ(liq.MOBLDEC, "+");
  std::set<int> pages;
  for (int n = 1; n <= 22; ++n) {
    if (liq.A_PAGINA[n] != 0) pages.insert(n);
  }
  // Pages 1 to 22 are scanned, and the nonzero ones must match this set exactly.
  EXPECT_EQ(pages, (std::set<int>{1, 2, 9, 10, 11, 12, 13, 14, 15, 16}));
}

}  // namespace
}  // namespace tribolex::calc
