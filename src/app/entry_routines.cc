/*
 * Builds the table of entry routines that the menus dispatch through. Each slot is a lambda that
 * passes the Program to one subsystem's routine. Slots not assigned here stay empty, and
 * PreparationLoop checks F_RENTA and ENTRACAR for that before calling them.
 */
#include "app/entry_routines.h"

#include "entry/cover_page.h"
#include "entry/income_entry.h"
#include "entry/wealth_entry.h"
#include "finish/entestad.h"
#include "finish/entraaca.h"
#include "lists/entralis.h"
#include "lists/entraman.h"
#include "office/entrades.h"
#include "office/prepafac.h"
#include "print/entraimp.h"
#include "print/imprdire.h"
#include "shell/family_select.h"
#include "view/income_viewer.h"

namespace tribolex::shell {

EntryRoutines DefaultEntryRoutines() {
  EntryRoutines r;
  // The string answer becomes go-on or stop. "-" gives false, and PreparationLoop then leaves its
  // loop. Any other answer gives true.
  r.F_RENTA = [](Program& p) { return F_RENTA(p.screen, p.areas) != "-"; };
  // ENTRACAR alone is given the screen and the work areas rather than the whole Program.
  r.ENTRACAR = [](Program& p) { entry::ENTRACAR(p.screen, p.areas); };
  r.ENTRAREN = [](Program& p) { entry::ENTRAREN(p); };
  r.ENTRAACA = [](Program& p) { finish::ENTRAACA(p); };
  r.ENTESTAD = [](Program& p) { finish::ENTESTAD(p); };
  r.ENTRAPAT = [](Program& p) { entry::ENTRAPAT(p); };
  r.ENTRAVIS = [](Program& p) { view::ENTRAVIS(p); };
  r.ENTRAIMP = [](Program& p) { print::ENTRAIMP(p); };
  r.IMPRDIRE = [](Program& p) { print::IMPRDIRE(p); };
  r.ENTRALIS = [](Program& p) { lists::ENTRALIS(p); };
  r.ENTRAMAN = [](Program& p) { lists::ENTRAMAN(p); };
  r.PREPAFAC = [](Program& p) { office::PREPAFAC(p); };
  r.ENTRADES = [](Program& p) { office::ENTRADES(p); };
  // The other screens join here as they are written.
  return r;
}

}  // namespace tribolex::shell
