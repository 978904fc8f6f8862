#pragma once

#include <string>
#include <string_view>

#include "shell/screen.h"
#include "store/work_areas.h"

namespace tribolex::shell {

// The family prompt "¿ FAMILIA ?" on the message line. Returns "-" (leave;
// MNUMERO 0), "+" (a new family requested; MNUMERO 999) or MOPCION (the
// family is chosen and reserved). "." shows the search by name (F_LOCA)
// and asks again with its window still on screen.
//
// A family is refused with a message appended to the prompt when it does
// not exist ("¡ NO EXISTE !"), is archived (numeric RENIMPRES above 0,
// "GUARDADA") or is in use at another workstation ("RESERVADA"). The
// reservation is a test-and-set under the header record's lock, tried once:
// CARACTER must be two blanks and becomes "R " while the lock is held, so
// two workstations cannot both reserve the family. The lock stays until
// the next lock or release of slot 5; the mark stays until the family menu
// frees it.
//
// Sets MNOMBRE, MREGISLIS, MCOMUNIDAD, MCONYUCOM and MMENUDECLA ("1", or
// "012" with a spouse declarant, then 3..8 for each child with income).
std::string F_RENTA(Screen& s, store::WorkAreas& areas);

// The family number prompt of F_RENTA, read into MNUMERO with MMENSAJE
// after it: "+", "-" and "." end the read with 999, -1 and 0.
void AskFamily(Screen& s);

// The search by name: declarant records whose DECLANOM begins with the
// typed text, in family order, five at a time. Leaves its window open for
// the next prompt; returns true.
bool F_LOCA(Screen& s, store::WorkAreas& areas);

// The integer value of a numeric field of `record`.
int IntField(const store::Record& record, std::string_view name);

// The context line of the family in work: "Familia    : ", MNUMERO and
// MNOMBRE on row 1.
void ShowFamilyLine(Screen& s);

}  // namespace tribolex::shell
