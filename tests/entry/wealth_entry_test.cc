// The wealth menu driven by keys through the real program, the stored
// records read back with the batch export.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch_commands.h"
#include "app/json_value.h"
#include "support/headless_run.h"
#include "support/temp_folder.h"

namespace tribolex::entry {
namespace {

namespace fs = std::filesystem;

// Into family 7's wealth menu: title, "[1] Preparar", family 7, "[3]".
constexpr const char* kToMenu = "x17<Enter>3";

using Fields = std::map<std::string, std::string>;

class WealthEntryTest : public ::testing::Test {
 protected:
  // Family 7 of Murcia, a couple, income and wealth not activated, with the
  // elements given (JSON array items).
  void SetUpFamily(const std::string& elements, const std::string& status = "0") {
    const fs::path file = fs::path(folder_.path().string()) / "family.json";
    std::ofstream(file) << R"({"family": 7, "records": [
        {"DECLANUM": 0, "DECLANOM": "GARCIA PEREZ JUAN", "COMUNIDAD": 13, "ELEDECLAR": ")"
                        << status << R"(", "PATIMPRES": "0", "CONYUCLA": "+",
         "PATGENER": 90000, "PATCUOTR": 30000},
        {"DECLANUM": 1, "DECLANOM": "GARCIA PEREZ JUAN", "COMUNIDAD": 13,
         "PATGENER": 40000, "PATCUOTR": 9000},
        {"DECLANUM": 2, "DECLANOM": "LOPEZ RUIZ ANA", "COMUNIDAD": 13}],
      "elements": [)" << elements
                        << "]}";
    std::ostringstream out, err;
    ASSERT_EQ(shell::RunImport({"import", Office(), file.string()}, out, err), 0) << err.str();
  }

  testing::HeadlessRun Keys(const std::string& keys) {
    return testing::RunHeadless(kToMenu + keys, Office());
  }

  // The family's records of the declaration table (or the families table),
  // each as field -> value text.
  std::vector<Fields> Stored(const char* table) {
    std::ostringstream out, err;
    EXPECT_EQ(shell::RunExport({"export", Office(), "7"}, out, err), 0) << err.str();
    auto doc = shell::ParseJson(out.str());
    std::vector<Fields> records;
    if (!doc.ok() || doc->Find(table) == nullptr) return records;
    for (const shell::JsonValue& r : doc->Find(table)->items) {
      Fields fields;
      for (const auto& [name, value] : r.members) fields[name] = value.text;
      records.push_back(fields);
    }
    return records;
  }

  std::string Office() const { return (fs::path(folder_.path().string()) / "office").string(); }

  tribolex::testing::TempFolder folder_;
};

const char* kAccount = R"({"DECLANUM": 1, "CLAVE": "D ", "TEXTO": "BANCO UNO", "VALOR": 1000})";
const char* kLinkedAccount =
    R"({"DECLANUM": 1, "APARTADO": "C1", "ELEMENTO": 1, "CLAVE": "D ", "TEXTO": "BANCO UNO",
        "VALOR": 1000, "VALOR8": 50})";

void ExpectFields(const Fields& got, const Fields& want, const std::string& why) {
  for (const auto& [name, value] : want) {
    auto it = got.find(name);
    EXPECT_EQ(it == got.end() ? std::string("(blank)") : it->second, value) << why << ": " << name;
  }
}

TEST_F(WealthEntryTest, ARowAddedToTheListIsStoredAsAFreeItem) {
  SetUpFamily(kAccount);
  // "E " accounts, declarant 1: revise, down to a new row, entity, account
  // code, value; "-" leaves the list, a blank confirms.
  Keys("E 1+<Down>CAJA DOS<Enter>ES12<Enter>2500<Enter>-<Enter>");
  std::vector<Fields> items = Stored("elements");
  ASSERT_EQ(items.size(), 2u);
  ExpectFields(items[0], {{"CLAVE", "D"}, {"TEXTO", "BANCO UNO"}, {"VALOR", "1000.00"}}, "kept");
  ExpectFields(items[1],
               {{"DECLANUM", "1"},
                {"CLAVE", "D"},
                {"APARTADO", "(blank)"},
                {"TEXTO", "CAJA DOS" + std::string(30, ' ') + "ES12"},
                {"VALOR", "2500.00"}},
               "added");
  EXPECT_EQ(Stored("records")[0].count("PATIMPRES"), 0u);  // "0" became pending (blank)
}

TEST_F(WealthEntryTest, AnUrbanPropertyKeepsItsLayout) {
  SetUpFamily("");
  // No item yet: the list opens in editing. Ownership, use (a code outside
  // the list is refused), cadastral reference (20 characters fill it),
  // situation, value.
  Keys("A 1PXH1234567890ABCDEFGHIJPISO CENTRO<Enter>500000<Enter>-<Enter>");
  std::vector<Fields> items = Stored("elements");
  ASSERT_EQ(items.size(), 1u);
  ExpectFields(
      items[0],
      {{"CLAVE", "A"}, {"TEXTO", "PH1234567890ABCDEFGHIJPISO CENTRO"}, {"VALOR", "500000.00"}},
      "urban");
}

