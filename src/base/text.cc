/*
 * Small text helpers for dBase fields: blank tests, ASCII capitals and right-aligned numbers.
 */
#include "base/text.h"

#include <cctype>

namespace tribolex {

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == text.npos; }

std::string Upper(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char keeps bytes above 127, such as CP850 letters, a valid argument to
  // toupper.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string Str(long n, int width) {
  std::string digits = std::to_string(n);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), ' ');
  return digits;
}

}  // namespace tribolex
