#include "print/entraimp.h"

#include <string>

#include "base/text.h"
#include "calc/family_loader.h"
#include "calc/liquidate.h"
#include "platform/cp850.h"
#include "print/filing_batch.h"
#include "print/filing_run.h"
#include "shell/field_routines.h"
#include "shell/program.h"
#include "shell/prompts.h"

namespace tribolex::print {
namespace {

using platform::cp850_literals::operator""_cp850;
using shell::Program;
using shell::Screen;

std::string Cp850(const char* utf8) { return platform::Utf8ToCp850(utf8); }

// A refusal on row 23 with a beep; waits for a key.
void Refuse(Screen& s, const std::string& cp850_text) {
  s.Beep();
  s.ClearMessage();
  s.Say(23, 4, cp850_text);
  s.ReadKey();
}

// The name shown beside a limit: the family's name, or `none` when the
// families table has no such family.
void ShowLimit(Program& p, int row, int number, int open_end, const char* open_text,
               const char* none) {
  Screen& s = p.screen;
  s.Say(row, 41, std::string(38, ' '));
  if (number == open_end) return s.Say(row, 41, Cp850(open_text));
  store::Area& lista = p.areas.Select(shell::kSlotLista);
  if (lista.Seek(Decimal::FromInt(number))) {
    s.Say(row, 41, lista.Get().GetText("DECLANOM"));
  } else {
    s.Say(row, 41, Cp850(none));
  }
}

struct BatchAnswers {
  int first = 0;
  int last = 999;
  int quantity = 0;
  std::string copy = " ";  // M_COPIA
  char confirm = ' ';      // " " run, "-" straight to marking
};

// Limits, count and selection, quantity and the final confirmation; false
// when there is nothing to do (the selection is then already undone).
bool AskBatch(Program& p, bool internet, BatchAnswers& a, BatchSelection& sel) {
  Screen& s = p.screen;
  shell::RunState& run = p.run();
  while (true) {
    s.ClearMessage();
    s.Say(23, 4, "Límites de la impresión"_cp850);
    s.Say(10, 10, "Desde la Renta Número   : "_cp850);
    shell::F_GET(s, 10, 36, a.first, "999");
    s.Read();
    ShowLimit(p, 10, a.first, 0, "DESDE EL NUMERO INICIAL", "LIMITE INFERIOR");
    while (true) {
      s.Say(11, 10, "Hasta \"    \"     \"      : ");
      shell::F_GET(s, 11, 36, a.last, "999");
      s.Read();
      if (a.first <= a.last) break;
      s.Beep();
      s.Say(12, 10, "¡ LIMITES NO VALIDOS !"_cp850);
    }
    s.Say(12, 10, std::string(30, ' '));
    ShowLimit(p, 11, a.last, 999, "HASTA EL NUMERO FINAL", "LIMITE SUPERIOR");

    s.ClearMessage();
    s.Say(23, 4, "Contando Cantidad entre límites . . ."_cp850);
    auto selected = SelectBatch(p.areas, {a.first, a.last, "OS"});
    if (!selected.ok()) {
      Refuse(s, selected.status().message());
      return false;
    }
    sel = std::move(selected).value();
    const int count = static_cast<int>(sel.declarations.size());
    if (count == 0) {
      Refuse(s, "¡ NO HAY RENTAS ENTRE LOS LIMITES ! "_cp850);
      return false;
    }
    s.ClearMessage();
    s.Say(23, 4, "Cantidad para imprimir entre límites : "_cp850 + Str(count, 3));
    s.Beep();
    s.Say(14, 10, "Cantidad a Imprimir     : "_cp850);
    a.quantity = count;
    if (!internet && p.settings().MMEMSOLO1 == "+") {
      a.quantity = 1;
      s.Say(14, 36, Str(a.quantity, 3));
    } else {
      shell::F_GET(s, 14, 36, a.quantity, "999", {},
                   [&a, count] { return a.quantity >= 0 && a.quantity <= count; });
      s.Read();
    }
    s.Say(18, 10,
          internet ? "Borrar las anteriores   :      [+] Si"
                   : "Imprimir copia despacho :      [+] Si");
    shell::F_GET(s, 18, 37, a.copy, "X", {}, [&a] { return a.copy == " " || a.copy == "+"; });
    s.Read();
    const std::string prepare = internet ? "FICHEROS INTERNET" : "PAPEL BLANCO";
    shell::AskOption(s, "¿ IMPRIMIR ?  [ ]  [+] Revisar / [-] Salir  PREPARE : "_cp850 + prepare,
                     19, " +-");
    a.confirm = run.MOPCION[0];
    if (a.confirm != '+') break;
  }
  if (a.quantity == 0) {
    // Nothing to prepare: the families selected by the count are let go.
    (void)MarkBatch(p.areas, sel, 0, Mark::kUnselectOnly);
    return false;
  }
  return true;
}

// Prepares the first `quantity` declarations; returns how many were
// prepared, or a failure (the batch then marks nothing).
Result<int> RunFilingBatch(Program& p, bool internet, const BatchAnswers& a,
                           const BatchSelection& sel) {
  Screen& s = p.screen;
  FilingRun::Options options;
  options.kind = internet ? FilingRun::Kind::kInternet : FilingRun::Kind::kPaper;
  options.delete_previous = a.copy == "+";
  options.copy = a.copy == "+" ? "S" : "N";
  options.envelope = {p.settings().MMEMLENGU, p.settings().MMEMVERSIO, p.settings().MMEMNIFDES};
  auto run = FilingRun::Start(p.folder, p.roots, options);
  if (!run.ok()) {
    if (run.status().IsLocked()) {
      return Status::Locked("¡ HAY OTRO USUARIO PREPARANDO FICHEROS ! Pulse una tecla ..."_cp850);
    }
    return run.status();
  }
  int done = 0;
  for (; done < a.quantity && done < static_cast<int>(sel.declarations.size()); ++done) {
    const BatchDeclaration& d = sel.declarations[done];
    s.ClearMessage();
    s.Say(23, 4,
          (internet ? "PREPARANDO -> " : "PREPARANDO DATOS EN FICHERO PUENTE -> ") +
              (*run)->ShownName(d.family, d.digit));
    auto stored = calc::LoadFamily(p.areas.Select(shell::kSlotLista).table(),
                                   p.areas.Select(shell::kSlotRenta).table(), d.family);
    p.areas.Select(shell::kSlotLista);
    if (!stored.ok()) return stored.status();
    const calc::FamilyData& family = stored->data;
    const std::string own = calc::OwnDeclarants(family);
    const calc::ReturnScope scope = d.digit == '0' ? calc::ReturnScope::Joint(own)
                                                   : calc::ReturnScope::Individual(own, d.digit);
    calc::Liquidate(scope, family, p.liquidation);
    Status st = (*run)->Prepare(family, d.digit, p.liquidation);
    if (!st.ok()) return st;
  }
  Status st = (*run)->Finish();
  if (!st.ok()) return st;
  return done;
}

void FilingBatch(Program& p, bool internet) {
  Screen& s = p.screen;
  shell::MenuBackground(p, internet ? " 2.6.- PREPARAR DECLARACIONES PARA INTERNET "
                                    : " 2.7.- PREPARAR IMPRESION PAPEL BLANCO ");
  if (!LockBatch(p.areas)) {
    Refuse(s, "¡ HAY OTRO USUARIO IMPRIMIENDO RENTAS CONTINUAS ! "_cp850);
    return;
  }
  BatchAnswers a;
  BatchSelection sel;
  if (!AskBatch(p, internet, a, sel)) {
    UnlockBatch(p.areas);
    return;
  }
  int processed = a.quantity;
  if (a.confirm != '-') {
    auto done = RunFilingBatch(p, internet, a, sel);
    if (!done.ok()) {
      (void)MarkBatch(p.areas, sel, 0, Mark::kUnselectOnly);
      UnlockBatch(p.areas);
      Refuse(s, done.status().message());
      return;
    }
    processed = *done;
  }
  const bool mark = shell::AskOption(
      s, "¿ MARCAR COMO IMPRESAS LAS DECLARACIONES PROCESADAS ? [ ] [+] Sí / [-] No"_cp850, 59,
      "+-");
  const Mark how = !mark                          ? Mark::kNotMarked
                   : p.settings().MMEMHACI == "+" ? Mark::kPrintedWithClass
                                                  : Mark::kPrinted;
  Status st = MarkBatch(p.areas, sel, processed, how);
  UnlockBatch(p.areas);
  if (!st.ok()) return Refuse(s, st.message());
  if (!sel.reserved.empty()) {
    std::string list;
    for (int n : sel.reserved) list += (list.empty() ? "" : ", ") + std::to_string(n);
    Refuse(s, "¡ EN USO EN OTRO PUESTO, NO PREPARADAS: "_cp850 + list + " ! Pulse una tecla ...");
  }
}

// Option 8: true when the program is to end with exit status 2.
bool HandOverToPdf(Program& p) {
  Screen& s = p.screen;
  shell::MenuBackground(p, " 2.8.- IMPRESION EN PAPEL BLANCO ");
  if (!shell::AskOption(s, "¿ IMPRIMIR ?  [ ] [-] Salir  CONECTE IMPRESORA LASER"_cp850, 19,
                        " -")) {
    return false;
  }
  s.ClearMessage();
  s.Say(23, 4, "GENERANDO FICHEROS PDF EN DIRECTORIO \\RENTA17\\PDF ...");
  s.console().Present();
  (void)p.SaveSettings();
  p.areas.CloseAll();
  p.exit_status = 2;
  return true;
}

void ShowMenu(Program& p) {
  shell::MenuBackground(p, " 2.- IMPRIMIR DECLARACIONES DE RENTA ");
  const char* lines[] = {"[1] Cuadernillos C.H.H. \"Castellana\"",
                         "[2] Continua Ordinaria Mod. D-100",
                         "[3]    \"         \"     Mod. \"Conti-snap\"",
                         "[4]    \"     Simplificada Mod. D-101",
                         "[5]    \"          \"       Mod. \"Conti-snap\"",
                         "[6] Preparar Declaraciones para Internet",
                         "[7] Preparar Impresión Papel Blanco",
                         "[8] Impresión en Papel Blanco"};
  for (int i = 0; i < 8; ++i) p.screen.Say(5 + 2 * i, 17, Cp850(lines[i]));
}

}  // namespace

void ENTRAIMP(Program& p) {
  while (true) {
    UnlockBatch(p.areas);
    p.areas.Select(shell::kSlotLista).Unlock();
    ShowMenu(p);
    if (!shell::F_OPCION(p.screen, "12345678-")) return;
    switch (p.run().MOPCION[0]) {
      case '6':
        FilingBatch(p, true);
        break;
      case '7':
        FilingBatch(p, false);
        break;
      case '8':
        if (HandOverToPdf(p)) return;
        break;
      default:
        shell::NotAvailable(p);
        break;
    }
  }
}

}  // namespace tribolex::print
