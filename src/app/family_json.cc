/*
 * Converts one family between the batch JSON form and store records. Parsing runs ParseJson, then
 * ParseRecords on each of the two lists. There StoreValue checks each value against its field's
 * kind, width and decimals, and DomainFault checks value ranges. ParseFamilyDocument then checks
 * declarant digits across both lists and moves the header first. Writing runs ListJson, RecordJson
 * and FieldJson, skipping blank fields and the CARACTER marks. Texts are converted between UTF-8
 * and code page 850 in both directions.
 */
#include "app/family_json.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "app/json_value.h"
#include "base/text.h"
#include "calc/accumulation.h"
#include "platform/cp850.h"

namespace tribolex::shell {
namespace {

using store::FieldDef;
using store::FieldType;
using store::Record;

// Returns "" on success with *out filled; an empty text gives the empty Date and no fault. On
// failure the fault text names the date as given.
std::string ParseDateText(const std::string& text, Date* out) {
  if (text.empty()) {
    *out = Date{};
    return "";
  }
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // A length of exactly 10 and '-' at indexes 4 and 7 force the four-two-two shape. A count of
  // exactly 3 means %c matched nothing, so no character follows the day.
  if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3 ||
      text[4] != '-' || text[7] != '-') {
    return "date \"" + text + "\" is not YYYY-MM-DD";
  }
  *out = Date{y, m, d};
  // This catches dates of the right shape that do not exist, such as 2017-02-30.
  if (!out->IsValid()) return "date \"" + text + "\" does not exist";
  return "";
}

// Stores one JSON value in field `index` of `record`; returns the fault.
std::string StoreValue(const JsonValue& value, int index, Record* record) {
  const FieldDef& f = record->schema().field(index);
  // JSON null blanks the field whatever its kind, by writing an empty text.
  if (value.kind == JsonValue::Kind::kNull) {
    (void)record->SetText(index, "");
    return "";
  }
  switch (f.type) {
    case FieldType::kCharacter: {
      if (value.kind != JsonValue::Kind::kString) return "expected a text";
      // Control bytes are refused before conversion. Bytes of 0x80 and above pass, as parts of
      // UTF-8 sequences for the converter.
      for (unsigned char c : value.text) {
        if (c < 0x20 || c == 0x7F) return "control character in the text";
      }
      // \x01 replaces characters that code page 850 lacks. Control bytes were refused above, so
      // any \x01 in the result can only be a replacement.
      const std::string cp850 = platform::Utf8ToCp850(value.text, '\x01');
      if (cp850.find('\x01') != std::string::npos) return "character outside code page 850";
      // The width is counted in code page 850 bytes after conversion: "JOSÉ" is 5 UTF-8 bytes but
      // 4 here.
      if (static_cast<int>(cp850.size()) > f.length) {
        return "text longer than " + std::to_string(f.length) + " characters";
      }
      (void)record->SetText(index, cp850);
      return "";
    }
    case FieldType::kNumeric: {
      if (value.kind != JsonValue::Kind::kNumber) return "expected a number";
      auto number = Decimal::Parse(value.text);
      if (!number) return "number " + value.text + " is not a plain decimal";
      // Rounding to the field's decimals must leave the number unchanged. With 2 decimals, 12.345
      // becomes 12.35 and is refused, while 12.3 is kept.
      if (number->RoundHalfAwayFromZero(f.decimals) != *number) {
        return "number " + value.text + " has more than " + std::to_string(f.decimals) +
               " decimals";
      }
      // A refusal from SetNumber is reported as the number not fitting the field's width.
      if (!record->SetNumber(index, *number).ok()) {
        return "number " + value.text + " does not fit " + std::to_string(f.length) + " characters";
      }
      return "";
    }
    case FieldType::kDate: {
      if (value.kind != JsonValue::Kind::kString) return "expected a date text";
      Date date;
      std::string fault = ParseDateText(value.text, &date);
      // The date is stored only when it parsed. The fault text, empty on success, is returned
      // either way.
      if (fault.empty()) (void)record->SetDate(index, date);
      return fault;
    }
    case FieldType::kLogical:
      if (value.kind != JsonValue::Kind::kBool) return "expected true or false";
      (void)record->SetLogical(index, value.boolean);
      return "";
  }
  // Reached only for a field type outside the four handled above.
  return "unknown field kind";
}

// The qualified call reaches the base IsBlank on the text; an unqualified one would find this
// overload.
bool IsBlank(const Record& r, const char* field) { return ::tribolex::IsBlank(r.GetText(field)); }

// The fields whose values have a domain narrower than their picture: the
// fault of `record` (an element, or a families-table record), or "" when it
// has none. A community left blank (0) is a cover page not filled yet.
std::string DomainFault(const Record& r, bool element) {
  // An element is either a section entry, with a section code in APARTADO and ELEMENTO of 1 or
  // more, or a kind entry with CLAVE. With APARTADO and CLAVE both blank it is neither.
  if (element) {
    const std::string section = r.GetText("APARTADO");
    if (!IsBlank(r, "APARTADO") && !calc::IsSectionCode(section)) {
      return "APARTADO: \"" + section + "\" is not a section code";
    }
    if (IsBlank(r, "APARTADO") && IsBlank(r, "CLAVE")) {
      return "APARTADO, CLAVE: an element needs its section or its kind";
    }
    if (!IsBlank(r, "APARTADO") && r.GetNumber("ELEMENTO") < Decimal::FromInt(1)) {
      return "ELEMENTO: an element number is required";
    }
    return "";
  }
  // Each check below runs only when the schema has that field. Codes 1 to 13 and 16 to 21 pass,
  // and so does 0; for example, 14 is refused.
  if (r.Has("COMUNIDAD")) {
    const Decimal c = r.GetNumber("COMUNIDAD");
    const bool known = (c >= Decimal::FromInt(1) && c <= Decimal::FromInt(13)) ||
                       (c >= Decimal::FromInt(16) && c <= Decimal::FromInt(21));
    if (!known && !c.IsZero()) {
      return "COMUNIDAD: " + c.ToString() + " is not a community code (1-13, 16-21)";
    }
  }
  if (r.Has("DIAS") && !IsBlank(r, "DIAS")) {
    const Decimal d = r.GetNumber("DIAS");
    if (d < Decimal::FromInt(1) || d > Decimal::FromInt(365)) {
      return "DIAS: " + d.ToString() + " is not 1 to 365";
    }
  }
  // Every date field is checked, and empty dates pass. PERIODO must fall in 2017 and any other
  // date in 1900 to 2017. Only the year is compared, so 2017-12-31 passes and 1899-12-31 fails.
  for (int i = 0; i < r.schema().field_count(); ++i) {
    if (r.schema().field(i).type != FieldType::kDate) continue;
    const Date d = r.GetDate(i);
    if (d.IsEmpty()) continue;
    const bool period = r.schema().field(i).name == "PERIODO";
    if (d.year > 2017 || d.year < (period ? 2017 : 1900)) {
      return r.schema().field(i).name + ": " + r.GetText(i) +
             (period ? " is not a day of 2017" : " is not a date from 1900 to 2017");
    }
  }
  return "";
}

// Builds one record per object of `list` and names faults as what[i].FIELD. A missing list gives
// an empty vector, not a fault. The first fault ends the whole parse.
Result<std::vector<Record>> ParseRecords(const JsonValue* list, const char* what, int family,
                                         const std::shared_ptr<const store::Schema>& schema) {
  std::vector<Record> out;
  if (list == nullptr) return out;
  if (list->kind != JsonValue::Kind::kArray) {
    return Status::InvalidArgument(std::string(what) + ": expected a list");
  }
  for (size_t i = 0; i < list->items.size(); ++i) {
    const JsonValue& item = list->items[i];
    const std::string where = std::string(what) + "[" + std::to_string(i) + "]";
    if (item.kind != JsonValue::Kind::kObject) {
      return Status::InvalidArgument(where + ": expected an object");
    }
    Record record(schema);
    for (const auto& [name, value] : item.members) {
      // CARACTER is refused even though it is a field of the schema, so an import can never set
      // the marks.
      if (name == "CARACTER") {
        return Status::InvalidArgument(where + ".CARACTER: the in-use marks are not imported");
      }
      const int index = schema->IndexOf(name);
      if (index < 0) return Status::InvalidArgument(where + "." + name + ": no such field");
      std::string fault = StoreValue(value, index, &record);
      if (!fault.empty()) return Status::InvalidArgument(where + "." + name + ": " + fault);
    }
    // RENTANUM may be 0 or equal to the family, and is then set to the family either way. For
    // family 7, RENTANUM 0 is stored as 7 and RENTANUM 8 is refused.
    if (record.Has("RENTANUM")) {
      const Decimal own = record.GetNumber("RENTANUM");
      if (!own.IsZero() && own != Decimal::FromInt(family)) {
        return Status::InvalidArgument(where + ".RENTANUM: differs from the family number");
      }
      (void)record.SetNumber("RENTANUM", Decimal::FromInt(family));
    }
    const Decimal digit = record.GetNumber("DECLANUM");
    // DECLANUM must be present and not null, because null blanks it. It must also be a whole
    // number from 0 to 8: 3.5 and 9 are both refused.
    if (!item.Find("DECLANUM") || IsBlank(record, "DECLANUM") || digit < Decimal() ||
        digit > Decimal::FromInt(8) || digit.Truncate(0) != digit) {
      return Status::InvalidArgument(where + ".DECLANUM: a declarant digit 0 to 8 is required");
    }
    // The list label chooses the rules: "elements" gets the element rules, and any other label
    // gets the families-table rules.
    const std::string fault = DomainFault(record, std::string(what) == "elements");
    if (!fault.empty()) return Status::InvalidArgument(where + "." + fault);
    out.push_back(std::move(record));
  }
  return out;
}

// Gives one field as JSON text. Texts are trimmed of trailing blanks and converted back to UTF-8.
// Numbers use the field's decimals. Dates are "YYYY-MM-DD", or "" when empty.
std::string FieldJson(const Record& record, int index) {
  const FieldDef& f = record.schema().field(index);
  switch (f.type) {
    case FieldType::kCharacter: {
      std::string text = record.GetText(index);
      // For an all-blank text, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
      // text is erased.
      text.erase(text.find_last_not_of(' ') + 1);
      return JsonQuote(platform::Cp850ToUtf8(text));
    }
    case FieldType::kNumeric:
      return record.GetNumber(index).ToString(f.decimals);
    case FieldType::kDate: {
      const Date d = record.GetDate(index);
      char buf[16];
      // The buffer is always formatted but is used only when the date is not empty.
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
      return JsonQuote(d.IsEmpty() ? "" : buf);
    }
    case FieldType::kLogical:
      return record.GetLogical(index) ? "true" : "false";
  }
  return "null";
}

std::string RecordJson(const Record& record) {
  std::string out = "{";
  const store::Schema& schema = record.schema();
  bool first = true;
  for (int i = 0; i < schema.field_count(); ++i) {
    const std::string raw = record.GetText(i);
    // DECLANUM is written even when blank, because parsing requires the key. Other blank fields
    // are left out, and parsing leaves absent fields blank.
    const bool key = schema.field(i).name == "DECLANUM";
    if (!key && raw.find_first_not_of(' ') == std::string::npos) continue;
    if (schema.field(i).name == "CARACTER") continue;  // the office's in-use marks
    out += first ? "" : ", ";
    out += JsonQuote(schema.field(i).name) + ": " + FieldJson(record, i);
    first = false;
  }
  return out + "}";
}

// An empty list is "[]". Otherwise each record starts on its own indented line, and the closing
// bracket gets its own line.
std::string ListJson(const std::vector<Record>& records) {
  std::string out = "[";
  for (size_t i = 0; i < records.size(); ++i) {
    out += (i ? ",\n    " : "\n    ") + RecordJson(records[i]);
  }
  return out + (records.empty() ? "]" : "\n  ]");
}

}  // namespace

