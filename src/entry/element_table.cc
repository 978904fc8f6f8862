#include "entry/element_table.h"

#include <string>

#include "calc/family_loader.h"

namespace tribolex::entry {
namespace {

// The RENTA17.NDX key of a record.
std::string KeyOf(const store::Record& rec) {
  return ScopeKey(static_cast<int>(rec.GetNumber("RENTANUM").IntegerPart()),
                  std::to_string(rec.GetNumber("DECLANUM").IntegerPart()), rec.GetText("APARTADO"));
}

}  // namespace

std::string ScopeKey(int family, std::string_view declarant, std::string_view section) {
  std::string key = calc::FamilyKey(family);
  key += declarant.substr(0, 1);
  std::string_view code = section;
  while (!code.empty() && code.back() == ' ') code.remove_suffix(1);
  key += code;
  return key;
}

uint32_t ElementTable::Seek(std::string_view prefix) {
  area_.SetOrder(1);
  return area_.Seek(prefix) ? area_.RecNo() : 0;
}

Status ElementTable::TakeError() {
  Status s = area_.error();
  area_.ClearError();
  return s;
}

Status ElementTable::ForEach(std::string_view prefix,
                             const std::function<bool(uint32_t, const store::Record&)>& fn) {
  area_.ClearError();
  if (Seek(prefix) == 0) return TakeError();
  while (!area_.Eof()) {
    const store::Record& rec = area_.Get();
    if (KeyOf(rec).compare(0, prefix.size(), prefix) != 0) break;
    if (!fn(area_.RecNo(), rec)) break;
    area_.Skip();
  }
  return TakeError();
}

Status ElementTable::Read(uint32_t recno, store::Record* record) {
  area_.ClearError();
  area_.GoTo(recno);
  if (Status s = TakeError(); !s.ok()) return s;
  if (area_.Eof()) {
    return Status::NotFound(area_.alias() + ": no record " + std::to_string(recno));
  }
  *record = area_.Get();
  return Status::Ok();
}

Status ElementTable::Replace(uint32_t recno, const store::Record& record) {
  area_.GoTo(recno);
  if (!area_.RECLOCK(0)) return area_.error();
  Status s = area_.Write(record);
  area_.Unlock();
  return s;
}

Result<uint32_t> ElementTable::Add(const store::Record& record) {
  store::Table& table = area_.table();
  uint32_t recno = 0;
  Status failure;
  store::RetryEveryHalfSecond(0, wait_, [&] {
    if (Status s = table.UnlockRecordsExcept(0); !s.ok()) {
      failure = s;
      return store::Attempt::kFail;
    }
    Result<uint32_t> appended = table.Append(record);
    if (appended.ok()) {
      recno = *appended;
      return store::Attempt::kDone;
    }
    if (appended.status().IsLocked()) return store::Attempt::kRetry;
    failure = appended.status();
    return store::Attempt::kFail;
  });
  if (recno == 0) return failure;
  area_.Unlock();
  area_.GoTo(recno);
  return recno;
}

}  // namespace tribolex::entry
