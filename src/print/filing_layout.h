#pragma once

#include <span>
#include <string_view>

namespace tribolex::print {

// The agency's record layout of the 2017 model-100 filing file, field by
// field, as published. Positions count from 1 inside each record; every
// record starts with "<T100" + code + ">" and ends with "</T100" + code + ">".
// The envelope around the records:
//   "<T100020170A0000>" "<AUX>" 30 blanks, language (1), 39 blanks,
//   version (4), 4 blanks, developer's tax number (9), 213 blanks "</AUX>"
//   records... "</T100020170A0000>" CR LF
enum class FieldType {
  kAn,   // text, identifiers, tags and reserved fillers
  kA,    // names, sex, marks
  kNum,  // digits: constants, keys, flags, dates, percentages
  kN,    // amounts: digits with implied decimals, "N" first when negative
  kTit,  // owner digit of an item, "0" to "9"
};

struct LayoutField {
  int pos;
  int length;
  FieldType type;
  const char* box;  // "0415"; empty when the field has no box
  bool date;        // DDMMAAAA or zeros
};

struct LayoutRecord {
  const char* code;           // "01000"
  int length;                 // tags included
  bool may_be_complementary;  // position 12 may hold "C"
  std::span<const LayoutField> fields;
};

inline constexpr std::string_view kEnvelopeOpen = "<T100020170A0000>";
inline constexpr std::string_view kEnvelopeClose = "</T100020170A0000>";
inline constexpr int kEnvelopeHeaderLength = 328;
inline constexpr int kLanguagePos = 53;
inline constexpr int kVersionPos = 93;
inline constexpr int kDeveloperPos = 101;

// Every record of the layout in code order.
std::span<const LayoutRecord> LayoutRecords();
// The record of `code`, nullptr when the layout has none.
const LayoutRecord* FindLayoutRecord(std::string_view code);
// The first field of `record` holding `box`, nullptr when none.
const LayoutField* FindBox(const LayoutRecord& record, std::string_view box);

}  // namespace tribolex::print
