/*
 * Parses JSON text into a JsonValue tree through nlohmann's SAX interface, and quotes strings for
 * output. TreeBuilder keeps a stack of pointers to the containers still open, and each event
 * places its value in the top one, or as the root. Numbers keep their text so that Decimal parsing
 * sees their digits, and objects keep their member order. Duplicate keys, binary values and
 * nesting past kMaxJsonDepth stop the parse.
 */
#include "app/json_value.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace tribolex::shell {
namespace {

// Builds a JsonValue tree from nlohmann's event parser, keeping the source
// text of every number.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  JsonValue root;
  std::string error;

  bool null() override { return Add(JsonValue{}); }
  bool boolean(bool b) override {
    JsonValue v;
    v.kind = JsonValue::Kind::kBool;
    v.boolean = b;
    return Add(std::move(v));
  }
  // Integers are rebuilt with std::to_string, which gives the digits JSON allows for an integer.
  // Floats arrive with their source text, such as "30000.00", so their trailing zeros are kept.
  bool number_integer(number_integer_t n) override { return Number(std::to_string(n)); }
  bool number_unsigned(number_unsigned_t n) override { return Number(std::to_string(n)); }
  bool number_float(number_float_t, const string_t& s) override { return Number(s); }
  bool string(string_t& s) override {
    JsonValue v;
    v.kind = JsonValue::Kind::kString;
    v.text = s;
    return Add(std::move(v));
  }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return Open(JsonValue::Kind::kObject); }
  bool key(string_t& k) override {
    // Duplicate keys are refused because Find returns only the first match.
    if (stack_.back()->Find(k) != nullptr) {
      error = "key \"" + k + "\" appears twice in one object";
      return false;
    }
    pending_key_ = k;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(JsonValue::Kind::kArray); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& ex) override {
    error = "JSON syntax error at byte " + std::to_string(position) + ": " + ex.what();
    return false;
  }

 private:
  bool Number(const std::string& s) {
    JsonValue v;
    v.kind = JsonValue::Kind::kNumber;
    v.text = s;
    return Add(std::move(v));
  }
  // Places a value in the container being built (or as the root) and returns
  // where it landed.
  JsonValue* Place(JsonValue v) {
    if (stack_.empty()) {
      root = std::move(v);
      return &root;
    }
    JsonValue& top = *stack_.back();
    if (top.kind == JsonValue::Kind::kObject) {
      // An object member takes its key from the latest key() event.
      top.members.emplace_back(pending_key_, std::move(v));
      return &top.members.back().second;
    }
    top.items.push_back(std::move(v));
    return &top.items.back();
  }
  bool Add(JsonValue v) {
    Place(std::move(v));
    return true;
  }
  bool Open(JsonValue::Kind kind) {
    // Refusing here, before pushing, caps the stack at kMaxJsonDepth open containers.
    if (stack_.size() >= kMaxJsonDepth) {
      error = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
      return false;
    }
    JsonValue v;
    v.kind = kind;
    stack_.push_back(Place(std::move(v)));
    return true;
  }
  bool Close() {
    stack_.pop_back();
    return true;
  }

  std::vector<JsonValue*> stack_;
  std::string pending_key_;
};

}  // namespace

// A linear search that returns the first member with that name, or nullptr when there is none.
const JsonValue* JsonValue::Find(std::string_view name) const {
  for (const auto& [key, value] : members) {
    if (key == name) return &value;
  }
  return nullptr;
}

Result<JsonValue> ParseJson(std::string_view text) {
  TreeBuilder builder;
  // The parse fails on a syntax error or when any handler returns false. The builder's message,
  // when set, tells which one.
  const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
  if (!ok) {
    // binary() fails without setting a message, so it is reported as a plain syntax error.
    return Status::InvalidArgument(builder.error.empty() ? "JSON syntax error" : builder.error);
  }
  return std::move(builder.root);
}

std::string JsonQuote(std::string_view utf8) {
  std::string out = "\"";
  for (unsigned char c : utf8) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

}  // namespace tribolex::shell
