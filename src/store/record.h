#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/date.h"
#include "platform/status.h"
#include "store/decimal.h"

namespace tribolex::store {

// Field kinds of a dBase III table.
enum class FieldType : char { kCharacter = 'C', kNumeric = 'N', kDate = 'D', kLogical = 'L' };

struct FieldDef {
  std::string name;  // upper case, at most 10 characters
  FieldType type = FieldType::kCharacter;
  int length = 1;    // bytes in the record (D is always 8, L is 1)
  int decimals = 0;  // N only
  int offset = 0;    // byte offset in the record; 0 is the deletion flag
};

// The field layout of a table. Field positions are 0-based here; the
// one-based positions that the families table's blocks use are index + 1.
class Schema {
 public:
  // Checks names (1-10 characters, unique), lengths and the record size
  // limit of 65535 bytes, and lays the fields out after the deletion flag.
  static Result<std::shared_ptr<const Schema>> Make(std::vector<FieldDef> fields);

  int field_count() const { return static_cast<int>(fields_.size()); }
  const FieldDef& field(int index) const { return fields_[index]; }
  const std::vector<FieldDef>& fields() const { return fields_; }
  // Index of a field by name (case-insensitive), or -1.
  int IndexOf(std::string_view name) const;
  int record_length() const { return record_length_; }  // flag byte included

 private:
  std::vector<FieldDef> fields_;
  std::unordered_map<std::string, int> by_name_;
  int record_length_ = 1;
};

// One record's bytes as stored (code page 850 text, deletion flag first),
// with typed access. A value class: a copy never sees the other's changes.
// A record read with a whole table may share that table's block of bytes
// (RecordBlock); it takes a copy of its own bytes on its first change.
//
// Reads by a name the schema lacks give the blank value (an older table
// structure simply lacks the newer fields); writes to such a name fail.
class Record {
 public:
  explicit Record(std::shared_ptr<const Schema> schema);  // all blank
  Record(std::shared_ptr<const Schema> schema, std::string bytes);
  // The record_length() bytes at `shared`, which must stay as they are for
  // as long as `shared` lives (an aliasing pointer into a shared block).
  Record(std::shared_ptr<const Schema> schema, std::shared_ptr<const char> shared);

  const Schema& schema() const { return *schema_; }
  const std::shared_ptr<const Schema>& schema_ptr() const { return schema_; }
  // The record's bytes; valid until the record changes or goes.
  std::string_view bytes() const {
    return shared_ ? std::string_view(shared_.get(), schema_->record_length()) : bytes_;
  }
  std::string& mutable_bytes() {
    Own();
    return bytes_;
  }

  bool deleted() const { return bytes()[0] == '*'; }
  void set_deleted(bool deleted) { mutable_bytes()[0] = deleted ? '*' : ' '; }
  bool Has(std::string_view name) const { return schema_->IndexOf(name) >= 0; }

  // Raw field text, full width (trailing blanks kept).
  std::string GetText(int index) const;
  std::string GetText(std::string_view name) const;
  // Text without trailing blanks.
  std::string GetTrimmed(std::string_view name) const;
  // Numeric field; blank is 0. Also reads a C field holding digits.
  Decimal GetNumber(int index) const;
  Decimal GetNumber(std::string_view name) const;
  Date GetDate(int index) const;
  Date GetDate(std::string_view name) const;
  bool GetLogical(int index) const;
  bool GetLogical(std::string_view name) const;

  // Text is padded with blanks or cut to the field width.
  Status SetText(int index, std::string_view text);
  Status SetText(std::string_view name, std::string_view text);
  // Rounded half away from zero to the field's decimals and right-aligned;
  // a value that does not fit the width is refused.
  Status SetNumber(int index, Decimal value);
  Status SetNumber(std::string_view name, Decimal value);
  Status SetDate(int index, Date value);
  Status SetDate(std::string_view name, Date value);
  Status SetLogical(int index, bool value);
  Status SetLogical(std::string_view name, bool value);
  // Corruption naming `where` and the field when a numeric field holds text
  // that is not a number ("3000O.00", "30000,00", overflow asterisks);
  // blanks read as zero.
  Status CheckNumbers(const std::string& where) const;
  // Blanks every field (the state of an appended record).
  void Blank();

 private:
  int Require(std::string_view name, Status* error) const;
  std::string_view Field(int index) const;
  // Copies shared bytes into bytes_ before a change.
  void Own();

  std::shared_ptr<const Schema> schema_;
  std::string bytes_;                   // the bytes, unless shared_ is set
  std::shared_ptr<const char> shared_;  // bytes in a block shared with others
};

// Formats a numeric field value right-aligned in `length` characters with
// `decimals` decimals; nullopt when it does not fit.
std::optional<std::string> FormatNumeric(Decimal value, int length, int decimals);

}  // namespace tribolex::store
