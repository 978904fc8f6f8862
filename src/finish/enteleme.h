#pragma once

#include <string>
#include <string_view>

#include "shell/program.h"
#include "shell/visu.h"

namespace tribolex::finish {

// The section code of an element as the official form names it ("C" ->
// "B", "E1" -> "C", "J1" -> "I1"...); other codes unchanged. Two
// characters in, two out.
std::string FormSectionCode(std::string_view apartado);

// The list of every element of the family in work (RENTA17 in its key
// order, the invoice keys "FA" and "FB" left out), written through `visu`
// from MLIN on: for each declarant a rule, "ELEMENTOS DE : " with the
// declarant, the column heading, then one line per element (number,
// section code of the form, wealth key of the form, TEXTO). When printing
// directly a full page (MMEMPAGINA less 10 lines) is ejected and the date,
// page number and headings are repeated; `page` receives the sheets.
void ENTELEME(shell::Program& p, shell::Visu& visu, shell::PagePrinter* page);

}  // namespace tribolex::finish
