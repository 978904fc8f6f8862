#pragma once

#include "entry/income_entry.h"

namespace tribolex::entry {

// F_PATRI: the wealth link of an element, run at the top of every pass of
// the capital forms. For now it leaves the key, the value and the
// description as loaded: the capital forms' key scripts do not answer the
// link's key prompt yet. WealthLinkForm is the link they will run.
bool F_PATRI(IncomeEntry& e);

// The wealth link of an element. MCLAVE holds the element's stored wealth
// key ("  " none), MTEXTO its description, MVALOR its wealth value.
//
// When the element is only shown (MPASA "+") it writes the key (screen code)
// at (5, 15) and, with a key, the description at (5, 18). Otherwise it asks
// the key at (5, 15) in a band over rows 4..6: blank drops the link; "."
// shows the key table; a key opens the item's form (its fields on row 11 by
// the key's layout, the value at (11, 65)), confirmed with "¿ CORRECTO ?":
// blank gives the element the stored key, the rebuilt description and the
// value, "+" revises, "-" keeps what the element had. Esc leaves the element
// (MPASA "+", as the forms' Esc does). The assignment of a free item ("+" at
// the key) is not offered. Returns true.
bool WealthLinkForm(IncomeEntry& e);

}  // namespace tribolex::entry
