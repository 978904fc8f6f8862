#include "calc/family_data.h"

#include <algorithm>
#include <utility>

namespace tribolex::calc {

FamilyData::FamilyData(std::vector<store::Record> lista, std::vector<store::Record> renta) {
  for (store::Record& r : lista) {
    if (!r.deleted()) lista_.push_back(std::move(r));
  }
  // DECLANUM located once per table structure, not by name per record.
  const store::Schema* schema = nullptr;
  int declanum = -1;
  for (store::Record& r : renta) {
    if (r.deleted()) continue;
    if (&r.schema() != schema) {
      schema = &r.schema();
      declanum = schema->IndexOf("DECLANUM");
    }
    const int64_t d = declanum < 0 ? 0 : r.GetNumber(declanum).IntegerPart();
    if (d < 0 || d > 9) continue;
    elements_[d].push_back(std::move(r));
  }
  // By section code, equal codes in physical order: the bytes of the field
  // compare as the index key does, located once rather than by name per pair.
  for (auto& group : elements_) {
    if (group.size() < 2) continue;
    const store::Schema& schema = group.front().schema();
    const int field = schema.IndexOf("APARTADO");
    if (field < 0) continue;
    const size_t offset = schema.field(field).offset;
    const size_t length = schema.field(field).length;
    std::stable_sort(group.begin(), group.end(),
                     [offset, length](const store::Record& a, const store::Record& b) {
                       return a.bytes().compare(offset, length, b.bytes(), offset, length) < 0;
                     });
  }
  if (const store::Record* h = Header()) {
    rentanum_ = static_cast<int>(h->GetNumber("RENTANUM").IntegerPart());
  } else if (!lista_.empty()) {
    rentanum_ = static_cast<int>(lista_.front().GetNumber("RENTANUM").IntegerPart());
  }
}

const store::Record* FamilyData::Declarant(int d) const {
  for (const store::Record& r : lista_) {
    if (r.GetNumber("DECLANUM").IntegerPart() == d) return &r;
  }
  return nullptr;
}

store::Record* FamilyData::MutableDeclarant(int d) {
  return const_cast<store::Record*>(std::as_const(*this).Declarant(d));
}

const std::vector<store::Record>& FamilyData::Elements(int d) const {
  static const std::vector<store::Record> kNone;
  return d >= 0 && d <= 9 ? elements_[d] : kNone;
}

std::string FamilyData::MMENUDECLA() const {
  const store::Record* h = Header();
  if (h == nullptr) return "1";
  std::string list = h->GetText("CONYUCLA") == "+" ? "012" : "1";
  for (int n = 1; n <= 6; ++n) {
    if (h->GetText("HIJO" + std::to_string(n) + "CLA") == "+")
      list += static_cast<char>('0' + n + 2);
  }
  return list;
}

}  // namespace tribolex::calc
