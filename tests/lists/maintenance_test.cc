#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/installation.h"
#include "app/reindex_command.h"
#include "calc/family_loader.h"
#include "calc/liquidation.h"
#include "entry/family_folder.h"
#include "lists/entraman.h"
#include "lists/family_delete.h"
#include "platform/clock.h"
#include "platform/key_script.h"
#include "platform/viewer.h"
#include "shell/data_tables.h"
#include "shell/family_change.h"
#include "shell/family_lock.h"
#include "shell/family_select.h"
#include "shell/program.h"
#include "shell/settings_file.h"
#include "shell/table_maintenance.h"
#include "shipped/shipped_files.h"
#include "support/temp_folder.h"

namespace tribolex::lists {
namespace {

namespace fs = std::filesystem;
using entry::testing::Session;

const std::string E = "<Enter>";

void Check(const Status& s) { ASSERT_TRUE(s.ok()) << s.ToString(); }

// An installed working folder open in its slots, with families 5 (two
// declarants, three items), 6 (archived on disk 3) and 7 (one item).
class MaintenanceFolder {
 public:
  MaintenanceFolder() {
    Check(shell::InstallShippedFiles(dir(), shipped::ShippedFiles()));
    Check(shell::InstallTemplates(dir()));
    Open();
    AddFamily(5, 2, 3);
    AddFamily(6, 1, 0, "3 ");
    AddFamily(7, 1, 1);
  }

  const fs::path& dir() const { return folder_.path(); }
  store::WorkAreas& areas() { return *areas_; }
  void Open() {
    areas_ = std::make_unique<store::WorkAreas>();
    Check(shell::OpenDataTables(*areas_, dir()));
  }
  void Close() { areas_.reset(); }

  void AddFamily(int family, int declarants, int items, const std::string& renimpres = "  ") {
    store::Area& lista = areas_->Select(shell::kSlotLista);
    for (int d = 0; d <= declarants; ++d) {
      ASSERT_TRUE(lista.ADDREC(0));
      Check(lista.Replace("RENTANUM", Decimal::FromInt(family)));
      Check(lista.Replace("DECLANUM", Decimal::FromInt(d)));
      Check(lista.Replace("DECLANOM", "FAMILIA " + std::to_string(family)));
      Check(lista.Replace("CARACTER", "  "));
      if (d == 0) Check(lista.Replace("RENIMPRES", renimpres));
      lista.Unlock();
    }
    store::Area& renta = areas_->Select(shell::kSlotRenta);
    for (int i = 1; i <= items; ++i) {
      ASSERT_TRUE(renta.ADDREC(0));
      Check(renta.Replace("RENTANUM", Decimal::FromInt(family)));
      Check(renta.Replace("DECLANUM", Decimal::FromInt(1)));
      Check(renta.Replace("APARTADO", "01"));
      Check(renta.Replace("ELEMENTO", Decimal::FromInt(i)));
      renta.Unlock();
    }
    areas_->Select(shell::kSlotLista);
  }

  // Visible records of `family` found through the active index of `slot`.
  int Indexed(int slot, int family) {
    store::Area& a = areas_->Select(slot);
    int count = 0;
    if (slot == shell::kSlotLista) {
      for (a.Seek(Decimal::FromInt(family));
           !a.Eof() && shell::IntField(a.Get(), "RENTANUM") == family; a.Skip())
        ++count;
    } else {
      for (a.Seek(calc::FamilyKey(family));
           !a.Eof() && shell::IntField(a.Get(), "RENTANUM") == family; a.Skip())
        ++count;
    }
    a.ClearError();
    return count;
  }

  store::Record Header(int family) {
    store::Area& a = areas_->Select(shell::kSlotLista);
    EXPECT_TRUE(a.Seek(Decimal::FromInt(family)));
    return a.Get();
  }

