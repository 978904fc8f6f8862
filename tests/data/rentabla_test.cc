// The shipped objective-assessment tables, read the way the activity
// screens read them.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/shipped_table_util.h"
#include "platform/cp850.h"
#include "store/decimal.h"

namespace tribolex::shipped {
namespace {

using testing::InstalledTable;

class RentablaTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(rentabla.table, nullptr); }

  // First module row whose IAE begins with `code`, as the module screen
  // searches; nullptr when none.
  const store::Record* FindActivity(const std::string& code) const {
    for (const store::Record& record : rentabla.records) {
      if (record.GetTrimmed("CLAVE") != "3") continue;
      if (record.GetText("IAE").compare(0, code.size(), code) == 0) return &record;
    }
    return nullptr;
  }

  static Decimal Amount(const char* text) { return Decimal::Parse(text).value(); }

  InstalledTable rentabla{"RENTABLA.DBF"};
};

TEST_F(RentablaTest, FieldsSitWhereTheScreensReadThem) {
  EXPECT_EQ(rentabla.Position("CLAVE"), 1);
  EXPECT_EQ(rentabla.Position("IAE"), 2);
  EXPECT_EQ(rentabla.Position("CON2"), 3);
  EXPECT_GT(rentabla.Position("EXCESO"), 17);
  const store::Schema& schema = rentabla.table->schema();
  for (int k = 4; k <= 10; ++k) {
    EXPECT_EQ(schema.field(k - 1).type, store::FieldType::kCharacter) << k;
    EXPECT_EQ(schema.field(k - 1).length, 15) << k;  // the screen shows 15 characters
  }
  for (int k = 11; k <= 17; ++k) {
    EXPECT_EQ(schema.field(k - 1).type, store::FieldType::kNumeric) << k;
  }
  EXPECT_EQ(schema.field(schema.IndexOf("IAE")).length, 6);
}

// Yields per unit and thresholds of common activities (Orden HFP/1823/2016).
TEST_F(RentablaTest, CommonActivitiesHaveTheirModules) {
  struct Row {
    const char* code;  // as the screen builds it: trimmed, padded to 6
    const char* first_module;
    const char* first_yield;
    const char* last_yield;  // of the last module present
    int modules;
    const char* excess;
  };
  const Row rows[] = {
      {"673.2 ", "Pers.asalariado", "1643.93", "2947.75", 7, "19084.78"},  // bars
      {"671.5 ", "Pers.asalariado", "3602.80", "3810.65", 6, "38081.38"},  // restaurants
      {"722.  ", "Pers.asalariado", "2728.59", "126.21", 3, "33640.86"},   // goods by road
      {"721.2 ", "Pers.asalariado", "1346.27", "45.08", 3, "0"},           // taxis: no excess index
      {"972.1 ", "Pers.asalariado", "3161.90", "81.88", 4, "18051.81"},    // hairdressers
      {"647.2 ", "Pers.asalariado", "1788.80", "32.75", 4, "25219.62"},    // self-service food
      {"---.  ", "Pers.asalariado", "5500.00", "6700.00", 3, "40000.00"},  // mussel rafts
      {"644.6 ", "Pers.asal.fabr.", "6852.88", "36.53", 6, "19670.55"},    // sweets, snacks
      {"642.3 ", "Pers.asalariado", "2355.68", "39.05", 5, "21635.71"},    // butchers 642.1-4
      {"641.  ", "Pers.asalariado", "2387.18", "1.01", 5, "16867.67"},     // greengrocers
      {"653.1 ", "Pers.asalariado", "4075.20", "16.38", 4, "30718.31"},    // furniture
      {"973.3 ", "Pers.asalariado", "4125.59", "541.68", 3, "24192.95"},   // photocopies
  };
  for (const Row& row : rows) {
    const store::Record* record = FindActivity(row.code);
    ASSERT_NE(record, nullptr) << row.code;
    EXPECT_EQ(record->GetTrimmed("MODULO1"), row.first_module) << row.code;
    EXPECT_EQ(record->GetNumber(10), Amount(row.first_yield)) << row.code;
    int modules = 0;
    for (int k = 0; k < 7; ++k) {
      if (record->GetNumber(10 + k) != Decimal()) ++modules;
      // a name without a yield, or a yield without a name, is a broken row
      EXPECT_EQ(record->GetTrimmed(std::string("MODULO") + std::to_string(k + 1)).empty(),
                record->GetNumber(10 + k) == Decimal())
          << row.code << " module " << k + 1;
    }
    EXPECT_EQ(modules, row.modules) << row.code;
    EXPECT_EQ(record->GetNumber(10 + modules - 1), Amount(row.last_yield)) << row.code;
    EXPECT_EQ(record->GetNumber("EXCESO"), Amount(row.excess)) << row.code;
  }
  // The three-digit search key with its point matches the first 4-digit epigraph.
  const store::Record* kiosk_or_bar = FindActivity("673.");
  ASSERT_NE(kiosk_or_bar, nullptr);
  EXPECT_EQ(kiosk_or_bar->GetTrimmed("IAE"), "673.1");
  EXPECT_EQ(FindActivity("999.9 "), nullptr);
}

