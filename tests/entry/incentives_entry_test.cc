// Family deductions ("I4" stored "J4") and the business incentives entered
// over several pages ("M4", "M5") keyed through the forms.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "calc/family_loader.h"
#include "calc/finishing.h"
#include "calc/liquidate.h"
#include "entry/income_fixture.h"
#include "platform/cp850.h"
#include "shell/data_tables.h"
#include "shell/picture.h"
#include "store/record.h"
#include "store/work_areas.h"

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
std::string Money(Decimal v) { return shell::FormatNumber(v, "9999,999.99"); }
std::string Pad(const std::string& text, size_t width) {
  std::string padded = text;
  padded.resize(width, ' ');
  return padded;
}

// Amounts 1..n of the record; entries not listed must be 0.
void ExpectAmounts(const store::Record& r, int n,
                   const std::vector<std::pair<int, Decimal>>& want) {
  for (int k = 1; k <= n; ++k) {
    Decimal expected;
    for (auto [entry, v] : want) {
      if (entry == k) expected = v;
    }
    EXPECT_EQ(r.GetNumber("VALOR" + std::to_string(k)), expected) << "VALOR" << k;
  }
}

// --- Family deductions ---------------------------------------------------------

// An ascendant with a disability: the key window, a key 7 refused, key 5
// with the disabled person's NIF (wrong letter refused and rewritten), the
// amounts, then dates refused for being impossible, outside 2017 or before
// the start.
TEST(FamilyDeductionsEntry, KeyNifAndDatesAreCheckedAndTheDatesStoredAsDaysOf2017) {
  IncomeFixture f;
  Screens s = f.Run(
      "I4<Enter>1+abuelo<Enter><Dump>"
      "7<Dump>"                 // refused: the window stays open
      "5"                       // ascendant: the NIF of the disabled person is read
      "12345678A<Dump><Enter>"  // wrong letter: rewritten, then accepted
      "900.<Enter><Enter>150.<Enter>"
      "310217<Dump><C-Y>010118<Dump><C-Y>010317"  // 31-02 and 2018 refused
      "280217<Dump><C-Y>311217"                   // before the start: refused
      "2<Enter>1<Enter>"
      "87654321X<Enter>X1234567L<Dump> <Dump>---");
  ASSERT_EQ(s.size(), 9u);
  EXPECT_TRUE(Contains(s[0], 3, "I4.- MATERNIDAD, FAMILIA NUMEROSA Y PERSONAS CON DISCAPACIDAD"));
  EXPECT_TRUE(Contains(s[0], 10, "CLAVE DE DEDUCCION"));
  EXPECT_TRUE(Contains(s[0], 16, "5 Ascendiente        \""));
  EXPECT_EQ(At(s[1], 5, 55, 1), "7");
  EXPECT_TRUE(Contains(s[1], 10, "CLAVE DE DEDUCCION"));
  EXPECT_EQ(At(s[1], 5, 58, 19), std::string(19, ' '));
  EXPECT_EQ(At(s[2], 5, 58, 19), "ASCENDIENTE        ");
  EXPECT_EQ(At(s[2], 6, 48, 17), "NIF   [12345678Z]");
  EXPECT_FALSE(Contains(s[2], 10, "CLAVE DE DEDUCCION"));
  EXPECT_EQ(At(s[3], 13, 36, 8), "31-02-17");
  EXPECT_TRUE(Contains(s[4], 23, "La fecha ha de ser de 2017"));
  EXPECT_TRUE(Contains(s[5], 23, "Fecha final anterior a la inicial"));
  EXPECT_EQ(Amount(s[6], 11, 67), "     750.00");  // 900 - 0 - 150
  EXPECT_TRUE(Contains(s[7], 5, "RESUMEN DE TODOS"));
  EXPECT_EQ(Amount(s[7], 8, 67), "     900.00");
  EXPECT_EQ(Amount(s[7], 10, 67), "     150.00");
  EXPECT_EQ(Amount(s[7], 11, 67), "     750.00");

  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetText("APARTADO"), "J4");
  const std::string texto = e[0].GetText("TEXTO");
  EXPECT_EQ(texto.substr(0, 30), Pad("ABUELO", 30));
  EXPECT_EQ(texto.substr(30, 1), "5");
  EXPECT_EQ(texto.substr(31, 9), "12345678Z");
  EXPECT_EQ(texto.substr(40, 9), "87654321X");
  EXPECT_EQ(texto.substr(49, 9), std::string(9, ' '));
  EXPECT_EQ(texto.substr(58, 9), "X1234567L");  // a foreigner's number is kept as typed
  ExpectAmounts(e[0], 18, {{1, 900_d}, {3, 150_d}, {5, 2_d}, {6, 1_d}, {17, 59_d}, {18, 364_d}});
}

