#include "store/record.h"

#include <algorithm>
#include <cctype>

#include "base/text.h"

namespace tribolex::store {

Result<std::shared_ptr<const Schema>> Schema::Make(std::vector<FieldDef> fields) {
  auto schema = std::make_shared<Schema>();
  int offset = 1;
  for (size_t i = 0; i < fields.size(); ++i) {
    FieldDef& f = fields[i];
    f.name = Upper(f.name);
    if (f.name.empty() || f.name.size() > 10) {
      return Status::InvalidArgument("field " + std::to_string(i + 1) + ": bad name '" + f.name +
                                     "'");
    }
    if (f.type == FieldType::kDate) f.length = 8;
    if (f.type == FieldType::kLogical) f.length = 1;
    const int max_len = f.type == FieldType::kNumeric ? 20 : 254;
    if (f.length < 1 || f.length > max_len) {
      return Status::InvalidArgument("field " + f.name + ": bad length " +
                                     std::to_string(f.length));
    }
    if (f.type == FieldType::kNumeric &&
        (f.decimals < 0 || f.decimals > 15 || (f.decimals > 0 && f.decimals > f.length - 2))) {
      return Status::InvalidArgument("field " + f.name + ": bad decimals " +
                                     std::to_string(f.decimals));
    }
    if (f.type != FieldType::kNumeric) f.decimals = 0;
    if (!schema->by_name_.emplace(f.name, static_cast<int>(i)).second) {
      return Status::InvalidArgument("field " + f.name + ": duplicate name");
    }
    f.offset = offset;
    offset += f.length;
  }
  if (offset > 65535) {
    return Status::InvalidArgument("record length " + std::to_string(offset) + " exceeds 65535");
  }
  schema->fields_ = std::move(fields);
  schema->record_length_ = offset;
  return std::shared_ptr<const Schema>(std::move(schema));
}

int Schema::IndexOf(std::string_view name) const {
  auto it = by_name_.find(std::string(name));
  if (it == by_name_.end()) it = by_name_.find(Upper(name));
  return it == by_name_.end() ? -1 : it->second;
}

Record::Record(std::shared_ptr<const Schema> schema)
    : schema_(std::move(schema)), bytes_(schema_->record_length(), ' ') {}

Record::Record(std::shared_ptr<const Schema> schema, std::string bytes)
    : schema_(std::move(schema)), bytes_(std::move(bytes)) {
  bytes_.resize(schema_->record_length(), ' ');
}

Record::Record(std::shared_ptr<const Schema> schema, std::shared_ptr<const char> shared)
    : schema_(std::move(schema)), shared_(std::move(shared)) {}

void Record::Own() {
  if (!shared_) return;
  bytes_.assign(shared_.get(), schema_->record_length());
  shared_.reset();
}

void Record::Blank() {
  Own();
  std::fill(bytes_.begin() + 1, bytes_.end(), ' ');
}

std::string Record::GetText(int index) const { return std::string(Field(index)); }

std::string Record::GetText(std::string_view name) const {
  const int i = schema_->IndexOf(name);
  return i < 0 ? std::string() : GetText(i);
}

std::string Record::GetTrimmed(std::string_view name) const {
  std::string s = GetText(name);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

Status Record::CheckNumbers(const std::string& where) const {
  for (int i = 0; i < schema_->field_count(); ++i) {
    if (schema_->field(i).type != FieldType::kNumeric) continue;
    const std::string text = GetText(i);
    if (!Decimal::Parse(text)) {
      return Status::Corruption(where + ": field " + schema_->field(i).name + " is not a number '" +
                                text + "'");
    }
  }
  return Status::Ok();
}

std::string_view Record::Field(int index) const {
  const FieldDef& f = schema_->field(index);
  return bytes().substr(f.offset, f.length);
}

Decimal Record::GetNumber(int index) const {
  return Decimal::Parse(Field(index)).value_or(Decimal());
}

Decimal Record::GetNumber(std::string_view name) const {
  const int i = schema_->IndexOf(name);
  return i < 0 ? Decimal() : GetNumber(i);
}

Date Record::GetDate(int index) const { return Date::ParseDbf(Field(index)).value_or(Date{}); }

Date Record::GetDate(std::string_view name) const {
  const int i = schema_->IndexOf(name);
  return i < 0 ? Date{} : GetDate(i);
}

bool Record::GetLogical(int index) const {
  const char c = bytes()[schema_->field(index).offset];
  return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

bool Record::GetLogical(std::string_view name) const {
  const int i = schema_->IndexOf(name);
  return i >= 0 && GetLogical(i);
}

int Record::Require(std::string_view name, Status* error) const {
  const int i = schema_->IndexOf(name);
  if (i < 0) *error = Status::InvalidArgument("no field " + std::string(name));
  return i;
}

Status Record::SetText(int index, std::string_view text) {
  const FieldDef& f = schema_->field(index);
  std::string v(text.substr(0, std::min<size_t>(text.size(), f.length)));
  v.resize(f.length, ' ');
  mutable_bytes().replace(f.offset, f.length, v);
  return Status::Ok();
}

Status Record::SetNumber(int index, Decimal value) {
  const FieldDef& f = schema_->field(index);
  if (f.type == FieldType::kCharacter) {
    return SetText(index, value.ToString(0));
  }
  auto text = FormatNumeric(value, f.length, f.decimals);
  if (!text) {
    return Status::InvalidArgument("field " + f.name + ": " + value.ToString(f.decimals) +
                                   " does not fit N" + std::to_string(f.length) + "." +
                                   std::to_string(f.decimals));
  }
  mutable_bytes().replace(f.offset, f.length, *text);
  return Status::Ok();
}

Status Record::SetDate(int index, Date value) { return SetText(index, value.ToDbf()); }

Status Record::SetLogical(int index, bool value) { return SetText(index, value ? "T" : "F"); }

#define TRIBOLEX_SET_BY_NAME(Setter, Type)                   \
  Status Record::Setter(std::string_view name, Type value) { \
    Status error;                                            \
    const int i = Require(name, &error);                     \
    return i < 0 ? error : Setter(i, value);                 \
  }
TRIBOLEX_SET_BY_NAME(SetText, std::string_view)
TRIBOLEX_SET_BY_NAME(SetNumber, Decimal)
TRIBOLEX_SET_BY_NAME(SetDate, Date)
TRIBOLEX_SET_BY_NAME(SetLogical, bool)
#undef TRIBOLEX_SET_BY_NAME

std::optional<std::string> FormatNumeric(Decimal value, int length, int decimals) {
  std::string text = value.ToString(decimals);
  if (text == "-0" || text.find_first_not_of("-0.") == std::string::npos) {
    text = Decimal().ToString(decimals);
  }
  if (static_cast<int>(text.size()) > length) return std::nullopt;
  return std::string(length - text.size(), ' ') + text;
}

}  // namespace tribolex::store
