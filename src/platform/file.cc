#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tribolex::platform {

Status PosixError(const std::string& context, int error_number) {
  std::string msg = context + ": " + std::strerror(error_number);
  switch (error_number) {
    case ENOENT:
      return Status::NotFound(msg);
    default:
      return Status::IOError(msg);
  }
}

File::File(File&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), device_(other.device_), inode_(other.inode_) {
  other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    device_ = other.device_;
    inode_ = other.inode_;
    other.fd_ = -1;
  }
  return *this;
}

File::~File() { Close(); }

void File::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

Result<File> File::Open(const std::filesystem::path& path, Mode mode) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::kRead:
      flags |= O_RDONLY;
      break;
    case Mode::kReadWrite:
      flags |= O_RDWR;
      break;
    case Mode::kCreate:
      flags |= O_RDWR | O_CREAT;
      break;
    case Mode::kCreateTruncate:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
  }
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return PosixError(path.string(), errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    return PosixError(path.string() + ": stat", error);
  }
  return File(fd, path, st.st_dev, st.st_ino);
}

Result<size_t> File::ReadAt(uint64_t offset, void* buf, size_t n) const {
  size_t done = 0;
  while (done < n) {
    const ssize_t r =
        ::pread(fd_, static_cast<char*>(buf) + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return PosixError(path_.string() + ": read", errno);
    }
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return done;
}

Status File::ReadExactlyAt(uint64_t offset, void* buf, size_t n) const {
  auto got = ReadAt(offset, buf, n);
  if (!got.ok()) return got.status();
  if (*got != n) {
    return Status::Corruption(path_.string() + ": file ends at byte " +
                              std::to_string(offset + *got) + ", expected " +
                              std::to_string(offset + n));
  }
  return Status::Ok();
}

namespace {

// The fragment of InjectedWriteFailure; empty when none lives.
std::string& InjectedFragment() {
  static std::string fragment;
  return fragment;
}

}  // namespace

InjectedWriteFailure::InjectedWriteFailure(std::string fragment) {
  InjectedFragment() = std::move(fragment);
}
InjectedWriteFailure::~InjectedWriteFailure() { InjectedFragment().clear(); }

Status File::WriteAt(uint64_t offset, const void* buf, size_t n) {
  const std::string& injected = InjectedFragment();
  if (!injected.empty() && path_.string().find(injected) != std::string::npos) {
    return Status::IOError(path_.string() + ": write: injected failure");
  }
  size_t done = 0;
  while (done < n) {
    const ssize_t w = ::pwrite(fd_, static_cast<const char*>(buf) + done, n - done,
                               static_cast<off_t>(offset + done));
    if (w < 0) {
      if (errno == EINTR) continue;
      return PosixError(path_.string() + ": write", errno);
    }
    done += static_cast<size_t>(w);
  }
  return Status::Ok();
}

Result<uint64_t> File::Size() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return PosixError(path_.string() + ": stat", errno);
  return static_cast<uint64_t>(st.st_size);
}

Result<bool> File::StillAtPath() const {
  struct stat named;
  if (::stat(path_.c_str(), &named) != 0) {
    if (errno == ENOENT) return false;
    return PosixError(path_.string() + ": stat", errno);
  }
  return named.st_dev == device_ && named.st_ino == inode_;
}

Status File::Truncate(uint64_t size) {
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
    return PosixError(path_.string() + ": truncate", errno);
  }
  return Status::Ok();
}

Status File::Sync() {
  if (::fdatasync(fd_) != 0) return PosixError(path_.string() + ": sync", errno);
  return Status::Ok();
}

Status File::SetLock(uint64_t offset, uint64_t length, short type, bool wait) {
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = static_cast<off_t>(offset);
  fl.l_len = static_cast<off_t>(length);
  fl.l_pid = 0;  // required by open-file-description locks
  for (;;) {
    if (::fcntl(fd_, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return Status::Ok();
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EACCES) {
      return Status::Locked(path_.string() + ": byte range " + std::to_string(offset) +
                            " is locked by another user");
    }
    return PosixError(path_.string() + ": lock", errno);
  }
}

Status File::TryLock(uint64_t offset, uint64_t length, LockKind kind) {
  return SetLock(offset, length, kind == LockKind::kShared ? F_RDLCK : F_WRLCK, false);
}

Status File::Lock(uint64_t offset, uint64_t length, LockKind kind) {
  return SetLock(offset, length, kind == LockKind::kShared ? F_RDLCK : F_WRLCK, true);
}

Status File::Unlock(uint64_t offset, uint64_t length) {
  return SetLock(offset, length, F_UNLCK, false);
}

Result<std::string> ReadWholeFile(const std::filesystem::path& path) {
  auto file = File::Open(path, File::Mode::kRead);
  if (!file.ok()) return file.status();
  auto size = file->Size();
  if (!size.ok()) return size.status();
  std::string text(*size, '\0');
  Status read = file->ReadExactlyAt(0, text.data(), text.size());
  if (!read.ok()) return read;
  return text;
}

Status WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, bool durable) {
  std::filesystem::path temporary = path;
  temporary += ".TMP";
  Status s;
  {
    auto file = File::Open(temporary, File::Mode::kCreateTruncate);
    if (!file.ok()) return file.status();
    s = file->WriteAt(0, bytes.data(), bytes.size());
    if (s.ok() && durable) s = file->Sync();
  }
  std::error_code ec;
  if (s.ok()) {
    std::filesystem::rename(temporary, path, ec);
    if (ec) s = Status::IOError(path.string() + ": " + ec.message());
  }
  if (!s.ok()) {
    std::filesystem::remove(temporary, ec);
    return s;
  }
  if (!durable) return s;
  auto folder =
      File::Open(path.parent_path().empty() ? "." : path.parent_path(), File::Mode::kRead);
  return folder.ok() ? folder->Sync() : folder.status();
}

}  // namespace tribolex::platform
