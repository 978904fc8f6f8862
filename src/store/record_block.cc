#include "store/record_block.h"

#include <utility>

namespace tribolex::store {

RecordBlock::RecordBlock(std::shared_ptr<const Schema> schema, platform::BulkBuffer buffer,
                         uint32_t count)
    : schema_(std::move(schema)),
      buffer_(std::make_shared<const platform::BulkBuffer>(std::move(buffer))),
      count_(count) {}

Record RecordBlock::Get(uint32_t recno) const {
  return Record(schema_, std::shared_ptr<const char>(buffer_, At(recno)));
}

}  // namespace tribolex::store
