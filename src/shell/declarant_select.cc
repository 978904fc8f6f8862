#include "shell/declarant_select.h"

#include "base/text.h"
#include "calc/family_loader.h"
#include "platform/cp850.h"
#include "shell/data_tables.h"
#include "shell/family_select.h"
#include "shell/field_routines.h"
#include "shell/prompts.h"
#include "shell/run_flags.h"
#include "shell/windows.h"
#include "store/kept_selection.h"

namespace tribolex::shell {
namespace {

using platform::cp850_literals::operator""_cp850;

// Whether slot 3, in its current order, has a record whose key begins with
// the family, the declarant digit and `section`.
bool HasItems(store::WorkAreas& areas, int family, char digit, std::string_view section) {
  store::Area& items = areas.Select(kSlotRenta);
  const bool found = items.Seek(calc::FamilyKey(family) + digit + std::string(section));
  items.ClearError();
  return found;
}

// Moves `a` forward from the header (where it stands) to the family's
// record of `digit`; the header itself for '0'. False when absent.
bool FindDeclarant(store::Area& a, int family, char digit) {
  if (digit == '0') return true;
  for (a.Skip(); !a.Eof() && IntField(a.Get(), "RENTANUM") == family; a.Skip()) {
    if (IntField(a.Get(), "DECLANUM") == digit - '0') return true;
  }
  return false;
}

}  // namespace

std::string PrintedState(const store::Record& declarant) {
  return declarant.GetText("RENIMPRES").starts_with("+") ? "IMPRESA  " : "PENDIENTE";
}

std::string DeclarantLabel(const store::Record& header, char digit) {
  switch (digit) {
    case '0':
      return "MATRIM.";
    case '1':
      return "DECLAR.";
    case '2':
      return "CONYUG.";
    default: {
      const int n = digit - '2';
      return header.GetText("HIJO" + std::to_string(n) + "PAR") + " " + std::to_string(n);
    }
  }
}

std::string F_DECLA(std::string_view list) {
  std::string out;
  for (char c : list) {
    if (!out.empty()) out += '/';
    out += c;
  }
  return out;
}

bool F_DECLARAN(Screen& s, store::WorkAreas& areas, std::string_view section) {
  RunState& run = s.run();
  store::KeptSelection kept(areas);
  areas.Select(kSlotLista);
  ShowFamilyLine(s);
  s.console().Restore(run.MPANTAENTR);
  s.Beep();
  s.set_confirm(false);
  bool table_open = false;
  while (true) {
    s.ClearMessage();
    s.Say(23, 4, "¿DECLARANTE?  [ ]  [.] Buscar /[-] Salir "_cp850 + run.MMENSAJE);
    const std::string valid = ".-" + run.MMENUVAL;
    F_GET(s, 23, 19, run.MDECLAR, "#", {},
          [&s, &run, valid] { return F_MENU(s, run.MDECLAR, valid); });
    s.Read();
    if (table_open) F_CIERCUAD(s), table_open = false;
    if (run.MDECLAR != ".") break;
    table_open = true;
    F_LOCADECL(s, areas, section);
  }
  s.ResetConfirm();
  if (run.MDECLAR == kLeave) {
    return true;
  }
  store::Area& a = areas.Select(kSlotLista);
  a.GoTo(run.MREGISLIS);
  const char digit = run.MDECLAR[0];
  run.MPERCE = DeclarantLabel(a.Get(), digit);
  const bool found = FindDeclarant(a, run.MNUMERO, digit);
  run.MMENSAJE = "/ [" + F_DECLA(run.MMENUVAL) + "] Declarantes";
  s.Blank(1, 1, 1, 78);
  s.Say(1, 4, "Declarante : ");
  s.Say(1, 17, Str(run.MNUMERO, 3));
  const std::string name =
      digit == '0' ? run.MNOMBRE : (found ? a.Get().GetText("DECLANOM") : std::string());
  s.Say(1, 20, "/" + std::string(1, digit) + ".- " + run.MPERCE + ": " + name);
  a.ClearError();
  return true;
}

bool F_LOCADECL(Screen& s, store::WorkAreas& areas, std::string_view section) {
  RunState& run = s.run();
  if (run.MDECLAR != ".") return false;
  store::KeptSelection kept(areas);
  store::Area& a = areas.Select(kSlotLista);
  a.GoTo(run.MREGISLIS);
  F_ABRECUAD(s, 7, 35, 22, 79, " TABLA DE DECLARANTES ");
  s.Beep();
  s.Say(10, 36, "Declar.Nombre ");
  const bool marks = section != "xx";
  int row = 10;
  if (run.MMENUVAL.find('0') != std::string::npos) {
    ++row;
    s.Say(row, 41, "0 MATRIMONIO EN CONJUNTO");
    if (marks && HasItems(areas, run.MNUMERO, '0', section)) s.Say(row, 39, "->");
  }
  for (a.Skip(); !a.Eof() && IntField(a.Get(), "RENTANUM") == run.MNUMERO; a.Skip()) {
    ++row;
    const int digit = IntField(a.Get(), "DECLANUM");
    s.Say(row, 41, std::to_string(digit));
    s.Say(row, 43, a.Get().GetText("DECLANOM"));
    if (marks && HasItems(areas, run.MNUMERO, static_cast<char>('0' + digit), section)) {
      s.Say(row, 39, "->");
    }
  }
  a.ClearError();
  if (row < 19) s.Blank(row + 1, 36, 19, 78);
  run.MDECLAR = " ";
  return false;
}

}  // namespace tribolex::shell
