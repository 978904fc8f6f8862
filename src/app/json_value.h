#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/status.h"

namespace tribolex::shell {

// A parsed JSON document that keeps numbers as their source text, so that
// amounts reach Decimal without passing through binary floating point.
struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kObject, kArray };
  Kind kind = Kind::kNull;
  bool boolean = false;
  std::string text;                                        // number as written, or string (UTF-8)
  std::vector<std::pair<std::string, JsonValue>> members;  // object, in order
  std::vector<JsonValue> items;                            // array

  // Member of an object by name, or nullptr.
  const JsonValue* Find(std::string_view name) const;
};

// Parses a whole document; a syntax error names the byte offset. Objects and
// lists nested deeper than kMaxJsonDepth, and a key that appears twice in
// one object, are InvalidArgument.
inline constexpr size_t kMaxJsonDepth = 64;
Result<JsonValue> ParseJson(std::string_view text);

// Quotes and escapes a UTF-8 string for JSON output.
std::string JsonQuote(std::string_view utf8);

}  // namespace tribolex::shell
