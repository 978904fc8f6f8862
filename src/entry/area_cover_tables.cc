/*
 * Backs the cover page's tables with the session's work-area slots, families in the LISTA17 slot
 * and texts in the RENTEXTO slot. Every method leaves the LISTA17 slot selected: Texts reselects
 * it at once, and the locking and saving methods reselect it after calls into shell. Failures are
 * read from the area's error state, which Error clears so the next call starts clean. Searches
 * that must also see deleted records show them for the search and then restore the earlier
 * setting. A save is a FamilyChange held in change_ from BeginSave until EndSave commits or drops
 * it.
 */
#include "entry/area_cover_tables.h"

#include "shell/data_tables.h"
#include "shell/family_counter.h"
#include "shell/family_lock.h"

namespace tribolex::entry {
namespace {

// Page p starts 18 × (p - 1) records after the group's first record.
constexpr int kPageLines = 18;  // title and 17 body lines

// Reads a numeric field and keeps only its integer part.
int IntField(const store::Record& r, std::string_view name) {
  return static_cast<int>(r.GetNumber(name).IntegerPart());
}

// Returns the area's pending error and clears it, so a later call does not report it again.
Status Error(store::Area& a) {
  Status st = a.error();
  a.ClearError();
  return st;
}

}  // namespace

store::Area& AreaCoverTables::Families() { return areas_.Select(shell::kSlotLista); }
// The texts area is then used through the returned reference while the LISTA17 slot is the
// selected one.
store::Area& AreaCoverTables::Texts() {
  store::Area& texts = areas_.Select(shell::kSlotTexto);
  areas_.Select(shell::kSlotLista);  // slot 5 stays current between operations
  return texts;
}

void AreaCoverTables::ShowDeleted(bool on) { Families().set_show_deleted(on); }

store::Record AreaCoverTables::BlankRecord() {
  return store::Record(Families().table().schema_ptr());
}

// The area's error is checked before Eof, so a failed move is reported as that error, not as
// NotFound.
Status AreaCoverTables::Read(uint32_t recno, store::Record* record) {
  store::Area& a = Families();
  a.GoTo(recno);
  if (!a.error().ok()) return Error(a);
  if (a.Eof()) return Status::NotFound("LISTA17: no record " + std::to_string(recno));
  *record = a.Get();
  return Status::Ok();
}

// The record must be locked before it is written. The deleted mark is compared after the write and
// set apart with Delete or Recall when the stored record still differs.
Status AreaCoverTables::Write(uint32_t recno, const store::Record& record) {
  store::Area& a = Families();
  a.GoTo(recno);
  if (!a.RECLOCK(0)) return Error(a);
  Status st = a.Write(record);
  if (st.ok() && a.Get().deleted() != record.deleted()) {
    st = record.deleted() ? a.Delete() : a.Recall();
  }
  return st;
}

Result<uint32_t> AreaCoverTables::Append(const store::Record& record) {
  store::Area& a = Families();
  if (!a.AppendRecord(record, 0)) return Error(a);
  return a.RecNo();
}

// Walks the records of family `number` from the seek until RENTANUM changes; the first whose
// DECLANUM equals `digit` wins. Deleted records count; 0 means none.
Result<uint32_t> AreaCoverTables::FindDeclarant(int number, int digit) {
  store::Area& a = Families();
  const bool shown = a.show_deleted();
  a.set_show_deleted(true);
  uint32_t found = 0;
  for (a.Seek(Decimal::FromInt(number)); !a.Eof(); a.Skip()) {
    if (IntField(a.Get(), "RENTANUM") != number) break;
    if (IntField(a.Get(), "DECLANUM") == digit) {
      found = a.RecNo();
      break;
    }
  }
  a.set_show_deleted(shown);
  if (!a.error().ok()) return Error(a);
  return found;
}

// A family whose records are all deleted still counts as existing.
Result<bool> AreaCoverTables::FamilyExists(int number) {
  store::Area& a = Families();
  const bool shown = a.show_deleted();
  a.set_show_deleted(true);
  const bool found = a.Seek(Decimal::FromInt(number));
  a.set_show_deleted(shown);
  if (!a.error().ok()) return Error(a);
  return found;
}

// The bottom record of the active order gives the number, deleted records included; an empty table
// gives 0.
Result<int> AreaCoverTables::HighestFamily() {
  store::Area& a = Families();
  const bool shown = a.show_deleted();
  a.set_show_deleted(true);
  a.GoBottom();
  const int highest = a.Eof() ? 0 : IntField(a.Get(), "RENTANUM");
  a.set_show_deleted(shown);
  if (!a.error().ok()) return Error(a);
  return highest;
}

// Tries the family lock once through shell and reselects LISTA17 afterwards, whatever the result.
Status AreaCoverTables::ReserveFamily(int number) {
  Status s = shell::LockFamily(areas_, number, shell::FamilyWait::kOnce, nullptr, nullptr);
  areas_.Select(shell::kSlotLista);
  return s;
}

Status AreaCoverTables::LockCounter() {
  store::Area& t = Texts();
  t.GoTo(1);
  if (!t.RECLOCK(0)) return Error(t);
  return Status::Ok();
}

// Does not lock by itself; the record-1 lock is taken by LockCounter and released by
// UnlockCounter.
Result<int> AreaCoverTables::ReadCounter() {
  store::Area& t = Texts();
  t.GoTo(1);
  if (t.Eof()) return Status::NotFound("RENTEXTO: no record 1");
  return shell::FamilyCounterOf(t.Get().GetText("TEXTO"));
}

Status AreaCoverTables::WriteCounter(int number) {
  store::Area& t = Texts();
  t.GoTo(1);
  return t.Replace("TEXTO", shell::WithFamilyCounter(t.Get().GetText("TEXTO"), number));
}

Status AreaCoverTables::UnlockCounter() {
  Texts().Unlock();
  return Status::Ok();
}

// A group that is not found gives an empty list, not an error; reading stops at 18 lines, at the
// end of the table or where CLAVE changes.
Result<std::vector<std::string>> AreaCoverTables::TextPage(const std::string& group, int page) {
  store::Area& t = Texts();
  std::vector<std::string> lines;
  if (!t.Seek(group)) return lines;
  t.Skip((page - 1) * kPageLines);
  for (int i = 0; i < kPageLines && !t.Eof(); ++i, t.Skip()) {
    if (t.Get().GetText("CLAVE") != group) break;
    lines.push_back(t.Get().GetText("TEXTO"));
  }
  if (!t.error().ok()) return Error(t);
  return lines;
}

// Replaces any change already held; on failure the change is dropped, so a later EndSave does
// nothing.
Status AreaCoverTables::BeginSave(int number) {
  change_ = std::make_unique<shell::FamilyChange>(areas_, number);
  Status s = change_->Begin();
  areas_.Select(shell::kSlotLista);
  if (!s.ok()) change_.reset();
  return s;
}

Status AreaCoverTables::EndSave(bool commit) {
  if (!change_) return Status::Ok();
  Status s = commit ? change_->Commit() : Status::Ok();
  change_.reset();  // without a commit: the family back as it was
  areas_.Select(shell::kSlotLista);
  return s;
}

// Releases only the LISTA17 slot's locks; the counter's lock stays until UnlockCounter.
Status AreaCoverTables::UnlockAll() {
  Families().Unlock();
  return Status::Ok();
}

Status AreaCoverTables::Flush() { return areas_.FlushAll(); }

}  // namespace tribolex::entry
