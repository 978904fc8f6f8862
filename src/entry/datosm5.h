#pragma once

#include "entry/income_entry.h"

namespace tribolex::entry {

// Entry procedure of "M5": one item of the further business incentives,
// 30 amounts entered over two pages (screens "M6" and "M9"), following the
// section contract; the section's own screen shows the totals.
// Description: 1 (1..54) the description, 2 (55) the kind of investment of
// page 2 ("1".."5" or blank), 3..7 (56..60) kept as stored.
void DATOSM5(IncomeEntry& e);

// Page 1 (entries 1..7) and page 2 (entries 20..29, the kind of
// investment); page 2 runs only when the element exists after page 1.
void F_DEDUM5(IncomeEntry& e);
void F_DEDUM7(IncomeEntry& e);

// Page 1 sums: entries 1 + 2 at (10, 67), 3..7 at (17, 67), 1..7 at
// (18, 67), each entry rounded to cents. Always true.
bool F_DEDUM5_2(IncomeEntry& e);
// Page 2 differences: entry 21 - 26, 22 - 27, 23 - 28 at rows 9, 10, 11,
// column 67. Always true.
bool F_DEDUM7_2(IncomeEntry& e);

}  // namespace tribolex::entry