  void Mark(int family, const std::string& mark) {
    store::Area& a = areas_->Select(shell::kSlotLista);
    ASSERT_TRUE(a.Seek(Decimal::FromInt(family)));
    ASSERT_TRUE(a.RECLOCK(0));
    Check(a.Replace("CARACTER", mark));
    a.Unlock();
  }

  // Runs ENTRAMAN with option `option` on the keys; returns the dumps.
  std::vector<std::vector<std::string>> Run(char option, const std::string& keys,
                                            const std::string& dos = "+",
                                            const std::function<void(Session&)>& after = {}) {
    Session session(keys);
    session.run.MOPCION = std::string(1, option);
    session.settings.MMEMAVISO = "";
    session.settings.MMEMDOS = dos;
    calc::Liquidation liq;
    platform::FixedClock clock{Date{2018, 5, 2}};
    platform::RecordingViewer viewer;
    shell::Program program{
        session.screen, *areas_, liq, clock, viewer, dir(), platform::DriveRoots(dir()), {}};
    try {
      ENTRAMAN(program);
    } catch (const platform::KeysExhausted&) {
      ADD_FAILURE() << "keys ran out: " << session.Row(23);
    }
    EXPECT_TRUE(session.AllKeysUsed()) << session.Row(23);
    EXPECT_EQ(areas_->current_slot(), shell::kSlotLista);
    if (after) after(session);
    return session.Dumps();
  }

