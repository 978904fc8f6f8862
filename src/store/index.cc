#include "store/index.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

#include "store/dbf_format.h"
#include "store/index_format.h"

namespace tribolex::store {
namespace {

uint64_t LoadU64(const unsigned char* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

void StoreU64(unsigned char* p, uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

uint32_t LoadBigEndian32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return uint32_t{u[0]} << 24 | uint32_t{u[1]} << 16 | uint32_t{u[2]} << 8 | u[3];
}

// Binary search over fixed-size entries: the first one for which `below`
// is false (`below` must be true for a prefix of the entries).
template <typename Below>
size_t FirstNotBelow(const char* entries, size_t count, size_t entry_size, Below below) {
  size_t lo = 0, hi = count;
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (below(entries + mid * entry_size)) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

}  // namespace

Index::Index(platform::File file, KeyBuilder keys, std::string expression)
    : file_(std::move(file)),
      keys_(std::move(keys)),
      expression_(std::move(expression)),
      entry_size_(static_cast<size_t>(keys_.key_length()) + ndx::kRecnoSize) {}

Result<std::unique_ptr<Index>> Index::OpenFile(const std::filesystem::path& path,
                                               const IndexSpec& key_def, const Schema& schema) {
  auto keys = KeyBuilder::Make(key_def, schema);
  if (!keys.ok()) {
    return Status::InvalidArgument(path.filename().string() + ": " + keys.status().message());
  }
  auto file = platform::File::Open(path, platform::File::Mode::kCreate);
  if (!file.ok()) return file.status();
  return std::unique_ptr<Index>(
      new Index(std::move(file).value(), std::move(keys).value(), key_def.Expression()));
}

Status Index::Fail(const std::string& reason) {
  entries_.clear();
  unsaved_from_ = 0;
  entry_sum_ = 0;
  return Status::Corruption(name() + ": " + reason);
}

Status Index::Load(uint32_t table_count) {
  knew_more_records_ = false;
  auto file_size = file_.Size();
  if (!file_size.ok()) return file_size.status();
  if (*file_size == 0) return Fail("empty file");
  if (*file_size < ndx::kHeaderSize) return Fail("truncated header");
  std::string buf(*file_size, '\0');
  if (Status s = file_.ReadExactlyAt(0, buf.data(), buf.size()); !s.ok()) return s;
  const auto* h = reinterpret_cast<const unsigned char*>(buf.data());
  if (std::memcmp(h, ndx::kMagic, sizeof ndx::kMagic) != 0)
    return Fail("not an index file of this version");
  const uint32_t body = dbf::LoadU32(h + ndx::kBodyOffsetOffset);
  const uint32_t key_len = dbf::LoadU32(h + ndx::kKeyLengthOffset);
  const uint32_t count = dbf::LoadU32(h + ndx::kEntryCountOffset);
  const uint32_t indexed = dbf::LoadU32(h + ndx::kTableCountOffset);
  const uint16_t expr_len = dbf::LoadU16(h + ndx::kExpressionLengthOffset);
  if (body != ndx::kHeaderSize + expr_len || body > buf.size() ||
      buf.compare(ndx::kHeaderSize, expr_len, expression_) != 0 ||
      h[ndx::kNumericOffset] != (numeric() ? 1 : 0)) {
    return Fail("built on another key than " + expression_);
  }
  if (key_len != key_length()) return Fail("key length " + std::to_string(key_len) + " differs");
  if (h[ndx::kDirtyOffset] != 0) return Fail("left unfinished by an interrupted update");
  if (count == indexed && indexed > table_count &&
      buf.size() == body + uint64_t{count} * entry_size_) {
    uint64_t sum = 0;
    for (size_t at = body; at < buf.size(); at += entry_size_) {
      sum += ndx::EntryHash(buf.data() + at, entry_size_);
    }
    if (ndx::FileChecksum(h, sum) == LoadU64(h + ndx::kChecksumOffset)) {
      knew_more_records_ = true;
      return Fail("indexes " + std::to_string(count) + " records, the table's header counts " +
                  std::to_string(table_count) + ": the table's record count is damaged");
    }
  }
  if (count != table_count || indexed != table_count) {
    return Fail("indexes " + std::to_string(count) + " records, the table holds " +
                std::to_string(table_count));
  }
  if (buf.size() != body + uint64_t{count} * entry_size_) return Fail("wrong file size");
  uint64_t sum = 0;
  for (size_t at = body; at < buf.size(); at += entry_size_) {
    sum += ndx::EntryHash(buf.data() + at, entry_size_);
  }
  if (ndx::FileChecksum(h, sum) != LoadU64(h + ndx::kChecksumOffset)) {
    return Fail("checksum mismatch");
  }
  entries_.assign(buf, body, std::string::npos);
  entry_sum_ = sum;
  for (size_t i = 0; i < size(); ++i) {
    const uint32_t r = recno(i);
    if (r == 0 || r > table_count ||
        (i > 0 && std::memcmp(entries_.data() + (i - 1) * entry_size_,
                              entries_.data() + i * entry_size_, entry_size_) >= 0)) {
      return Fail("entries out of order");
    }
  }
  generation_ = LoadU64(h + ndx::kGenerationOffset);
  unsaved_from_ = entries_.size();
  return Status::Ok();
}

Result<bool> Index::Changed() {
  auto still = file_.StillAtPath();
  if (!still.ok()) return still.status();
  if (!*still) {
    auto reopened = platform::File::Open(file_.path(), platform::File::Mode::kCreate);
    if (!reopened.ok()) return reopened.status();
    file_ = std::move(reopened).value();
    entries_.clear();
    unsaved_from_ = 0;
    entry_sum_ = 0;
    return true;
  }
  unsigned char h[ndx::kDirtyOffset + 1];
  auto got = file_.ReadAt(0, h, sizeof h);
  if (!got.ok()) return got.status();
  if (*got != sizeof h) return true;
  return LoadU64(h + ndx::kGenerationOffset) != generation_ || h[ndx::kDirtyOffset] != 0;
}

Status Index::MarkDirty() {
  const unsigned char one = 1;
  return file_.WriteAt(ndx::kDirtyOffset, &one, 1);
}

std::string Index::Header(uint32_t table_count) const {
  std::string header(ndx::kHeaderSize, '\0');
  auto* h = reinterpret_cast<unsigned char*>(header.data());
  std::memcpy(h, ndx::kMagic, sizeof ndx::kMagic);
  dbf::StoreU32(h + ndx::kBodyOffsetOffset,
                static_cast<uint32_t>(ndx::kHeaderSize + expression_.size()));
  dbf::StoreU32(h + ndx::kKeyLengthOffset, static_cast<uint32_t>(key_length()));
  dbf::StoreU32(h + ndx::kEntryCountOffset, static_cast<uint32_t>(size()));
  dbf::StoreU32(h + ndx::kTableCountOffset, table_count);
  StoreU64(h + ndx::kGenerationOffset, generation_);
  StoreU64(h + ndx::kChecksumOffset, ndx::FileChecksum(h, entry_sum_));
  h[ndx::kNumericOffset] = numeric() ? 1 : 0;
  dbf::StoreU16(h + ndx::kExpressionLengthOffset, static_cast<uint16_t>(expression_.size()));
  return header + expression_;
}

Status Index::Save(uint32_t table_count) {
  ++generation_;
  const std::string header = Header(table_count);
  // Entries first, header last: a writer killed in between leaves the dirty
  // mark or a checksum that no longer matches.
  const size_t from = std::min(unsaved_from_, entries_.size());
  if (Status s =
          file_.WriteAt(header.size() + from, entries_.data() + from, entries_.size() - from);
      !s.ok()) {
    return s;
  }
  if (Status s = file_.WriteAt(0, header.data(), header.size()); !s.ok()) return s;
  unsaved_from_ = entries_.size();
  auto file_size = file_.Size();
  if (!file_size.ok()) return file_size.status();
  const uint64_t want = header.size() + entries_.size();
  return *file_size > want ? file_.Truncate(want) : Status::Ok();
}

void Index::Clear() {
  entries_.clear();
  unsaved_from_ = 0;
  entry_sum_ = 0;
  // A fresh generation that no other user can hold cached.
  std::random_device rd;
  generation_ = (uint64_t{rd()} << 32) ^ rd();
}

void Index::Add(uint32_t recno, std::string_view record_bytes) {
  const size_t at = entries_.size();
  entries_.resize(at + entry_size_);
  char* e = entries_.data() + at;
  keys_.Build(record_bytes, e);
  e += key_length();
  e[0] = static_cast<char>(recno >> 24);
  e[1] = static_cast<char>(recno >> 16);
  e[2] = static_cast<char>(recno >> 8);
  e[3] = static_cast<char>(recno);
  entry_sum_ += HashAt(at);
}

void Index::Sort() {
  const size_t n = size();
  const size_t es = entry_size_;
  const char* base = entries_.data();
  std::vector<uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    return std::memcmp(base + a * es, base + b * es, es) < 0;
  });
  std::string sorted(entries_.size(), '\0');
  for (size_t i = 0; i < n; ++i) std::memcpy(sorted.data() + i * es, base + order[i] * es, es);
  entries_.swap(sorted);
}

std::string Index::MakeEntry(std::string_view key, uint32_t recno) const {
  std::string e(key.substr(0, key_length()));
  e.resize(key_length(), ' ');
  e.push_back(static_cast<char>(recno >> 24));
  e.push_back(static_cast<char>(recno >> 16));
  e.push_back(static_cast<char>(recno >> 8));
  e.push_back(static_cast<char>(recno));
  return e;
}

uint32_t Index::recno(size_t pos) const {
  return LoadBigEndian32(entries_.data() + pos * entry_size_ + key_length());
}

size_t Index::LowerBound(std::string_view prefix) const {
  const size_t n = std::min(prefix.size(), key_length());
  return FirstNotBelow(entries_.data(), size(), entry_size_,
                       [&](const char* e) { return std::memcmp(e, prefix.data(), n) < 0; });
}

size_t Index::EntryBound(const std::string& entry) const {
  return FirstNotBelow(entries_.data(), size(), entry_size_, [&](const char* e) {
    return std::memcmp(e, entry.data(), entry_size_) < 0;
  });
}

size_t Index::Find(std::string_view key, uint32_t recno) const {
  const std::string e = MakeEntry(key, recno);
  const size_t pos = EntryBound(e);
  if (pos < size() &&
      std::memcmp(entries_.data() + pos * entry_size_, e.data(), entry_size_) == 0) {
    return pos;
  }
  return size();
}

void Index::Insert(uint32_t recno, std::string_view key) {
  const std::string e = MakeEntry(key, recno);
  const size_t at = EntryBound(e) * entry_size_;
  entries_.insert(at, e);
  unsaved_from_ = std::min(unsaved_from_, at);
  entry_sum_ += HashAt(at);
}

bool Index::Remove(uint32_t recno, std::string_view key) {
  const size_t pos = Find(key, recno);
  if (pos == size()) return false;
  entry_sum_ -= HashAt(pos * entry_size_);
  entries_.erase(pos * entry_size_, entry_size_);
  unsaved_from_ = std::min(unsaved_from_, pos * entry_size_);
  return true;
}

}  // namespace tribolex::store
