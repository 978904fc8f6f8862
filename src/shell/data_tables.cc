#include "shell/data_tables.h"

#include <string>
#include <utility>
#include <vector>

#include "base/text.h"

namespace tribolex::shell {

namespace fs = std::filesystem;

Status OpenDataTables(store::WorkAreas& areas, const fs::path& folder) {
  struct Slot {
    int slot;
    const char* table;
    const char* alias;
    std::vector<std::pair<const char*, const char*>> indexes;  // file, key ("#" numeric)
  };
  const Slot slots[] = {
      {kSlotTexto, "RENTEXTO", "TEXTO", {{"RENTEXTO.NDX", "CLAVE"}}},
      {kSlotRenta,
       "RENTA17",
       "RENTA17",
       {{"RENTA17.NDX", "str(RENTANUM,3)+str(DECLANUM,1)+APARTADO"},
        {"IMPRE17.NDX", "str(RENTANUM,3)+APARTADO+str(DECLANUM,1)"},
        {"PATRI17.NDX", "str(RENTANUM,3)+str(DECLANUM,1)+CLAVE"}}},
      {kSlotTabla, "RENTABLA", "RENTABLA", {}},
      {kSlotLista, "LISTA17", "LISTA17", {{"LISTA17.NDX", "#RENTANUM"}}},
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
    if (!opened.ok()) return opened;
  }
  areas.Select(kSlotLista);
  return Status::Ok();
}

int FamilyCounterOf(std::string_view texto) {
  int counter = 0;
  for (size_t i = 60; i < 63 && i < texto.size(); ++i) {
    if (texto[i] >= '0' && texto[i] <= '9') counter = counter * 10 + (texto[i] - '0');
  }
  return counter;
}

std::string WithFamilyCounter(std::string texto, int family) {
  if (texto.size() < 63) texto.resize(63, ' ');
  texto.replace(60, 3, Str(family, 3));
  return texto;
}

}  // namespace tribolex::shell
