#include "calc/family_loader.h"

#include <optional>
#include <string>
#include <utility>

#include "base/text.h"

namespace tribolex::calc {
namespace {

// The records of `table` whose RENTANUM is `number`, compared on the stored
// characters of the field.
Status Collect(store::Table& table, int number, std::vector<store::Record>* records,
               std::vector<uint32_t>* recnos) {
  const store::Schema& schema = table.schema();
  const int field = schema.IndexOf("RENTANUM");
  if (field < 0) {
    return Status::Corruption(table.path().string() + ": no field RENTANUM");
  }
  const store::FieldDef& def = schema.field(field);
  const std::optional<std::string> key =
      store::FormatNumeric(Decimal::FromInt(number), def.length, def.decimals);
  if (!key) return Status::InvalidArgument("family number " + std::to_string(number));
  Status damaged;
  Status scanned = table.Scan([&](uint32_t recno, std::string_view bytes) {
    if (bytes[0] != '*' && bytes.substr(def.offset, def.length) == *key) {
      records->emplace_back(table.schema_ptr(), std::string(bytes));
      if (recnos != nullptr) recnos->push_back(recno);
      damaged = records->back().CheckNumbers(table.path().filename().string() + " record " +
                                             std::to_string(recno));
    }
    return damaged.ok();
  });
  return scanned.ok() ? damaged : scanned;
}

}  // namespace

Result<StoredFamily> LoadFamily(store::Table& lista, store::Table& renta, int number) {
  std::vector<store::Record> people;
  std::vector<uint32_t> recnos;
  if (Status st = Collect(lista, number, &people, &recnos); !st.ok()) return st;
  if (people.empty()) {
    return Status::NotFound(lista.path().string() + ": no family " + std::to_string(number));
  }
  std::vector<store::Record> elements;
  if (Status st = Collect(renta, number, &elements, nullptr); !st.ok()) return st;
  return StoredFamily{FamilyData(std::move(people), std::move(elements)), std::move(recnos)};
}

std::string FamilyKey(int family) { return Str(family, 3); }

}  // namespace tribolex::calc
