// Special imputations keyed through the forms ("F1" to "F4" stored "E2" to
// "E5").

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/attributed_scripts.h"
#include "entry/income_fixture.h"
#include "platform/cp850.h"
#include "store/record.h"

namespace tribolex::entry::testing {
namespace {

using namespace tribolex::decimal_literals;
using Screens = std::vector<std::vector<std::string>>;

// Reads a screen window by column. The row is converted to CP850 first, where each accented
// character such as "á" takes one byte, so `col` and `len` count screen cells and not UTF-8 bytes.
std::string At(const std::vector<std::string>& screen, int row, int col, int len) {
  std::string cp850 = platform::Utf8ToCp850(RowOf(screen, row));
  // Padding to at least 80 cells, or further when `col + len` reaches past that, lets `substr`
  // return exactly `len` characters even from a short or empty row.
  cp850.resize(static_cast<size_t>(std::max(col + len, 80)), ' ');
  return platform::Cp850ToUtf8(cp850.substr(static_cast<size_t>(col), static_cast<size_t>(len)));
}

// Builds a 70-character TEXTO value. `tail` starts at 1-based column `pos`, so Texto("AGRUPACION
// UTE", 46, "B12345674") places the NIF at index 45. A `head` longer than `pos - 1` is cut, and
// anything past 70 is dropped.
std::string Texto(const std::string& head, int pos = 0, const std::string& tail = "") {
  std::string text = head;
  if (pos > 0) {
    text.resize(static_cast<size_t>(pos - 1), ' ');
    text += tail;
  }
  text.resize(70, ' ');
  return text;
}

// Compares VALOR1..VALORn in order with `expected`. Fields beyond its size are not checked.
void ExpectAmounts(const store::Record& r, const std::vector<Decimal>& expected) {
  for (size_t k = 1; k <= expected.size(); ++k) {
    EXPECT_EQ(r.GetNumber("VALOR" + std::to_string(k)), expected[k - 1]) << "VALOR" << k;
  }
}

TEST(ImputationsEntry, EachSectionStoresItsDescriptionAndAmountsFieldByField) {
  struct Case {
    const char* menu;
    // Refers to one of the keystroke scripts from attributed_scripts.h rather than holding a copy.
    const std::string& keys;
    const char* stored;
    std::string texto;
    std::vector<Decimal> amounts;  // VALOR1..VALOR13
  };
  const Case cases[] = {
      // "E2": entry 9 = 7 + 8, entry 10 the criterion, entry 11 always 4.
      {"F1",
       kGrouping,
       "E2",
       Texto("AGRUPACION UTE", 46, "B12345674"),
       {5000_d, 100_d, 200_d, 0_d, 0_d, 0_d, 300_d, 0_d, 300_d, 2_d, 4_d, 0_d, 0_d}},
      {"F2",
       kForeignCompany,
       "E3",
       Texto("SOCIEDAD PANAMA"),
       {1000_d, 250_d, 750_d, 0_d, 0_d, 0_d, 0_d, 0_d, 0_d, 0_d, 0_d, 0_d, 0_d}},
      {"F3",
       kImageRights,
       "E4",
       Texto("CEDENTE SL", 31, "CLUB DEPORTIVO"),
       {5000_d, 900_d, 300_d, 0_d, 0_d, 0_d, 0_d, 0_d, 0_d, 0_d, 0_d, 0_d, 0_d}},
      // 15 % of 200.00 instead of the difference -100.00.
      {"F4",
       kTaxHavenFund,
       "E5",
       Texto("FONDO CAIMAN"),
       {100_d, 200_d, 30_d, 0_d, 0_d, 0_d, 0_d, 0_d, 0_d, 0_d, 0_d, 0_d, 0_d}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu);
    IncomeFixture f;
    // The script opens the section, starts a new element with "1", replays its keys, and `<Dump>`
    // captures the screen that follows as `s[0]`.
    Screens s = f.Run(std::string(c.menu) + "<Enter>1" + c.keys + " <Dump>---");
    ASSERT_GE(s.size(), 1u);
    // Row 3 carries the page title, which begins with the menu code.
    EXPECT_NE(RowOf(s[0], 3).find(std::string(c.menu) + ".- "), std::string::npos);  // its page
    EXPECT_NE(RowOf(s[0], 5).find("RESUMEN DE TODOS"), std::string::npos);
    std::vector<store::Record> e = f.Elements();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].GetText("APARTADO"), c.stored);
    // Every case is stored with an empty two-character key.
    EXPECT_EQ(e[0].GetText("CLAVE"), "  ");
    EXPECT_EQ(e[0].GetText("TEXTO"), c.texto);
    ExpectAmounts(e[0], c.amounts);
  }
}

