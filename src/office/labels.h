#pragma once

#include <array>
#include <string>

#include "shell/visu.h"

namespace tribolex::office {

// Address labels two across, 35 characters wide with 2 blanks between
// them, four lines each: name, the two address lines, and the client
// reference (family "/" declarant) at the right. A full row is printed
// (from column 0, on consecutive lines) and followed by a form feed, which
// moves the label stock to the next row.
class LabelRow {
 public:
  explicit LabelRow(shell::PagePrinter& page) : page_(page) {}

  // IMPRETIQ: `copies` labels of one declarant.
  void IMPRETIQ(const std::string& name, const std::array<std::string, 2>& address, int family,
                char declarant, int copies);
  // Prints a half-filled row, if any.
  void Finish();

 private:
  void PrintRow();
  shell::PagePrinter& page_;
  std::array<std::string, 4> lines_;
  int labels_ = 0;
};

}  // namespace tribolex::office
