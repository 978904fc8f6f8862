// A family change is all or nothing: the real program is killed on entering
// each write of an import (under strace's fault injection), and afterwards
// every family exports exactly as before or exactly as after.
#include "shell/family_change.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/batch_commands.h"
#include "shell/data_tables.h"
#include "shell/family_lock.h"
#include "support/temp_folder.h"

// Passed to posix_spawn, so strace and the program inherit the test's environment.
extern char** environ;

namespace tribolex::shell {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A failed export returns its error text rather than an empty string, so a comparison with a good
// export fails and shows why.
std::string Export(const fs::path& office, int family) {
  std::ostringstream out, err;
  const int status = RunExport({"export", office.string(), std::to_string(family)}, out, err);
  return status == 0 ? out.str() : "export failed: " + err.str();
}

// Family 2 with `elements` elements; `name` tells the versions apart.
std::string Version(const std::string& name, int elements) {
  // Declarant 0 carries COMUNIDAD 9 and a blank ELEDECLAR. Elements alternate between declarants
  // through 1 + i % 2 (i = 1 gives 2, i = 2 gives 1), and VALOR4 is 100 x i, so versions of
  // different sizes export differently.
  std::string json = "{\"family\": 2, \"records\": [{\"DECLANUM\": 0, \"DECLANOM\": \"" + name +
                     "\", \"COMUNIDAD\": 9, \"ELEDECLAR\": \" \"}, {\"DECLANUM\": 1, "
                     "\"DECLANOM\": \"" +
                     name + "\"}, {\"DECLANUM\": 2, \"DECLANOM\": \"" + name +
                     " 2\"}], \"elements\": [";
  for (int i = 1; i <= elements; ++i) {
    json += (i > 1 ? ", " : "") + std::string("{\"DECLANUM\": ") + std::to_string(1 + i % 2) +
            ", \"APARTADO\": \"A \", \"ELEMENTO\": " + std::to_string(i) + ", \"TEXTO\": \"" +
            name + " " + std::to_string(i) + "\", \"VALOR4\": " + std::to_string(100 * i) + ".00}";
  }
  return json + "]}";
}

// Runs `args` under strace, killed on entering call number `n` of
// `syscall` (n 0: not killed). Returns the wait status.
int RunUnderStrace(std::vector<std::string> args, const std::string& syscall, int n,
                   const fs::path& trace) {
  // -f follows child processes, -qq drops strace's own messages, and -o writes the trace to a file
  // instead of stderr.
  std::vector<std::string> all = {"/usr/bin/strace", "-f", "-qq", "-o", trace.string()};
  if (n > 0) {
    // trace=none keeps the log empty, and inject sends SIGKILL on entering the n-th call of the
    // set.
    all.insert(all.end(), {"-e", "trace=none", "-e",
                           "inject=" + syscall + ":signal=KILL:when=" + std::to_string(n)});
  } else {
    // Without a kill point every call of the set is logged, and CountCalls reads that log to learn
    // how many kill points exist.
    all.insert(all.end(), {"-e", "trace=" + syscall});
  }
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  // The traced program's stdout goes to /dev/null; stderr is left as it is.
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  // -1 means strace could not be started.
  if (rc != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

// Calls of the syscalls of `set` ("a,b") in a trace.
int CountCalls(const fs::path& trace, const std::string& set) {
  std::istringstream lines(ReadText(trace));
  int count = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream names(set);
    for (std::string name; std::getline(names, name, ',');) {
      // Under -f, strace puts a process id before the call, so a name matches either after a blank
      // or at the start of the line; each matching name in the set adds one.
      if (line.find(" " + name + "(") != std::string::npos || line.rfind(name + "(", 0) == 0) {
        ++count;
      }
    }
  }
  return count;
}

// The points to kill at: all of them with TRIBOLEX_KILL_POINTS=all, else
// about `share` spread evenly (the first and the last always), to keep
// the suite short.
std::vector<int> KillPoints(int calls, int share) {
  const char* all = std::getenv("TRIBOLEX_KILL_POINTS");
  // For 95 calls and share 10 the step is 9, giving points 1, 10, ..., 91 and then 95.
  const int step = (all != nullptr && std::string(all) == "all") ? 1 : std::max(1, calls / share);
  std::vector<int> points;
  // The empty case returns before back(), which needs at least one point.
  if (calls == 0) return points;
  for (int n = 1; n <= calls; n += step) points.push_back(n);
  if (points.back() != calls) points.push_back(calls);
  return points;
}

TEST(FamilyChangeTest, AChangeThatIsNotCommittedIsUndone) {
  testing::TempFolder tmp;
  const fs::path office = fs::path(tmp.path().string()) / "office";
  ASSERT_TRUE(fs::create_directories(office));
  std::ostringstream out, err;
  const fs::path file = fs::path(tmp.path().string()) / "v.json";
  std::ofstream(file) << Version("ANTES", 3);
  ASSERT_EQ(RunImport({"import", office.string(), file.string()}, out, err), 0) << err.str();
  const std::string before = Export(office, 2);
  {
    store::WorkAreas areas;
    ASSERT_TRUE(OpenDataTables(areas, office).ok());
    ASSERT_TRUE(LockFamily(areas, 2, FamilyWait::kOnce, nullptr, nullptr).ok());
    FamilyChange change(areas, 2);
    // Begin creates the journal file, and the writes below go into the LISTA and RENTA tables,
    // where another reader already sees them.
    ASSERT_TRUE(change.Begin().ok());
    EXPECT_TRUE(fs::exists(FamilyJournalPath(areas, 2)));
    store::Area& lista = areas.Select(kSlotLista);
    ASSERT_TRUE(lista.Seek(Decimal::FromInt(2)) && lista.RECLOCK(0));
    ASSERT_TRUE(lista.Replace("DECLANOM", "OTRO").ok());
    store::Area& renta = areas.Select(kSlotRenta);
    store::Record element(renta.table().schema_ptr());
    ASSERT_TRUE(element.SetNumber("RENTANUM", Decimal::FromInt(2)).ok());
    ASSERT_TRUE(renta.AppendRecord(element, 0));
    ASSERT_NE(Export(office, 2), before);  // another reader sees the change under way
  }
  // Leaving the block destroys the change without a commit, which must restore family 2 and remove
  // its journal.
  EXPECT_EQ(Export(office, 2), before);
  EXPECT_FALSE(fs::exists(office / "FAM002.JNL"));
}

TEST(FamilyChangeTest, AKillAtAnyWriteOfAnImportLeavesEveryFamilyBeforeOrAfter) {
  if (!fs::exists("/usr/bin/strace")) GTEST_SKIP() << "strace is needed to kill at each write";
  testing::TempFolder tmp;
  const fs::path base = fs::path(tmp.path().string()) / "base",
                 work = fs::path(tmp.path().string()) / "work";
  const fs::path trace = fs::path(tmp.path().string()) / "trace";
  const std::string program = std::string(TRIBOLEX_BINARY_DIR) + "/tribolex";
  auto write = [&](const std::string& name, const std::string& json) {
    std::ofstream(fs::path(tmp.path().string()) / name) << json;
    return (fs::path(tmp.path().string()) / name).string();
  };
  const std::string one = write("one.json", ReadText(fs::path(TRIBOLEX_SOURCE_DIR) /
                                                     "data/samples/family1_single_employee.json"));
  // Setup imports also run the real binary under strace, with trace=none and no kill.
  ASSERT_EQ(RunUnderStrace({program, "import", base.string(), one}, "none", 0, trace), 0);
  ASSERT_EQ(RunUnderStrace({program, "import", base.string(), write("a.json", Version("A", 6))},
                           "none", 0, trace),
            0);
  const std::string first = Export(base, 1), before = Export(base, 2);
  // A smaller family and a larger one: records deleted, records appended.
  for (const auto& [name, elements] : {std::pair{"B", 3}, std::pair{"C", 40}}) {
    const std::string input = write(std::string(name) + ".json", Version(name, elements));
    const std::vector<std::string> args = {program, "import", work.string(), input};
    std::string after;
    for (const char* syscall :
         {"pwrite64", "fdatasync,fsync", "rename,renameat,renameat2", "unlink,unlinkat"}) {
      fs::remove_all(work);
      // Every run starts from a fresh copy of the base office, so no run sees what an earlier kill
      // left behind.
      fs::copy(base, work, fs::copy_options::recursive);
      // An uninterrupted run gives the after state and a trace from which the calls are counted.
      ASSERT_EQ(RunUnderStrace(args, syscall, 0, trace), 0);
      after = Export(work, 2);
      ASSERT_NE(after, before);
      for (int n : KillPoints(CountCalls(trace, syscall), 10)) {
        fs::remove_all(work);
        fs::copy(base, work, fs::copy_options::recursive);
        const int status = RunUnderStrace(args, syscall, n, trace);
        // The program must have ended by the signal or by its own exit; either way family 2 must
        // export as before or as after, and family 1 must be unchanged.
        ASSERT_TRUE(WIFSIGNALED(status) || WIFEXITED(status)) << status;
        const std::string now = Export(work, 2);
        ASSERT_TRUE(now == before || now == after)
            << "import " << name << " killed at " << syscall << " " << n << ":\n"
            << now;
        ASSERT_EQ(Export(work, 1), first) << syscall << " " << n;
      }
    }
  }
}

}  // namespace
}  // namespace tribolex::shell
