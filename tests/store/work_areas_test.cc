#include "store/work_areas.h"

#include <gtest/gtest.h>

#include "store/index_format.h"
#include "store/kept_selection.h"
#include "store_test_util.h"

namespace tribolex::store {
namespace {

using namespace decimal_literals;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

std::vector<IndexFile> Renta17Indexes() {
  return {{"RENTA17.NDX", IndexSpec::Parse("str(RENTANUM,3)+str(DECLANUM,1)+APARTADO").value()},
          {"IMPRE17.NDX", IndexSpec::Parse("str(RENTANUM,3)+APARTADO+str(DECLANUM,1)").value()},
          {"PATRI17.NDX", IndexSpec::Parse("str(RENTANUM,3)+str(DECLANUM,1)+CLAVE").value()}};
}

struct Item {
  int family, declarant;
  const char* section;
  const char* key;
};

// Items in physical order; RENTA17.NDX order is 4, 1, 3, 6, 2, 5.
constexpr Item kItems[] = {
    {5, 1, "A ", "BA"}, {12, 0, "B ", "  "},  {5, 1, "A ", "FA"},
    {5, 0, "C ", "  "}, {100, 2, "A ", "FB"}, {5, 1, "A ", "  "},
};

class WorkAreasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Table::Create(dir_ / "RENTA17.DBF", *testing::Renta17Schema(4)).ok());
    ASSERT_TRUE(areas_.Use(3, dir_ / "RENTA17", "RENTA17", Renta17Indexes()).ok());
    for (const Item& item : kItems) Add(areas_.Select(3), item);
    areas_.UnlockAll();
  }

  static void Add(Area& a, const Item& item) {
    ASSERT_TRUE(a.ADDREC(0));
    ASSERT_TRUE(a.Replace("RENTANUM", Decimal::FromInt(item.family)).ok());
    ASSERT_TRUE(a.Replace("DECLANUM", Decimal::FromInt(item.declarant)).ok());
    ASSERT_TRUE(a.Replace("APARTADO", item.section).ok());
    ASSERT_TRUE(a.Replace("CLAVE", item.key).ok());
    ASSERT_TRUE(a.Replace("ELEMENTO", Decimal::FromInt(a.RecNo())).ok());
  }

  // Record numbers from the current one to the end of file.
  static std::vector<uint32_t> Walk(Area& a) {
    std::vector<uint32_t> out;
    for (; !a.Eof(); a.Skip()) out.push_back(a.RecNo());
    return out;
  }

  Status DeleteRecord(Area& a, uint32_t recno) {
    a.GoTo(recno);
    if (!a.RECLOCK(0)) return Status::Locked("test");
    return a.Delete();
  }

  TempDir dir_;
  WorkAreas areas_;
};

using V = std::vector<uint32_t>;

TEST_F(WorkAreasTest, KeptSelectionGivesTheCallerItsSlotBackOnEveryWayOut) {
  // Leaving normally, and leaving early from a nested use.
  areas_.Select(3);
  {
    KeptSelection kept(areas_);
    areas_.Select(7);
    EXPECT_EQ(areas_.current_slot(), 7);
    [this] {
      KeptSelection inner(areas_);
      areas_.Select(5);
      if (areas_.current_slot() == 5) return;
      areas_.Select(9);
    }();
    EXPECT_EQ(areas_.current_slot(), 7);
  }
  EXPECT_EQ(areas_.current_slot(), 3);
}

