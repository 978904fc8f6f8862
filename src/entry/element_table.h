#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/status.h"
#include "store/record.h"
#include "store/work_areas.h"

namespace tribolex::entry {

// The declaration table RENTA17 (its work area, order 1 = RENTA17.NDX, key
// str(RENTANUM,3)+str(DECLANUM,1)+APARTADO) as the income entry uses it:
// the records of one scope (family + declarant + section) in key order,
// deleted records hidden. Record numbers are 1-based; 0 means none. Moves
// the area's current record.
//
// Each write is made under the record's lock (RECLOCK/ADDREC waiting as
// long as needed) and the lock is released right after.
class ElementTable {
 public:
  // `wait` is the half-second wait of the lock retries (ends on a key).
  ElementTable(store::Area& area, store::WaitOrKey wait) : area_(area), wait_(std::move(wait)) {}

  store::Area& area() { return area_; }
  store::Record Blank() const { return store::Record(area_.table().schema_ptr()); }

  // First record of the scope whose key begins with `prefix`, or 0.
  uint32_t Seek(std::string_view prefix);
  // Visits the scope's records in key order; stops when fn returns false.
  // A read fault ends the walk and is returned.
  Status ForEach(std::string_view prefix,
                 const std::function<bool(uint32_t recno, const store::Record&)>& fn);
  // The record `recno`; NotFound when the table has no such record, read
  // faults pass through.
  Status Read(uint32_t recno, store::Record* record);
  // Locks record `recno`, writes `record` over it (deletion mark included)
  // and unlocks it.
  Status Replace(uint32_t recno, const store::Record& record);
  // Appends `record` (the append locks it: ADDREC and the filling in one
  // write, so the indexes are updated once), unlocks it, makes it current
  // and returns its number.
  Result<uint32_t> Add(const store::Record& record);

 private:
  // The area's fault since its last ClearError, cleared.
  Status TakeError();

  store::Area& area_;
  store::WaitOrKey wait_;
};

// The key prefix of a scope: str(family,3) + declarant digit + the section
// code without trailing blanks ("  7" "1" "A").
std::string ScopeKey(int family, std::string_view declarant, std::string_view section);

}  // namespace tribolex::entry
