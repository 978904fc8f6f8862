#pragma once

#include "shell/program.h"

namespace tribolex::office {

// EDITCIRC: option "3" of the office utilities. Asks the circular's name
// (offering to create a circular that does not exist), edits its text
// full-screen (TextEditor: rows 7-22, columns 16-75; lines of the file
// wider than the area are wrapped, never cut), then asks whether to save it
// (written whole) and whether to print a test copy: the text through the
// work table RENCIRCU and IMPRCIRC, with placeholders in the address block,
// to the printer or the text file "PRUEBA.LST". RENTABLA is back in slot 4
// afterwards on every path.
void EDITCIRC(shell::Program& p);

}  // namespace tribolex::office