// Shown only, a stored element with a blank key has a blank label; editing
// it, the blank key is refused. Esc keeps the element; a blank description
// deletes it.
TEST(FamilyDeductionsEntry, BlankKeyIsShownButRefusedEscKeepsAndBlankingDeletes) {
  IncomeFixture f;
  f.Run(
      "I4<Enter>1+MADRE<Enter>11000.<Enter><Enter><Enter><Enter><Enter>"
      "<Enter><Enter><Enter><Enter><Enter> ---");
  store::Area& renta = f.areas().Select(shell::kSlotRenta);
  renta.SetOrder(0);
  renta.GoTop();
  ASSERT_FALSE(renta.Eof());
  ASSERT_TRUE(renta.RECLOCK(0));
  ASSERT_TRUE(renta.Replace("TEXTO", Pad("MADRE", 70)).ok());
  renta.Unlock();

  Screens s = f.Run("I4<Enter>11<Enter><Dump>+<Enter><Enter><Dump>2<Enter>777.<Esc>---");
  ASSERT_GE(s.size(), 2u);
  EXPECT_EQ(At(s[0], 5, 55, 22), std::string(22, ' '));
  EXPECT_TRUE(Contains(s[1], 10, "CLAVE DE DEDUCCION"));  // still on the key
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetNumber("VALOR1"), 1000_d);
  EXPECT_EQ(e[0].GetText("TEXTO").substr(30, 1), " ");

  f.Run("I4<Enter>11<Enter>+<C-Y><Enter> ---");
  EXPECT_TRUE(f.Elements().empty());
}

// --- Business incentives -----------------------------------------------------------

// Page 1 with the rate, the net yields, the amounts invested, the 2016
// amount and classes 01-07; page 2 edited after it is shown (classes 08 and
// 34); page 3 edited (classes 48 and 49, entries 50 and 51).
std::string IncentiveKeys(const std::string& rate) {
  return "M4<Enter>1+inversion<Enter>" + rate +
         "1000.<Enter>100.<Enter><Enter>200.<Enter>"
         "3000.<Enter>10.<Enter>20.<Enter>1.<Enter>2.<Enter>3.<Enter>4.<Enter>5.<Enter><Dump> "
         "<Dump>+7.<Enter><PgDn><PgDn>8.<Enter><PgDn><Dump> "
         "<Dump>+<Enter>40.<Enter>60.<Enter><PgDn><PgDn><PgDn><Dump> <Dump>---";
}

