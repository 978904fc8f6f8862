/*
 * Searches the included layout table linearly by record code and by box, returning pointers into
 * that static table. When codes or boxes repeat, the first match is returned.
 */
#include "print/filing_layout.h"

namespace tribolex::print {
namespace {
#include "print/filing_layout_table.inc"
}  // namespace

std::span<const LayoutRecord> LayoutRecords() { return kRecords; }

const LayoutRecord* FindLayoutRecord(std::string_view code) {
  for (const LayoutRecord& r : kRecords) {
    if (code == r.code) return &r;
  }
  return nullptr;
}

const LayoutField* FindBox(const LayoutRecord& record, std::string_view box) {
  for (const LayoutField& f : record.fields) {
    if (box == f.box) return &f;
  }
  return nullptr;
}

}  // namespace tribolex::print