// Checks in this order and stops at the first fault: JSON syntax, top-level keys, family number,
// records, elements, then declarant digits across the two lists.
Result<FamilyDocument> ParseFamilyDocument(std::string_view json,
                                           const std::shared_ptr<const store::Schema>& families,
                                           const std::shared_ptr<const store::Schema>& elements) {
  auto root = ParseJson(json);
  if (!root.ok()) return root.status();
  if (root->kind != JsonValue::Kind::kObject) {
    return Status::InvalidArgument("the document must be an object");
  }
  // Any key other than the three known ones is an error, not ignored.
  for (const auto& [name, value] : root->members) {
    if (name != "family" && name != "records" && name != "elements") {
      return Status::InvalidArgument(name + ": unknown key (family, records, elements)");
    }
  }
  FamilyDocument doc;
  const JsonValue* family = root->Find("family");
  // The family must be a JSON number, whole and from 1 to 998. A quoted "7" yields no number and
  // is refused.
  auto number = family && family->kind == JsonValue::Kind::kNumber ? Decimal::Parse(family->text)
                                                                   : std::nullopt;
  if (!number || number->Truncate(0) != *number || *number < Decimal::FromInt(1) ||
      *number > Decimal::FromInt(998)) {
    return Status::InvalidArgument("family: a family number 1 to 998 is required");
  }
  doc.family = static_cast<int>(number->IntegerPart());

  auto records = ParseRecords(root->Find("records"), "records", doc.family, families);
  if (!records.ok()) return records.status();
  auto items = ParseRecords(root->Find("elements"), "elements", doc.family, elements);
  if (!items.ok()) return items.status();

  // Each declarant digit may own at most one families-table record. Digit 0, the header, must be
  // among them.
  std::set<int64_t> digits;
  for (size_t i = 0; i < records->size(); ++i) {
    const int64_t d = (*records)[i].GetNumber("DECLANUM").IntegerPart();
    if (!digits.insert(d).second) {
      return Status::InvalidArgument("records[" + std::to_string(i) + "].DECLANUM: declarant " +
                                     std::to_string(d) + " appears twice");
    }
  }
  if (!digits.count(0)) {
    return Status::InvalidArgument("records: the family header (DECLANUM 0) is missing");
  }
  // Each element's digit must have a record in this document. For example, an element with
  // DECLANUM 2 needs a record with DECLANUM 2.
  for (size_t i = 0; i < items->size(); ++i) {
    const int64_t d = (*items)[i].GetNumber("DECLANUM").IntegerPart();
    if (!digits.count(d)) {
      return Status::InvalidArgument("elements[" + std::to_string(i) + "].DECLANUM: declarant " +
                                     std::to_string(d) + " has no record");
    }
  }
  // Header first, as the families table requires.
  std::stable_partition(records->begin(), records->end(),
                        [](const Record& r) { return r.GetNumber("DECLANUM").IsZero(); });
  doc.records = std::move(*records);
  doc.elements = std::move(*items);
  return doc;
}

// Writes the three keys ParseFamilyDocument accepts, one indented line per record.
std::string FamilyDocumentToJson(const FamilyDocument& doc) {
  return "{\n  \"family\": " + std::to_string(doc.family) +
         ",\n  \"records\": " + ListJson(doc.records) +
         ",\n  \"elements\": " + ListJson(doc.elements) + "\n}\n";
}

}  // namespace tribolex::shell
