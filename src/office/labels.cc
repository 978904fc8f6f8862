/*
 * Builds two-across address labels in four line buffers. IMPRETIQ appends one label at a time. The
 * second label of a row triggers PrintRow, which writes the four lines, feeds a sheet and empties
 * the buffers; Finish flushes a row holding only one label.
 */
#include "office/labels.h"

#include "base/text.h"

namespace tribolex::office {
namespace {

std::string Width35(std::string text) {
  text.resize(35, ' ');
  return text;
}

}  // namespace

void LabelRow::IMPRETIQ(const std::string& name, const std::array<std::string, 2>& address,
                        int family, char declarant, int copies) {
  for (int n = 0; n < copies; ++n) {
    lines_[0] += Width35(name);
    lines_[1] += Width35(address[0]);
    lines_[2] += Width35(address[1]);
    // The 30 blanks, 3 family digits, "/" and declarant make 35 characters, matching Width35.
    lines_[3] += std::string(30, ' ') + Str(family, 3) + "/" + declarant;
    // With copies 3, labels one and two print as a row. The third waits, padded by two blanks, for
    // the next call or Finish.
    if (++labels_ == 2) {
      PrintRow();
    } else {
      for (std::string& line : lines_) line += "  ";
    }
  }
}

void LabelRow::Finish() {
  if (labels_ > 0) PrintRow();
}

void LabelRow::PrintRow() {
  for (int i = 0; i < 4; ++i) page_.Put(i, 0, lines_[i]);
  page_.NewSheet();
  lines_ = {};
  labels_ = 0;
}

}  // namespace tribolex::office