// The 71 activities of the 2017 annex (mussel rafts and 70 epígrafes), one
// row per sub-epígrafe the Orden groups ("642.1, 2, 3 y 4" gives four).
TEST_F(RentablaTest, EveryActivityOfTheAnnexHasItsRowsYieldsAndThreshold) {
  std::set<std::string> activities;
  int rows = 0;
  for (const store::Record& record : rentabla.records) {
    if (record.GetTrimmed("CLAVE") != "3") continue;
    ++rows;
    activities.insert(record.GetTrimmed("CON2"));
    EXPECT_GT(record.GetNumber(10), Decimal()) << record.GetText("IAE");
    if (record.GetTrimmed("IAE") == "721.2") {
      EXPECT_EQ(record.GetNumber("EXCESO"), Decimal());  // taxis have no excess index
    } else {
      EXPECT_GT(record.GetNumber("EXCESO"), Decimal()) << record.GetText("IAE");
    }
  }
  EXPECT_EQ(activities.size(), 71u);
  EXPECT_EQ(rows, 82);
  EXPECT_EQ(FindActivity("656.  "), nullptr);  // not in the regime
  EXPECT_EQ(FindActivity("657.  "), nullptr);
}

// Two activities share 659.4 and two share 691.9, each with its own modules.
TEST_F(RentablaTest, ActivitiesSharingAnEpigrafeKeepOneRowEach) {
  struct Row {
    const char* code;
    const char* name_start;
    const char* first_yield;
    const char* excess;
  } rows[] = {
      {"659.4", "Libros, periódicos", "4648.37", "25207.02"},
      {"659.4", "Prensa, revistas y libros en quioscos", "3476.83", "28860.22"},
      {"691.9", "Reparación de calzado", "1845.50", "16552.74"},
      {"691.9", "Reparación de otros bienes", "4094.10", "24803.91"},
  };
  for (const Row& row : rows) {
    int found = 0;
    for (const store::Record& record : rentabla.records) {
      if (record.GetTrimmed("IAE") != row.code) continue;
      if (record.GetTrimmed("CON2").rfind(platform::Utf8ToCp850(row.name_start), 0) != 0) continue;
      ++found;
      EXPECT_EQ(record.GetNumber(10), Amount(row.first_yield)) << row.name_start;
      EXPECT_EQ(record.GetNumber("EXCESO"), Amount(row.excess)) << row.name_start;
    }
    EXPECT_EQ(found, 1) << row.name_start;
  }
}

// Sixteen coefficient rows, in group order, read in physical order.
TEST_F(RentablaTest, AgriculturalIndicesAreTheSixteenGroupsInOrder) {
  std::vector<const store::Record*> groups;
  for (const store::Record& record : rentabla.records) {
    if (record.GetTrimmed("CLAVE") == "7") groups.push_back(&record);
  }
  ASSERT_EQ(groups.size(), 16u);
  for (size_t i = 0; i < groups.size(); ++i) {
    EXPECT_EQ(groups[i]->GetTrimmed("IAE"), std::to_string(i + 1));
  }
  struct Row {
    int group;
    const char* natural;
    const char* processed;
  };
  const Row rows[] = {{1, "0.13", "0.23"},  {5, "0.20", "0.30"},  {6, "0.26", "0.36"},
                      {9, "0.32", "0.42"},  {12, "0.37", "0.47"}, {14, "0.42", "0.42"},
                      {15, "0.56", "0.56"}, {16, "0.37", "0.37"}, {13, "0.42", "0.52"}};
  for (const Row& row : rows) {
    EXPECT_EQ(groups[row.group - 1]->GetNumber(10), Amount(row.natural)) << row.group;
    EXPECT_EQ(groups[row.group - 1]->GetNumber(11), Amount(row.processed)) << row.group;
  }
}

}  // namespace
}  // namespace tribolex::shipped
