// Income attributed by an entity keyed through the form ("E6" stored "D6").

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

// Same column cutter as in the other entry tests: CP850 keeps one column per character, and
// padding to 80 lets short rows read as spaces.
std::string At(const std::vector<std::string>& screen, int row, int col, int len) {
  std::string cp850 = platform::Utf8ToCp850(RowOf(screen, row));
  cp850.resize(static_cast<size_t>(std::max(col + len, 80)), ' ');
  return platform::Cp850ToUtf8(cp850.substr(static_cast<size_t>(col), static_cast<size_t>(len)));
}
// 11 columns is the width of an amount as the forms show it, e.g. "   1,400.00".
std::string Amount(const std::vector<std::string>& screen, int row, int col) {
  return At(screen, row, col, 11);
}

// Steps past n fields unchanged; Enters(0) gives an empty string.
std::string Enters(int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "<Enter>";
  return keys;
}

TEST(AttributedEntry, EntityIsStoredFieldByFieldWithTheNetIncomeOfEveryLine) {
  IncomeFixture f;
  Screens s = f.Run("E6<Enter>1" + kCommunity + "<Dump> <Dump>---");
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(Amount(s[0], 8, 67), "     850.00");   // 1000 - 100 - 50
  EXPECT_EQ(Amount(s[0], 11, 51), "     300.00");  // reductions 200 + 100
  EXPECT_EQ(Amount(s[0], 11, 67), "   1,400.00");  // 2000 - 300 - 300
  EXPECT_EQ(Amount(s[0], 12, 51), "     300.00");  // reductions 100 + 200
  EXPECT_EQ(Amount(s[0], 12, 67), "   3,700.00");  // 5000 - 1000 - 300
  EXPECT_EQ(Amount(s[0], 19, 51), "   2,000.00");  // 3000 - 500 - 400 - 100
  EXPECT_EQ(Amount(s[0], 20, 67), "   2,000.00");
  EXPECT_NE(RowOf(s[1], 5).find("RESUMEN DE TODOS"), std::string::npos);
  EXPECT_EQ(Amount(s[1], 12, 67), "   3,700.00");
  EXPECT_EQ(Amount(s[1], 11, 51), "     300.00");

  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetText("APARTADO"), "D6");
  // Columns 27..36 hold the nine-character NIF followed by the one-character "+" keyed in the
  // form; the name takes the first 27.
  EXPECT_EQ(e[0].GetText("TEXTO").substr(0, 37),
            "COMUNIDAD BIENES" + std::string(11, ' ') + "E12345678+");
  // Pairs an entry number with its stored value. The list runs roughly in the order the form
  // visits the entries, not by number, and entries left out are not checked.
  struct Expected {
    int k;
    Decimal value;
  };
  const Expected amounts[] = {
      {1, 50_d},    {27, 100_d},  {28, 50_d},   {2, 1000_d}, {3, 100_d},  {4, 50_d},
      {5, 850_d},   {6, 0_d},     {8, 2000_d},  {9, 300_d},  {10, 200_d}, {14, 100_d},
      {11, 1400_d}, {12, 5000_d}, {13, 1000_d}, {31, 100_d}, {32, 200_d}, {33, 0_d},
      {15, 3700_d}, {18, 3000_d}, {21, 500_d},  {22, 400_d}, {24, 100_d}, {25, 2000_d},
      {29, 2000_d}, {30, 250_d},  {35, 0_d},
  };
  // The streamed field name makes a failure say which entry differs; e.g. VALOR29 must equal
  // VALOR25, 2000.
  for (const Expected& x : amounts) {
    EXPECT_EQ(e[0].GetNumber("VALOR" + std::to_string(x.k)), x.value) << "VALOR" << x.k;
  }
}

// Revising element 1 up to entry 9 (sub-fields, share, 27, 28, 2..7, 8).
const std::string kReviseToEntry9 = "1<Enter>+" + Enters(12);

