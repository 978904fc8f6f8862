#pragma once

#include "calc/family_data.h"
#include "calc/liquidation.h"
#include "store/record.h"

namespace tribolex::calc {

// The personal and family minimums of one liquidation, state and regional:
// personal (slots 40, 43), descendants (41, 176) by order of birth with the
// under-three amount, ascendants (44, 201), disability (45, 202), and the
// joint-taxation reduction (42). Adds to the slots, which the caller clears.
//
// `taxpayer` is the declarant's families-table record (DECLANAC, DECLADIS),
// the family header for a joint liquidation. `declarant` is the digit of an
// individual liquidation (1..8); only 1, 2 and the joint liquidation have
// descendants and ascendants, read from the family header (children
// HIJOn*, relatives OTROn*, CONYU*), a filing child's BASEGEN, BASEESP and
// OBLDEC from its own record. Sets liq.MPART, the share of a dependant of
// both spouses (1 joint, 0.50 individual); reads liq.MCOMUNIDAD and the year of
// liq.MRENPERFIN. An empty birth date passes no age test. A negative RED
// count of other persons entitled to a relative's minimum counts as 0.
void ComputeMinimums(const FamilyData& family, const store::Record& taxpayer, bool joint,
                     int declarant, Liquidation& liq);

}  // namespace tribolex::calc
