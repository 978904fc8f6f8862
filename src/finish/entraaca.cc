#include "finish/entraaca.h"

#include <string>

#include "finish/acabare.h"
#include "finish/estadre.h"
#include "finish/imprcomp.h"
#include "finish/prepaban.h"
#include "finish/wealth_finish.h"
#include "shell/prompts.h"

namespace tribolex::finish {
namespace {

// The family header's field `name` as stored now.
std::string HeaderField(shell::Program& p, const char* name) {
  store::Area& lista = p.areas.Select(shell::kSlotLista);
  lista.GoTo(p.run().MREGISLIS);
  return lista.Get().GetText(name);
}

// One line on row 23 for a step whose screen is not part of the program
// yet; a key goes on.
void StepNotAvailable(shell::Program& p, const char* what) {
  shell::ShowFailure(p.screen, std::string(what) + " NO DISPONIBLE TODAVIA");
}

// The wealth-tax finishing: ACABAPA, then ESTADPA unless the wealth returns
// were left unfinished ("  ").
void WealthFinishing(shell::Program& p) {
  if (!ACABAPA(p)) return;
  if (HeaderField(p, "PATIMPRES") != "  ") ESTADPA(p);
}

// The invoice of the family's declarants, through the routine the office
// utilities register.
void InvoicePreparation(shell::Program& p) {
  if (p.routines.PREPAFAC) {
    p.routines.PREPAFAC(p);
  } else {
    StepNotAvailable(p, "FACTURACION");
  }
}

}  // namespace

void ENTRAACA(shell::Program& p) {
  if (HeaderField(p, "ELEDECLAR") != "0") {
    ACABARE(p);
    if (HeaderField(p, "ELEDECLAR") != " ") ESTADRE(p);
  }
  if (!HeaderField(p, "PATIMPRES").starts_with('0')) WealthFinishing(p);
  PREPABAN(p);
  if (p.settings().MMEMFACTUR == "+") InvoicePreparation(p);
  IMPRCOMP(p);
  p.areas.Select(shell::kSlotLista);
}

}  // namespace tribolex::finish
