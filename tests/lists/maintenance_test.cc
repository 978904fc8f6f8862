/*
 * Tests the ENTRAMAN maintenance options and the shell calls behind them on a MaintenanceFolder:
 * refusal while another process holds a family, recovery of reservation marks, rebuilding of
 * damaged indexes, family deletion including one cut short, and the settings screen. Other
 * workstations are real child processes made with fork, so their locks and marks are those a
 * separate process leaves. Killing one with SIGKILL leaves its "R " mark in the files for the
 * recovery option to clear.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "calc/family_loader.h"
#include "lists/entraman.h"
#include "lists/family_delete.h"
#include "lists/maintenance_folder.h"
#include "shell/data_tables.h"
#include "shell/family_change.h"
#include "shell/family_lock.h"
#include "shell/family_select.h"
#include "shell/settings_file.h"
#include "shell/table_maintenance.h"

namespace tribolex::lists {
namespace {

using namespace testing;

TEST(MaintenanceTest, EveryTableOperationIsRefusedWhileAnotherWorkstationHoldsAFamily) {
  MaintenanceFolder folder;
  // Applied to every session Run starts in this test.
  folder.prepare = [](Session& s) { s.settings.MMEMIMPOR = "+"; };
  Workstation other(folder.dir(), 7);
  for (char option : {'1', '2', '3', '5'}) {
    // Each option is refused at once: one dump and then a single key to leave.
    const auto dumps = folder.Run(option, "<Dump> ");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_NE(dumps[0][23].find("¡ HAY OTRO USUARIO EN RED. NO PUEDE CONTINUAR"), std::string::npos)
        << option;
  }
  std::string err;
  // The batch command is refused too, and exits 1.
  EXPECT_EQ(Reindex(folder.dir(), &err), 1);
  EXPECT_NE(err.find("another workstation"), std::string::npos) << err;
  // Nothing changed: the other workstation's family is still in use.
  EXPECT_EQ(folder.Header(7).GetText("CARACTER"), "R ");
  EXPECT_EQ(folder.Indexed(shell::kSlotRenta, 5), 3);
}

TEST(MaintenanceTest, RecoveryFreesTheFamilyOfAKilledWorkstation) {
  MaintenanceFolder folder;
  // Family 5 carries an "R " mark that no process holds.
  folder.Mark(5, "R ");  // left by an earlier abnormal end
  {
    Workstation other(folder.dir(), 7);
    // Family 7 is reserved by the child, which is then killed, so its mark stays with nothing
    // behind it.
    other.Kill();
  }
  EXPECT_EQ(folder.Header(7).GetText("CARACTER"), "R ") << "the mark outlives the workstation";
  // Option 1 confirmed with "+" blanks the marks of all three families, the killed workstation's
  // included.
  folder.Run('1', "+");
  for (int family : {5, 6, 7}) EXPECT_EQ(folder.Header(family).GetText("CARACTER"), "  ");
  bool stale = true;
  // ReserveFamily sets `stale` to false: the reservation it takes now does not replace a leftover
  // one.
  EXPECT_TRUE(shell::ReserveFamily(folder.areas(), 7, &stale, nullptr).ok());
  EXPECT_FALSE(stale) << "the recovery left no reservation to take over";
  store::Area& lista = folder.areas().Select(shell::kSlotLista);
  ASSERT_TRUE(lista.Seek(Decimal::FromInt(7)));
  // The reservation is released again through the header's record number.
  EXPECT_TRUE(shell::ReleaseFamily(folder.areas(), 7, lista.RecNo()).ok());
}

TEST(MaintenanceTest, RecoveryLeavesEverythingAsItWasWhenNotConfirmed) {
  MaintenanceFolder folder;
  folder.Mark(5, "R ");
  // Declining with "-" must leave the leftover mark in place.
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
    // 1024 bytes of 0x7f overwrite each index file from offset 512 while the tables are open.
    for (const char* file : {"RENTA17.NDX", "IMPRE17.NDX", "PATRI17.NDX", "LISTA17.NDX"}) {
      std::fstream index(folder.dir() / file, std::ios::binary | std::ios::in | std::ios::out);
      index.seekp(512);
      index << std::string(1024, '\x7f');
    }
    if (batch) {
      folder.Close();
      // The batch command needs the files, so the work areas are closed first.
      EXPECT_EQ(Reindex(folder.dir()), 0);
    } else {
      folder.Run('1', "+", "-");
      folder.Close();
    }
    folder.Open();
    // No notices on reopening: every index was found sound.
    EXPECT_TRUE(folder.areas().TakeNotices().empty()) << batch;
    EXPECT_EQ(folder.Indexed(shell::kSlotRenta, 8), 4) << batch;
    EXPECT_EQ(folder.Indexed(shell::kSlotRenta, 5), 3) << batch;
    // The second order of the renta slot is rebuilt too, and finds the same 4 items of family 8.
    folder.areas().Select(shell::kSlotRenta).SetOrder(shell::kOrderImpre);
    EXPECT_EQ(folder.Indexed(shell::kSlotRenta, 8), 4) << batch;
    // Two lista records: the header and the one declarant of family 8.
    EXPECT_EQ(folder.Indexed(shell::kSlotLista, 8), 2) << batch;
  }
}

TEST(MaintenanceTest, DeletesAFamilyButNotOneArchivedOnDisk) {
  MaintenanceFolder folder;
  // Family 9 does not exist, family 6 is archived, and family 5 is confirmed with "+".
  const auto dumps =
      folder.Run('3', "9" + E + "<Dump>" + "6" + E + "<Dump>" + "5" + E + "<Dump>" + "+");
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_NE(dumps[0][23].find("¡ NO EXISTE !"), std::string::npos) << dumps[0][23];
  EXPECT_NE(dumps[1][23].find("¡ ESTA GUARDADA !"), std::string::npos) << dumps[1][23];
  // Family 6 was added with mark "3 ", which the screen names as disk RENTA_3.
  EXPECT_NE(dumps[1][19].find("Está en el disquete con A:RENTA_3.DBF"), std::string::npos);
  EXPECT_NE(dumps[2][23].find("¿ CONTINUAR ?"), std::string::npos) << dumps[2][23];
  EXPECT_NE(dumps[2][1].find("FAMILIA 5"), std::string::npos);
  EXPECT_EQ(folder.Indexed(shell::kSlotRenta, 5), 0);
  EXPECT_EQ(folder.Indexed(shell::kSlotLista, 5), 0);
  // The archived family keeps both of its records, and family 7 is untouched.
  EXPECT_EQ(folder.Indexed(shell::kSlotLista, 6), 2);
  EXPECT_EQ(folder.Indexed(shell::kSlotRenta, 7), 1);
  EXPECT_EQ(folder.Indexed(shell::kSlotLista, 7), 2);
  // The number stays taken: its records are only marked deleted.
  store::Area& lista = folder.areas().Select(shell::kSlotLista);
  // Deleted records are shown only so that Seek can find the deleted header.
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
    // In the child: open the tables, lock them, begin the change and delete only the items of
    // family 5, then report. Killing it leaves the lista records in place.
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

  // Just after the kill: no items left, and all three lista records of family 5 still there.
  EXPECT_EQ(folder.Indexed(shell::kSlotRenta, 5), 0);
  EXPECT_EQ(folder.Indexed(shell::kSlotLista, 5), 3);
  {
    std::vector<std::string> undone;
    // Reserving the family undoes the one unfinished change it finds and brings the items back.
    ASSERT_TRUE(shell::ReserveFamily(folder.areas(), 5, nullptr, &undone).ok());
    EXPECT_EQ(undone.size(), 1u);
    EXPECT_EQ(folder.Indexed(shell::kSlotRenta, 5), items);
    EXPECT_EQ(folder.Header(5).GetText("CARACTER"), "R ");  // now open here
    store::Area& lista = folder.areas().Select(shell::kSlotLista);
    ASSERT_TRUE(lista.Seek(Decimal::FromInt(5)));
    ASSERT_TRUE(shell::ReleaseFamily(folder.areas(), 5, lista.RecNo()).ok());
  }
  // Deleting again now removes the family while leaving family 7's records.
  folder.Run('3', "5" + E + "+");
  EXPECT_EQ(folder.Indexed(shell::kSlotLista, 5), 0);
  EXPECT_EQ(folder.Indexed(shell::kSlotLista, 7), 2);
}

// The developer's tax number (after a faulty one is refused), page length
// 66 (after 70 is refused), sound off and PDF printing one at a time: in
// effect at once, saved, and the marker file follows.
TEST(MaintenanceTest, SettingsTakeEffectAndAreSaved) {
  MaintenanceFolder folder;
  { std::ofstream(folder.dir() / "RENSOLO1.NEG") << "x"; }
  const std::string keys = "+" + E + "B1234567@" + "<Dump>" + "B12345678" + E + E + E + E + "70" +
                           "<Dump>" + "66" + "-" + E + E + E + E + "+" + E + E + "<Dump>" + " ";
  const auto dumps = folder.Run('4', keys, "+", [](Session& session) {
    // Checked while the session still exists: the run state and the settings already hold the new
    // values.
    EXPECT_EQ(session.run.MLONG, 66);
    EXPECT_EQ(session.settings.MMEMPAGINA, 66);
    EXPECT_EQ(session.settings.MMEMAVISO, "");
    EXPECT_EQ(session.settings.MMEMSOLO1, "+");
    EXPECT_EQ(session.settings.MMEMIMPWIN, "+");
    EXPECT_EQ(session.settings.MMEMNIFDES, "B12345678");
  });
  ASSERT_EQ(dumps.size(), 3u);
  // The nine-character "B1234567@" is refused, with the rule shown on the message line.
  EXPECT_NE(dumps[0][23].find("9 letras o cifras, o en blanco"), std::string::npos) << dumps[0][23];
  // 70 is refused; the message lists the two admitted lengths.
  EXPECT_NE(dumps[1][23].find("Admitido: 72 o 66"), std::string::npos) << dumps[1][23];
  EXPECT_NE(dumps[2][5].find("Versión Programa   : 1.00"), std::string::npos) << dumps[2][5];
  EXPECT_NE(dumps[2][5].find("NIF Desarrollador : B12345678"), std::string::npos) << dumps[2][5];
  EXPECT_NE(dumps[2][12].find("Tamaño de Página   : 66"), std::string::npos) << dumps[2][12];
  EXPECT_NE(dumps[2][13].find("Avisos Sonoros     : -"), std::string::npos) << dumps[2][13];
  shell::Settings saved;
  // Reloaded from RENMEMOR.MEM to confirm that the values were written to the file, not only kept
  // in memory.
  Check(shell::LoadSettings(folder.dir() / "RENMEMOR.MEM", saved));
  EXPECT_EQ(saved.MMEMPAGINA, 66);
  EXPECT_EQ(saved.MMEMAVISO, "");
  EXPECT_EQ(saved.MMEMSOLO1, "+");
  EXPECT_EQ(saved.MMEMNIFDES, "B12345678");
  EXPECT_TRUE(fs::exists(folder.dir() / "RENSOLO1.POS"));
}

}  // namespace
}  // namespace tribolex::lists
