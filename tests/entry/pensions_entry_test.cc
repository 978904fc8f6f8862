// Contributions to pension schemes keyed through the form ("I1" stored
// "J1") with the windows of excesses pending from earlier years.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/liquidate.h"
#include "entry/income_fixture.h"
#include "platform/cp850.h"
#include "store/record.h"
#include "store/table.h"

namespace tribolex::entry::testing {
namespace {

using namespace tribolex::decimal_literals;
using Screens = std::vector<std::vector<std::string>>;

// The general plan with excesses of 2012 and 2013 (a negative one refused
// first), a group insurance whose window is left by Esc, the spouse's
// system (no window), and the other four windows left by Esc.
TEST(PensionsEntry, ContributionsAndTheirExcessWindowsAreStoredFieldByField) {
  IncomeFixture f;
  Screens s = f.Run(
      "I1<Enter>1+PLAN EMPRESA<Enter><Enter>"
      "2000.<Enter>100.<Enter>-5.<Enter><Dump><C-Y>200.<Enter><Enter><Enter><Enter><Dump>"
      "500.<Enter>40.<Esc>"
      "300.<Enter><Dump>"
      "<Enter><Esc><Enter><Esc><Enter><Esc><Enter><Esc><Dump> <Dump>---");
  ASSERT_EQ(s.size(), 6u);
  EXPECT_NE(RowOf(s[0], 23).find("No se admiten excesos negativos"), std::string::npos);
  EXPECT_NE(RowOf(s[0], 4).find("EXCESOS P.PEN.REGIM.GENERAL"), std::string::npos);
  EXPECT_NE(RowOf(s[0], 7).find("2013"), std::string::npos);
  EXPECT_NE(RowOf(s[0], 11).find("Suma excesos. ."), std::string::npos);
  EXPECT_NE(RowOf(s[1], 10).find("300.00"), std::string::npos);  // the window closed: its sum
  EXPECT_NE(RowOf(s[2], 10).find("300.00"), std::string::npos);  // its sum on the form
  EXPECT_NE(RowOf(s[2], 11).find("40.00"), std::string::npos);   // kept after Esc
  EXPECT_EQ(RowOf(s[2], 4).find("EXCESOS"), std::string::npos);  // line 12: no window
  EXPECT_NE(RowOf(s[4], 5).find("RESUMEN DE TODOS"), std::string::npos);

  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetText("APARTADO"), "J1");
  EXPECT_EQ(e[0].GetTrimmed("TEXTO"), "PLAN EMPRESA");
  for (int k = 1; k <= 35; ++k) {
    Decimal want;
    if (k == 1) want = 2000_d;
    if (k == 2) want = 100_d;
    if (k == 3) want = 200_d;
    if (k == 7) want = 500_d;
    if (k == 8) want = 40_d;
    if (k == 12) want = 300_d;
    EXPECT_EQ(e[0].GetNumber("VALOR" + std::to_string(k)), want) << "VALOR" << k;
  }
}

// A contribution with excesses, keyed and imported as JSON, liquidates
// alike.
TEST(PensionsEntry, KeyedFamilyLiquidatesAsTheSameRecordsImportedThroughJson) {
  IncomeFixture f;
  f.Run(
      "I1<Enter>1+PLAN<Enter><Enter>1500.<Enter>250.<Enter><Enter><Enter><Enter><Enter>"
      "<Enter><Esc><Enter><Enter><Esc><Enter><Esc><Enter><Esc><Enter><Esc> ---");
  ASSERT_EQ(f.Elements().size(), 1u);
  const std::string json = R"({"family": 7,
    "records": [
      {"DECLANUM": 0, "DECLANOM": "GARCIA PEREZ JUAN", "COMUNIDAD": 12, "ELEDECLAR": " ",
       "PATIMPRES": "  ", "CONYUCLA": "+"},
      {"DECLANUM": 1, "DECLANOM": "GARCIA PEREZ JUAN", "COMUNIDAD": 12, "ELEDECLAR": "0",
       "PATIMPRES": "0 ", "CONYUCLA": "+"},
      {"DECLANUM": 2, "DECLANOM": "LOPEZ RUIZ ANA", "COMUNIDAD": 12, "ELEDECLAR": "0",
       "PATIMPRES": "0 ", "CONYUCLA": "+"}],
    "elements": [
      {"DECLANUM": 1, "APARTADO": "J1", "ELEMENTO": 1, "TEXTO": "PLAN",
       "VALOR1": 1500, "VALOR2": 250}]})";
  const std::vector<calc::ReturnScope> scopes = {calc::ReturnScope::Individual("12", '1'),
                                                 calc::ReturnScope::Joint("12")};
  for (const KeyedAndImported& r : LiquidateKeyedAndImported(f, json, scopes)) {
    EXPECT_EQ(r.keyed.A_APARTADO[27], 1);
  }
}

}  // namespace
}  // namespace tribolex::entry::testing
