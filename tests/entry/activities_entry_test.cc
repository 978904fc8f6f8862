// Business activities keyed through the forms: direct assessment ("E2"
// stored "D2"), modules ("E4" stored "D4"), agricultural coefficients ("E5"
// stored "D5").

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/liquidate.h"
#include "entry/income_fixture.h"
#include "platform/cp850.h"

namespace tribolex::entry::testing {
namespace {

using namespace tribolex::decimal_literals;
using Screens = std::vector<std::vector<std::string>>;

std::string At(const std::vector<std::string>& screen, int row, int col, int len) {
  std::string cp850 = platform::Utf8ToCp850(RowOf(screen, row));
  cp850.resize(static_cast<size_t>(std::max(col + len, 80)), ' ');
  return platform::Cp850ToUtf8(cp850.substr(static_cast<size_t>(col), static_cast<size_t>(len)));
}
std::string Amount(const std::vector<std::string>& screen, int row, int col) {
  return At(screen, row, col, 11);
}
bool Contains(const std::vector<std::string>& screen, int row, const std::string& text) {
  return RowOf(screen, row).find(text) != std::string::npos;
}

std::vector<Decimal> Entries(std::initializer_list<std::pair<int, Decimal>> set) {
  std::vector<Decimal> v(31);
  for (auto [k, d] : set) v[static_cast<size_t>(k - 1)] = d;
  return v;
}
void ExpectAmounts(const store::Record& r, const std::vector<Decimal>& expected) {
  for (size_t k = 1; k <= expected.size(); ++k) {
    EXPECT_EQ(r.GetNumber("VALOR" + std::to_string(k)), expected[k - 1]) << "VALOR" << k;
  }
}

// A shop in simplified direct assessment: income 60,000.00, purchases
// 10,000.00; the provision is capped at 2,000.00; the low-income reduction
// by Insert from other incomes of 10,000.00 is 810.00.
const std::string kShop =
    "+TIENDA<Enter>1"
    "6594<Enter><Enter>"
    "<Enter><Enter>60000.<Enter><PgDn>"
    "10000.<Enter><PgDn><PgDn>"
    "<Enter><Enter><Enter><Ins>10000.<Enter><Enter><Enter>";

// A bar under modules (673.2): 1 salaried, 1 not, 10 kW, 4 tables, 5 m of
// bar, 1 machine A; 300.00 of minoration.
const std::string kBar =
    "+BAR PEPE<Enter>6732<Enter><Enter>"
    "<Enter>1<Enter><Enter>1<Enter><Enter>10<Enter><Enter>4<Enter><Enter>5<Enter><Enter>"
    "1<Enter><Enter><Enter><Enter>"
    "300.<Enter><Enter><PgDn><PgDn>";

// A farm: milk cattle 10,000.00 and cereals 20,000.00, depreciation 500.00,
// salaried-staff index 0.90, the young farmers' 25 %.
const std::string kFarm =
    "+GRANJA<Enter><Enter>1<Enter><Enter>"
    "<Enter><Enter>"
    "<Enter><Enter><Enter><Enter>10000.<Enter>20000.<Enter><PgDn>"
    "<Enter>500.<Enter>"
    "<Enter>090<PgDn>"
    "<Enter>25<Enter><Enter><Enter><Enter><Enter>";

TEST(ActivitiesEntry, SimplifiedDirectAssessmentWithProvisionAndLowIncomeReduction) {
  IncomeFixture f;
  Screens s = f.Run("E2<Enter>1" + kShop + "<Dump> <Dump>---");
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(Amount(s[0], 12, 27), "  60,000.00");
  EXPECT_EQ(Amount(s[0], 14, 68), "  10,000.00");
  EXPECT_EQ(Amount(s[0], 15, 56), "  50,000.00");
  EXPECT_EQ(At(s[0], 15, 40, 2), " 5");
  EXPECT_EQ(Amount(s[0], 15, 68), "   2,000.00");
  EXPECT_EQ(Amount(s[0], 19, 68), "     810.00");
  EXPECT_EQ(Amount(s[0], 21, 68), "  47,190.00");
  EXPECT_TRUE(Contains(s[1], 5, "RESUMEN DE TODOS"));
  EXPECT_EQ(Amount(s[1], 21, 68), "  47,190.00");
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetText("APARTADO"), "D2");
  EXPECT_EQ(e[0].GetText("TEXTO"), "TIENDA" + std::string(21, ' ') + "659.4 " +
                                       std::string(24, ' ') + "  1" + std::string(10, ' '));
  ExpectAmounts(e[0],
                Entries({{1, 60000_d}, {5, 10000_d}, {21, 2000_d}, {23, 810_d}, {30, 47190_d}}));
}

TEST(ActivitiesEntry, ModulesListedFromTheTableAndTheYieldWithItsIndexes) {
  IncomeFixture f;
  Screens s = f.Run("E4<Enter>1" + kBar + "<Dump> ---");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(At(s[0], 7, 1, 15), "Pers.asalariado");
  EXPECT_EQ(At(s[0], 13, 1, 15), "Máquinas tipo B");
  EXPECT_EQ(At(s[0], 9, 17, 9), "    94.48");
  EXPECT_EQ(At(s[0], 19, 6, 10), " 19,084.78");
  EXPECT_EQ(At(s[0], 14, 35, 10), " 16,105.52");
  EXPECT_EQ(At(s[0], 20, 35, 10), " 15,805.52");
  EXPECT_EQ(Amount(s[0], 9, 68), "     790.28");
  EXPECT_EQ(Amount(s[0], 18, 68), "  15,015.24");
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  ExpectAmounts(e[0],
                Entries({{1, 1_d},       {2, 1_d},        {3, 10_d},        {4, 4_d},
                         {5, 5_d},       {6, 1_d},        {8, 1_d},         {9, 1_d},
                         {10, 1_d},      {11, 1643.93_d}, {12, 11413.08_d}, {13, 944.80_d},
                         {14, 478.68_d}, {15, 818.80_d},  {16, 806.23_d},   {18, 1_d},
                         {19, 300_d},    {21, 790.28_d},  {22, 15805.52_d}, {30, 15015.24_d}}));
}

TEST(ActivitiesEntry, UnknownCodeAndOverflowingUnitsAreRefused) {
  IncomeFixture f;
  Screens s = f.Run(
      "E4<Enter>1+X<Enter>9999<Enter><Enter><Dump>"  // not in the table
      " <Enter>6732<Enter><Enter><Dump>"             // asked again, corrected
      "<Enter>99999.<Enter><Dump><Esc>---");         // 99,999 salaried persons
  ASSERT_EQ(s.size(), 4u);
  EXPECT_TRUE(Contains(s[0], 23, "¡ Epigrafe del I.A.E. Incorrecto ! Pulse una tecla"));
  EXPECT_EQ(At(s[1], 7, 1, 15), "Pers.asalariado");
  EXPECT_TRUE(Contains(s[2], 23, "Máximo 99.999,99 por módulo"));
  EXPECT_EQ(At(s[2], 7, 36, 9), "     0.00");  // nothing stored cut
  EXPECT_TRUE(f.Elements().empty());
}

TEST(ActivitiesEntry, ActivitiesSharingACodeAreChosenAndTheChoiceIsKept) {
  IncomeFixture f;
  Screens s = f.Run(
      "E4<Enter>1+REPARACIONES<Enter>6919<Enter><Enter><Dump>2<Dump>"
      "<Enter>1<Enter><PgDn><PgDn><PgDn><PgDn> "
      "1<Enter><Dump>----");
  ASSERT_EQ(s.size(), 4u);
  EXPECT_TRUE(Contains(s[0], 9, "VARIAS ACTIVIDADES CON ESTE EPIGRAFE"));
  EXPECT_TRUE(Contains(s[0], 12, "[1] Reparación de calzado"));
  EXPECT_TRUE(Contains(s[0], 13, "[2] Reparación de otros bienes de consumo"));
  EXPECT_EQ(At(s[1], 9, 1, 15), "Superf. local  ");
  EXPECT_EQ(At(s[2], 9, 1, 15), "Superf. local  ");  // shown again: the same activity
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetText("TEXTO").substr(60, 1), "2");
  EXPECT_EQ(e[0].GetNumber("VALOR11"), 4094.10_d);
}

