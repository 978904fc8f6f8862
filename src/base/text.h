#pragma once

#include <string>
#include <string_view>

namespace tribolex {

// True when `text` holds nothing but blanks: an empty dBase field.
bool IsBlank(std::string_view text);

// `text` with its ASCII letters in capitals (field names, setting names,
// index expressions; the stored texts are capitals already).
std::string Upper(std::string_view text);

// `n` right-aligned in `width` columns, as dBase's STR(n, width) gives it
// (wider when it does not fit): Str(7, 3) is "  7".
std::string Str(long n, int width);

}  // namespace tribolex
