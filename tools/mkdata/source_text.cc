#include "source_text.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "base/date.h"
#include "platform/cp850.h"
#include "store/decimal.h"

namespace tribolex::mkdata {
namespace {

struct Line {
  int number;
  std::string_view text;
};

// Non-comment lines with their numbers; a trailing '\r' is dropped.
std::vector<Line> ContentLines(std::string_view text) {
  std::vector<Line> lines;
  int number = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    lines.push_back({number, line});
  }
  return lines;
}

std::string Where(std::string_view source, int line) {
  return std::string(source) + ":" + std::to_string(line);
}

std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t pos = 0;
  while (pos < line.size()) {
    size_t start = line.find_first_not_of(" \t", pos);
    if (start == std::string_view::npos) break;
    size_t end = line.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = line.size();
    words.push_back(line.substr(start, end - start));
    pos = end;
  }
  return words;
}

// Splits at '|' into at most `count` parts (the last takes the rest).
std::vector<std::string_view> SplitBars(std::string_view line, size_t count) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < count) {
    size_t bar = line.find('|');
    if (bar == std::string_view::npos) break;
    parts.push_back(line.substr(0, bar));
    line.remove_prefix(bar + 1);
  }
  parts.push_back(line);
  return parts;
}

std::optional<int> ToInt(std::string_view word) {
  int value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

std::string_view Trim(std::string_view text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  size_t end = text.find_last_not_of(' ');
  return text.substr(start, end - start + 1);
}

std::optional<Date> ParseIsoDate(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return Date{};
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto year = ToInt(text.substr(0, 4));
  auto month = ToInt(text.substr(5, 2));
  auto day = ToInt(text.substr(8, 2));
  if (!year || !month || !day) return std::nullopt;
  Date date{*year, *month, *day};
  if (!date.IsValid()) return std::nullopt;
  return date;
}

int DecimalsWritten(std::string_view number) {
  size_t point = number.find('.');
  return point == std::string_view::npos ? 0 : static_cast<int>(number.size() - point - 1);
}

Status SetValue(store::Record& record, int index, std::string_view value,
                const std::string& where) {
  const store::FieldDef& field = record.schema().field(index);
  std::string context = where + " field " + field.name;
  switch (field.type) {
    case store::FieldType::kCharacter: {
      auto text = ToCp850(value, context);
      if (!text.ok()) return text.status();
      if (static_cast<int>(text->size()) > field.length) {
        return Status::InvalidArgument(context + ": " + std::to_string(text->size()) +
                                       " characters do not fit " + std::to_string(field.length));
      }
      return record.SetText(index, *text);
    }
    case store::FieldType::kNumeric: {
      if (Trim(value).empty()) return Status::Ok();
      auto number = Decimal::Parse(value);
      if (!number)
        return Status::InvalidArgument(context + ": not a number: " + std::string(value));
      if (DecimalsWritten(Trim(value)) > field.decimals) {
        return Status::InvalidArgument(context + ": more decimals than the field has");
      }
      Status status = record.SetNumber(index, *number);
      if (!status.ok()) return Status::InvalidArgument(context + ": " + status.message());
      return status;
    }
    case store::FieldType::kDate: {
      auto date = ParseIsoDate(value);
      if (!date) return Status::InvalidArgument(context + ": not a date: " + std::string(value));
      return record.SetDate(index, *date);
    }
    case store::FieldType::kLogical: {
      std::string_view v = Trim(value);
      return record.SetLogical(index, v == "T" || v == "Y");
    }
  }
  return Status::InvalidArgument(context + ": unknown field type");
}

}  // namespace

Result<std::string> ToCp850(std::string_view utf8, std::string_view where) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t code = platform::DecodeUtf8(utf8, pos);
    auto byte = platform::UnicodeToCp850(code);
    if (!byte || code == 0xFFFD) {
      return Status::InvalidArgument(std::string(where) + ": a character not in code page 850 (U+" +
                                     [code] {
                                       std::ostringstream hex;
                                       hex << std::hex << static_cast<uint32_t>(code);
                                       return hex.str();
                                     }() +
                                     ")");
    }
    out.push_back(static_cast<char>(*byte));
  }
  return out;
}

