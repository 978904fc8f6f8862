#include "entry/activity_rules.h"

#include <gtest/gtest.h>

#include "entry/datosd.h"
#include "entry/income_fixture.h"
#include "platform/cp850.h"
#include "shell/data_tables.h"

namespace tribolex::entry {
namespace {

using namespace tribolex::decimal_literals;

TEST(LowIncomeReduction, FullUpTo8000ThenFallingTo0At12000) {
  const std::pair<Decimal, Decimal> cases[] = {
      {0_d, 0_d},       {-5_d, 0_d},         {100_d, 1620_d},
      {8000_d, 1620_d}, {8000.01_d, 1620_d},  // 0.00405 rounds to 0
      {9000_d, 1215_d}, {10000_d, 810_d},     // halfway: half of it
      {12000_d, 0_d},   {12000.01_d, 0_d},   {50000_d, 0_d},
  };
  for (auto [other, expected] : cases) {
    EXPECT_EQ(LowIncomeReduction(other), expected) << other.ToString(2);
  }
}

TEST(DirectCompute, SimplifiedProvisionIsFiveOrTenPercentAtMost2000) {
  struct Case {
    const char* what;
    Decimal income, expenses, e24;
    bool farming_raised;
    Decimal provision, net;
  } cases[] = {
      {"5 % of 30,000.00", 40000_d, 10000_d, 0_d, false, 1500_d, 28500_d},
      {"5 % of 50,000.00 is capped", 60000_d, 10000_d, 0_d, false, 2000_d, 48000_d},
      {"10 % for farming with the raised rate", 20000_d, 10000_d, 0_d, true, 1000_d, 9000_d},
      {"none with entry 24, which then reduces", 40000_d, 10000_d, 500_d, false, 0_d, 29500_d},
      {"none on a loss", 1000_d, 3000_d, 0_d, false, 0_d, -2000_d},
  };
  for (const Case& c : cases) {
    Amounts a(kActivityAmounts);
    SetAmount(a, 1, c.income);
    SetAmount(a, 5, c.expenses);
    SetAmount(a, 24, c.e24);
    DirectCompute(a, 5, true, c.farming_raised);
    EXPECT_EQ(AmountAt(a, 21), c.provision) << c.what;
    EXPECT_EQ(AmountAt(a, 30), c.net) << c.what;
  }
  Amounts normal(kActivityAmounts);
  SetAmount(normal, 1, 60000_d);
  SetAmount(normal, 25, 1000_d);
  SetAmount(normal, 23, 810_d);
  DirectCompute(normal, 25, false, false);
  EXPECT_EQ(AmountAt(normal, 21), 0_d);      // "D1" has no provision
  EXPECT_EQ(AmountAt(normal, 26), 300_d);    // 30 % of entry 25
  EXPECT_EQ(AmountAt(normal, 30), 58890_d);  // 60,000 - 300 - 810
}

// Module yields of one activity of each group of the annex, read from the
// shipped RENTABLA and worked by hand from the Orden's tables.
TEST(ModulesCompute, YieldOfOneActivityOfEachGroupWithItsIndexes) {
  struct Case {
    const char* what;
    const char* code;
    int variant;  // among the activities sharing the code
    std::vector<Decimal> units;
    Decimal special, small, season, start, minoration;
    Decimal net_yield, reduction;
  } cases[] = {
      // 6,248.22 x 3 + 14,530.89 + 49.13 x 60 + 629.86 x 10 = 42,521.95;
      // above 41,602.30 by 919.65: + 275.90 (1.30 index)
      {"bakery 419.1, excess",
       "4191",
       0,
       {3_d, 1_d, 60_d, 10_d},
       1_d,
       1_d,
       1_d,
       1_d,
       0_d,
       42797.85_d,
       2139.89_d},
      // 17,220.39 + 403.11 x 20 + 844.02 x 5 = 29,502.69; x 0.95 = 28,027.56
      {"press kiosk 659.4 (second activity), special index",
       "6594",
       1,
       {0_d, 1_d, 20_d, 5_d},
       0.95_d,
       1_d,
       1_d,
       1_d,
       0_d,
       28027.56_d,
       1401.38_d},
      // 1,643.93 + 11,413.08 + 94.48 x 10 + 119.67 x 4 + 163.76 x 5 + 806.23
      // = 16,105.52; less 300.00 of minoration
      {"bar 673.2",
       "6732",
       0,
       {1_d, 1_d, 10_d, 4_d, 5_d, 1_d},
       1_d,
       1_d,
       1_d,
       1_d,
       300_d,
       15805.52_d,
       790.28_d},
      // 14,461.60 + 107.07 x 5 + 26.45 x 10 = 15,261.45; x 1.50 = 22,892.18;
      // above 16,596.83 by 6,295.35: + 1,888.61; the start index goes back to 1
      {"kiosk 675 by season, excess",
       "675",
       0,
       {0_d, 1_d, 5_d, 10_d},
       1_d,
       1_d,
       1.5_d,
       0.8_d,
       0_d,
       24780.79_d,
       1239.04_d},
      // 10,014.78 + 125.97 x 30 = 13,793.88; x 0.80 = 11,035.10
      {"shoe repair 691.9 (first activity), new activity",
       "6919",
       0,
       {0_d, 1_d, 30_d},
       1_d,
       1_d,
       1_d,
       0.8_d,
       0_d,
       11035.10_d,
       551.76_d},
      // 7,656.89 + 45.08 x 60 = 10,361.69; x 0.90 = 9,325.52; taxis have no
      // excess index
      {"taxi 721.2", "7212", 0, {0_d, 1_d, 60_d}, 0.9_d, 1_d, 1_d, 1_d, 0_d, 9325.52_d, 466.28_d},
      // 3,161.90 + 9,649.47 + 94.48 x 40 + 81.88 x 50 = 20,684.57; x 0.90 small
      // size = 18,616.11: above 18,051.81 but small size excludes the excess
      {"hairdresser 972.1, small size",
       "9721",
       0,
       {1_d, 1_d, 40_d, 50_d},
       1_d,
       0.9_d,
       1_d,
       1_d,
       0_d,
       18616.11_d,
       930.81_d},
      // 7,500.00 + 6,700.00 x 2 = 20,900.00; x 0.90 two rafts without a boat
      {"mussel rafts", "---", 0, {0_d, 1_d, 2_d}, 0.9_d, 1_d, 1_d, 1_d, 0_d, 18810_d, 940.50_d},
  };
  testing::IncomeFixture f;
  store::Area& tabla = f.areas().Select(shell::kSlotTabla);
  for (const Case& c : cases) {
    std::string typed = c.code;
    if (typed != "---") typed.insert(3, ".");
    std::vector<ModuleRow> rows = FindActivities(tabla, typed.size() == 3 ? typed + "." : typed);
    ASSERT_GT(rows.size(), static_cast<size_t>(c.variant)) << c.what;
    const ModuleRow& row = rows[static_cast<size_t>(c.variant)];
    Amounts a(kActivityAmounts);
    for (size_t i = 0; i < c.units.size(); ++i) SetAmount(a, static_cast<int>(i) + 1, c.units[i]);
    SetAmount(a, 18, c.special);
    SetAmount(a, 8, c.small);
    SetAmount(a, 9, c.season);
    SetAmount(a, 10, c.start);
    SetAmount(a, 19, c.minoration);
    for (int k = 1; k <= row.count(); ++k) ModulesCompute(a, k, row);
    EXPECT_EQ(AmountAt(a, 22), c.net_yield) << c.what;
    EXPECT_EQ(AmountAt(a, 21), c.reduction) << c.what;
    EXPECT_EQ(AmountAt(a, 30), c.net_yield - c.reduction) << c.what;
  }
}

TEST(FindActivities, SharedCodesGiveEveryActivityAndShortCodesTheirPoint) {
  testing::IncomeFixture f;
  store::Area& tabla = f.areas().Select(shell::kSlotTabla);
  std::vector<ModuleRow> repairs = FindActivities(tabla, "691.9");
  ASSERT_EQ(repairs.size(), 2u);
  EXPECT_EQ(repairs[0].name, platform::Utf8ToCp850("Reparación de calzado"));
  EXPECT_EQ(repairs[1].yields[2], 45.35_d);
  EXPECT_EQ(FindActivities(tabla, "672.2").front().yields[0], 1448.68_d);
  EXPECT_TRUE(FindActivities(tabla, "463.19").empty());  // looked up as "463." : none in 2017
  EXPECT_TRUE(FindActivities(tabla, "999.9").empty());
  EXPECT_TRUE(FindActivities(tabla, "   ").empty());
}

TEST(FarmCompute, GroupsAtTheirCoefficientsThenIndexesAndReductions) {
  testing::IncomeFixture f;
  store::Area& tabla = f.areas().Select(shell::kSlotTabla);
  const std::array<Decimal, 16> natural = FarmCoefficients(tabla, false);
  const std::array<Decimal, 16> processed = FarmCoefficients(tabla, true);
  EXPECT_EQ(natural[12], 0.42_d);  // plantas textiles
  EXPECT_EQ(processed[0], 0.23_d);

  Amounts a(kActivityAmounts);
  SetAmount(a, 5, 10000_d);  // milk cattle at 0.20: 2,000.00
  SetAmount(a, 6, 20000_d);  // cereals at 0.26: 5,200.00
  SetAmount(a, 14, 1000_d);  // accessory activities at 0.42: 420.00
  SetAmount(a, 19, 500_d);   // depreciation
  SetAmount(a, 23, 25_d);    // young farmers
  std::array<Decimal, 7> indexes;
  indexes.fill(1_d);
  indexes[1] = 0.9_d;  // salaried staff
  FarmCompute(a, 6, false, natural, indexes);
  EXPECT_EQ(AmountAt(a, 18), 7620_d);
  EXPECT_EQ(AmountAt(a, 20), 6408_d);     // (7,620 - 500) x 0.90
  EXPECT_EQ(AmountAt(a, 17), 320.40_d);   // 5 %
  EXPECT_EQ(AmountAt(a, 29), 1521.90_d);  // 25 % of 6,087.60
  EXPECT_EQ(AmountAt(a, 30), 4565.70_d);

  FarmCompute(a, 5, false, processed, indexes);  // with processing: 0.30, 0.36, 0.42
  EXPECT_EQ(AmountAt(a, 18), 10620_d);

  std::vector<std::string> sub(14, "    ");
  sub[5] = "0.85";   // sub-field 6, salaried staff
  sub[11] = "0.95";  // sub-field 12, organic farming
  const std::array<Decimal, 7> read = FarmIndexes(sub);
  EXPECT_EQ(read[1], 0.85_d);
  EXPECT_EQ(read[4], 0.95_d);
  EXPECT_EQ(read[0], 1_d);  // blank reads as 1
}

}  // namespace
}  // namespace tribolex::entry
