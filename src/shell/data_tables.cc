#include "shell/data_tables.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "shell/table_replacement.h"

namespace tribolex::shell {

namespace fs = std::filesystem;

Status OpenDataTables(store::WorkAreas& areas, const fs::path& folder) {
  if (Status s = FinishPendingReplacement(folder); !s.ok()) return s;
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

std::string FamilyKey(int family) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%3d", family);
  return buf;
}

}  // namespace tribolex::shell
