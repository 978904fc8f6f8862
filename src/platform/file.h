#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace tribolex::platform {

// An open file with positional I/O and byte-range locks. Move-only; the
// destructor closes the descriptor, which releases every lock it holds.
//
// Locks are open-file-description locks (F_OFD_SETLK): they belong to this
// File object, not to the process, so two File objects on one path conflict
// with each other exactly as two processes do, and closing some other
// descriptor of the same file does not drop them. They are advisory: they
// exclude other lockers, never reads or writes. Lock offsets may lie far
// beyond the end of the file.
class File {
 public:
  enum class Mode { kRead, kReadWrite, kCreate, kCreateTruncate };  // kCreate keeps contents

  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  static Result<File> Open(const std::filesystem::path& path, Mode mode);

  bool is_open() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }

  // Reads up to n bytes at offset; returns the count read (short at end).
  Result<size_t> ReadAt(uint64_t offset, void* buf, size_t n) const;
  // Reads exactly n bytes or fails with Corruption (file too short).
  Status ReadExactlyAt(uint64_t offset, void* buf, size_t n) const;
  Status WriteAt(uint64_t offset, const void* buf, size_t n);
  Result<uint64_t> Size() const;
  // False when `path()` no longer names this open file (deleted, or replaced
  // by another file of that name).
  Result<bool> StillAtPath() const;
  Status Truncate(uint64_t size);
  // Forces written data to the disk (fdatasync).
  Status Sync();

  enum class LockKind { kShared, kExclusive };
  // One attempt; Locked when another holder conflicts.
  Status TryLock(uint64_t offset, uint64_t length, LockKind kind);
  // Waits until the lock is granted. Use only for locks held briefly.
  Status Lock(uint64_t offset, uint64_t length, LockKind kind);
  Status Unlock(uint64_t offset, uint64_t length);

 private:
  File(int fd, std::filesystem::path path, uint64_t device, uint64_t inode)
      : fd_(fd), path_(std::move(path)), device_(device), inode_(inode) {}
  Status SetLock(uint64_t offset, uint64_t length, short type, bool wait);
  void Close();

  int fd_ = -1;
  std::filesystem::path path_;
  uint64_t device_ = 0;
  uint64_t inode_ = 0;
};

// The whole contents of the file at `path` (a file named on the command
// line, a document to import); the failure names the file.
Result<std::string> ReadWholeFile(const std::filesystem::path& path);

// Writes `bytes` to `path` whole: a temporary name beside it, the bytes
// (forced to disk, and the rename after them, when `durable`), then a rename
// over `path`. Readers see the old file or the new one, never part of one;
// on failure the temporary is removed and `path` is as it was.
Status WriteWholeFile(const std::filesystem::path& path, std::string_view bytes,
                      bool durable = false);

// Tests only: while one lives, every write of a File whose path contains
// `fragment` fails with an IOError, as a full disk or a lost network share
// would make it fail. Not for use by the program.
class InjectedWriteFailure {
 public:
  explicit InjectedWriteFailure(std::string fragment);
  ~InjectedWriteFailure();
  InjectedWriteFailure(const InjectedWriteFailure&) = delete;
  InjectedWriteFailure& operator=(const InjectedWriteFailure&) = delete;
};

// Status for a failed system call on `path`, from errno (read here only).
Status PosixError(const std::string& context, int error_number);

}  // namespace tribolex::platform
