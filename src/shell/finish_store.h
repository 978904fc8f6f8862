#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "store/record.h"
#include "store/work_areas.h"

namespace tribolex::shell {

// Writing the results of the income-tax finishing to the families table,
// shared by the "Acabar" screen and the batch `calc --finish`.

// Writes the fields in which each record of `after` differs from the same
// record of `before` (the families-table records of one family as loaded,
// and as calc::FinishIncomeReturns left them) to the record `recnos[i]` of
// `lista`, each under its record lock (RECLOCK(lock_wait)). Only those
// fields are written, so a mark or field another routine changed since the
// family was loaded is kept. When a lock cannot be had (held by another
// workstation and the wait given up) or a write fails, the records already
// written get their former fields back and the error is returned: the table
// is then as it was. The slot's locks are released at the end.
Status StoreFinishedRecords(store::Area& lista, const std::vector<store::Record>& before,
                            const std::vector<store::Record>& after,
                            const std::vector<uint32_t>& recnos, double lock_wait = 0);

// The family's filing choice on its header record `header` of `lista`,
// under the record's lock: ELEDECLAR := `choice` ("I", "S", "C", or " " for
// unfinished) and SUSPENDE := `suspende`.
Status StoreFinishChoice(store::Area& lista, uint32_t header, std::string_view choice,
                         std::string_view suspende = " ", double lock_wait = 0);

}  // namespace tribolex::shell
