#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "store/decimal.h"
#include "store/record.h"
#include "store/table.h"

namespace tribolex::shell {

// The rows of the tax-parameter table RENTABLA the income pages read: the
// module names of the objective-estimation activities (CLAVE "3") and the
// reduction coefficients of the agricultural product groups (CLAVE "7").
// The viewer and the filing files share them.

// Every row of `table`, deleted ones left out, in physical order.
Result<std::vector<store::Record>> ReadTaxParameters(store::Table& table);

// The names of the modules of an activity: the row "3" whose IAE is the
// epigraph key (the trimmed epigraph padded to 6; the groups 314, 315, 463
// and 468 as their three digits and "."), each module with a yield
// (IMPORTEm not 0) as MODULOm in 15 characters, run together. Empty
// without such a row.
std::string ModuleNames(const std::vector<store::Record>& rows, std::string_view epigraph);

// The reduction coefficient of each of the 16 product groups (element g)
// of an agricultural activity whose text is `text`: the activity's own
// text(55,5) for every group when character 33 is blank and 34 is "+",
// else the rows "7" in order, IMPORTE2 with own processing (character 33
// "+"), else IMPORTE1.
std::array<Decimal, 17> ReductionCoefficients(const std::vector<store::Record>& rows,
                                              std::string_view text);

}  // namespace tribolex::shell
