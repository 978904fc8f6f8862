/*
 * Drives the preparation menus. PreparationLoop asks for a family through F_RENTA, creates one
 * through ENTRACAR when 999 is given, and hands each family to FamilyMenu. FamilyMenu dispatches
 * options 1 to 8 to the entry routines until the option prompt is left. The RunState in p.run()
 * carries the family number, name, header record number and option between these steps. A
 * FamilyHold for each family releases it when the scope unwinds without FamilyMenu's own release.
 */
#include <string>

#include "app/main_menu.h"
#include "base/text.h"
#include "platform/cp850.h"
#include "shell/family_lock.h"
#include "shell/family_select.h"
#include "shell/prompts.h"

namespace tribolex::shell {
namespace {

using platform::cp850_literals::operator""_cp850;

void ShowFamilyLine(Program& p) {
  Screen& s = p.screen;
  s.Say(1, 4, "Familia    : ");
  s.Say(1, 17, Str(p.run().MNUMERO, 3));
  s.Say(1, 21, p.run().MNOMBRE);
}

// The refusal of `option` by the status of the family header, or "".
std::string StatusRefusal(char option, const std::string& ELEDECLAR, const std::string& PATIMPRES) {
  // Blank marks on the header block option 5 (ELEDECLAR) and option 6 (PATIMPRES). Marks of "0",
  // or PATIMPRES starting with '0', block them with another message. Option 4 is blocked only when
  // both fields carry those marks.
  if (option == '5' && ELEDECLAR == " ") return " ¡ RENTA INACABADA !"_cp850;
  if (option == '6' && PATIMPRES == "  ") return " ¡ PATRIMONIO INACABADO !"_cp850;
  if (option == '5' && ELEDECLAR == "0") return " ¡ RENTA SIN ACTIVAR !      "_cp850;
  if (option == '6' && PATIMPRES.rfind('0', 0) == 0) return " ¡ PATRIMONIO SIN ACTIVAR ! "_cp850;
  if (option == '4' && ELEDECLAR == "0" && PATIMPRES.rfind('0', 0) == 0) {
    return " ¡ SIN ACTIVAR DATOS ECONOMICOS !"_cp850;
  }
  return "";
}

// Frees the family: CARACTER back to blanks on its header, all locks off,
// the family's exclusion released.
void FreeFamily(Program& p) {
  if (!ReleaseFamily(p.areas, p.run().MNUMERO, p.run().MREGISLIS).ok()) {
    ShowFailure(p.screen, "NO SE PUDO LIBERAR LA FAMILIA");
  }
}

// Keeps the family in work reserved for a scope and frees it when the scope
// is left without the family menu's own release: a key script that runs
// out, a hang-up or a termination signal unwinding to main.
class FamilyHold {
 public:
  explicit FamilyHold(Program& p) : p_(p) {}
  // Release is skipped when no family from 1 to 998 is set, when the list area is closed, or when
  // the group lock is no longer held. In that last case, a release that already ran is not
  // repeated.
  ~FamilyHold() {
    const int family = p_.run().MNUMERO;
    if (family < 1 || family > 998) return;
    if (!p_.areas.Select(kSlotLista).used()) return;
    if (!p_.areas.Select(kSlotLista).table().HoldsGroupLock(static_cast<uint32_t>(family))) return;
    (void)ReleaseFamily(p_.areas, family, p_.run().MREGISLIS);
  }
  FamilyHold(const FamilyHold&) = delete;
  FamilyHold& operator=(const FamilyHold&) = delete;

 private:
  Program& p_;
};

// Any option past '7', which is '8' from the prompt, maps to IMPRDIRE.
const EntryRoutine& FamilyRoutine(Program& p, char option) {
  EntryRoutines& r = p.routines;
  switch (option) {
    case '1':
      return r.ENTRACAR;
    case '2':
      return r.ENTRAREN;
    case '3':
      return r.ENTRAPAT;
    case '4':
      return r.ENTRAACA;
    case '5':
      return r.ENTRAVIS;
    case '6':
      return r.ENTVISPA;
    case '7':
      return r.ENTESTAD;
    default:
      return r.IMPRDIRE;
  }
}

}  // namespace

void PreparationLoop(Program& p) {
  RunState& run = p.run();
  run.MNUMERO = 0;
  while (true) {
    // Each pass starts from cleared family fields, so nothing from the family just left carries
    // into the next prompt.
    run.MOPCION = "1";
    run.MNOMBRE = std::string(35, ' ');
    run.MMENUDECLA = " ";
    run.MREGISLIS = 0;
    run.MREGIS = 0;
    run.MMENSAJE = "(+) Alta ";
    MenuBackground(p, " 1.- PREPARAR DECLARACIONES ");
    // An unassigned family prompt shows the not-available notice and leaves the loop.
    if (!p.routines.F_RENTA) {
      run.MMENSAJE.clear();
      NotAvailable(p);
      return;
    }
    if (!p.routines.F_RENTA(p)) {
      run.MMENSAJE.clear();
      return;
    }
    // Declared after the prompt, the hold covers this pass only. Its destructor runs when the pass
    // continues, ends, or unwinds from ENTRACAR or FamilyMenu.
    FamilyHold hold(p);
    // 999 asks for a new family. If MNUMERO is still 0 after ENTRACAR, the loop returns to the
    // prompt.
    if (run.MNUMERO == 999) {
      if (p.routines.ENTRACAR) {
        p.routines.ENTRACAR(p);
      } else {
        NotAvailable(p);
        run.MNUMERO = 0;
      }
      if (run.MNUMERO == 0) {
        run.MMENSAJE.clear();
        continue;
      }
    }
    run.MMENSAJE.clear();
    FamilyMenu(p);
  }
}

void FamilyMenu(Program& p) {
  RunState& run = p.run();
  while (true) {
    MenuBackground(p, " 1.- PREPARAR DECLARACIONES ");
    ShowFamilyLine(p);
    const char* options[] = {"[1] Datos de Carátula",      "[2] Datos de Renta",
                             "[3] Datos de Patrimonio",    "[4] Acabar Declaraciones",
                             "[5] Visualizar Renta",       "[6] Visualizar Patrimonio",
                             "[7] Visualizar Estadística", "[8] Impresión/Preparación Directa"};
    for (int i = 0; i < 8; ++i) p.screen.Say(5 + 2 * i, 18, platform::Utf8ToCp850(options[i]));
    const bool go = F_OPCION(p.screen, "12345678-");
    run.MMENSAJE.clear();
    // Leaving the option prompt frees the family before returning to PreparationLoop.
    if (!go) {
      FreeFamily(p);
      return;
    }
    const char option = run.MOPCION[0];
    store::Area& lista = p.areas.Select(kSlotLista);
    // The header is reread on every choice, so changes that a routine makes to ELEDECLAR or
    // PATIMPRES count on the next choice.
    lista.GoTo(run.MREGISLIS);
    const store::Record& header = lista.Get();
    run.MMENSAJE = StatusRefusal(option, header.GetText("ELEDECLAR"), header.GetText("PATIMPRES"));
    // The refusal stays in MMENSAJE and is shown when the menu is redrawn.
    if (!run.MMENSAJE.empty()) continue;
    p.console().Restore(run.MPANTAMENU);
    ShowFamilyLine(p);
    // Options 5 to 8 reach their routine with MOPCION set to "2" instead of the digit chosen.
    if (option >= '5') run.MOPCION = "2";
    RunRoutine(p, FamilyRoutine(p, option));
  }
}

}  // namespace tribolex::shell
