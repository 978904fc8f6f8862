// Gains and losses keyed through the forms: "G1" (stored "F2"), "G2"
// ("F3", a transfer with the kind of asset, its dates and the transitional
// reduction), "G3" ("F4", balances of earlier years) and "G4" ("F5").

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "calc/liquidation.h"
#include "entry/income_fixture.h"
#include "shell/data_tables.h"
#include "store/record.h"
#include "store/work_areas.h"
#include "support/screen_text.h"

namespace tribolex::entry::testing {
namespace {

using namespace tribolex::decimal_literals;
using ::tribolex::testing::ScreenAmount;
using ::tribolex::testing::ScreenText;
using Screens = std::vector<std::vector<std::string>>;
using Values = std::map<int, Decimal>;

std::string Enters(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "<Enter>";
  return keys;
}

// Every VALORk of the element: those listed, the rest 0.
void ExpectValues(const store::Record& r, const Values& expected) {
  for (int k = 1; k <= 30; ++k) {
    auto it = expected.find(k);
    const Decimal want = it == expected.end() ? Decimal() : it->second;
    EXPECT_EQ(r.GetNumber("VALOR" + std::to_string(k)).ToString(), want.ToString()) << "VALOR" << k;
  }
}

std::string Texto(const std::string& description, const std::string& kind_and_flag = "") {
  std::string texto = description + std::string(30 - description.size(), ' ') + kind_and_flag;
  return texto + std::string(70 - texto.size(), ' ');
}

bool Shows(const std::vector<std::string>& screen, const std::string& text) {
  for (const std::string& row : screen) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

// Listed shares bought in 1985 and sold on 10-03-2017 for 10000 (cost
// 4000): 6000 gained; the 2005 wealth-tax value 9000 keeps 5000 of it
// reducible, and 10 years to 1994 (more than 3) reduce all of it. The
// window of the value reduced up to 2016 takes 5000.
const std::string kShares =
    "+ACCIONES TELEFONICA<Enter>0<Enter><Enter>150685100317<Enter>9000.<Enter>"
    "10000.<Enter>10000.<Enter><Dump>5000.<Enter>4000.<Enter>" +
    Enters(11) + " ";

TEST(GainsEntry, ATransferOfSharesStoresItsResultsAndTheValueReducedUpTo2016) {
  IncomeFixture f;
  Screens s = f.Run("G2<Enter>1" + kShares + "<Dump>---");
  ASSERT_EQ(s.size(), 3u);
  EXPECT_TRUE(Shows(s[0], "ACUMLADO D.T.9 AL 2016"));
  EXPECT_TRUE(Shows(s[0], "al ejercicio 2016"));
  EXPECT_EQ(ScreenText(s[1], 5, 11, 17), " RESUMEN DE TODOS");
  EXPECT_EQ(ScreenAmount(s[1], 13, 67), 6000_d);  // gain
  EXPECT_EQ(ScreenAmount(s[1], 18, 67), 5000_d);  // reduction
  EXPECT_EQ(ScreenAmount(s[1], 21, 67), 1000_d);  // carried to the return

  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetText("APARTADO"), "F3");
  EXPECT_EQ(e[0].GetText("TEXTO"), Texto("ACCIONES TELEFONICA", "0 "));
  ExpectValues(e[0], {{1, 10000_d},
                      {2, 10000_d},
                      {3, 4000_d},
                      {6, 6000_d},
                      {10, 6000_d},
                      {11, 5000_d},
                      {12, 5000_d},
                      {14, 1000_d},
                      {15, 1000_d},
                      {17, -Decimal::FromInt(11523)},  // 15-06-1985
                      {18, 68_d},                      // 10-03-2017
                      {19, 32_d},
                      {20, 10_d},
                      {22, 1000_d},
                      {28, 9000_d},
                      {30, 5000_d}});
}

// A flat bought on 15-06-1990, in the Basque Country, sold in instalments
// on 20-05-2017 for 200000 (cost 100000), of which 100000 may be reduced.
// The part of the gain up to 19-01-2006 by days, 100000 x 5697 / 9836 =
// 57919.89, halves with the reducible value: 28959.95; 5 years to 1994
// at 11.11 % reduce 55.55 % of it: 16087.25, leaving 83912.75. The 2016
// window is left by Esc and keeps 0.
TEST(GainsEntry, APropertyTakesItsSituationAndAReductionByDaysAndYears) {
  IncomeFixture f;
  Screens s = f.Run(
      "G2<Enter>1+FINCA CALLE MAYOR<Enter>3<Dump>2+150.<Enter>150690200517<Enter><Enter>"
      "200000.<Enter>100000.<Enter><Esc>100000.<Enter>" +
      Enters(11) + "<Dump> ---");
  ASSERT_EQ(s.size(), 3u);
  EXPECT_TRUE(Shows(s[0], "CLAVE SITUACION INMUEBLE"));
  EXPECT_TRUE(Shows(s[0], "[2] En País Vasco o Navarra"));
  EXPECT_EQ(ScreenText(s[1], 5, 55, 24), "3 INM.NO AFECT P.VAS/NAV");
  EXPECT_EQ(ScreenText(s[1], 6, 57, 12), "OPE.APLAZADA");
  EXPECT_EQ(ScreenText(s[1], 8, 75, 3), " 27");

  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetText("TEXTO"), Texto("FINCA CALLE MAYOR", "3+"));
  ExpectValues(e[0], {{1, 200000_d},
                      {2, 100000_d},
                      {3, 100000_d},
                      {6, 100000_d},
                      {10, 100000_d},
                      {11, 28959.95_d},
                      {12, 16087.25_d},
                      {14, 83912.75_d},
                      {15, 83912.75_d},
                      {17, -Decimal::FromInt(9697)},
                      {18, 139_d},
                      {19, 27_d},
                      {20, 5_d},
                      {22, 83912.75_d},
                      {27, 2_d},
                      {29, 150_d}});
}

// A car bought on 01-01-2010 and sold on 10-03-2017 at a loss of 500, up
// to the computable loss.
const std::string kCarLoss =
    "+COCHE<Enter>7<Enter><Enter>010110100317<Enter><Enter>1000.<Enter><Enter>1500.<Enter>";

// A car sold at a loss, then edited into a gain, an edit left by Esc, and
// the element deleted by blanking its description.
TEST(GainsEntry, ALossIsEditedIntoAGainEscKeepsItAndABlankDescriptionDeletes) {
  IncomeFixture f;
  Screens s = f.Run("G2<Enter>1" + kCarLoss + "<Dump><Enter> <Dump>---");
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(ScreenAmount(s[0], 11, 67), 500_d);
  EXPECT_EQ(ScreenText(s[0], 13, 67, 11), std::string(11, ' '));  // no gain
  EXPECT_EQ(ScreenAmount(s[1], 12, 67), 500_d);                   // the totals
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  ExpectValues(e[0], {{1, 1000_d},
                      {3, 1500_d},
                      {4, 500_d},
                      {5, 500_d},
                      {17, -Decimal::FromInt(2557)},
                      {18, 68_d},
                      {19, 8_d},
                      {21, 500_d}});

  s = f.Run("G2<Enter>11<Enter>+" + Enters(8) + "2000.<Enter><Enter><Enter>" + Enters(11) +
            " <Dump>---");
  e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  ExpectValues(e[0], {{1, 2000_d},
                      {3, 1500_d},
                      {6, 500_d},
                      {10, 500_d},
                      {14, 500_d},
                      {15, 500_d},
                      {17, -Decimal::FromInt(2557)},
                      {18, 68_d},
                      {19, 8_d},
                      {22, 500_d}});
  EXPECT_EQ(ScreenAmount(s[0], 11, 67), 0_d);  // the totals follow the edit
  EXPECT_EQ(ScreenAmount(s[0], 13, 67), 500_d);

  s = f.Run("G2<Enter>11<Enter>+" + Enters(8) + "9999.<Esc><Dump>---");
  e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetNumber("VALOR1"), 2000_d);
  EXPECT_EQ(e[0].GetNumber("VALOR15"), 500_d);
  EXPECT_EQ(ScreenAmount(s[0], 9, 67), 2000_d);  // the totals too

