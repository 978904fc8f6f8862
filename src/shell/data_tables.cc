#include "shell/data_tables.h"

#include <string>
#include <utility>
#include <vector>

#include "shell/table_replacement.h"
#include "shipped/shipped_files.h"
#include "store/table.h"

namespace tribolex::shell {

namespace fs = std::filesystem;

namespace {

// A data table must hold every field of the structure the program ships,
// with its kind: a field descriptor renamed or retyped would otherwise read
// as blanks and give a wrong result without a word.
Status CheckStructure(store::Table& table, std::string_view template_name) {
  const shipped::ShippedFile* shipped = shipped::FindShippedFile(template_name);
  if (shipped == nullptr) return Status::Ok();
  const std::string_view image(reinterpret_cast<const char*>(shipped->bytes.data()),
                               shipped->bytes.size());
  auto wanted = store::ParseDbfHeader(image, image.size(), std::string(template_name));
  if (!wanted.ok()) return wanted.status();
  const store::Schema& have = table.schema();
  for (int i = 0; i < wanted->schema->field_count(); ++i) {
    const store::FieldDef& f = wanted->schema->field(i);
    const int at = have.IndexOf(f.name);
    const std::string name = table.path().filename().string();
    if (at < 0) return Status::Corruption(name + ": the table has no field " + f.name);
    if (have.field(at).type != f.type) {
      return Status::Corruption(name + ": field " + f.name + " is of kind " +
                                std::string(1, static_cast<char>(have.field(at).type)) + ", not " +
                                std::string(1, static_cast<char>(f.type)));
    }
  }
  return Status::Ok();
}

}  // namespace

Status OpenDataTables(store::WorkAreas& areas, const fs::path& folder) {
  if (Status s = FinishPendingReplacement(folder); !s.ok()) return s;
  struct Slot {
    int slot;
    const char* table;
    const char* alias;
    std::vector<std::pair<const char*, const char*>> indexes;  // file, key ("#" numeric)
    const char* structure;  // the shipped template it must match, or null
  };
  const Slot slots[] = {
      {kSlotTexto, "RENTEXTO", "TEXTO", {{"RENTEXTO.NDX", "CLAVE"}}, nullptr},
      {kSlotRenta,
       "RENTA17",
       "RENTA17",
       {{"RENTA17.NDX", "str(RENTANUM,3)+str(DECLANUM,1)+APARTADO"},
        {"IMPRE17.NDX", "str(RENTANUM,3)+APARTADO+str(DECLANUM,1)"},
        {"PATRI17.NDX", "str(RENTANUM,3)+str(DECLANUM,1)+CLAVE"}},
       "RENTA17.RES"},
      {kSlotTabla, "RENTABLA", "RENTABLA", {}, nullptr},
      {kSlotLista, "LISTA17", "LISTA17", {{"LISTA17.NDX", "#RENTANUM"}}, "LISTA17.RES"},
  };
  for (const Slot& slot : slots) {
    std::vector<store::IndexFile> indexes;
    for (const auto& [file, key] : slot.indexes) {
      Result<store::IndexSpec> key_def =
          key[0] == '#' ? Result<store::IndexSpec>(store::IndexSpec::Numeric(key + 1))
                        : store::IndexSpec::Parse(key);
      if (!key_def.ok()) return key_def.status();
      indexes.push_back({file, *key_def});  // beside the table
    }
    const fs::path table = folder / (std::string(slot.table) + ".DBF");
    std::error_code ec;
    if (!fs::exists(table, ec)) return Status::NotFound(table.filename().string() + " no existe");
    Status opened = areas.Use(slot.slot, table, slot.alias, indexes);
    if (opened.ok() && slot.structure != nullptr) {
      opened = CheckStructure(areas.Select(slot.slot).table(), slot.structure);
    }
    if (!opened.ok()) return opened;
  }
  areas.Select(kSlotLista);
  return Status::Ok();
}

}  // namespace tribolex::shell
