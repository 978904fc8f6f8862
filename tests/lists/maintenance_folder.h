/*
 * Shared fixture for the file maintenance tests. MaintenanceFolder installs a working folder,
 * opens its tables and seeds families with AddFamily. Run then drives ENTRAMAN on the same open
 * work areas, so Indexed and Header can check the files right after. Close and Open drop and
 * rebuild the work areas around batch commands that need the files. Workstation forks a child
 * process that opens the folder and reserves a family, signals through a pipe, and waits to be
 * killed, playing another workstation with real locks. Reindex runs the batch reindex command.
 */
#pragma once

// The working folder, key sessions and other workstations of the file
// maintenance tests.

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

namespace tribolex::lists::testing {

namespace fs = std::filesystem;
using entry::testing::Session;

// The Enter token of the key scripts, for building scripts by concatenation.
inline const std::string E = "<Enter>";

inline void Check(const Status& s) { ASSERT_TRUE(s.ok()) << s.ToString(); }

// An installed working folder open in its slots, with families 5 (two
// declarants, three items), 6 (archived on disk 3) and 7 (one item).
class MaintenanceFolder {
 public:
  MaintenanceFolder() {
    // Installation comes before Open, because the tables are opened from the installed folder.
    Check(shell::InstallShippedFiles(dir(), shipped::ShippedFiles()));
    Check(shell::InstallTemplates(dir()));
    Open();
    AddFamily(5, 2, 3);
    AddFamily(6, 1, 0, "3 ");
    AddFamily(7, 1, 1);
  }

  const fs::path& dir() const { return folder_.path(); }
  // The drive root of the folders named from it ("\RENTA16\").
  fs::path root() const { return dir() / "ROOT"; }
  // Run on each session before ENTRAMAN (settings of a test).
  std::function<void(Session&)> prepare;
  store::WorkAreas& areas() { return *areas_; }
  // Replaces any earlier work areas with a fresh set, so after Close the files are read anew.
  void Open() {
    areas_ = std::make_unique<store::WorkAreas>();
    Check(shell::OpenDataTables(*areas_, dir()));
  }
  // Destroys the work areas. areas(), Indexed, Header, Mark, AddFamily and Run all dereference
  // areas_ and need Open to be called first.
  void Close() { areas_.reset(); }

  // Adds declarants + 1 lista records (the header 0, then 1..declarants); only the header gets
  // RENIMPRES. The items all go to declarant 1 with APARTADO "01" and ELEMENTO 1..items. For
  // example, AddFamily(5, 2, 3) gives 3 lista records and 3 renta records.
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
    // Lista is left selected, the slot Run also expects to be current once ENTRAMAN returns.
    areas_->Select(shell::kSlotLista);
  }

  // Visible records of `family` found through the active index of `slot`.
  int Indexed(int slot, int family) {
    store::Area& a = areas_->Select(slot);
    int count = 0;
    // Lista is sought by the family number alone, other slots by calc::FamilyKey. Counting stops
    // at the first record of another family, so only records kept together by the active index are
    // counted.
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
    // The first lista record of the family, which AddFamily makes declarant 0.
    EXPECT_TRUE(a.Seek(Decimal::FromInt(family)));
    return a.Get();
  }

  void Mark(int family, const std::string& mark) {
    store::Area& a = areas_->Select(shell::kSlotLista);
    ASSERT_TRUE(a.Seek(Decimal::FromInt(family)));
    // The header is locked before CARACTER is replaced and unlocked after, as a workstation would
    // do.
    ASSERT_TRUE(a.RECLOCK(0));
    Check(a.Replace("CARACTER", mark));
    a.Unlock();
  }

  // Runs ENTRAMAN with option `option` on the keys; returns the dumps.
  std::vector<std::vector<std::string>> Run(char option, const std::string& keys,
                                            const std::string& dos = "+",
                                            const std::function<void(Session&)>& after = {}) {
    // The session's run state and settings are set before `prepare`, so a test's `prepare` can
    // override them. `after` sees the session once ENTRAMAN has returned.
    Session session(keys);
    session.run.MOPCION = std::string(1, option);
    session.settings.MMEMAVISO = "";
    session.settings.MMEMDOS = dos;
    if (prepare) prepare(session);
    calc::Liquidation liq;
    platform::FixedClock clock{Date{2018, 5, 2}};
    platform::RecordingViewer viewer;
    shell::Program program{session.screen,
                           *areas_,
                           liq,
                           clock,
                           viewer,
                           dir(),
                           platform::DriveRoots(dir(), root()),
                           {}};
    try {
      ENTRAMAN(program);
    } catch (const platform::KeysExhausted&) {
      // Row 23 holds the screen's message line, shown to explain the failure.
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
// the family prompt does (record lock and "R " mark; family 0: only the
// tables open) and waits to be killed.
class Workstation {
 public:
  // The child writes 'y' only once the tables are open and, for a nonzero family, ReserveFamily
  // succeeded. The parent blocks on the read, so the constructor returns only after the family is
  // held.
  Workstation(const fs::path& dir, int family) {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    pid_ = fork();
    if (pid_ == 0) {
      store::WorkAreas areas;
      bool ok = shell::OpenDataTables(areas, dir).ok();
      ok = ok && (family == 0 || shell::ReserveFamily(areas, family, nullptr, nullptr).ok());
      if (write(ready[1], ok ? "y" : "n", 1) != 1) _exit(2);
      // The child waits until it is killed. _exit skips the exit handlers and static destructors
      // it inherited from the test process.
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
  // Sends SIGKILL and reaps the child, then sets pid_ to -1, so later calls, including the
  // destructor's, do nothing.
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// Returns the command's exit status and, when `err` is given, its error text.
inline int Reindex(const fs::path& dir, std::string* err = nullptr) {
  std::ostringstream out, errors;
  const int status = shell::RunReindex({"reindex", dir.string()}, out, errors);
  if (err) *err = errors.str();
  return status;
}

}  // namespace tribolex::lists::testing
