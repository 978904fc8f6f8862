#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/date.h"
#include "store/decimal.h"

namespace tribolex::shell {

// What a form field edits.
enum class ValueKind { kText, kNumber, kDate };

// An input picture: "9" digit; "#" digit, blank, "+", "-" or "."; "!" any
// character in upper case; "X" any character; "@!" (optionally followed by
// a blank and a template) upper-cases the whole field. Numeric masks such as
// "9,999" or "99,999.99" group with commas and place the decimal point;
// dates use "99-99-99" or "99-99-9999". Any other template character is a
// literal the cursor skips.
class Picture {
 public:
  // `var_width` is the width of a text variable, used when the picture has
  // no template.
  static Picture Parse(std::string_view picture, ValueKind kind, int var_width,
                       bool four_digit_years);

  int width() const { return static_cast<int>(mask_.size()); }
  const std::string& mask() const { return mask_; }
  ValueKind kind() const { return kind_; }
  // Whether the user types at `pos` (not a literal such as "," "." "-").
  bool IsSlot(int pos) const;
  // The character to store when `ch` is typed at `pos`, or nullopt when the
  // picture refuses it.
  std::optional<char> Accept(int pos, char ch) const;
  // Decimal places of a numeric mask; -1 when it has no point.
  int point() const { return point_; }

 private:
  ValueKind kind_ = ValueKind::kText;
  std::string mask_;
  bool upper_all_ = false;
  int point_ = -1;
};

// The number as a numeric picture shows or prints it, right-aligned in the
// picture's width: commas only between digits, decimals rounded half away
// from zero, "-" before the first digit. Leading blanks (and commas among
// them) become "*" when the picture starts with "*" ("**,***,***" for
// cheques and forms). A value too wide for the picture gives all "*".
// FormatNumber(1234.5, "99,999.99") == " 1,234.50".
std::string FormatNumber(Decimal value, std::string_view picture);

// The value typed in a numeric field: grouping commas and blanks ignored,
// one "-" allowed before the digits. Empty text is 0.
std::optional<Decimal> ParseEditedNumber(std::string_view text);

// "dd-mm-yy" (or "dd-mm-yyyy"); the empty date is "  -  -  ".
std::string FormatDate(Date date, bool four_digit_years);
// Reads a date typed in that format. Two-digit years fall in the window
// 1920..2019. All blank gives the empty date; an impossible date nullopt.
std::optional<Date> ParseDate(std::string_view text);

}  // namespace tribolex::shell
