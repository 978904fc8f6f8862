#pragma once

#include "shell/program.h"

namespace tribolex::office {

// Options "6" (circulars) and "7" (address labels) of the office
// utilities: the clients are chosen by invoices (the invoice selection of
// LIMIFACT) or by declarations (a range of families, the first declarant
// only or every declarant, finished and unfinished returns). Labels print
// two across, "Cantid.por Decla." of each declarant.
void LIMICIRC(shell::Program& p);

}  // namespace tribolex::office
