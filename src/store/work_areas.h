#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "platform/status.h"
#include "store/decimal.h"
#include "store/index_spec.h"
#include "store/lock_retry.h"
#include "store/record.h"
#include "store/table.h"

namespace tribolex::store {

// An index file to attach to a table; a relative path lies beside the table.
struct IndexFile {
  std::filesystem::path path;
  IndexSpec key_def;
};

// One numbered slot: an open table with its attached indexes, the active
// order and a current record, as the screens use them.
//
// Reading: every positioning (GoTo, GoTop, GoBottom, Skip, Seek) reads the
// record from the file, so it sees what other workstations wrote; Get() gives
// that copy. Deleted records are skipped by every move and search unless
// set_show_deleted(true); GoTo reaches any record. At the end of file Eof()
// is true, RecNo() is count + 1 and Get() is a blank record. Moves return
// nothing: an I/O fault puts the area at the end of file and is kept in
// error() (never a wrong record).
//
// Writing: Replace/Delete/Recall change the current record in the file at
// once and need its lock (RECLOCK), the table lock (FILLOCK) or an exclusive
// open; otherwise Locked. Changes of key fields update every index of the
// table.
class Area {
 public:
  Area(int slot, const WaitOrKey* wait) : slot_(slot), wait_(wait) {}

  int slot() const { return slot_; }
  bool used() const { return table_ != nullptr; }
  const std::string& alias() const { return alias_; }
  Table& table() { return *table_; }

  // Positioning.
  void GoTo(uint32_t recno);
  void GoTop();
  void GoBottom();
  void Skip(int64_t n = 1);
  // Reads the current record again from the file.
  void Refresh();
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  uint32_t RecNo() const { return recno_; }
  // Number of records in the file, deleted ones included (re-read).
  uint32_t RecCount();
  const Record& Get() const { return record_; }
  bool Deleted() const { return !eof_ && record_.deleted(); }

  // Seek in the active order. A text key matches every index key that
  // begins with it ("  5" finds the first record of family 5 in a key
  // "str(RENTANUM,3)+..."; a key longer than the index key is compared on
  // the index key's length); equal keys come in physical order. Exact
  // (soft false): not found leaves the area at the end of file. Soft: not
  // found leaves it on the next greater key (or the end). Returns Found().
  bool Seek(std::string_view key, bool soft = false);
  bool Seek(Decimal key, bool soft = false);  // numeric indexes
  bool Found() const { return found_; }

  // Orders: 0 = physical, 1..order_count() = the indexes in attach order.
  // Switching keeps the current record.
  void SetOrder(int order);
  int order() const { return order_; }
  int order_count() const { return table_ ? table_->index_count() : 0; }

  void set_show_deleted(bool show) { show_deleted_ = show; }
  bool show_deleted() const { return show_deleted_; }

  // Writes to the current record.
  Status Replace(std::string_view field, std::string_view text);
  Status Replace(std::string_view field, Decimal value);
  Status Replace(std::string_view field, Date value);
  Status ReplaceLogical(std::string_view field, bool value);
  Status Replace(int field_index, std::string_view text);  // 0-based position
  Status Replace(int field_index, Decimal value);
  Status Replace(int field_index, Date value);
  // Writes a whole record image (same structure) over the current record.
  Status Write(const Record& record);
  Status Delete();
  Status Recall();

  // Whole-table operations.
  int FieldCount() const { return table_ ? table_->field_count() : 0; }
  // Appends the records of the table at `source` (".DBF" added when it has
  // no extension) for which keep(record) is true (all when empty), matching
  // fields by name (Table::AppendFrom). Needs the exclusive open or the table
  // lock.
  Status AppendFrom(const std::filesystem::path& source,
                    const std::function<bool(const Record&)>& keep = {});
  // Removes every record physically (exclusive open only).
  Status Zap();
  // Rebuilds every index of the table from its records.
  Status Reindex();

