// The form pages on paper: where the writer puts each kind of value, the
// sheets of a page, and the pages of a sample return against golden files.

#include "print/paper_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calc/liquidate.h"
#include "print/exchange_record.h"
#include "print/ren_file.h"
#include "sample_folder.h"
#include "support/golden.h"

namespace tribolex::print {
namespace {

Decimal D(const char* text) { return *Decimal::Parse(text); }

// The printed bytes of a sheet holding what `write` places.
std::string Printed(const std::function<void(ExchangeRecord&)>& write) {
  PaperForm paper;
  ExchangeRecord r("16000", ' ', &paper);
  write(r);
  EXPECT_EQ(r.Close(), "");
  return paper.Bytes();
}

struct PaperCase {
  const char* name;
  std::function<void(ExchangeRecord&)> write;
  std::string expected;  // the sheet's bytes
};

TEST(PaperFormTest, EachValueGoesToItsPlaceInThePictureOfItsKind) {
  const PaperCase kCases[] = {
      {"an amount at row 2, column 3 counted from 1",
       [](auto& r) {
         r.Amount(D("1234.56"), {2, 3});
       },
       "\r\n     1,234.56\r\n\f"},
      {"the largest amount with the separator",
       [](auto& r) {
         r.Amount(D("999999.99"), {1, 1});
       },
       " 999,999.99\r\n\f"},
      {"a larger one without it",
       [](auto& r) {
         r.Amount(D("1000000.00"), {1, 1});
       },
       " 1000000.00\r\n\f"},
      {"a negative amount",
       [](auto& r) {
         r.Amount(D("-5"), {1, 1});
       },
       "      -5.00\r\n\f"},
      {"a zero amount prints nothing",
       [](auto& r) {
         r.Amount(Decimal(), {1, 1});
       },
       "\f"},
      {"a field without place prints nothing", [](auto& r) { r.Amount(D("7")); }, "\f"},
      {"a blank text prints nothing",
       [](auto& r) {
         r.Text("   ", 10, {1, 1});
       },
       "\f"},
      {"a text as it is, not normalised",
       [](auto& r) {
         r.Text("Muñoz", 3, {1, 2});
       },
       " Muñoz\r\n\f"},
      {"a code number with its zeros",
       [](auto& r) {
         r.Number(int64_t{8001}, 5, {1, 1});
       },
       "08001\r\n\f"},
      {"a rate scaled by 100 with two decimals",
       [](auto& r) {
         r.Number(D("1550"), 4, {1, 1, 2});
       },
       "15.50\r\n\f"},
      {"a date",
       [](auto& r) {
         r.DateField(Date{1984, 3, 15}, {1, 1});
       },
       "15/03/1984\r\n\f"},
      {"an empty date prints nothing",
       [](auto& r) {
         r.DateField(Date{}, {1, 1});
       },
       "\f"},
      {"a code of zeros is empty",
       [](auto& r) {
         r.Code("0", 1, {1, 1});
       },
       "\f"},
      {"a mark of the paper form",
       [](auto& r) {
         r.PaperOnly("X", {1, 4});
       },
       "   X\r\n\f"},
      {"a later value over an earlier one",
       [](auto& r) {
         r.Code("ABCDEF", 6, {1, 1});
         r.Code("xy", 2, {1, 3});
       },
       "ABxyEF\r\n\f"},
  };
  for (const PaperCase& c : kCases) EXPECT_EQ(Printed(c.write), c.expected) << c.name;
}

TEST(PaperFormTest, PlacesLeaveTheFilingRecordUnchanged) {
  auto write = [](ExchangeRecord& r, bool placed) {
    r.Amount(D("12.5"), placed ? Place{3, 4} : Place{});
    r.Text("calle", 8, placed ? Place{1, 1} : Place{});
    r.Number(D("7"), 2, placed ? Place{2, 2} : Place{});
    r.DateField(Date{2017, 1, 2}, placed ? Place{4, 1} : Place{});
    r.PaperOnly("X", {5, 5});
  };
  ExchangeRecord plain("04000");
  ExchangeRecord placed("04000");
  write(plain, false);
  write(placed, true);
  EXPECT_EQ(placed.Close(), plain.Close());
  EXPECT_EQ(placed.Close(),
            "<T10004000> 0000000001250CALLE   070201"
            "2017</T10004000>");
}

TEST(PaperFormTest, EachSheetIsAPrintedPageWithTheHeading) {
  PaperForm paper({{0, 0, "  7/ 1"}});
  {
    ExchangeRecord first("04000", ' ', &paper);
    first.Amount(D("1"), {3, 10});
    // A second record of the same sheet (as the identification page's).
    ExchangeRecord same("02000", ' ', &paper);
    same.Amount(D("2"), {2, 10});
    ExchangeRecord next("04000", 'C', &paper);
    next.Amount(D("3"), {2, 10});
  }
  EXPECT_EQ(paper.sheets(), 2);
  EXPECT_EQ(paper.Bytes(),
            "  7/ 1\r\n"
            "                2.00\r\n"
            "                1.00\r\n\f"
            "  7/ 1\r\n"
            "                3.00\r\n\f");
  // A page without any value still prints its heading.
  EXPECT_EQ(PaperForm({{0, 0, "  7/ 1"}}).Bytes(), "  7/ 1\r\n\f");
}

// Every page of the ordinary form of sample `number`, declaration `digit`,
// as the printer gets it (each page after a line naming it, for review).
std::string AllPages(int number, char digit) {
  const calc::FamilyData family = testing::LoadSample(number);
  calc::Liquidation liq;
  const std::string own = calc::OwnDeclarants(family);
  calc::Liquidate(
      digit == '0' ? calc::ReturnScope::Joint(own) : calc::ReturnScope::Individual(own, digit),
      family, liq);
  const RenDeclaration decl = DeclarationOf(family, digit, liq);
  const std::string codes = "1 2 3 4 5 6 7 8 9 1011121314151617181920D S ";
  std::string out;
  for (size_t i = 0; i < codes.size(); i += 2) {
    PaperForm paper({{0, 0, "page " + codes.substr(i, 2)}});
    PrintRenPage(decl, codes.substr(i, 2), 'O', Date{2018, 5, 9}, paper);
    out += paper.Bytes();
  }
  return out;
}

// The golden files hold the printer's bytes.
TEST(PaperFormTest, TheOrdinaryFormOfSampleReturnsMatchesItsGoldenFile) {
  struct Row {
    int family;
    char digit;
    const char* golden;
  };
  const Row rows[] = {
      {1, '1', "paper_family1_pages.txt"},  // an employee who pays
      {2, '0', "paper_family2_pages.txt"},  // a couple's joint return with two children
      {4, '0', "paper_family4_pages.txt"},  // a joint return of common property
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.golden);
    ::tribolex::testing::ExpectGolden(AllPages(row.family, row.digit), "tests/print/golden",
                                      row.golden);
  }
}

TEST(PaperFormTest, ThePagesOfTheCompoundFormPutTheIdentificationWhereItBelongs) {
  const std::string pages = AllPages(1, '1');
  std::vector<std::string> lines;
  std::string line;
  for (char ch : pages.substr(0, pages.find('\f'))) {
    if (ch == '\n') {
      lines.push_back(line.substr(0, line.size() - 1));
      line.clear();
    } else {
      line += ch;
    }
  }
  ASSERT_GE(lines.size(), 48u);
  // The identity number at row 11 column 6, the street at 14,3, the town
  // at 15,3 and the province's number at 15,37, the region at 48,33.
  EXPECT_EQ(lines[10].substr(5, 9), "50712345J");
  // The name beside it, at column 17.
  EXPECT_EQ(lines[10].substr(16, 20), "ROMERO VIDAL, SERGIO");
  EXPECT_EQ(lines[13].substr(2, 6), "ALCALA");
  EXPECT_EQ(lines[14].substr(2, 6), "MADRID");
  EXPECT_EQ(lines[14].substr(36, 2), "28");
  EXPECT_EQ(lines[47].substr(32, 2), "12");
  // An individual return: the "X" of box 1 at 29,64.
  EXPECT_EQ(lines[28].substr(63, 1), "X");
}

// The lines of the first sheet of `bytes`, without their CR.
std::vector<std::string> SheetLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (char ch : bytes.substr(0, bytes.find('\f'))) {
    if (ch == '\n') {
      lines.push_back(line.substr(0, line.size() - 1));
      line.clear();
    } else {
      line += ch;
    }
  }
  return lines;
}

