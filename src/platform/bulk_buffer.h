#pragma once

#include <cstddef>

#include "platform/status.h"

namespace tribolex::platform {

// A large block of writable memory, zero-filled, for reading a whole table
// at once. Taken straight from the kernel and marked for huge pages where
// the kernel offers them: first touching 100 MB then costs a few dozen page
// faults instead of tens of thousands, which dominated reading an office.
// Move-only; the memory goes back to the kernel with the object.
class BulkBuffer {
 public:
  BulkBuffer() = default;
  ~BulkBuffer();
  BulkBuffer(BulkBuffer&& other) noexcept;
  BulkBuffer& operator=(BulkBuffer&& other) noexcept;
  BulkBuffer(const BulkBuffer&) = delete;
  BulkBuffer& operator=(const BulkBuffer&) = delete;

  // `size` bytes (0 gives an empty buffer); IOError when the memory cannot
  // be had.
  static Result<BulkBuffer> Make(size_t size);

  char* data() { return data_; }
  const char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  BulkBuffer(char* data, size_t size, size_t mapped) : data_(data), size_(size), mapped_(mapped) {}
  void Release();

  char* data_ = nullptr;
  size_t size_ = 0;
  size_t mapped_ = 0;  // bytes mapped, a whole number of huge pages
};

}  // namespace tribolex::platform
