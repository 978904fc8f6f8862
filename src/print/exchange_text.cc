/*
 * Both normalisers come from one loop over the input with its outer blanks trimmed. Lower-case
 * ASCII is upper-cased, and each byte is then either kept, mapped to another byte, or replaced by
 * a blank. The digits flag adds the extra kept set and turns off the accent mapping.
 */
#include "print/exchange_text.h"

namespace tribolex::print {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string Normalise(std::string_view cp850, bool digits) {
  std::string out;
  for (char ch : Trim(cp850)) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    char kept = ' ';
    if ((c >= 'A' && c <= 'Z') || c == ' ' || c == '\'' || c == ',' || c == '-') {
      kept = static_cast<char>(c);
    } else if (c == 164 || c == 165) {
      kept = static_cast<char>(209);
    } else if (c == 135 || c == 128) {
      kept = static_cast<char>(199);
    } else if (!digits && c == 239) {
      kept = static_cast<char>(180);
    } else if (digits && ((c >= '0' && c <= '9') || c == ':' || c == ';' || c == '&' || c == '.' ||
                          c == '_')) {
      kept = static_cast<char>(c);
    }
    // Every input character yields exactly one output character, so the output is as long as the
    // trimmed input.
    out += kept;
  }
  return out;
}

}  // namespace

std::string F_ALFABET(std::string_view cp850) { return Normalise(cp850, false); }
std::string F_ALFANUM(std::string_view cp850) { return Normalise(cp850, true); }

}  // namespace tribolex::print
