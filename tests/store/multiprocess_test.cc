// Several real processes on one table: the test binary runs itself again as
// a child (StoreChild.DISABLED_Run, selected by TRIBOLEX_STORE_CHILD).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "store/work_areas.h"
#include "store_test_util.h"

extern char** environ;

namespace tribolex::store {
namespace {

using namespace decimal_literals;
using testing::TempDir;

std::vector<IndexFile> Renta17Indexes() {
  return {{"RENTA17.NDX", IndexSpec::Parse("str(RENTANUM,3)+str(DECLANUM,1)+APARTADO").value()},
          {"IMPRE17.NDX", IndexSpec::Parse("str(RENTANUM,3)+APARTADO+str(DECLANUM,1)").value()},
          {"PATRI17.NDX", IndexSpec::Parse("str(RENTANUM,3)+str(DECLANUM,1)+CLAVE").value()}};
}

bool WaitForFile(const std::filesystem::path& path, int seconds = 60) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

void Touch(const std::filesystem::path& path) { testing::WriteFile(path, "x"); }

pid_t SpawnChild(const std::string& role, const std::filesystem::path& dir, int arg) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.push_back("TRIBOLEX_STORE_CHILD=" + role);
  env.push_back("TRIBOLEX_STORE_DIR=" + dir.string());
  env.push_back("TRIBOLEX_STORE_ARG=" + std::to_string(arg));
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = "/proc/self/exe";
  std::string filter = "--gtest_filter=StoreChild.DISABLED_Run";
  std::string disabled = "--gtest_also_run_disabled_tests";
  std::string brief = "--gtest_brief=1";
  char* argv[] = {exe.data(), filter.data(), disabled.data(), brief.data(), nullptr};
  // The child's output goes to a file, shown when it fails.
  const std::string log = (dir / ("child-" + role + "-" + std::to_string(arg) + ".log")).string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

int WaitChild(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits for a child that must succeed; its output is shown when it did not.
void ExpectChildSucceeds(pid_t pid, const std::filesystem::path& dir, const std::string& role,
                         int arg) {
  const int code = WaitChild(pid);
  EXPECT_EQ(code, 0) << testing::ReadFile(dir /
                                          ("child-" + role + "-" + std::to_string(arg) + ".log"));
}

Record AppendedItem(const Area& a, int child, int item) {
  Record r = a.Get();
  EXPECT_TRUE(r.SetNumber("RENTANUM", Decimal::FromInt(child)).ok());
  EXPECT_TRUE(r.SetNumber("DECLANUM", 1_d).ok());
  EXPECT_TRUE(r.SetText("APARTADO", "A ").ok());
  EXPECT_TRUE(r.SetText("CLAVE", item % 2 ? "BA" : "FA").ok());
  EXPECT_TRUE(r.SetNumber("ELEMENTO", Decimal::FromInt(item)).ok());
  EXPECT_TRUE(
      r.SetText("TEXTO", "CHILD " + std::to_string(child) + " ITEM " + std::to_string(item)).ok());
  EXPECT_TRUE(r.SetNumber("VALOR1", Decimal::FromCents(child * 100000 + item)).ok());
  return r;
}

// 100 appends, each filled at once while still locked.
void ChildAppend(const std::filesystem::path& dir, int child) {
  WorkAreas areas;
  const Status used = areas.Use(3, dir / "RENTA17", "RENTA17", Renta17Indexes());
  ASSERT_TRUE(used.ok()) << used.ToString();
  Area& a = areas.Select(3);
  ASSERT_TRUE(WaitForFile(dir / "go"));
  for (int item = 1; item <= 100; ++item) {
    ASSERT_TRUE(a.ADDREC(0)) << a.error().ToString();
    ASSERT_TRUE(a.Write(AppendedItem(a, child, item)).ok());
    a.Unlock();
  }
  EXPECT_EQ(areas.TakeNotices(), std::vector<std::string>{});  // no index was damaged
}

// Holds a lock (record `arg`, or the table when arg is 0) until told.
void ChildHold(const std::filesystem::path& dir, int arg) {
  WorkAreas areas;
  const Status used = areas.Use(3, dir / "RENTA17", "RENTA17", Renta17Indexes());
  ASSERT_TRUE(used.ok()) << used.ToString();
  Area& a = areas.Select(3);
  if (arg == 0) {
    ASSERT_TRUE(a.FILLOCK(0));
  } else {
    a.GoTo(static_cast<uint32_t>(arg));
    ASSERT_TRUE(a.RECLOCK(0));
  }
  Touch(dir / "ready");
  ASSERT_TRUE(WaitForFile(dir / "release"));
}

// Appends, changes keys and deletes until killed.
void ChildChurn(const std::filesystem::path& dir, int seed) {
  WorkAreas areas;
  const Status used = areas.Use(3, dir / "RENTA17", "RENTA17", Renta17Indexes());
  ASSERT_TRUE(used.ok()) << used.ToString();
  Area& a = areas.Select(3);
  Touch(dir / "ready");
  std::mt19937 rng(static_cast<unsigned>(seed));
  for (int i = 0;; ++i) {
    if (i % 3 == 2 && a.RecCount() > 0) {
      a.GoTo(1 + rng() % a.RecCount());
      ASSERT_TRUE(a.RECLOCK(0));
      if (i % 7 == 0) {
        ASSERT_TRUE(a.Delete().ok());
      } else {
        ASSERT_TRUE(a.Replace("RENTANUM", Decimal::FromInt(1 + rng() % 40)).ok());
      }
    } else {
      ASSERT_TRUE(a.ADDREC(0));
      ASSERT_TRUE(a.Write(AppendedItem(a, 1 + rng() % 40, i)).ok());
    }
    a.Unlock();
  }
}

TEST(StoreChild, DISABLED_Run) {
  const char* role = std::getenv("TRIBOLEX_STORE_CHILD");
  if (role == nullptr) GTEST_SKIP() << "only run as a child process";
  const std::filesystem::path dir = std::getenv("TRIBOLEX_STORE_DIR");
  const int arg = std::atoi(std::getenv("TRIBOLEX_STORE_ARG"));
  const std::string r = role;
  if (r == "append") ChildAppend(dir, arg);
  if (r == "hold") ChildHold(dir, arg);
  if (r == "churn") ChildChurn(dir, arg);
}

class MultiProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Table::Create(dir_ / "RENTA17.DBF", *testing::Renta17Schema(4)).ok());
  }

