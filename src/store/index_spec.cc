#include "store/index_spec.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/text.h"

namespace tribolex::store {
namespace {

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

Result<IndexSpec> IndexSpec::Parse(std::string_view expression) {
  IndexSpec key_def;
  std::string text = Upper(std::string(expression));
  if (!text.empty() && text[0] == '#') {
    IndexSpec numeric = Numeric(Trim(std::string_view(text).substr(1)));
    if (numeric.parts[0].field.empty()) return Status::InvalidArgument("empty numeric key");
    return numeric;
  }
  size_t start = 0;
  while (start <= text.size()) {
    size_t plus = text.find('+', start);
    if (plus == std::string::npos) plus = text.size();
    std::string part = Trim(std::string_view(text).substr(start, plus - start));
    KeyPart kp;
    if (part.rfind("STR(", 0) == 0 && part.back() == ')') {
      const std::string inner = part.substr(4, part.size() - 5);
      const size_t comma = inner.find(',');
      if (comma == std::string::npos) {
        return Status::InvalidArgument("key '" + std::string(expression) +
                                       "': str() needs a width");
      }
      kp.field = Trim(std::string_view(inner).substr(0, comma));
      const std::string width = Trim(std::string_view(inner).substr(comma + 1));
      if (width.empty() || width.size() > 3 ||
          !std::all_of(width.begin(), width.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return Status::InvalidArgument("key '" + std::string(expression) + "': bad width");
      }
      kp.width = std::stoi(width);
    } else {
      kp.field = part;
    }
    if (kp.field.empty()) {
      return Status::InvalidArgument("key '" + std::string(expression) + "': empty part");
    }
    key_def.parts.push_back(std::move(kp));
    start = plus + 1;
  }
  return key_def;
}

IndexSpec IndexSpec::Numeric(std::string name) {
  IndexSpec key_def;
  key_def.parts.push_back(KeyPart{Upper(std::move(name)), 0});
  key_def.numeric = true;
  return key_def;
}

std::string IndexSpec::Expression() const {
  if (numeric) return "#" + parts[0].field;
  std::string out;
  for (const KeyPart& p : parts) {
    if (!out.empty()) out += "+";
    out += p.width > 0 ? "STR(" + p.field + "," + std::to_string(p.width) + ")" : p.field;
  }
  return out;
}

Result<KeyBuilder> KeyBuilder::Make(const IndexSpec& key_def, const Schema& schema) {
  KeyBuilder kb;
  kb.numeric_ = key_def.numeric;
  if (key_def.parts.empty() || (key_def.numeric && key_def.parts.size() != 1)) {
    return Status::InvalidArgument("key '" + key_def.Expression() + "': bad number of parts");
  }
  for (const KeyPart& p : key_def.parts) {
    const int i = schema.IndexOf(p.field);
    if (i < 0)
      return Status::InvalidArgument("key '" + key_def.Expression() + "': no field " + p.field);
    const FieldDef& f = schema.field(i);
    if (key_def.numeric && f.type != FieldType::kNumeric) {
      return Status::InvalidArgument("key '" + key_def.Expression() + "': " + f.name +
                                     " is not numeric");
    }
    const int width = key_def.numeric ? 16 : (p.width > 0 ? p.width : f.length);
    kb.parts_.push_back(Part{i, f.offset, f.length, width, f.decimals, f.type});
    kb.key_length_ += width;
  }
  if (kb.key_length_ > 240) {
    return Status::InvalidArgument("key '" + key_def.Expression() + "': longer than 240 bytes");
  }
  return kb;
}

std::string KeyBuilder::EncodeNumber(Decimal value) {
  // Two's complement with the sign bit flipped, big-endian: byte order is
  // numeric order.
  UInt128 u = static_cast<UInt128>(value.units());
  u ^= static_cast<UInt128>(1) << 127;
  std::string out(16, '\0');
  for (int i = 15; i >= 0; --i) {
    out[i] = static_cast<char>(static_cast<unsigned char>(u));
    u >>= 8;
  }
  return out;
}

void KeyBuilder::Build(std::string_view record, char* out) const {
  for (const Part& p : parts_) {
    const char* field = record.data() + p.offset;
    if (numeric_) {
      const auto v = Decimal::Parse(std::string_view(field, p.length));
      const std::string k = EncodeNumber(v.value_or(Decimal()));
      std::memcpy(out, k.data(), 16);
    } else if (p.type == FieldType::kNumeric &&
               !(p.decimals == 0 && p.width == p.length && field[p.length - 1] != ' ')) {
      // str(field, width): an integer right-aligned; '*' when it overflows.
      const auto v = Decimal::Parse(std::string_view(field, p.length)).value_or(Decimal());
      const auto text = FormatNumeric(v, p.width, 0);
      if (text) {
        std::memcpy(out, text->data(), p.width);
      } else {
        std::memset(out, '*', p.width);
      }
    } else {
      const int n = std::min(p.width, p.length);
      std::memcpy(out, field, n);
      if (n < p.width) std::memset(out + n, ' ', p.width - n);
    }
    out += p.width;
  }
}

std::string KeyBuilder::Build(std::string_view record) const {
  std::string key(key_length_, ' ');
  Build(record, key.data());
  return key;
}

bool KeyBuilder::Uses(int field_index) const {
  return std::any_of(parts_.begin(), parts_.end(),
                     [&](const Part& p) { return p.field_index == field_index; });
}

}  // namespace tribolex::store
