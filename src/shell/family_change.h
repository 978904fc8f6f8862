#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/status.h"
#include "store/undo_journal.h"
#include "store/work_areas.h"

namespace tribolex::shell {

// An all-or-nothing change of one family's records in LISTA17 (slot 5) and
// RENTA17 (slot 3): an import, a finishing, a cover-page save, a deletion.
// Made while holding the family's exclusion (LockFamily).
//
//   FamilyChange change(areas, family);
//   Status s = change.Begin();   // before-image on disk, no table touched yet
//   ... writes to the family's records, appends whole (AppendRecord) ...
//   if (s.ok()) s = change.Commit();   // tables on disk, then the journal gone
//
// Begin writes the family's records (deleted ones included) and the record
// counts of both tables to the journal FAMnnn.JNL beside LISTA17 and forces
// it to disk. Commit forces every table to disk and removes the journal.
// Destroyed after Begin without Commit (a write failed), the family is put
// back to its before-image. A process killed in between leaves the journal;
// the next holder of the family's exclusion rolls it back (RollBackFamily),
// so the family is exactly as before or exactly as after the change.
class FamilyChange {
 public:
  FamilyChange(store::WorkAreas& areas, int family) : areas_(areas), family_(family) {}
  ~FamilyChange();
  FamilyChange(const FamilyChange&) = delete;
  FamilyChange& operator=(const FamilyChange&) = delete;

  Status Begin();
  Status Commit();

 private:
  store::WorkAreas& areas_;
  int family_;
  bool begun_ = false;
  store::UndoJournal journal_;
};

// The journal of `family`, beside LISTA17 of `areas`.
std::filesystem::path FamilyJournalPath(store::WorkAreas& areas, int family);

// Rolls `family` back to the journal an interrupted change left; nothing
// when there is none. The caller holds the family's exclusion. A line for
// the screen or stderr is added to *notices when a change was undone.
Status RollBackFamily(store::WorkAreas& areas, int family, std::vector<std::string>* notices);

}  // namespace tribolex::shell