  // The record numbers of an index order, deleted records included, checked
  // against keys computed here from the records and sorted independently.
  void ExpectIndexesMatchTable(Area& a) {
    a.set_show_deleted(true);
    std::vector<std::pair<std::string, uint32_t>> rows;
    auto str = [](const Record& r, const char* field, int width) {
      std::string s = std::to_string(r.GetNumber(field).IntegerPart());
      return std::string(width - std::min<int>(width, s.size()), ' ') + s;
    };
    const char* layouts[] = {"NDA", "NAD", "NDC"};
    for (int order = 1; order <= 3; ++order) {
      rows.clear();
      ASSERT_TRUE(a.table()
                      .Scan([&](uint32_t recno, std::string_view bytes) {
                        const Record r(a.table().schema_ptr(), std::string(bytes));
                        std::string key;
                        for (const char* p = layouts[order - 1]; *p; ++p) {
                          if (*p == 'N') key += str(r, "RENTANUM", 3);
                          if (*p == 'D') key += str(r, "DECLANUM", 1);
                          if (*p == 'A') key += r.GetText("APARTADO");
                          if (*p == 'C') key += r.GetText("CLAVE");
                        }
                        rows.emplace_back(key, recno);
                        return true;
                      })
                      .ok());
      std::sort(rows.begin(), rows.end());
      std::vector<uint32_t> expected;
      for (const auto& row : rows) expected.push_back(row.second);
      a.SetOrder(order);
      a.GoTop();
      std::vector<uint32_t> walked;
      for (; !a.Eof(); a.Skip()) walked.push_back(a.RecNo());
      EXPECT_TRUE(a.error().ok()) << a.error().ToString();
      EXPECT_EQ(walked, expected) << "order " << order;
    }
    a.SetOrder(1);
    a.set_show_deleted(false);
  }

  TempDir dir_;
};

