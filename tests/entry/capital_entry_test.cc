// Capital income keyed through the forms: real estate ("C " stored "B "),
// movable capital ("B1" stored "C1", "B2" stored "C2").

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/liquidate.h"
#include "entry/income_fixture.h"
#include "platform/cp850.h"
#include "store/table.h"

namespace tribolex::entry::testing {
namespace {

using namespace tribolex::decimal_literals;
using Screens = std::vector<std::vector<std::string>>;

std::string At(const std::vector<std::string> &screen, int row, int col, int len) {
  std::string cp850 = platform::Utf8ToCp850(RowOf(screen, row));
  cp850.resize(static_cast<size_t>(std::max(col + len, 80)), ' ');
  return platform::Cp850ToUtf8(cp850.substr(static_cast<size_t>(col), static_cast<size_t>(len)));
}
std::string Amount(const std::vector<std::string> &screen, int row, int col) {
  return At(screen, row, col, 11);
}
bool Contains(const std::vector<std::string> &screen, int row, const std::string &text) {
  return RowOf(screen, row).find(text) != std::string::npos;
}

void ExpectAmounts(const store::Record &r, const std::vector<Decimal> &expected) {
  for (size_t k = 1; k <= expected.size(); ++k) {
    EXPECT_EQ(r.GetNumber("VALOR" + std::to_string(k)), expected[k - 1]) << "VALOR" << k;
  }
}

// A rented flat of the couple: imputation by Insert (value 900.00, 182
// days, key 1), rental income 500.00 with 100.00 pending from 2013 and
// 450.00 of interest in 2017, taxes of 20.00 in the expenses window.
const std::string kFlat =
    "+<Enter>REF123<Enter>PISO CENTRO<Enter>"  // no wealth key
    "<Enter><Enter>"                           // 100 % owned, no usufruct
    "1"
    "1"
    "1"
    "0"  // situation 1, urban, rented, not a residence
    "<Ins>900.<Enter><Enter>182"
    "1<Enter>"                                       // imputation window, then leave entry 1
    "<Enter>500.<Enter>"                             // withholding 0, rental income
    "100.<Enter><Enter><Enter><Enter>450.<Enter>"    // interest window
    "20.<Enter><Enter><Enter><Enter><Enter><Enter>"  // expenses window
    "<Enter><Enter><Enter><Enter><Enter>";           // last group

// Savings account: Insert on the first withholding computes 19 % of 1000.00,
// and on the third line's of 200.00; expenses 50.00.
const std::string kAccount =
    "+<Enter>CUENTA BANCO<Enter>"
    "<Ins>1000.<Enter><Enter><Enter>"  // entry 1 from entry 8
    "<Enter><Enter><Enter>"            // row 8: 25, 3, 10
    "<Ins>200.<Enter><Enter><PgDn>"    // entry 2 from entry 9
    "50.<Enter><Enter> ";

// Rent of a business (general base): withholding 57.00 on 300.00.
const std::string kBusinessRent =
    "+<Enter>ALQUILER LOCAL<Enter>57.<Enter>300.<Enter><PgDn><Enter><Enter> ";

TEST(CapitalEntry, PropertyIsStoredFieldByFieldWithTheImputationAndExpenseWindows) {
  IncomeFixture f;
  Screens s = f.Run("C<Enter>0" + kFlat + "<Dump> <Dump>---");
  ASSERT_EQ(s.size(), 3u);
  // Before the confirmation: the derived lines of the element.
  EXPECT_EQ(Amount(s[0], 11, 67), "       8.98");  // 18.00 x 182 / 365
  EXPECT_EQ(Amount(s[0], 13, 27), "     100.00");  // pending
  EXPECT_EQ(Amount(s[0], 13, 67), "     500.00");  // applied: 100 + 400
  EXPECT_EQ(Amount(s[0], 14, 44), "      50.00");  // carried to later years
  EXPECT_EQ(Amount(s[0], 15, 67), "      20.00");  // other expenses
  EXPECT_EQ(Amount(s[0], 20, 67), "     -20.00");
  EXPECT_EQ(Amount(s[0], 21, 67), "     -11.02");
  EXPECT_TRUE(Contains(s[0], 23, "¿ CORRECTO ?"));
  // The totals follow.
  EXPECT_TRUE(Contains(s[1], 5, "RESUMEN DE TODOS"));
  EXPECT_EQ(Amount(s[1], 12, 67), "     500.00");
  EXPECT_EQ(Amount(s[1], 21, 67), "     -11.02");

  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  const store::Record &r = e[0];
  EXPECT_EQ(r.GetNumber("DECLANUM"), 0_d);
  EXPECT_EQ(r.GetText("APARTADO"), "B ");
  EXPECT_EQ(r.GetText("CLAVE"), "  ");
  EXPECT_EQ(r.GetNumber("VALOR"), 900_d);
  EXPECT_EQ(r.GetText("TEXTO"), "P " + std::string("REF123") + std::string(14, ' ') +
                                    "PISO CENTRO" + std::string(26, ' ') + " " +
                                    std::string(10, ' '));
  ExpectAmounts(r, {8.98_d, 1_d,  182_d, 100_d, 1_d, 0_d, 1_d, 0_d,   500_d, 450_d, 50_d,
                    400_d,  20_d, 0_d,   0_d,   0_d, 0_d, 0_d, -20_d, 100_d, 1_d,   100_d,
                    0_d,    20_d, 0_d,   0_d,   0_d, 0_d, 0_d, 100_d, 0_d,   0_d,   0_d});
}

TEST(CapitalEntry, KeyWindowsRefuseKeysOutOfRangeAndAskTheLessorsNif) {
  IncomeFixture f;
  Screens s = f.Run(
      "C<Enter>1+<Enter>R1<Enter>CASA<Enter><Enter><Enter>"
      "5<Dump>2"                       // situation 5 refused, the window stays; 2 accepted
      "3<Dump>1"                       // nature 3 refused
      "0"                              // use: habitual residence
      "3<Dump>12345678Z<Enter><Dump>"  // residence key 3: the lessor's NIF
      "<Enter><PgDn><PgDn><PgDn><PgDn> <Dump>---");
  ASSERT_EQ(s.size(), 6u);
  EXPECT_TRUE(Contains(s[0], 14, "CLAVES SITUACION REF.CAT."));
  EXPECT_EQ(At(s[0], 8, 56, 1), "5");
  EXPECT_TRUE(Contains(s[1], 23, "Naturaleza del Inmueble"));
  EXPECT_EQ(At(s[1], 8, 77, 1), "3");
  EXPECT_TRUE(Contains(s[2], 7, "NIF ARRENDADOR"));
  EXPECT_TRUE(Contains(s[3], 10, "NIF:  12345678Z"));
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetText("TEXTO").substr(60), " 12345678Z");
  EXPECT_EQ(e[0].GetNumber("VALOR7"), 2_d);
  EXPECT_EQ(e[0].GetNumber("VALOR6"), 3_d);
}

TEST(CapitalEntry, EscInAWindowKeepsTheElementAndEscInTheFormKeepsTheStoredOne) {
  IncomeFixture f;
  Screens s = f.Run("C<Enter>0" + kFlat + " " +
                    // review: Esc in the imputation window leaves the element in editing
                    "1<Enter>+<Enter><Enter><Enter><Enter><Enter>"
                    "1"
                    "1"
                    "1"
                    "0"
                    "<Ins>5000.<Esc>777.<Enter>"
                    // rental income changed, then Esc in the interest window
                    "<Enter>600.<Enter><Esc><Esc>"
                    "<Enter><Enter><Enter><Enter><Enter> "
                    // review again, change the income and leave the form with Esc
                    "1<Enter>+<Enter><Enter><Enter><Enter><Enter>"
                    "1"
                    "1"
                    "1"
                    "0"
                    "<Enter><Enter>900.<Esc><Dump>---");
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetNumber("VALOR1"),
            777_d);                           // typed over after the window's Esc
  EXPECT_EQ(e[0].GetNumber("VALOR"), 900_d);  // the window's value was not kept
  EXPECT_EQ(e[0].GetNumber("VALOR9"), 600_d);
  EXPECT_EQ(e[0].GetNumber("VALOR12"),
            450_d);  // 600 - 100 leaves room for all of it
  EXPECT_EQ(e[0].GetNumber("VALOR11"), 0_d);
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(Amount(s[0], 12, 67), "     600.00");  // totals: the stored element
}