  f.Run("G2<Enter>11<Enter>+<C-Y><Enter> ---");
  EXPECT_TRUE(f.Elements().empty());
}

// A kind outside the table, an instalment flag other than "+", 31-02, a
// blank date, a year count of 0 and a reduction above the net gain are
// each refused and asked again.
TEST(GainsEntry, BadKindFlagDateYearsAndReductionAreRefused) {
  IncomeFixture f;
  Screens s = f.Run(
      "G2<Enter>1+OBRA DE ARTE<Enter>X<Dump>7-<Dump><C-Y><Enter><Enter>310217<Dump>"
      "<C-Y><Enter><Dump>280217100317"
      "0<Enter><Dump>1<Enter><Enter>1000.<Enter><Enter>400.<Enter>" +
      Enters(7) + "700.<Enter><Dump>100.<Enter>" + Enters(3) + " ---");
  ASSERT_EQ(s.size(), 7u);
  EXPECT_TRUE(Shows(s[0], "CLAVE DE BIENES"));  // still asking the kind
  EXPECT_TRUE(Shows(s[1], "Válido [ ] o [+]"));
  EXPECT_EQ(ScreenText(s[2], 8, 36, 8), "31-02-17");  // not taken
  EXPECT_TRUE(Shows(s[3], "Fecha obligatoria"));
  EXPECT_TRUE(Shows(s[4], "Mínimo 1"));
  EXPECT_TRUE(Shows(s[5], "Máximo la ganancia neta 600.00"));

  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetText("TEXTO"), Texto("OBRA DE ARTE", "7 "));
  ExpectValues(e[0], {{1, 1000_d},
                      {3, 400_d},
                      {6, 600_d},
                      {10, 600_d},
                      {12, 100_d},
                      {14, 500_d},
                      {15, 500_d},
                      {17, 58_d},  // 28-02-2017
                      {18, 68_d},
                      {19, 1_d},
                      {22, 500_d}});
}

