#pragma once

#include "entry/income_entry.h"

namespace tribolex::entry {

// Entry procedure of "M4": one investment giving right to the deductions
// for business incentives, 70 amounts entered over three pages (screens
// "M1", "M2", "M3"), following the section contract; the section's own
// screen shows the totals. Description: 1 (1..12) the description, 2
// (13..16) kept as stored, 3 (17) the rate of the profits invested: blank
// 5.0 %, "+" 2.5 %.
void DATOSM4(IncomeEntry& e);

// The three pages of the element. Pages 2 and 3 run only when the element
// exists after page 1.
void F_DEDUM1(IncomeEntry& e);
void F_DEDUM2(IncomeEntry& e);
void F_DEDUM3(IncomeEntry& e);

// Entries 68 and 69, the deductions for the profits invested: entries 1
// and 2 at the rate of sub-field 3, rounded to cents; shown at (7, 67) and
// (8, 67). Always true.
bool F_DEDUM1_1(IncomeEntry& e);
// Page 1 sums: entries 3 + 4 at (14, 67), 5..9 at (20, 67). Always true.
bool F_DEDUM1_2(IncomeEntry& e);
// Pages 2 and 3: entries 10..65 at (20, 67), and with 5..9 at (21, 67).
// Always true.
bool F_DEDUM2_2(IncomeEntry& e);

}  // namespace tribolex::entry