 private:
  ::tribolex::testing::TempFolder folder_;
  std::unique_ptr<store::WorkAreas> areas_;
};

// A child process that opens the folder, holds family `family` open as
// the family prompt does (record lock and "R " mark) and waits to be killed.
class Workstation {
 public:
  Workstation(const fs::path& dir, int family) {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    pid_ = fork();
    if (pid_ == 0) {
      store::WorkAreas areas;
      bool ok = shell::OpenDataTables(areas, dir).ok();
      ok = ok && shell::ReserveFamily(areas, family, nullptr, nullptr).ok();
      if (write(ready[1], ok ? "y" : "n", 1) != 1) _exit(2);
      pause();
      _exit(0);
    }
    char byte = 0;
    EXPECT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'y');
    close(ready[0]);
    close(ready[1]);
  }
  ~Workstation() { Kill(); }
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

int Reindex(const fs::path& dir, std::string* err = nullptr) {
  std::ostringstream out, errors;
  const int status = shell::RunReindex({"reindex", dir.string()}, out, errors);
  if (err) *err = errors.str();
  return status;
}

TEST(MaintenanceTest, EveryTableOperationIsRefusedWhileAnotherWorkstationHoldsAFamily) {
  MaintenanceFolder folder;
  Workstation other(folder.dir(), 7);
  for (char option : {'1', '3'}) {
    const auto dumps = folder.Run(option, "<Dump> ");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_NE(dumps[0][23].find("¡ HAY OTRO USUARIO EN RED. NO PUEDE CONTINUAR"), std::string::npos)
        << option;
  }
  std::string err;
  EXPECT_EQ(Reindex(folder.dir(), &err), 1);
  EXPECT_NE(err.find("another workstation"), std::string::npos) << err;
  // Nothing changed: the other workstation's family is still in use.
  EXPECT_EQ(folder.Header(7).GetText("CARACTER"), "R ");
  EXPECT_EQ(folder.Indexed(shell::kSlotRenta, 5), 3);
}

TEST(MaintenanceTest, RecoveryFreesTheFamilyOfAKilledWorkstation) {
  MaintenanceFolder folder;
  folder.Mark(5, "R ");  // left by an earlier abnormal end
  {
    Workstation other(folder.dir(), 7);
    other.Kill();
  }
  EXPECT_EQ(folder.Header(7).GetText("CARACTER"), "R ") << "the mark outlives the workstation";
  folder.Run('1', "+");
  for (int family : {5, 6, 7}) EXPECT_EQ(folder.Header(family).GetText("CARACTER"), "  ");
  bool stale = true;
  EXPECT_TRUE(shell::ReserveFamily(folder.areas(), 7, &stale, nullptr).ok());
  EXPECT_FALSE(stale) << "the recovery left no reservation to take over";
  store::Area& lista = folder.areas().Select(shell::kSlotLista);
  ASSERT_TRUE(lista.Seek(Decimal::FromInt(7)));
  EXPECT_TRUE(shell::ReleaseFamily(folder.areas(), 7, lista.RecNo()).ok());
}

TEST(MaintenanceTest, RecoveryLeavesEverythingAsItWasWhenNotConfirmed) {
  MaintenanceFolder folder;
  folder.Mark(5, "R ");
  folder.Run('1', "-");
  EXPECT_EQ(folder.Header(5).GetText("CARACTER"), "R ");
  // The table locks were released: another process may take them.
  EXPECT_EQ(Reindex(folder.dir()), 0);
}

// Index files overwritten with garbage under a running workstation: the
// screen and the batch command rebuild every one, so that the next start
// finds them sound (no repair notice) and complete.
TEST(MaintenanceTest, DamagedIndexFilesAreRebuilt) {
  for (bool batch : {false, true}) {
    MaintenanceFolder folder;
    folder.AddFamily(8, 1, 4);
    for (const char* file : {"RENTA17.NDX", "IMPRE17.NDX", "PATRI17.NDX", "LISTA17.NDX"}) {
      std::fstream index(folder.dir() / file, std::ios::binary | std::ios::in | std::ios::out);
      index.seekp(512);
      index << std::string(1024, '\x7f');
    }
    if (batch) {
      folder.Close();
      EXPECT_EQ(Reindex(folder.dir()), 0);
    } else {
      folder.Run('1', "+", "-");
      folder.Close();
    }
    folder.Open();
    EXPECT_TRUE(folder.areas().TakeNotices().empty()) << batch;
    EXPECT_EQ(folder.Indexed(shell::kSlotRenta, 8), 4) << batch;
    EXPECT_EQ(folder.Indexed(shell::kSlotRenta, 5), 3) << batch;
    folder.areas().Select(shell::kSlotRenta).SetOrder(shell::kOrderImpre);
    EXPECT_EQ(folder.Indexed(shell::kSlotRenta, 8), 4) << batch;
    EXPECT_EQ(folder.Indexed(shell::kSlotLista, 8), 2) << batch;
  }
}

TEST(MaintenanceTest, DeletesAFamilyButNotOneArchivedOnDisk) {
  MaintenanceFolder folder;
  const auto dumps =
      folder.Run('3', "9" + E + "<Dump>" + "6" + E + "<Dump>" + "5" + E + "<Dump>" + "+");
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_NE(dumps[0][23].find("¡ NO EXISTE !"), std::string::npos) << dumps[0][23];
  EXPECT_NE(dumps[1][23].find("¡ ESTA GUARDADA !"), std::string::npos) << dumps[1][23];
  EXPECT_NE(dumps[1][19].find("Está en el disquete con A:RENTA_3.DBF"), std::string::npos);
  EXPECT_NE(dumps[2][23].find("¿ CONTINUAR ?"), std::string::npos) << dumps[2][23];
  EXPECT_NE(dumps[2][1].find("FAMILIA 5"), std::string::npos);
  EXPECT_EQ(folder.Indexed(shell::kSlotRenta, 5), 0);
  EXPECT_EQ(folder.Indexed(shell::kSlotLista, 5), 0);
  EXPECT_EQ(folder.Indexed(shell::kSlotLista, 6), 2);
  EXPECT_EQ(folder.Indexed(shell::kSlotRenta, 7), 1);
  EXPECT_EQ(folder.Indexed(shell::kSlotLista, 7), 2);
  // The number stays taken: its records are only marked deleted.
  store::Area& lista = folder.areas().Select(shell::kSlotLista);
  lista.set_show_deleted(true);
  EXPECT_TRUE(lista.Seek(Decimal::FromInt(5)));
  EXPECT_TRUE(lista.Deleted());
}

// A workstation killed after the items went and before the family records:
// the next one to open the family finds it whole again, items included, and
// deleting it again completes.
TEST(MaintenanceTest, ADeletionCutShortIsNeverShownAndCompletesAfterTheRecovery) {
  MaintenanceFolder folder;
  const int items = folder.Indexed(shell::kSlotRenta, 5);
  ASSERT_GT(items, 0);
  int done[2];
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    store::WorkAreas areas;
    shell::FamilyChange change(areas, 5);
    bool ok = shell::OpenDataTables(areas, folder.dir()).ok() && shell::LockDataTables(areas) &&
              change.Begin().ok() && DeleteFamilyItems(areas, 5).ok();
    if (write(done[1], ok ? "y" : "n", 1) != 1) _exit(2);
    pause();
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(done[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y');
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);

  EXPECT_EQ(folder.Indexed(shell::kSlotRenta, 5), 0);
  EXPECT_EQ(folder.Indexed(shell::kSlotLista, 5), 3);
  {
    std::vector<std::string> undone;
    ASSERT_TRUE(shell::ReserveFamily(folder.areas(), 5, nullptr, &undone).ok());
    EXPECT_EQ(undone.size(), 1u);
    EXPECT_EQ(folder.Indexed(shell::kSlotRenta, 5), items);
    EXPECT_EQ(folder.Header(5).GetText("CARACTER"), "R ");  // now open here
    store::Area& lista = folder.areas().Select(shell::kSlotLista);
    ASSERT_TRUE(lista.Seek(Decimal::FromInt(5)));
    ASSERT_TRUE(shell::ReleaseFamily(folder.areas(), 5, lista.RecNo()).ok());
  }
  folder.Run('3', "5" + E + "+");
  EXPECT_EQ(folder.Indexed(shell::kSlotLista, 5), 0);
  EXPECT_EQ(folder.Indexed(shell::kSlotLista, 7), 2);
}

// Page length 66 (after 70 is refused), sound off and PDF printing one at a
// time: in effect at once, saved, and the marker file follows.
TEST(MaintenanceTest, SettingsTakeEffectAndAreSaved) {
  MaintenanceFolder folder;
  { std::ofstream(folder.dir() / "RENSOLO1.NEG") << "x"; }
  const std::string keys = "+" + E + E + E + E + "70" + "<Dump>" + "66" + "-" + E + E + E + E +
                           "+" + E + E + "<Dump>" + " ";
  const auto dumps = folder.Run('4', keys, "+", [](Session& session) {
    EXPECT_EQ(session.run.MLONG, 66);
    EXPECT_EQ(session.settings.MMEMPAGINA, 66);
    EXPECT_EQ(session.settings.MMEMAVISO, "");
    EXPECT_EQ(session.settings.MMEMSOLO1, "+");
    EXPECT_EQ(session.settings.MMEMIMPWIN, "+");
  });
  ASSERT_EQ(dumps.size(), 2u);
  EXPECT_NE(dumps[0][23].find("Admitido: 72 o 66"), std::string::npos) << dumps[0][23];
  EXPECT_NE(dumps[1][12].find("Tamaño de Página   : 66"), std::string::npos) << dumps[1][12];
  EXPECT_NE(dumps[1][13].find("Avisos Sonoros     : -"), std::string::npos) << dumps[1][13];
  shell::Settings saved;
  Check(shell::LoadSettings(folder.dir() / "RENMEMOR.MEM", saved));
  EXPECT_EQ(saved.MMEMPAGINA, 66);
  EXPECT_EQ(saved.MMEMAVISO, "");
  EXPECT_EQ(saved.MMEMSOLO1, "+");
  EXPECT_TRUE(fs::exists(folder.dir() / "RENSOLO1.POS"));
}

}  // namespace
}  // namespace tribolex::lists
