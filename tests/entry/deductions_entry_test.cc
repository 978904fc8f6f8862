// State deductions, complementary returns and regional deductions keyed
// through the forms ("OD", "DC", "DA").

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/family_loader.h"
#include "calc/liquidate.h"
#include "entry/income_fixture.h"
#include "platform/cp850.h"
#include "shell/data_tables.h"
#include "shell/picture.h"
#include "store/record.h"
#include "store/table.h"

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

// Entries not listed must be 0.
void ExpectAmounts(const store::Record& r, const std::vector<std::pair<int, Decimal>>& expected) {
  for (int k = 1; k <= 30; ++k) {
    Decimal want;
    for (auto [n, v] : expected) {
      if (n == k) want = v;
    }
    EXPECT_EQ(r.GetNumber("VALOR" + std::to_string(k)), want) << "VALOR" << k;
  }
}

// Gifts and a party due: a loan reference, a date, the developer's NIF, the
// amount paid and the percentage; a housing-adaptation base of 1000.00;
// party dues of 700.00 (capped at 120); first-class gifts of 1000.00 flagged
// recurring (40 %) and second-class gifts of 100.00 after the band is spent.
const std::string kGifts =
    "+DONATIVOS<Enter>1REF<Enter>010317"
    "12345678Z<Enter>2000.<Enter>50.<Enter>"
    "1000.<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>700.<Enter>"
    "40.<Enter>1000.<Enter><Enter>100.<Enter>";

const std::vector<std::pair<int, Decimal>> kGiftAmounts = {
    {1, 1000_d}, {11, 700_d}, {12, 1000_d}, {13, 100_d},
    {14, 200_d}, {24, 120_d}, {25, 460_d},  // 150 x 80 % + 850 x 40 %
    {26, 30_d},                             // the band is spent: 100 x 30 %
    {27, 40_d},  {28, 30_d},  {29, 50_d},   {30, 2000_d},
};

TEST(DeductionsEntry, GiftsAreStoredFieldByFieldWithTheLiquidationsGiftLines) {
  IncomeFixture f;
  Screens s = f.Run("OD<Enter>1" + kGifts + "<Dump> <Dump>---");
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(Amount(s[0], 8, 67), "     200.00");
  EXPECT_EQ(Amount(s[0], 19, 67), "     120.00");
  EXPECT_EQ(Amount(s[0], 20, 67), "     460.00");
  EXPECT_EQ(Amount(s[0], 21, 67), "      30.00");
  EXPECT_TRUE(Contains(s[1], 5, "RESUMEN DE TODOS"));
  EXPECT_EQ(Amount(s[1], 20, 51), "   1,000.00");
  EXPECT_EQ(Amount(s[1], 20, 67), "     460.00");

  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetText("APARTADO"), "OD");
  EXPECT_EQ(e[0].GetNumber("DECLANUM"), 1_d);
  const std::string texto = e[0].GetText("TEXTO");
  EXPECT_EQ(texto.substr(0, 12), "DONATIVOS   ");
  EXPECT_EQ(texto.substr(12, 8), "01-03-17");
  EXPECT_EQ(texto.substr(20, 10), " 12345678Z");
  EXPECT_EQ(texto.substr(30, 20), "REF" + std::string(17, ' '));
  EXPECT_EQ(texto.substr(50, 8), std::string(8, ' '));
  EXPECT_EQ(texto.substr(58, 1), "1");
  ExpectAmounts(e[0], kGiftAmounts);
}

