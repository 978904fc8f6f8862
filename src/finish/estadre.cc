/*
 * Shows and edits whether each income-tax return of the family in work has been printed. Returns
 * reads from the families table either the joint return on the header (row 5) or one entry per
 * declarant listed in MMENUDECLA (rows 6 onward), keeping each record number. The loop shows every
 * return with an F_GET field whose check offers "+" or "-" and refreshes the texts beside it. The
 * first pass only displays the fields and clears the pending reads. After "+" at the confirmation,
 * every later pass reads the fields and StoreMarks writes back the marks that changed.
 */
#include "finish/estadre.h"

#include <string>
#include <vector>

#include "platform/cp850.h"
#include "shell/family_select.h"
#include "shell/field_routines.h"
#include "shell/program.h"
#include "shell/prompts.h"

namespace tribolex::finish {
namespace {

using platform::cp850_literals::operator""_cp850;

// One return of the screen: its families-table record and the first
// character of its RENIMPRES as shown and edited.
struct PrintStatus {
  // The record number lets StoreMarks return to the same record after the screen has been edited.
  uint32_t recno = 0;
  int row = 0;
  std::string label;
  std::string mark;  // "+" printed, otherwise pending
  std::string kind;  // TIPDECLAR
};

std::vector<PrintStatus> Returns(shell::Program& p) {
  store::Area& lista = p.areas.Select(shell::kSlotLista);
  const int family = p.run().MNUMERO;
  std::vector<PrintStatus> out;
  lista.GoTo(p.run().MREGISLIS);
  // Without a header record the list is empty and no return is shown.
  if (lista.Eof()) return out;
  auto make = [&](int row, std::string label) {
    const store::Record& r = lista.Get();
    return PrintStatus{lista.RecNo(), row, std::move(label), r.GetText("RENIMPRES").substr(0, 1),
                       r.GetText("TIPDECLAR")};
  };
  if (lista.Get().GetText("ELEDECLAR") == "C") {
    out.push_back(make(5, "DECLARACION CONJUNTA  . . . . . . . . . ."));
    return out;
  }
  const std::string& declarants = p.run().MMENUDECLA;
  int i = 0;
  // The walk starts after the header and stops at another family. Declarants missing from
  // MMENUDECLA are skipped, so with "12" and declarants 1 to 3 only rows 6 and 7 are used.
  for (lista.Skip(); !lista.Eof() && shell::IntField(lista.Get(), "RENTANUM") == family;
       lista.Skip()) {
    const int d = shell::IntField(lista.Get(), "DECLANUM");
    if (declarants.find(static_cast<char>('0' + d)) == std::string::npos) continue;
    out.push_back(make(6 + i++, std::to_string(d) + ".- " + lista.Get().GetText("DECLANOM")));
  }
  return out;
}

void ShowTexts(shell::Screen& s, const PrintStatus& r) {
  // Any mark but "+" shows as pending.
  s.Say(r.row, 48, r.mark == "+" ? "IMPRESA  " : "PENDIENTE");
  s.Say(r.row, 60, r.kind == "S" ? "SIMPLIFICADA" : "ORDINARIA   ");
}

// Stores the edited marks that changed, each under its record's lock.
void StoreMarks(shell::Program& p, const std::vector<PrintStatus>& returns) {
  store::Area& lista = p.areas.Select(shell::kSlotLista);
  for (const PrintStatus& r : returns) {
    lista.GoTo(r.recno);
    // A mark equal to the stored first character is skipped, so an unchanged screen writes
    // nothing.
    if (lista.Eof() || lista.Get().GetText("RENIMPRES").substr(0, 1) == r.mark) continue;
    // A refused lock is reported, and that record keeps its stored mark.
    if (!lista.RECLOCK(0)) {
      lista.ClearError();
      shell::ShowFailure(p.screen, "REGISTRO BLOQUEADO EN OTRO PUESTO");
      continue;
    }
    if (!lista.Replace("RENIMPRES", r.mark + " ").ok()) {
      shell::ShowFailure(p.screen, "ERROR AL GRABAR LA FAMILIA");
    }
  }
  // One unlock after the loop releases the locks taken for every change.
  lista.Unlock();
}

}  // namespace

void ESTADRE(shell::Program& p) {
  shell::Screen& s = p.screen;
  shell::MenuBackground(p, " 1.4.- ACABAR RENTA : ESTADO DE IMPRESION ");
  shell::ShowFamilyLine(s);
  s.Say(shell::kMessageRow, shell::kMessageCol, "CALCULANDO . . .");
  std::vector<PrintStatus> returns = Returns(p);
  // The column heading is left out only when the sole entry is the joint return.
  if (returns.size() != 1 || returns.front().row != 5) s.Say(5, 6, "DECLARANTE");
  for (bool edit = false;; edit = true) {
    s.ClearMessage();
    s.Say(shell::kMessageRow, shell::kMessageCol, "[+] Impresa / [-] Pendiente");
    for (PrintStatus& r : returns) {
      s.Say(r.row, r.row == 5 ? 4 : 2, r.label);
      // Any stored mark other than "+" becomes "-", so after an edit pass a blank stored mark is
      // written as "-".
      if (r.mark != "+") r.mark = "-";
      ShowTexts(s, r);
      shell::F_GET(s, r.row, 45, r.mark, "#", {}, [&s, &r] {
        if (!shell::F_MENU(s, r.mark, "+-")) return false;
        ShowTexts(s, r);
        return true;
      });
    }
    if (edit) {
      s.Read();
      StoreMarks(p, returns);
    } else {
      // On the first pass the fields are shown but not read.
      s.pending().Clear();
    }
    shell::AskOption(s, "¿ CORRECTO ?  [ ]  [+] Revisar"_cp850, 19, " +");
    // Any answer but "+" leaves the screen.
    if (p.run().MOPCION != "+") break;
  }
  s.ClearMessage();
}

}  // namespace tribolex::finish
