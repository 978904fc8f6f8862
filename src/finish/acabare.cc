/*
 * Finishes the income returns of the family in work. It loads the family from slots 5 and 3,
 * computes the individual and joint returns, shows their quotas and stores the changed list
 * records in one family change. It then asks for the filing choice and writes it to the header
 * record (MREGISLIS). "C" asks a single split or refund question on the header; otherwise each
 * individual return is asked on its own record, found by DECLANUM, and opposite-signed quotas of
 * declarants 1 and 2 lead to SUSPENDE. Every write goes through Lock and Replace, which report a
 * failure and stop that step.
 */
#include "finish/acabare.h"

#include <string>
#include <vector>

#include "calc/family_loader.h"
#include "calc/finishing.h"
#include "platform/cp850.h"
#include "shell/family_change.h"
#include "shell/family_select.h"
#include "shell/finish_store.h"
#include "shell/picture.h"
#include "shell/program.h"
#include "shell/prompts.h"
#include "shell/windows.h"

namespace tribolex::finish {
namespace {

using platform::cp850_literals::operator""_cp850;
using shell::kMessageCol;
using shell::kMessageRow;

constexpr int kQuotaCol = 45;
constexpr const char* kQuotaPicture = "9999,999.99";

std::string ClassName(const std::string& MCLADEC) {
  // Only "S" shows SIMPLIFIC; any other value, including blank, shows ORDINARIA.
  return MCLADEC == "S" ? "SIMPLIFIC" : "ORDINARIA";
}

void ShowReturn(shell::Screen& s, int row, const calc::FinishedReturn& r) {
  s.Say(row, kQuotaCol, shell::FormatNumber(r.quota, kQuotaPicture));
  s.Say(row, 60, ClassName(r.MCLADEC));
  s.Say(row, 73, r.MOBLDEC == "+" ? "SI" : "NO");
}

// The results of both passes as the screen lays them out.
void ShowResults(shell::Program& p, const calc::FamilyData& data,
                 const calc::FinishedReturns& done) {
  shell::Screen& s = p.screen;
  // The row is raised before each line, so with two declarants they use rows 6 and 7, the total
  // row 9 and the joint row 11.
  int row = 5;
  for (const calc::FinishedReturn& r : done.individual) {
    ++row;
    const store::Record* record = data.Declarant(r.declarant);
    s.Say(row, 2, std::to_string(r.declarant) + ".- " + record->GetText("DECLANOM"));
    ShowReturn(s, row, r);
  }
  const std::string conyucla = data.Header()->GetTrimmed("CONYUCLA");
  // The sum of the individual quotas is shown only when CONYUCLA is "+" or there are children.
  if (conyucla == "+" || done.children > 0) {
    row += 2;
    s.Say(row, 4, "SUMAN LAS CUOTAS INDIVIDUALES . . . . . .");
    s.Say(row, kQuotaCol, shell::FormatNumber(done.individual_total, kQuotaPicture));
  }
  if (done.joint) {
    row += 2;
    s.Say(row, 4, "DECLARACION CONJUNTA  . . . . . . . . . .");
    ShowReturn(s, row, *done.joint);
  }
}

// Locks record `recno` of slot 5, waiting with the store's retry (a key
// gives up); says so on row 23 when it could not.
bool Lock(shell::Program& p, uint32_t recno) {
  store::Area& lista = p.areas.Select(shell::kSlotLista);
  lista.GoTo(recno);
  // A record number past the end leaves the area at Eof, which counts as a failure. The error is
  // cleared so later calls on the area do not see it.
  if (!lista.Eof() && lista.RECLOCK(0)) return true;
  lista.ClearError();
  shell::ShowFailure(p.screen, "REGISTRO BLOQUEADO EN OTRO PUESTO");
  return false;
}

bool Replace(shell::Program& p, const char* field, const std::string& value) {
  if (p.areas.Select(shell::kSlotLista).Replace(field, value).ok()) return true;
  shell::ShowFailure(p.screen, "ERROR AL GRABAR LA FAMILIA");
  return false;
}

// The filing choice, with the family header locked; "I", "S", "C" or "-".
std::string AskChoice(shell::Program& p, const calc::FinishedReturns& done) {
  shell::Screen& s = p.screen;
  // When FinishChoices gives "I", only the individual return is offered; AskOption leaves every
  // answer in `run.MOPCION`.
  if (calc::FinishChoices(done) == "I") {
    shell::AskOption(s, "DECLARACION   [ ]  [I] Individual / [-] No Acabar", 19, "I-", "!");
    return p.run().MOPCION;
  }
  const bool warned = done.child_not_obliged;
  if (warned) {
    shell::F_ABRECUAD(s, 17, 3, 22, 75, "¡ ATENCION !"_cp850);
    s.Say(19, 5, "Si hay Otros Miembros de la Unidad Familiar declarantes sin obligación"_cp850);
    s.Say(20, 5, "de declarar, que presenten declaración o pidan la devolución, tienen"_cp850);
    s.Say(21, 5, "que marcar con \"-\" el campo de Convivencia para un cálculo correcto."_cp850);
  }
  shell::AskOption(s, "DECLARACION   [ ]  [S] Separada / [C] Conjunta / [-] No Acabar", 19, "SC-",
                   "!");
  // The warning box stays open while the choice is asked and closes after the answer.
  if (warned) shell::F_CIERCUAD(s);
  return p.run().MOPCION;
}

// "¿FRACCIONAR d?" (to pay) or "¿DEVOLUCION d?" (to refund) for a return
// with a quota, stored in FRACCIONAR of its record.
void AskSplitOrRefund(shell::Program& p, int declarant, Decimal quota, uint32_t recno) {
  // A zero quota asks nothing. FRACCIONAR is blanked before asking, so if the later lock fails the
  // field is left blank rather than holding an older answer.
  if (quota.IsZero() || !Lock(p, recno)) return;
  if (!Replace(p, "FRACCIONAR", " ")) return;
  const std::string d = std::to_string(declarant);
  // A positive quota (to pay) asks about splitting; a negative one (to refund) asks about the
  // refund, where "-" renounces it.
  const std::string question = quota > Decimal()
                                   ? "¿FRACCIONAR " + d + "?[ ]  [+] Sí / [-] No"
                                   : "¿DEVOLUCION " + d + "?[ ]  [+] Sí / [-] Renuncia";
  shell::AskOption(p.screen, platform::Utf8ToCp850(question), 19, "+-");
  // Lock also moves slot 5 back to `recno`, so the answer is written to this return's record.
  if (Lock(p, recno)) Replace(p, "FRACCIONAR", p.run().MOPCION);
}

// The list index that matches DECLANUM picks the record number from `lista_recnos`; 0 when no
// declarant matches.
uint32_t RecnoOf(const calc::StoredFamily& family, int declarant) {
  const auto& lista = family.data.lista();
  for (size_t i = 0; i < lista.size(); ++i) {
    if (lista[i].GetNumber("DECLANUM") == Decimal::FromInt(declarant)) {
      return family.lista_recnos[i];
    }
  }
  return 0;
}

bool OppositeSigns(const calc::FinishedReturns& done) {
  Decimal first, second;
  for (const calc::FinishedReturn& r : done.individual) {
    if (r.declarant == 1) first = r.quota;
    if (r.declarant == 2) second = r.quota;
  }
  // Both quotas must be nonzero with different signs: 150.00 and -80.00 give true, while 150.00
  // and 0 give false.
  return !first.IsZero() && !second.IsZero() && first.IsNegative() != second.IsNegative();
}

}  // namespace

void ACABARE(shell::Program& p) {
  shell::RunState& run = p.run();
  shell::Screen& s = p.screen;
  store::Area& lista = p.areas.Select(shell::kSlotLista);
  // The class and obligation start as ordinary and not obliged before the calculation.
  p.liquidation.MCLADEC = "O";
  p.liquidation.MOBLDEC = "-";
  // A leading '0' is dropped, so "05" becomes "5".
  run.MMENUVAL = run.MMENUDECLA.starts_with('0') ? run.MMENUDECLA.substr(1) : run.MMENUDECLA;

  shell::MenuBackground(p, " 1.4.- ACABAR RENTA : ELECCION DECLARACION ");
  shell::ShowFamilyLine(s);
  s.Say(kMessageRow, kMessageCol, "CALCULANDO . . .");
  s.Say(5, 6, "DECLARANTE");
  s.Say(5, 47, "CUOTA DIF.    CLASE     OBLIG.");
  // Presented now so that "CALCULANDO" is visible while the family loads.
  p.console().Present();

  Result<calc::StoredFamily> family =
      calc::LoadFamily(lista.table(), p.areas.Select(shell::kSlotRenta).table(), run.MNUMERO);
  // Selecting slot 3 to pass its table made it current, so slot 5 is selected again.
  p.areas.Select(shell::kSlotLista);
  if (!family.ok()) {
    shell::ShowFailure(s, "NO SE PUDO LEER LA FAMILIA");
    return;
  }
  // A copy taken before finishing, so StoreFinishedRecords can compare the list before and after.
  const std::vector<store::Record> before = family->data.lista();
  Result<calc::FinishedReturns> done = calc::FinishIncomeReturns(family->data, p.liquidation);
  if (!done.ok()) {
    shell::ShowFailure(s, "DATOS DE LA FAMILIA INCOMPLETOS");
    return;
  }
  ShowResults(p, family->data, *done);
  {  // the results stored whole or not at all
    shell::FamilyChange change(p.areas, run.MNUMERO);
    Status stored = change.Begin();
    if (stored.ok()) {
      stored =
          shell::StoreFinishedRecords(lista, before, family->data.lista(), family->lista_recnos);
    }
    // Commit runs only when Begin and the store succeeded; any failure shows the message and the
    // choice is never asked.
    if (stored.ok()) stored = change.Commit();
    p.areas.Select(shell::kSlotLista);
    if (!stored.ok()) {
      shell::ShowFailure(s, "REGISTRO BLOQUEADO: NO SE HA GRABADO NADA");
      return;
    }
  }

  // The header stays locked while the choice is read.
  if (!Lock(p, run.MREGISLIS) || !Replace(p, "SUSPENDE", " ")) return;
  const std::string choice = AskChoice(p, *done);
  // "-" is stored as a blank choice.
  if (!shell::StoreFinishChoice(lista, run.MREGISLIS, choice == "-" ? " " : choice).ok()) {
    shell::ShowFailure(s, "ERROR AL GRABAR LA FAMILIA");
  }
  // The header is unlocked before the per-return questions, each of which locks its own record.
  lista.Unlock();
  if (choice == "-") return;

  if (choice == "C") {
    // The joint return is asked on the header record, with declarant number 0 in the question.
    AskSplitOrRefund(p, 0, done->joint->quota, run.MREGISLIS);
  } else {
    for (const calc::FinishedReturn& r : done->individual) {
      AskSplitOrRefund(p, r.declarant, r.quota, RecnoOf(*family, r.declarant));
    }
    // Compensation between spouses is offered only on the separate path.
    if (OppositeSigns(*done)) SUSPENDE(p);
  }
  // Releases the record last locked by AskSplitOrRefund or SUSPENDE.
  lista.Unlock();
  s.ClearMessage();
}

void SUSPENDE(shell::Program& p) {
  shell::Screen& s = p.screen;
  shell::MenuBackground(p, " 1.4.- ACABAR DECLARACIONES : COMPENSACION ENTRE CONYUGES ");
  shell::ShowFamilyLine(s);
  const std::pair<int, const char*> lines[] = {
      {10, "Los cónyuges tienen declaraciones con cuotas diferenciales"},
      {11, "de signo contrario."},
      {13, "Si desea compensar entre sí, ambas declaraciones mediante la"},
      {14, "suspensión parcial o total de la declaración a ingresar con"},
      {15, "la renuncia total o parcial de la declaración a devolver,"},
      {16, "marque con el signo [+], en caso contrario marque [-]"},
      {18, "¡ IMPORTANTE ! No es aplicable a declaraciones Complementarias"},
  };
  // Rows 12 and 17 stay empty between the paragraphs of the explanation.
  for (const auto& [row, text] : lines) s.Say(row, 10, platform::Utf8ToCp850(text));
  shell::AskOption(s, "¿ COMPENSA ?  [ ]  [+] Sí /[-] No"_cp850, 19, "+-");
  // The answer is stored in the header's SUSPENDE, and the area is unlocked whether or not the
  // write succeeded.
  if (Lock(p, p.run().MREGISLIS)) Replace(p, "SUSPENDE", p.run().MOPCION);
  p.areas.Select(shell::kSlotLista).Unlock();
}

}  // namespace tribolex::finish
