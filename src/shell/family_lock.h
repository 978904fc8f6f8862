#pragma once

#include <string>
#include <vector>

#include "platform/status.h"
#include "store/work_areas.h"

namespace tribolex::shell {

// How LockFamily waits for another holder.
enum class FamilyWait {
  kOnce,   // one attempt (the family prompt)
  kBatch,  // a family open at a workstation is refused at once; a change
           // by another batch command is waited for (up to kBatchWaitSeconds)
};
inline constexpr double kBatchWaitSeconds = 60;

// Takes the exclusion of `family` (1..998, existing or not yet): the group
// lock of the family number on LISTA17 (slot 5). Every change of a family's
// records is made under it, and a workstation holds it for as long as the
// family is open (the "R " mark of the header), so the reservation lives
// exactly as long as its holder runs.
//
// A header marked "R " while the exclusion is free is a reservation whose
// holder no longer runs: *stale (when given) is set and the caller takes it
// over. Once held, an interrupted change of the family is rolled back
// (RollBackFamily), with a line in *notices.
//
// Locked with the message "family N is open at a workstation (reserved)"
// when a workstation holds the family, or "family N is being changed by
// another process" when kBatch waited in vain.
Status LockFamily(store::WorkAreas& areas, int family, FamilyWait wait, bool* stale,
                  std::vector<std::string>* notices);
void UnlockFamily(store::WorkAreas& areas, int family);

// A workstation opens a family: the exclusion, taken once and kept while
// the family is open, then the test-and-set of the mark under the header's
// lock (one attempt): CARACTER must be two blanks, or "R " left by a holder
// that no longer runs (*stale set), and becomes "R ". Locked when refused;
// NotFound when the family has no header.
Status ReserveFamily(store::WorkAreas& areas, int family, bool* stale,
                     std::vector<std::string>* notices);
// Closes it: the mark back to blanks, the locks and the exclusion released.
Status ReleaseFamily(store::WorkAreas& areas, int family, uint32_t header_recno);

// The exclusion of one family for a scope (batch commands).
class FamilyLockScope {
 public:
  FamilyLockScope(store::WorkAreas& areas, int family) : areas_(areas), family_(family) {}
  ~FamilyLockScope() {
    if (held_) UnlockFamily(areas_, family_);
  }
  FamilyLockScope(const FamilyLockScope&) = delete;
  FamilyLockScope& operator=(const FamilyLockScope&) = delete;
  Status Lock(FamilyWait wait, bool* stale, std::vector<std::string>* notices) {
    Status s = LockFamily(areas_, family_, wait, stale, notices);
    held_ = s.ok();
    return s;
  }

 private:
  store::WorkAreas& areas_;
  int family_;
  bool held_ = false;
};

// Rolls back every interrupted family change of the folder whose family
// no one holds (journals FAMnnn.JNL beside LISTA17); a line per family in
// *notices. Run when the data tables are opened.
Status RecoverFamilies(store::WorkAreas& areas, std::vector<std::string>* notices);

// The notice of a reservation taken over, for stderr.
std::string StaleReservationNotice(int family);

}  // namespace tribolex::shell
