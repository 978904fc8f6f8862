#pragma once

#include <string>
#include <string_view>

#include "shell/screen.h"
#include "store/work_areas.h"

namespace tribolex::shell {

// The declarant prompt "¿DECLARANTE?" of the open family. Callers prepare
// MMENUVAL (the digits they accept), MDECLAR (blank), MMENSAJE ("/ [" +
// F_DECLA(MMENUVAL) + "] Declarantes") and MPANTAENTR (their screen, rows
// 2-24). `section` is a section code, a wealth key, "" or "xx" (no marks)
// for the declarant table that "." shows.
//
// On return MDECLAR holds the digit or "-"; unless "-", slot 5 is on the
// declarant's LISTA17 record (the header for "0"), MPERCE holds its label
// and row 1 shows the declarant. The current slot is kept. Returns true.
bool F_DECLARAN(Screen& s, store::WorkAreas& areas, std::string_view section);

// When MDECLAR is ".": the window " TABLA DE DECLARANTES " with the
// family's declarants, "->" marking those with RENTA17 records of
// `section` in slot 3's current order (none when `section` is "xx").
// MDECLAR becomes a blank; returns false (the prompt is asked again).
bool F_LOCADECL(Screen& s, store::WorkAreas& areas, std::string_view section);

// The label of declarant `digit` of the family whose header is `header`:
// "MATRIM." for 0, "DECLAR." for 1, "CONYUG." for 2, and for a child the
// header's relation text HIJOnPAR followed by the child's number.
std::string DeclarantLabel(const store::Record& header, char digit);

// How a declaration's return stands, as the return lists show it:
// "IMPRESA  " once RENIMPRES marks it printed ("+"), else "PENDIENTE".
std::string PrintedState(const store::Record& declarant);

// The characters of `list` separated by slashes: "012" gives "0/1/2".
std::string F_DECLA(std::string_view list);

}  // namespace tribolex::shell