TEST(CapitalEntry, MovableCapitalWithholdingByInsertAndLineTotals) {
  IncomeFixture f;
  Screens s = f.Run("B1<Enter>1" + kAccount + "<Dump>--B2<Enter>2" + kBusinessRent + "<Dump>---");
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(Amount(s[0], 7, 51), "     190.00");
  EXPECT_EQ(Amount(s[0], 9, 51), "      38.00");
  EXPECT_EQ(Amount(s[0], 16, 51), "     228.00");
  EXPECT_EQ(Amount(s[0], 16, 67), "   1,200.00");
  EXPECT_EQ(Amount(s[0], 19, 67), "   1,150.00");
  EXPECT_EQ(Amount(s[0], 21, 67), "   1,150.00");
  EXPECT_EQ(Amount(s[1], 12, 51), "      57.00");
  EXPECT_EQ(Amount(s[1], 17, 67), "     300.00");

  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].GetText("APARTADO"), "C1");
  EXPECT_EQ(e[0].GetTrimmed("TEXTO"), "CUENTA BANCO");
  std::vector<Decimal> c1(25);
  c1[0] = 190_d, c1[1] = 38_d, c1[7] = 1000_d, c1[8] = 200_d, c1[22] = 50_d;
  ExpectAmounts(e[0], c1);
  EXPECT_EQ(e[1].GetText("APARTADO"), "C2");
  EXPECT_EQ(e[1].GetNumber("DECLANUM"), 2_d);
  std::vector<Decimal> c2(25);
  c2[0] = 57_d, c2[7] = 300_d;
  ExpectAmounts(e[1], c2);
}