// A prize and other gains not from a transfer: 15 = 2000 + 400 - 100,
// 24 = 2300 + 1000 - 300, 23 = 300 + 60 - 10.
const std::string kPrize =
    "+PREMIO LOTERIA<Enter>190.<Enter>1000.<Enter>2000.<Enter>400.<Enter>100.<Enter>300.<Enter>"
    "38.<Enter>200.<Enter>300.<Enter>60.<Enter>10.<Enter>"
    "11.<Enter>12.<Enter>13.<Enter>14.<Enter>15.<Enter>16.<Enter>";

TEST(GainsEntry, GainsNotFromATransferStoreTheirComputedLines) {
  IncomeFixture f;
  Screens s = f.Run("G1<Enter>1" + kPrize + "<Dump> <Dump>---");
  ASSERT_EQ(s.size(), 3u);
  for (const auto& screen : {s[0], s[1]}) {  // the form, then the totals
    EXPECT_EQ(ScreenAmount(screen, 8, 67), 2300_d);
    EXPECT_EQ(ScreenAmount(screen, 10, 39), 590_d);
    EXPECT_EQ(ScreenAmount(screen, 10, 67), 3000_d);
    EXPECT_EQ(ScreenAmount(screen, 14, 39), 98_d);
    EXPECT_EQ(ScreenAmount(screen, 14, 67), 550_d);
  }
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetText("APARTADO"), "F2");
  EXPECT_EQ(e[0].GetText("TEXTO"), Texto("PREMIO LOTERIA"));
  ExpectValues(e[0], {{6, 11_d},   {7, 13_d},    {8, 14_d},    {9, 15_d},    {10, 100_d},
                      {11, 190_d}, {12, 1000_d}, {13, 2000_d}, {14, 400_d},  {15, 2300_d},
                      {16, 300_d}, {17, 16_d},   {18, 38_d},   {19, 200_d},  {20, 300_d},
                      {21, 60_d},  {22, 10_d},   {23, 350_d},  {24, 3000_d}, {25, 12_d}});
}