// The first run stores kCommunity. The second reviews it, steps to entry 9 and opens each
// reductions window by leaving its line, dumps it and leaves it with Esc, then types 1800 over the
// reduced gain.
TEST(AttributedEntry, ReductionWindowsOpenOnLeavingTheirLineAndATypedReducedGainIsKept) {
  IncomeFixture f;
  f.Run("E6<Enter>1" + kCommunity + " ---");
  Screens s = f.Run("E6<Enter>1" + kReviseToEntry9 +
                    "<Enter><Dump><Esc>"                       // entry 9: the window, left by Esc
                    "<Enter><Enter><Enter><Enter><Dump><Esc>"  // 11, cash basis, 12, 13
                    + Enters(11) + "1800.<Enter><Enter><Enter><Dump> ---");
  ASSERT_EQ(s.size(), 4u);
  EXPECT_NE(RowOf(s[0], 4).find("REDUCCIONES C.INMOBILIARIO"), std::string::npos);
  EXPECT_EQ(At(s[0], 6, 48, 15), "Reducc.a.23.2 .");
  EXPECT_EQ(Amount(s[0], 8, 67), "     300.00");  // "Suma Reducciones"
  EXPECT_NE(RowOf(s[1], 4).find("REDUCCIONES A.ECONOMICAS"), std::string::npos);
  EXPECT_EQ(At(s[1], 9, 48, 14), "Reducc.a.32.3 ");
  EXPECT_EQ(Amount(s[1], 10, 67), "     300.00");
  EXPECT_EQ(Amount(s[2], 19, 51), "   1,800.00");  // typed, not recomputed
  EXPECT_EQ(Amount(s[2], 20, 67), "   1,800.00");  // and copied to entry 29

  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);  // Esc in a window left the element in editing
  EXPECT_EQ(e[0].GetNumber("VALOR25"), 1800_d);
  EXPECT_EQ(e[0].GetNumber("VALOR29"), 1800_d);
  // Leaving the windows by Esc keeps the reductions keyed in the first run, so entries 11 and 15
  // keep their values (1400 and 3700).
  EXPECT_EQ(e[0].GetNumber("VALOR11"), 1400_d);
  EXPECT_EQ(e[0].GetNumber("VALOR15"), 3700_d);
}

// Each refusal shows its message on row 23. The NIF with a wrong letter is rewritten as 12345678Z
// and kept. A share of 150 is refused, cleared with Ctrl-Y and retyped as 50. The criterion "1" is
// refused, erased with Backspace and replaced by "+".
TEST(AttributedEntry, WrongNifLetterShareAboveAHundredAndBadCriterionAreRefused) {
  IncomeFixture f;
  Screens s = f.Run(
      "E6<Enter>1+ENTIDAD<Enter>12345678A<Dump><Enter>"  // NIF rewritten, then kept
      "150.<Enter><Dump><C-Y>50.<Enter>" +
      Enters(13) + "1<Dump><Bs>+" + Enters(20) + "<Dump> ---");
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(At(s[0], 5, 43, 9), "12345678Z");
  EXPECT_NE(RowOf(s[0], 23).find("NIF no válido"), std::string::npos);
  EXPECT_NE(RowOf(s[1], 23).find("Máximo 100,00"), std::string::npos);
  EXPECT_NE(RowOf(s[2], 23).find("Admitido: en blanco, +"), std::string::npos);
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetText("TEXTO").substr(27, 10), "12345678Z+");
  // Only the retyped share of 50 is stored, not the refused 150.
  EXPECT_EQ(e[0].GetNumber("VALOR1"), 50_d);
}

// The review types 999 and 7 over amounts, then leaves the form with Esc. The totals and entries
// 27 and 28 keep the 100 and 50 keyed by kCommunity.
TEST(AttributedEntry, EscKeepsTheStoredElementAndTheTotalsAndABlankNameDeletes) {
  IncomeFixture f;
  f.Run("E6<Enter>1" + kCommunity + " ---");
  Screens s = f.Run("E6<Enter>11<Enter>+<Enter><Enter><Enter>999.<Enter>7.<Esc><Dump>---");
  ASSERT_GE(s.size(), 1u);
  EXPECT_EQ(Amount(s[0], 7, 3), "     100.00");  // the totals as before
  std::vector<store::Record> e = f.Elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].GetNumber("VALOR27"), 100_d);
  EXPECT_EQ(e[0].GetNumber("VALOR28"), 50_d);

  // Ctrl-Y blanks the name, and confirming an element with no name removes it, so no element is
  // left.
  f.Run("E6<Enter>11<Enter>+<C-Y><Enter> ---");
  EXPECT_TRUE(f.Elements().empty());
}

}  // namespace
}  // namespace tribolex::entry::testing
