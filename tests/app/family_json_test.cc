/*
 * Tests ParseFamilyDocument, which turns a JSON family document into fixed-width records for the
 * two schemas built below, and FamilyDocumentToJson, which writes such a document back out. A
 * valid document is parsed and its fields are checked as stored bytes, then the JSON written from
 * it is parsed again and compared byte for byte. Bad field values must be refused with a message
 * naming the record or element index and the field. Structural faults and malformed documents must
 * be refused too.
 */
#include "app/family_json.h"

#include <gtest/gtest.h>

namespace tribolex::shell {
namespace {

using store::FieldType;

// One field of each type the parser converts: numeric, character, date and logical. The widths set
// the limits the failure cases hit: 35 characters for DECLANOM and 2 digits for COMUNIDAD, so 123
// does not fit.
std::shared_ptr<const store::Schema> FamiliesSchema() {
  return *store::Schema::Make({{"RENTANUM", FieldType::kNumeric, 3},
                               {"DECLANUM", FieldType::kNumeric, 1},
                               {"DECLANOM", FieldType::kCharacter, 35},
                               {"DECLADNI", FieldType::kCharacter, 10},
                               {"COMUNIDAD", FieldType::kNumeric, 2},
                               {"HIJO1NAC", FieldType::kDate, 8},
                               {"REVISADO", FieldType::kLogical, 1}});
}

// VALOR4 is 12 wide with 2 decimals, so 30000.10 is stored right-aligned as "    30000.10" and
// 1.005 is refused.
std::shared_ptr<const store::Schema> ElementsSchema() {
  return *store::Schema::Make({{"RENTANUM", FieldType::kNumeric, 3},
                               {"DECLANUM", FieldType::kNumeric, 1},
                               {"APARTADO", FieldType::kCharacter, 2},
                               {"ELEMENTO", FieldType::kNumeric, 3},
                               {"VALOR4", FieldType::kNumeric, 12, 2}});
}

// Builds both schemas afresh on every call, so each parse gets its own schema objects.
Result<FamilyDocument> Parse(const std::string& json) {
  return ParseFamilyDocument(json, FamiliesSchema(), ElementsSchema());
}

// The header (DECLANUM 0) comes second in the JSON. None of the records gives RENTANUM, so the
// header takes it from "family": 7, padded to width 3 as "  7". Its date "2010-05-01" is stored as
// "20100501".
TEST(FamilyJsonTest, BuildsRecordsAndRoundTrips) {
  const std::string json = R"({"family": 7,
    "records": [{"DECLANUM": 1, "DECLANOM": "PEÑA ÚBEDA, ANA", "DECLADNI": "  1234567L"},
                {"DECLANUM": 0, "DECLANOM": "PEÑA ÚBEDA, ANA", "COMUNIDAD": 12,
                 "HIJO1NAC": "2010-05-01", "REVISADO": true}],
    "elements": [{"DECLANUM": 1, "APARTADO": "A ", "ELEMENTO": 1, "VALOR4": 30000.10}]})";
  auto doc = Parse(json);
  ASSERT_TRUE(doc.ok()) << doc.status().ToString();
  ASSERT_EQ(doc->records.size(), 2u);
  const store::Record& header = doc->records[0];  // moved to the front
  EXPECT_EQ(header.GetText("RENTANUM"), "  7");
  EXPECT_EQ(header.GetText("DECLANUM"), "0");
  EXPECT_EQ(header.GetText("DECLANOM").substr(0, 4),
            "PE\xA5"
            "A");  // code page 850 Ñ
  EXPECT_EQ(header.GetText("HIJO1NAC"), "20100501");
  EXPECT_TRUE(header.GetLogical("REVISADO"));
  // Character values keep their leading spaces: "  1234567L" fills DECLADNI's 10 columns
  // unchanged.
  EXPECT_EQ(doc->records[1].GetText("DECLADNI"), "  1234567L");
  EXPECT_EQ(doc->elements[0].GetText("VALOR4"), "    30000.10");

  // The round trip must give back identical bytes, including the converted accented letters, the
  // date and the padded numbers.
  auto again = Parse(FamilyDocumentToJson(*doc));
  ASSERT_TRUE(again.ok()) << again.status().ToString();
  for (size_t i = 0; i < doc->records.size(); ++i) {
    EXPECT_EQ(again->records[i].bytes(), doc->records[i].bytes());
  }
  EXPECT_EQ(again->elements[0].bytes(), doc->elements[0].bytes());
}

// Each case becomes the body of a family 7 document. A case passes if its expected text appears
// anywhere in the error message, so short fragments such as "does not exist" are enough.
TEST(FamilyJsonTest, RefusesBadValuesNamingRecordAndField) {
  const std::string header = R"({"DECLANUM": 0})";
  struct Case {
    std::string records;
    std::string elements;
    std::string message;
  } cases[] = {
      {R"({"DECLANUM": 0, "DECLANOM": "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ"})", "",
       "records[0].DECLANOM: text longer than 35"},
      {R"({"DECLANUM": 0, "COMUNIDAD": 123})", "", "records[0].COMUNIDAD: number 123 does not fit"},
      {R"({"DECLANUM": 0, "COMUNIDAD": "12"})", "", "records[0].COMUNIDAD: expected a number"},
      {R"({"DECLANUM": 0, "HIJO1NAC": "2017-02-30"})", "", "does not exist"},
      {R"({"DECLANUM": 0, "HIJO1NAC": "01-05-2010"})", "", "is not YYYY-MM-DD"},
      {R"({"DECLANUM": 0, "NOSUCH": 1})", "", "records[0].NOSUCH: no such field"},
      {R"({"DECLANUM": 0, "DECLANOM": "日本"})", "", "outside code page 850"},
      {R"({"DECLANUM": 1})", "", "header (DECLANUM 0) is missing"},
      {header + R"(, {"DECLANUM": 0})", "", "declarant 0 appears twice"},
      {header, R"({"DECLANUM": 2, "APARTADO": "A ", "ELEMENTO": 1})",
       "elements[0].DECLANUM: declarant 2 has no record"},
      {header, R"({"DECLANUM": 0, "VALOR4": 1.005})", "more than 2 decimals"},
      {header, R"({"DECLANUM": 0, "VALOR4": 1e3})", "not a plain decimal"},
      {R"({"DECLANUM": 0, "RENTANUM": 8})", "", "differs from the family number"},
  };
  // Records and elements are pasted into the arrays as given, so an empty string yields an empty
  // array.
  for (const auto& c : cases) {
    const std::string json =
        R"({"family": 7, "records": [)" + c.records + R"(], "elements": [)" + c.elements + "]}";
    auto doc = Parse(json);
    ASSERT_FALSE(doc.ok()) << json;
    EXPECT_NE(doc.status().message().find(c.message), std::string::npos)
        << json << " -> " << doc.status().message();
  }
}

// The family must be present and given as 999 or 0 is refused, an unknown top-level key is
// refused, and so are truncated JSON and a bare array.
TEST(FamilyJsonTest, RefusesBadDocuments) {
  for (const char* json :
       {R"({"family": 999, "records": [{"DECLANUM": 0}]})",
        R"({"family": 0, "records": [{"DECLANUM": 0}]})", R"({"records": [{"DECLANUM": 0}]})",
        R"({"family": 7, "records": [{"DECLANUM": 0}], "extra": 1})",
        R"({"family": 7, "records": [{"DECLANUM": 0}])", "[]"}) {
    EXPECT_FALSE(Parse(json).ok()) << json;
  }
}

}  // namespace
}  // namespace tribolex::shell
