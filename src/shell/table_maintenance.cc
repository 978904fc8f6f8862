#include "shell/table_maintenance.h"

#include "shell/data_tables.h"

namespace tribolex::shell {

bool LockDataTables(store::WorkAreas& areas) {
  for (int slot : {kSlotTexto, kSlotRenta, kSlotTabla, kSlotLista}) {
    if (!areas.Select(slot).FILLOCK(-1)) {
      areas.UnlockAll();
      return false;
    }
  }
  return true;
}

Status RestoreIndexes(store::WorkAreas& areas) {
  for (int slot : {kSlotTexto, kSlotRenta, kSlotLista}) {
    if (Status s = areas.Select(slot).Reindex(); !s.ok()) return s;
  }
  store::Area& lista = areas.Select(kSlotLista);
  const int order = lista.order();
  const bool show = lista.show_deleted();
  lista.SetOrder(0);
  lista.set_show_deleted(true);  // a deleted header recalled later must not come back reserved
  Status result = Status::Ok();
  for (lista.GoTop(); !lista.Eof() && result.ok(); lista.Skip()) {
    if (lista.Get().GetText("CARACTER") != "  ") result = lista.Replace("CARACTER", "  ");
  }
  if (result.ok() && !lista.error().ok()) result = lista.error();
  lista.set_show_deleted(show);
  lista.SetOrder(order);
  lista.GoTop();
  return result;
}

}  // namespace tribolex::shell