// What each field refuses stays on screen; the field takes a good value
// afterwards. Esc while editing keeps the stored element.
TEST(DeductionsEntry, StateFormRefusesBadRatesDatesAndNifsAndEscKeepsTheElement) {
  IncomeFixture f;
  Screens s = f.Run(
      "OD<Enter>1+X<Enter>"
      "2<Dump>3"                // reference kind 2 refused
      "<Enter>310217<Dump>"     // 31-02 refused
      "<C-Y>280217"             // 28-02 accepted
      "12345678A<Enter><Dump>"  // wrong letter: refused, rewritten with the right one
      "<Enter><Enter><Enter>"   // the rewritten NIF, amount paid, percentage
      "<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>"
      "36.<Enter><Dump>"  // 36.0 is neither 35.0 nor 40.0
      "<C-Y>35.<Enter>250.<Enter><Enter><Enter> "
      // edit it, change the base, then Esc
      "1<Enter>+<Enter><Enter><Enter><Enter><Enter><Enter><Enter>"
      "<Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter><Enter>"
      "<Enter>999.<Esc><Dump>---");
  ASSERT_GE(s.size(), 5u);
  EXPECT_EQ(At(s[0], 5, 50, 1), "2");
  EXPECT_TRUE(Contains(s[0], 23, "Préstamo"));
  EXPECT_EQ(At(s[1], 6, 16, 8), "31-02-17");
  EXPECT_EQ(At(s[2], 6, 30, 10), " 12345678Z");
  EXPECT_EQ(At(s[3], 20, 41, 4), "36.0");
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetText("TEXTO").substr(12, 8), "28-02-17");
  EXPECT_EQ(e[0].GetText("TEXTO").substr(20, 10), " 12345678Z");
  EXPECT_EQ(e[0].GetText("TEXTO").substr(58, 1), "3");
  ExpectAmounts(e[0], {{12, 250_d}, {25, 155_d}, {27, 35_d}, {28, 30_d}});
  EXPECT_EQ(Amount(s[4], 20, 51), "     250.00");  // totals: the stored element
}

TEST(DeductionsEntry, BlankingTheDescriptionDeletesTheElement) {
  IncomeFixture f;
  f.Run("OD<Enter>1" + kGifts + " +SEGUNDO<Enter><PgDn> 1<Enter>+<C-Y><Enter> ---");
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetTrimmed("TEXTO").substr(0, 7), "SEGUNDO");
  EXPECT_EQ(e[0].GetNumber("ELEMENTO"), 2_d);
  ExpectAmounts(e[0], {{27, 35_d}, {28, 30_d}});
}

// A complementary return: every amount in the order of the form, the key
// window, a blank or unknown key refused, the receipt number.
const std::string kComplementary =
    "+COMPLEMENTARIA<Enter>2+"
    "1.<Enter>2.<Enter>3.<Enter>4.<Enter>24.<Enter>25.<Enter>30.<Enter>19.<Enter>"
    "6.<Enter>7.<Enter>8.<Enter>20.<Enter>21.<Enter>22.<Enter>23.<Enter>9.<Enter>"
    "15.<Enter>13.<Enter>14.<Enter>";

TEST(DeductionsEntry, ComplementaryReturnStoresEveryAmountAndAKeyFromItsWindow) {
  IncomeFixture f;
  Screens s = f.Run("DC<Enter>1" + kComplementary +
                    "<Enter><Dump>X<Dump>A500.<Enter>1234567890123<Dump> <Dump>---");
  ASSERT_EQ(s.size(), 5u);
  EXPECT_TRUE(Contains(s[0], 4, "CLAVES DE COMPLEMENTARIA"));
  EXPECT_TRUE(Contains(s[0], 6, "[0] Solicitud de rectificación"));
  EXPECT_TRUE(Contains(s[0], 21, "[F] Otros supuestos complemen."));
  EXPECT_TRUE(Contains(s[0], 23, "Claves de Complementaria"));
  EXPECT_TRUE(Contains(s[1], 4, "CLAVES DE COMPLEMENTARIA"));  // X refused: still open
  EXPECT_FALSE(Contains(s[2], 4, "CLAVES DE COMPLEMENTARIA"));
  EXPECT_EQ(Amount(s[3], 10, 36), "      30.00");
  EXPECT_EQ(Amount(s[3], 20, 67), "     500.00");

  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetText("APARTADO"), "DC");
  const std::string texto = e[0].GetText("TEXTO");
  EXPECT_EQ(texto.substr(0, 30), "COMPLEMENTARIA" + std::string(16, ' '));
  EXPECT_EQ(texto.substr(30, 3), "2+A");  // operations, loss of housing deductions, key
  EXPECT_EQ(texto.substr(33, 13), "1234567890123");
  std::vector<std::pair<int, Decimal>> amounts;
  for (int k : {1, 2, 3, 4, 6, 7, 8, 9, 13, 14, 15, 19, 20, 21, 22, 23, 24, 25, 30}) {
    amounts.emplace_back(k, Decimal::FromInt(k));
  }
  amounts.emplace_back(26, 500_d);
  ExpectAmounts(e[0], amounts);
}

