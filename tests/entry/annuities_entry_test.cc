// Compensatory pensions and annuities keyed through the forms ("I2" stored
// "J2", "I3" stored "J3").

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

// At converts the row to CP850 so that each character, accented ones included, takes one byte and
// one column, cuts len columns from col, and converts the cut back to UTF-8.
std::string At(const std::vector<std::string>& screen, int row, int col, int len) {
  std::string cp850 = platform::Utf8ToCp850(RowOf(screen, row));
  // Padding to at least 80 columns, or to col + len when that is wider, comes before substr so
  // that a field past the end of a short row reads as spaces instead of throwing; e.g. col 67, len
  // 11 pads the row to 80.
  cp850.resize(static_cast<size_t>(std::max(col + len, 80)), ' ');
  return platform::Cp850ToUtf8(cp850.substr(static_cast<size_t>(col), static_cast<size_t>(len)));
}

// Pairs expected[k - 1] with VALORk, so the vector lists the amounts in field order from VALOR1.
// Fields beyond expected.size() are not checked. The streamed name tells which field failed.
void ExpectAmounts(const store::Record& r, const std::vector<Decimal>& expected) {
  for (size_t k = 1; k <= expected.size(); ++k) {
    EXPECT_EQ(r.GetNumber("VALOR" + std::to_string(k)), expected[k - 1]) << "VALOR" << k;
  }
}

// A former spouse with a wrong NIF letter first, then the right one.
const std::string kPension = "+EX CONYUGE<Enter>12345678A<Enter><Enter>6000.<Enter>1200.<Enter>";
// Enter right after the name leaves the NIF blank, so the stored TEXTO trims to the name alone and
// the 2400 lands in VALOR1.
const std::string kChildSupport = "+HIJO MENOR<Enter><Enter>2400.<Enter>";

// Declarant 1 keys a pension under I2 and declarant 2 keys child support under I3. The first dump
// catches the element form before the space accepts it, and the second catches the totals screen
// that follows.
TEST(AnnuitiesEntry, RecipientsAreStoredFieldByFieldWithTheirAmounts) {
  IncomeFixture f;
  Screens s = f.Run("I2<Enter>1" + kPension + "<Dump> <Dump>--I3<Enter>2" + kChildSupport + " ---");
  ASSERT_GE(s.size(), 2u);
  EXPECT_EQ(At(s[0], 5, 61, 10), " 12345678Z");  // rewritten with its letter, then accepted
  EXPECT_TRUE(RowOf(s[1], 5).find("RESUMEN DE TODOS") != std::string::npos);
  EXPECT_EQ(At(s[1], 9, 67, 11), "   6,000.00");
  EXPECT_EQ(At(s[1], 11, 67, 11), "   1,200.00");

  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].GetText("APARTADO"), "J2");
  // TEXTO is the name padded to 45 columns (10 + 35), then the NIF right-aligned in 10 columns,
  // then 15 spaces, 70 columns in all.
  EXPECT_EQ(e[0].GetText("TEXTO"),
            "EX CONYUGE" + std::string(35, ' ') + " 12345678Z" + std::string(15, ' '));
  ExpectAmounts(e[0], {6000_d, 1200_d, 0_d, 0_d, 0_d});
  EXPECT_EQ(e[1].GetText("APARTADO"), "J3");
  // DECLANUM is the digit keyed right after the form code, "2" after "I3".
  EXPECT_EQ(e[1].GetNumber("DECLANUM"), 2_d);
  EXPECT_EQ(e[1].GetTrimmed("TEXTO"), "HIJO MENOR");
  ExpectAmounts(e[1], {2400_d, 0_d, 0_d, 0_d, 0_d});
}

// The second run keys "11": declarant 1, then element 1. It reviews the element with "+", clears
// its name with Ctrl-Y and confirms, which removes the record.
TEST(AnnuitiesEntry, EscKeepsTheStoredAmountAndABlankNameDeletes) {
  IncomeFixture f;
  f.Run("I2<Enter>1" + kPension + " 1<Enter>+<Enter><Enter>999.<Esc>---");
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  // The 999 typed before Esc is dropped, and the stored 6000 stays.
  EXPECT_EQ(e[0].GetNumber("VALOR1"), 6000_d);
  f.Run("I2<Enter>11<Enter>+<C-Y><Enter> ---");
  EXPECT_TRUE(f.Elements().empty());
}

TEST(AnnuitiesEntry, KeyedFamilyLiquidatesAsTheSameRecordsImportedThroughJson) {
  IncomeFixture f;
  f.Run("I2<Enter>1" + kPension + " --I3<Enter>2" + kChildSupport + " ---");
  ASSERT_EQ(f.Elements().size(), 2u);
  const std::string json = R"({"family": 7,
    "records": [
      {"DECLANUM": 0, "DECLANOM": "GARCIA PEREZ JUAN", "COMUNIDAD": 12, "ELEDECLAR": " ",
       "PATIMPRES": "  ", "CONYUCLA": "+"},
      {"DECLANUM": 1, "DECLANOM": "GARCIA PEREZ JUAN", "COMUNIDAD": 12, "ELEDECLAR": "0",
       "PATIMPRES": "0 ", "CONYUCLA": "+"},
      {"DECLANUM": 2, "DECLANOM": "LOPEZ RUIZ ANA", "COMUNIDAD": 12, "ELEDECLAR": "0",
       "PATIMPRES": "0 ", "CONYUCLA": "+"}],
    "elements": [
      {"DECLANUM": 1, "APARTADO": "J2", "ELEMENTO": 1,
       "TEXTO": "EX CONYUGE                                    12345678Z",
       "VALOR1": 6000, "VALOR2": 1200},
      {"DECLANUM": 2, "APARTADO": "J3", "ELEMENTO": 1, "TEXTO": "HIJO MENOR",
       "VALOR1": 2400}]})";
  // The JSON holds the same header, declarant records and elements as the keyed family, with the
  // NIF at the same TEXTO columns, so both liquidations should match. One result comes back for
  // each return.
  const std::vector<KeyedAndImported> returns = LiquidateKeyedAndImported(f, json);
  ASSERT_EQ(returns.size(), 3u);
  const calc::Liquidation& joint = returns[2].keyed;
  EXPECT_EQ(joint.A_LIQUI[32], 7200_d);  // pensions 6000 + annuities 1200
  // The pension and the child support element are each counted once in their own section.
  EXPECT_EQ(joint.A_APARTADO[28], 1);
  EXPECT_EQ(joint.A_APARTADO[29], 1);  // child support
}

}  // namespace
}  // namespace tribolex::entry::testing
