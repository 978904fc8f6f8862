#pragma once

#include "platform/status.h"
#include "store/work_areas.h"

namespace tribolex::lists {

// Deleting a family, under the table locks of the data tables, in an order
// that a crash cannot turn into a family shown without its items: the
// header is first marked in use ("R "), so that no workstation opens it,
// then the items go, and the family's records last. A deletion cut short
// leaves the family whole in LISTA17 and marked in use; after the recovery
// ("Restaurar Indices") deleting it again completes the work.

// Marks the header of `family` in use and deletes every RENTA17 item of
// the family.
Status DeleteFamilyItems(store::WorkAreas& areas, int family);

// Deletes every LISTA17 record of `family` (header last). The number stays
// taken for new families.
Status DeleteFamilyRecords(store::WorkAreas& areas, int family);

// Both steps in order.
Status DeleteFamily(store::WorkAreas& areas, int family);

}  // namespace tribolex::lists