// "G3" and "G4" take their amounts as typed, in the order of their fields:
// each entry k is typed as k.
TEST(GainsEntry, BalancesAndBlocksAreStoredAsTyped) {
  struct Case {
    const char* menu;
    const char* stored;
    std::vector<int> order;
    int row, col, k;  // one place of the totals screen
  } cases[] = {
      {"G3",
       "F4",
       {2, 3, 7, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30},
       17,
       55,
       19},
      {"G4", "F5", {1, 2, 3, 4, 5, 13, 14, 15, 16, 17, 7, 8, 9, 10, 11, 12}, 16, 67, 8},
  };
  for (const Case& c : cases) {
    IncomeFixture f;
    std::string keys = std::string(c.menu) + "<Enter>1+SALDOS<Enter>";
    Values expected;
    for (int k : c.order) {
      keys += std::to_string(k) + ".<Enter>";
      expected[k] = Decimal::FromInt(k);
    }
    Screens s = f.Run(keys + " <Dump>---");
    std::vector<store::Record> e = f.Elements();
    ASSERT_EQ(e.size(), 1u) << c.menu;
    EXPECT_EQ(e[0].GetText("APARTADO"), c.stored);
    ExpectValues(e[0], expected);
    EXPECT_EQ(ScreenAmount(s[0], c.row, c.col), Decimal::FromInt(c.k)) << c.menu;
  }
}

// Every kind of gains element keyed through the forms liquidates as the
// same records imported as JSON.
TEST(GainsEntry, KeyedFamilyLiquidatesAsTheSameRecordsImportedThroughJson) {
  IncomeFixture f;
  f.Run("G1<Enter>1" + kPrize + " --G2<Enter>1" + kShares + "-2" + kCarLoss +
        "<Enter> --G3<Enter>0+SALDOS<Enter>2.<Enter>3.<Enter>7.<Enter>" + Enters(20) +
        " --G4<Enter>1+BLOQUES<Enter>1.<Enter>" + Enters(15) + " ---");
  ASSERT_EQ(f.Elements().size(), 5u);
  const std::string json = R"({"family": 7,
    "records": [
      {"DECLANUM": 0, "DECLANOM": "GARCIA PEREZ JUAN", "COMUNIDAD": 12, "ELEDECLAR": " ",
       "PATIMPRES": "  ", "CONYUCLA": "+"},
      {"DECLANUM": 1, "DECLANOM": "GARCIA PEREZ JUAN", "COMUNIDAD": 12, "ELEDECLAR": "0",
       "PATIMPRES": "0 ", "CONYUCLA": "+"},
      {"DECLANUM": 2, "DECLANOM": "LOPEZ RUIZ ANA", "COMUNIDAD": 12, "ELEDECLAR": "0",
       "PATIMPRES": "0 ", "CONYUCLA": "+"}],
    "elements": [
      {"DECLANUM": 1, "APARTADO": "F2", "ELEMENTO": 1, "TEXTO": "PREMIO LOTERIA",
       "VALOR6": 11, "VALOR7": 13, "VALOR8": 14, "VALOR9": 15, "VALOR10": 100, "VALOR11": 190,
       "VALOR12": 1000, "VALOR13": 2000, "VALOR14": 400, "VALOR15": 2300, "VALOR16": 300,
       "VALOR17": 16, "VALOR18": 38, "VALOR19": 200, "VALOR20": 300, "VALOR21": 60,
       "VALOR22": 10, "VALOR23": 350, "VALOR24": 3000, "VALOR25": 12},
      {"DECLANUM": 1, "APARTADO": "F3", "ELEMENTO": 1,
       "TEXTO": "ACCIONES TELEFONICA           0",
       "VALOR1": 10000, "VALOR2": 10000, "VALOR3": 4000, "VALOR6": 6000, "VALOR10": 6000,
       "VALOR11": 5000, "VALOR12": 5000, "VALOR14": 1000, "VALOR15": 1000,
       "VALOR17": -11523, "VALOR18": 68, "VALOR19": 32, "VALOR20": 10, "VALOR22": 1000,
       "VALOR28": 9000, "VALOR30": 5000},
      {"DECLANUM": 2, "APARTADO": "F3", "ELEMENTO": 1, "TEXTO": "COCHE                         7",
       "VALOR1": 1000, "VALOR3": 1500, "VALOR4": 500, "VALOR5": 500, "VALOR17": -2557,
       "VALOR18": 68, "VALOR19": 8, "VALOR21": 500},
      {"DECLANUM": 0, "APARTADO": "F4", "ELEMENTO": 1, "TEXTO": "SALDOS",
       "VALOR2": 2, "VALOR3": 3, "VALOR7": 7},
      {"DECLANUM": 1, "APARTADO": "F5", "ELEMENTO": 1, "TEXTO": "BLOQUES", "VALOR1": 1}]})";
  const std::vector<KeyedAndImported> returns = LiquidateKeyedAndImported(f, json);
  ASSERT_EQ(returns.size(), 3u);
  const calc::Liquidation& joint = returns[2].keyed;
  EXPECT_EQ(joint.A_LIQUI[93], 1002_d);  // shares 1000 + the couple's F4 V2
  EXPECT_EQ(joint.A_LIQUI[95], 503_d);   // car 500 + F4 V3
  EXPECT_EQ(joint.A_LIQUI[84], 590_d);   // the prize's withholdings 190 + 400
  EXPECT_EQ(joint.A_LIQUI[91], 3550_d);  // 3000 + 200 + 350
  for (int flag : {19, 21, 22, 23, 24, 25, 26}) EXPECT_EQ(joint.A_APARTADO[flag], 1) << flag;
}

