#pragma once

// Reading values off a dumped screen (25 UTF-8 rows, as RunHeadless and the
// headless console give them) by row and column, the way a report writes
// them: columns count code-page-850 characters, 0 is the frame.
//
//   ScreenAmount(run.screens[2], 5, 67)   // the 11-wide amount at row 5
//
// An amount is "9999,999.99" or "99999999.99" right-aligned; a blank field
// reads as 0; overflow marks ("*") and anything else read as nullopt.

#include <optional>
#include <string>
#include <vector>

#include "platform/cp850.h"
#include "store/decimal.h"

namespace tribolex::testing {

// `width` characters of row `row` from column `col`, padded with blanks.
inline std::string ScreenText(const std::vector<std::string>& screen, int row, int col, int width) {
  std::string cp850 = row >= 0 && row < static_cast<int>(screen.size())
                          ? platform::Utf8ToCp850(screen[static_cast<size_t>(row)])
                          : std::string();
  cp850.resize(std::max(cp850.size(), static_cast<size_t>(col + width)), ' ');
  return platform::Cp850ToUtf8(cp850.substr(static_cast<size_t>(col), static_cast<size_t>(width)));
}

inline std::optional<Decimal> ScreenAmount(const std::vector<std::string>& screen, int row, int col,
                                           int width = 11) {
  std::string digits;
  for (char c : ScreenText(screen, row, col, width)) {
    if (c != ',' && c != ' ') digits += c;
  }
  if (digits.empty()) return Decimal();
  return Decimal::Parse(digits);
}

}  // namespace tribolex::testing
