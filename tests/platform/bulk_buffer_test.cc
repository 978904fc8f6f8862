#include "platform/bulk_buffer.h"

#include <gtest/gtest.h>

#include <utility>

namespace tribolex::platform {
namespace {

// Sizes below, at and beyond a huge page: zero-filled, writable to the last
// byte, and handed over whole by a move.
TEST(BulkBufferTest, GivesZeroedWritableMemoryOfTheSizeAskedAndMovesIt) {
  for (size_t size : {size_t{1}, size_t{4096}, size_t{2} << 20, (size_t{5} << 20) + 7}) {
    Result<BulkBuffer> made = BulkBuffer::Make(size);
    ASSERT_TRUE(made.ok()) << made.status().ToString();
    BulkBuffer buffer = std::move(*made);
    ASSERT_EQ(buffer.size(), size);
    EXPECT_EQ(buffer.data()[0], 0);
    EXPECT_EQ(buffer.data()[size - 1], 0);
    buffer.data()[size - 1] = 'z';
    BulkBuffer moved = std::move(buffer);
    EXPECT_EQ(buffer.data(), nullptr);  // NOLINT(bugprone-use-after-move): checked on purpose
    EXPECT_EQ(buffer.size(), 0u);
    ASSERT_EQ(moved.size(), size);
    EXPECT_EQ(moved.data()[size - 1], 'z');
  }
  Result<BulkBuffer> empty = BulkBuffer::Make(0);
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty->size(), 0u);
}

}  // namespace
}  // namespace tribolex::platform