// The screen texts of the four sections: a title and 17 lines each, with
// every place the forms write to left blank.
TEST(GainsEntry, ScreenTextsLeaveTheFieldsFree) {
  IncomeFixture f;
  store::Area& texts = f.areas().Select(shell::kSlotTexto);
  std::map<std::string, std::vector<std::string>> pages;
  for (texts.GoTop(); !texts.Eof(); texts.Skip()) {
    const std::string key = texts.Get().GetText("CLAVE");
    if (key == "F2" || key == "F3" || key == "F4" || key == "F5") {
      pages[key].push_back(texts.Get().GetText("TEXTO"));
    }
  }
  struct Place {
    int row, col, width;
  };
  std::map<std::string, std::vector<Place>> fields = {
      {"F2",
       {{7, 39, 11},
        {7, 67, 11},
        {8, 27, 11},
        {8, 39, 11},
        {8, 51, 11},
        {8, 67, 11},
        {9, 67, 11},
        {10, 39, 11},
        {10, 67, 11},
        {12, 39, 11},
        {12, 67, 11},
        {13, 27, 11},
        {13, 39, 11},
        {13, 51, 11},
        {13, 67, 11},
        {14, 39, 11},
        {14, 67, 11}}},
      {"F3",
       {{5, 40, 39},
        {6, 40, 29},
        {7, 36, 11},
        {8, 36, 10},
        {8, 54, 10},
        {8, 75, 3},
        {9, 36, 11},
        {10, 36, 11},
        {14, 36, 11},
        {15, 36, 11},
        {16, 36, 11},
        {18, 36, 11},
        {19, 36, 11}}},
      {"F4", {{14, 31, 47}, {15, 31, 23}, {17, 31, 47}, {18, 31, 23}, {20, 31, 47}, {21, 31, 47}}},
      {"F5", {}}};
  for (int row = 16; row <= 21; ++row) fields["F2"].push_back({row, 67, 11});
  for (int row = 9; row <= 21; ++row) fields["F3"].push_back({row, 67, 11});
  for (int row = 8; row <= 10; ++row) fields["F4"].push_back({row, 67, 11});
  for (int row = 8; row <= 12; ++row) {
    fields["F5"].push_back({row, 51, 11});
    fields["F5"].push_back({row, 67, 11});
  }
  for (int row = 15; row <= 20; ++row) fields["F5"].push_back({row, 67, 11});
  for (auto& [key, places] : fields) {
    const std::vector<std::string>& page = pages[key];
    ASSERT_EQ(page.size(), 18u) << key;
    EXPECT_NE(page[0].find_first_not_of(' '), std::string::npos) << key << " has no title";
    places.push_back({5, 11, 27});  // element number and description
    for (const Place& p : places) {
      std::string line = page[static_cast<size_t>(p.row - 4)];
      line.resize(80, ' ');
      EXPECT_EQ(line.substr(static_cast<size_t>(p.col - 1), static_cast<size_t>(p.width)),
                std::string(static_cast<size_t>(p.width), ' '))
          << key << " row " << p.row << " column " << p.col;
    }
  }
}

}  // namespace
}  // namespace tribolex::entry::testing
