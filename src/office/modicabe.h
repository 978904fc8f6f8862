#pragma once

#include "shell/program.h"

namespace tribolex::office {

// The office header screen: the six header lines and the place of issue
// (30 characters each), whether invoices and circulars print the header
// ("+"/"-"), the VAT and withholding rates (1 to 99 percent). Shown first;
// "+" edits, "-" leaves without saving, a blank stores the values in the
// settings and writes the settings file.
void MODICABE(shell::Program& p);

}  // namespace tribolex::office
