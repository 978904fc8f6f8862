#pragma once

#include "shell/program.h"

namespace tribolex::finish {

// The bank account of each declarant of the family (declarant 0 too): the
// declaration-table record with CLAVE "BA" whose TEXTO holds the two IBAN
// check digits after "ES", then bank, branch and account number (22
// digits). An existing account is shown first and edited after "+"; a new
// one is edited at once. An account whose check digits do not match is
// refused on row 23 and the edit goes on; all blank deletes the record.
void PREPABAN(shell::Program& p);

}  // namespace tribolex::finish
