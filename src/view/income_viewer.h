#pragma once

#include <string>

#include "calc/family_data.h"
#include "shell/program.h"

namespace tribolex::view {

// Family-menu option [5] "Visualizar Renta": the computed income-tax return
// of the family in work (MNUMERO, MREGISLIS, MMENUDECLA), page by page on
// screen, to the printer port or to VISRENTA.TXT opened in the viewer. The
// joint return when the family filed jointly; otherwise each declarant's
// own return in turn. Writes nothing to the tables.
void ENTRAVIS(shell::Program& p);

// The return being viewed: the family read once, the declarants collected
// and the heading of printed sheets.
struct ViewedReturn {
  calc::FamilyData family;
  std::string MMENUVIS;    // declarant digits whose data the pages collect
  std::string MDECLAR;     // "0" joint, else the declarant digit
  std::string MNOMBREVIS;  // heading of printed sheets
};

// Computes the return of `r` into p.liquidation (with the viewer's own
// flags of pages 18 and 20).
void ComputeReturn(shell::Program& p, const ViewedReturn& r);

// Runs one answer of the page prompt ("00", "L " or one page code) for the
// computed return, in the output mode of MOPCION. Returns after the last
// page, or when End stopped it.
void ShowRequest(shell::Program& p, const ViewedReturn& r, const std::string& code);

}  // namespace tribolex::view
