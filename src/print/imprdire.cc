/*
 * Family-menu option 1.8. IMPRDIRE loops on a choice of income or wealth return, checking the
 * family's list record at MREGISLIS before going on. IMPDIRRE loads the family and lists its
 * returns. After "¿ PREPARAR ?", Prepare writes one internet filing file per return through a
 * single FilingRun. Only if every file was written is the user asked whether to mark them printed.
 * MarkPrepared then writes each state and returns the list area to the family's record.
 */
#include "print/imprdire.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/text.h"
#include "calc/family_loader.h"
#include "calc/liquidate.h"
#include "platform/cp850.h"
#include "print/filing_batch.h"
#include "print/filing_run.h"
#include "shell/declarant_select.h"
#include "shell/program.h"
#include "shell/prompts.h"

namespace tribolex::print {
namespace {

using platform::cp850_literals::operator""_cp850;
using shell::Program;
using shell::Screen;

void ShowFamilyLine(Program& p) {
  Screen& s = p.screen;
  s.Say(1, 4, "Familia    : ");
  s.Say(1, 17, Str(p.run().MNUMERO, 3));
  s.Say(1, 21, p.run().MNOMBRE);
}

// Any ELEDECLAR other than "I", "S" or "C" is treated as an unfinished income return.
bool Finished(const std::string& ELEDECLAR) {
  return ELEDECLAR == "I" || ELEDECLAR == "S" || ELEDECLAR == "C";
}

// The returns of the family: the joint one ('0'), or each declarant's own.
std::vector<char> Returns(const calc::FamilyData& family) {
  const store::Record* header = family.Header();
  // A joint return is the single return '0'.
  if (header != nullptr && header->GetText("ELEDECLAR") == "C") return {'0'};
  std::vector<char> out;
  // Digits without a declarant record are dropped, so the rows shown and the files prepared match.
  for (char d : calc::OwnDeclarants(family)) {
    if (family.Declarant(d - '0') != nullptr) out.push_back(d);
  }
  return out;
}

void ShowReturns(Program& p, const calc::FamilyData& family, const std::vector<char>& digits) {
  Screen& s = p.screen;
  s.Say(5, 47, "CLASE          IMPRESION");
  // The list {'0'} is the joint case produced by Returns.
  if (digits == std::vector<char>{'0'}) {
    const store::Record& header = *family.Header();
    s.Say(1, 4, "Declarante : " + Str(p.run().MNUMERO, 3) + "/0.- CONJUNTA : " + p.run().MNOMBRE);
    s.Say(7, 47, ClassWord(ClassOf(header)));
    s.Say(7, 62, shell::PrintedState(header));
    return;
  }
  s.Say(5, 6, "DECLARANTE");
  for (size_t i = 0; i < digits.size(); ++i) {
    const store::Record& d = *family.Declarant(digits[i] - '0');
    const int row = static_cast<int>(i) + 7;
    s.Say(row, 2, std::string(1, digits[i]) + ".- " + d.GetText("DECLANOM"));
    s.Say(row, 47, ClassWord(ClassOf(d)));
    s.Say(row, 62, shell::PrintedState(d));
  }
}

// Writes the filing file of each return; false (after saying why) when
// one could not be written: nothing is then to be marked.
bool Prepare(Program& p, const calc::FamilyData& family, const std::vector<char>& digits) {
  Screen& s = p.screen;
  FilingRun::Options options;
  options.kind = FilingRun::Kind::kInternet;
  // The file envelope takes language, version and sender identity from the settings.
  options.envelope = {p.settings().MMEMLENGU, p.settings().MMEMVERSIO, p.settings().MMEMNIFDES};
  // Start fails with Locked while another run holds INTERREN in the folder. That case gets its own
  // message; other failures show their text.
  auto run = FilingRun::Start(p.folder, p.roots, options);
  if (!run.ok()) {
    shell::Alert(s, run.status().IsLocked()
                        ? "¡ HAY OTRO USUARIO PREPARANDO FICHEROS ! Pulse una tecla ..."_cp850
                        : shell::FailureText(run.status()));
    return false;
  }
  const std::string own = calc::OwnDeclarants(family);
  for (char digit : digits) {
    s.ClearMessage();
    s.Say(shell::kMessageRow, 4, "PREPARANDO -> " + (*run)->ShownName(family.RENTANUM(), digit));
    const calc::ReturnScope scope =
        digit == '0' ? calc::ReturnScope::Joint(own) : calc::ReturnScope::Individual(own, digit);
    calc::Liquidate(scope, family, p.liquidation, "SI");
    const store::Record& record = *family.Declarant(digit - '0');
    // The regional-deductions page goes with an ordinary return that has
    // regional deductions, as on the printed form.
    const auto& L = p.liquidation.A_LIQUI;
    // Page flag 20 is raised only for returns whose TIPDECLAR is "O" and whose slots 89 and 90 sum
    // above zero.
    if (record.GetText("TIPDECLAR") == "O" && L[89] + L[90] > Decimal()) {
      p.liquidation.A_PAGINA[20] = 1;
    }
    // The first failure stops the loop. Files already written stay listed, since each is listed
    // only once complete.
    Status st = (*run)->Prepare(family, digit, p.liquidation);
    if (!st.ok()) {
      shell::Alert(s, st.message());
      return false;
    }
  }
  return true;
}

// RENIMPRES of the prepared returns, each under its record's lock.
Status MarkPrepared(Program& p, const calc::FamilyData& family, const std::vector<char>& digits,
                    bool printed) {
  Status status;
  for (char digit : digits) {
    const std::string type = family.Declarant(digit - '0')->GetText("TIPDECLAR");
    // Not printed gives two blanks. With MMEMHACI "+" the mark is '+' followed by TIPDECLAR,
    // otherwise "+ ".
    const std::string state = !printed ? "  " : p.settings().MMEMHACI == "+" ? "+" + type : "+ ";
    status = MarkDeclaration(p.areas, p.run().MNUMERO, digit, state);
    // Marking stops at the first failure. Earlier returns keep their new mark.
    if (!status.ok()) break;
  }
  // Going back to MREGISLIS leaves the family's list record current, as the caller expects.
  p.areas.Select(shell::kSlotLista).GoTo(p.run().MREGISLIS);
  return status;
}

}  // namespace

void IMPDIRRE(Program& p) {
  Screen& s = p.screen;
  shell::MenuBackground(p, " 1.8.1.- IMPRESION/PREPARACION DIRECTA DE RENTA ");
  ShowFamilyLine(p);
  store::Area& lista = p.areas.Select(shell::kSlotLista);
  auto stored =
      calc::LoadFamily(lista.table(), p.areas.Select(shell::kSlotRenta).table(), p.run().MNUMERO);
  p.areas.Select(shell::kSlotLista);
  if (!stored.ok()) return shell::Alert(s, shell::FailureText(stored.status()));
  const calc::FamilyData& family = stored->data;
  const std::vector<char> digits = Returns(family);
  ShowReturns(p, family, digits);
  if (!shell::AskOption(s, "¿ PREPARAR ?  [ ]  [+] Sí Fichero Internet / [-] Salir "_cp850, 19,
                        "+-")) {
    return;
  }
  // When any file failed, the printed-mark question is never asked.
  if (!Prepare(p, family, digits)) return;
  const bool printed = shell::AskOption(
      s, "¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ? [ ] [+] Sí / [-] No"_cp850, 54, "+-");
  Status st = MarkPrepared(p, family, digits, printed);
  if (!st.ok()) shell::Alert(s, st.message());
}

void IMPRDIRE(Program& p) {
  Screen& s = p.screen;
  while (true) {
    shell::MenuBackground(p, " 1.8.- IMPRESION/PREPARACION DIRECTA");
    ShowFamilyLine(p);
    if (!shell::AskOption(s, "DECLARACION   [ ]  [-] Salir / [1] Renta / [2] Patrimonio", 19,
                          "12-")) {
      return;
    }
    store::Area& lista = p.areas.Select(shell::kSlotLista);
    // The header is read again on each pass, so marks made by IMPDIRRE are seen.
    lista.GoTo(p.run().MREGISLIS);
    const store::Record header = lista.Get();
    // The answer of AskOption is read from MOPCION.
    if (p.run().MOPCION == "1") {
      if (!Finished(header.GetText("ELEDECLAR"))) {
        shell::Alert(s, "¡ RENTA SIN ACABAR !. Pulse una tecla ..."_cp850);
        continue;
      }
      IMPDIRRE(p);
    } else if (header.GetText("PATIMPRES") == "  ") {
      shell::Alert(s, "¡ PATRIMONIO SIN ACABAR !. Pulse una tecla ..."_cp850);
    } else {
      shell::NotAvailable(p);
    }
  }
}

}  // namespace tribolex::print
