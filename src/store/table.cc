#include "store/table.h"

#include <algorithm>
#include <cstring>

#include "store/dbf_format.h"
#include "store/index.h"

namespace tribolex::store {
namespace {

using platform::File;

Status Corrupt(const std::string& name, const std::string& what) {
  return Status::Corruption(name + ": " + what);
}

// Holds the table's update lock for a scope.
class UpdateGuard {
 public:
  explicit UpdateGuard(File& file, File::LockKind kind = File::LockKind::kExclusive)
      : file_(file), status_(file.Lock(dbf::kLockUpdate, 1, kind)) {}
  ~UpdateGuard() {
    if (status_.ok()) (void)file_.Unlock(dbf::kLockUpdate, 1);
  }
  const Status& status() const { return status_; }

 private:
  File& file_;
  Status status_;
};

// Copies field `from` of `in` to field `to` of `out`, converting the kind:
// numbers are parsed and formatted for the new width and decimals, text
// is cut or padded, a number into a text field is written without blanks.
Status CopyField(const Record& in, int from, Record* out, int to) {
  const FieldDef& target = out->schema().field(to);
  const FieldDef& origin = in.schema().field(from);
  if (target.type == FieldType::kNumeric) {
    const auto v = Decimal::Parse(in.GetText(from));
    if (!v)
      return Status::Corruption("field " + origin.name + ": not a number '" + in.GetText(from) +
                                "'");
    return out->SetNumber(to, *v);
  }
  if (target.type == origin.type || target.type == FieldType::kCharacter) {
    std::string text = in.GetText(from);
    if (origin.type == FieldType::kNumeric) text.erase(0, text.find_first_not_of(' '));
    return out->SetText(to, text);
  }
  if (target.type == FieldType::kDate) return out->SetDate(to, in.GetDate(from));
  return out->SetLogical(to, in.GetLogical(from));
}

}  // namespace

Result<DbfHeader> ParseDbfHeader(std::string_view image, uint64_t file_size,
                                 const std::string& name) {
  if (image.size() < dbf::kHeaderSize) {
    return Corrupt(name, "truncated header (" + std::to_string(image.size()) + " bytes)");
  }
  const auto* h = reinterpret_cast<const unsigned char*>(image.data());
  if ((h[dbf::kVersionOffset] & dbf::kVersionMask) != dbf::kVersionDbase3) {
    return Corrupt(name, "not a dBase III table (version byte " +
                             std::to_string(h[dbf::kVersionOffset]) + ")");
  }
  DbfHeader out;
  out.record_count = dbf::LoadU32(h + dbf::kRecordCountOffset);
  out.header_length = dbf::LoadU16(h + dbf::kHeaderLengthOffset);
  const uint32_t record_length = dbf::LoadU16(h + dbf::kRecordLengthOffset);
  if (out.header_length < dbf::kHeaderSize + 1) {
    return Corrupt(name, "header length " + std::to_string(out.header_length) + " too small");
  }
  if (image.size() < out.header_length) {
    return Corrupt(name, "truncated header: " + std::to_string(out.header_length) +
                             " bytes declared, " + std::to_string(image.size()) + " present");
  }
  std::vector<FieldDef> fields;
  size_t pos = dbf::kHeaderSize;
  while (pos < out.header_length && h[pos] != dbf::kDescriptorEnd) {
    if (pos + dbf::kDescriptorSize > out.header_length) break;
    const unsigned char* d = h + pos;
    FieldDef f;
    const char* name_bytes = reinterpret_cast<const char*>(d + dbf::kNameOffset);
    f.name.assign(name_bytes, strnlen(name_bytes, dbf::kNameSize));
    const char type = static_cast<char>(d[dbf::kTypeOffset]);
    if (type != 'C' && type != 'N' && type != 'D' && type != 'L') {
      return Corrupt(name, "field " + std::to_string(fields.size() + 1) + " (" + f.name +
                               "): unsupported type '" + std::string(1, type) + "'");
    }
    f.type = static_cast<FieldType>(type);
    f.length = d[dbf::kLengthOffset];
    f.decimals = d[dbf::kDecimalsOffset];
    if ((f.type == FieldType::kDate && f.length != 8) ||
        (f.type == FieldType::kLogical && f.length != 1)) {
      return Corrupt(name, "field " + f.name + ": bad length " + std::to_string(f.length));
    }
    fields.push_back(std::move(f));
    pos += dbf::kDescriptorSize;
  }
  if (pos >= out.header_length || h[pos] != dbf::kDescriptorEnd) {
    return Corrupt(name, "field descriptors not ended by 0x0D within the header");
  }
  // The records start right after the terminator (some writers leave one
  // zero byte after it); any other length would shift every field.
  if (out.header_length != pos + 1 && !(out.header_length == pos + 2 && h[pos + 1] == 0)) {
    return Corrupt(name, "header length " + std::to_string(out.header_length) +
                             " does not match its " + std::to_string(fields.size()) +
                             " field descriptors (" + std::to_string(pos + 1) + ")");
  }
  auto schema = Schema::Make(std::move(fields));
  if (!schema.ok()) return Corrupt(name, schema.status().message());
  out.schema = std::move(schema).value();
  if (static_cast<uint32_t>(out.schema->record_length()) != record_length) {
    return Corrupt(name, "record length " + std::to_string(record_length) +
                             " in the header, the fields add up to " +
                             std::to_string(out.schema->record_length()));
  }
  const uint64_t need = out.header_length + uint64_t{out.record_count} * record_length;
  if (file_size < need) {
    const uint64_t whole =
        (file_size - std::min<uint64_t>(file_size, out.header_length)) / record_length;
    return Corrupt(name, "header says " + std::to_string(out.record_count) +
                             " records, the file holds " + std::to_string(whole));
  }
  return out;
}

Table::Table(File file, OpenMode mode, std::shared_ptr<const Schema> schema, uint32_t header_length,
             uint32_t record_count)
    : file_(std::move(file)),
      mode_(mode),
      schema_(std::move(schema)),
      header_length_(header_length),
      record_count_(record_count) {}

Table::~Table() = default;

Status Table::Create(const std::filesystem::path& path, const Schema& schema, Date last_update) {
  const size_t n = static_cast<size_t>(schema.field_count());
  if (n == 0 || n > dbf::kMaxFields) {
    return Status::InvalidArgument(path.filename().string() + ": bad field count " +
                                   std::to_string(n));
  }
  const size_t header_length = dbf::kHeaderSize + n * dbf::kDescriptorSize + 1;
  std::string image(header_length + 1, '\0');
  auto* h = reinterpret_cast<unsigned char*>(image.data());
  h[dbf::kVersionOffset] = dbf::kVersionDbase3;
  if (!last_update.IsEmpty()) {
    h[dbf::kUpdateYearOffset] = static_cast<unsigned char>(last_update.year - 1900);
    h[dbf::kUpdateMonthOffset] = static_cast<unsigned char>(last_update.month);
    h[dbf::kUpdateDayOffset] = static_cast<unsigned char>(last_update.day);
  }
  dbf::StoreU16(h + dbf::kHeaderLengthOffset, static_cast<uint16_t>(header_length));
  dbf::StoreU16(h + dbf::kRecordLengthOffset, static_cast<uint16_t>(schema.record_length()));
  h[dbf::kLanguageOffset] = dbf::kLanguageCodePage850;
  for (size_t i = 0; i < n; ++i) {
    const FieldDef& f = schema.field(static_cast<int>(i));
    unsigned char* d = h + dbf::kHeaderSize + i * dbf::kDescriptorSize;
    std::memcpy(d + dbf::kNameOffset, f.name.data(), std::min(f.name.size(), dbf::kNameSize - 1));
    d[dbf::kTypeOffset] = static_cast<unsigned char>(f.type);
    d[dbf::kLengthOffset] = static_cast<unsigned char>(f.length);
    d[dbf::kDecimalsOffset] = static_cast<unsigned char>(f.decimals);
  }
  h[header_length - 1] = dbf::kDescriptorEnd;
  h[header_length] = dbf::kFileEnd;
  auto file = File::Open(path, File::Mode::kCreateTruncate);
  if (!file.ok()) return file.status();
  return file->WriteAt(0, image.data(), image.size());
}

Result<std::unique_ptr<Table>> Table::Open(const std::filesystem::path& path, OpenMode mode) {
  auto file = File::Open(path, File::Mode::kReadWrite);
  bool read_only = false;
  if (!file.ok() && !file.status().IsNotFound() && mode == OpenMode::kShared) {
    auto reader = File::Open(path, File::Mode::kRead);
    if (reader.ok()) {
      file = std::move(reader);
      read_only = true;
    }
  }
  if (!file.ok()) return file.status();
  const std::string name = path.filename().string();
  const bool exclusive = mode == OpenMode::kExclusive;
  if (Status s = file->TryLock(dbf::kLockOpen, 1,
                               exclusive ? File::LockKind::kExclusive : File::LockKind::kShared);
      !s.ok()) {
    if (!s.IsLocked()) return s;
    return Status::Locked(
        name + (exclusive ? ": in use by another user" : ": opened exclusively by another user"));
  }
  // The header first, the size after it: another user's append writes the
  // record before the count, so the file is never shorter than the count read.
  std::string image(dbf::kHeaderSize, '\0');
  auto got = file->ReadAt(0, image.data(), image.size());
  if (!got.ok()) return got.status();
  image.resize(*got);
  if (image.size() == dbf::kHeaderSize) {
    const uint32_t header_length = dbf::LoadU16(
        reinterpret_cast<const unsigned char*>(image.data()) + dbf::kHeaderLengthOffset);
    image.resize(std::max<size_t>(header_length, dbf::kHeaderSize));
    got = file->ReadAt(0, image.data(), image.size());
    if (!got.ok()) return got.status();
    image.resize(*got);
  }
  auto size = file->Size();
  if (!size.ok()) return size.status();
  auto header = ParseDbfHeader(image, *size, name);
  if (!header.ok()) return header.status();
  std::unique_ptr<Table> table(new Table(std::move(file).value(), mode, std::move(header->schema),
                                         header->header_length, header->record_count));
  table->read_only_ = read_only;
  return table;
}

Status Table::ReadOnlyError() const {
  return Status::IOError(path().filename().string() + ": the file may only be read");
}

std::string Table::Describe(uint32_t recno) const {
  return path().filename().string() + " record " + std::to_string(recno);
}

Result<uint32_t> Table::RefreshRecordCount() {
  unsigned char b[4];
  if (Status s = file_.ReadExactlyAt(dbf::kRecordCountOffset, b, 4); !s.ok()) return s;
  const uint32_t count = dbf::LoadU32(b);
  if (count < record_count_) {
    // Only Zap shrinks a table, and it needs the exclusive open.
    return Corrupt(
        path().filename().string(),
        "record count fell from " + std::to_string(record_count_) + " to " + std::to_string(count));
  }
  record_count_ = count;
  return count;
}

Status Table::CheckRecordNumber(uint32_t recno) {
  if (recno >= 1 && recno <= record_count_) return Status::Ok();
  if (recno >= 1) {
    auto count = RefreshRecordCount();
    if (!count.ok()) return count.status();
    if (recno <= *count) return Status::Ok();
  }
  return Status::NotFound(Describe(recno) + ": no such record (" + std::to_string(record_count_) +
                          " records)");
}

Status Table::Read(uint32_t recno, Record* record) {
  if (Status s = CheckRecordNumber(recno); !s.ok()) return s;
  if (record->schema_ptr() != schema_) *record = Record(schema_);
  std::string& bytes = record->mutable_bytes();
  if (Status s = file_.ReadExactlyAt(RecordOffset(recno), bytes.data(), bytes.size()); !s.ok()) {
    return s;
  }
  return record->CheckNumbers(Describe(recno));
}

bool Table::CanWrite(uint32_t recno) const {
  return !read_only_ && (exclusive() || table_locked_ || HoldsRecordLock(recno));
}

Status Table::WriteRecordCount(uint32_t count) {
  unsigned char b[4];
  dbf::StoreU32(b, count);
  if (Status s = file_.WriteAt(dbf::kRecordCountOffset, b, 4); !s.ok()) return s;
  record_count_ = count;
  return Status::Ok();
}

Status Table::Write(uint32_t recno, const Record& record) {
  if (record.bytes().size() != static_cast<size_t>(schema_->record_length())) {
    return Status::InvalidArgument(Describe(recno) + ": record of another structure");
  }
  if (Status s = CheckRecordNumber(recno); !s.ok()) return s;
  if (read_only_) return ReadOnlyError();
  if (!CanWrite(recno)) return Status::Locked(Describe(recno) + ": not locked");
  const uint64_t offset = RecordOffset(recno);
  if (indexes_.empty()) return file_.WriteAt(offset, record.bytes().data(), record.bytes().size());

  std::string old(record.bytes().size(), '\0');
  if (Status s = file_.ReadExactlyAt(offset, old.data(), old.size()); !s.ok()) return s;
  std::vector<Index*> changed;
  for (auto& index : indexes_) {
    if (index->keys().Build(old) != index->keys().Build(record.bytes()))
      changed.push_back(index.get());
  }
  if (changed.empty()) return file_.WriteAt(offset, record.bytes().data(), record.bytes().size());

  UpdateGuard guard(file_);
  if (!guard.status().ok()) return guard.status();
  if (Status s = FreshenIndexes(); !s.ok()) return s;
  for (Index* index : changed) {
    if (Status s = index->MarkDirty(); !s.ok()) return s;
  }
  if (Status s = file_.WriteAt(offset, record.bytes().data(), record.bytes().size()); !s.ok()) {
    return s;
  }
  for (Index* index : changed) {
    if (!index->Remove(recno, index->keys().Build(old))) {
      // The entry was not where the old key says: the index is damaged.
      notices_.push_back(index->name() + " rebuilt: no entry for " + Describe(recno));
      if (Status s = Rebuild(*index); !s.ok()) return s;
      continue;
    }
    index->Insert(recno, index->keys().Build(record.bytes()));
    if (Status s = index->Save(record_count_); !s.ok()) return s;
  }
  return Status::Ok();
}

Status Table::AppendLocked(std::string_view records, uint32_t count, bool update_indexes,
                           uint32_t* first) {
  auto current = RefreshRecordCount();
  if (!current.ok()) return current.status();
  const uint32_t start = *current + 1;
  const bool own_lock = count == 1 && !exclusive() && !table_locked_;
  if (own_lock) {
    if (Status s = file_.TryLock(dbf::kLockRecords + start, 1, File::LockKind::kExclusive);
        !s.ok()) {
      return s.IsLocked() ? Status::Locked(path().filename().string() + ": locked by another user")
                          : s;
    }
  } else if (!exclusive() && !table_locked_) {
    return Status::Locked(path().filename().string() +
                          ": appending many records needs the table lock");
  }
  if (update_indexes) {
    if (Status s = FreshenIndexes(); !s.ok()) return s;
    for (auto& index : indexes_) {
      if (Status s = index->MarkDirty(); !s.ok()) return s;
    }
  }
  std::string block(records);
  block.push_back(static_cast<char>(dbf::kFileEnd));
  Status s = file_.WriteAt(RecordOffset(start), block.data(), block.size());
  if (s.ok()) s = WriteRecordCount(start + count - 1);
  if (!s.ok()) {
    if (own_lock) (void)file_.Unlock(dbf::kLockRecords + start, 1);
    return s;
  }
  if (own_lock) locked_records_.insert(start);
  *first = start;
  if (!update_indexes) return Status::Ok();
  const size_t length = static_cast<size_t>(schema_->record_length());
  for (uint32_t i = 0; i < count; ++i) {
    const std::string_view bytes = records.substr(i * length, length);
    for (auto& index : indexes_) index->Insert(start + i, index->keys().Build(bytes));
  }
  for (auto& index : indexes_) {
    if (Status r = index->Save(record_count_); !r.ok()) return r;
  }
  return Status::Ok();
}

Result<uint32_t> Table::Append(const Record& record) {
  if (record.bytes().size() != static_cast<size_t>(schema_->record_length())) {
    return Status::InvalidArgument(path().filename().string() + ": record of another structure");
  }
  if (read_only_) return ReadOnlyError();
  UpdateGuard guard(file_);
  if (!guard.status().ok()) return guard.status();
  uint32_t recno = 0;
  if (Status s = AppendLocked(record.bytes(), 1, true, &recno); !s.ok()) return s;
  return recno;
}

Status Table::AppendFrom(Table& source, const std::function<bool(const Record&)>& keep) {
  if (read_only_) return ReadOnlyError();
  if (!exclusive() && !table_locked_) {
    return Status::Locked(path().filename().string() + ": appending from " +
                          source.path().filename().string() + " needs the table lock");
  }
  struct Map {
    int to;
    int from;  // -1: blank
  };
  std::vector<Map> map;
  for (int i = 0; i < field_count(); ++i) {
    map.push_back({i, source.schema().IndexOf(schema_->field(i).name)});
  }
  // The update lock is held throughout: other users' index moves wait for
  // the rebuild at the end instead of seeing half-appended indexes.
  UpdateGuard guard(file_);
  if (!guard.status().ok()) return guard.status();
  for (auto& index : indexes_) {
    if (Status s = index->MarkDirty(); !s.ok()) return s;
  }
  constexpr size_t kChunkBytes = 4 << 20;
  std::string chunk;
  uint32_t pending = 0;
  Status error;
  auto flush = [&]() {
    uint32_t first = 0;
    if (pending > 0) error = AppendLocked(chunk, pending, false, &first);
    chunk.clear();
    pending = 0;
    return error.ok();
  };
  Record in(source.schema_ptr());
  Record out(schema_);
  Status scan = source.Scan([&](uint32_t recno, std::string_view bytes) {
    in.mutable_bytes().assign(bytes);
    if (keep && !keep(in)) return true;
    out.Blank();
    out.set_deleted(in.deleted());
    for (const Map& m : map) {
      if (m.from < 0) continue;
      if (Status s = CopyField(in, m.from, &out, m.to); !s.ok()) {
        error = Status::InvalidArgument(source.Describe(recno) + ": " + s.message());
        return false;
      }
    }
    chunk += out.bytes();
    ++pending;
    return chunk.size() < kChunkBytes || flush();
  });
  if (!scan.ok()) return scan;
  if (error.ok()) flush();
  for (auto& index : indexes_) {
    if (Status s = Rebuild(*index); !s.ok()) return s;
  }
  return error;
}

Status Table::Scan(const std::function<bool(uint32_t, std::string_view)>& fn) {
  auto count = RefreshRecordCount();
  if (!count.ok()) return count.status();
  const size_t length = static_cast<size_t>(schema_->record_length());
  const uint32_t per_block = static_cast<uint32_t>(std::max<size_t>(1, (1u << 20) / length));
  std::string block(per_block * length, '\0');
  for (uint32_t first = 1; first <= *count; first += per_block) {
    const uint32_t n = std::min(per_block, *count - first + 1);
    if (Status s = file_.ReadExactlyAt(RecordOffset(first), block.data(), n * length); !s.ok()) {
      return s;
    }
    for (uint32_t i = 0; i < n; ++i) {
      if (!fn(first + i, std::string_view(block.data() + i * length, length))) return Status::Ok();
    }
  }
  return Status::Ok();
}

Result<RecordBlock> Table::ReadAll() {
  auto count = RefreshRecordCount();
  if (!count.ok()) return count.status();
  const size_t length = static_cast<size_t>(schema_->record_length());
  auto buffer = platform::BulkBuffer::Make(size_t{*count} * length);
  if (!buffer.ok()) return buffer.status();
  if (*count > 0) {
    if (Status s = file_.ReadExactlyAt(RecordOffset(1), buffer->data(), buffer->size()); !s.ok()) {
      return s;
    }
  }
  return RecordBlock(schema_, std::move(*buffer), *count);
}

Status Table::TryLockRecord(uint32_t recno) {
  if (read_only_) return ReadOnlyError();
  if (exclusive() || table_locked_ || HoldsRecordLock(recno)) return Status::Ok();
  if (Status s = file_.TryLock(dbf::kLockRecords + recno, 1, File::LockKind::kExclusive); !s.ok()) {
    return s.IsLocked() ? Status::Locked(Describe(recno) + ": locked by another user") : s;
  }
  locked_records_.insert(recno);
  return Status::Ok();
}

Status Table::UnlockRecord(uint32_t recno) {
  if (locked_records_.erase(recno) == 0) return Status::Ok();
  return file_.Unlock(dbf::kLockRecords + recno, 1);
}

Status Table::UnlockRecordsExcept(uint32_t keep) {
  for (auto it = locked_records_.begin(); it != locked_records_.end();) {
    if (*it == keep) {
      ++it;
      continue;
    }
    if (Status s = file_.Unlock(dbf::kLockRecords + *it, 1); !s.ok()) return s;
    it = locked_records_.erase(it);
  }
  return Status::Ok();
}

Status Table::TryLockTable() {
  if (read_only_) return ReadOnlyError();
  if (exclusive() || table_locked_) return Status::Ok();
  if (Status s =
          file_.TryLock(dbf::kLockRecords, dbf::kLockRecordsLength, File::LockKind::kExclusive);
      !s.ok()) {
    return s.IsLocked() ? Status::Locked(path().filename().string() + ": in use by another user")
                        : s;
  }
  table_locked_ = true;
  locked_records_.clear();
  return Status::Ok();
}

Status Table::TryLockGroup(uint32_t group) {
  if (read_only_) return ReadOnlyError();
  if (HoldsGroupLock(group)) return Status::Ok();
  if (Status s = file_.TryLock(dbf::kLockGroups + group, 1, File::LockKind::kExclusive); !s.ok()) {
    return s.IsLocked() ? Status::Locked(path().filename().string() + " group " +
                                         std::to_string(group) + ": locked by another user")
                        : s;
  }
  locked_groups_.insert(group);
  return Status::Ok();
}

Status Table::UnlockGroup(uint32_t group) {
  if (locked_groups_.erase(group) == 0) return Status::Ok();
  return file_.Unlock(dbf::kLockGroups + group, 1);
}

Status Table::UnlockAll() {
  if (!table_locked_ && locked_records_.empty()) return Status::Ok();
  table_locked_ = false;
  locked_records_.clear();
  return file_.Unlock(dbf::kLockRecords, dbf::kLockRecordsLength);
}

Status Table::Rebuild(Index& index) {
  index.Clear();
  Status s = Scan([&](uint32_t recno, std::string_view bytes) {
    index.Add(recno, bytes);
    return true;
  });
  if (!s.ok()) return s;
  index.Sort();
  return index.Save(record_count_);
}

Status Table::LoadOrRebuild(Index& index, bool quiet_when_new) {
  auto count = RefreshRecordCount();
  if (!count.ok()) return count.status();
  Status s = index.Load(*count);
  if (s.ok()) return s;
  if (!s.IsCorruption()) return s;
  if (index.knew_more_records()) return Corrupt(path().filename().string(), s.message());
  std::error_code ec;
  const bool is_new = std::filesystem::file_size(index.path(), ec) == 0 && !ec;
  if (!(quiet_when_new && is_new)) notices_.push_back(s.message() + "; rebuilt");
  return Rebuild(index);
}

Status Table::FreshenIndexes() {
  for (auto& index : indexes_) {
    auto changed = index->Changed();
    if (!changed.ok()) return changed.status();
    if (*changed) {
      if (Status s = LoadOrRebuild(*index, false); !s.ok()) return s;
    }
  }
  return Status::Ok();
}

Status Table::AttachIndex(const std::filesystem::path& index_path, const IndexSpec& key_def,
                          std::string* notice) {
  auto index = Index::OpenFile(index_path, key_def, *schema_);
  if (!index.ok()) return index.status();
  {
    UpdateGuard guard(file_);
    if (!guard.status().ok()) return guard.status();
    const size_t before = notices_.size();
    if (Status s = LoadOrRebuild(**index, true); !s.ok()) return s;
    if (notice != nullptr && notices_.size() > before) *notice = notices_.back();
  }
  indexes_.push_back(std::move(index).value());
  return Status::Ok();
}

void Table::DetachIndexes() { indexes_.clear(); }

Status Table::RebuildIndexes() {
  UpdateGuard guard(file_);
  if (!guard.status().ok()) return guard.status();
  for (auto& index : indexes_) {
    if (Status s = Rebuild(*index); !s.ok()) return s;
  }
  return Status::Ok();
}

Status Table::RefreshIndex(int i) {
  Index& index = *indexes_[i];
  auto changed = index.Changed();
  if (!changed.ok()) return changed.status();
  if (!*changed) return Status::Ok();
  {
    UpdateGuard shared(file_, File::LockKind::kShared);
    if (!shared.status().ok()) return shared.status();
    auto count = RefreshRecordCount();
    if (!count.ok()) return count.status();
    if (index.Load(*count).ok()) return Status::Ok();
  }
  UpdateGuard guard(file_);
  if (!guard.status().ok()) return guard.status();
  return LoadOrRebuild(index, false);
}

Status Table::RepairIndex(int i, const std::string& what) {
  Index& index = *indexes_[i];
  UpdateGuard guard(file_);
  if (!guard.status().ok()) return guard.status();
  auto changed = index.Changed();
  if (!changed.ok()) return changed.status();
  if (*changed) return LoadOrRebuild(index, false);
  notices_.push_back(index.name() + ": " + what + "; rebuilt");
  return Rebuild(index);
}

std::vector<std::string> Table::TakeNotices() {
  std::vector<std::string> out;
  out.swap(notices_);
  return out;
}

Status Table::Zap() {
  if (!exclusive()) {
    return Status::Locked(path().filename().string() +
                          ": removing all records needs the exclusive open");
  }
  const unsigned char end = dbf::kFileEnd;
  if (Status s = file_.Truncate(header_length_); !s.ok()) return s;
  if (Status s = file_.WriteAt(header_length_, &end, 1); !s.ok()) return s;
  if (Status s = WriteRecordCount(0); !s.ok()) return s;
  return RebuildIndexes();
}

Status Table::Sync() {
  if (Status s = file_.Sync(); !s.ok()) return s;
  for (auto& index : indexes_) {
    if (Status s = index->Sync(); !s.ok()) return s;
  }
  return Status::Ok();
}

}  // namespace tribolex::store