// The regional form follows the declarant's community (the spouse's for
// declarant 2): fewer than 15 lines end with their sum on the next row.
TEST(DeductionsEntry, RegionalFormFollowsTheCommunityAndSumsShortBlocks) {
  struct Case {
    const char* name;
    int community, spouse_community;
    std::string keys;  // menu, declarant, new element up to the amounts
    int lines;
    int sum_row;  // 0: no sum line
  };
  const Case cases[] = {
      {"La Rioja: municipality code", 16, 16, "DA<Enter>1+PISO<Enter>26089", 7, 14},
      {"Madrid: lessor, rents", 12, 12, "DA<Enter>1+PISO<Enter><Enter><Enter><Enter>", 11, 18},
      {"Andalucia: 15 lines, no sum", 1, 1, "DA<Enter>1+PISO<Enter><Enter><Enter><Enter><Enter>",
       15, 0},
      {"the spouse's community", 12, 16, "DA<Enter>2+PISO<Enter>26089", 7, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IncomeFixture f(true, c.community);
    f.run().MCONYUCOM = c.spouse_community;
    std::string keys = c.keys;
    for (int i = 0; i < c.lines; ++i) keys += "2.<Enter>";
    Screens s = f.Run(keys + "<Dump> ---");
    ASSERT_EQ(s.size(), 2u);
    if (c.sum_row != 0) {
      EXPECT_EQ(At(s[0], c.sum_row, 56, 10), "SUMA [568]");
      EXPECT_EQ(Amount(s[0], c.sum_row, 67), platform::Cp850ToUtf8(shell::FormatNumber(
                                                 Decimal::FromInt(2 * c.lines), "9999,999.99")));
    } else {
      for (const auto& row : s[0]) EXPECT_EQ(row.find("SUMA [568]"), std::string::npos);
    }
    std::vector<store::Record> e = f.Elements();
    ASSERT_EQ(e.size(), 1u);
    std::vector<std::pair<int, Decimal>> amounts;
    for (int k = 1; k <= c.lines; ++k) amounts.emplace_back(k, 2_d);
    ExpectAmounts(e[0], amounts);
  }
}

TEST(DeductionsEntry, CommunityWithoutRegionalLinesStoresOnlyTheDescription) {
  IncomeFixture f(false, 14);
  f.Run("DA1+SOLO TEXTO<Enter> ---");
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetTrimmed("TEXTO"), "SOLO TEXTO");
  ExpectAmounts(e[0], {});
}

