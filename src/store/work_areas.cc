/*
 * Keeps dBase-style work areas. Each Area holds an open Table, a current record with its number,
 * end/beginning flags and an active index order, where 0 means physical order. Moves go either
 * through SettlePhysical or through IndexMove, which refreshes the active index and, when an index
 * entry's key no longer matches its record, repairs the index and retries the move. Errors do not
 * interrupt navigation: they are stored in error_ and the area goes to end of file. WorkAreas
 * creates areas on demand by slot number and runs the lock and open commands through
 * RetryEveryHalfSecond with a shared wait function.
 */
#include "store/work_areas.h"

#include <cctype>
#include <cstring>

#include "store/index.h"

namespace tribolex::store {
namespace {

std::shared_ptr<const Schema> EmptySchema() {
  // A closed area's record uses this single field-less schema, made once and shared.
  static const std::shared_ptr<const Schema> kEmpty = Schema::Make({}).value();
  return kEmpty;
}

// Case-insensitive ASCII comparison, so "lista17" selects an area opened as "LISTA17".
bool SameAlias(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::filesystem::path WithDbfExtension(const std::filesystem::path& path) {
  // Only a path without any extension gets ".DBF": "clients" becomes "clients.DBF", while
  // "clients.txt" is left as is.
  if (path.has_extension()) return path;
  std::filesystem::path out = path;
  out += ".DBF";
  return out;
}

}  // namespace

void Area::Attach(std::unique_ptr<Table> table, std::string alias) {
  table_ = std::move(table);
  alias_ = std::move(alias);
  blank_ = std::make_unique<Record>(table_->schema_ptr());
  // With any index attached, the first one becomes the active order; otherwise the area moves in
  // physical order.
  order_ = table_->index_count() > 0 ? 1 : 0;
  show_deleted_ = false;
  error_ = Status::Ok();
  GoTop();
}

void Area::Close() {
  table_.reset();
  blank_.reset();
  alias_.clear();
  order_ = 0;
  record_ = Record(EmptySchema());
  recno_ = 0;
  eof_ = bof_ = true;
  found_ = false;
}

// order_ is 1-based into the table's indexes; 0 stands for physical order.
Index* Area::ActiveIndex() { return order_ > 0 ? &table_->index(order_ - 1) : nullptr; }

void Area::SetEof() {
  eof_ = true;
  // The dBase end-of-file position is one past the last record: with 10 records recno_ becomes 11.
  // The cleared entry_key_ no longer points into any index.
  recno_ = table_ ? table_->record_count() + 1 : 0;
  record_ = blank_ ? *blank_ : Record(EmptySchema());
  entry_key_.clear();
}

void Area::Fail(Status status) {
  error_ = std::move(status);
  SetEof();
}

bool Area::Load(uint32_t recno) {
  Status s = table_->Read(recno, &record_);
  if (!s.ok()) {
    // NotFound means a record past the end, which is simply end of file; any other read failure is
    // kept as the area's error.
    if (s.IsNotFound()) {
      SetEof();
    } else {
      Fail(s);
    }
    return false;
  }
  recno_ = recno;
  eof_ = false;
  return true;
}

bool Area::SettlePhysical(uint32_t recno, int step) {
  // Skips deleted records unless show_deleted_ is set. Walking backward from record 1 makes recno
  // 0, which ends the loop without reading.
  while (recno >= 1) {
    if (!Load(recno)) return false;
    if (show_deleted_ || !record_.deleted()) return true;
    recno += step;
  }
  return false;
}

Area::Settled Area::SettleIndex(Index& index, size_t pos, int step) {
  while (pos < index.size()) {
    if (!Load(index.recno(pos))) return error_.ok() ? Settled::kEnd : Settled::kFailed;
    // The key rebuilt from the record just read must equal the stored key; if not, the index is
    // stale and IndexMove must repair it and retry.
    if (index.keys().Build(record_.bytes()) != index.key(pos)) return Settled::kRetry;
    if (show_deleted_ || !record_.deleted()) {
      entry_key_.assign(index.key(pos));
      return Settled::kOn;
    }
    // pos is unsigned, so a backward walk has to stop at entry 0 rather than step below it.
    if (step < 0 && pos == 0) break;
    pos += step;
  }
  return Settled::kEnd;
}

template <typename Move>
Area::Settled Area::IndexMove(Move move) {
  // Allows at most three moves and two repairs: a third disagreement on attempt 2 is reported as
  // Corruption instead of looping. recno_ in the repair notice is the record loaded when the
  // mismatch was found.
  for (int attempt = 0;; ++attempt) {
    if (Status s = table_->RefreshIndex(order_ - 1); !s.ok()) {
      Fail(s);
      return Settled::kFailed;
    }
    const Settled settled = move(*ActiveIndex());
    if (settled != Settled::kRetry) return settled;
    Index& index = *ActiveIndex();
    if (attempt == 2) {
      Fail(Status::Corruption(index.name() + ": keeps disagreeing with the table"));
      return Settled::kFailed;
    }
    Status s =
        table_->RepairIndex(order_ - 1, "entry of record " + std::to_string(recno_) + " disagrees");
    if (!s.ok()) {
      Fail(s);
      return Settled::kFailed;
    }
  }
}

bool Area::ToEnd(int step) {
  if (ActiveIndex() == nullptr) {
    // Going forward needs no count, because Load reports the first record past the end; going
    // backward starts from the count, re-read because the cached one may be stale.
    if (step > 0) return SettlePhysical(1, 1);
    auto count = table_->RefreshRecordCount();
    if (!count.ok()) {
      Fail(count.status());
      return false;
    }
    return SettlePhysical(*count, -1);
  }
  return IndexMove([&](Index& index) {
           if (index.size() == 0) return Settled::kEnd;
           return SettleIndex(index, step > 0 ? 0 : index.size() - 1, step);
         }) == Settled::kOn;
}

bool Area::Step(int step) {
  if (ActiveIndex() == nullptr) {
    if (step < 0 && recno_ <= 1) return false;
    return SettlePhysical(recno_ + step, step);
  }
  const uint32_t from = recno_;
  // Both are copied because SettleIndex and Load overwrite recno_ and entry_key_ while the move
  // runs.
  const std::string key = entry_key_;
  return IndexMove([&](Index& index) {
           // Finds the first entry at or after (key, from). If the current entry still exists it
           // is at pos and a forward step skips it; if it has gone, pos is already its successor.
           // Going backward, the predecessor is pos - 1 in both cases.
           size_t pos = index.LowerBoundEntry(key, from);
           const bool exact =
               pos < index.size() && index.recno(pos) == from && index.key(pos) == key;
           if (step > 0) {
             pos += exact ? 1 : 0;
           } else {
             if (pos == 0) return Settled::kEnd;
             --pos;
           }
           return SettleIndex(index, pos, step);
         }) == Settled::kOn;
}

void Area::GoTo(uint32_t recno) {
  if (!used()) return;
  bof_ = false;
  if (recno == 0) {
    SetEof();
    return;
  }
  if (!Load(recno)) return;
  // The key from the record is stored so a later Step in index order can find where this record
  // sits.
  if (Index* index = ActiveIndex()) entry_key_ = index->keys().Build(record_.bytes());
}

void Area::GoTop() {
  if (!used()) return;
  bof_ = false;
  // Neither an empty table nor one whose records are all hidden has a top, so the area goes to end
  // of file and Bof() is true as well.
  if (!ToEnd(+1)) {
    SetEof();
    bof_ = true;
  }
}

void Area::GoBottom() {
  if (!used()) return;
  bof_ = false;
  if (!ToEnd(-1)) {
    SetEof();
    bof_ = true;
  }
}

void Area::Skip(int64_t n) {
  if (!used()) return;
  bof_ = false;
  if (n == 0) {
    Refresh();
    return;
  }
  // From end of file, reaching the last visible record counts as the first backward step: Skip(-1)
  // lands on the bottom record.
  if (eof_ && n < 0) {
    if (!ToEnd(-1)) {
      SetEof();
      bof_ = true;
      return;
    }
    ++n;
  }
  for (; n > 0; --n) {
    if (eof_) return;
    if (!Step(+1)) {
      // Running off the end without an error leaves the area at end of file; on an error, Fail has
      // already moved it there.
      if (error_.ok()) SetEof();
      return;
    }
  }
  for (; n < 0; ++n) {
    if (!Step(-1)) {
      if (!error_.ok()) return;
      // Before the first record: stay on it with Bof() true.
      if (!ToEnd(+1)) SetEof();
      bof_ = true;
      return;
    }
  }
}

void Area::Refresh() {
  // Re-reads the current record so changes made by other users become visible.
  if (used() && !eof_) GoTo(recno_);
}

uint32_t Area::RecCount() {
  if (!used()) return 0;
  auto count = table_->RefreshRecordCount();
  if (!count.ok()) {
    error_ = count.status();
    // On failure the error is kept and the cached count is returned.
    return table_->record_count();
  }
  return *count;
}

bool Area::Seek(std::string_view key, bool soft) {
  found_ = false;
  if (!used()) return false;
  bof_ = false;
  if (ActiveIndex() == nullptr) {
    Fail(Status::InvalidArgument(alias_ + ": seek without an index order"));
    return false;
  }
  const Settled settled =
      IndexMove([&](Index& index) { return SettleIndex(index, index.LowerBound(key), +1); });
  if (settled != Settled::kOn) {
    if (settled == Settled::kEnd) SetEof();
    return false;
  }
  // Only the shorter length is compared, so seeking "AB" finds an entry whose key is "ABC".
  const size_t n = std::min(key.size(), entry_key_.size());
  found_ = std::memcmp(entry_key_.data(), key.data(), n) == 0;
  // A soft seek stays on the next higher key even when it does not match; a hard seek goes to end
  // of file.
  if (!found_ && !soft) SetEof();
  return found_;
}

bool Area::Seek(Decimal key, bool soft) {
  if (used() && ActiveIndex() != nullptr && !ActiveIndex()->numeric()) {
    Fail(Status::InvalidArgument(alias_ + ": numeric seek in a text index"));
    found_ = false;
    return false;
  }
  // Numbers are encoded with KeyBuilder::EncodeNumber so they compare the way the numeric index
  // stores them.
  return Seek(KeyBuilder::EncodeNumber(key), soft);
}

void Area::SetOrder(int order) {
  // An order out of range is ignored; 0 switches to physical order.
  if (!used() || order < 0 || order > order_count()) return;
  order_ = order;
  if (Index* index = ActiveIndex(); index != nullptr && !eof_) {
    // The current record's key under the new order is rebuilt so the next Step finds its place in
    // that index.
    entry_key_ = index->keys().Build(record_.bytes());
  }
}

Status Area::CheckWritable() {
  if (!used()) return Status::InvalidArgument("slot " + std::to_string(slot_) + ": no table");
  if (eof_) return Status::InvalidArgument(alias_ + ": no current record (end of file)");
  if (!table_->CanWrite(recno_)) {
    return Status::Locked(alias_ + ": record " + std::to_string(recno_) + " is not locked");
  }
  return Status::Ok();
}

Status Area::WriteChanged(Record changed) {
  if (Status s = CheckWritable(); !s.ok()) return s;
  // record_ is replaced only after the write has succeeded, so a failed write leaves the area
  // unchanged.
  if (Status s = table_->Write(recno_, changed); !s.ok()) return s;
  record_ = std::move(changed);
  // The write may have changed the key, so entry_key_ is rebuilt for later index steps.
  if (Index* index = ActiveIndex()) entry_key_ = index->keys().Build(record_.bytes());
  return Status::Ok();
}

Status Area::Write(const Record& record) {
  if (used() && record.bytes().size() != table_->schema().record_length() + 0u) {
    return Status::InvalidArgument(alias_ + ": record of another structure");
  }
  return WriteChanged(record);
}

#define TRIBOLEX_AREA_REPLACE(Key, Type, Setter)                   \
  Status Area::Replace(Key field, Type value) {                    \
    if (!used()) return CheckWritable();                           \
    Record changed = record_;                                      \
    if (Status s = changed.Setter(field, value); !s.ok()) {        \
      return Status::InvalidArgument(alias_ + ": " + s.message()); \
    }                                                              \
    return WriteChanged(std::move(changed));                       \
  }
// Each Replace sets the field on a copy of the current record; a setter error comes back as
// InvalidArgument with the alias, and the area is left untouched.
TRIBOLEX_AREA_REPLACE(std::string_view, std::string_view, SetText)
TRIBOLEX_AREA_REPLACE(std::string_view, Decimal, SetNumber)
TRIBOLEX_AREA_REPLACE(std::string_view, Date, SetDate)
TRIBOLEX_AREA_REPLACE(int, std::string_view, SetText)
TRIBOLEX_AREA_REPLACE(int, Decimal, SetNumber)
TRIBOLEX_AREA_REPLACE(int, Date, SetDate)
#undef TRIBOLEX_AREA_REPLACE

Status Area::ReplaceLogical(std::string_view field, bool value) {
  if (!used()) return CheckWritable();
  Record changed = record_;
  if (Status s = changed.SetLogical(field, value); !s.ok()) {
    return Status::InvalidArgument(alias_ + ": " + s.message());
  }
  return WriteChanged(std::move(changed));
}

Status Area::Delete() {
  // No used() check is needed: WriteChanged begins with CheckWritable, which rejects an unused
  // area.
  Record changed = record_;
  changed.set_deleted(true);
  return WriteChanged(std::move(changed));
}

Status Area::Recall() {
  Record changed = record_;
  changed.set_deleted(false);
  return WriteChanged(std::move(changed));
}

Status Area::AppendFrom(const std::filesystem::path& source,
                        const std::function<bool(const Record&)>& keep) {
  if (!used()) return CheckWritable();
  // The source is opened in the default shared mode and is closed when `from` goes out of scope on
  // return.
  auto from = Table::Open(WithDbfExtension(source));
  if (!from.ok()) return from.status();
  Status s = table_->AppendFrom(**from, keep);
  // Repositions even when the append fails, because records before the failing one stay appended.
  GoTop();
  return s;
}

Status Area::Zap() {
  if (!used()) return CheckWritable();
  Status s = table_->Zap();
  GoTop();
  return s;
}

Status Area::Reindex() {
  if (!used()) return CheckWritable();
  Status s = table_->RebuildIndexes();
  GoTop();
  return s;
}

bool Area::RECLOCK(double seconds) {
  if (!used() || eof_) return false;
  const uint32_t recno = recno_;
  const bool locked = RetryEveryHalfSecond(seconds, *wait_, [&] {
    // Other record locks are released first, so after success this area holds only the lock on its
    // current record.
    if (Status s = table_->UnlockRecordsExcept(recno); !s.ok()) {
      error_ = s;
      return Attempt::kFail;
    }
    Status s = table_->TryLockRecord(recno);
    if (s.ok()) return Attempt::kDone;
    if (s.IsLocked()) return Attempt::kRetry;
    error_ = s;
    return Attempt::kFail;
  });
  // The record is read again after the lock is taken, since it may have changed while this area
  // was waiting.
  if (locked) GoTo(recno);  // the record as the lock holder before us left it
  return locked;
}

bool Area::ADDREC(double seconds) {
  if (!used()) return false;
  return AppendRecord(*blank_, seconds);
}

bool Area::AppendRecord(const Record& record, double seconds) {
  if (!used()) return false;
  uint32_t recno = 0;
  const bool added = RetryEveryHalfSecond(seconds, *wait_, [&] {
    // Every record lock is released before the append; Append leaves the new record locked, and
    // GoTo then moves to it.
    if (Status s = table_->UnlockRecordsExcept(0); !s.ok()) {
      error_ = s;
      return Attempt::kFail;
    }
    auto appended = table_->Append(record);
    if (appended.ok()) {
      recno = *appended;
      return Attempt::kDone;
    }
    if (appended.status().IsLocked()) return Attempt::kRetry;
    error_ = appended.status();
    return Attempt::kFail;
  });
  if (added) GoTo(recno);
  return added;
}

bool Area::FILLOCK(double seconds) {
  if (!used()) return false;
  return RetryEveryHalfSecond(seconds, *wait_, [&] {
    Status s = table_->TryLockTable();
    if (s.ok()) return Attempt::kDone;
    if (s.IsLocked()) return Attempt::kRetry;
    error_ = s;
    return Attempt::kFail;
  });
}

void Area::Unlock() {
  if (!used()) return;
  if (Status s = table_->UnlockAll(); !s.ok()) error_ = s;
}

std::vector<std::string> Area::TakeNotices() {
  return used() ? table_->TakeNotices() : std::vector<std::string>{};
}

// none_ is never stored in areas_; Select by alias returns it with a NotFound error when no open
// table matches.
WorkAreas::WorkAreas(WaitOrKey wait_or_key)
    : wait_(std::move(wait_or_key)), none_(std::make_unique<Area>(0, &wait_)) {}

Area& WorkAreas::Slot(int slot) {
  auto& area = areas_[slot];
  if (!area) area = std::make_unique<Area>(slot, &wait_);
  return *area;
}

Status WorkAreas::Use(int slot, const std::filesystem::path& table, std::string alias,
                      const std::vector<IndexFile>& indexes, OpenMode mode) {
  Area& area = Slot(slot);
  // The slot is closed and made current before the open, so on failure the slot stays empty but
  // selected.
  area.Close();
  current_ = slot;
  const std::filesystem::path path = WithDbfExtension(table);
  auto opened = Table::Open(path, mode);
  if (!opened.ok()) {
    area.error_ = opened.status();
    return opened.status();
  }
  for (const IndexFile& index : indexes) {
    const std::filesystem::path index_path =
        index.path.is_absolute() ? index.path : path.parent_path() / index.path;
    if (Status s = (*opened)->AttachIndex(index_path, index.key_def, nullptr); !s.ok()) {
      area.error_ = s;
      return s;
    }
  }
  // The area gets the table only after every index is attached; Attach's GoTop may still record an
  // error, which is returned.
  area.Attach(std::move(opened).value(), std::move(alias));
  return area.error();
}

bool WorkAreas::NETUSE(int slot, const std::filesystem::path& table, bool exclusive, double seconds,
                       std::string alias, const std::vector<IndexFile>& indexes) {
  Status last;
  const bool opened = RetryEveryHalfSecond(seconds, wait_, [&] {
    last = Use(slot, table, alias, indexes, exclusive ? OpenMode::kExclusive : OpenMode::kShared);
    if (last.ok()) return Attempt::kDone;
    // Only Locked, meaning another user's open conflicts with this one, is retried; any other
    // failure ends the wait at once.
    return last.IsLocked() ? Attempt::kRetry : Attempt::kFail;
  });
  if (!opened) Slot(slot).error_ = last;
  return opened;
}

Area& WorkAreas::Select(int slot) {
  current_ = slot;
  return Slot(slot);
}

Area& WorkAreas::Select(std::string_view alias) {
  for (auto& [slot, area] : areas_) {
    if (area->used() && SameAlias(area->alias(), alias)) {
      current_ = slot;
      return *area;
    }
  }
  none_->error_ = Status::NotFound("no table open under the alias " + std::string(alias));
  return *none_;
}

void WorkAreas::Close(int slot) {
  if (auto it = areas_.find(slot); it != areas_.end()) it->second->Close();
}

void WorkAreas::CloseAll() {
  for (auto& [slot, area] : areas_) area->Close();
}

void WorkAreas::UnlockAll() {
  for (auto& [slot, area] : areas_) area->Unlock();
}

Status WorkAreas::FlushAll() {
  for (auto& [slot, area] : areas_) {
    if (!area->used()) continue;
    // Stops at the first area whose sync fails.
    if (Status s = area->table().Sync(); !s.ok()) return s;
  }
  return Status::Ok();
}

std::vector<std::string> WorkAreas::TakeNotices() {
  std::vector<std::string> out;
  for (auto& [slot, area] : areas_) {
    for (std::string& n : area->TakeNotices()) out.push_back(std::move(n));
  }
  return out;
}

}  // namespace tribolex::store