TEST_F(WorkAreasTest, SeekFindsKeysSoftlyOrExactlyWithDuplicatesInPhysicalOrder) {
  Area& a = areas_.Select(3);
  struct Case {
    const char* key;
    bool soft;
    bool found;
    V walk;  // records from the landing point on; empty = end of file
  } cases[] = {
      {"  51A ", false, true, {1, 3, 6, 2, 5}},  // duplicates in physical order
      {"  5", false, true, {4, 1, 3, 6, 2, 5}},  // a partial key finds the family's first
      {"  6", false, false, {}},                 // exact: not found is the end of file
      {"  6", true, false, {2, 5}},              // soft: the next greater key
      {"999", true, false, {}},
      {"1002A ", false, true, {5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(a.Seek(c.key, c.soft), c.found) << c.key;
    EXPECT_EQ(a.Found(), c.found) << c.key;
    EXPECT_EQ(a.Eof(), c.walk.empty()) << c.key;
    EXPECT_EQ(Walk(a), c.walk) << c.key;
  }
  a.SetOrder(2);  // str(RENTANUM,3)+APARTADO+str(DECLANUM,1)
  ASSERT_TRUE(a.Seek("  5A"));
  EXPECT_EQ(Walk(a), (V{1, 3, 6, 4, 2, 5}));
  a.SetOrder(0);
  a.GoTop();
  EXPECT_EQ(Walk(a), (V{1, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(a.Seek("  5"));
  EXPECT_FALSE(a.error().ok());  // no index order
}

TEST_F(WorkAreasTest, NumericIndexComparesByValue) {
  auto schema = Schema::Make({{"RENTANUM", FieldType::kNumeric, 3, 0},
                              {"DECLANUM", FieldType::kNumeric, 1, 0}})
                    .value();
  ASSERT_TRUE(Table::Create(dir_ / "LISTA17.DBF", *schema).ok());
  ASSERT_TRUE(
      areas_.Use(5, dir_ / "LISTA17", "LISTA17", {{"LISTA17.NDX", IndexSpec::Numeric("RENTANUM")}})
          .ok());
  Area& a = areas_.Select(5);
  for (int family : {10, 2, 100, 2, -5}) {
    ASSERT_TRUE(a.ADDREC(0));
    ASSERT_TRUE(a.Replace("RENTANUM", Decimal::FromInt(family)).ok());
  }
  a.GoTop();
  EXPECT_EQ(Walk(a), (V{5, 2, 4, 1, 3}));
  EXPECT_TRUE(a.Seek(2_d));
  EXPECT_EQ(a.RecNo(), 2u);
  EXPECT_FALSE(a.Seek(50_d, /*soft=*/true));
  EXPECT_EQ(a.RecNo(), 3u);
  EXPECT_FALSE(a.Seek(101_d));
  EXPECT_TRUE(a.Eof());
  EXPECT_TRUE(a.Get().GetText("RENTANUM") == "   ");  // blank at the end of file
}

TEST_F(WorkAreasTest, DeletedRecordsAreHiddenUnlessAsked) {
  Area& a = areas_.Select(3);
  a.SetOrder(0);
  ASSERT_TRUE(DeleteRecord(a, 2).ok());
  ASSERT_TRUE(DeleteRecord(a, 4).ok());
  a.GoTop();
  EXPECT_EQ(Walk(a), (V{1, 3, 5, 6}));
  a.GoBottom();
  EXPECT_EQ(a.RecNo(), 6u);
  a.Skip(-2);
  EXPECT_EQ(a.RecNo(), 3u);
  a.Skip(-5);  // before the first: stays on it with Bof()
  EXPECT_TRUE(a.Bof());
  EXPECT_EQ(a.RecNo(), 1u);
  a.set_show_deleted(true);
  a.GoTop();
  EXPECT_EQ(Walk(a), (V{1, 2, 3, 4, 5, 6}));
  a.set_show_deleted(false);

  // A family whose only record of the key is deleted is not found.
  a.SetOrder(1);
  EXPECT_FALSE(a.Seek("  50"));
  EXPECT_TRUE(a.Eof());
  a.set_show_deleted(true);
  ASSERT_TRUE(a.Seek("  50"));
  ASSERT_TRUE(a.RECLOCK(0));
  ASSERT_TRUE(a.Recall().ok());  // keeps its record number
  a.set_show_deleted(false);
  ASSERT_TRUE(a.Seek("  50"));
  EXPECT_EQ(a.RecNo(), 4u);

  for (uint32_t r = 1; r <= 6; ++r) ASSERT_TRUE(DeleteRecord(a, r).ok());
  a.GoTop();
  EXPECT_TRUE(a.Eof());
  EXPECT_TRUE(a.Bof());
}

TEST_F(WorkAreasTest, KeyChangesMoveTheRecordInEveryIndex) {
  Area& a = areas_.Select(3);
  a.GoTo(5);
  ASSERT_TRUE(a.RECLOCK(0));
  ASSERT_TRUE(a.Replace("RENTANUM", 5_d).ok());
  ASSERT_TRUE(a.Replace("DECLANUM", 1_d).ok());
  ASSERT_TRUE(a.Seek("  51A "));
  EXPECT_EQ(Walk(a), (V{1, 3, 5, 6, 2}));
  a.SetOrder(3);  // str(RENTANUM,3)+str(DECLANUM,1)+CLAVE
  ASSERT_TRUE(a.Seek("  51"));
  EXPECT_EQ(Walk(a), (V{6, 1, 3, 5, 2}));
  a.SetOrder(2);
  EXPECT_FALSE(a.Seek("100"));  // family 100 had only record 5

  // Another user (a second set of slots with its own open files) sees the
  // change and a new record on its next seek.
  WorkAreas other;
  ASSERT_TRUE(other.Use(3, dir_ / "RENTA17", "RENTA17", Renta17Indexes()).ok());
  Area& b = other.Select(3);
  ASSERT_TRUE(b.Seek("  51A "));
  EXPECT_EQ(Walk(b), (V{1, 3, 5, 6, 2}));
  Add(a, {5, 1, "A ", "ZZ"});
  ASSERT_TRUE(b.Seek("  51A "));
  EXPECT_EQ(Walk(b), (V{1, 3, 5, 6, 7, 2}));
  EXPECT_EQ(b.RecCount(), 7u);
}

// Another user deletes the index file and builds a new one: this user's next
// seek reads the new file, and its writes go there.
TEST_F(WorkAreasTest, AnIndexFileReplacedByAnotherUserIsFollowed) {
  Area& a = areas_.Select(3);
  ASSERT_TRUE(a.Seek("  51A "));
  std::filesystem::remove(dir_ / "RENTA17.NDX");
  WorkAreas other;
  ASSERT_TRUE(other.Use(3, dir_ / "RENTA17", "RENTA17", Renta17Indexes()).ok());
  Add(other.Select(3), {5, 1, "A ", "ZZ"});
  ASSERT_TRUE(a.Seek("  51A "));
  EXPECT_EQ(Walk(a), (V{1, 3, 6, 7, 2, 5}));
  Add(a, {5, 1, "A ", "YY"});
  Area& b = other.Select(3);
  ASSERT_TRUE(b.Seek("  51A "));
  EXPECT_EQ(Walk(b), (V{1, 3, 6, 7, 8, 2, 5}));
}

TEST_F(WorkAreasTest, SwitchingTheOrderKeepsTheCurrentRecord) {
  Area& a = areas_.Select(3);
  ASSERT_TRUE(a.Seek("  51A "));
  a.Skip();
  ASSERT_EQ(a.RecNo(), 3u);
  a.SetOrder(3);
  EXPECT_EQ(a.RecNo(), 3u);
  a.Skip();  // "  51FA" -> next is " 120  "
  EXPECT_EQ(a.RecNo(), 2u);
  a.Skip(-2);
  EXPECT_EQ(a.RecNo(), 1u);  // "  51BA"
}

TEST_F(WorkAreasTest, WritesNeedTheRecordLockAndLocksExcludeOtherUsers) {
  Area& a = areas_.Select(3);
  a.GoTo(1);
  EXPECT_TRUE(a.Replace("TEXTO", "X").IsLocked());
  ASSERT_TRUE(a.RECLOCK(0));
  EXPECT_TRUE(a.Replace("TEXTO", "X").ok());

  int waits = 0;
  WorkAreas other([&](double seconds) {
    EXPECT_EQ(seconds, 0.5);
    ++waits;
    return false;
  });
  ASSERT_TRUE(other.Use(3, dir_ / "RENTA17", "RENTA17", Renta17Indexes()).ok());
  Area& b = other.Select(3);
  b.GoTo(1);
  EXPECT_FALSE(b.RECLOCK(2));
  EXPECT_EQ(waits, 4);  // attempts at 0, 0.5, 1, 1.5 and 2 seconds
  EXPECT_FALSE(b.FILLOCK(0.5));
  EXPECT_EQ(waits, 5);

  // Locking record 2 releases record 1.
  a.GoTo(2);
  ASSERT_TRUE(a.RECLOCK(0));
  EXPECT_TRUE(b.RECLOCK(0));
  EXPECT_EQ(b.Get().GetTrimmed("TEXTO"), "X");  // read again under the lock
  b.Unlock();
  a.Unlock();
  ASSERT_TRUE(b.FILLOCK(0));
  a.GoTo(3);
  EXPECT_FALSE(a.RECLOCK(0.5));
  EXPECT_FALSE(a.ADDREC(0.5));
  b.Unlock();
  EXPECT_TRUE(a.ADDREC(0.5));
  EXPECT_EQ(a.RecNo(), 7u);
}

TEST_F(WorkAreasTest, WaitForeverRetriesUntilTheLockIsFree) {
  WorkAreas holder;
  ASSERT_TRUE(holder.Use(3, dir_ / "RENTA17", "RENTA17").ok());
  ASSERT_TRUE(holder.Select(3).FILLOCK(0));
  int waits = 0;
  WorkAreas waiting([&](double) {
    if (++waits == 7) holder.UnlockAll();
    return true;  // a key pressed: the wait ends early, the retries go on
  });
  ASSERT_TRUE(waiting.Use(3, dir_ / "RENTA17", "RENTA17").ok());
  EXPECT_TRUE(waiting.Select(3).FILLOCK(0));
  EXPECT_EQ(waits, 7);
  // NETUSE of an exclusive open while others have the table open.
  EXPECT_FALSE(waiting.NETUSE(4, dir_ / "RENTA17", true, 1, "X"));
  EXPECT_TRUE(waiting.Select(4).error().IsLocked());
  EXPECT_TRUE(waiting.NETUSE(4, dir_ / "RENTA17", false, 1, "X"));
  EXPECT_EQ(&waiting.Select("x"), &waiting.Select(4));
}

TEST_F(WorkAreasTest, DamagedIndexesAreRebuiltWithANotice) {
  areas_.CloseAll();
  const auto index = dir_ / "RENTA17.NDX";
  const std::string good = ReadFile(index);
  struct Case {
    const char* what;
    std::function<void()> damage;
    const char* notice;  // empty: rebuilt silently
  } cases[] = {
      {"missing file", [&] { std::filesystem::remove(index); }, ""},
      {"flipped entry byte",
       [&] {
         std::string b = good;
         b[b.size() - 7] ^= 1;
         WriteFile(index, b);
       },
       "checksum"},
      {"truncated", [&] { WriteFile(index, good.substr(0, good.size() - 3)); }, "wrong file size"},
      {"left dirty",
       [&] {
         std::string b = good;
         b[ndx::kDirtyOffset] = 1;
         WriteFile(index, b);
       },
       "interrupted"},
      {"another key", [&] { WriteFile(index, ReadFile(dir_ / "IMPRE17.NDX")); }, "another key"},
      {"garbage", [&] { WriteFile(index, std::string(100, 'x')); }, "not an index file"},
      {"record appended without it",
       [&] {
         auto t = Table::Open(dir_ / "RENTA17.DBF");
         ASSERT_TRUE(t.ok());
         Record r((*t)->schema_ptr());
         ASSERT_TRUE(r.SetNumber("RENTANUM", 1_d).ok());
         ASSERT_TRUE((*t)->Append(r).ok());
       },
       "the table holds 7"},
  };
  for (const Case& c : cases) {
    WriteFile(index, good);
    c.damage();
    ASSERT_TRUE(areas_.Use(3, dir_ / "RENTA17", "RENTA17", Renta17Indexes()).ok()) << c.what;
    const auto notices = areas_.TakeNotices();
    if (*c.notice == '\0') {
      EXPECT_TRUE(notices.empty()) << c.what;
    } else {
      // The first notice is this index's (an append without indexes stales all three).
      ASSERT_GE(notices.size(), 1u) << c.what;
      EXPECT_NE(notices[0].find("RENTA17.NDX"), std::string::npos) << notices[0];
      EXPECT_NE(notices[0].find(c.notice), std::string::npos) << c.what << ": " << notices[0];
    }
    Area& a = areas_.Select(3);
    ASSERT_TRUE(a.Seek("  51A ")) << c.what;
    EXPECT_EQ(Walk(a), (V{1, 3, 6, 2, 5})) << c.what;
    areas_.CloseAll();
  }
}

// A record changed behind the index's back (by a tool that ignores it) is
// caught by the key check of the next move and the index rebuilt.
TEST_F(WorkAreasTest, IndexDisagreeingWithARecordIsRepairedNotBelieved) {
  {
    auto raw = Table::Open(dir_ / "RENTA17.DBF");
    ASSERT_TRUE(raw.ok());
    Record r((*raw)->schema_ptr());
    ASSERT_TRUE((*raw)->Read(1, &r).ok());
    ASSERT_TRUE(r.SetNumber("RENTANUM", 99_d).ok());
    ASSERT_TRUE((*raw)->TryLockRecord(1).ok());
    ASSERT_TRUE((*raw)->Write(1, r).ok());
  }
  Area& a = areas_.Select(3);
  ASSERT_TRUE(a.Seek("  51A "));
  EXPECT_EQ(Walk(a), (V{3, 6, 2, 1, 5}));  // " 99" sorts between " 12" and "100"
  const auto notices = areas_.TakeNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("disagrees"), std::string::npos) << notices[0];
}

TEST_F(WorkAreasTest, RestructureAppendsByFieldNameAndZapEmpties) {
  auto schema = Schema::Make({{"CLAVE", FieldType::kCharacter, 2, 0},
                              {"RENTANUM", FieldType::kNumeric, 4, 0},
                              {"NUEVO", FieldType::kCharacter, 5, 0}})
                    .value();
  ASSERT_TRUE(Table::Create(dir_ / "NEW.DBF", *schema).ok());
  ASSERT_TRUE(areas_
                  .Use(6, dir_ / "NEW", "NEW",
                       {{"NEW.NDX", IndexSpec::Parse("str(RENTANUM,4)+CLAVE").value()}},
                       OpenMode::kExclusive)
                  .ok());
  Area& a = areas_.Select(6);
  ASSERT_TRUE(a.AppendFrom(dir_ / "RENTA17").ok());
  EXPECT_EQ(a.RecCount(), 6u);
  ASSERT_TRUE(a.Seek("   5FA"));
  EXPECT_EQ(a.RecNo(), 3u);
  EXPECT_EQ(Walk(a), (V{3, 2, 5}));
  ASSERT_TRUE(a.Zap().ok());
  EXPECT_EQ(a.RecCount(), 0u);
  EXPECT_TRUE(a.Eof() && a.Bof());
  EXPECT_FALSE(a.Seek("   5"));
  // Only the records a filter keeps.
  ASSERT_TRUE(a.AppendFrom(dir_ / "RENTA17", [](const Record& r) {
                 return r.GetNumber("RENTANUM") == 5_d;
               }).ok());
  EXPECT_EQ(a.RecCount(), 4u);
  ASSERT_TRUE(a.Seek("   5"));
  EXPECT_EQ(Walk(a).size(), 4u);
  // The shared table refuses both.
  areas_.Close(6);
  EXPECT_TRUE(areas_.Select(3).Zap().IsLocked());
  EXPECT_TRUE(areas_.Select(3).AppendFrom(dir_ / "RENTA17").IsLocked());
  EXPECT_EQ(areas_.Select(3).RecCount(), 6u);
}

TEST(WorkAreasLargeTest, TableOfMoreThanAMillionRecords) {
  TempDir dir;
  auto schema = Schema::Make({{"NUM", FieldType::kNumeric, 7, 0}}).value();
  const auto path = dir / "BIG.DBF";
  ASSERT_TRUE(Table::Create(path, *schema).ok());
  // Records written directly, numbered downwards so that the index must sort.
  constexpr uint32_t kCount = 1'000'001;
  std::string bytes = ReadFile(path);
  bytes.pop_back();  // the end byte
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>(kCount >> (8 * i));
  std::string records(kCount * 8, ' ');
  for (uint32_t r = 0; r < kCount; ++r) {
    const std::string n = std::to_string(kCount - r);
    records.replace(r * 8 + 8 - n.size(), n.size(), n);
  }
  WriteFile(path, bytes + records + "\x1A");

  WorkAreas areas;
  ASSERT_TRUE(
      areas.Use(1, dir / "BIG", "BIG", {{"BIG.NDX", IndexSpec::Parse("NUM").value()}}).ok());
  Area& a = areas.Select(1);
  EXPECT_EQ(a.RecCount(), kCount);
  EXPECT_EQ(a.RecNo(), kCount);  // the top of the index holds the smallest number
  ASSERT_TRUE(a.Seek("   1000"));
  EXPECT_EQ(a.RecNo(), kCount - 1000 + 1);
  ASSERT_TRUE(a.ADDREC(0));
  EXPECT_EQ(a.RecNo(), kCount + 1);
  a.SetOrder(0);
  a.GoBottom();
  EXPECT_EQ(a.RecNo(), kCount + 1);
}

TEST_F(WorkAreasTest, FlushAllSyncsEveryTable) {
  Area& a = areas_.Select(3);
  a.GoTo(1);
  ASSERT_TRUE(a.RECLOCK(0));
  ASSERT_TRUE(a.Replace("VALOR1", 1234.56_d).ok());
  EXPECT_TRUE(areas_.FlushAll().ok());
  EXPECT_EQ(ReadFile(dir_ / "RENTA17.DBF").find("1234.56") != std::string::npos, true);
}

}  // namespace
}  // namespace tribolex::store
