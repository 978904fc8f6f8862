#include "platform/bulk_buffer.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace tribolex::platform {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;

}  // namespace

Result<BulkBuffer> BulkBuffer::Make(size_t size) {
  if (size == 0) return BulkBuffer();
  const size_t mapped = (size + kHugePage - 1) / kHugePage * kHugePage;
  void* p = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) {
    const int err = errno;
    return Status::IOError("no memory for " + std::to_string(size) +
                           " bytes: " + std::strerror(err));
  }
  // Only advice: without huge pages the buffer works the same, more slowly.
  (void)::madvise(p, mapped, MADV_HUGEPAGE);
  return BulkBuffer(static_cast<char*>(p), size, mapped);
}

BulkBuffer::~BulkBuffer() { Release(); }

BulkBuffer::BulkBuffer(BulkBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

BulkBuffer& BulkBuffer::operator=(BulkBuffer&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}

void BulkBuffer::Release() {
  if (data_ != nullptr) (void)::munmap(data_, mapped_);
  data_ = nullptr;
  size_ = mapped_ = 0;
}

}  // namespace tribolex::platform
