#pragma once

#include <string_view>

#include "calc/family_data.h"
#include "calc/liquidation.h"

namespace tribolex::calc {

// First half of an income-tax liquidation for `declarants` (a string of
// declarant digits "1".."8", e.g. "2" or the joint "1234"; never "0"):
// clears the arrays and globals (not MCLADEC nor MOBLDEC: the caller sets
// them to "O" and "-"), accumulates the elements of each declarant into
// `liq` (the common elements of declarant 0 at half for declarants 1 and 2
// when the family's declarant list begins with "0"), then computes the
// employment net, the general and savings bases with the loss offsetting,
// the pension-scheme limits, the withholdings, the obligation to declare and
// the page flags. A digit without a families-table record reads no birth
// date and no disability. The previous year's figures (statistics) come from
// a FamilyData built from that year's tables. Returns true.
bool F_REDCALRE(std::string_view declarants, const FamilyData& family, Liquidation& liq);

// Accumulates one group of elements (one declarant, one section, in key
// order) at share liq.M_MUL into the slots and the declarant's position
// liq.M_POS. `person` is the declarant's families-table record (DECLADIS,
// DECLANAC), nullptr when missing. Sections not listed are ignored.
bool F_ACUMRENT(const store::Record* group, int count, const store::Record* person,
                Liquidation& liq);

// True for the 26 section codes an element's APARTADO may hold ("A ",
// "C1", ..., "DA"); two blanks (an element outside the sections) is not one.
bool IsSectionCode(std::string_view code);

}  // namespace tribolex::calc
