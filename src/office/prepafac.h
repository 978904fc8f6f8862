#pragma once

#include "shell/program.h"

namespace tribolex::office {

// The invoice of each declarant of the open family (MNUMERO, MMENUDECLA):
// at most three lines of concept, VAT and withholding flags and amount, the
// payment text, the number and date. A stored invoice is shown first and
// edited after "+"; a new one is edited at once with the number after
// MMEMNUMERO and the date MMEMFECHA proposed. A new invoice's number must
// be above MMEMNUMERO (0 only prepares the lines for the automatic run) and
// its date not before MMEMFECHA; a concept "1".."9" copies that entry of
// the concept table. Saving a numbered new invoice moves MMEMNUMERO and
// MMEMFECHA on and saves the settings. Esc or "-" leaves the stored lines
// unchanged.
void PREPAFAC(shell::Program& p);

}  // namespace tribolex::office
