#include "calc/office_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "calc/family_loader.h"
#include "family_fixture.h"
#include "store/store_test_util.h"

namespace tribolex::calc {
namespace {

using namespace tribolex::decimal_literals;
using testing::Element;
using testing::Person;

store::Record Deleted(store::Record r) {
  r.set_deleted(true);
  return r;
}

// Each record's bytes, in order.
std::vector<std::string> Bytes(const std::vector<store::Record>& records) {
  std::vector<std::string> out;
  for (const store::Record& r : records) out.emplace_back(r.bytes());
  return out;
}

TEST(OfficeLoaderTest, GivesEachFamilyAsLoadFamilyDoes) {
  store::testing::TempDir dir;
  const std::vector<std::pair<std::filesystem::path, std::vector<store::Record>>> tables = {
      {dir / "LISTA17.DBF",
       {Person(0, " ", 1970, 9), Person(0, " ", 1970, 7), Deleted(Person(2, " ", 1970, 7)),
        Person(1, " ", 1971, 9), Person(1, " ", 1972, 7), Person(2, " ", 1973, 9)}},
      {dir / "RENTA17.DBF",
       {Element(1, "B ", {{1, 100_d}}, "X", 7), Element(2, "A ", {{4, 900_d}}, "X", 9),
        Deleted(Element(1, "A ", {{4, 5_d}}, "X", 7)), Element(1, "A ", {{4, 1000_d}}, "X", 7),
        Element(1, "A ", {{4, 1_d}}, "X", 8), Element(0, "C1", {{8, 30_d}}, "X", 9),
        Element(2, "A ", {{4, 950_d}}, "X", 9), Element(1, "A ", {{4, 20_d}}, "X", 7)}}};
  std::vector<std::unique_ptr<store::Table>> open;
  for (const auto& [path, records] : tables) {
    const auto& schema =
        path.filename() == "LISTA17.DBF" ? testing::ListaSchema() : testing::RentaSchema();
    ASSERT_TRUE(store::Table::Create(path, *schema).ok());
    auto table = store::Table::Open(path);
    ASSERT_TRUE(table.ok());
    for (const store::Record& r : records) ASSERT_TRUE((*table)->Append(r).ok());
    ASSERT_TRUE((*table)->UnlockAll().ok());
    open.push_back(std::move(*table));
  }

  Result<std::vector<StoredFamily>> office = LoadOffice(*open[0], *open[1]);
  ASSERT_TRUE(office.ok()) << office.status().message();
  ASSERT_EQ(office->size(), 2u);  // family 8 has elements only
  const int numbers[] = {7, 9};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(numbers[i]);
    Result<StoredFamily> one = LoadFamily(*open[0], *open[1], numbers[i]);
    ASSERT_TRUE(one.ok());
    const StoredFamily& bulk = (*office)[i];
    EXPECT_EQ(bulk.data.RENTANUM(), numbers[i]);
    EXPECT_EQ(bulk.lista_recnos, one->lista_recnos);
    EXPECT_EQ(Bytes(bulk.data.lista()), Bytes(one->data.lista()));
    for (int d = 0; d <= 9; ++d) {
      EXPECT_EQ(Bytes(bulk.data.Elements(d)), Bytes(one->data.Elements(d))) << "declarant " << d;
    }
  }
  EXPECT_EQ((*office)[0].lista_recnos, (std::vector<uint32_t>{2, 5}));
  EXPECT_EQ((*office)[1].data.Elements(2).size(), 2u);
}

}  // namespace
}  // namespace tribolex::calc
