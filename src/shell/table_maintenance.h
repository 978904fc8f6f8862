#pragma once

#include "platform/status.h"
#include "store/work_areas.h"

namespace tribolex::shell {

// Whole-table work on the data tables open in their slots (data_tables.h),
// shared by the maintenance screen and the batch command line.

// Takes the table lock of slots 2, 3, 4 and 5, in this order, one attempt
// each. False when another workstation holds one of them (or a record of
// one); every lock taken is then released again.
bool LockDataTables(store::WorkAreas& areas);

// The recovery after an abnormal end, under LockDataTables: rebuilds every
// index file of RENTEXTO, RENTA17 and LISTA17 from the records, then frees
// every family reservation (CARACTER two blanks on every LISTA17 record).
// The locks stay; slot 5 is left current.
Status RestoreIndexes(store::WorkAreas& areas);

}  // namespace tribolex::shell
