#include <gtest/gtest.h>

#include "entry/element_text.h"
#include "entry/employment_rules.h"
#include "entry/income_sections.h"
#include "shell/import_record.h"

namespace tribolex::entry {
namespace {

using namespace tribolex::decimal_literals;
using shell::ImportTableName;
using shell::ParseImportLine;

TEST(IncomeSections, EveryMenuOptionMapsToOneSection) {
  // Every two-character piece of the option list but "- " names a section,
  // and menu and stored codes round-trip.
  int known = 0;
  for (size_t i = 0; i < kIncomeOptions.size(); i += 2) {
    std::string_view code = kIncomeOptions.substr(i, 2);
    if (code == "- ") continue;
    const IncomeSection* s = FindSectionByMenu(code);
    ASSERT_NE(s, nullptr) << code;
    EXPECT_EQ(FindSectionByStored(s->stored), s) << code;
    ++known;
  }
  EXPECT_EQ(known, 27);  // 26 sections, "E5" twice
  EXPECT_EQ(FindSectionByMenu("B1")->stored, "C1");
  EXPECT_EQ(FindSectionByMenu("A ")->amounts, 18);
  EXPECT_EQ(FindSectionByMenu("ZZ"), nullptr);
  EXPECT_EQ(MarkLines().size(), IncomeSections().size());
}

TEST(ElementText, RebuildJoinsSubfieldsInTheSectionsOrder) {
  struct Case {
    const char* code;
    std::vector<std::string> sub;
    std::string expected;  // before padding to 70
  } cases[] = {
      // every other section: in order
      {"A ", {"ACME", "1", "REF", " ", "1"}, "ACME1REF 1"},
      // "B ": 3, 1, 2, blank, 4
      {"B ", {"CALLE", "X", "12", "Z"}, "12CALLEX Z"},
      // "B " with an empty sub-field 1: sub-field 3 becomes two blanks
      {"B ", {"     ", "X", "12", "Z"}, "       X Z"},
      // "D1"/"D2": 1, 2, 3, 6, 5, 4, 7
      {"D1", {"a", "b", "c", "d", "e", "f", "g"}, "abcfedg"},
      // "D5": 1, 14, 12, 13, 2..11
      {"D5",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E"},
       "1ECD23456789AB"},
  };
  for (const Case& c : cases) {
    std::string got = RebuildTexto(c.code, c.sub);
    EXPECT_EQ(got.size(), 70u);
    EXPECT_EQ(got, PadTo(c.expected, 70)) << c.code;
  }
  EXPECT_EQ(RebuildTexto("A ", {std::string(80, 'X')}), std::string(70, 'X'));
}

TEST(ElementText, SplitAndLeftAlign) {
  std::string texto = PadTo("EMPRESA SA", 30) + "2" + PadTo("REF-1", 20) + "K" + "1";
  auto sub = SplitTexto(texto, kEmploymentLayout);
  ASSERT_EQ(sub.size(), 5u);
  EXPECT_EQ(sub[0], PadTo("EMPRESA SA", 30));
  EXPECT_EQ(sub[1], "2");
  EXPECT_EQ(sub[3], "K");
  EXPECT_EQ(sub[4], "1");
  EXPECT_EQ(RebuildTexto("A ", sub), PadTo(texto, 70));
  EXPECT_EQ(LeftAlign("   PEREZ  ", 8), "PEREZ   ");
  EXPECT_EQ(LeftAlign("", 3), "   ");
}

TEST(ElementText, ImportedDescriptionIsAdapted) {
  // D1: characters 28..33 lose leading blanks; a "." goes to position 31.
  std::string in = PadTo("ACTIVIDAD", 27) + "  1234" + "ABCDEFG" + std::string(30, 'Z');
  std::string d1 = AdaptImportedTexto("D1", in);
  EXPECT_EQ(d1, PadTo(PadTo("ACTIVIDAD", 27) + "123" + "." + "4 " + "DEFG", 70));
  // Already a "." at 31: nothing inserted.
  std::string dotted = PadTo("X", 27) + "123.45" + "ABCDEFG";
  EXPECT_EQ(AdaptImportedTexto("D4", dotted), PadTo(dotted, 70));
  // D5: position 19 blanked.
  std::string d5 = AdaptImportedTexto("D5", std::string(40, 'Q'));
  EXPECT_EQ(d5[18], ' ');
  EXPECT_EQ(d5[17], 'Q');
  EXPECT_EQ(AdaptImportedTexto("A ", "ABC"), PadTo("ABC", 70));
}

std::string Amount(const char* text) {
  return PadTo(std::string(13 - strlen(text), ' ') + text, 13);
}

std::string ImportLine(const char* numero, const char* texto, const char* first_amount) {
  std::string line = PadTo(std::string(4 - strlen(numero), ' ') + numero, 4) + PadTo(texto, 60);
  line += Amount(first_amount);
  for (int i = 1; i < 31; ++i) line += Amount(i == 30 ? "-7.5" : "");
  return line;
}

TEST(ImportRecord, ParsesAWellFormedLine) {
  auto r = ParseImportLine(ImportLine("12", "TALLER", "1234.56") + "\r");
  ASSERT_TRUE(r.ok()) << r.status().message();
  EXPECT_EQ(r->numero, 12);
  EXPECT_EQ(r->texto, PadTo("TALLER", 70));
  EXPECT_EQ(r->valores[0], 1234.56_d);
  EXPECT_EQ(r->valores[1], 0_d);
  EXPECT_EQ(r->valores[30], -7.5_d);
  EXPECT_EQ(ImportTableName("D5"), "AGREM17");
  EXPECT_EQ(ImportTableName("A "), "");
}

TEST(ImportRecord, MalformedLinesAreRefusedWithAReason) {
  struct Case {
    std::string line;
    const char* reason;
  } cases[] = {
      {ImportLine("12", "X", "1").substr(0, 100), "expected"},
      {ImportLine("12", "X", "12,5"), "amount 1"},
      {ImportLine("1x", "X", "1"), "NUMERO"},
      {ImportLine("", "X", "1"), "NUMERO"},
      {ImportLine("0", "X", "1"), "NUMERO"},
  };
  for (const Case& c : cases) {
    auto r = ParseImportLine(c.line);
    ASSERT_FALSE(r.ok()) << c.reason;
    EXPECT_TRUE(r.status().IsInvalidArgument());
    EXPECT_NE(r.status().message().find(c.reason), std::string::npos) << r.status().message();
  }
}

Amounts Zero() { return Amounts(kEmploymentAmounts); }

TEST(EmploymentRules, DerivedEntriesFollowTheirSources) {
  Amounts a = Zero();
  a[6] = 100_d;  // entry 7
  a[7] = 30_d;   // entry 8
  EXPECT_EQ(TrabLeaveAmount(8, a), 9);
  EXPECT_EQ(a[8], 30_d);
  a[7] = 33_d;
  a[6] = 100.01_d;
  TrabLeaveAmount(7, a);
  EXPECT_EQ(a[8], 33_d);                  // 33.0033 rounds to 33.00
  a[0] = 50_d, a[2] = 10_d, a[13] = 5_d;  // entries 1, 3, 14
  a[4] = 999_d;                           // typed over entry 5
  EXPECT_EQ(TrabLeaveAmount(4, a), 0);
  EXPECT_EQ(a[4], 999_d);  // survives until a source is left
  EXPECT_EQ(TrabLeaveAmount(14, a), 5);
  EXPECT_EQ(a[4], 55_d);

  std::vector<std::string> sub = {"X", " ", " ", " ", "1"};
  TrabLeaveText(5, sub, a);
  EXPECT_EQ(a[14], 1_d);
  sub[4] = " ";
  TrabLeaveText(1, sub, a);
  EXPECT_EQ(a[14], 1_d);  // only sub-fields 4 and 5 touch it
  TrabLeaveText(5, sub, a);
  EXPECT_EQ(a[14], 0_d);
}

TEST(EmploymentRules, ExpenseCapsPerElementAndOnTheTotals) {
  EXPECT_TRUE(ExpenseWithinCap(12, 500_d));
  EXPECT_FALSE(ExpenseWithinCap(12, 500.01_d));
  EXPECT_TRUE(ExpenseWithinCap(13, 300_d));
  EXPECT_FALSE(ExpenseWithinCap(13, 300.01_d));
  EXPECT_TRUE(ExpenseWithinCap(11, 99999_d));

  Amounts sums = Zero();
  sums[3] = 20000_d;  // 4
  sums[4] = 100_d;    // 5
  sums[5] = 50_d;     // 6
  sums[16] = 10_d;    // 17
  sums[17] = 20_d;    // 18
  sums[8] = 30_d;     // 9
  sums[9] = 1000_d;   // 10
  sums[11] = 800_d;   // 12: two payers of 400
  sums[12] = 350_d;   // 13
  EmploymentSummary s = SummarizeSums(sums);
  EXPECT_EQ(s.shown[11], 500_d);
  EXPECT_EQ(s.shown[12], 300_d);
  EXPECT_EQ(s.totals.full_income, 20150_d);
  EXPECT_EQ(s.totals.expenses, 1800_d);
  EXPECT_EQ(s.totals.net, 18350_d);
  EXPECT_EQ(ElementTotals(sums).expenses, 2150_d);  // uncapped per element
}

}  // namespace
}  // namespace tribolex::entry
