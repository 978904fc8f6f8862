#pragma once

#include <string_view>

#include "calc/family_data.h"
#include "calc/liquidation.h"
#include "calc/wealth_scale.h"
#include "store/record.h"

namespace tribolex::calc {

// The wealth-tax computation of one declarant. The wealth tax has no joint
// return: items of declarant 0 (held in common) count half for each spouse.
// A wealth liquidation is F_REDCALPA followed by F_PATINGRE
// (LiquidateWealth in liquidate.h runs both).

// MCATALAN of declarant `d`: the COMUNIDAD of its record when 1..17, else 0.
// A record with community 0 (a child's record carries none) takes the family
// record's community.
int WealthCommunity(const FamilyData& family, int d);

// F_ACUMPATR: adds one group of items of the same stored key (`count`
// records from `group`), each round(share x VALOR), to the key's slot and
// flags the key in A_CLAVE; key "A " items with "H" at position 2 of TEXTO
// (habitual dwelling) also add to MSUMVIVHAB. A key that is not a wealth
// key is ignored.
void F_ACUMPATR(const store::Record* const* group, int count, Decimal share, WealthLiquidation& wl);

// F_REDCALPA: zeroes the liquidation and accumulates the items of the
// declarant digits in `declarants` (common items of declarant 0 at 0.50 for
// declarants 1 and 2 of a couple, then the own items at 1); reads MBIENEXTR,
// MCATALAN and MPATRIDIS from the last declarant's record; applies the
// dwelling exemption, the debts and the allowance (the family's DECLAEXT
// "+", "1" or "3" takes MPATDEDGEN whatever the community), and the scale
// (F_CUOPATRI mode 1). Sets MOBLDEC "+" when the gross assets, exempt ones
// included, exceed MPATOBLBIE. The thresholds MPATOBLBIE and MPATDEDGEN are
// kept. Returns true.
bool F_REDCALPA(std::string_view declarants, const FamilyData& family, WealthLiquidation& wl);

// F_PATINGRE: from MBASLIQ, MCUOINT and MBASIMP (and MCATALAN for the
// bonus), the tax payable MCUOING of declarant `d`: the limit against the
// income tax (60 % of the income base, the reduction at most 80 % of the
// wealth quota; a joint income return shares the family's reduction out by
// quota), the deductions for tax paid abroad and for Ceuta and Melilla, and
// the regional bonus (12 all of it; 17, 9 and 3 the share of the exempt
// assets). Non-residents and residents with real obligation (DECLAEXT "+",
// "1", "3") pay the full quota. Sets MOBLDEC "+" when there is tax to pay,
// never "-". Returns true.
bool F_PATINGRE(const FamilyData& family, int d, WealthLiquidation& wl);

}  // namespace tribolex::calc