  // Locking routines (wait in seconds; 0 = as long as needed; a negative time
  // makes a single attempt), with the retry rule of RetryEveryHalfSecond. RECLOCK locks the current
  // record, releasing the slot's other record lock, and reads the record again. ADDREC appends a
  // blank record, locked, and makes it current. FILLOCK locks the table.
  bool RECLOCK(double seconds = 2);
  bool ADDREC(double seconds = 2);
  bool FILLOCK(double seconds = 2);
  // ADDREC with the record's contents: the record is written whole in one
  // append, so a process killed in the middle leaves no blank record behind.
  bool AppendRecord(const Record& record, double seconds = 2);
  // Releases every lock of the slot.
  void Unlock();

  // Last fault of a move, seek or lock routine; Ok when none.
  const Status& error() const { return error_; }
  void ClearError() { error_ = Status::Ok(); }
  // Messages about indexes found damaged and rebuilt.
  std::vector<std::string> TakeNotices();

 private:
  friend class WorkAreas;
  void Attach(std::unique_ptr<Table> table, std::string alias);
  void Close();
  Index* ActiveIndex();
  void SetEof();
  void Fail(Status status);
  bool Load(uint32_t recno);
  enum class Settled { kOn, kEnd, kFailed, kRetry };
  // Index order: moves from entry position `pos` in direction `step` (+1 or
  // -1) to the first visible record; kRetry when a record's key disagrees
  // with its entry.
  Settled SettleIndex(Index& index, size_t pos, int step);
  // Refreshes the active index and runs move(index) -> Settled, repairing
  // the index and starting again on kRetry.
  template <typename Move>
  Settled IndexMove(Move move);
  // Physical order: true when a visible record was reached.
  bool SettlePhysical(uint32_t recno, int step);
  // One visible record forwards (+1) or backwards (-1); false at either end.
  bool Step(int step);
  // Positions on the first (+1) or last (-1) visible record; false if none.
  bool ToEnd(int step);
  Status WriteChanged(Record changed);
  Status CheckWritable();

  int slot_;
  const WaitOrKey* wait_;
  std::unique_ptr<Table> table_;
  std::string alias_;
  std::unique_ptr<Record> blank_;
  Record record_{Schema::Make({}).value()};
  uint32_t recno_ = 0;
  std::string entry_key_;  // index key of the current record in the active order
  bool eof_ = true;
  bool bof_ = true;
  bool found_ = false;
  int order_ = 0;
  bool show_deleted_ = false;
  Status error_;
};

// The numbered slots of one workstation session. Slots are created when
// first selected; references to areas stay valid until the WorkAreas ends.
//
//   WorkAreas areas(wait_or_key);
//   Status s = areas.Use(5, dir / "LISTA17", "LISTA17",
//                        {{"LISTA17.NDX", IndexSpec::Numeric("RENTANUM")}});
//   Area& a = areas.Select(5);
//   if (a.Seek(Decimal::FromInt(17)) && a.RECLOCK(0)) s = a.Replace("CARACTER", "R ");
class WorkAreas {
 public:
  explicit WorkAreas(WaitOrKey wait_or_key = SleepOnly());

  // Opens a table in `slot` (closing what was there) with its indexes, the
  // first index being the active order; ".DBF" is added to a path without
  // extension. Missing index files are built; damaged ones are rebuilt with
  // a notice (TakeNotices). The slot becomes current. One attempt.
  Status Use(int slot, const std::filesystem::path& table, std::string alias,
             const std::vector<IndexFile>& indexes = {}, OpenMode mode = OpenMode::kShared);
  // NETUSE: Use with the retry rule while the table is locked by others.
  // On false, Select(slot).error() tells why.
  bool NETUSE(int slot, const std::filesystem::path& table, bool exclusive, double seconds,
              std::string alias, const std::vector<IndexFile>& indexes = {});

  Area& Select(int slot);
  // The area whose alias is `alias` (case-insensitive); NotFound in error()
  // of an unused area when there is none.
  Area& Select(std::string_view alias);
  Area& Current() { return Select(current_); }
  int current_slot() const { return current_; }

  void Close(int slot);
  void CloseAll();
  // Releases the locks of every slot.
  void UnlockAll();
  // Forces all written data of every open table and index to disk.
  Status FlushAll();
  std::vector<std::string> TakeNotices();

 private:
  Area& Slot(int slot);

  WaitOrKey wait_;
  std::map<int, std::unique_ptr<Area>> areas_;
  std::unique_ptr<Area> none_;
  int current_ = 1;
};

}  // namespace tribolex::store
