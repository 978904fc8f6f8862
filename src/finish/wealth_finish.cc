/*
 * Finishes the wealth-tax returns of the family in work and shows or changes their print status.
 * ACABAPA loads the family's families-table and declaration records. It runs
 * calc::FinishWealthReturns with two values from the run state, writes every families-table record
 * back as one FamilyChange (WriteBack), lists the results and, on "+", stores "- " in PATIMPRES of
 * the family header (SetHeaderText). ESTADPA finds each own declarant's record by scanning forward
 * from the header (DeclarantRecord), shows PATIMPRES and PATOBLIG, and on later passes edits the
 * mark field by field, writing each change at once.
 */
#include "finish/wealth_finish.h"

#include <string>
#include <vector>

#include "calc/family_loader.h"
#include "calc/finishing.h"
#include "calc/liquidation.h"
#include "platform/cp850.h"
#include "shell/family_change.h"
#include "shell/picture.h"
#include "shell/program.h"
#include "shell/prompts.h"

namespace tribolex::finish {
namespace {

using platform::cp850_literals::operator""_cp850;
using shell::Binding;
using shell::Field;
using shell::Form;
using shell::Screen;

// Display picture for money amounts, used for each declarant's tax and for the sum.
constexpr const char* kAmount = "99,999,999.99";

// Drops a leading '0' so that declarant 0 is left out; for example "012" becomes "12".
std::string OwnDeclarants(const std::string& menudecla) {
  return !menudecla.empty() && menudecla[0] == '0' ? menudecla.substr(1) : menudecla;
}

// The families-table record of declarant digit `d` of the family in work,
// or 0: forwards from the family's header while the family number holds.
uint32_t DeclarantRecord(shell::Program& p, char d) {
  store::Area& lista = p.areas.Select(shell::kSlotLista);
  const Decimal family = Decimal::FromInt(p.run().MNUMERO);
  const Decimal digit = Decimal::FromInt(d - '0');
  // The scan starts at the header record MREGISLIS and stops at the first record of another family
  // or at the end. Only the run of records that follows the header is searched.
  for (lista.GoTo(p.run().MREGISLIS); !lista.Eof() && lista.Get().GetNumber("RENTANUM") == family;
       lista.Skip()) {
    if (lista.Get().GetNumber("DECLANUM") == digit) return lista.RecNo();
  }
  return 0;
}

// Writes the records of `family` back, each under its lock, as one change:
// all of them or, after a failure or a crash, none.
Status WriteBack(shell::Program& p, const calc::StoredFamily& family) {
  // The loop stops at the first failure. Each record is unlocked after its write attempt whether
  // or not the write worked, and Commit runs only when all writes succeeded. The i-th record
  // number is paired with the i-th loaded record.
  shell::FamilyChange change(p.areas, p.run().MNUMERO);
  Status s = change.Begin();
  store::Area& lista = p.areas.Select(shell::kSlotLista);
  for (size_t i = 0; s.ok() && i < family.lista_recnos.size(); ++i) {
    lista.GoTo(family.lista_recnos[i]);
    s = lista.RECLOCK(0) ? lista.Write(family.data.lista()[i])
                         : (lista.error().ok() ? Status::Locked("LISTA17") : lista.error());
    lista.Unlock();
  }
  if (s.ok()) s = change.Commit();
  // The families slot is selected again so the caller finds it current.
  p.areas.Select(shell::kSlotLista);
  return s;
}

Status SetHeaderText(shell::Program& p, const char* field, const std::string& value) {
  store::Area& lista = p.areas.Select(shell::kSlotLista);
  lista.GoTo(p.run().MREGISLIS);
  // A missing header and a failed lock both return early. Without an area error they are reported
  // as Locked.
  if (lista.Eof() || !lista.RECLOCK(0)) {
    return lista.error().ok() ? Status::Locked("LISTA17") : lista.error();
  }
  Status s = lista.Replace(field, value);
  lista.Unlock();
  return s;
}

// Row 1 is cleared, then the family number is shown through picture "999" at column 17 and the
// family name at column 21.
void ShowFamilyLine(shell::Program& p) {
  Screen& s = p.screen;
  s.Blank(1, 1, 1, 78);
  s.Say(1, 4, "Familia    : ");
  s.Say(1, 17, shell::FormatNumber(Decimal::FromInt(p.run().MNUMERO), "999"));
  s.Say(1, 21, p.run().MNOMBRE);
}

}  // namespace

bool ACABAPA(shell::Program& p) {
  Screen& s = p.screen;
  shell::RunState& r = p.run();
  shell::MenuBackground(p, " 1.4.- ACABAR PATRIMONIO : ELECCION ");
  s.ClearMessage();
  s.Say(shell::kMessageRow, shell::kMessageCol, "CALCULANDO . . .");
  s.Say(5, 6, "DECLARANTE");
  s.Say(5, 47, "A INGRESAR    OBLIGACION");

  // Both tables are read from their own slots; a failure ends here before anything is computed or
  // written.
  Result<calc::StoredFamily> loaded =
      calc::LoadFamily(p.areas.Select(shell::kSlotLista).table(),
                       p.areas.Select(shell::kSlotRenta).table(), r.MNUMERO);
  if (!loaded.ok()) {
    shell::ShowFailure(s, "ERROR AL LEER LA FAMILIA");
    p.areas.Select(shell::kSlotLista);
    return false;
  }
  calc::WealthLiquidation wl;
  wl.MPATOBLBIE = r.MPATOBLBIE;
  wl.MPATDEDGEN = r.MPATDEDGEN;
  Result<calc::FinishedWealthReturns> done = calc::FinishWealthReturns(loaded->data, wl);
  // A calculation failure skips the write-back and is reported the same way as a write failure, so
  // nothing reaches the tables.
  Status written = done.ok() ? WriteBack(p, *loaded) : done.status();
  if (!written.ok()) {
    shell::ShowFailure(s, "ERROR AL GRABAR EL PATRIMONIO");
    p.areas.Select(shell::kSlotLista);
    return false;
  }

  // Declarant lines start on row 6, just below the headings on row 5. The sum goes two rows below
  // the last declarant: with three declarants on rows 6-8, it lands on row 10.
  int row = 5;
  for (const calc::FinishedWealthReturn& d : done->declarants) {
    const store::Record* record = loaded->data.Declarant(d.declarant);
    ++row;
    s.Say(row, 2, std::to_string(d.declarant) + ".- " + record->GetText("DECLANOM"));
    s.Say(row, 45, shell::FormatNumber(d.MCUOING, kAmount));
    s.Say(row, 65, d.obliged ? "SI" : "NO");
  }
  row += 2;
  s.Say(row, 4, "SUMAN LAS CUOTAS INDIVIDUALES . . . . . .");
  s.Say(row, 45, shell::FormatNumber(done->total, kAmount));

  const bool finish = shell::AskOption(s, "¿ ACABAR ?    [ ]  [+] Si / [-] No"_cp850, 19, "+-");
  s.ClearMessage();
  // The header is marked only when the prompt returned true and the answer was "+". Any other
  // answer leaves `written` at the earlier success, so true is returned without touching the
  // header.
  if (finish && r.MOPCION == "+") written = SetHeaderText(p, "PATIMPRES", "- ");
  p.areas.Select(shell::kSlotLista);
  if (!written.ok()) {
    shell::ShowFailure(s, "ERROR AL GRABAR EL PATRIMONIO");
    return false;
  }
  return true;
}

bool ESTADPA(shell::Program& p) {
  Screen& s = p.screen;
  shell::RunState& r = p.run();
  shell::MenuBackground(p, " 1.4.- ACABAR PATRIMONIO : ESTADO DE IMPRESION ");
  ShowFamilyLine(p);
  s.ClearMessage();
  s.Say(shell::kMessageRow, shell::kMessageCol, "CALCULANDO . . .");

  // One line per own declarant with a record: the digit, the record number and the mark as shown.
  struct Line {
    char digit;
    uint32_t recno;
    std::string mark;  // first character of PATIMPRES
  };
  std::vector<Line> lines;
  for (char d : OwnDeclarants(r.MMENUDECLA)) {
    // Declarants without a record in the family's run are skipped, so line i need not be declarant
    // i.
    if (uint32_t recno = DeclarantRecord(p, d)) lines.push_back({d, recno, ""});
  }
  store::Area& lista = p.areas.Select(shell::kSlotLista);
  // Draws line i on row i + 7. It re-reads the record for the name and PATOBLIG, while the mark
  // comes from the in-memory line. Any mark other than "+" is shown as pending.
  auto show = [&](size_t i) {
    const Line& line = lines[i];
    lista.GoTo(line.recno);
    const int row = static_cast<int>(i) + 7;
    s.Say(row, 2, std::string(1, line.digit) + ".- " + lista.Get().GetText("DECLANOM"));
    s.Say(row, 45, line.mark.empty() ? " " : line.mark);
    s.Say(row, 48, line.mark == "+" ? "IMPRESO  " : "PENDIENTE");
    s.Say(row, 60, lista.Get().GetText("PATOBLIG") == "+" ? "OBLIGADO   " : "NO OBLIGADO");
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    lista.GoTo(lines[i].recno);
    lines[i].mark = lista.Get().GetText("PATIMPRES").substr(0, 1);
  }

  // The first pass only displays the lines; every later pass also edits them.
  for (bool editing = false;; editing = true) {
    s.ClearMessage();
    s.Say(shell::kMessageRow, shell::kMessageCol, "(+) Impreso / (-) Pendiente");
    s.Say(5, 6, "DECLARANTE");
    for (size_t i = 0; i < lines.size(); ++i) {
      show(i);
      if (!editing) continue;
      Line& line = lines[i];
      std::string mark = line.mark;
      Form form;
      // One-field form per line; F_MENU limits the answer to "+" or "-".
      form.Add(Field(static_cast<int>(i) + 7, 45, Binding(mark), "!", {},
                     [&s, &mark] { return shell::F_MENU(s, mark, "+-"); }));
      s.Read(form);
      // A blank or unchanged answer writes nothing.
      if (mark.empty() || mark == " " || mark == line.mark) continue;
      lista.GoTo(line.recno);
      // The mark is stored padded with a space, so PATIMPRES holds two characters, for example "+
      // ".
      Status written = lista.RECLOCK(0) ? lista.Replace("PATIMPRES", mark + " ") : lista.error();
      lista.Unlock();
      if (!written.ok()) {
        shell::ShowFailure(s, "ERROR AL GRABAR EL ESTADO");
        return false;
      }
      // The in-memory mark is updated only after a successful write, and the line is redrawn so
      // its status text follows.
      line.mark = mark;
      show(i);
    }
    const bool more = shell::AskOption(s, "¿ CORRECTO ?  [ ]  [+] Revisar"_cp850, 19, " +");
    // A "+" at the prompt starts another editing pass; anything else ends the screen.
    if (!more || r.MOPCION != "+") break;
  }
  s.ClearMessage();
  p.areas.Select(shell::kSlotLista);
  return true;
}

}  // namespace tribolex::finish
