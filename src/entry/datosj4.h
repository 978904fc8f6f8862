#pragma once

#include "base/date.h"
#include "entry/income_entry.h"

namespace tribolex::entry {

// Entry procedure of "J4" (menu "I4"): one family deduction (maternity,
// large family, disabled descendant or ascendant) with its period and the
// NIFs involved, 18 amounts, following the section contract.
// Description: 1 (1..30) identification, name or description; 2 (31) the
// deduction key "1".."6"; 3 (32..40) NIF of the disabled person (keys 4
// and 5); 4 (41..49) and 5 (50..58) NIFs of the first and second assignor;
// 6 (59..67) NIF of the beneficiary. Entries 1, 2, 3 amounts (net 1 - 2 -
// 3), 5 and 6 counts, 17 and 18 the first and last day of the period.
void DATOSJ4(IncomeEntry& e);

// Entries 17 and 18 keep a date as days from 1 January 2017: 0 for that
// day, 364 for 31 December 2017.
int DaysFrom2017(Date d);
Date DateFrom2017(int days);

}  // namespace tribolex::entry
