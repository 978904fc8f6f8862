#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "store/record.h"

namespace tribolex::shell {

// One family as the batch commands exchange it: its families-table records
// (the header, DECLANUM 0, first) and its declaration-table elements.
//
// JSON shape, keys being the tables' field names:
//   {"family": 7,
//    "records": [{"DECLANUM": 0, "DECLANOM": "GARCIA LOPEZ JUAN", ...}, ...],
//    "elements": [{"DECLANUM": 1, "APARTADO": "A ", "ELEMENTO": 1,
//                  "VALOR4": 30000.00, ...}]}
// A field left out is blank. Dates are "YYYY-MM-DD"; texts are UTF-8 and are
// padded to the field width; logicals are true/false.
struct FamilyDocument {
  int family = 0;
  std::vector<store::Record> records;
  std::vector<store::Record> elements;
};

// Validates every value against its field's kind and width before building
// any record; the first fault is returned with the record and field named
// ("records[2].DECLANOM: ..."). RENTANUM is set from "family".
Result<FamilyDocument> ParseFamilyDocument(std::string_view json,
                                           const std::shared_ptr<const store::Schema>& families,
                                           const std::shared_ptr<const store::Schema>& elements);

// The inverse: every field that is not blank, texts without trailing blanks.
std::string FamilyDocumentToJson(const FamilyDocument& doc);

}  // namespace tribolex::shell
