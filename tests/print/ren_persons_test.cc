// The persons of the filing file: the children, the other parent and the
// ascendants of 02000, the protected estates and pensions of 15000, the
// family deductions of 17000, and the earlier return of 18000; and the
// amounts of earlier years still pending (29000 to 31000).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "calc/liquidate.h"
#include "print/ren_file.h"
#include "print/ren_validator.h"
#include "print/sample_folder.h"
#include "shell/plan_allocation.h"

namespace tribolex::print {
namespace {

using testing::At;
using testing::BoxAmount;
using testing::Element;
using testing::RecordField;
using testing::ValidateRenFile;

const RenEnvelope kEnvelope{"E", "1.00", "B12345678"};

// An amount as the file writes it: cents in 13 digits, "N" first when
// negative.
std::string Amount(const Decimal& d) {
  const bool negative = d < Decimal();
  const std::string cents = ((negative ? -d : d) * Decimal::FromInt(100)).ToString(0);
  const size_t width = negative ? 12 : 13;
  return (negative ? "N" : "") + std::string(width - cents.size(), '0') + cents;
}

struct Return {
  calc::FamilyData family;
  calc::Liquidation liq;
  std::string file;
};

Return Prepare(calc::FamilyData family, char digit, std::string_view mode = "NO") {
  Return r{std::move(family), {}, {}};
  const std::string own = calc::OwnDeclarants(r.family);
  const calc::ReturnScope scope =
      digit == '0' ? calc::ReturnScope::Joint(own) : calc::ReturnScope::Individual(own, digit);
  calc::Liquidate(scope, r.family, r.liq, mode);
  r.file = BuildRenFile(kEnvelope, DeclarationOf(r.family, digit, r.liq));
  const auto faults = ValidateRenFile(r.file);
  EXPECT_TRUE(faults.empty()) << faults.front();
  return r;
}

// Sample couple 2 with the first child living with the declarant and
// related to the joint return, the second (of unmarried parents) with the
// spouse and deceased in June, a further descendant who gives no right
// ("-"), a grandmother living with the declarant and two other taxpayers,
// and a parent without a tax number.
calc::FamilyData FamilyWithRelatives() {
  calc::FamilyData family = testing::LoadSample(2);
  for (store::Record& r : family.mutable_lista()) {
    if (r.GetNumber("DECLANUM").IntegerPart() != 0) continue;
    for (const auto& [field, value] :
         std::vector<std::pair<const char*, const char*>>{{"HIJO1CON", "1"},
                                                          {"HIJO1DIS", "2"},
                                                          {"HIJO1CLA", "+"},
                                                          {"HIJO2CON", "2"},
                                                          {"HIJO2FAM", "3"},
                                                          {"OTRO1NOM", "LOPEZ ABUELA, ROSA"},
                                                          {"OTRO1FAM", "5"},
                                                          {"OTRO1CON", "1"},
                                                          {"OTRO1DIS", "1"},
                                                          {"OTRO2NOM", "NIETO SIN DERECHO"},
                                                          {"OTRO2FAM", "1"},
                                                          {"OTRO2CON", "-"},
                                                          {"CUSTODNIF", "NO TIENE"},
                                                          {"CUSTODNOM", "GOMEZ PADRE, LUIS"}}) {
      EXPECT_TRUE(r.SetText(field, value).ok()) << field;
    }
    EXPECT_TRUE(r.SetNumber("OTRO1RED", Decimal::FromInt(2)).ok());
    EXPECT_TRUE(r.SetDate("OTRO1NAC", Date{1940, 1, 1}).ok());
    EXPECT_TRUE(r.SetDate("HIJO2FAL", Date{2017, 6, 1}).ok());
  }
  return family;
}

TEST(RenPersonsTest, ChildrenParentsAndAscendantsAreListedForEachSpouse) {
  struct Case {
    char digit;
    const char* first_link;   // the child living with the declarant
    const char* second_link;  // the child of unmarried parents, with the spouse
    const char* related;      // the joint return's first child
    const char* grandmother;  // her link and cohabitation, or blank: not listed
  };
  const Case kCases[] = {{'0', "100", "401", "27845193J", "13"},
                         {'1', "100", "401", "         ", "13"},
                         {'2', "200", "301", "         ", "  "}};
  for (const Case& k : kCases) {
    SCOPED_TRACE(std::string("declarant ") + k.digit);
    const Return r = Prepare(FamilyWithRelatives(), k.digit);
    EXPECT_EQ(RecordField(r.file, "02000", 13, 9), "27845193J");
    EXPECT_EQ(RecordField(r.file, "02000", 22, 24), "MARTINEZ SANCHEZ, PABLO ");
    EXPECT_EQ(RecordField(r.file, "02000", 82, 8), "11042010");
    EXPECT_EQ(RecordField(r.file, "02000", 98, 5), std::string("2") + k.first_link + " ");
    EXPECT_EQ(RecordField(r.file, "02000", 188, 5), std::string("0") + k.second_link + " ");
    // The third slot is empty: the descendant without right is left out.
    EXPECT_EQ(RecordField(r.file, "02000", 193, 90),
              std::string(69, ' ') + std::string(17, '0') + " 00 ");
    // Child 2 (slot 2) died on 1 June.
    EXPECT_EQ(RecordField(r.file, "02000", 1093, 20), "0201062017" + std::string(10, '0'));
    EXPECT_EQ(RecordField(r.file, "02000", 1113, 9), k.related);
    // The other parent has no tax number: his name and the mark.
    EXPECT_EQ(RecordField(r.file, "02000", 1149, 9), std::string(9, ' '));
    EXPECT_EQ(RecordField(r.file, "02000", 1158, 17), "GOMEZ PADRE, LUIS");
    EXPECT_EQ(RecordField(r.file, "02000", 1218, 1), "1");
    const bool listed = std::string(k.grandmother) != "  ";
    EXPECT_EQ(RecordField(r.file, "02000", 1462, 18),
              listed ? "LOPEZ ABUELA, ROSA" : std::string(18, ' '));
    EXPECT_EQ(RecordField(r.file, "02000", 1522, 11),
              listed ? std::string("010119401") + k.grandmother : "000000000  ");
  }
}

// Further items of the couple: a protected estate of the declarant's, a
// pension to a former spouse, two disabled descendants (two sheets), a
// large family, and the receipt of an earlier return to rectify.
calc::FamilyData FamilyWithDeductions() {
  const calc::FamilyData sample = testing::LoadSample(2);
  std::vector<store::Record> renta;
  for (int d = 0; d <= 9; ++d) {
    for (const store::Record& e : sample.Elements(d)) renta.push_back(e);
  }
  const store::Record like = renta.front();
  renta.push_back(
      Element(like, 1, "J1", At({{1, "PATRIMONIO HIJO"}, {46, "87654321X"}}), {{26, "1000.00"}}));
  renta.push_back(Element(like, 1, "J2", At({{1, "EXCONYUGE LOPEZ"}}), {{1, "6000.00"}}));
  renta.push_back(Element(like, 1, "J4", At({{1, "HIJA DISCAP"}, {31, "4"}, {32, "12345678Z"}}),
                          {{1, "1200.00"}, {6, "2"}, {18, "364"}}));
  renta.push_back(Element(like, 2, "J4", At({{1, "HIJO DISCAP"}, {31, "4"}, {32, "23456789D"}}),
                          {{1, "600.00"}, {6, "1"}, {17, "31"}, {18, "364"}}));
  renta.push_back(Element(like, 1, "J4", At({{1, "TITULO 28/123456"}, {31, "2"}}),
                          {{1, "1200.00"}, {18, "364"}}));
  renta.push_back(Element(like, 1, "DC", At({{34, "1001234567890"}}), {}));
  return calc::FamilyData(sample.lista(), std::move(renta));
}

TEST(RenPersonsTest, FamilyDeductionsAndBaseReductionsNameTheirPersons) {
  const Return r = Prepare(FamilyWithDeductions(), '0');
  const auto& L = r.liq.A_LIQUI;
  // 15000: the protected estate of the declarant (relationship 2) with the
  // disabled person's number; the pension's receiver by name.
  EXPECT_EQ(RecordField(r.file, "15000", 13, 10), "287654321X");
  EXPECT_FALSE(r.liq.A_PLAN0[1].IsZero());
  EXPECT_EQ(RecordField(r.file, "15000", 23, 13), Amount(r.liq.A_PLAN0[1]));
  EXPECT_EQ(RecordField(r.file, "15000", 98, 35),
            "2EXCONYUGE LOPEZ     1" + Amount(Decimal::FromInt(6000)));
  // 17000: the first disabled descendant, the dates of the year, two
  // persons with the right, nobody who gave up the deduction.
  EXPECT_EQ(RecordField(r.file, "17000", 286, 42), "12345678ZHIJA DISCAP    010120173112201702");
  EXPECT_EQ(RecordField(r.file, "17000", 328, 20),
            "2" + std::string(9, ' ') + "2" + std::string(9, ' '));
  EXPECT_EQ(RecordField(r.file, "17000", 348, 13), Amount(Decimal::FromInt(1200)));
  // The large family of general category.
  EXPECT_EQ(RecordField(r.file, "17000", 480, 32), "TITULO 28 123456              10");
  EXPECT_EQ(BoxAmount(r.file, "17000", "0609")->ToString(2), L[214].ToString(2));
  EXPECT_EQ(BoxAmount(r.file, "17000", "0620")->ToString(2), L[220].ToString(2));
  // The second descendant on a continuation sheet, its amounts of the
  // return as zeros there.
  const size_t second = r.file.find("<T10017000>C");
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(r.file.substr(second + 12, 21 * 13), std::string(21 * 13, '0'));
  EXPECT_EQ(r.file.substr(second + 285, 42), "23456789DHIJO DISCAP    010220173112201701");
  // 18000: the rectification of the earlier return by its receipt.
  EXPECT_EQ(RecordField(r.file, "18000", 52, 39), std::string(39, '0'));
  EXPECT_EQ(RecordField(r.file, "18000", 117, 13), Amount(L[220] - L[143]));
  EXPECT_EQ(RecordField(r.file, "18000", 130, 13), "1001234567890");
}

// Without an earlier return's receipt the result before goes in as a
// complementary return's and the rectification boxes stay empty.
TEST(RenPersonsTest, AReturnWithoutReceiptIsNoRectification) {
  const Return r = Prepare(testing::LoadSample(2), '0');
  EXPECT_EQ(RecordField(r.file, "18000", 91, 52), std::string(52, '0'));
  EXPECT_EQ(RecordField(r.file, "18000", 143, 34), std::string(34, ' '));
  EXPECT_EQ(r.file.find("<T10017000>C"), std::string::npos);
}

Decimal Field(const std::string& file, const char* code, int pos) {
  return *Decimal::Parse(RecordField(file, code, pos, 13)) / Decimal::FromInt(100);
}

// Sample 1 (a single employee) with negative balances of the general base
// of 2013 and 2014, negative general bases of the same years, general
// gains of this year to offset them, and pension contributions with the
// excesses of 2012 and 2013.
TEST(RenPersonsTest, PendingAmountsAreAppliedOldestYearFirst) {
  const calc::FamilyData sample = testing::LoadSample(1);
  std::vector<store::Record> renta;
  for (const store::Record& e : sample.Elements(1)) renta.push_back(e);
  const store::Record like = renta.front();
  renta.push_back(
      Element(like, 1, "F4", At({{1, "SALDOS ANTERIORES"}}),
              {{7, "1200.00"}, {23, "1000.00"}, {24, "500.00"}, {27, "300.00"}, {28, "200.00"}}));
  renta.push_back(Element(like, 1, "J1", At({{1, "PLAN DE PENSIONES"}}),
                          {{1, "1000.00"}, {2, "500.00"}, {3, "400.00"}}));
  // Computed with each reduction itemised, as the direct preparation does.
  const Return r = Prepare(calc::FamilyData(sample.lista(), std::move(renta)), '1', "SI");
  const auto& L = r.liq.A_LIQUI;
  struct Block {
    const char* code;
    int at;          // the first year's balance
    Decimal oldest;  // the balances of the two oldest years
    Decimal next;
    Decimal applied;  // the total the computation applied
  };
  const shell::PlanAllocation plans = shell::F_PLANGEN(r.liq);
  const Block kBlocks[] = {
      {"29000", 385, Decimal::FromInt(1000), Decimal::FromInt(500), L[207] - L[145]},
      {"31000", 210, Decimal::FromInt(300), Decimal::FromInt(200), L[150]},
      {"30000", 171, Decimal::FromInt(500), Decimal::FromInt(400), plans.Allocated(1, 1)}};
  for (const Block& b : kBlocks) {
    SCOPED_TRACE(b.code);
    ASSERT_GT(b.applied, Decimal());  // something was applied
    EXPECT_EQ(RecordField(r.file, b.code, b.at - 1, 1), "2");
    EXPECT_EQ(Field(r.file, b.code, b.at), b.oldest);
    const Decimal first = Field(r.file, b.code, b.at + 13);
    EXPECT_EQ(first, std::min(b.oldest, b.applied));
    EXPECT_EQ(Field(r.file, b.code, b.at + 26), b.next);
    const Decimal second = Field(r.file, b.code, b.at + 39);
    EXPECT_EQ(first + second, std::min(b.applied, b.oldest + b.next));
    EXPECT_EQ(Field(r.file, b.code, b.at + 52), b.next - second);
  }
}

}  // namespace
}  // namespace tribolex::print
