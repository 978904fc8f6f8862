/*
 * Deletes one family from both data tables as a single journalled change. DeleteFamily first rolls
 * back any deletion left half done, then opens a shell::FamilyChange. Within it, DeleteFamilyItems
 * marks the LISTA17 header "R " and removes the RENTA17 items, and DeleteFamilyRecords removes the
 * LISTA17 records. The change is committed only when every step succeeded. Record numbers are
 * gathered before anything is deleted, and InOrder gives each slot back its active order, at the
 * top.
 */
#include "lists/family_delete.h"

#include <cstdint>
#include <vector>

#include "shell/data_tables.h"
#include "shell/family_change.h"
#include "store/decimal.h"

namespace tribolex::lists {
namespace {

// A record belongs to the family when its RENTANUM equals the family number as a Decimal.
bool OfFamily(const store::Record& r, int family) {
  return r.GetNumber("RENTANUM") == Decimal::FromInt(family);
}

// Records of `family` in physical order, the header (DECLANUM 0) last.
std::vector<uint32_t> FamilyRecords(store::Area& a, int family, bool header_last) {
  // Record numbers are gathered first, so the deletion loop works on a fixed list rather than on a
  // cursor that moves while records are deleted.
  std::vector<uint32_t> records;
  uint32_t header = 0;
  a.SetOrder(0);
  for (a.GoTop(); !a.Eof(); a.Skip()) {
    if (!OfFamily(a.Get(), family)) continue;
    // With header_last, only the first DECLANUM 0 record is held back and appended after the
    // others. Without it, as for the items, every record keeps its physical place.
    if (header_last && header == 0 && a.Get().GetNumber("DECLANUM") == Decimal()) {
      header = a.RecNo();
    } else {
      records.push_back(a.RecNo());
    }
  }
  if (header != 0) records.push_back(header);
  return records;
}

Status DeleteRecords(store::Area& a, const std::vector<uint32_t>& records) {
  for (uint32_t recno : records) {
    a.GoTo(recno);
    // The first failed delete ends the loop and leaves the earlier records deleted. DeleteFamily
    // then skips Commit, so the journal change stays open.
    if (Status s = a.Delete(); !s.ok()) return s;
  }
  // Once every delete has succeeded, any error the area recorded meanwhile is still returned.
  return a.error();
}

// Runs `work` on the slot with its active order kept.
template <typename Work>
Status InOrder(store::Area& a, Work work) {
  const int order = a.order();
  Status s = work();
  // The order and top position are restored even when `work` failed.
  a.SetOrder(order);
  a.GoTop();
  return s;
}

}  // namespace

Status DeleteFamilyItems(store::WorkAreas& areas, int family) {
  store::Area& lista = areas.Select(shell::kSlotLista);
  // Without a header for the family, the seek error is cleared and NotFound is returned before
  // anything is changed.
  if (!lista.Seek(Decimal::FromInt(family))) {
    lista.ClearError();
    return Status::NotFound("familia " + std::to_string(family));
  }
  // The header is marked "R " before any item goes, so a run cut short leaves a marked header
  // behind.
  if (Status s = lista.Replace("CARACTER", "R "); !s.ok()) return s;
  store::Area& renta = areas.Select(shell::kSlotRenta);
  return InOrder(renta, [&] { return DeleteRecords(renta, FamilyRecords(renta, family, false)); });
}

Status DeleteFamilyRecords(store::WorkAreas& areas, int family) {
  store::Area& lista = areas.Select(shell::kSlotLista);
  return InOrder(lista, [&] { return DeleteRecords(lista, FamilyRecords(lista, family, true)); });
}

Status DeleteFamily(store::WorkAreas& areas, int family) {
  // A deletion cut short before is undone first, so that the journal below
  // holds the family whole.
  if (Status s = shell::RollBackFamily(areas, family, nullptr); !s.ok()) return s;
  // Begin comes before any change. Commit is reached only when both deletion steps succeeded.
  shell::FamilyChange change(areas, family);
  Status s = change.Begin();
  if (s.ok()) s = DeleteFamilyItems(areas, family);
  if (s.ok()) s = DeleteFamilyRecords(areas, family);
  if (s.ok()) s = change.Commit();
  return s;
}

}  // namespace tribolex::lists