// Valencia's 27 lines: the two NIFs of its row 5 checked, every line
// stored, the 27th deducted.
TEST(DeductionsEntry, ValenciaKeepsAndDeductsItsTwentySeventhLine) {
  IncomeFixture f(false, 17);
  std::string keys = "DA<Enter>1+ALQUILER<Enter>12345678Z<Enter><Enter>1<Enter><Dump>";
  keys += "<C-Y><Enter><Enter><Enter>";  // the refused constructor's NIF cleared; rents
  for (int i = 1; i < 27; ++i) keys += "1.<Enter>";
  keys += "100.<Enter> ---";
  Screens s = f.Run(keys);
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(At(s[0], 5, 64, 10), "        1R");  // refused, shown with its letter
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetText("TEXTO").substr(20, 10), " 12345678Z");
  EXPECT_EQ(e[0].GetNumber("VALOR27"), 100_d);
  EXPECT_EQ(e[0].GetNumber("VALOR26"), 1_d);

  auto keyed = calc::LoadFamily(f.areas().Select(shell::kSlotLista).table(),
                                f.areas().Select(shell::kSlotRenta).table(), 7);
  ASSERT_TRUE(keyed.ok());
  calc::Liquidation liq;
  calc::Liquidate(calc::ReturnScope::Individual("1", '1'), keyed->data, liq);
  EXPECT_EQ(liq.A_LIQUI[90], 126_d);  // 26 lines of 1.00 and the 27th of 100.00
}

// The family keyed above (gifts, a complementary return and Madrid's
// deductions) and the same records imported as JSON liquidate alike.
TEST(DeductionsEntry, KeyedFamilyLiquidatesAsTheSameRecordsImportedThroughJson) {
  IncomeFixture f;
  std::string keys = "OD<Enter>1" + kGifts + " --DC<Enter>2" + kComplementary +
                     "A500.<Enter><Enter> --DA<Enter>0+PISO<Enter><Enter>300.<Enter>600.<Enter>";
  for (int k = 1; k <= 11; ++k) keys += std::to_string(k) + ".<Enter>";
  f.Run(keys + " ---");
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
      {"DECLANUM": 1, "APARTADO": "OD", "ELEMENTO": 1,
       "TEXTO": "DONATIVOS   01-03-17 12345678ZREF                         1",
       "VALOR1": 1000, "VALOR11": 700, "VALOR12": 1000, "VALOR13": 100, "VALOR14": 200,
       "VALOR24": 120, "VALOR25": 460, "VALOR26": 30, "VALOR27": 40, "VALOR28": 30,
       "VALOR29": 50, "VALOR30": 2000},
      {"DECLANUM": 2, "APARTADO": "DC", "ELEMENTO": 1,
       "TEXTO": "COMPLEMENTARIA                2+A",
       "VALOR1": 1, "VALOR2": 2, "VALOR3": 3, "VALOR4": 4, "VALOR6": 6, "VALOR7": 7,
       "VALOR8": 8, "VALOR9": 9, "VALOR13": 13, "VALOR14": 14, "VALOR15": 15, "VALOR19": 19,
       "VALOR20": 20, "VALOR21": 21, "VALOR22": 22, "VALOR23": 23, "VALOR24": 24,
       "VALOR25": 25, "VALOR26": 500, "VALOR30": 30},
      {"DECLANUM": 0, "APARTADO": "DA", "ELEMENTO": 1, "TEXTO": "PISO",
       "VALOR1": 1, "VALOR2": 2, "VALOR3": 3, "VALOR4": 4, "VALOR5": 5, "VALOR6": 6,
       "VALOR7": 7, "VALOR8": 8, "VALOR9": 9, "VALOR10": 10, "VALOR11": 11,
       "VALOR29": 300, "VALOR30": 600}]})";
  for (const KeyedAndImported& r : LiquidateKeyedAndImported(f, json)) {
    const calc::Liquidation& a = r.keyed;
    for (int n = 1; n <= 30; ++n) EXPECT_EQ(a.A_DC[n], r.imported.A_DC[n]) << "DC item " << n;
    if (r.scope.joint()) {
      EXPECT_EQ(a.A_LIQUI[90], 66_d);  // Madrid's 11 lines: 1 + 2 + ... + 11
      EXPECT_EQ(a.A_LIQUI[76], 7_d);   // DC item 7 added to the quota
      EXPECT_EQ(a.A_LIQUI[143], 500_d);
      EXPECT_EQ(a.A_DC[26], 500_d);
    }
  }
}

}  // namespace
}  // namespace tribolex::entry::testing
