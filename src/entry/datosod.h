#pragma once

#include "entry/income_entry.h"
#include "base/date.h"

namespace tribolex::entry {

// Entry procedure of the sections "OD" (state deductions: housing, gifts
// and others), "DC" (complementary or rectifying return) and "DA"
// (deductions of the declarant's community); 30 amounts each, the whole
// form one group, following the section contract.
void DATOSOD(IncomeEntry& e);

// Validation of the "OD" bases and gift rates: recomputes and shows the
// deductions of the element. Always true.
bool F_OD(IncomeEntry& e);

// Store the dates typed into the description: "OD" sub-field 2 as
// "dd-mm-yy"; "DA" sub-field 4 as both dates and four blanks. Always true
// (the form has already refused an impossible date).
bool F_VALFECHA(IncomeEntry& e, Date date);
bool F_VALFECDA(IncomeEntry& e, Date visa, Date registration);

// Pre-edit of the complementary-return key: opens the window that lists
// the sixteen keys (closed once a key is accepted). Always true.
bool F_WHENCOMP(IncomeEntry& e);

// Validation of a "DA" amount: with fewer than 15 lines, "SUMA [568]" and
// the sum of entries 1..n on the row after the last line. Always true.
bool F_DA(IncomeEntry& e, int n);

// The "DA" totals screen over A_SUM in the community's layout.
void F_DASUM(IncomeEntry& e);

}  // namespace tribolex::entry
