#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/date.h"
#include "calc/family_data.h"
#include "family_fixture.h"  // readable amounts in failures
#include "store/decimal.h"
#include "store/record.h"

namespace tribolex::calc::testing {

// A family's families-table records with the fields the minimums and the
// stored results read: the header (declarant 0) and declarant records, the
// children HIJOn* and other relatives OTROn* on the header.
class Household {
 public:
  static std::shared_ptr<const store::Schema> Schema();

  // The header and declarant 1, community `comunidad`, taxpayer born on
  // `birth` (an empty date leaves the field blank).
  explicit Household(int comunidad = 12, Date birth = {1970, 6, 15});

  store::Record& header() { return records_[0]; }
  // Declarant d's record, added on first use.
  store::Record& Declarant(int d);

  Household& Spouse(Date birth, std::string dis = "");
  Household& Child(int n, std::string cla, std::string fam, Date birth, std::string con,
                   std::string dis = "", Date death = {}, Date adoption = {});
  Household& Relative(int n, std::string fam, Date birth, std::string con, int red,
                      std::string dis = "", Date death = {});

  FamilyData Build(std::vector<store::Record> elements = {}) const;

 private:
  std::vector<store::Record> records_;
};

}  // namespace tribolex::calc::testing
