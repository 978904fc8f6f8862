#pragma once

#include "shell/program.h"

namespace tribolex::lists {

// "Listados Informativos": asks the range of families, the order (listings
// 1, 2, 4 and 6) and the confirmation, then prints the listing chosen in
// MOPCION ("1", "2", "4", "6", "7" or "8") on the printer port or, with
// MMEMIMPWIN "+", into its text file of the working folder, opened with the
// configured viewer. Refused with "¡ HAY OTRO USUARIO EN LISTADOS. NO PUEDE
// CONTINUAR " while another workstation prints a listing. MOPCION is "3"
// afterwards; slot 5 is current on return.
void ENTRALIS(shell::Program& p);

}  // namespace tribolex::lists