// Entry 3 becomes the difference of entries 1 and 2, raised to 15 % of entry 2 when the difference
// is below that. A value typed into entry 3 replaces both.
TEST(ImputationsEntry, TaxHavenIncomeIsNeverBelowFifteenPercentOfTheAmountUnlessTypedOver) {
  struct Case {
    const char* why;
    std::string keys;  // entries 1, 2 and 3
    Decimal imputed;
  };
  // 100 - 200 = -100 is below 15 % of 200 = 30, so 30 is stored. 500 - 200 = 300 is above the
  // floor and is kept. 15 % of 0.10 is 0.015, which rounds to 0.02.
  const Case cases[] = {
      {"difference below the floor", "100.<Enter>200.<Enter><Enter>", 30_d},
      {"difference above the floor", "500.<Enter>200.<Enter><Enter>", 300_d},
      {"the floor rounds to cents", "<Enter>0.1<Enter><Enter>", Decimal::FromCents(2)},
      {"a typed amount is kept", "100.<Enter>200.<Enter>10.<Enter>", 10_d},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    IncomeFixture f;
    // "1+" opens a new element, and FONDO is its description.
    f.Run("F4<Enter>1+<Enter>FONDO<Enter>" + c.keys + " ---");
    std::vector<store::Record> e = f.Elements();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].GetNumber("VALOR3"), c.imputed);
  }
}

TEST(ImputationsEntry, WrongCriterionAndNifLetterAreRefusedWithTheirReason) {
  IncomeFixture f;
  // After "3", the first `<Dump>` catches the NIF error and the second catches the criterion
  // error. `<Bs>1` then replaces the criterion with an admitted value.
  Screens s = f.Run(
      "F1<Enter>1+<Enter>AGRUPACION<Enter>12345678A<Enter><Dump><Enter>"  // NIF letter corrected
      "3<Dump><Bs>1<Enter><Enter><Enter><Enter><Enter><Enter> ---");
  ASSERT_GE(s.size(), 2u);
  // The wrong control letter "A" has been rewritten to the valid "Z" before the message is shown.
  EXPECT_EQ(At(s[0], 5, 61, 10), " 12345678Z");
  EXPECT_NE(RowOf(s[0], 23).find("NIF no válido"), std::string::npos);
  EXPECT_NE(RowOf(s[1], 23).find("Admitido: 1, 2"), std::string::npos);
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  // The corrected NIF is stored with a leading blank at index 45. The stored value matches what
  // the screen shows at column 61.
  EXPECT_EQ(e[0].GetText("TEXTO").substr(45, 10), " 12345678Z");
  EXPECT_EQ(e[0].GetNumber("VALOR10"), 1_d);
  // Entry 11 stays 4 whatever is keyed.
  EXPECT_EQ(e[0].GetNumber("VALOR11"), 4_d);
}

TEST(ImputationsEntry, EscKeepsTheStoredElementAndABlankNameDeletes) {
  IncomeFixture f;
  // A first run stores the foreign-company element. The runs after it reopen that element with
  // "11".
  f.Run("F2<Enter>1" + kForeignCompany + " ---");
  // 9999 is keyed into entry 1 and then abandoned with Esc, so both the stored amounts and the
  // totals on screen must be unchanged.
  Screens s = f.Run("F2<Enter>11<Enter>+<Enter><Enter>9999.<Enter><Esc><Dump>---");
  ASSERT_GE(s.size(), 1u);
  EXPECT_EQ(At(s[0], 9, 67, 11), "   1,000.00");  // the totals as before
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetNumber("VALOR1"), 1000_d);
  EXPECT_EQ(e[0].GetNumber("VALOR3"), 750_d);

  // `<C-Y>` clears the description. Confirming with it blank deletes the element instead of
  // storing it.
  f.Run("F2<Enter>11<Enter>+<Enter><C-Y><Enter> ---");
  EXPECT_TRUE(f.Elements().empty());
}