Result<std::vector<store::FieldDef>> ParseFields(std::string_view text, std::string_view source) {
  std::vector<store::FieldDef> fields;
  for (const Line& line : ContentLines(text)) {
    std::string where = Where(source, line.number);
    auto words = SplitWords(line.text);
    if (words.size() < 4 || words.size() > 5) {
      return Status::InvalidArgument(where + ": expected \"position NAME type length [decimals]\"");
    }
    auto position = ToInt(words[0]);
    if (!position || *position != static_cast<int>(fields.size()) + 1) {
      return Status::InvalidArgument(where + ": position " + std::string(words[0]) +
                                     " out of order, expected " +
                                     std::to_string(fields.size() + 1));
    }
    store::FieldDef field;
    field.name = std::string(words[1]);
    if (words[2].size() != 1 ||
        std::string_view("CNDL").find(words[2][0]) == std::string_view::npos) {
      return Status::InvalidArgument(where + ": type must be C, N, D or L");
    }
    field.type = static_cast<store::FieldType>(words[2][0]);
    auto length = ToInt(words[3]);
    auto decimals = words.size() == 5 ? ToInt(words[4]) : std::optional<int>(0);
    if (!length || !decimals || *length < 1 || *decimals < 0) {
      return Status::InvalidArgument(where + ": bad length or decimals");
    }
    field.length = *length;
    field.decimals = field.type == store::FieldType::kNumeric ? *decimals : 0;
    if (field.type == store::FieldType::kDate) field.length = 8;
    if (field.type == store::FieldType::kLogical) field.length = 1;
    fields.push_back(std::move(field));
  }
  return fields;
}

Result<std::vector<store::Record>> ParseRecords(std::string_view text,
                                                const std::shared_ptr<const store::Schema>& schema,
                                                std::string_view source) {
  std::vector<store::Record> records;
  const size_t field_count = static_cast<size_t>(schema->field_count());
  for (const Line& line : ContentLines(text)) {
    std::string where = Where(source, line.number);
    auto values = SplitBars(line.text, field_count);
    if (values.size() != field_count) {
      return Status::InvalidArgument(where + ": " + std::to_string(values.size()) + " values for " +
                                     std::to_string(field_count) + " fields");
    }
    store::Record record(schema);
    for (size_t i = 0; i < field_count; ++i) {
      Status status = SetValue(record, static_cast<int>(i), values[i], where);
      if (!status.ok()) return status;
    }
    records.push_back(std::move(record));
  }
  return records;
}

Result<std::vector<shell::MemVariable>> ParseSettings(std::string_view text,
                                                      std::string_view source) {
  std::vector<shell::MemVariable> variables;
  for (const Line& line : ContentLines(text)) {
    std::string where = Where(source, line.number);
    auto parts = SplitBars(line.text, 4);
    if (parts.size() < 3 || parts[1].size() != 1) {
      return Status::InvalidArgument(where + ": expected \"NAME|KIND|VALUE[|WIDTH]\"");
    }
    shell::MemVariable variable;
    variable.name = std::string(Trim(parts[0]));
    if (variable.name.empty() || variable.name.size() > 10) {
      return Status::InvalidArgument(where + ": name must have 1 to 10 characters");
    }
    std::string_view value = parts[2];
    switch (parts[1][0]) {
      case 'C': {
        std::string utf8(value);
        for (size_t bel; (bel = utf8.find("<BEL>")) != std::string::npos;) {
          utf8.replace(bel, 5, "\a");
        }
        auto text = ToCp850(utf8, where);
        if (!text.ok()) return text.status();
        if (parts.size() == 4) {
          auto width = ToInt(Trim(parts[3]));
          if (!width || *width < static_cast<int>(text->size())) {
            return Status::InvalidArgument(where + ": bad width");
          }
          text->resize(*width, ' ');
        }
        variable.value = shell::MemValue::Text(*text);
        break;
      }
      case 'N': {
        auto number = Decimal::Parse(value);
        if (!number) return Status::InvalidArgument(where + ": not a number");
        variable.value = shell::MemValue::Number(*number, DecimalsWritten(Trim(value)));
        break;
      }
      case 'D': {
        auto date = ParseIsoDate(value);
        if (!date) return Status::InvalidArgument(where + ": not a date");
        variable.value = shell::MemValue::OfDate(*date);
        break;
      }
      case 'L':
        variable.value = shell::MemValue::Logical(Trim(value) == "T");
        break;
      default:
        return Status::InvalidArgument(where + ": kind must be C, N, D or L");
    }
    variables.push_back(std::move(variable));
  }
  return variables;
}

Result<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Status::IOError("cannot open " + path.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return Status::IOError("cannot read " + path.string());
  return bytes.str();
}

}  // namespace tribolex::mkdata
