#pragma once

#include "shell/program.h"

namespace tribolex::print {

// "[2] Imprimir Rentas": the income-tax printing menu. Option 1 prints
// one family's return as a booklet; options 2 to 5 print a batch of
// families on the continuous forms (ordinary or simplified, the pages of
// the block settings); options 6 and 7 prepare the filing files of a batch
// (for the agency's Internet filing, and for the white-paper PDF
// generator); option 8 saves the settings, closes the tables and sets
// p.exit_status to 2 so that the program ends and the start-up script
// runs the generator on the files of option 7. Called with the families
// table selected (slot 5).
void ENTRAIMP(shell::Program& p);

}  // namespace tribolex::print