TEST(IncentivesEntry, ThreePagesStoreEveryEntryAndTheProfitsDeductionFollowsTheRate) {
  struct Case {
    const char* rate;  // sub-field 3 as typed
    Decimal v68, v69;  // 100.00 and 200.00 at 2.5 % or 5 %
    const char* total;
  } cases[] = {
      {"+", 2.50_d, 5.00_d, "     167.50"},  // 7.50 + 30 + 30 + 100 of page 3
      {"<Enter>", 5.00_d, 10.00_d, "     175.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    IncomeFixture f;
    Screens s = f.Run(IncentiveKeys(c.rate));
    ASSERT_EQ(s.size(), 7u);
    EXPECT_TRUE(Contains(s[0], 3, "M4.- INCENTIVOS A LA INVERSION EMPRESARIAL (1/3)"));
    EXPECT_EQ(Amount(s[0], 7, 67), Money(c.v68));
    EXPECT_EQ(Amount(s[0], 14, 67), "      30.00");
    EXPECT_EQ(Amount(s[0], 20, 67), "      15.00");
    EXPECT_TRUE(Contains(s[1], 3, "(2/3)"));
    EXPECT_EQ(At(s[1], 5, 11, 19), "  1    INVERSION   ");
    EXPECT_EQ(Amount(s[2], 20, 67), "      15.00");  // classes 08 and 34
    EXPECT_EQ(Amount(s[2], 21, 67), "      30.00");  // and 03 to 07
    EXPECT_TRUE(Contains(s[3], 3, "(3/3)"));
    EXPECT_EQ(Amount(s[4], 20, 67), "     115.00");
    EXPECT_TRUE(Contains(s[5], 3, "M4.- INCENTIVOS A LA INVERSION EMPRESARIAL"));
    EXPECT_TRUE(Contains(s[5], 5, "RESUMEN DE TODOS"));
    EXPECT_EQ(Amount(s[5], 7, 67), Money(c.v68 + c.v69));
    EXPECT_EQ(Amount(s[5], 9, 67), "      30.00");
    EXPECT_EQ(Amount(s[5], 10, 67), "     130.00");
    EXPECT_EQ(Amount(s[5], 11, 67), c.total);

    std::vector<store::Record> e = f.Elements();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].GetText("APARTADO"), "M4");
    EXPECT_EQ(e[0].GetText("TEXTO"),
              Pad("INVERSION", 16) + (c.rate[0] == '+' ? "+" : " ") + std::string(53, ' '));
    ExpectAmounts(e[0], 70,
                  {{1, 100_d},
                   {2, 200_d},
                   {3, 10_d},
                   {4, 20_d},
                   {5, 1_d},
                   {6, 2_d},
                   {7, 3_d},
                   {8, 4_d},
                   {9, 5_d},
                   {10, 7_d},
                   {36, 8_d},
                   {50, 40_d},
                   {51, 60_d},
                   {66, 1000_d},
                   {68, c.v68},
                   {69, c.v69},
                   {70, 3000_d}});
  }
}

TEST(IncentivesEntry, AbandonedNewElementShowsNoFurtherPageAndBlankingDeletes) {
  IncomeFixture f;
  Screens s = f.Run("M4<Enter>1+NUEVA<Enter><Esc><Dump>---");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_FALSE(Contains(s[0], 3, "(2/3)"));
  EXPECT_TRUE(Contains(s[0], 5, "NINGUNO"));
  EXPECT_TRUE(f.Elements().empty());
  f.Run(IncentiveKeys("+"));
  ASSERT_EQ(f.Elements().size(), 1u);
  s = f.Run("M4<Enter>11<Enter>+<C-Y><Enter> <Dump>---");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_FALSE(Contains(s[0], 3, "(2/3)"));  // a deleted element has no page 2
  EXPECT_TRUE(Contains(s[0], 5, "NINGUNO"));
  EXPECT_EQ(Amount(s[0], 11, 67), "       0.00");
  EXPECT_TRUE(f.Elements().empty());
}