TEST(ActivitiesEntry, FarmYieldByGroupCoefficientsAndCorrectionIndexes) {
  IncomeFixture f;
  Screens s = f.Run("E5<Enter>1" + kFarm + "<Dump> ---");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(At(s[0], 10, 26, 4), "0.20");
  EXPECT_EQ(At(s[0], 11, 30, 10), "  5,200.00");
  EXPECT_EQ(Amount(s[0], 7, 68), "   7,200.00");
  EXPECT_EQ(Amount(s[0], 13, 68), "   6,030.00");  // 6,700 x 0.90
  EXPECT_EQ(Amount(s[0], 15, 68), "   1,432.13");  // 25 % of 6,030 - 301.50
  EXPECT_EQ(Amount(s[0], 21, 68), "   4,296.37");
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetText("TEXTO"), "GRANJA" + std::string(12, ' ') + " 1.001.001    " +
                                       "  1.000.901.001.001.00      " + std::string(10, ' '));
  ExpectAmounts(e[0], Entries({{5, 10000_d},
                               {6, 20000_d},
                               {17, 301.50_d},
                               {18, 7200_d},
                               {19, 500_d},
                               {20, 6030_d},
                               {23, 25_d},
                               {29, 1432.13_d},
                               {30, 4296.37_d}}));
}

