#include "store/undo_journal.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace tribolex::store {
namespace {

UndoJournal Sample() {
  UndoJournal j;
  j.group = 12;
  j.tables.push_back({"LISTA17.DBF", 40, 5, {{3, "*ABCD"}, {17, " EFGH"}}});
  j.tables.push_back({"RENTA17.DBF", 900, 3, {}});
  return j;
}

bool Same(const UndoJournal& a, const UndoJournal& b) {
  if (a.group != b.group || a.tables.size() != b.tables.size()) return false;
  for (size_t i = 0; i < a.tables.size(); ++i) {
    const JournalTable &x = a.tables[i], &y = b.tables[i];
    if (x.name != y.name || x.record_count != y.record_count ||
        x.record_length != y.record_length || x.records != y.records) {
      return false;
    }
  }
  return true;
}

TEST(UndoJournalTest, RoundTripsThroughTheFile) {
  testing::TempFolder dir;
  const std::filesystem::path path = std::filesystem::path(dir.path().string()) / "FAM012.JNL";
  auto none = ReadJournal(path);
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->has_value());
  ASSERT_TRUE(WriteJournal(path, Sample()).ok());
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".TMP"));
  auto back = ReadJournal(path);
  ASSERT_TRUE(back.ok() && back->has_value());
  EXPECT_TRUE(Same(**back, Sample()));
  ASSERT_TRUE(RemoveJournal(path).ok());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(UndoJournalTest, DamageIsCorruptionNamingTheFile) {
  const std::string whole = EncodeJournal(Sample());
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut short", whole.substr(0, whole.size() - 3)},
      {"a flipped byte", std::string(whole).replace(20, 1, "?")},
      {"another file", "TBXIDX" + whole.substr(6)},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    auto r = DecodeJournal(c.bytes, "FAM012.JNL");
    EXPECT_TRUE(r.status().IsCorruption()) << c.what;
    EXPECT_NE(r.status().message().find("FAM012.JNL"), std::string::npos) << c.what;
  }
}

}  // namespace
}  // namespace tribolex::store