// Page 1 of "M5", then page 2 with the kind of investment ("6" refused)
// and the rests; Esc on page 2 keeps the element, a blank description on
// page 1 deletes it.
TEST(IncentivesEntry, FurtherIncentivesRunOverTwoPages) {
  IncomeFixture f;
  Screens s = f.Run(
      "M5<Enter>1+canarias<Enter>100.<Enter>200.<Enter>1.<Enter>2.<Enter>3.<Enter>4.<Enter>"
      "5.<Enter><Dump> <Dump>+1000.<Enter>300.<Enter>6<Dump>3500.<Enter>100.<Enter><Enter>"
      "50.<Enter><Enter><Enter>7.<Enter><Dump> <Dump>---");
  ASSERT_EQ(s.size(), 6u);
  EXPECT_TRUE(Contains(s[0], 3, "M5.- OTROS INCENTIVOS: INVERSIONES EN CANARIAS (1/2)"));
  EXPECT_EQ(Amount(s[0], 10, 67), "     300.00");
  EXPECT_EQ(Amount(s[0], 17, 67), "      15.00");
  EXPECT_EQ(Amount(s[0], 18, 67), "     315.00");
  EXPECT_TRUE(Contains(s[1], 3, "(2/2)"));
  EXPECT_EQ(At(s[1], 5, 18, 8), "CANARIAS");
  EXPECT_EQ(At(s[2], 8, 63, 1), "6");
  EXPECT_TRUE(Contains(s[2], 23, "Válido 1 a 5"));
  EXPECT_EQ(Amount(s[3], 9, 67), "     400.00");
  EXPECT_EQ(Amount(s[3], 10, 67), "     -50.00");
  EXPECT_EQ(Amount(s[3], 11, 67), "       0.00");
  EXPECT_TRUE(Contains(s[4], 3, "M5.- OTROS INCENTIVOS: INVERSIONES EN CANARIAS"));
  EXPECT_EQ(Amount(s[4], 7, 67), "     300.00");
  EXPECT_EQ(Amount(s[4], 8, 67), "      15.00");
  EXPECT_EQ(Amount(s[4], 9, 67), "     315.00");

  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetText("APARTADO"), "M5");
  EXPECT_EQ(e[0].GetText("TEXTO"), Pad("CANARIAS", 54) + "3" + std::string(15, ' '));
  const std::vector<std::pair<int, Decimal>> stored = {
      {1, 100_d},   {2, 200_d},  {3, 1_d},    {4, 2_d},    {5, 3_d},   {6, 4_d}, {7, 5_d},
      {20, 1000_d}, {21, 500_d}, {25, 300_d}, {26, 100_d}, {27, 50_d}, {29, 7_d}};
  ExpectAmounts(e[0], 30, stored);

  f.Run("M5<Enter>11<Enter> +999.<Esc>---");
  ASSERT_EQ(f.Elements().size(), 1u);
  ExpectAmounts(f.Elements()[0], 30, stored);
  s = f.Run("M5<Enter>11<Enter>+<C-Y><Enter> <Dump>---");
  EXPECT_TRUE(f.Elements().empty());
  EXPECT_TRUE(Contains(s[0], 5, "NINGUNO"));
}

// --- The forms and the computation ---------------------------------------------------

// Maternity for the spouse, a large family in common, an incentive with
// page-3 entries and a further incentive for the first declarant, and a
// child-support annuity of the spouse.
const std::string kKeyedFamily =
    "I4<Enter>2+MADRE<Enter>11200.<Enter>100.<Enter><Enter>010117300617"
    "6<Enter><Enter><Enter><Enter><Enter> --"
    "I4<Enter>0+FN123<Enter>2600.<Enter><Enter><Enter><Enter><Enter>"
    "3<Enter><Enter><Enter><Enter><Enter> --"
    "M4<Enter>1+INV<Enter><Enter>500.<Enter>100.<Enter><PgDn><PgDn><PgDn> "
    " +<Enter>40.<Enter>60.<Enter><PgDn><PgDn><PgDn> --"
    "M5<Enter>1+CAN<Enter>100.<Enter><PgDn>3.<Enter>4.<Enter><PgDn>  --"
    "I3<Enter>2+HIJO<Enter><Enter>2400.<Enter> ---";

const std::string kImportedFamily = R"({"family": 7,
  "records": [
    {"DECLANUM": 0, "DECLANOM": "GARCIA PEREZ JUAN", "COMUNIDAD": 12, "ELEDECLAR": " ",
     "PATIMPRES": "  ", "CONYUCLA": "+"},
    {"DECLANUM": 1, "DECLANOM": "GARCIA PEREZ JUAN", "COMUNIDAD": 12, "ELEDECLAR": "0",
     "PATIMPRES": "0 ", "CONYUCLA": "+"},
    {"DECLANUM": 2, "DECLANOM": "LOPEZ RUIZ ANA", "COMUNIDAD": 12, "ELEDECLAR": "0",
     "PATIMPRES": "0 ", "CONYUCLA": "+"}],
  "elements": [
    {"DECLANUM": 2, "APARTADO": "J4", "ELEMENTO": 1,
     "TEXTO": "MADRE                         1", "VALOR1": 1200, "VALOR2": 100, "VALOR5": 6,
     "VALOR17": 0, "VALOR18": 180},
    {"DECLANUM": 0, "APARTADO": "J4", "ELEMENTO": 1,
     "TEXTO": "FN123                         2", "VALOR1": 600, "VALOR5": 3},
    {"DECLANUM": 1, "APARTADO": "M4", "ELEMENTO": 1, "TEXTO": "INV",
     "VALOR1": 100, "VALOR50": 40, "VALOR51": 60, "VALOR66": 500, "VALOR68": 5},
    {"DECLANUM": 1, "APARTADO": "M5", "ELEMENTO": 1, "TEXTO": "CAN",
     "VALOR1": 100, "VALOR3": 3, "VALOR4": 4},
    {"DECLANUM": 2, "APARTADO": "J3", "ELEMENTO": 1, "TEXTO": "HIJO", "VALOR1": 2400}]})";