TEST_F(WealthEntryTest, BlankingTheFirstFieldDeletesAFreeItemButOnlyUnlinksAnIncomeElement) {
  struct Case {
    const char* why;
    const char* elements;
    std::vector<Fields> after;
  };
  const Case cases[] = {
      {"a free item is deleted", kAccount, {}},
      {"a linked item keeps its income element",
       kLinkedAccount,
       {{{"APARTADO", "C1"}, {"CLAVE", "(blank)"}, {"TEXTO", "BANCO UNO"}, {"VALOR8", "50.00"}}}},
  };
  for (const Case& c : cases) {
    fs::remove_all(Office());
    SetUpFamily(c.elements);
    Keys("E 1+<C-Y><Enter>-<Enter>");
    std::vector<Fields> items = Stored("elements");
    ASSERT_EQ(items.size(), c.after.size()) << c.why;
    for (size_t i = 0; i < items.size(); ++i) ExpectFields(items[i], c.after[i], c.why);
  }
}

TEST_F(WealthEntryTest, EscAndDiscardingLeaveTheStoredItemsUnchanged) {
  for (const char* keys :
       {"E 1+<C-Y><Enter>CAJA<Esc>", "E 1+<C-Y><Enter>CAJA<Enter><Enter><Enter>--",
        "E 1+<Down>X<Enter><Enter>1<Enter>--"}) {
    fs::remove_all(Office());
    SetUpFamily(kAccount);
    const std::vector<Fields> before = Stored("elements");
    Keys(keys);
    EXPECT_EQ(Stored("elements"), before) << keys;
  }
}

TEST_F(WealthEntryTest, InsertOnTheValueOffersLastYearsValue) {
  const std::pair<const char*, const char*> cases[] = {
      {"<Enter>", "900.00"},      // accepted
      {"<Esc>", "1000.00"},       // the value stays
      {"950<Enter>", "950.00"}};  // edited in the window first
  for (const auto& [window_keys, value] : cases) {
    fs::remove_all(Office());
    SetUpFamily(R"({"DECLANUM": 1, "CLAVE": "D ", "TEXTO": "BANCO UNO", "VALOR": 1000,
                    "VALORANT": 900})");
    Keys(std::string("E 1+<Enter><Enter><Ins>") + window_keys + "<Enter>-<Enter>");
    std::vector<Fields> items = Stored("elements");
    ASSERT_EQ(items.size(), 1u) << window_keys;
    ExpectFields(items[0], {{"VALOR", value}, {"VALORANT", "900.00"}}, window_keys);
  }
}

TEST_F(WealthEntryTest, PageDownOnTheFirstPageMovesTenItemsOn) {
  std::string elements;
  for (int i = 1; i <= 25; ++i) {
    char item[160];
    std::snprintf(item, sizeof item,
                  R"(%s{"DECLANUM": 1, "CLAVE": "O ", "TEXTO": "BIEN %02d", "VALOR": %d})",
                  i == 1 ? "" : ",", i, i * 100);
    elements += item;
  }
  SetUpFamily(elements);
  // "Q " is stored as "O ". Revise, PgDn from row 1: item 10 at row 8.
  testing::HeadlessRun run = Keys("Q 1+<PgDn><Dump>");
  ASSERT_FALSE(run.screens.empty());
  const std::vector<std::string>& screen = run.screens.front();
  EXPECT_NE(screen[8].find("BIEN 10"), std::string::npos) << screen[8];
  EXPECT_NE(screen[17].find("BIEN 19"), std::string::npos) << screen[17];
  EXPECT_NE(screen[19].find("32,500.00"), std::string::npos) << screen[19];  // 100 x 325
}

TEST_F(WealthEntryTest, TheTaxDataFormStoresItsAmounts) {
  struct Case {
    const char* why;
    const char* status;  // the family's income status
    const char* keys;
    Fields after;
  };
  const Case cases[] = {
      // Every field in order: income base, income quota, dividends, savings
      // base and quota, tax abroad, ...; the rest accepted as they are.
      {"income not computed: the income figures are entered",
       "0",
       "DC1+500000<Enter>200000<Enter>7<Enter><Enter><Enter>900<Enter><Enter><Enter><Enter>"
       "<Enter><Enter><Enter><Enter><Enter>",
       {{"PATGENER", "500000.00"},
        {"PATCUOTR", "200000.00"},
        {"PATDIVIR", "7.00"},
        {"CUOTAEXT", "900.00"}}},
      {"joint income computed: its figures are only shown",
       "C",
       "DC1+7<Enter><Enter><Enter>900<Enter><Enter><Enter><Enter><Enter><Enter><Enter>"
       "<Enter><Enter>",
       {{"PATGENER", "40000.00"},
        {"PATCUOTR", "9000.00"},
        {"PATDIVIR", "7.00"},
        {"CUOTAEXT", "900.00"}}},
  };
  for (const Case& c : cases) {
    fs::remove_all(Office());
    SetUpFamily("", c.status);
    Keys(c.keys);
    ExpectFields(Stored("records")[1], c.after, c.why);
  }
}

TEST_F(WealthEntryTest, TheMarksShowTheKeysWithItems) {
  SetUpFamily(std::string(kAccount) +
              R"(, {"DECLANUM": 0, "CLAVE": "DE", "TEXTO": "HIPOTECA", "VALOR": 5})");
  testing::HeadlessRun run = Keys(".<Dump>");
  ASSERT_FALSE(run.screens.empty());
  const std::vector<std::string>& screen = run.screens.front();
  EXPECT_NE(screen[13].find("->[E ]"), std::string::npos) << screen[13];  // accounts
  EXPECT_NE(screen[19].find("->[DE]"), std::string::npos) << screen[19];  // debts
  EXPECT_NE(screen[20].find("->[DC]"), std::string::npos) << screen[20];
  EXPECT_EQ(screen[8].find("->"), std::string::npos) << screen[8];  // "A " has none
}

}  // namespace
}  // namespace tribolex::entry