TEST(ImputationsEntry, AWealthKeyGivesTheElementItsItemDescriptionAndValue) {
  IncomeFixture f;
  f.Run(
      "F2<Enter>1+E SOCIEDAD PANAMA<Enter>ES99<Enter>1500<Enter><Enter>"  // a deposit
      "1000.<Enter>250.<Enter> ---");
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  // The key typed as E is stored as "D ", and the item code "ES99" goes into TEXTO at column 39.
  EXPECT_EQ(e[0].GetText("CLAVE"), "D ");
  EXPECT_EQ(e[0].GetText("TEXTO"), Texto("SOCIEDAD PANAMA", 39, "ES99"));
  EXPECT_EQ(e[0].GetNumber("VALOR"), 1500_d);
  // Entry 3 is still derived: 1000 - 250 = 750.
  EXPECT_EQ(e[0].GetNumber("VALOR3"), 750_d);
}

TEST(ImputationsEntry, KeyedFamilyLiquidatesAsTheSameRecordsImportedThroughJson) {
  IncomeFixture f;
  // One element per section, each for a different declarant ("1", "2" or "0"). The JSON below
  // describes the same five records for the same family.
  f.Run("E6<Enter>1" + kCommunity + " --F1<Enter>2" + kGrouping + " --F2<Enter>0" +
        kForeignCompany + " --F3<Enter>1" + kImageRights + " --F4<Enter>1" + kTaxHavenFund +
        " ---");
  // Five runs must leave exactly five elements, so no run may have overwritten another.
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
      {"DECLANUM": 1, "APARTADO": "D6", "ELEMENTO": 1,
       "TEXTO": "COMUNIDAD BIENES           E12345678+",
       "VALOR1": 50, "VALOR27": 100, "VALOR28": 50, "VALOR2": 1000, "VALOR3": 100,
       "VALOR4": 50, "VALOR5": 850, "VALOR8": 2000, "VALOR9": 300, "VALOR10": 200,
       "VALOR14": 100, "VALOR11": 1400, "VALOR12": 5000, "VALOR13": 1000, "VALOR31": 100,
       "VALOR32": 200, "VALOR15": 3700, "VALOR18": 3000, "VALOR21": 500, "VALOR22": 400,
       "VALOR24": 100, "VALOR25": 2000, "VALOR29": 2000, "VALOR30": 250},
      {"DECLANUM": 2, "APARTADO": "E2", "ELEMENTO": 1,
       "TEXTO": "AGRUPACION UTE                               B12345674",
       "VALOR1": 5000, "VALOR2": 100, "VALOR3": 200, "VALOR7": 300, "VALOR9": 300,
       "VALOR10": 2, "VALOR11": 4},
      {"DECLANUM": 0, "APARTADO": "E3", "ELEMENTO": 1, "TEXTO": "SOCIEDAD PANAMA",
       "VALOR1": 1000, "VALOR2": 250, "VALOR3": 750},
      {"DECLANUM": 1, "APARTADO": "E4", "ELEMENTO": 1,
       "TEXTO": "CEDENTE SL                    CLUB DEPORTIVO",
       "VALOR1": 5000, "VALOR2": 900, "VALOR3": 300},
      {"DECLANUM": 1, "APARTADO": "E5", "ELEMENTO": 1, "TEXTO": "FONDO CAIMAN",
       "VALOR1": 100, "VALOR2": 200, "VALOR3": 30}]})";
  // Only the keyed liquidations are checked here, against fixed numbers.
  const std::vector<KeyedAndImported> returns = LiquidateKeyedAndImported(f, json);
  ASSERT_EQ(returns.size(), 3u);
  const calc::Liquidation& first = returns[0].keyed;
  const calc::Liquidation& second = returns[1].keyed;
  EXPECT_EQ(first.A_LIQUI[160], 100_d);  // the entity's payments on account
  EXPECT_EQ(first.A_LIQUI[17], 1400_d);  // its net real-estate income
  EXPECT_EQ(first.A_LIQUI[18], 3700_d);  // its net activity income
  EXPECT_EQ(first.A_LIQUI[93], 2000_d);  // its gain imputable to 2017
  // The "E3" element belongs to declarant 0 and is split evenly: 750 / 2 = 375 in each spouse's
  // return.
  EXPECT_EQ(first.A_LIQUI[120], 375_d);  // half of the couple's 750
  EXPECT_EQ(first.A_LIQUI[111], 5000_d);
  EXPECT_EQ(first.A_LIQUI[114], 30_d);   // 15 % of 200
  EXPECT_EQ(second.A_LIQUI[85], 300_d);  // withholdings imputed by the grouping
  EXPECT_EQ(second.A_LIQUI[120], 375_d);
  // The third return must raise the section flags of all five keyed sections.
  for (int flag : {9, 14, 15, 16, 17}) EXPECT_EQ(returns[2].keyed.A_APARTADO[flag], 1) << flag;
}

}  // namespace
}  // namespace tribolex::entry::testing
