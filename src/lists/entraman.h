#pragma once

#include "shell/program.h"

namespace tribolex::lists {

// "Mantenimiento de Ficheros": runs the operation chosen in MOPCION ("1"
// restore the indexes and free every family left in use, "2" start the year
// from last year's families, "3" delete a family, "4" the settings, "5"
// load the import files, only while MMEMIMPOR is "+"). Every operation but
// the settings needs the data tables for itself: it takes the table locks
// of slots 2-5 first and is refused with "¡ HAY OTRO USUARIO EN RED. NO
// PUEDE CONTINUAR" while another workstation uses them. Slot 5 is current
// on return.
void ENTRAMAN(shell::Program& p);

}  // namespace tribolex::lists
