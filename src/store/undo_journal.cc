/*
 * Turns an UndoJournal into the byte layout described in undo_journal.h and back, and stores,
 * loads and removes it as a file. EncodeJournal appends each field in layout order with PutU and
 * ends with an FNV-1a checksum of every byte before it. DecodeJournal checks the magic and the
 * checksum before parsing anything, then walks the body with Reader, whose short-read flag stays
 * set once tripped, so a single check at the end catches truncation anywhere. ReadJournal reports
 * a missing file as nullopt rather than an error, which separates "no unfinished change" from a
 * failed read.
 */
#include "store/undo_journal.h"

#include <cstring>
#include <system_error>

#include "platform/file.h"

namespace tribolex::store {
namespace {

namespace fs = std::filesystem;
using platform::File;

constexpr char kMagic[8] = {'T', 'B', 'X', 'J', 'N', 'L', 0x1A, 0x01};

uint64_t Fnv1a(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Writes the low `size` bytes of v, least significant first, dropping higher bytes: PutU(out,
// 0x0102, 2) appends 0x02 then 0x01.
void PutU(std::string& out, uint64_t v, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// Reads little-endian integers and byte strings, remembering a short read.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  // Returns 0 on a short read instead of failing, so callers can read on and test short_read()
  // once at the end.
  uint64_t U(int size) {
    if (!Has(size)) return 0;
    uint64_t v = 0;
    for (int i = 0; i < size; ++i)
      v |= uint64_t{static_cast<unsigned char>(bytes_[pos_ + i])} << (8 * i);
    pos_ += size;
    return v;
  }
  std::string Bytes(size_t n) {
    if (!Has(n)) return {};
    std::string out(bytes_.substr(pos_, n));
    pos_ += n;
    return out;
  }
  bool short_read() const { return short_; }
  size_t pos() const { return pos_; }

 private:
  bool Has(size_t n) {
    // pos_ never passes the end, so the subtraction cannot wrap; once short_ is set, every later
    // read fails too.
    if (bytes_.size() - pos_ < n) short_ = true;
    return !short_;
  }
  std::string_view bytes_;
  size_t pos_ = 0;
  bool short_ = false;
};

}  // namespace

std::string EncodeJournal(const UndoJournal& journal) {
  std::string out(kMagic, sizeof kMagic);
  PutU(out, journal.group, 4);
  PutU(out, journal.tables.size(), 4);
  for (const JournalTable& t : journal.tables) {
    PutU(out, t.name.size(), 2);
    out += t.name;
    PutU(out, t.record_count, 4);
    PutU(out, t.record_length, 4);
    PutU(out, t.records.size(), 4);
    for (const auto& [recno, bytes] : t.records) {
      PutU(out, recno, 4);
      out += bytes;
    }
  }
  PutU(out, Fnv1a(out), 8);
  return out;
}

Result<UndoJournal> DecodeJournal(std::string_view bytes, const std::string& name) {
  auto corrupt = [&](const std::string& what) { return Status::Corruption(name + ": " + what); };
  // At least the magic and the 8-byte checksum must be present before the checksum can be split
  // off the end.
  if (bytes.size() < sizeof kMagic + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    return corrupt("not a journal");
  }
  const std::string_view body = bytes.substr(0, bytes.size() - 8);
  if (Reader(bytes.substr(body.size())).U(8) != Fnv1a(body)) return corrupt("checksum mismatch");
  Reader r(body.substr(sizeof kMagic));
  UndoJournal journal;
  journal.group = static_cast<uint32_t>(r.U(4));
  const uint64_t tables = r.U(4);
  // Stopping on a short read keeps a damaged count from driving a long loop over zero values.
  for (uint64_t i = 0; i < tables && !r.short_read(); ++i) {
    JournalTable t;
    t.name = r.Bytes(r.U(2));
    t.record_count = static_cast<uint32_t>(r.U(4));
    t.record_length = static_cast<uint32_t>(r.U(4));
    const uint64_t images = r.U(4);
    for (uint64_t k = 0; k < images && !r.short_read(); ++k) {
      const auto recno = static_cast<uint32_t>(r.U(4));
      // Every image is read with the table's own record_length, so a wrong length shows up as a
      // short read or as leftover bytes.
      t.records.emplace_back(recno, r.Bytes(t.record_length));
    }
    journal.tables.push_back(std::move(t));
  }
  // pos() counts from just after the magic; bytes left over between the last image and the
  // checksum make the layout bad, not only a short read.
  if (r.short_read() || r.pos() != body.size() - sizeof kMagic) return corrupt("bad layout");
  return journal;
}

Status WriteJournal(const fs::path& path, const UndoJournal& journal) {
  return platform::WriteWholeFile(path, EncodeJournal(journal), /*durable=*/true);
}

Result<std::optional<UndoJournal>> ReadJournal(const fs::path& path) {
  auto file = File::Open(path, File::Mode::kRead);
  if (!file.ok()) {
    // Only a missing file means "no journal"; every other open failure, and any corrupt content,
    // is returned as an error.
    if (file.status().IsNotFound()) return std::optional<UndoJournal>();
    return file.status();
  }
  auto size = file->Size();
  if (!size.ok()) return size.status();
  std::string bytes(*size, '\0');
  if (Status s = file->ReadExactlyAt(0, bytes.data(), bytes.size()); !s.ok()) return s;
  auto journal = DecodeJournal(bytes, path.filename().string());
  if (!journal.ok()) return journal.status();
  return std::optional<UndoJournal>(std::move(journal).value());
}

Status RemoveJournal(const fs::path& path) {
  // The folder is not forced: a removal lost to a power cut brings the
  // journal back, and the family back to its state before the change,
  // which is whole too.
  std::error_code ec;
  // std::filesystem::remove returns false without setting ec when the file is already gone, so
  // removing an absent journal succeeds.
  fs::remove(path, ec);
  if (ec) return Status::IOError(path.string() + ": " + ec.message());
  return Status::Ok();
}

}  // namespace tribolex::store