TEST(ActivitiesEntry, FieldsRefuseWhatTheirPicturesAndValuesRefuse) {
  IncomeFixture f;
  Screens s = f.Run(
      "E5<Enter>1+F<Enter><Enter>1<Enter><Enter>"  // row 5 and the reduction flag
      "<Enter><Enter>X7.<Enter><PgDn>"             // a letter in an amount: not typed
      "<Enter><Enter>050<Dump>075<PgDn>"           // index 0.50 refused, 0.75 taken
      "<Enter>10<Dump>25<Esc>---");                // reduction 10 % refused, 25 taken
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(At(s[0], 6, 15, 10), "      7.00");
  EXPECT_EQ(At(s[0], 12, 45, 4), "0.50");
  EXPECT_TRUE(Contains(s[0], 23, "Medios Ajenos. Válido : 1/0.75"));
  EXPECT_EQ(At(s[1], 12, 45, 4), "0.75");
  EXPECT_EQ(At(s[1], 15, 63, 2), "10");
  EXPECT_TRUE(Contains(s[1], 23, "Válido : 0 ó 25"));
  EXPECT_TRUE(f.Elements().empty());  // Esc: nothing written
}

// The family keyed above and the same records imported as JSON liquidate
// alike.
TEST(ActivitiesEntry, KeyedFamilyLiquidatesAsTheSameRecordsImportedThroughJson) {
  IncomeFixture f;
  f.Run("E2<Enter>1" + kShop + " --E4<Enter>2" + kBar + " --E5<Enter>1" + kFarm + " ---");
  ASSERT_EQ(f.Elements().size(), 3u);
  const std::string json = R"({"family": 7,
    "records": [
      {"DECLANUM": 0, "DECLANOM": "GARCIA PEREZ JUAN", "COMUNIDAD": 12, "ELEDECLAR": " ",
       "PATIMPRES": "  ", "CONYUCLA": "+"},
      {"DECLANUM": 1, "DECLANOM": "GARCIA PEREZ JUAN", "COMUNIDAD": 12, "ELEDECLAR": "0",
       "PATIMPRES": "0 ", "CONYUCLA": "+"},
      {"DECLANUM": 2, "DECLANOM": "LOPEZ RUIZ ANA", "COMUNIDAD": 12, "ELEDECLAR": "0",
       "PATIMPRES": "0 ", "CONYUCLA": "+"}],
    "elements": [
      {"DECLANUM": 1, "APARTADO": "D2", "ELEMENTO": 1, "TEXTO": "TIENDA                     659.4                           1",
       "VALOR1": 60000, "VALOR5": 10000, "VALOR21": 2000, "VALOR23": 810, "VALOR30": 47190},
      {"DECLANUM": 2, "APARTADO": "D4", "ELEMENTO": 1, "TEXTO": "BAR PEPE                   673.2",
       "VALOR1": 1, "VALOR2": 1, "VALOR3": 10, "VALOR4": 4, "VALOR5": 5, "VALOR6": 1,
       "VALOR8": 1, "VALOR9": 1, "VALOR10": 1, "VALOR11": 1643.93, "VALOR12": 11413.08,
       "VALOR13": 944.80, "VALOR14": 478.68, "VALOR15": 818.80, "VALOR16": 806.23,
       "VALOR18": 1, "VALOR19": 300, "VALOR21": 790.28, "VALOR22": 15805.52,
       "VALOR30": 15015.24},
      {"DECLANUM": 1, "APARTADO": "D5", "ELEMENTO": 1,
       "TEXTO": "GRANJA             1.001.001      1.000.901.001.001.00",
       "VALOR5": 10000, "VALOR6": 20000, "VALOR17": 301.50, "VALOR18": 7200, "VALOR19": 500,
       "VALOR20": 6030, "VALOR23": 25, "VALOR29": 1432.13, "VALOR30": 4296.37}]})";
  for (const KeyedAndImported& r : LiquidateKeyedAndImported(f, json)) {
    const calc::Liquidation& a = r.keyed;
    if (r.scope.joint()) {
      EXPECT_EQ(a.A_LIQUI[15], 47190_d);     // direct assessment
      EXPECT_EQ(a.A_LIQUI[20], 15015.24_d);  // modules
      EXPECT_EQ(a.A_LIQUI[21], 30000_d);     // farm revenue
      EXPECT_EQ(a.A_LIQUI[22], 4296.37_d);
    }
  }
}

}  // namespace
}  // namespace tribolex::entry::testing
