#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "platform/status.h"
#include "store/index_format.h"
#include "store/index_spec.h"

namespace tribolex::store {

// One index file (layout in store/index_format.h) held in memory as its
// sorted entries. Table drives it: it loads, rebuilds and saves it under the
// table's update lock, so the file is consistent whenever that lock is free.
// Positions are 0-based entry numbers in key order.
class Index {
 public:
  // Opens (creating when missing) the file; nothing is read yet.
  static Result<std::unique_ptr<Index>> OpenFile(const std::filesystem::path& path,
                                                 const IndexSpec& key_def, const Schema& schema);

  const std::filesystem::path& path() const { return file_.path(); }
  std::string name() const { return file_.path().filename().string(); }
  const KeyBuilder& keys() const { return keys_; }
  bool numeric() const { return keys_.numeric(); }

  // Reads and checks the whole file: magic, key expression and length,
  // entry count equal to `table_count`, the dirty mark, the checksum, order
  // and record numbers. Corruption (with the reason) when any fails; the
  // in-memory entries are then empty.
  Status Load(uint32_t table_count);
  // After a failed Load: true when the index is whole (clean, checksum
  // right) and knew more records than the table's header counts. The
  // table's record count is then damaged (an append would overwrite a
  // record), and the index must not be rebuilt over that evidence.
  bool knew_more_records() const { return knew_more_records_; }
  // True when the file changed since the last Load/Save (another user wrote
  // it), is marked dirty, or was replaced by a new file of its name (which
  // is then opened instead). One small read and a stat.
  Result<bool> Changed();
  // Marks the file dirty before the table is changed.
  Status MarkDirty();
  // Writes the entries changed since the last Load/Save (from the first
  // changed position to the end) and the header with a new generation,
  // clearing the dirty mark.
  Status Save(uint32_t table_count);
  Status Sync() { return file_.Sync(); }

  // Rebuilding: Clear, Add every record, Sort.
  void Clear();
  void Add(uint32_t recno, std::string_view record_bytes);
  void Sort();

  void Insert(uint32_t recno, std::string_view key);
  // False when the entry was not there.
  bool Remove(uint32_t recno, std::string_view key);

  size_t size() const { return entries_.size() / entry_size_; }
  std::string_view key(size_t pos) const {
    return std::string_view(entries_.data() + pos * entry_size_, key_length());
  }
  uint32_t recno(size_t pos) const;
  // First position whose key, cut to prefix.size(), is >= prefix.
  size_t LowerBound(std::string_view prefix) const;
  // Position of the entry (key, recno), or size() when absent.
  size_t Find(std::string_view key, uint32_t recno) const;
  // First position whose entry is >= (key, recno).
  size_t LowerBoundEntry(std::string_view key, uint32_t recno) const {
    return EntryBound(MakeEntry(key, recno));
  }

 private:
  Index(platform::File file, KeyBuilder keys, std::string expression);
  size_t key_length() const { return static_cast<size_t>(keys_.key_length()); }
  std::string MakeEntry(std::string_view key, uint32_t recno) const;
  // First position whose entry is >= `entry`.
  size_t EntryBound(const std::string& entry) const;
  std::string Header(uint32_t table_count) const;
  uint64_t HashAt(size_t byte_offset) const {
    return ndx::EntryHash(entries_.data() + byte_offset, entry_size_);
  }
  Status Fail(const std::string& reason);
  bool knew_more_records_ = false;

  platform::File file_;
  KeyBuilder keys_;
  std::string expression_;
  size_t entry_size_;
  std::string entries_;
  uint64_t generation_ = 0;
  // Byte offset in entries_ of the first entry that differs from the file.
  size_t unsaved_from_ = 0;
  // Wrapping sum of ndx::EntryHash over the entries.
  uint64_t entry_sum_ = 0;
};

}  // namespace tribolex::store