struct Item {
  const char* section;
  std::string text;
  std::initializer_list<std::pair<int, const char*>> values;
};

// Declarant 1 of sample 1 with `items` added, computed.
struct Computed {
  calc::FamilyData family;
  calc::Liquidation liq;
  RenDeclaration decl;

  explicit Computed(std::initializer_list<Item> items) : family(WithItems(items)) {
    calc::Liquidate(calc::ReturnScope::Individual(calc::OwnDeclarants(family), '1'), family, liq);
    decl = DeclarationOf(family, '1', liq);
  }
  static calc::FamilyData WithItems(std::initializer_list<Item> items) {
    const calc::FamilyData sample = testing::LoadSample(1);
    std::vector<store::Record> renta;
    for (int d = 0; d <= 9; ++d) {
      for (const store::Record& e : sample.Elements(d)) renta.push_back(e);
    }
    const store::Record like = renta.front();
    for (const Item& i : items)
      renta.push_back(testing::Element(like, 1, i.section, i.text, i.values));
    return calc::FamilyData(sample.lista(), std::move(renta));
  }
  // The first sheet of page `code` of form class `form_class`, line by line.
  std::vector<std::string> Page(const char* code, char form_class) const {
    PaperForm paper;
    PrintRenPage(decl, code, form_class, Date{2018, 5, 9}, paper);
    return SheetLines(paper.Bytes());
  }
};

