#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/bulk_buffer.h"
#include "store/record.h"

namespace tribolex::store {

// Every record of a table as read at one moment, held in one block of
// memory. The Records it hands out share the block instead of each holding
// a copy of its bytes, so that reading a table of 100,000 records costs one
// allocation, not 100,000. Cheap to copy; the block lives while any copy or
// any of its records does.
class RecordBlock {
 public:
  RecordBlock() = default;
  // `buffer` holds `count` records of `schema`, one after the other.
  RecordBlock(std::shared_ptr<const Schema> schema, platform::BulkBuffer buffer, uint32_t count);

  uint32_t count() const { return count_; }
  const std::shared_ptr<const Schema>& schema_ptr() const { return schema_; }
  // The bytes of record `recno` (1..count), deletion flag first.
  std::string_view bytes(uint32_t recno) const {
    return {At(recno), static_cast<size_t>(schema_->record_length())};
  }
  // Record `recno` (1..count), sharing the block.
  Record Get(uint32_t recno) const;

 private:
  const char* At(uint32_t recno) const {
    return buffer_->data() + size_t{recno - 1} * schema_->record_length();
  }

  std::shared_ptr<const Schema> schema_;
  std::shared_ptr<const platform::BulkBuffer> buffer_;
  uint32_t count_ = 0;
};

}  // namespace tribolex::store
