/*
 * Checks the base-computation steps one at a time on a hand-filled Liquidation: the general base,
 * the caps on pension-scheme reductions, the offsets inside the savings base, the withholding
 * total, the filing obligation and the choice of form pages. Each test fills numbered slots of
 * A_LIQUI and the per-declarant arrays through WithSlots and Load. It then runs one step and reads
 * back the slots listed in its expectations. Slots a case does not list are left unchecked, so a
 * case only pins down the values it names.
 */
#include "calc/bases.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "family_fixture.h"

namespace tribolex::calc {
namespace {

using namespace tribolex::decimal_literals;
using Slots = std::vector<std::pair<int, Decimal>>;

// Builds a liquidation whose A_LIQUI holds only the given slot values. Each per-declarant array is
// reset with `positions` so that Load can later write positions 1 to `positions`; the family test
// passes 2.
Liquidation WithSlots(const Slots& slots, int positions = 1) {
  Liquidation liq;
  for (const auto& [n, v] : slots) liq.A_LIQUI[n] = v;
  // A_DEDU is reset together with the scheme arrays because LimitPensionReductions writes each
  // position's deduction there, as the family test reads back.
  for (PerDeclarant<Decimal>* a :
       {&liq.A_TRA_REG, &liq.A_EMP, &liq.A_PLAN, &liq.A_PLAN4, &liq.A_PLAN7, &liq.A_PLAN1,
        &liq.A_PLAND, &liq.A_PLAND1, &liq.A_PLAN5, &liq.A_PLAN2, &liq.A_PLAN9, &liq.A_PLAN3,
        &liq.A_PLANP, &liq.A_PLAN8, &liq.A_PLAN0, &liq.A_PLAN6, &liq.A_PLANM, &liq.A_DEDU}) {
    a->Reset(positions);
  }
  return liq;
}

// Compares only the listed slots; the streamed slot number tells a maintainer which one failed
// inside a table case.
void ExpectSlots(const Liquidation& liq, const Slots& expected) {
  for (const auto& [n, v] : expected) EXPECT_EQ(liq.A_LIQUI[n], v) << "slot " << n;
}

TEST(GeneralBaseTest, AllowancesAreConsumedInOrderUpToTheNetIncome) {
  struct Case {
    const char* name;
    Decimal income, expenses, mobility, disabled, ceiling;
    // In every case slot 6 is what remains of the net income after slots 153, 156 and 47 have
    // taken their shares. In the last case 20000 - 1000 = 19000; 153 is capped at 2000, 156 at
    // 2000 and 47 at the ceiling 7750, leaving 19000 - 2000 - 2000 - 7750 = 7250.
    Slots expected;  // 6, 153, 156, 47
  };
  // clang-format off
  const Case cases[] = {
      {"net 1500: other expenses take it all", 1500_d, 0_d, 900_d, 900_d, 3500_d,
       {{6, 0_d}, {153, 1500_d}, {156, 0_d}, {47, 0_d}}},
      {"net 0: nothing", 500_d, 500_d, 900_d, 0_d, 0_d,
       {{6, 0_d}, {153, 0_d}, {156, 0_d}, {47, 0_d}}},
      {"negative net keeps its value", 500_d, 800_d, 900_d, 0_d, 0_d,
       {{6, -300_d}, {153, 0_d}, {156, 0_d}, {47, 0_d}}},
      {"mobility takes what other expenses leave", 3000_d, 0_d, 1800_d, 700_d, 3500_d,
       {{6, 0_d}, {153, 2000_d}, {156, 1000_d}, {47, 0_d}}},
      {"disabled worker takes the rest", 5000_d, 0_d, 2000_d, 3500_d, 3500_d,
       {{6, 0_d}, {153, 2000_d}, {156, 2000_d}, {47, 1000_d}}},
      {"caps at 2000 and at the ceiling", 20000_d, 1000_d, 2500_d, 9000_d, 7750_d,
       {{6, 7250_d}, {153, 2000_d}, {156, 2000_d}, {47, 7750_d}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Each case is labelled so a failing EXPECT names the row it came from.
    SCOPED_TRACE(c.name);
    Liquidation liq =
        WithSlots({{1, c.income}, {5, c.expenses}, {156, c.mobility}, {47, c.disabled}});
    // M_ASISMAX is the ceiling on slot 47: in the fifth case 3500 lets 1000 through, and in the
    // last case 7750 cuts the 9000.
    liq.M_ASISMAX = c.ceiling;
    ComputeGeneralBase(liq);
    ExpectSlots(liq, c.expected);
  }
}

// The expected totals follow from the inputs. Slot 6 is 10000 - 500 - 2000 = 7500. Slot 25 adds
// slots 13, 101, 103, 15 to 18, 20, 22, 23, 120, 111 and 114, which hold 1 to 13 and sum to 91,
// giving 7591. Slot 27 is 50 + 60 + 70 - 500 = -320.
TEST(GeneralBaseTest, GeneralIncomeAndGainsMakeTheGeneralBase) {
  // Slots 12 and 102 hold 999 so that any use of them in these totals would show up as a wrong
  // sum.
  Liquidation liq = WithSlots(
      {{1, 10000_d}, {2, 100_d},  {3, 200_d},  {166, 300_d}, {167, 400_d}, {4, 1000_d}, {5, 500_d},
       {13, 1_d},    {101, 2_d},  {103, 3_d},  {15, 4_d},    {16, 5_d},    {17, 6_d},   {18, 7_d},
       {20, 8_d},    {22, 9_d},   {23, 10_d},  {120, 11_d},  {111, 12_d},  {114, 13_d}, {91, 50_d},
       {92, 60_d},   {182, 70_d}, {94, 500_d}, {12, 999_d},  {102, 999_d}});
  ComputeGeneralBase(liq);
  // Slot 28 is slot 25 plus slot 27: 7591 - 320 = 7271.
  ExpectSlots(liq, {{6, 7500_d}, {7, 0_d}, {25, 7591_d}, {27, -320_d}, {28, 7271_d}});
}

// One declarant's scheme amounts, one field per per-declarant array; fields left out of a
// designated initializer stay zero.
struct Plans {
  Decimal tra_reg{};
  Decimal emp{};
  Decimal plan{};
  Decimal plan4{};
  Decimal plan7{};
  Decimal plan1{};
  Decimal pland{};
  Decimal pland1{};
  Decimal plan5{};
  Decimal plan2{};
  Decimal plan9{};
  Decimal plan3{};
  Decimal planp{};
  Decimal plan8{};
  Decimal plan0{};
  Decimal plan6{};
  Decimal planm{};
};

// Copies every field of `x` into position `p` of the matching array, so a case only sets the
// amounts it tests.
void Load(Liquidation& liq, int p, const Plans& x) {
  liq.A_TRA_REG[p] = x.tra_reg;
  liq.A_EMP[p] = x.emp;
  liq.A_PLAN[p] = x.plan;
  liq.A_PLAN4[p] = x.plan4;
  liq.A_PLAN7[p] = x.plan7;
  liq.A_PLAN1[p] = x.plan1;
  liq.A_PLAND[p] = x.pland;
  liq.A_PLAND1[p] = x.pland1;
  liq.A_PLAN5[p] = x.plan5;
  liq.A_PLAN2[p] = x.plan2;
  liq.A_PLAN9[p] = x.plan9;
  liq.A_PLAN3[p] = x.plan3;
  liq.A_PLANP[p] = x.planp;
  liq.A_PLAN8[p] = x.plan8;
  liq.A_PLAN0[p] = x.plan0;
  liq.A_PLAN6[p] = x.plan6;
  liq.A_PLANM[p] = x.planm;
}

TEST(PensionLimitsTest, EachDeclarantsReductionIsCapped) {
  struct Case {
    const char* name;
    Plans plans;
    // Worked example, first case: the own contribution of 30000 is limited to 30 % of 20000, which
    // is 6000, below the 8000 cap. Third case: 4000 + 3000 of dependency contributions come out at
    // 5000.
    Slots expected;  // 30, 31, 148, 149, 165
  };
  // clang-format off
  const Case cases[] = {
      {"own contributions: 8000, then 30 % of 20000",
       {.tra_reg = 20000_d, .plan = 30000_d}, {{30, 6000_d}}},
      {"the 8000 cap before the dependency insurance",
       {.tra_reg = 100000_d, .plan = 5000_d, .plan4 = 4000_d, .pland = 6000_d, .pland1 = 500_d},
       {{30, 13000_d}}},
      {"employer dependency within what the own leaves",
       {.tra_reg = 100000_d, .pland = 4000_d, .pland1 = 3000_d}, {{30, 5000_d}}},
      {"negative income: no reduction at all",
       {.tra_reg = 1000_d, .emp = -3000_d, .plan = 500_d, .plan6 = 300_d, .planm = 700_d},
       {{30, 0_d}, {149, 0_d}}},
      {"disabled-person schemes capped by the income",
       {.tra_reg = 4000_d, .plan6 = 2000_d, .planm = 3000_d}, {{149, 4000_d}}},
      {"disabled-person schemes capped at 24250",
       {.tra_reg = 90000_d, .plan6 = 20000_d, .planm = 20000_d}, {{149, 24250_d}}},
      {"the disabled persons' own schemes and the 24250 left to the rest",
       {.tra_reg = 100000_d, .plan = 8000_d, .plan2 = 30000_d, .plan9 = 20000_d},
       {{30, 0_d}, {31, 24250_d}}},
      {"spouse's scheme at 2500", {.plan5 = 3000_d}, {{148, 2500_d}}},
      {"protected assets: 10000 between the two items",
       {.plan3 = 500_d, .planp = 12000_d, .plan8 = 6000_d, .plan0 = 7000_d},
       {{165, 10000_d}, {31, 10000_d}}},
      {"sportsmen: the second item fills to 10000",
       {.plan3 = 9000_d, .planp = 2000_d, .plan8 = 6000_d, .plan0 = 3000_d},
       {{165, 9000_d}, {31, 10000_d}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No slots are given, so only the scheme arrays loaded on position 1 drive the result.
    Liquidation liq = WithSlots({});
    Load(liq, 1, c.plans);
    LimitPensionReductions(liq);
    ExpectSlots(liq, c.expected);
  }
}

// Beyond the family slots, the per-position inputs A_PLANM and A_PLAN6 themselves are zeroed when
// the income is negative.
TEST(PensionLimitsTest, NegativeIncomeKeepsTheDisabledSchemesAtZero) {
  Liquidation liq = WithSlots({});
  Load(liq, 1, {.tra_reg = -10_d, .plan6 = 300_d, .planm = 700_d});
  LimitPensionReductions(liq);
  EXPECT_EQ(liq.A_PLANM[1], 0_d);
  EXPECT_EQ(liq.A_PLAN6[1], 0_d);
}

// Family slots sum the two positions: 30 = 3000 + 2000 and 148 = 1000 + 2000. Slot 165 is capped
// at 10000 from 6000 + 7000, and 149 at 24250 from 15000 + 15000.
TEST(PensionLimitsTest, FamilyTotalsAddThePositionsAndCapTheShared) {
  Liquidation liq = WithSlots({}, 2);
  Load(liq, 1,
       {.tra_reg = 20000_d, .plan = 3000_d, .plan5 = 1000_d, .plan0 = 6000_d, .planm = 15000_d});
  Load(liq, 2,
       {.tra_reg = 30000_d, .plan = 2000_d, .plan5 = 2000_d, .plan0 = 7000_d, .planm = 15000_d});
  LimitPensionReductions(liq);
  ExpectSlots(liq, {{30, 5000_d}, {148, 3000_d}, {165, 10000_d}, {149, 24250_d}});
  // A_DEDU keeps each position's own contribution, 3000 and 2000, apart from the family total.
  EXPECT_EQ(liq.A_DEDU[1], 3000_d);
  EXPECT_EQ(liq.A_DEDU[2], 2000_d);
}

// In the first case the -800 of slot 11 may offset only 20 % of the 1000 in slot 93, so 184 is 200
// and 37 is 1000 - 200 = 800. In the second, 200 - 500 gives -300. That stays under 20 % of 4000 +
// 600 + 400 = 5000, so all 300 goes to 192 and 37 is 4700.
TEST(SavingsBaseTest, OffsettingWithinTheSharedTwentyPerCentBudgets) {
  struct Case {
    const char* name;
    Slots input;
    Slots expected;
  };
  // clang-format off
  const Case cases[] = {
      {"negative capital income against gains: 20 % of 1000",
       {{93, 1000_d}, {11, -800_d}}, {{35, 1000_d}, {184, 200_d}, {37, 800_d}}},
      {"negative gains against capital income: 300 under 20 % of 5000",
       {{93, 200_d}, {95, 500_d}, {11, 4000_d}, {161, 600_d}, {183, 400_d}},
       {{35, 0_d}, {192, 300_d}, {37, 4700_d}}},
      {"no gains: nothing offset against them",
       {{95, 100_d}, {11, -800_d}}, {{35, 0_d}, {184, 0_d}, {37, 0_d}}},
      {"earlier-year items in order against the gains",
       {{93, 1000_d}, {147, 300_d}, {185, 500_d}, {146, 400_d}, {221, 50_d}},
       {{203, 300_d}, {204, 500_d}, {147, 300_d}, {187, 500_d}, {185, 0_d}, {195, 200_d},
        {146, 200_d}, {223, 0_d}, {221, 50_d}, {37, 0_d}}},
      {"earlier-year items in order against the capital income",
       {{11, 1000_d}, {174, 300_d}, {186, 500_d}, {152, 400_d}, {222, 50_d}},
       {{205, 300_d}, {206, 500_d}, {174, 300_d}, {188, 500_d}, {194, 200_d}, {152, 200_d},
        {226, 0_d}, {222, 50_d}, {37, 0_d}}},
      {"the gains budget is shared by 184, 193 and 225",
       {{93, 1000_d}, {11, -100_d}, {152, 500_d}, {222, 300_d}},
       {{184, 100_d}, {193, 100_d}, {152, 400_d}, {225, 0_d}, {222, 300_d}, {37, 800_d}}},
      {"the capital budget is shared by 192, 196 and 224",
       {{11, 1000_d}, {95, 100_d}, {146, 500_d}, {221, 50_d}},
       {{192, 100_d}, {196, 100_d}, {146, 400_d}, {224, 0_d}, {221, 50_d}, {37, 800_d}}},
      {"leftovers cross over: 186 to the gains, 185 to the capital income",
       {{93, 1000_d}, {11, 1000_d}, {186, 1500_d}, {185, 1300_d}},
       {{187, 1000_d}, {188, 1000_d}, {189, 0_d}, {190, 0_d}, {186, 500_d}, {185, 300_d},
        {37, 0_d}}},
      {"leftovers cross over when there is room",
       {{93, 1000_d}, {11, 1000_d}, {186, 1200_d}, {185, 100_d}},
       {{187, 100_d}, {188, 1000_d}, {189, 200_d}, {186, 0_d}, {190, 0_d}, {37, 700_d}}},
      {"the last items stay within the budget left",
       {{93, 1000_d}, {11, 1000_d}, {152, 1200_d}, {222, 300_d}},
       {{194, 1000_d}, {193, 200_d}, {152, 0_d}, {225, 0_d}, {222, 300_d}, {37, 800_d}}},
      {"items the gains took leave nothing for the capital budget",
       {{93, 1000_d}, {11, 1000_d}, {146, 1100_d}, {221, 300_d}},
       {{195, 1000_d}, {223, 0_d}, {196, 100_d}, {146, 0_d}, {224, 100_d}, {221, 200_d},
        {37, 800_d}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh liquidation, so no slot carries over between rows.
    Liquidation liq = WithSlots(c.input);
    ComputeSavingsBase(liq);
    ExpectSlots(liq, c.expected);
  }
}

// Slot 87 sums slots 79 to 85 (28), 113, 151, 171 and 160 (100), giving 128. The 1000 in slot 86
// is left out of that total.
TEST(WithholdingsTest, AddTheWithholdingSlotsAndThePaymentsOnAccount) {
  Liquidation liq = WithSlots({{79, 1_d},
                               {80, 2_d},
                               {81, 3_d},
                               {82, 4_d},
                               {83, 5_d},
                               {84, 6_d},
                               {85, 7_d},
                               {86, 1000_d},
                               {113, 10_d},
                               {151, 20_d},
                               {171, 30_d},
                               {160, 40_d}});
  TotalWithholdings(liq);
  EXPECT_EQ(liq.A_LIQUI[87], 128_d);
}

TEST(ObligationTest, DecidesWhoMustDeclare) {
  struct Case {
    const char* name;
    Slots slots;
    int payers;
    Decimal largest;
    const char* pension;
    std::vector<int> flags;
    // MOBLDEC holds "+" for obliged and "-" for not; `before` is its value going in, and a "+"
    // already there stays "+" in the second row.
    const char* before;
    const char* after;
  };
  // clang-format off
  const Case cases[] = {
      {"small income and losses", {{10, 900_d}, {94, 499.99_d}}, 0, 0_d, "-", {4}, "-", "-"},
      {"already obliged by a section", {}, 0, 0_d, "-", {}, "+", "+"},
      {"employment above 22000", {{1, 22000.01_d}}, 1, 22000.01_d, "-", {}, "-", "+"},
      {"employment of 22000 from one payer", {{1, 22000_d}}, 1, 22000_d, "-", {}, "-", "-"},
      {"15000 from two payers, the second 2000", {{1, 15000_d}}, 2, 13000_d, "-", {}, "-", "+"},
      {"15000 from two payers, the second 1500", {{1, 15000_d}}, 2, 13500_d, "-", {}, "-", "-"},
      {"pension above 12000", {{1, 12000.01_d}}, 1, 12000.01_d, "+", {}, "-", "+"},
      // Imputed rents above 1000 oblige even when nothing else would: the
      // small-income test no longer lets this case off ("-" before).
      {"imputed income above 1000 alone", {{101, 600_d}, {123, 400.01_d}}, 0, 0_d, "-", {}, "-",
       "+"},
      {"imputed rents of 1500 alone", {{101, 1500_d}}, 0, 0_d, "-", {}, "-", "+"},
      {"imputed rents of 1000.01 alone", {{101, 1000.01_d}}, 0, 0_d, "-", {}, "-", "+"},
      {"imputed rents of 1000 alone", {{101, 1000_d}}, 0, 0_d, "-", {}, "-", "-"},
      {"imputed rents of 546.90 alone", {{101, 546.90_d}}, 0, 0_d, "-", {}, "-", "-"},
      {"past it, imputed income and capital without withholding above 1000",
       {{101, 600_d}, {123, 400.01_d}, {94, 500_d}}, 0, 0_d, "-", {}, "-", "+"},
      {"capital income and gains above 1600",
       {{10, 1000_d}, {12, 300_d}, {91, 200_d}, {125, 100.01_d}}, 0, 0_d, "-", {}, "-", "+"},
      {"any rental income", {{102, 1001_d}}, 0, 0_d, "-", {}, "-", "+"},
      {"a flagged section beyond the small-income test", {{10, 1200_d}}, 0, 0_d, "-", {24}, "-",
       "+"},
      {"an unlisted flag does not oblige", {{10, 1200_d}}, 0, 0_d, "-", {41}, "-", "-"},
      {"losses of 500 alone do not oblige", {{95, 500_d}}, 0, 0_d, "-", {}, "-", "-"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Liquidation liq = WithSlots(c.slots);
    // MTRABAJOS is the number of payers and MTRABAUNO the amount from the largest. With 15000 from
    // two payers, a largest of 13000 leaves 2000 to the second and obliges, while 13500 leaves
    // 1500 and does not.
    liq.MTRABAJOS = c.payers;
    liq.MTRABAUNO = c.largest;
    liq.MPENSION = c.pension;
    liq.MOBLDEC = c.before;
    // Only the listed section flags are set to 1; flag 24 obliges while flag 41 does not.
    for (int f : c.flags) liq.A_APARTADO[f] = 1;
    DecideObligation(liq);
    EXPECT_EQ(liq.MOBLDEC, c.after);
  }
}

// Pages 1 and 11 to 16 are expected whatever flags are set; each case adds the pages its single
// flag selects.
TEST(PagesTest, SectionFlagsChooseTheFormPages) {
  struct Case {
    int flag;
    std::set<int> pages;  // beyond 1 and 11..16, always printed
  };
  // clang-format off
  const Case cases[] = {{0, {}},       {1, {2}},      {3, {2}},      {13, {3}},     {2, {3}},
                        {4, {4}},      {5, {4}},      {7, {5}},      {8, {6}},      {9, {7}},
                        {14, {8}},     {19, {8}},     {40, {9}},     {41, {9}},     {21, {10}},
                        {39, {10}},    {23, {10}},    {32, {17, 18}}, {31, {18, 19}},
                        {30, {19}},    {34, {20}},    {35, {}}};
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    Liquidation liq;
    // Flag 0 sets nothing, so that row checks only the always-printed pages. Flag 35 also adds
    // none.
    if (c.flag > 0) liq.A_APARTADO[c.flag] = 1;
    MarkPages(liq);
    std::set<int> pages;
    // Pages 1 to 22 are scanned and any nonzero A_PAGINA entry counts as printed.
    for (int n = 1; n <= 22; ++n) {
      if (liq.A_PAGINA[n] != 0) pages.insert(n);
    }
    std::set<int> expected = c.pages;
    for (int n : {1, 11, 12, 13, 14, 15, 16}) expected.insert(n);
    EXPECT_EQ(pages, expected);
  }
}

}  // namespace
}  // namespace tribolex::calc
