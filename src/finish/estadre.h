#pragma once

#include "shell/program.h"

namespace tribolex::finish {

// The print status of the family's income-tax returns: RENIMPRES of the
// joint return (ELEDECLAR "C") or of each declarant, shown first and edited
// ("+" printed, "-" pending) after "+ Revisar"; each change stored under the
// record's lock.
void ESTADRE(shell::Program& p);

}  // namespace tribolex::finish
