#include "entry/cover_page.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "entry/family_folder.h"
#include "platform/console.h"
#include "shell/family_lock.h"

extern char** environ;

namespace tribolex::entry {
namespace {

using testing::FamilyFolder;
using testing::Session;

const std::string E = "<Enter>";

// Keys of the first screen of a new family: period kept, declarant with
// the NIF typed without its letter (refused, then accepted as corrected),
// communities 14, 15 and 22 refused before 21, address, spouse, and the
// complementary data of both.
std::string NewFirstScreen() {
  return E +                                                                 // period 31-12-17
         E + "1234567" + E + E + "GARCIA PEREZ JUAN" + E + E + E +           // class, NIF, name
         "14<Dump>" + "15" + "22" + "21" + "G" +                             // community, regime
         "1" + "04031970" + "ESP" + E +                                      // declarant's data
         "CALLE" + "MAYOR" + E + "12" + E + "<PgDn>" +                       // address
         "+" + "12345678Z" + E + "LOPEZ RUIZ ANA" + E + E + "1" + "9" + E +  // spouse
         "2" + "06051972" + E + E +                                          // spouse's data
         E;                                                                  // ¿ CORRECTO ? accept
}

// Keys of the second screen: child 1 with income, child 2 without a
// return (death on 31-12 refused, 30-12 taken), no relatives, no other
// parent or representative; accepted.
std::string NewSecondScreen() {
  std::string keys = "+" + std::string("11111111H") + E + "GARCIA LOPEZ EVA" + E + "0" + E + "0" +
                     E + "2" + "02012000" + E + E + E + E;
  // The second child's window: 31-12 refused as a death date, then the
  // window is dumped at its country field.
  keys += "-" + E + "GARCIA LOPEZ LUIS" + E + "0" + E + "1" + E + "1" + "03032005" + E +
          "31122017<Home>30122017" + "<Dump>" + E + E;
  for (int i = 0; i < 4; ++i) keys += E;  // children 3-6
  for (int i = 0; i < 4; ++i) keys += E;  // relatives
  keys += E + E;                          // other parent, representative
  return keys + E;                        // ¿ CORRECTO ? accept
}

int Int(const store::Record& r, const char* name) {
  return static_cast<int>(r.GetNumber(name).IntegerPart());
}
std::string At(const store::Record& r, int pos) { return r.GetText(pos - 1); }

// Runs ENTRACAR for a session; the keys must be used up exactly.
void RunCover(FamilyFolder& folder, Session& session) {
  try {
    ENTRACAR(session.screen, folder.areas());
  } catch (const platform::KeysExhausted&) {
    FAIL() << "keys ran out; screen:\n" << session.Row(3) << "\n" << session.Row(23);
  }
  EXPECT_TRUE(session.AllKeysUsed()) << session.Row(23);
}

TEST(CoverPageTest, NewFamilyWithSpouseAndTwoChildren) {
  FamilyFolder folder;
  folder.SetCounter(7);
  Session session(NewFirstScreen() + "<Dump>+<Dump>" + NewSecondScreen());
  session.run.MNUMERO = 999;
  RunCover(folder, session);

  EXPECT_EQ(session.run.MNUMERO, 8);
  EXPECT_EQ(folder.Counter(), 8);
  // 14 refused: the community table stays open with its help.
  const auto dumps = session.Dumps();
  ASSERT_GE(dumps.size(), 1u);
  EXPECT_NE(dumps[0][3].find("TABLA DE COMUNIDADES"), std::string::npos);
  EXPECT_NE(dumps[0][5].find("1 ANDALUCIA"), std::string::npos);
  EXPECT_NE(dumps[0][21].find("19 CIUDAD DE MELILLA"), std::string::npos);
  EXPECT_NE(dumps[0][23].find("21 TRASLADO REDIDENCIA"), std::string::npos);
  EXPECT_NE(dumps[0][23].find(" Código Comunidad Aut"), std::string::npos);
  EXPECT_TRUE(dumps[0][23].ends_with(" No válido: 1 a 13 y 16 a 21"));  // says why
  EXPECT_NE(dumps[0][11].find("14"), std::string::npos);
  // Help lines of the member window in clean Spanish, not box drawing.
  ASSERT_GE(dumps.size(), 4u);
  EXPECT_NE(dumps[3][23].find("Blanco o Código s/Manual IRPF"), std::string::npos) << dumps[3][23];
  EXPECT_EQ(session.run.MMENUDECLA, "0123");
  const auto family = folder.Family(8);
  ASSERT_EQ(family.size(), 4u);  // header, declarant, spouse, child 1
  EXPECT_EQ(session.run.MREGISLIS, family[0].first);

  const store::Record& h = family[0].second;
  EXPECT_EQ(Int(h, "DECLANUM"), 0);
  EXPECT_EQ(h.GetText("CARACTER"), "R ");
  EXPECT_EQ(h.GetText("ELEDECLAR"), "0");
  EXPECT_EQ(h.GetText("RENIMPRES"), "- ");
  EXPECT_EQ(h.GetText("PATIMPRES"), "0 ");
  EXPECT_EQ(Int(h, "COMUNIDAD"), 21);
  EXPECT_EQ(Int(h, "DIAS"), 365);
  EXPECT_EQ(h.GetDate("PERIODO"), (Date{2017, 12, 31}));
  EXPECT_EQ(h.GetText("REGIMMAT"), "G");
  EXPECT_EQ(h.GetText("DECLACLA"), "+");
  EXPECT_EQ(h.GetText("DECLADNI"), "  1234567L");
  EXPECT_EQ(h.GetTrimmed("DECLANOM"), "GARCIA PEREZ JUAN");
  EXPECT_EQ(h.GetText("CODIGVIA"), "CALLE");
  EXPECT_EQ(h.GetText("NOMBRVIA"), "MAYOR" + std::string(25, ' '));
  EXPECT_EQ(h.GetTrimmed("NUMERVIA"), "12");
  EXPECT_EQ(h.GetText("CONYUCLA"), "+");
  EXPECT_EQ(h.GetText("CONYUDNI"), " 12345678Z");
  EXPECT_EQ(h.GetText("CONYUCEU"), "1");
  // Members 1 and 2, countries.
  EXPECT_EQ(At(h, 109), "1");
  EXPECT_EQ(At(h, 110), "19700304");
  EXPECT_EQ(At(h, 117), "2");
  EXPECT_EQ(At(h, 118), "19720506");
  EXPECT_EQ(At(h, 241), "ESP");
  // Children lines and personal data.
  EXPECT_EQ(At(h, 33), "+");
  EXPECT_EQ(At(h, 34), " 11111111H");
  EXPECT_EQ(At(h, 37), "0");
  EXPECT_EQ(At(h, 39), "0");
  EXPECT_EQ(At(h, 41), "-");
  EXPECT_EQ(At(h, 42), "          ");
  EXPECT_EQ(At(h, 47), "1");
  EXPECT_EQ(At(h, 49), " ");
  EXPECT_EQ(At(h, 125), "2");
  EXPECT_EQ(At(h, 126), "20000102");
  EXPECT_EQ(At(h, 135), "1");
  EXPECT_EQ(At(h, 136), "20050303");
  EXPECT_EQ(At(h, 144), "20171230");  // death date of child 2

  const store::Record& d1 = family[1].second;
  EXPECT_EQ(Int(d1, "DECLANUM"), 1);
  EXPECT_EQ(d1.GetText("DECLADNI"), "  1234567L");
  EXPECT_EQ(Int(d1, "COMUNIDAD"), 21);
  EXPECT_EQ(d1.GetText("CONYUDNI"), " 12345678Z");
  EXPECT_EQ(At(d1, 110), "19700304");
  const store::Record& d2 = family[2].second;
  EXPECT_EQ(Int(d2, "DECLANUM"), 2);
  EXPECT_EQ(d2.GetTrimmed("DECLANOM"), "LOPEZ RUIZ ANA");
  EXPECT_EQ(d2.GetText("CONYUDNI"), "  1234567L");
  EXPECT_EQ(Int(d2, "COMUNIDAD"), 9);
  EXPECT_EQ(At(d2, 109), "2");
  EXPECT_EQ(At(d2, 117), "1");
  const store::Record& c1 = family[3].second;
  EXPECT_EQ(Int(c1, "DECLANUM"), 3);
  EXPECT_EQ(c1.GetTrimmed("DECLANOM"), "GARCIA LOPEZ EVA");
  EXPECT_EQ(At(c1, 109), "2");
  EXPECT_EQ(At(c1, 110), "20000102");
}

// A family of `number` as the cover page leaves it: header, declarant and
// spouse, child 1 with income (its record) and child 2 without.
uint32_t AddFamily(FamilyFolder& folder, int number, const std::string& status = "0") {
  const uint32_t header = folder.Add(number, 0, [&](store::Record& r) {
    EXPECT_TRUE(r.SetText("DECLACLA", "+").ok());
    EXPECT_TRUE(r.SetText("DECLADNI", "  1234567L").ok());
    EXPECT_TRUE(r.SetText("DECLANOM", "GARCIA PEREZ JUAN").ok());
    EXPECT_TRUE(r.SetNumber("COMUNIDAD", Decimal::FromInt(12)).ok());
    EXPECT_TRUE(r.SetDate("PERIODO", Date{2017, 12, 31}).ok());
    EXPECT_TRUE(r.SetText("CONYUCLA", "+").ok());
    EXPECT_TRUE(r.SetText("CONYUDNI", " 12345678Z").ok());
    EXPECT_TRUE(r.SetText("CONYUNOM", "LOPEZ RUIZ ANA").ok());
    EXPECT_TRUE(r.SetText("ELEDECLAR", status).ok());
    for (int pos : {109, 117}) EXPECT_TRUE(r.SetText(pos - 1, pos == 109 ? "1" : "2").ok());
    for (int pos : {110, 118}) EXPECT_TRUE(r.SetDate(pos - 1, Date{1970, 1, 1}).ok());
    EXPECT_TRUE(r.SetText(32, "+").ok());
    EXPECT_TRUE(r.SetText(33, " 11111111H").ok());
    EXPECT_TRUE(r.SetText(34, "GARCIA LOPEZ EVA").ok());
    EXPECT_TRUE(r.SetText(36, "0").ok());
    EXPECT_TRUE(r.SetText(38, "0").ok());
    EXPECT_TRUE(r.SetText(40, "-").ok());
    EXPECT_TRUE(r.SetText(42, "GARCIA LOPEZ LUIS").ok());
    EXPECT_TRUE(r.SetText(44, "0").ok());
    EXPECT_TRUE(r.SetText(46, "1").ok());
    EXPECT_TRUE(r.SetText(124, "2").ok());
    EXPECT_TRUE(r.SetDate(125, Date{2000, 1, 2}).ok());
    EXPECT_TRUE(r.SetText(134, "1").ok());
    EXPECT_TRUE(r.SetDate(135, Date{2005, 3, 3}).ok());
  });
  folder.Add(number, 1, [](store::Record& r) {
    EXPECT_TRUE(r.SetText("DECLANOM", "GARCIA PEREZ JUAN").ok());
    EXPECT_TRUE(r.SetText("RENIMPRES", "- ").ok());
  });
  folder.Add(number, 2, [](store::Record& r) {
    EXPECT_TRUE(r.SetText("DECLANOM", "LOPEZ RUIZ ANA").ok());
    EXPECT_TRUE(r.SetNumber("COMUNIDAD", Decimal::FromInt(9)).ok());
    EXPECT_TRUE(r.SetText("RENIMPRES", "- ").ok());
  });
  folder.Add(number, 3,
             [](store::Record& r) { EXPECT_TRUE(r.SetText("DECLANOM", "GARCIA LOPEZ EVA").ok()); });
  return header;
}

Session& Open(Session& session, int number, uint32_t header) {
  session.run.MNUMERO = number;
  session.run.MREGISLIS = header;
  session.run.MNOMBRE = "GARCIA PEREZ JUAN" + std::string(18, ' ');
  return session;
}

// Keys through the first screen in editing mode changing nothing but what
// `period` and `spouse_class` say ("" keeps the field).
std::string EditFirstScreen(const std::string& period, const std::string& spouse_class) {
  std::string keys = "+";  // ¿ CORRECTO ? review
  keys += period.empty() ? E : period;
  keys += "<PgDn>";         // declarant line
  keys += "1" + E + E + E;  // declarant's data: sex, birth, country, change
  keys += "<PgDn>";         // address
  if (spouse_class == " ") {
    keys += " ";  // spouse removed: the line ends at once
  } else {
    keys += spouse_class + "<PgDn>";
    keys += "2" + E + E + E;  // spouse's data
  }
  return keys + E;  // accepted
}

TEST(CoverPageTest, ExistingFamilyShownThenEditedAndSaved) {
  FamilyFolder folder;
  const uint32_t header = AddFamily(folder, 5, "C");
  // Shown first; "+" reviews; period 30-06-17; the second screen is then
  // edited: "." on child 1's class keeps both children as they were.
  Session session(EditFirstScreen("300617", "") + "." + std::string() + E + E + E +
                  E +      // relatives
                  E + E +  // other lines
                  E);
  Open(session, 5, header);
  RunCover(folder, session);

  const auto family = folder.Family(5);
  ASSERT_EQ(family.size(), 4u);
  const store::Record& h = family[0].second;
  EXPECT_EQ(Int(h, "DIAS"), 181);
  EXPECT_EQ(h.GetText("ELEDECLAR"), " ");  // a joint return not printed is unfinished again
  EXPECT_EQ(Int(h, "COMUNIDAD"), 12);
  EXPECT_EQ(At(h, 33), "+");
  EXPECT_EQ(At(h, 41), "-");
  EXPECT_EQ(At(h, 126), "20000102");
  EXPECT_EQ(Int(family[2].second, "COMUNIDAD"), 9);
  EXPECT_FALSE(family[3].second.deleted());
  EXPECT_EQ(session.run.MMENUDECLA, "0123");
}

TEST(CoverPageTest, SpouseRemovedAndPutBackRecallsItsRecord) {
  FamilyFolder folder;
  const uint32_t header = AddFamily(folder, 5);
  const uint32_t spouse = folder.Family(5)[2].first;
  {
    Session session(EditFirstScreen("", " ") + "<Esc>");
    Open(session, 5, header);
    RunCover(folder, session);
    EXPECT_TRUE(folder.Read(spouse).deleted());
    EXPECT_EQ(folder.Read(header).GetText("CONYUCLA"), " ");
    EXPECT_EQ(folder.Read(header).GetText("CONYUDNI"), std::string(10, ' '));
    EXPECT_EQ(session.run.MMENUDECLA, "1");
  }
  {
    Session session("+" + E + "<PgDn>" + "1" + E + E + E + "<PgDn>" + "+" + "12345678Z" + E +
                    "LOPEZ RUIZ ANA" + E + E + E + "9" + E + "2" + "06051972" + E + E + E +
                    "<Esc>");
    Open(session, 5, header);
    RunCover(folder, session);
    const auto family = folder.Family(5);
    ASSERT_EQ(family.size(), 4u);  // no new record
    EXPECT_FALSE(folder.Read(spouse).deleted());
    EXPECT_EQ(folder.Read(spouse).GetTrimmed("DECLANOM"), "LOPEZ RUIZ ANA");
    EXPECT_EQ(folder.Read(header).GetText("CONYUCLA"), "+");
  }
}

TEST(CoverPageTest, EscOrDiscardSavesNothing) {
  FamilyFolder folder;
  const uint32_t header = AddFamily(folder, 5, "I");
  const std::string before(folder.Read(header).bytes());
  for (const std::string& keys :
       {"+" + E + "<PgDn>" + "<Esc>",  // Esc while editing
        "+" + E + "<PgDn>" + "1" + E + E + E + "<PgDn><PgDn>" + "2" + E + E + E + "-"}) {
    Session session(keys);
    Open(session, 5, header);
    RunCover(folder, session);
    EXPECT_EQ(folder.Read(header).bytes(), before) << keys;
    EXPECT_EQ(folder.Family(5).size(), 4u);
  }
}

TEST(CoverPageTest, EscOnTheSecondScreenKeepsItsLines) {
  FamilyFolder folder;
  const uint32_t header = AddFamily(folder, 5);
  // First screen saved; child 1 emptied on the second, then Esc.
  Session session(EditFirstScreen("", "") + " " + "<Esc>");
  Open(session, 5, header);
  RunCover(folder, session);
  const auto family = folder.Family(5);
  ASSERT_EQ(family.size(), 4u);
  EXPECT_EQ(At(family[0].second, 33), "+");
  EXPECT_EQ(family[0].second.GetTrimmed("HIJO1NOM"), "GARCIA LOPEZ EVA");
  EXPECT_FALSE(family[3].second.deleted());
}

TEST(CoverPageTest, NewFamilyNumbers) {
  FamilyFolder folder;
  folder.SetCounter(41);
  folder.Add(42, 0);
  folder.Add(44, 0, [](store::Record& r) { r.set_deleted(true); });
  // 44 is a deleted family: typed, it is refused as existing; "+" skips
  // the counter's next number (42 exists) to the highest plus one.
  Session session(NewFirstScreen() + "44" + E + "+" + "<Esc>");
  session.run.MNUMERO = 999;
  RunCover(folder, session);
  EXPECT_EQ(session.run.MNUMERO, 45);
  EXPECT_EQ(folder.Counter(), 45);
  ASSERT_EQ(folder.Family(45).size(), 3u);  // header, declarant, spouse
  EXPECT_EQ(folder.Family(45)[0].second.GetText("ELEDECLAR"), "0");
}

TEST(CoverPageTest, NumberTooHighAndAbandonedNewFamily) {
  FamilyFolder folder;
  folder.SetCounter(998);
  folder.Add(998, 0);
  Session session(NewFirstScreen() + "+" + "-");
  session.run.MNUMERO = 999;
  RunCover(folder, session);
  EXPECT_EQ(session.run.MNUMERO, 0);
  EXPECT_EQ(folder.areas().Select(5).RecCount(), 1u);  // nothing appended
  EXPECT_EQ(folder.Counter(), 998);
}

// Two processes asking "+" for a new family at the same moment.
TEST(CoverPageTest, ConcurrentNewFamiliesGetDifferentNumbers) {
  FamilyFolder folder;
  folder.SetCounter(3);
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  pid_t children[2];
  for (pid_t& child : children) {
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      char byte;
      if (read(go[0], &byte, 1) != 1) _exit(2);
      FamilyFolder same(folder.dir());
      Session session(NewFirstScreen() + "+" + "<Esc>");
      session.run.MNUMERO = 999;
      try {
        ENTRACAR(session.screen, same.areas());
      } catch (const platform::KeysExhausted&) {
        _exit(3);
      }
      if (!session.AllKeysUsed()) _exit(5);
      _exit(session.run.MNUMERO == 999 || session.run.MNUMERO == 0 ? 4 : 0);
    }
  }
  ASSERT_EQ(write(go[1], "xx", 2), 2);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_EQ(folder.Family(4).size(), 3u);
  EXPECT_EQ(folder.Family(5).size(), 3u);
  EXPECT_EQ(folder.Counter(), 5);
}

// A save killed on entering any of its writes, under strace's fault
// injection: the family is exactly as before or exactly as after once the
// next user has taken it (the interrupted save rolled back).
namespace fs = std::filesystem;

// The family's records (deleted ones too) with their numbers, as bytes.
std::vector<std::pair<uint32_t, std::string>> State(const fs::path& dir) {
  FamilyFolder folder(dir);
  std::vector<std::string> notices;
  EXPECT_TRUE(shell::RecoverFamilies(folder.areas(), &notices).ok());
  std::vector<std::pair<uint32_t, std::string>> out;
  for (const auto& [recno, record] : folder.Family(5)) out.emplace_back(recno, record.bytes());
  return out;
}

// Runs this test binary as the saving workstation under strace, killed on
// entering call `n` of `syscalls` (0: counted into `trace`, not killed).
int SaveUnderStrace(const fs::path& dir, const std::string& keys, uint32_t header,
                    const std::string& syscalls, int n, const fs::path& trace) {
  std::vector<std::string> args = {"/usr/bin/strace", "-f", "-qq", "-o", trace.string()};
  if (n > 0) {
    args.insert(args.end(), {"-e", "trace=none", "-e",
                             "inject=" + syscalls + ":signal=KILL:when=" + std::to_string(n)});
  } else {
    args.insert(args.end(), {"-e", "trace=" + syscalls});
  }
  args.insert(args.end(),
              {fs::read_symlink("/proc/self/exe").string(),
               "--gtest_filter=CoverSaveChild.DISABLED_Run", "--gtest_also_run_disabled_tests"});
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.push_back("TRIBOLEX_COVER_DIR=" + dir.string());
  env.push_back("TRIBOLEX_COVER_KEYS=" + keys);
  env.push_back("TRIBOLEX_COVER_HEADER=" + std::to_string(header));
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&quiet);
  if (rc != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

int Calls(const fs::path& trace, const std::string& syscalls) {
  std::ifstream in(trace);
  int count = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream names(syscalls);
    for (std::string name; std::getline(names, name, ',');) {
      if (line.find(name + "(") != std::string::npos) ++count;
    }
  }
  return count;
}

TEST(CoverPageTest, AKillAtAnyWriteOfASaveLeavesTheFamilyBeforeOrAfter) {
  if (!fs::exists("/usr/bin/strace")) GTEST_SKIP() << "strace is needed to kill at each write";
  FamilyFolder folder;
  const uint32_t header = AddFamily(folder, 5, "C");
  const uint32_t spouse = folder.Family(5)[2].first;
  const fs::path base = folder.dir() / "base", work = folder.dir() / "work";
  const fs::path trace = folder.dir() / "trace";
  auto snapshot = [&](const fs::path& to) {
    fs::remove_all(to);
    fs::create_directory(to);
    for (const char* name : {"LISTA17.DBF", "LISTA17.NDX", "RENTA17.DBF", "RENTA17.NDX",
                             "RENTEXTO.DBF", "RENTEXTO.NDX"}) {
      fs::copy_file(folder.dir() / name, to / name);
    }
  };
  // The spouse removed (records rewritten and one deleted), then put back
  // as a new record (the deleted one no longer of the family: an append).
  const std::string remove = EditFirstScreen("300617", " ") + "<Esc>";
  const std::string put_back = "+" + E + "<PgDn>" + "1" + E + E + E + "<PgDn>" + "+" + "12345678Z" +
                               E + "LOPEZ RUIZ ANA" + E + E + E + "9" + E + "2" + "06051972" + E +
                               E + E + "<Esc>";
  for (const std::string& keys : {remove, put_back}) {
    if (keys == put_back) {
      store::Record gone = folder.Read(spouse);
      ASSERT_TRUE(gone.SetNumber("RENTANUM", Decimal::FromInt(0)).ok());
      folder.Write(spouse, gone);
    }
    snapshot(base);
    const auto before = State(base);
    for (const char* syscalls :
         {"pwrite64", "fdatasync,fsync", "rename,renameat,renameat2", "unlink,unlinkat"}) {
      snapshot(work);
      ASSERT_EQ(SaveUnderStrace(work, keys, header, syscalls, 0, trace), 0);
      const int calls = Calls(trace, syscalls);
      const auto after = State(work);
      ASSERT_NE(after, before);
      for (int n = 1; n <= calls; ++n) {
        snapshot(work);
        SaveUnderStrace(work, keys, header, syscalls, n, trace);
        const auto now = State(work);
        ASSERT_TRUE(now == before || now == after) << syscalls << " call " << n;
      }
    }
    // The next round starts from the uninterrupted save.
    Session session(keys);
    Open(session, 5, header);
    RunCover(folder, session);
  }
}

TEST(CoverSaveChild, DISABLED_Run) {
  const char* dir = std::getenv("TRIBOLEX_COVER_DIR");
  if (dir == nullptr) std::exit(9);
  FamilyFolder folder{fs::path(dir)};
  Session session(std::getenv("TRIBOLEX_COVER_KEYS"));
  Open(session, 5, static_cast<uint32_t>(std::atoi(std::getenv("TRIBOLEX_COVER_HEADER"))));
  try {
    ENTRACAR(session.screen, folder.areas());
  } catch (const platform::KeysExhausted&) {
    std::exit(3);
  }
  std::exit(session.AllKeysUsed() ? 0 : 5);
}

}  // namespace
}  // namespace tribolex::entry
