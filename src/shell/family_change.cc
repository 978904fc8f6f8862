/*
 * Makes a change of one family's records in LISTA17 and RENTA17 all-or-nothing through a
 * before-image journal on disk. Begin captures, for each table, the family's records in
 * first-index order (deleted ones included) and the table's record count, and writes that journal
 * before any table is touched. Commit flushes the tables and only then removes the journal. The
 * destructor and RollBackFamily both go through Restore, which writes the captured records back by
 * record number and blanks the family's records that were appended after the capture.
 */
#include "shell/family_change.h"

#include <cstdio>

#include "calc/family_loader.h"
#include "shell/data_tables.h"

namespace tribolex::shell {
namespace {

using store::Area;
using store::JournalTable;

// The family number is the integer part of RENTANUM. Capture uses it to stop at the end of the
// family's key range, and Restore uses it to tell which appended records belong to the family.
int Family(const store::Record& r) {
  return static_cast<int>(r.GetNumber("RENTANUM").IntegerPart());
}

// The family's records of `a` in its first index order, deleted included.
JournalTable Capture(Area& a, int family, const std::string& key) {
  JournalTable t;
  t.name = a.table().path().filename().string();
  t.record_length = static_cast<uint32_t>(a.table().schema().record_length());
  t.record_count = a.RecCount();
  // The area's order and its deleted-records setting are saved and put back, so the caller's view
  // of the area does not change. Deleted records are included so that their deleted state is
  // restored too.
  const bool shown = a.show_deleted();
  const int order = a.order();
  a.set_show_deleted(true);
  a.SetOrder(1);
  // LISTA17 is sought by the family number as a number, and RENTA17 by the text key from
  // calc::FamilyKey. An empty key chooses the numeric seek.
  if (key.empty() ? a.Seek(Decimal::FromInt(family)) : a.Seek(key)) {
    for (; !a.Eof() && Family(a.Get()) == family; a.Skip()) {
      t.records.emplace_back(a.RecNo(), a.Get().bytes());
    }
  }
  a.SetOrder(order);
  a.set_show_deleted(shown);
  return t;
}

Status AreaError(Area& a, const std::string& what) {
  Status s = a.error().ok() ? Status::Locked(a.alias() + ": " + what) : a.error();
  a.ClearError();
  return s;
}

Status Overwrite(Area& a, uint32_t recno, const store::Record& r) {
  a.GoTo(recno);
  if (a.Eof())
    return Status::Corruption(a.alias() + ": record " + std::to_string(recno) + " missing");
  // An identical record is skipped, so putting back an unchanged record takes no lock and writes
  // nothing.
  if (a.Get().bytes() == r.bytes()) return Status::Ok();
  if (!a.RECLOCK(0)) return AreaError(a, "record " + std::to_string(recno));
  return a.Write(r);
}

// Puts the records of one table back and blanks (deleted) those the change
// appended for the family.
Status Restore(Area& a, const JournalTable& t, int family) {
  // The journal bytes are copied raw into a record, so a different record length would shift every
  // field.
  if (t.record_length != static_cast<uint32_t>(a.table().schema().record_length())) {
    return Status::Corruption(t.name + ": the journal was written for another structure");
  }
  const bool shown = a.show_deleted();
  a.set_show_deleted(true);
  Status s;
  store::Record r(a.table().schema_ptr());
  for (const auto& [recno, bytes] : t.records) {
    r.mutable_bytes() = bytes;
    if (s = Overwrite(a, recno, r); !s.ok()) break;
  }
  // When an overwrite failed, the count is 0 and the blanking loop does not run.
  const uint32_t count = s.ok() ? a.RecCount() : 0;
  store::Record blank(a.table().schema_ptr());
  blank.set_deleted(true);
  // Records past the captured count were appended during the change. For example, with 120
  // captured and 123 now, records 121 to 123 are checked, and only those carrying this family's
  // RENTANUM become a deleted blank record.
  for (uint32_t recno = t.record_count + 1; s.ok() && recno <= count; ++recno) {
    a.GoTo(recno);
    if (!a.Eof() && Family(a.Get()) == family) s = Overwrite(a, recno, blank);
  }
  a.Unlock();
  a.set_show_deleted(shown);
  return s;
}

Status Restore(store::WorkAreas& areas, const store::UndoJournal& journal, int family) {
  for (const JournalTable& t : journal.tables) {
    Area& lista = areas.Select(kSlotLista);
    Area& renta = areas.Select(kSlotRenta);
    // The table is matched by file name against LISTA17 and otherwise taken as RENTA17, so a name
    // that matches neither table ends in Corruption.
    Area& a = t.name == lista.table().path().filename().string() ? lista : renta;
    if (t.name != a.table().path().filename().string()) {
      return Status::Corruption("journal of family " + std::to_string(family) + ": unknown table " +
                                t.name);
    }
    if (Status s = Restore(a, t, family); !s.ok()) return s;
  }
  areas.Select(kSlotLista);
  return areas.FlushAll();
}

}  // namespace

std::filesystem::path FamilyJournalPath(store::WorkAreas& areas, int family) {
  char name[16];
  // For example, family 7 gives FAM007.JNL.
  std::snprintf(name, sizeof name, "FAM%03d.JNL", family);
  return areas.Select(kSlotLista).table().path().parent_path() / name;
}

FamilyChange::~FamilyChange() {
  if (!begun_) return;
  // The journal is removed only when the restore succeeded. If the restore fails, the journal
  // stays for RollBackFamily to try again.
  if (Restore(areas_, journal_, family_).ok())
    (void)store::RemoveJournal(FamilyJournalPath(areas_, family_));
}

Status FamilyChange::Begin() {
  journal_.group = static_cast<uint32_t>(family_);
  journal_.tables = {Capture(areas_.Select(kSlotLista), family_, ""),
                     Capture(areas_.Select(kSlotRenta), family_, calc::FamilyKey(family_))};
  areas_.Select(kSlotLista);
  // If writing the journal fails, begun_ stays false and the destructor restores nothing, since no
  // table has been touched yet.
  if (Status s = store::WriteJournal(FamilyJournalPath(areas_, family_), journal_); !s.ok())
    return s;
  begun_ = true;
  return Status::Ok();
}

Status FamilyChange::Commit() {
  // Flushing comes before removing the journal. In the other order, a crash could leave
  // half-written tables with no journal to roll them back.
  if (Status s = areas_.FlushAll(); !s.ok()) return s;
  if (Status s = store::RemoveJournal(FamilyJournalPath(areas_, family_)); !s.ok()) return s;
  begun_ = false;
  return Status::Ok();
}

Status RollBackFamily(store::WorkAreas& areas, int family, std::vector<std::string>* notices) {
  const std::filesystem::path path = FamilyJournalPath(areas, family);
  auto journal = store::ReadJournal(path);
  if (!journal.ok()) return journal.status();
  if (!journal->has_value()) return Status::Ok();
  if ((*journal)->group != static_cast<uint32_t>(family)) {
    return Status::Corruption(path.filename().string() + ": journal of another family");
  }
  if (Status s = Restore(areas, **journal, family); !s.ok()) return s;
  // The journal is removed only after Restore has put the records back and flushed every table.
  if (Status s = store::RemoveJournal(path); !s.ok()) return s;
  if (notices != nullptr) {
    notices->push_back("family " + std::to_string(family) + ": an interrupted change was undone (" +
                       path.filename().string() + ")");
  }
  return Status::Ok();
}

}  // namespace tribolex::shell
