#pragma once

#include "entry/income_entry.h"

namespace tribolex::entry {

// F_PATRI: the wealth link of an element, run at the top of every pass of
// the capital forms: WealthLinkForm.
bool F_PATRI(IncomeEntry& e);

// The wealth link of an element. MCLAVE holds the element's stored wealth
// key ("  " none), MTEXTO its description, MVALOR its wealth value.
//
// When the element is only shown (MPASA "+", or a deletion under way) it writes the key (screen
// code) at (5, 15) and, with a key, the description at (5, 18). Otherwise it asks the key at (5,
// 15) in a band over rows 4..6: blank drops the link; "." shows the key table; a key opens the
// item's form (its fields on row 11 by the key's layout, the value at (11, 65)), confirmed with "¿
// CORRECTO ?": blank gives the element the stored key, the rebuilt description and the value, "+"
// revises, "-" keeps what the element had. "+" at the key assigns a free item (F_ASIGPATR) and asks
// again with the element's key. Esc leaves the element (MPASA "+", as the forms' Esc does). Returns
// true.
bool WealthLinkForm(IncomeEntry& e);

}  // namespace tribolex::entry