TEST_F(MultiProcessTest, EightProcessesAppendingAtOnceLoseNothing) {
  WorkAreas areas;  // opened before the children start: must see their work
  ASSERT_TRUE(areas.Use(3, dir_ / "RENTA17", "RENTA17", Renta17Indexes()).ok());
  std::vector<pid_t> children;
  for (int child = 1; child <= 8; ++child)
    children.push_back(SpawnChild("append", dir_.path(), child));
  Touch(dir_ / "go");
  for (int child = 1; child <= 8; ++child) {
    ExpectChildSucceeds(children[child - 1], dir_.path(), "append", child);
  }

  Area& a = areas.Select(3);
  ASSERT_EQ(a.RecCount(), 800u);
  std::map<std::pair<int, int>, int> seen;
  ASSERT_TRUE(a.table()
                  .Scan([&](uint32_t, std::string_view bytes) {
                    const Record r(a.table().schema_ptr(), std::string(bytes));
                    const int child = static_cast<int>(r.GetNumber("RENTANUM").IntegerPart());
                    const int item = static_cast<int>(r.GetNumber("ELEMENTO").IntegerPart());
                    EXPECT_EQ(r.GetTrimmed("TEXTO"),
                              "CHILD " + std::to_string(child) + " ITEM " + std::to_string(item));
                    EXPECT_EQ(r.GetNumber("VALOR1"), Decimal::FromCents(child * 100000 + item));
                    ++seen[{child, item}];
                    return true;
                  })
                  .ok());
  EXPECT_EQ(seen.size(), 800u);
  ExpectIndexesMatchTable(a);
  // Each child's items, equal keys, come in the order it appended them.
  for (int child = 1; child <= 8; ++child) {
    const std::string key = "  " + std::to_string(child) + "1A ";
    ASSERT_TRUE(a.Seek(key));
    for (int item = 1; item <= 100; ++item, a.Skip()) {
      ASSERT_EQ(a.Get().GetNumber("ELEMENTO"), Decimal::FromInt(item)) << key;
    }
  }
  EXPECT_EQ(areas.TakeNotices(), std::vector<std::string>{});  // no index was rebuilt
}

TEST_F(MultiProcessTest, LocksOfAnotherProcessExclude) {
  WorkAreas areas([](double) { return false; });  // no real waiting
  ASSERT_TRUE(areas.Use(3, dir_ / "RENTA17", "RENTA17", Renta17Indexes()).ok());
  Area& a = areas.Select(3);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(a.ADDREC(0));
  a.Unlock();

  for (int held : {3, 0}) {  // record 3, then the whole table
    std::filesystem::remove(dir_ / "ready");
    std::filesystem::remove(dir_ / "release");
    const pid_t pid = SpawnChild("hold", dir_.path(), held);
    ASSERT_TRUE(WaitForFile(dir_ / "ready"));
    a.GoTo(3);
    EXPECT_FALSE(a.RECLOCK(1)) << held;
    a.GoTo(4);
    EXPECT_EQ(a.RECLOCK(1), held != 0);
    a.Unlock();
    EXPECT_FALSE(a.FILLOCK(1)) << held;
    EXPECT_EQ(a.ADDREC(1), held != 0);
    a.Unlock();
    EXPECT_FALSE(areas.NETUSE(4, dir_ / "RENTA17", true, 1, "X"));
    Touch(dir_ / "release");
    ExpectChildSucceeds(pid, dir_.path(), "hold", held);
    EXPECT_TRUE(a.FILLOCK(0));
    a.Unlock();
  }
}

TEST_F(MultiProcessTest, WriterKilledAtRandomLeavesAUsableTable) {
  std::mt19937 rng(714);
  for (int round = 0; round < 8; ++round) {
    std::filesystem::remove(dir_ / "ready");
    const pid_t pid = SpawnChild("churn", dir_.path(), round);
    ASSERT_TRUE(WaitForFile(dir_ / "ready"));
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + rng() % 60));
    ::kill(pid, SIGKILL);
    WaitChild(pid);

    WorkAreas areas;
    ASSERT_TRUE(areas.Use(3, dir_ / "RENTA17", "RENTA17", Renta17Indexes()).ok()) << round;
    for (const std::string& notice : areas.TakeNotices()) {
      EXPECT_NE(notice.find("rebuilt"), std::string::npos) << notice;
    }
    ExpectIndexesMatchTable(areas.Select(3));
  }
}

}  // namespace
}  // namespace tribolex::store
