// The record layout as transcribed, and the validator every filing file of
// the tests goes through: a sound file passes, each kind of damage is named.

#include "print/ren_validator.h"

#include <gtest/gtest.h>

#include <string>

#include "print/filing_layout.h"

namespace tribolex::print {
namespace {

using testing::ValidateRenFile;

// Every field of every record follows the one before it, and the fields
// add up to the record's published length: a slip in the transcription
// (a lost row, a wrong length) breaks one of the two.
TEST(FilingLayoutTest, FieldsTileEachRecordExactly) {
  ASSERT_EQ(LayoutRecords().size(), 32u);
  for (const LayoutRecord& r : LayoutRecords()) {
    int next = 1;
    for (const LayoutField& f : r.fields) {
      ASSERT_EQ(f.pos, next) << r.code;
      next += f.length;
    }
    EXPECT_EQ(next - 1, r.length) << r.code;
  }
  const LayoutRecord* bases = FindLayoutRecord("15000");
  ASSERT_NE(bases, nullptr);
  EXPECT_EQ(FindBox(*bases, "0475")->pos, 378);
  EXPECT_EQ(FindBox(*bases, "0480")->pos, 430);
}

// A record of the layout with every field at its empty value.
std::string EmptyRecord(const LayoutRecord& r) {
  std::string out = "<T100" + std::string(r.code) + "> ";
  for (const LayoutField& f : r.fields) {
    if (f.pos <= 12 || f.pos > r.length - 12) continue;
    const bool digits =
        f.type == FieldType::kNum || f.type == FieldType::kN || f.type == FieldType::kTit;
    out.append(f.length, digits ? '0' : ' ');
  }
  return out + "</T100" + r.code + ">";
}

std::string Envelope(const std::string& records) {
  std::string head = "<T100020170A0000><AUX>";
  head.append(30, ' ');
  head += "E";
  head.append(39, ' ');
  head += "1.00";
  head.append(4, ' ');
  head += "B12345678";
  head.append(213, ' ');
  head += "</AUX>";
  return head + records + "</T100020170A0000>\r\n";
}

std::string EveryRecordEmpty() {
  std::string records;
  for (const LayoutRecord& r : LayoutRecords()) records += EmptyRecord(r);
  return Envelope(records);
}

TEST(RenValidatorTest, EveryEmptyRecordOfTheLayoutPasses) {
  const auto faults = ValidateRenFile(EveryRecordEmpty());
  EXPECT_TRUE(faults.empty()) << faults.front();
}

struct Damage {
  const char* name;
  std::string (*apply)(std::string);
  const char* named;  // a part of the first fault reported
};

// Position `pos` (from 1) of record `code` in the all-empty file.
size_t At(const std::string& file, const char* code, int pos) {
  return file.find(std::string("<T100") + code + ">") + pos - 1;
}

TEST(RenValidatorTest, EachDamageIsReportedWithItsPlace) {
  const Damage kDamages[] = {
      {"a letter inside an amount",
       [](std::string f) { return f.replace(At(f, "15000", 380), 1, "X"); }, "casilla 0475"},
      {"an amount sign other than N",
       [](std::string f) { return f.replace(At(f, "16000", 224), 1, "-"); }, "casilla 0514"},
      {"the 31st of February",
       [](std::string f) { return f.replace(At(f, "01000", 111), 8, "31022000"); }, "fecha"},
      {"a birth year after the tax year",
       [](std::string f) { return f.replace(At(f, "01000", 111), 8, "01012018"); }, "fecha"},
      {"a record one byte short", [](std::string f) { return f.erase(At(f, "02000", 100), 1); },
       "registro"},
      {"a continuation sheet where the record has none",
       [](std::string f) { return f.replace(At(f, "01000", 12), 1, "C"); }, "posición 12"},
      {"a wrong closing tag",
       [](std::string f) { return f.replace(f.find("</T10032000>"), 12, "</T10031000>"); },
       "cierre"},
      {"records out of order",
       [](std::string f) {
         const size_t a = f.find("<T10001000>"), b = f.find("<T10002000>");
         const std::string first = f.substr(a, b - a);
         f.erase(a, b - a);
         return f.insert(f.find("<T10003000>"), first);
       },
       "orden"},
      {"an unknown language", [](std::string f) { return f.replace(52, 1, "X"); }, "idioma"},
      {"no CR LF at the end", [](std::string f) { return f.substr(0, f.size() - 2); }, "final"},
      {"a line feed inside a text",
       [](std::string f) { return f.replace(At(f, "01000", 30), 1, "\n"); }, "control"},
  };
  const std::string sound = EveryRecordEmpty();
  for (const Damage& d : kDamages) {
    const auto faults = ValidateRenFile(d.apply(sound));
    ASSERT_FALSE(faults.empty()) << d.name;
    EXPECT_NE(faults.front().find(d.named), std::string::npos) << d.name << ": " << faults.front();
  }
}

}  // namespace
}  // namespace tribolex::print
