#pragma once

#include "entry/income_entry.h"

namespace tribolex::entry {

// Entry procedure of "J1" (menu "I1"): contributions to pension schemes and
// the other social-welfare systems, 35 amounts: seven contributions, six of
// them with the excesses pending from earlier years, following the section
// contract; the whole form is one group.
void DATOSJ1(IncomeEntry& e);

// A contribution line of "J1": its row, its entry and the entries of its
// excesses from `first_year` to 2016 (none when `years` is 0).
struct PensionLine {
  int row, contribution, first_excess, years, first_year;
  const char* title;
};
// Line `line` (0-based, 0..6).
const PensionLine& PensionLineAt(int line);

// Opens line `line`'s window of excesses and reads them; Esc leaves only
// the window. Shows their sum on the form afterwards. Always true.
bool F_EXCEANT(IncomeEntry& e, int line);
// The sum of line `line`'s excesses: `where` 1 on the window's sum row,
// 2 at column 67 of the line on the form. False (with the reason on the
// message line) when an excess is negative.
bool F_EXCE(IncomeEntry& e, int line, int where);

}  // namespace tribolex::entry