// The 11 characters of an amount printed at `row`, `col` (from 1).
std::string AmountAt(const std::vector<std::string>& lines, int row, int col) {
  const size_t r = static_cast<size_t>(row - 1), c = static_cast<size_t>(col - 1);
  return r < lines.size() && lines[r].size() >= c + 11 ? lines[r].substr(c, 11) : "";
}

TEST(PaperFormTest, TheGainAndRegionalPagesPlaceTheirTotals) {
  const Computed c({
      {"F3",
       testing::At({{1, "FONDO ABC"}, {31, "8"}}),
       {{1, "5000.00"}, {2, "4000.00"}, {15, "1000.00"}}},
      {"F3",
       testing::At({{1, "CUADRO"}, {31, "4"}}),
       {{1, "3000.00"}, {2, "2000.00"}, {11, "1000.00"}, {15, "700.00"}, {20, "12"}}},
      {"DA", testing::At({{1, "GUARDERIA"}}), {{1, "50.00"}, {2, "60.00"}}},
  });
  // Page 9: the funds' gain totalled at row 20.
  EXPECT_EQ(AmountAt(c.Page("9 ", 'O'), 20, 64), "   1,000.00");
  // Page 10: the gain of the other assets at row 31.
  EXPECT_EQ(AmountAt(c.Page("10", 'O'), 31, 64), "     700.00");
  // Page 20: the family's own region's amounts from row 8.
  const auto regional = c.Page("20", 'O');
  EXPECT_EQ(AmountAt(regional, 8, 64), "      50.00");
  EXPECT_EQ(AmountAt(regional, 9, 64), "      60.00");
  EXPECT_EQ(AmountAt(regional, 10, 64), "");
}

TEST(PaperFormTest, TheSimplifiedFormTotalsItsGainItemsAndListsEachDeductionWithItsBase) {
  // A prize, other gains, a rented dwelling and a donation.
  const Computed c({
      {"F2", testing::At({{1, "PREMIO"}}), {{12, "1000.00"}, {19, "200.00"}, {6, "50.00"}}},
      {"OD", testing::At({{1, "CASERO PEREZ"}}), {{6, "4800.00"}}},
      {"OD", testing::At({{1, "CRUZ ROJA"}}), {{11, "150.00"}}},
  });
  const calc::Liquidation& liq = c.liq;
  auto page = [&](const char* code) { return c.Page(code, 'S'); };
  auto at = AmountAt;
  // Page 3: the gains totalled from row 50 in the amounts column; nothing
  // for the losses none of the items has.
  const auto three = page("3 ");
  EXPECT_EQ(at(three, 50, 64), "   1,000.00");
  EXPECT_EQ(at(three, 52, 64), "   1,000.00");
  EXPECT_EQ(at(three, 53, 64), "     200.00");
  EXPECT_EQ(at(three, 54, 64), "      50.00");
  EXPECT_EQ(at(three, 55, 64), "");
  // Page 5: the rent paid (row 57) and the donation (row 61) at column 50,
  // each beside the deduction it gives.
  const auto five = page("5 ");
  EXPECT_EQ(at(five, 57, 50), "   4,800.00");
  EXPECT_EQ(at(five, 61, 50), "     150.00");
  EXPECT_EQ(at(five, 57, 64), liq.A_LIQUI[48].IsZero() ? "" : PaperAmount(liq.A_LIQUI[48]));
  ASSERT_FALSE(liq.A_LIQUI[49].IsZero());
  EXPECT_EQ(at(five, 61, 64), PaperAmount(liq.A_LIQUI[49]));
}

}  // namespace
}  // namespace tribolex::print
