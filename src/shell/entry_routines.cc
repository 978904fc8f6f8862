#include "shell/entry_routines.h"

#include "entry/cover_page.h"
#include "entry/income_entry.h"
#include "print/entraimp.h"
#include "shell/family_select.h"

namespace tribolex::shell {

EntryRoutines DefaultEntryRoutines() {
  EntryRoutines r;
  r.F_RENTA = [](Program& p) { return F_RENTA(p.screen, p.areas) != "-"; };
  r.ENTRACAR = [](Program& p) { entry::ENTRACAR(p.screen, p.areas); };
  r.ENTRAREN = [](Program& p) { entry::ENTRAREN(p); };
  r.ENTRAIMP = [](Program& p) { print::ENTRAIMP(p); };
  // The other screens join here as they are written, e.g.
  //   r.ENTRAPAT = [](Program& p) { entry::ENTRAPAT(p); };
  return r;
}

}  // namespace tribolex::shell
