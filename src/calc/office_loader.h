#pragma once

#include <vector>

#include "calc/family_loader.h"
#include "platform/status.h"
#include "store/table.h"

namespace tribolex::calc {

// Reads every family of the office in one scan of the families table `lista`
// (LISTA17) and one of the declaration table `renta` (RENTA17), grouping the
// records by RENTANUM. The result holds one StoredFamily per family number
// that has a live record in `lista`, in ascending number order, each the same
// as LoadFamily gives for that number: deleted records left out, physical
// order, the families-table record numbers kept. Elements of numbers without
// a family record are ignored, as are records whose RENTANUM is not a
// positive whole number as the field stores it. Corruption when a table has
// no RENTANUM field of at most 4 digits without decimals; read errors pass
// through. The records of each table share one block of memory, held until
// the last of them goes (a record copies its bytes when changed).
Result<std::vector<StoredFamily>> LoadOffice(store::Table& lista, store::Table& renta);

}  // namespace tribolex::calc
