#pragma once

#include "platform/status.h"
#include "store/work_areas.h"

namespace tribolex::lists {

// Deleting a family, under the table locks of the data tables: the header
// is first marked in use ("R "), then the items go, and the family's
// records last, all as one change of the family's journal. A deletion cut
// short is undone by the next holder of the family (or the next start), so
// the family is never shown without its items; deleting it again completes
// the work.

// Marks the header of `family` in use and deletes every RENTA17 item of
// the family.
Status DeleteFamilyItems(store::WorkAreas& areas, int family);

// Deletes every LISTA17 record of `family` (header last). The number stays
// taken for new families.
Status DeleteFamilyRecords(store::WorkAreas& areas, int family);

// Both steps in order, as one journalled change.
Status DeleteFamily(store::WorkAreas& areas, int family);

}  // namespace tribolex::lists
