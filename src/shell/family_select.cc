/*
 * Runs the workstation's family prompt and the search window. F_RENTA asks for a number until a
 * family is reserved. It reads -1 as leaving (returning "-"), 0 as opening the search (F_LOCA),
 * and 999 as returning "+". Each refusal goes into MMENSAJE, which the next prompt shows. On
 * success it fills RunState with the header's record number, the name, the community, the
 * declarant digits of MMENUDECLA and the spouse's community, and it shows the family line.
 */
#include "shell/family_select.h"

#include "base/text.h"
#include "platform/cp850.h"
#include "shell/data_tables.h"
#include "shell/family_lock.h"
#include "shell/field_routines.h"
#include "shell/key_actions.h"
#include "shell/program.h"
#include "shell/prompts.h"
#include "shell/scoped_key.h"
#include "shell/windows.h"

namespace tribolex::shell {
namespace {

using platform::cp850_literals::operator""_cp850;

// The refusal text: with the "(+) Alta " prefix of the preparation loop
// the short form follows it.
std::string Refusal(const RunState& run, const char* short_text, const char* long_text) {
  // Inside the preparation loop the "(+) Alta " prefix is kept and the short text follows it.
  // Otherwise the long text stands alone.
  return run.MMENSAJE.starts_with("(+)") ? "(+) Alta  "_cp850 + platform::Utf8ToCp850(short_text)
                                         : platform::Utf8ToCp850(long_text);
}

// The reservation (ReserveFamily); a reservation taken over from a
// workstation that no longer runs and an interrupted change undone are told
// on the message line.
bool Reserve(Screen& s, store::WorkAreas& areas, int family) {
  bool stale = false;
  std::vector<std::string> undone;
  // The reason for a refusal is dropped here, and F_RENTA shows a reserved message for any
  // failure.
  if (!ReserveFamily(areas, family, &stale, &undone).ok()) return false;
  if (!undone.empty())
    Alert(s, platform::Utf8ToCp850("¡ CAMBIO INTERRUMPIDO DESHECHO ! Pulse una tecla ..."));
  if (stale)
    Alert(s,
          platform::Utf8ToCp850("¡ RESERVA DE UN PUESTO CAIDO, RECUPERADA ! Pulse una tecla ..."));
  return true;
}

// Declarant digits and the spouse's community, from the header on which
// the area stands; the area is back on the header afterwards.
void LoadDeclarants(store::Area& a, RunState& run) {
  // The header is copied because the spouse scan moves the area.
  const store::Record header = a.Get();
  // Without "+" in CONYUCLA the menu holds digit 1 only. With it, digits 0, 1 and 2 are used, and
  // the spouse's record is searched for a community of its own.
  if (header.GetText("CONYUCLA") != "+") {
    run.MMENUDECLA = "1";
    run.MCONYUCOM = run.MCOMUNIDAD;
  } else {
    run.MMENUDECLA = "012";
    run.MCONYUCOM = run.MCOMUNIDAD;
    // The records after the header that share RENTANUM are scanned for DECLANUM 2. A nonzero
    // COMUNIDAD there replaces the household's community. The area is then put back through
    // MREGISLIS, which F_RENTA sets before calling.
    for (a.Skip(); !a.Eof() && IntField(a.Get(), "RENTANUM") == run.MNUMERO; a.Skip()) {
      if (IntField(a.Get(), "DECLANUM") == 2) {
        const int code = IntField(a.Get(), "COMUNIDAD");
        if (code != 0) run.MCONYUCOM = code;
        break;
      }
    }
    a.GoTo(run.MREGISLIS);
  }
  // Each child marked "+" adds digit n+2. For example, a joint return with HIJO1 and HIJO3 marked
  // gives "01235".
  for (int n = 1; n <= 6; ++n) {
    if (header.GetText("HIJO" + std::to_string(n) + "CLA") == "+") {
      run.MMENUDECLA += static_cast<char>('0' + n + 2);
    }
  }
}

}  // namespace

void AskFamily(Screen& s) {
  RunState& run = s.run();
  s.set_confirm(false);
  {
    BoundKeys prompt(s, {'+', '-', '.'}, F_SETMENU);
    s.Beep();
    s.ClearMessage();
    s.Say(23, 4, "¿ FAMILIA ?       (.) Buscar / (-) Salir / "_cp850 + run.MMENSAJE);
    // -1, 0 and 999, which F_RENTA handles, lie outside the typed range of 1 to 998.
    F_GET(s, 23, 17, run.MNUMERO, "999", {},
          [&run] { return run.MNUMERO >= 1 && run.MNUMERO <= 998; });
    s.Read();
  }
  s.ResetConfirm();
}

int IntField(const store::Record& record, std::string_view name) {
  return static_cast<int>(record.GetNumber(name).IntegerPart());
}

void ShowFamilyLine(Screen& s) {
  s.Blank(1, 1, 1, 78);
  s.Say(1, 4, "Familia    : ");
  s.Say(1, 17, Str(s.run().MNUMERO, 3));
  s.Say(1, 21, s.run().MNOMBRE);
}

std::string F_RENTA(Screen& s, store::WorkAreas& areas) {
  RunState& run = s.run();
  run.MNOMBRE = std::string(35, ' ');
  bool search_open = false;
  while (true) {
    AskFamily(s);
    // The search window stays open through the next prompt, so its list is still visible while the
    // number is typed.
    if (search_open) F_CIERCUAD(s), search_open = false;
    s.ClearMessage();
    if (run.MNUMERO == -1) {
      s.Blank(1, 1, 1, 78);
      run.MNUMERO = 0;
      run.MMENSAJE = "";
      return "-";
    }
    if (run.MNUMERO == 0) {
      search_open = F_LOCA(s, areas);
      run.MMENSAJE = run.MMENSAJE.starts_with("(+)") ? "(+) Alta " : "ELIJA DECLARACION";
      continue;
    }
    if (run.MNUMERO == 999) return "+";
    store::Area& a = areas.Select(kSlotLista);
    if (!a.Seek(Decimal::FromInt(run.MNUMERO))) {
      a.ClearError();
      run.MMENSAJE = Refusal(run, "¡ NO EXISTE !", " ¡ NO EXISTE !");
      continue;
    }
    // A family with RENIMPRES above zero is refused as saved before any reservation is tried.
    if (a.Get().GetNumber("RENIMPRES") > Decimal()) {
      run.MMENSAJE = Refusal(run, "¡ GUARDADA !", " ¡ DECLARACION GUARDADA !");
      continue;
    }
    if (!Reserve(s, areas, run.MNUMERO)) {
      run.MMENSAJE = Refusal(run, "¡ RESERVADA !", " ¡ DECLARACION RESERVADA !");
      continue;
    }
    // The record number is taken before LoadDeclarants, which returns the area to it.
    run.MREGISLIS = a.RecNo();
    run.MNOMBRE = a.Get().GetText("DECLANOM");
    run.MCOMUNIDAD = IntField(a.Get(), "COMUNIDAD");
    LoadDeclarants(a, run);
    ShowFamilyLine(s);
    run.MMENSAJE = "";
    return run.MOPCION;
  }
}

namespace {

// The declarant's NIF is exactly `text`, or a word of its name after the
// first begins with it.
bool FoundByNifOrWord(const store::Record& r, std::string_view text) {
  if (r.GetTrimmed("DECLADNI") == text) return true;
  const std::string name = r.GetText("DECLANOM");
  // The search starts at index 1 so a preceding character always exists, because matches at the
  // start are listed by the first pass. For example, "GARCIA LOPEZ, ANA" with "LOP" matches at 7,
  // after a blank.
  for (size_t at = name.find(text, 1); at != std::string::npos; at = name.find(text, at + 1)) {
    const char before = name[at - 1];
    if (before == ' ' || before == ',' || before == '-') return true;
  }
  return false;
}

}  // namespace

bool F_LOCA(Screen& s, store::WorkAreas& areas) {
  RunState& run = s.run();
  run.MNOMBRE = std::string(35, ' ');
  F_ABRECUAD(s, 8, 35, 22, 79, " LOCALIZACION DE DECLARANTES ");
  s.Beep();
  s.Say(11, 43, "PRIMEROS DIGITOS A BUSCAR");
  s.Say(12, 36, "Declar.Nombre ");
  F_GET(s, 13, 43, run.MNOMBRE, std::string(35, '!'));
  s.Read();
  std::string prefix = run.MNOMBRE;
  // Trailing blanks are trimmed. An empty text matches every name in the first pass and is
  // excluded from the second.
  prefix.erase(prefix.find_last_not_of(' ') + 1);

  store::Area& a = areas.Select(kSlotLista);
  int row = 15;  // next line of the page
  bool stopped = false;
  // Names that begin with the text first, as always; then the declarants
  // whose NIF is the text or whose name has a word beginning with it.
  for (const bool by_start : {true, false}) {
    for (a.GoTop(); !a.Eof() && !stopped; a.Skip()) {
      const store::Record& r = a.Get();
      if (IntField(r, "DECLANUM") == 0) continue;
      const std::string name = r.GetText("DECLANOM");
      const bool starts = name.starts_with(prefix);
      // The second pass skips names that begin with the text, since the first pass has listed them
      // already.
      if (by_start ? !starts : (starts || prefix.empty() || !FoundByNifOrWord(r, prefix))) {
        continue;
      }
      // The page has five rows, 15 to 19, and wraps to row 15 after the continue question.
      if (row > 19) row = 15;
      s.Blank(row, 36, row, 78);
      s.Say(row, 37, Str(IntField(r, "RENTANUM"), 3));
      s.Say(row, 40, "/");
      s.Say(row, 41, std::to_string(IntField(r, "DECLANUM")));
      s.Say(row, 43, name);
      // After the fifth row the user is asked whether to continue. "-" sets stopped, which ends
      // the inner loop in both passes.
      if (++row <= 19) continue;
      s.Beep();
      s.Say(21, 40, "¿ CONTINUAR ? [ ]  [-] Salir"_cp850);
      std::string answer = " ";
      F_GET(s, 21, 55, answer, "#", {}, [&s, &answer] { return F_MENU(s, answer, " -"); });
      s.Read();
      stopped = answer == "-";
    }
  }
  a.ClearError();
  if (!stopped) {
    // Row 15 means nothing was listed. A row past 19 means the last page was full and the user
    // continued; both show the no-declarants message, while otherwise the unused rows are blanked.
    if (row == 15 || row > 19) {
      s.Blank(15, 36, 19, 78);
      s.Say(15, 43, "¡ NO HAY DECLARANTES !"_cp850);
    } else {
      s.Blank(row, 36, 19, 78);
    }
  }
  s.Blank(21, 36, 21, 78);
  return true;
}

}  // namespace tribolex::shell
