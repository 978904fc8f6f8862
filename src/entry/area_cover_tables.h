#pragma once

#include <memory>

#include "entry/cover_tables.h"
#include "shell/family_change.h"
#include "store/work_areas.h"

namespace tribolex::entry {

// The cover page's tables in the session's numbered slots: LISTA17 in slot
// 5 (active order LISTA17.NDX) and RENTEXTO in slot 2 (order RENTEXTO.NDX).
// Record locks are those of the slots, so they conflict with other
// workstations and are released by the slot's next lock or Unlock.
class AreaCoverTables : public CoverTables {
 public:
  explicit AreaCoverTables(store::WorkAreas& areas) : areas_(areas) {}

  void ShowDeleted(bool on) override;
  store::Record BlankRecord() override;
  Status Read(uint32_t recno, store::Record* record) override;
  Status Write(uint32_t recno, const store::Record& record) override;
  Result<uint32_t> Append(const store::Record& record) override;
  Result<uint32_t> FindDeclarant(int number, int digit) override;
  Result<bool> FamilyExists(int number) override;
  Result<int> HighestFamily() override;
  Status ReserveFamily(int number) override;
  Status LockCounter() override;
  Result<int> ReadCounter() override;
  Status WriteCounter(int number) override;
  Status UnlockCounter() override;
  Result<std::vector<std::string>> TextPage(const std::string& group, int page) override;
  Status BeginSave(int number) override;
  Status EndSave(bool commit) override;
  Status UnlockAll() override;
  Status Flush() override;

 private:
  store::Area& Families();
  store::Area& Texts();

  store::WorkAreas& areas_;
  std::unique_ptr<shell::FamilyChange> change_;
};

}  // namespace tribolex::entry