TEST(IncentivesEntry, KeyedFamilyLiquidatesAsTheSameRecordsImportedThroughJson) {
  IncomeFixture f;
  f.Run(kKeyedFamily);
  ASSERT_EQ(f.Elements().size(), 5u);
  const std::vector<KeyedAndImported> returns = LiquidateKeyedAndImported(f, kImportedFamily);
  ASSERT_EQ(returns.size(), 3u);
  for (const KeyedAndImported& r : returns) {
    for (int k = 1; k <= 81; ++k) {
      EXPECT_EQ(r.keyed.A_DED_SDO[k], r.imported.A_DED_SDO[k])
          << r.scope.declarants << " A_DED_SDO " << k;
    }
  }
  const calc::Liquidation& first = returns[0].keyed;
  EXPECT_EQ(first.A_LIQUI[158], 100_d);   // page-3 entries 50 + 51
  EXPECT_EQ(first.A_DED_SDO[48], 40_d);   // entry 50
  EXPECT_EQ(first.A_DED_SDO[64], 100_d);  // amount invested
  EXPECT_EQ(first.A_DED_SDO[66], 500_d);  // net yields invested
  EXPECT_EQ(first.A_DED_SDO[68], 5_d);    // 5 % of 100.00
  EXPECT_EQ(first.A_DED_SDO[71], 100_d);
  EXPECT_EQ(first.A_DED_SDO[73], 4_d);   // entry 4
  EXPECT_EQ(first.A_DED_SDO[74], 3_d);   // entry 3
  EXPECT_EQ(first.A_LIQUI[214], 300_d);  // half the common large family
  const calc::Liquidation& joint = returns[2].keyed;
  EXPECT_EQ(joint.A_LIQUI[155], 1200_d);  // maternity
  EXPECT_EQ(joint.A_LIQUI[159], 100_d);
  EXPECT_EQ(joint.A_LIQUI[214], 600_d);
  for (int flag : {20, 29, 30, 31}) EXPECT_EQ(joint.A_APARTADO[flag], 1) << flag;
}

// Slot 24 (child-support annuities) is accumulated from "J3" and then, in
// the second half of the liquidation, replaced by the value the last
// finishing stored (ANUHIJOS): 0 before the family is finished, the
// annuities afterwards, in the joint return as in the spouse's own.
TEST(IncentivesEntry, ChildSupportAnnuitiesReachSlot24ThroughTheFinishedReturn) {
  IncomeFixture f;
  f.Run(kKeyedFamily);
  auto loaded =
      calc::LoadFamily(f.areas().Select(shell::kSlotLista).table(),
                       f.areas().Select(shell::kSlotRenta).table(), IncomeFixture::kFamily);
  ASSERT_TRUE(loaded.ok());
  calc::FamilyData& data = loaded->data;
  const calc::ReturnScope joint = calc::ReturnScope::Joint("12");
  const calc::ReturnScope spouse = calc::ReturnScope::Individual("12", '2');
  calc::Liquidation liq;
  calc::LiquidateBases(joint, data, liq);
  EXPECT_EQ(liq.A_LIQUI[24], 2400_d);
  calc::Liquidate(joint, data, liq);
  EXPECT_EQ(liq.A_LIQUI[24], 0_d);  // never finished: nothing stored yet

  ASSERT_TRUE(calc::FinishIncomeReturns(data, liq).ok());
  for (const calc::ReturnScope& scope : {joint, spouse}) {
    calc::Liquidate(scope, data, liq);
    EXPECT_EQ(liq.A_LIQUI[24], 2400_d) << scope.declarants << scope.MDECLAR;
  }
  calc::Liquidate(calc::ReturnScope::Individual("12", '1'), data, liq);
  EXPECT_EQ(liq.A_LIQUI[24], 0_d);
}

}  // namespace
}  // namespace tribolex::entry::testing
