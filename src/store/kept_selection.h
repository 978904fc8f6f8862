#pragma once

#include "store/work_areas.h"

namespace tribolex::store {

// Uses other slots without changing the selected one as a side effect: the
// slot current when the object is made is current again when it ends, early
// returns included. The other way, next to WorkAreas::Select.
//
//   {
//     KeptSelection kept(areas);
//     Area& families = areas.Select(5);  // read on the side
//     ...
//   }  // the caller's slot is current again
class KeptSelection {
 public:
  explicit KeptSelection(WorkAreas& areas) : areas_(areas), slot_(areas.current_slot()) {}
  KeptSelection(const KeptSelection&) = delete;
  KeptSelection& operator=(const KeptSelection&) = delete;
  ~KeptSelection() { areas_.Select(slot_); }

  int slot() const { return slot_; }

 private:
  WorkAreas& areas_;
  int slot_;
};

}  // namespace tribolex::store
