#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "platform/file.h"
#include "platform/status.h"
#include "store/record.h"
#include "store/record_block.h"

namespace tribolex::store {

class Index;
struct IndexSpec;

enum class OpenMode { kShared, kExclusive };

// One dBase III table file (layout in store/dbf_format.h), open shared or
// exclusive. Not thread-safe; one Table object per user of the file. Two
// Table objects on one file behave like two processes: their locks conflict.
//
// Record numbers are 1-based. Reads always go to the file, so they see what
// other processes wrote; the record count is cached and re-read from the
// header by RefreshRecordCount() and whenever a record beyond it is asked for.
//
// Index files attached with AttachIndex() are kept up to date by Append()
// and Write() (under the table's update lock, see dbf_format.h).
class Table {
 public:
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Writes an empty table with the given fields, replacing any file at
  // `path`. `last_update` goes to the header's date bytes (empty: zeros).
  static Status Create(const std::filesystem::path& path, const Schema& schema,
                       Date last_update = {});

  // Opens and checks the header against the file size. Shared opens exclude
  // an exclusive one and the other way round (Locked). A file that may only
  // be read (permissions, read-only medium) opens shared and read-only:
  // every write and lock then fails with IOError.
  static Result<std::unique_ptr<Table>> Open(const std::filesystem::path& path,
                                             OpenMode mode = OpenMode::kShared);

  const std::filesystem::path& path() const { return file_.path(); }
  const Schema& schema() const { return *schema_; }
  const std::shared_ptr<const Schema>& schema_ptr() const { return schema_; }
  int field_count() const { return schema_->field_count(); }
  bool exclusive() const { return mode_ == OpenMode::kExclusive; }
  bool read_only() const { return read_only_; }

  // Record count as last read from the header.
  uint32_t record_count() const { return record_count_; }
  // Re-reads the record count from the header.
  Result<uint32_t> RefreshRecordCount();

  // Reads record `recno` (1..count) from the file. A numeric field that does
  // not hold a number is Corruption naming the file, record and field.
  Status Read(uint32_t recno, Record* record);
  // Writes record `recno`. The caller must hold its lock, the table lock or
  // the exclusive open (else Locked). Attached indexes whose key changed are
  // updated.
  Status Write(uint32_t recno, const Record& record);
  // Appends `record` and returns its number; the new record is left locked
  // by this object (unless the table is locked or open exclusive). Locked
  // when another user holds the table lock. Safe against concurrent appends
  // by other processes: each gets its own record number.
  Result<uint32_t> Append(const Record& record);
  // Appends every record of `source` for which keep(record) is true (all
  // when keep is empty; deleted ones too, keeping the mark), matching fields
  // by name: fields the source lacks stay blank, fields this table lacks are
  // dropped. Values are converted to this table's field kinds (a number that
  // does not fit its field is an error naming record and field; the records
  // before it stay appended). Needs the exclusive open or the table lock;
  // indexes are rebuilt at the end.
  Status AppendFrom(Table& source, const std::function<bool(const Record&)>& keep = {});

  // Calls fn(recno, bytes) for every record in physical order, deleted ones
  // included (bytes[0] is the deletion flag), reading the file in large
  // blocks. Stops early when fn returns false.
  Status Scan(const std::function<bool(uint32_t recno, std::string_view bytes)>& fn);
  // Reads every record, deleted ones included, into one block of memory in
  // one read; the records taken from it share the block (RecordBlock).
  Result<RecordBlock> ReadAll();

  // Locks, one attempt each. A record lock and the table lock of another
  // user conflict; locks of this object never conflict with each other.
  Status TryLockRecord(uint32_t recno);
  Status UnlockRecord(uint32_t recno);
  // Releases every record lock except that of `keep` (0: all of them).
  Status UnlockRecordsExcept(uint32_t keep);
  Status TryLockTable();
  Status UnlockAll();
  bool table_locked() const { return table_locked_; }
  bool HoldsRecordLock(uint32_t recno) const { return locked_records_.count(recno) != 0; }
  // Group locks: one exclusive lock per group number (the families of
  // LISTA17), apart from the record and table locks, so that neither
  // UnlockAll nor the table lock touches them. One attempt; Locked when
  // another user holds it. Held until UnlockGroup, the table's close or the
  // end of the process, however it ends.
  Status TryLockGroup(uint32_t group);
  Status UnlockGroup(uint32_t group);
  bool HoldsGroupLock(uint32_t group) const { return locked_groups_.count(group) != 0; }
  // True when this object may write record `recno`.
  bool CanWrite(uint32_t recno) const;

  // Attaches an index file, opening it or (re)building it when it is missing
  // or does not match the table; a rebuild adds a line to *notice.
  Status AttachIndex(const std::filesystem::path& index_path, const IndexSpec& key_def,
                     std::string* notice);
  int index_count() const { return static_cast<int>(indexes_.size()); }
  Index& index(int i) { return *indexes_[i]; }
  void DetachIndexes();
  // Rebuilds every attached index from the table.
  Status RebuildIndexes();
  // Makes index i current: reloads it when another user changed it, and
  // rebuilds it (with a notice) when it is damaged or was left unfinished.
  Status RefreshIndex(int i);
  // Index i disagrees with the table (an entry whose record has another
  // key): reloads it when another user changed it, else rebuilds it with a
  // notice naming `what`.
  Status RepairIndex(int i, const std::string& what);
  // Messages about rebuilt indexes since the last call, for the screen.
  std::vector<std::string> TakeNotices();

  // Removes every record physically (exclusive open only); indexes are
  // emptied with it.
  Status Zap();

  // Forces written data of the table and its indexes to disk.
  Status Sync();

 private:
  Table(platform::File file, OpenMode mode, std::shared_ptr<const Schema> schema,
        uint32_t header_length, uint32_t record_count);
  uint64_t RecordOffset(uint32_t recno) const {
    return header_length_ + uint64_t{recno - 1} * schema_->record_length();
  }
  Status CheckRecordNumber(uint32_t recno);
  Status WriteRecordCount(uint32_t count);
  // With the update lock held: reload changed indexes, rebuild bad ones.
  Status FreshenIndexes();
  Status LoadOrRebuild(Index& index, bool quiet_when_new);
  Status Rebuild(Index& index);
  // With the update lock held: writes `count` records after the last one and
  // the new count; the single record of an append is locked for this object
  // and, with update_indexes, entered in every index.
  Status AppendLocked(std::string_view records, uint32_t count, bool update_indexes,
                      uint32_t* first);
  std::string Describe(uint32_t recno) const;
  Status ReadOnlyError() const;

  platform::File file_;
  OpenMode mode_;
  std::shared_ptr<const Schema> schema_;
  uint32_t header_length_;
  uint32_t record_count_;
  bool read_only_ = false;
  bool table_locked_ = false;
  std::set<uint32_t> locked_records_;
  std::set<uint32_t> locked_groups_;
  std::vector<std::unique_ptr<Index>> indexes_;
  std::vector<std::string> notices_;
};

// Reads the header and field descriptors of a table image (the first bytes
// of a file of `file_size` bytes). Used by Table::Open and by the fuzz and
// corruption tests; `name` names the file in messages.
struct DbfHeader {
  std::shared_ptr<const Schema> schema;
  uint32_t header_length = 0;
  uint32_t record_count = 0;
};
Result<DbfHeader> ParseDbfHeader(std::string_view image, uint64_t file_size,
                                 const std::string& name);

}  // namespace tribolex::store
