#include "calc/office_loader.h"

#include <string>
#include <string_view>
#include <utility>

namespace tribolex::calc {
namespace {

constexpr int kMaxDigits = 4;

// The RENTANUM field of `table`, checked to be a small whole number.
Result<store::FieldDef> NumberField(const store::Table& table) {
  const int index = table.schema().IndexOf("RENTANUM");
  if (index < 0) return Status::Corruption(table.path().string() + ": no field RENTANUM");
  const store::FieldDef& def = table.schema().field(index);
  if (def.type != store::FieldType::kNumeric || def.decimals != 0 || def.length > kMaxDigits) {
    return Status::Corruption(table.path().string() +
                              ": RENTANUM is not a whole number of at most " +
                              std::to_string(kMaxDigits) + " digits");
  }
  return def;
}

// The number stored right-aligned in `field` ("  7"), or 0 when the field
// holds anything else (blank, leading zeros, signs, other characters), which
// is what comparing with the formatted number would reject.
int ParseNumber(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  if (i == field.size() || field[i] < '1' || field[i] > '9') return 0;
  int n = 0;
  for (; i < field.size(); ++i) {
    if (field[i] < '0' || field[i] > '9') return 0;
    n = n * 10 + (field[i] - '0');
  }
  return n;
}

struct Group {
  std::vector<store::Record> lista;
  std::vector<uint32_t> recnos;
  std::vector<store::Record> renta;
};

}  // namespace

Result<std::vector<StoredFamily>> LoadOffice(store::Table& lista, store::Table& renta) {
  Result<store::FieldDef> lista_field = NumberField(lista);
  if (!lista_field.ok()) return lista_field.status();
  Result<store::FieldDef> renta_field = NumberField(renta);
  if (!renta_field.ok()) return renta_field.status();

  // Group of each family number, -1 while it has no families-table record.
  std::vector<int> group_of(1, -1);
  for (int d = 0; d < kMaxDigits; ++d) group_of.resize(group_of.size() * 10, -1);
  std::vector<Group> groups;

  // Each table is read whole into one block that its records share.
  Result<store::RecordBlock> lista_block = lista.ReadAll();
  if (!lista_block.ok()) return lista_block.status();
  const store::FieldDef lf = *lista_field;
  for (uint32_t recno = 1; recno <= lista_block->count(); ++recno) {
    const std::string_view bytes = lista_block->bytes(recno);
    if (bytes[0] == '*') continue;
    const int n = ParseNumber(bytes.substr(lf.offset, lf.length));
    if (n == 0) continue;
    if (group_of[n] < 0) {
      group_of[n] = static_cast<int>(groups.size());
      groups.emplace_back();
    }
    Group& g = groups[group_of[n]];
    g.lista.push_back(lista_block->Get(recno));
    g.recnos.push_back(recno);
  }

  Result<store::RecordBlock> renta_block = renta.ReadAll();
  if (!renta_block.ok()) return renta_block.status();
  if (!groups.empty()) {
    const size_t expected = renta_block->count() / groups.size() + 1;
    for (Group& g : groups) g.renta.reserve(expected + expected / 4);
  }
  const store::FieldDef rf = *renta_field;
  for (uint32_t recno = 1; recno <= renta_block->count(); ++recno) {
    const std::string_view bytes = renta_block->bytes(recno);
    if (bytes[0] == '*') continue;
    const int n = ParseNumber(bytes.substr(rf.offset, rf.length));
    if (n == 0 || group_of[n] < 0) continue;
    groups[group_of[n]].renta.push_back(renta_block->Get(recno));
  }

  std::vector<StoredFamily> office;
  office.reserve(groups.size());
  for (int index : group_of) {
    if (index < 0) continue;
    Group& g = groups[index];
    office.push_back(
        StoredFamily{FamilyData(std::move(g.lista), std::move(g.renta)), std::move(g.recnos)});
  }
  return office;
}

}  // namespace tribolex::calc
