// Real processes on one folder: the test binary runs itself again as a
// helper (FamilyChild.DISABLED_Run, selected by TRIBOLEX_FAMILY_CHILD) that
// imports, finishes or holds a family open as a workstation does.
#include "shell/family_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "app/batch_commands.h"
#include "shell/data_tables.h"
#include "support/temp_folder.h"

// Copied by Spawn into each child's environment.
extern char** environ;

namespace tribolex::shell {
namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Rounds of each race: the mixing these tests guard against showed in
// about one round in four. TRIBOLEX_RACE_ROUNDS asks for more.
int Rounds(int fallback) {
  const std::string v = Env("TRIBOLEX_RACE_ROUNDS");
  // std::stoi throws if the variable is not a number.
  return v.empty() ? fallback : std::stoi(v);
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Family `family` in version `k`: the declarant's name and `elements`
// employment elements tell the versions apart.
std::string Version(int family, int k, int elements) {
  const std::string name = "\"VERSION " + std::to_string(k) + "\"";
  std::string json =
      "{\"family\": " + std::to_string(family) +
      ", \"records\": [{\"DECLANUM\": 0, \"DECLANOM\": " + name +
      ", \"COMUNIDAD\": 9, \"ELEDECLAR\": \" \"}, {\"DECLANUM\": 1, \"DECLANOM\": " + name +
      "}], \"elements\": [";
  for (int i = 1; i <= elements; ++i) {
    // VALOR4 is 1000 x k + i and the text is "V<k> E<i>", so every element of every version has
    // its own values.
    json += (i > 1 ? ", " : "") + std::string("{\"DECLANUM\": 1, \"APARTADO\": \"A \", ") +
            "\"ELEMENTO\": " + std::to_string(i) + ", \"TEXTO\": \"V" + std::to_string(k) + " E" +
            std::to_string(i) + "\", \"VALOR4\": " + std::to_string(1000 * k + i) + ".00}";
  }
  return json + "]}";
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Runs one batch command in this process and keeps its status and both outputs.
Outcome Call(int (*command)(const std::vector<std::string>&, std::ostream&, std::ostream&),
             std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = command(args, out, err);
  return {status, out.str(), err.str()};
}

Outcome Import(const fs::path& office, const fs::path& file) {
  return Call(RunImport, {"import", office.string(), file.string()});
}
std::string Export(const fs::path& office, int family) {
  Outcome r = Call(RunExport, {"export", office.string(), std::to_string(family)});
  return r.status == 0 ? r.out : "export failed: " + r.err;
}

pid_t Spawn(const std::string& role, const fs::path& dir, const std::string& arg, int n) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.push_back("TRIBOLEX_FAMILY_CHILD=" + role);
  env.push_back("TRIBOLEX_FAMILY_DIR=" + dir.string());
  env.push_back("TRIBOLEX_FAMILY_ARG=" + arg);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = "/proc/self/exe";
  std::string filter = "--gtest_filter=FamilyChild.DISABLED_Run";
  std::string disabled = "--gtest_also_run_disabled_tests";
  std::string brief = "--gtest_brief=1";
  char* argv[] = {exe.data(), filter.data(), disabled.data(), brief.data(), nullptr};
  const std::string log = (dir.parent_path() / (role + "-" + std::to_string(n) + ".log")).string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

int Wait(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal reads as -1, so it never matches an expected exit code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool WaitForFile(const fs::path& path) {
  // Polls every 5 ms for up to 60 seconds; false means the file never appeared.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(path)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A scratch folder holding the office and the input files.
class FamilyRaceTest : public ::testing::Test {
 protected:
  fs::path Office() const { return fs::path(tmp_.path().string()) / "office"; }
  fs::path File(const std::string& name, const std::string& text) {
    const fs::path path = fs::path(tmp_.path().string()) / name;
    WriteText(path, text);
    return path;
  }
  // The export of `json` imported alone into a fresh office.
  std::string ExportOf(const std::string& json, int family) {
    // A separate office yields the text that this input alone produces, to compare with what a
    // race leaves.
    testing::TempFolder other;
    const fs::path office = fs::path(other.path().string()) / "office";
    const fs::path file = fs::path(other.path().string()) / "f.json";
    WriteText(file, json);
    EXPECT_EQ(Import(office, file).status, 0);
    return Export(office, family);
  }
  // Runs the children and expects each to exit with `code`.
  void RunAll(const std::vector<std::pair<std::string, std::string>>& jobs, int code = 0) {
    // All children start before any is waited for, so they run at the same time; a wrong exit code
    // prints that child's log.
    std::vector<pid_t> pids;
    for (size_t i = 0; i < jobs.size(); ++i) {
      pids.push_back(Spawn(jobs[i].first, Office(), jobs[i].second, static_cast<int>(i)));
    }
    for (size_t i = 0; i < pids.size(); ++i) {
      EXPECT_EQ(Wait(pids[i]), code) << ReadText(
          fs::path(tmp_.path().string()) / (jobs[i].first + "-" + std::to_string(i) + ".log"));
    }
  }

  testing::TempFolder tmp_;
};

TEST_F(FamilyRaceTest, EightImportsOfOneFamilyLeaveExactlyOneOfTheirInputs) {
  std::set<std::string> versions;
  std::vector<std::pair<std::string, std::string>> jobs;
  for (int k = 1; k <= 8; ++k) {
    // Version k has k + 2 elements, so the eight inputs export to eight different texts.
    const std::string json = Version(2, k, k + 2);
    versions.insert(ExportOf(json, 2));
    jobs.push_back({"import", File("v" + std::to_string(k) + ".json", json).string()});
  }
  // Family 2 exists before the races, and each later round starts from what the previous one left.
  ASSERT_EQ(Import(Office(), File("v0.json", Version(2, 0, 5))).status, 0);
  for (int round = 0; round < Rounds(4); ++round) {
    RunAll(jobs);
    const std::string stored = Export(Office(), 2);
    ASSERT_EQ(versions.count(stored), 1u) << "round " << round << ":\n" << stored;
  }
}

TEST_F(FamilyRaceTest, TwoImportsOfANewFamilyLeaveOneFamily) {
  const std::string a = Version(7, 1, 3), b = Version(7, 2, 4);
  const std::set<std::string> versions = {ExportOf(a, 7), ExportOf(b, 7)};
  const std::vector<std::pair<std::string, std::string>> jobs = {
      {"import", File("a.json", a).string()}, {"import", File("b.json", b).string()}};
  for (int round = 0; round < Rounds(4); ++round) {
    // The office is rebuilt with family 1 only, so family 7 is new to both imports in every round.
    fs::remove_all(Office());
    ASSERT_EQ(Import(Office(), File("one.json", Version(1, 0, 1))).status, 0);
    RunAll(jobs);
    const std::string stored = Export(Office(), 7);
    ASSERT_EQ(versions.count(stored), 1u) << "round " << round << ":\n" << stored;
  }
}

TEST_F(FamilyRaceTest, FinishBesideAnImportEndsAsOneOrderOfTheTwo) {
  const std::string sample =
      ReadText(fs::path(TRIBOLEX_SOURCE_DIR) / "data/samples/family2_couple_two_children.json");
  std::string raised = sample;
  // Doubling one amount in the second input makes the two serial orders export differently, which
  // the size check below asserts.
  raised.replace(raised.find("32000.00"), 8, "64000.00");
  const fs::path first = File("first.json", sample), second = File("second.json", raised);
  auto finish = [](const fs::path& office) {
    return Call(RunCalc, {"calc", office.string(), "2", "--finish"}).status;
  };
  // The two orders, one after the other.
  std::set<std::string> orders;
  for (bool finish_first : {true, false}) {
    fs::remove_all(Office());
    ASSERT_EQ(Import(Office(), first).status, 0);
    if (finish_first) ASSERT_EQ(finish(Office()), 0);
    ASSERT_EQ(Import(Office(), second).status, 0);
    if (!finish_first) ASSERT_EQ(finish(Office()), 0);
    orders.insert(Export(Office(), 2));
  }
  ASSERT_EQ(orders.size(), 2u);
  for (int round = 0; round < Rounds(4); ++round) {
    fs::remove_all(Office());
    ASSERT_EQ(Import(Office(), first).status, 0);
    // The concurrent run must end as one of the two serial orders.
    RunAll({{"import", second.string()}, {"finish", "2"}});
    const std::string stored = Export(Office(), 2);
    ASSERT_EQ(orders.count(stored), 1u) << "round " << round << ":\n" << stored;
  }
}

TEST_F(FamilyRaceTest, AFamilyOpenAtAWorkstationIsRefusedAtOnce) {
  ASSERT_EQ(Import(Office(), File("v.json", Version(2, 1, 2))).status, 0);
  // The reserve child writes the reserved file only after ReserveFamily succeeds, so once the file
  // exists the family is held.
  const pid_t holder = Spawn("reserve", Office(), "2", 0);
  ASSERT_TRUE(WaitForFile(Office() / "reserved"));
  Outcome import = Import(Office(), File("w.json", Version(2, 2, 2)));
  Outcome finish = Call(RunCalc, {"calc", Office().string(), "2", "--finish"});
  ::kill(holder, SIGTERM);
  Wait(holder);
  // Both commands ran while the holder was alive; each must fail with status 1 and name the
  // reservation.
  EXPECT_EQ(import.status, 1);
  EXPECT_NE(import.err.find("family 2 is open at a workstation (reserved)"), std::string::npos)
      << import.err;
  EXPECT_EQ(finish.status, 1);
  EXPECT_NE(finish.err.find("(reserved)"), std::string::npos) << finish.err;
}

TEST_F(FamilyRaceTest, AReservationWhoseHolderWasKilledIsTakenOver) {
  ASSERT_EQ(Import(Office(), File("v.json", Version(2, 1, 2))).status, 0);
  auto kill_holder = [&] {
    // The old marker is removed first, so the wait sees the new holder's file.
    fs::remove(Office() / "reserved");
    const pid_t holder = Spawn("reserve", Office(), "2", 0);
    ASSERT_TRUE(WaitForFile(Office() / "reserved"));
    ::kill(holder, SIGKILL);
    Wait(holder);
  };
  kill_holder();
  {  // a workstation
    store::WorkAreas areas;
    ASSERT_TRUE(OpenDataTables(areas, Office()).ok());
    bool stale = false;
    // ReserveFamily sets stale when it takes over a reservation whose holder no longer runs.
    ASSERT_TRUE(ReserveFamily(areas, 2, &stale, nullptr).ok());
    EXPECT_TRUE(stale);
  }
  kill_holder();
  // The import takes over the second dead reservation, succeeds, and reports the takeover on its
  // error stream.
  Outcome import = Import(Office(), File("w.json", Version(2, 2, 2)));
  EXPECT_EQ(import.status, 0) << import.err;
  EXPECT_NE(
      import.err.find("family 2: reservation of a workstation that no longer runs taken over"),
      std::string::npos)
      << import.err;
  store::WorkAreas areas;
  ASSERT_TRUE(OpenDataTables(areas, Office()).ok());
  ASSERT_TRUE(areas.Select(kSlotLista).Seek(Decimal::FromInt(2)));
  // After the import, family 2's CARACTER field is two blanks.
  EXPECT_EQ(areas.Select(kSlotLista).Get().GetText("CARACTER"), "  ");
}

TEST(FamilyChild, DISABLED_Run) {
  // Runs only in a child started by Spawn; the role picks the action, and the child's exit code is
  // the command's status.
  const std::string role = Env("TRIBOLEX_FAMILY_CHILD");
  const fs::path dir = Env("TRIBOLEX_FAMILY_DIR");
  const std::string arg = Env("TRIBOLEX_FAMILY_ARG");
  if (role == "import") {
    Outcome r = Import(dir, arg);
    std::cerr << r.err;
    std::exit(r.status);
  }
  if (role == "finish") {
    Outcome r = Call(RunCalc, {"calc", dir.string(), arg, "--finish"});
    std::cerr << r.err;
    std::exit(r.status);
  }
  if (role == "reserve") {
    store::WorkAreas areas;
    Status s = OpenDataTables(areas, dir);
    if (s.ok()) s = ReserveFamily(areas, std::stoi(arg), nullptr, nullptr);
    if (!s.ok()) {
      std::cerr << s.ToString() << "\n";
      std::exit(1);
    }
    WriteText(dir / "reserved", "x");
    while (true) std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  // An unknown role exits with 9.
  std::exit(9);
}

}  // namespace
}  // namespace tribolex::shell