TEST(CapitalEntry, BlankingTheReferenceDeletesTheProperty) {
  IncomeFixture f;
  f.Run("C<Enter>0" + kFlat + " " +
        "+<Enter>R2<Enter>GARAJE<Enter><PgDn><PgDn><PgDn><PgDn><PgDn> " +
        "1<Enter>+<Enter><C-Y><Enter> ---");
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetTrimmed("TEXTO"), "P R2                  GARAJE");
  EXPECT_EQ(e[0].GetNumber("ELEMENTO"), 2_d);
}

// The family keyed above and the same records imported as JSON give the
// same liquidations, individual and joint.
TEST(CapitalEntry, KeyedFamilyLiquidatesAsTheSameRecordsImportedThroughJson) {
  IncomeFixture f;
  f.Run("C<Enter>0" + kFlat + " --B1<Enter>1" + kAccount + "--B2<Enter>2" + kBusinessRent + "---");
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
      {"DECLANUM": 0, "APARTADO": "B ", "ELEMENTO": 1,
       "TEXTO": "P REF123              PISO CENTRO", "VALOR": 900.00,
       "VALOR1": 8.98, "VALOR2": 1, "VALOR3": 182, "VALOR4": 100, "VALOR5": 1, "VALOR7": 1,
       "VALOR9": 500.00, "VALOR10": 450.00, "VALOR11": 50.00, "VALOR12": 400.00,
       "VALOR13": 20.00, "VALOR19": -20.00, "VALOR20": 100, "VALOR21": 1, "VALOR22": 100.00,
       "VALOR24": 20.00, "VALOR30": 100.00},
      {"DECLANUM": 1, "APARTADO": "C1", "ELEMENTO": 1, "TEXTO": "CUENTA BANCO",
       "VALOR1": 190.00, "VALOR2": 38.00, "VALOR8": 1000.00, "VALOR9": 200.00, "VALOR23": 50.00},
      {"DECLANUM": 2, "APARTADO": "C2", "ELEMENTO": 1, "TEXTO": "ALQUILER LOCAL",
       "VALOR1": 57.00, "VALOR8": 300.00}]})";
  for (const KeyedAndImported &r : LiquidateKeyedAndImported(f, json)) {
    const calc::Liquidation &a = r.keyed;
    if (r.scope.joint()) {
      EXPECT_EQ(a.A_LIQUI[101], 8.98_d);  // imputed income
      EXPECT_EQ(a.A_LIQUI[102], 500_d);   // gross rental income
      EXPECT_EQ(a.A_LIQUI[103], -20_d);   // net rental income
      EXPECT_EQ(a.A_LIQUI[10], 1200_d);   // savings-base capital income
      EXPECT_EQ(a.A_LIQUI[11], 1150_d);
      EXPECT_EQ(a.A_LIQUI[12], 300_d);  // general-base capital income
      EXPECT_EQ(a.A_LIQUI[80], 285_d);  // withholdings 190 + 38 + 57
    }
  }
}

}  // namespace
}  // namespace tribolex::entry::testing
