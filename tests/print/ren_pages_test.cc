// The item records of the filing file on a family with data in every
// section: every record valid against the agency's layout, continuation
// sheets where the items do not fit one, and the boxes of the bases, quotas
// and result equal to the liquidation.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "calc/liquidate.h"
#include "print/filing_layout.h"
#include "print/ren_file.h"
#include "print/ren_validator.h"
#include "print/sample_folder.h"
#include "shell/tax_parameters.h"
#include "store/table.h"

namespace tribolex::print {
namespace {

using testing::At;
using testing::BoxAmount;
using testing::Element;
using testing::RecordField;
using testing::ValidateRenFile;

const RenEnvelope kEnvelope{"E", "1.00", "B12345678"};

// Sample family 2 (a married couple) with items in every section the item
// records list, some sections with more items than one sheet holds.
calc::FamilyData FullFamily() {
  const calc::FamilyData sample = testing::LoadSample(2);
  std::vector<store::Record> renta;
  for (int d = 0; d <= 9; ++d) {
    for (const store::Record& e : sample.Elements(d)) renta.push_back(e);
  }
  const store::Record like = renta.front();
  auto add = [&](int d, const char* s, std::string t,
                 std::initializer_list<std::pair<int, const char*>> v) {
    renta.push_back(Element(like, d, s, std::move(t), v));
  };
  add(2, "A ", At({{1, "EMPRESA DOS SL"}}), {{1, "1500.00"}, {4, "21000.00"}, {10, "1300.00"}});
  add(1, "C1", At({{1, "BANCO UNO"}}), {{8, "120.00"}, {10, "45.50"}, {16, "300.00"}});
  add(0, "C1", At({{1, "CUENTA COMUN"}}), {{8, "80.00"}, {17, "20.00"}});
  add(1, "C2", At({{1, "ARRENDAMIENTO"}}), {{8, "900.00"}, {23, "100.00"}});
  add(0, "B ", At({{3, "1234567AB1234C0001XY"}, {23, "CALLE MAYOR 3"}}),
      {{4, "100.00"}, {5, "1"}, {7, "1"}, {9, "7200.00"}, {21, "1"}, {22, "300.00"}});
  add(1, "B ", At({{3, "NO CONSTA"}, {23, "CALLE SOL 9"}}),
      {{3, "120"}, {4, "50.00"}, {5, "2"}, {7, "2"}, {20, "2.00"}, {21, "1"}});
  add(1, "B ", At({{3, "9999999ZZ9999Z0001AB"}, {23, "LOCAL"}}), {{4, "100.00"}, {5, "4"}});
  add(2, "B ", At({{23, "COMUNIDAD DE BIENES"}, {61, "E12345678"}}),
      {{4, "25.00"}, {5, "7"}, {7, "1"}});
  for (int k = 0; k < 4; ++k) {
    add(1 + k % 2, k % 2 ? "D2" : "D1", At({{28, "6591 "}, {59, "+"}, {60, "1"}}),
        {{1, "30000.00"}, {5, "4000.00"}, {11, "1200.00"}, {17, "150.00"}, {21, "500.00"}});
  }
  for (int k = 0; k < 3; ++k) {
    add(1, "D6", At({{1, "HERMANOS CB"}, {28, k ? "E87654321" : "         "}, {37, "X"}}),
        {{1, "50.00"}, {2, "100.00"}, {16, "2000.00"}, {30, "40.00"}});
  }
  add(1, "E2", At({{46, "V11111111"}}), {{1, "300.00"}, {10, "2"}});
  add(2, "E3", At({{1, "OFFSHORE"}, {11, "LTD"}}), {{3, "150.00"}});
  add(1, "E4", At({{1, "CESIONARIA SA"}, {31, "CLUB"}}), {{1, "800.00"}});
  add(2, "E5", At({{1, "FONDO CAIMAN"}}), {{3, "90.00"}});
  add(1, "F2", At({{1, "PREMIO"}}), {{12, "1000.00"}, {19, "200.00"}, {6, "50.00"}});
  add(0, "DC", At({{31, "1"}, {33, "3"}}), {});
  add(1, "F3", At({{1, "FONDO ABC"}, {31, "8"}}),
      {{1, "5000.00"}, {2, "4000.00"}, {15, "1000.00"}});
  for (int k = 0; k < 4; ++k) {
    add(2, "F3", At({{1, "TELEFONICA SA"}, {12, "A28015865"}, {31, "0"}}),
        {{1, "900.00"}, {2, "1000.00"}, {5, "100.00"}, {19, "2"}});
  }
  add(1, "F3", At({{1, "DERECHOS SUSCR"}, {31, "D"}}), {{1, "30.00"}, {15, "30.00"}});
  add(1, "F3", At({{1, "1234567AB1234C0001XY"}, {31, "1"}, {32, "+"}}),
      {{1, "90000.00"},
       {2, "60000.00"},
       {10, "30000.00"},
       {13, "1000.00"},
       {15, "29000.00"},
       {17, "40"},
       {18, "200"},
       {27, "1"}});
  add(2, "F3", At({{1, "CUADRO"}, {31, "4"}}),
      {{1, "3000.00"}, {2, "2000.00"}, {11, "1000.00"}, {15, "1000.00"}, {17, "0"}, {20, "12"}});
  add(1, "F3", At({{1, "VENTA A PLAZOS"}, {31, "9"}}), {{15, "500.00"}});
  add(2, "F3", At({{1, "CANJE 2015"}, {31, "7"}}), {{30, "250.00"}});
  add(1, "F4", At({{1, "GANANCIA 2016"}}), {{2, "300.00"}, {3, "0"}, {7, "120.00"}});
  add(1, "OD",
      At({{1, "VIVIENDA"}, {13, "15/03/12"}, {21, "B99999999"}, {31, "1234567AB1234C0001XY"}}),
      {{2, "9000.00"}, {29, "80.00"}, {30, "9000.00"}});
  add(1, "OD", At({{1, "CASERO PEREZ"}}), {{6, "4800.00"}});
  add(2, "OD", At({{1, "CRUZ ROJA"}}), {{11, "150.00"}});
  add(1, "M5", At({{1, "RESERVA"}}), {{20, "1000.00"}, {25, "400.00"}});
  add(1, "D4", At({{1, "PANADERIA"}, {28, "419.1 "}}),
      {{1, "2.00"},
       {8, "1.00"},
       {9, "1.00"},
       {10, "1.00"},
       {11, "12496.44"},
       {18, "1.00"},
       {22, "12496.44"},
       {21, "624.82"}});
  add(2, "D5", At({{1, "GRANJA"}, {28, "1"}}),
      {{1, "10000.00"}, {17, "200.00"}, {18, "1300.00"}, {20, "1300.00"}});
  add(1, "DA", At({{1, "ARRENDADOR GARCIA"}, {31, "1234"}, {41, "01/02/17 FUNDACION"}}),
      {{1, "50.00"},
       {2, "60.00"},
       {4, "100.00"},
       {8, "30.00"},
       {10, "40.00"},
       {11, "70.00"},
       {12, "80.00"},
       {14, "90.00"},
       {16, "110.00"},
       {29, "3000.00"},
       {30, "2500.00"}});
  return calc::FamilyData(sample.lista(), std::move(renta));
}

struct Return {
  calc::FamilyData family;
  calc::Liquidation liq;
  std::string file;
};

Return Prepare(calc::FamilyData family, char digit) {
  Return r{std::move(family), {}, {}};
  const std::string own = calc::OwnDeclarants(r.family);
  const calc::ReturnScope scope =
      digit == '0' ? calc::ReturnScope::Joint(own) : calc::ReturnScope::Individual(own, digit);
  calc::Liquidate(scope, r.family, r.liq);
  static const std::vector<store::Record> tabla = [] {
    auto table = store::Table::Open(testing::SampleFolder() / "RENTABLA.DBF");
    EXPECT_TRUE(table.ok());
    auto rows = shell::ReadTaxParameters(**table);
    EXPECT_TRUE(rows.ok());
    return *rows;
  }();
  RenDeclaration declaration = DeclarationOf(r.family, digit, r.liq);
  declaration.tax_parameters = &tabla;
  r.file = BuildRenFile(kEnvelope, declaration);
  return r;
}

// The records of a file in order, by code and sheet mark ("06000C").
std::vector<std::string> Records(const std::string& file) {
  std::vector<std::string> codes;
  for (size_t at = file.find("<T100", 1); at != std::string::npos;
       at = file.find("<T100", at + 1)) {
    const std::string code = file.substr(at + 5, 5);
    if (code == "02017") continue;
    codes.push_back(code + (file[at + 11] == 'C' ? "C" : ""));
  }
  return codes;
}

int Count(const std::vector<std::string>& codes, const std::string& code) {
  return static_cast<int>(std::count(codes.begin(), codes.end(), code));
}

TEST(RenPagesTest, EveryReturnOfAFamilyWithEverySectionIsValid) {
  for (char digit : {'0', '1', '2'}) {
    SCOPED_TRACE(std::string("declarant ") + digit);
    const Return r = Prepare(FullFamily(), digit);
    const auto faults = ValidateRenFile(r.file);
    EXPECT_TRUE(faults.empty()) << faults.front();
    const auto L = r.liq.A_LIQUI;
    const std::pair<const char*, Decimal> boxes[] = {
        {"0415", L[28]},
        {"0435", L[37]},
        {"0475", L[34]},
        {"0480", L[39]},
        {"0514", L[51] + L[53] - L[26] + L[55] - L[179]},
        {"0515", L[52] + L[54] - L[36] + L[56] - L[180]},
        {"0535", L[134]},
        {"0536", L[133]},
        {"0570", L[88]},
        {"0620", L[220]}};
    for (const auto& [box, value] : boxes) {
      std::optional<Decimal> got;
      for (const LayoutRecord& rec : LayoutRecords()) {
        if (FindBox(rec, box) != nullptr && !got) got = BoxAmount(r.file, rec.code, box);
      }
      ASSERT_TRUE(got.has_value()) << box;
      EXPECT_EQ(got->ToString(2), value.ToString(2)) << "casilla " << box;
    }
  }
}

TEST(RenPagesTest, ItemsBeyondASheetGoToContinuationSheets) {
  const Return r = Prepare(FullFamily(), '0');
  const auto codes = Records(r.file);
  // Four direct-estimation activities: three on the first sheet, one on a
  // continuation sheet; three entities under attribution, two a sheet.
  EXPECT_EQ(Count(codes, "06000"), 1);
  EXPECT_EQ(Count(codes, "06000C"), 1);
  EXPECT_EQ(Count(codes, "09000C"), 1);
  // Four listed shares, three a sheet.
  EXPECT_EQ(Count(codes, "11000C"), 1);
  for (const char* code : {"03000", "04000", "05000", "07000", "08000", "10000", "11000", "12000",
                           "13000", "14000", "19000"}) {
    EXPECT_EQ(Count(codes, code), 1) << code;
  }
  // The reserved digit of 09000 stays zero with two sheets.
  EXPECT_EQ(RecordField(r.file, "09000", 13, 1), "0");
  // The first entity has no tax number: its name and the mark of a name.
  EXPECT_EQ(RecordField(r.file, "09000", 15, 11), "HERMANOS CB");
  EXPECT_EQ(RecordField(r.file, "09000", 35, 1), "1");
  // The bakery's first module by its name in the tax parameters; the
  // livestock group's reduction index.
  EXPECT_EQ(RecordField(r.file, "07000", 15, 5), "419.1");
  EXPECT_EQ(RecordField(r.file, "07000", 21, 15), "PERS.ASALARIADO");
  EXPECT_EQ(RecordField(r.file, "08000", 28, 6), "0.130 ");
  // The dwelling bought on 15/03/12; the landlord without a tax number
  // goes by name, marked "1".
  EXPECT_EQ(RecordField(r.file, "19000", 217, 8), "15032012");
  EXPECT_EQ(RecordField(r.file, "19000", 320, 21), "CASERO PEREZ        1");
  // Reason 3 of the complementary return.
  EXPECT_EQ(RecordField(r.file, "03000", 14, 16), "0010000000000000");
}

TEST(RenPagesTest, ItemFieldsLandInTheirBoxes) {
  const Return r = Prepare(FullFamily(), '2');
  // The spouse's employers, summed on her sheet: wages in 0002.
  Decimal wages;
  for (const store::Record& e : r.family.Elements(2)) {
    if (e.GetText("APARTADO") == "A ") wages += e.GetNumber("VALOR4");
  }
  EXPECT_EQ(BoxAmount(r.file, "04000", "0002")->ToString(2), wages.ToString(2));
  EXPECT_EQ(RecordField(r.file, "04000", 14, 1), "2");
  // The common dwelling rented, half for each spouse, use "1" (rented).
  EXPECT_EQ(RecordField(r.file, "05000", 162, 1), "1");
  EXPECT_EQ(BoxAmount(r.file, "05000", "0069")->ToString(2), "3600.00");
  EXPECT_EQ(RecordField(r.file, "05000", 174, 1), "1");
  // A work of art (asset type 4) is kind 2, with its date of transfer.
  EXPECT_EQ(RecordField(r.file, "12000", 16, 1), "2");
  EXPECT_EQ(RecordField(r.file, "12000", 38, 8), "01012017");
  // The property of an entity under attribution: its tax number.
  EXPECT_EQ(RecordField(r.file, "05000", 528, 9), "E12345678");
}

// Interest pending from earlier years beyond the year's rent: the net yield
// (0079) stops at zero, as the entry form and the computation have it; the
// rest waits for later years.
TEST(RenPagesTest, PendingInterestBeyondTheRentLeavesANetOfZero) {
  const calc::FamilyData sample = testing::LoadSample(1);
  std::vector<store::Record> renta;
  for (const store::Record& e : sample.Elements(1)) renta.push_back(e);
  ASSERT_FALSE(renta.empty());
  renta.push_back(Element(renta.front(), 1, "B ", At({{3, "1234567AB1234C0001XY"}, {23, "PISO"}}),
                          {{4, "100.00"},
                           {5, "1"},
                           {7, "1"},
                           {9, "7200.00"},
                           {21, "1"},
                           {22, "9000.00"},
                           {30, "9000.00"}}));
  const Return r = Prepare(calc::FamilyData(sample.lista(), std::move(renta)), '1');
  EXPECT_EQ(BoxAmount(r.file, "05000", "0069")->ToString(2), "7200.00");
  EXPECT_EQ(BoxAmount(r.file, "05000", "0070")->ToString(2), "9000.00");
  EXPECT_EQ(BoxAmount(r.file, "05000", "0079")->ToString(2), "0.00");
}

// The family moved to each region in turn: its block carries the values in
// the record of its group, the other blocks stay empty, and the regional
// total (slot 90) lies where the layout puts each region's total.
TEST(RenPagesTest, RegionalDeductionsGoToTheBlockOfTheRegion) {
  struct Case {
    int region;
    const char* record;
    int total_at;
  };
  const Case kCases[] = {{1, "23000", 217},  {2, "23000", 451},  {3, "23000", 659},
                         {4, "24000", 216},  {5, "24000", 570},  {6, "24000", 709},
                         {7, "25000", 182},  {8, "25000", 533},  {9, "26000", 143},
                         {10, "26000", 299}, {11, "26000", 501}, {12, "26000", 657},
                         {13, "27000", 130}, {16, "27000", 281}, {17, "27000", 723}};
  for (const Case& k : kCases) {
    SCOPED_TRACE("region " + std::to_string(k.region));
    calc::FamilyData family = FullFamily();
    for (store::Record& r : family.mutable_lista()) {
      ASSERT_TRUE(r.SetNumber("COMUNIDAD", Decimal::FromInt(k.region)).ok());
    }
    const Return r = Prepare(std::move(family), '1');
    const auto faults = ValidateRenFile(r.file);
    EXPECT_TRUE(faults.empty()) << faults.front();
    ASSERT_EQ(r.liq.MCOMUNIDAD, k.region);
    const std::string total = RecordField(r.file, k.record, k.total_at, 13);
    ASSERT_EQ(total.size(), 13u);
    EXPECT_EQ(*Decimal::Parse(total) / Decimal::FromInt(100), r.liq.A_LIQUI[90]);
    // The landlord paid 3000.00 of the rent, and the rent paid in all.
    EXPECT_EQ(RecordField(r.file, "28000", 34, 13), "0000000300000");
    EXPECT_EQ(RecordField(r.file, "28000", 94, 13), "0000000250000");
  }
}

}  // namespace
}  // namespace tribolex::print
