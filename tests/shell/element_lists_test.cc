/*
 * Tests ElementLists, which takes family data and a string of declarant digits. It counts the
 * pages of a section with F_CONTAELE and F_CONTADEC, or fills shared ElementBuffers with one page
 * of items with F_IMPRLIN and F_IMPRDEC for sheets and F_VISULIN for the screen; the free function
 * F_BAS_DE is tested too. Each fill call overwrites the buffers that buffers() returns, so every
 * expectation reads them right after the call it checks. One ElementLists object can be filled
 * again with other arguments.
 */
#include "shell/element_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/family_fixture.h"

namespace tribolex::shell {
namespace {

using namespace tribolex::decimal_literals;
using calc::testing::Element;

// A family whose elements are `renta` (declarants 0, 1 and 2 as given).
calc::FamilyData Family(std::vector<store::Record> renta) {
  // The person list is fixed at numbers 0 and 1; the declarant of each element comes from its own
  // record.
  return calc::FamilyData({calc::testing::Person(0), calc::testing::Person(1)}, std::move(renta));
}

// `n` elements of `section` for declarant 1, named "E1".."En", VALOR1 = i.
std::vector<store::Record> Numbered(const std::string& section, int n) {
  // VALOR1 of item i is i, so any run of items sums to a known number: items 4 to 7 give 4+5+6+7 =
  // 22.
  std::vector<store::Record> out;
  for (int i = 1; i <= n; ++i) {
    out.push_back(Element(1, section, {{1, Decimal::FromInt(i)}}, "E" + std::to_string(i)));
  }
  return out;
}

// Reads three characters from offset 1 of position p's text, so a two-letter name comes back as
// "E1 " and an empty position as three blanks, as the rows expect.
std::string Name(const ElementBuffers& b, int p) { return b.Text(p, 1, 3); }

TEST(ElementLists, SheetsListTheirItemsAndSummariseTheRest) {
  struct Row {
    const char* what;
    int items, sheet;
    int sheets;                      // F_CONTAELE
    std::vector<std::string> names;  // positions 1..4, trimmed to 3
    Decimal summary;                 // A_ELEM6[1] of the summary row
  };
  // At size 3, positions 1 to 3 list the sheet's items and position 4 sums whatever follows; the
  // sheet count is items / 3 rounded up, and 0 for no items. For 7 items, sheet 1 lists 1-3 and
  // sums 4+5+6+7 = 22, sheet 2 lists 4-6 and sums 7, and sheet 3 lists 7 alone.
  const Row rows[] = {
      {"no item leaves every position empty", 0, 1, 0, {"   ", "   ", "   ", "   "}, 0_d},
      {"one item takes position 1", 1, 1, 1, {"E1 ", "   ", "   ", "   "}, 0_d},
      {"a full sheet has no summary row", 3, 1, 1, {"E1 ", "E2 ", "E3 ", "   "}, 0_d},
      {"one more item goes to the summary row", 4, 1, 2, {"E1 ", "E2 ", "E3 ", "RES"}, 4_d},
      {"the next sheet lists it", 4, 2, 2, {"E4 ", "   ", "   ", "   "}, 0_d},
      {"seven items: sheet 1 sums items 4 to 7", 7, 1, 3, {"E1 ", "E2 ", "E3 ", "RES"}, 22_d},
      {"sheet 2 sums item 7", 7, 2, 3, {"E4 ", "E5 ", "E6 ", "RES"}, 7_d},
      {"sheet 3 holds item 7 alone", 7, 3, 3, {"E7 ", "   ", "   ", "   "}, 0_d},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const calc::FamilyData family = Family(Numbered("D1", row.items));
    ElementLists lists(family, "1");
    EXPECT_EQ(lists.F_CONTAELE("1", "D1", 3, "D1"), row.sheets);
    // Fills sheet row.sheet of section D1 at size 3 for declarant selection "1".
    lists.F_IMPRLIN("1", "D1", 3, "D1", row.sheet);
    const ElementBuffers& b = lists.buffers();
    std::vector<std::string> names;
    for (int p = 1; p <= 4; ++p) names.push_back(Name(b, p));
    EXPECT_EQ(names, row.names);
    EXPECT_EQ(b.E(6, 1), row.summary);
    // A summary row is marked "00" in A_REGIM[4]; without one the marker stays two blanks.
    EXPECT_EQ(b.A_REGIM[4], row.summary.IsZero() ? "  " : "00");
    if (!row.summary.IsZero()) EXPECT_EQ(b.A_DECLA[4], "RESUM.");
    // Items of the sheet carry their own values.
    if (row.items >= 1 && row.names[0] != "   ") {
      // Sheet s starts at item 3*(s-1)+1, so its first VALOR1 is that number: sheet 2 gives 4 and
      // sheet 3 gives 7.
      EXPECT_EQ(b.E(1, 1), Decimal::FromInt(3 * (row.sheet - 1) + 1));
    }
  }
}

// For C2 at size 2 with four items, the summary marker lands at position 2 and the sum is read
// from E(3, 1) rather than E(6, 1), while item 1 keeps its own value 1.
TEST(ElementLists, OtherSectionsSummariseAtTheLastPositionIntoTheThirdBuffer) {
  const calc::FamilyData family = Family(Numbered("C2", 4));
  ElementLists lists(family, "1");
  lists.F_IMPRLIN("1", "C2", 2, "C2", 1);
  const ElementBuffers& b = lists.buffers();
  EXPECT_EQ(b.A_REGIM[2], "00");
  EXPECT_EQ(b.E(3, 1), 7_d);  // items 3 and 4
  EXPECT_EQ(b.E(1, 1), 1_d);
}

TEST(ElementLists, ScreenListOfPayersSumsFromTheLastPosition) {
  struct Row {
    int payers;
    std::string fourth;  // text of position 4
    Decimal sum;         // A_ELEM6[1]
  };
  // At size 4 with 5 payers, position 4 shows both summary captions, the first padded to 31
  // characters, and E(6, 1) = 4 + 5 = 9. With 4 payers, position 4 shows E4 and E(6, 1) is 4.
  const Row rows[] = {
      {5, std::string(31, ' ').replace(0, 20, "RESUMEN DE RESTANTES") + "RESUMEN DE RESTO", 9_d},
      {4, "E4", 4_d},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.payers);
    const calc::FamilyData family = Family(Numbered("A ", row.payers));
    ElementLists lists(family, "1");
    lists.F_VISULIN("1", "A ", 4, "A ");
    const ElementBuffers& b = lists.buffers();
    EXPECT_EQ(b.Text(1, 1, 2), "E1");
    EXPECT_EQ(b.E(3, 1), 3_d);
    EXPECT_EQ(b.Text(4, 1, static_cast<int>(row.fourth.size())), row.fourth);
    EXPECT_EQ(b.E(6, 1), row.sum);
    // In both rows the sum goes to E(6, 1) while E(4, 1) stays zero.
    EXPECT_TRUE(b.E(4, 1).IsZero());
  }
}

// Seven donations at size 6: positions 1 to 5 keep items 1 to 5, and position 6 carries the
// caption and sums items 6 and 7 into 13.
TEST(ElementLists, SixDonationsListFiveAndSumTheRest) {
  const calc::FamilyData family = Family(Numbered("OD", 7));
  ElementLists lists(family, "1");
  lists.F_VISULIN("1", "OD", 6, "OD");
  const ElementBuffers& b = lists.buffers();
  for (int p = 1; p <= 5; ++p) EXPECT_EQ(b.E(p, 1), Decimal::FromInt(p));
  EXPECT_EQ(b.A_TEXTO[6].substr(0, 20), "RESUMEN DE RESTANTES");
  EXPECT_EQ(b.E(6, 1), 13_d);
}

TEST(ElementLists, SizeOneSumsTheWholeSectionIntoTheThirdBuffer) {
  const calc::FamilyData family = Family(Numbered("C1", 3));
  ElementLists lists(family, "1");
  // At size 1 the three items 1, 2 and 3 are summed into E(3, 1) as 6.
  lists.F_VISULIN("1", "C1", 1, "C1");
  EXPECT_EQ(lists.buffers().E(3, 1), 6_d);
}

TEST(ElementLists, CommonItemCountsHalfForOneSpouseButKeepsItsCodes) {
  // A rented common flat (V5 use 1, V3 ownership percent 100, V1 income).
  const calc::FamilyData family = Family({
      Element(0, "B ", {{1, 1000.01_d}, {3, 100_d}, {5, 1_d}, {20, 50_d}}, "COMUN"),
      Element(1, "B ", {{1, 300_d}, {5, 2_d}}, "PROPIO"),
      Element(2, "B ", {{1, 999_d}, {5, 2_d}}, "SUYO"),
  });
  // With selection "1", declarant 0's item comes first labelled COMUN with VALOR1 halved, while
  // VALOR3, VALOR5 and VALOR20 are copied as they are; declarant 1's own item follows as DECLAR.
  ElementLists lists(family, "012");
  lists.F_IMPRLIN("1", "B ", 2, "1", 1);
  const ElementBuffers& b = lists.buffers();
  EXPECT_EQ(b.A_DECLA[1], "COMUN ");
  EXPECT_EQ(b.E(1, 1), 500.01_d);  // 1000.01 x 0.50, rounded half away from zero
  EXPECT_EQ(b.E(1, 3), 100_d);
  EXPECT_EQ(b.E(1, 5), 1_d);
  EXPECT_EQ(b.E(1, 20), 50_d);
  EXPECT_EQ(b.A_DECLA[2], "DECLAR");
  EXPECT_EQ(b.E(2, 1), 300_d);
  EXPECT_EQ(b.A_REGIM[3], "  ");  // the spouse's own item is not listed

  // The joint list names every owner and counts the common item whole.
  lists.F_IMPRLIN("012", "B ", 3, "1", 1);
  EXPECT_EQ(b.A_DECLA[1], "COMUN ");
  EXPECT_EQ(b.E(1, 1), 1000.01_d);
  EXPECT_EQ(b.A_DECLA[3], "CONYUG");

  // With digits set, the labels are single digits: "1" for the common item, "3" for the spouse's
  // and "0" for position 4.
  ElementLists digits(family, "012", /*digits=*/true);
  digits.F_IMPRLIN("012", "B ", 3, "1", 1);
  EXPECT_EQ(digits.buffers().A_DECLA[1], "1");
  EXPECT_EQ(digits.buffers().A_DECLA[3], "3");
  EXPECT_EQ(digits.buffers().A_DECLA[4], "0");
}

TEST(ElementLists, SubListFiltersPickTheirItems) {
  struct Row {
    const char* what;
    std::string section, filter;
    bool screen;  // F_VISULIN (size 3) instead of F_CONTAELE
    int expected;
  };
  // Four gains: c31 "0" and "8" with V19 1 and 2; and one "9".
  auto gain = [](char c31, int v19, int v30 = 0) {
    return Element(1, "F3", {{19, Decimal::FromInt(v19)}, {30, Decimal::FromInt(v30)}, {15, 1_d}},
                   calc::testing::TextWith(31, c31));
  };
  const calc::FamilyData family = Family(
      {gain('0', 1), gain('0', 2), gain('8', 2), gain('9', 1, 5), Element(1, "B ", {{5, 7_d}}),
       Element(1, "B ", {{5, 4_d}, {6, 1_d}}), Element(1, "B ", {{5, 1_d}})});
  // The counts follow the family above: two kind-0 gains (V19 1 and 2), one kind 8, one kind 9
  // with V30 5, and three B elements with V5 values 7, 4 (with V6 1) and 1. Filter "9" matches no
  // listed code, so all three B elements count.
  const Row rows[] = {
      {"F3 1: kind 0 with one transfer", "F3", "1", false, 1},
      {"F3 3 on paper: every kind 0", "F3", "3", false, 2},
      {"F3 3 on screen: kind 0 with several", "F3", "3", true, 1},
      {"F3 4 on paper leaves 0, 8 and 9 out", "F3", "4", false, 0},
      {"F3 5: kind 8", "F3", "5", false, 1},
      {"F3 6: kind 9", "F3", "6", false, 1},
      {"F3 7: V30 set", "F3", "7", false, 1},
      {"B 1: let, not use 6 or 7", "B ", "1", false, 2},
      {"B 2: the dwelling", "B ", "2", false, 1},
      {"B 3: uses 4 to 6", "B ", "3", false, 1},
      {"B 4: use 7", "B ", "4", false, 1},
      {"an unlisted code takes the whole section", "B ", "9", false, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ElementLists lists(family, "1");
    if (row.screen) {
      lists.F_VISULIN("1", row.section, 3, row.filter);
      int n = 0;
      // On screen the count is the number of positions 1 to 3 whose A_REGIM marker is not two
      // blanks.
      for (int p = 1; p <= 3; ++p) n += lists.buffers().A_REGIM[p] != "  ";
      EXPECT_EQ(n, row.expected);
    } else {
      // At size 1 the sheet count equals the number of matching items.
      EXPECT_EQ(lists.F_CONTAELE("1", row.section, 1, row.filter), row.expected);
    }
  }
}

TEST(ElementLists, PerDeclarantSumsEachSpouseWithHalfTheCommonItems) {
  const calc::FamilyData family = Family({
      Element(0, "C1", {{1, 101_d}}, "COMUN"),
      Element(1, "C1", {{1, 10_d}}, "UNO"),
      Element(1, "C1", {{1, 20_d}}, "DOS"),
      Element(4, "C1", {{1, 7_d}}, "HIJO"),
  });
  // Declarant 0's 101 is split as 50.50 to declarant 1 and 50.50 to declarant 2, and declarant 4
  // has 7 alone. Three declarant rows at size 2 make two sheets.
  ElementLists lists(family, "0124");
  EXPECT_EQ(lists.F_CONTADEC("0124", "C1", 2, "C1"), 2);  // 1, 2 (common half), 4
  lists.F_IMPRDEC("0124", "C1", 2, "C1", 1);
  const ElementBuffers& b = lists.buffers();
  EXPECT_EQ(b.A_DECLA[1], "DECLAR");
  EXPECT_EQ(b.E(1, 1), 80.5_d);  // 50.50 + 10 + 20
  // The text of position 1 comes out as DOS, declarant 1's second own item.
  EXPECT_EQ(b.Text(1, 1, 3), "DOS");
  EXPECT_EQ(b.A_DECLA[2], "CONYUG");
  EXPECT_EQ(b.E(2, 1), 50.5_d);
  lists.F_IMPRDEC("0124", "C1", 2, "C1", 2);
  EXPECT_EQ(b.A_DECLA[1], "HIJO 2");
  EXPECT_EQ(b.E(1, 1), 7_d);
  // The family has no F2 elements, so filter "1" finds nothing and the count is 0.
  EXPECT_EQ(lists.F_CONTADEC("0124", "F2", 2, "1"), 0);
}

TEST(ElementLists, DeductionBaseIsKeptWhenItGivesTheDeduction) {
  struct Row {
    Decimal base, deduction, rate, expected;
  };
  const Row rows[] = {
      {1000_d, 150_d, 0.15_d, 1000_d},  // 1000 x 0.15 = 150: the base stands
      {999_d, 150_d, 0.15_d, 1000_d},   // 149.85: the base follows the deduction
      {0_d, 10.05_d, 0.1005_d, 100_d},
  };
  for (const Row& row : rows) {
    // The base is kept when base x rate equals the deduction; otherwise the result is deduction /
    // rate, so 150 / 0.15 = 1000, and with base 0, 10.05 / 0.1005 = 100.
    EXPECT_EQ(F_BAS_DE(row.base, row.deduction, row.rate), row.expected) << row.base.ToString();
  }
}

}  // namespace
}  // namespace tribolex::shell
