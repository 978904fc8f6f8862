/*
 * Builds the exclusion of a family from LISTA17's group lock on the family number, together with
 * the "R " mark in the header's CARACTER field that shows a workstation has the family open.
 * LockFamily takes the group lock, rolls back any journal a change left, and then reports whether
 * an "R " mark remains. ReserveFamily adds a test-and-set of that mark under the header's record
 * lock, and ReleaseFamily clears the mark and drops every lock. RecoverFamilies walks the folder's
 * journals when the tables are opened.
 */
#include "shell/family_lock.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "shell/data_tables.h"
#include "shell/family_change.h"

namespace tribolex::shell {
namespace {

namespace fs = std::filesystem;

// The header's CARACTER mark as stored now ("" when the family has none).
std::string Mark(store::Area& lista, int family) {
  std::string mark;
  // The failed-seek error is cleared so that it does not stay on the area for the next call.
  if (lista.Seek(Decimal::FromInt(family))) mark = lista.Get().GetText("CARACTER");
  lista.ClearError();
  return mark;
}

std::string Reserved(int family) {
  return "family " + std::to_string(family) + " is open at a workstation (reserved)";
}

}  // namespace

std::string StaleReservationNotice(int family) {
  return "family " + std::to_string(family) +
         ": reservation of a workstation that no longer runs taken over";
}

Status LockFamily(store::WorkAreas& areas, int family, FamilyWait wait, bool* stale,
                  std::vector<std::string>* notices) {
  store::Area& lista = areas.Select(kSlotLista);
  store::Table& table = lista.table();
  const auto until =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(kBatchWaitSeconds);
  while (true) {
    Status s = table.TryLockGroup(static_cast<uint32_t>(family));
    if (s.ok()) break;
    // Errors other than a busy lock are returned at once.
    if (!s.IsLocked()) return s;
    if (wait == FamilyWait::kOnce) return Status::Locked(Reserved(family));
    // A header marked "R " belongs to an open workstation, which holds the family with no time
    // limit, so waiting for it is pointless. Any other holder is polled every 20 ms for up to
    // kBatchWaitSeconds.
    if (Mark(lista, family).starts_with("R")) return Status::Locked(Reserved(family));
    if (std::chrono::steady_clock::now() > until) {
      return Status::Locked("family " + std::to_string(family) +
                            " is being changed by another process");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // If the rollback fails, the exclusion is released, so the caller is never left holding it.
  if (Status s = RollBackFamily(areas, family, notices); !s.ok()) {
    UnlockFamily(areas, family);
    return s;
  }
  // The mark is read after the rollback, which may have restored the header. With the exclusion
  // now held here, an "R " mark has no running holder.
  if (stale != nullptr) *stale = Mark(areas.Select(kSlotLista), family).starts_with("R");
  return Status::Ok();
}

void UnlockFamily(store::WorkAreas& areas, int family) {
  (void)areas.Select(kSlotLista).table().UnlockGroup(static_cast<uint32_t>(family));
}

Status ReserveFamily(store::WorkAreas& areas, int family, bool* stale,
                     std::vector<std::string>* notices) {
  bool left = false;
  if (Status s = LockFamily(areas, family, FamilyWait::kOnce, &left, notices); !s.ok()) return s;
  store::Area& a = areas.Select(kSlotLista);
  Status s;
  if (!a.Seek(Decimal::FromInt(family))) {
    s = a.error().ok() ? Status::NotFound("family " + std::to_string(family) + " does not exist")
                       : a.error();
  } else if (!a.RECLOCK(-1)) {  // one attempt
    s = a.error().ok() ? Status::Locked(Reserved(family)) : a.error();
  } else if (a.Get().GetText("CARACTER") != "  " && !left) {
    s = Status::Locked(Reserved(family));
  } else {
    s = a.Replace("CARACTER", "R ");
  }
  a.ClearError();
  // On any refusal, both the header's record lock and the exclusion are released.
  if (!s.ok()) {
    a.Unlock();
    UnlockFamily(areas, family);
    return s;
  }
  if (stale != nullptr) *stale = left;
  return Status::Ok();
}

Status ReleaseFamily(store::WorkAreas& areas, int family, uint32_t header_recno) {
  store::Area& lista = areas.Select(kSlotLista);
  lista.GoTo(header_recno);
  Status s;
  // The mark is cleared only when the header record exists and locks. The locks and the exclusion
  // are released in every case.
  if (!lista.Eof() && lista.RECLOCK(0)) s = lista.Replace("CARACTER", "  ");
  lista.ClearError();
  areas.UnlockAll();
  UnlockFamily(areas, family);
  return s;
}

Status RecoverFamilies(store::WorkAreas& areas, std::vector<std::string>* notices) {
  const fs::path folder = areas.Select(kSlotLista).table().path().parent_path();
  std::error_code ec;
  std::vector<int> families;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    // Only "FAM", three digits and ".JNL" are accepted. The first non-digit from index 3 must be
    // the dot at index 6, so FAM012.JNL gives family 12.
    if (name.size() == 10 && name.starts_with("FAM") && name.ends_with(".JNL") &&
        name.find_first_not_of("0123456789", 3) == 6) {
      families.push_back(std::stoi(name.substr(3, 3)));
    }
  }
  if (ec) return Status::IOError(folder.string() + ": " + ec.message());
  for (int family : families) {
    store::Table& table = areas.Select(kSlotLista).table();
    // A family whose group lock this process holds has its change in progress here, so it is left
    // alone.
    if (table.HoldsGroupLock(static_cast<uint32_t>(family))) continue;
    // A busy lock means another holder, whose own LockFamily will roll the journal back.
    if (!table.TryLockGroup(static_cast<uint32_t>(family)).ok()) continue;  // its holder is at it
    Status s = RollBackFamily(areas, family, notices);
    UnlockFamily(areas, family);
    if (!s.ok()) return s;
  }
  areas.Select(kSlotLista);
  return Status::Ok();
}

}  // namespace tribolex::shell
