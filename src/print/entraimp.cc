#include "print/entraimp.h"

#include <string>

#include "base/text.h"
#include "calc/family_loader.h"
#include "calc/liquidate.h"
#include "platform/cp850.h"
#include "print/filing_batch.h"
#include "print/filing_run.h"
#include "print/imprcont.h"
#include "print/imprcuad.h"
#include "shell/family_lock.h"
#include "shell/family_select.h"
#include "shell/field_routines.h"
#include "shell/program.h"
#include "shell/prompts.h"

namespace tribolex::print {
namespace {

using platform::cp850_literals::operator""_cp850;
using shell::Program;
using shell::Screen;

std::string Cp850(const char* utf8) { return platform::Utf8ToCp850(utf8); }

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

// The parameters of the batch options 2 to 7.
struct BatchOption {
  char option;
  const char* title;
  const char* classes;  // MCLASEBUS: the return types taken
  char form_class;      // MCLASE; ' ' is each return's own type
  const char* blocks;   // MBLOQUEMAX: the blocks to start with
  bool filing() const { return option == '6' || option == '7'; }
  bool internet() const { return option == '6'; }
};

const BatchOption kBatchOptions[] = {
    {'2', " 2.2.- IMPRIMIR CONTINUA ORDINARIA MOD. D-100 ", "O", 'O', "1"},
    {'3', " 2.3.- IMPRIMIR CONTINUA ORDINARIA MOD. \"CONTI-SNAP\" ", "O", 'O', "1S"},
    {'4', " 2.4.- IMPRIMIR CONTINUA SIMPLIFICADA D-101 ", "S", 'S', "1S"},
    {'5', " 2.5.- IMPRIMIR CONTINUA SIMPLIFICADA \"CONTI-SNAP\" ", "S", 'S', "1"},
    {'6', " 2.6.- PREPARAR DECLARACIONES PARA INTERNET ", "OS", ' ', "P"},
    {'7', " 2.7.- PREPARAR IMPRESION PAPEL BLANCO ", "OS", ' ', "P"},
};

struct BatchAnswers {
  int first = 0;
  int last = 999;
  int quantity = 0;
  std::string copy = " ";  // M_COPIA
  std::string block;       // MBLOQUE
  std::string pages;       // MMENUCONT
  std::string prepare;     // what the user is to put in the printer
  char confirm = ' ';      // " " run, "-" straight to marking
};

// The pages of the chosen block (MMENUCONT) and what to prepare for them.
void PagesOf(const shell::Settings& set, const BatchOption& o, BatchAnswers& a) {
  if (a.block == "S") {
    a.pages = "S ";
    a.prepare = "SEGUNDO PLAZO";
    return;
  }
  switch (o.option) {
    case '2':
      a.pages = set.MMEM1BLO1, a.prepare = "BLOQUE COMPLETO";
      break;
    case '3':
      a.pages = set.MMEM2BLO1, a.prepare = "BLOQUE " + a.block;
      break;
    case '4':
      a.pages = set.MMEMSIM, a.prepare = "BLOQUE " + a.block;
      break;
    case '5':
      a.pages = set.MMEMSIMPEG, a.prepare = "BLOQUE COMPLETO";
      break;
    case '6':
      a.pages.clear(), a.prepare = "FICHEROS INTERNET";
      break;
    default:
      a.pages.clear(), a.prepare = "PAPEL BLANCO";
      break;
  }
}

// "Comenzar con Bloque": one of the option's blocks.
void AskBlock(Screen& s, const BatchOption& o, BatchAnswers& a) {
  std::string listed;
  for (char b : std::string_view(o.blocks))
    listed += (listed.empty() ? "" : "/") + std::string(1, b);
  s.ClearMessage();
  s.Say(23, 4, "Indique el primer bloque a imprimir de : [" + listed + "]");
  s.Say(16, 10, "Comenzar con Bloque     : ");
  if (a.block.empty()) a.block = std::string(1, o.blocks[0]);
  shell::F_GET(s, 16, 36, a.block, "!", {}, [&a, &o, &s] {
    if (a.block.size() == 1 &&
        std::string_view(o.blocks).find(a.block[0]) != std::string_view::npos) {
      return true;
    }
    s.Refuse(shell::AllowedCodesReason(o.blocks));
    return false;
  });
  s.Read();
}

// Limits, count and selection, quantity and the final confirmation; false
// when there is nothing to do (the selection is then already undone).
bool AskBatch(Program& p, const BatchOption& o, BatchAnswers& a, BatchSelection& sel) {
  const bool internet = o.internet();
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
    auto selected = SelectBatch(p.areas, {a.first, a.last, o.classes});
    if (!selected.ok()) {
      shell::Alert(s, selected.status().message());
      return false;
    }
    sel = std::move(selected).value();
    const int count = static_cast<int>(sel.declarations.size());
    if (count == 0) {
      shell::Alert(s, "¡ NO HAY RENTAS ENTRE LOS LIMITES ! "_cp850);
      return false;
    }
    s.ClearMessage();
    s.Say(23, 4, "Cantidad para imprimir entre límites : "_cp850 + Str(count, 3));
    s.Beep();
    s.Say(14, 10, "Cantidad a Imprimir     : "_cp850);
    a.quantity = count;
    if (o.option == '7' && p.settings().MMEMSOLO1 == "+") {
      a.quantity = 1;
      s.Say(14, 36, Str(a.quantity, 3));
    } else {
      shell::F_GET(s, 14, 36, a.quantity, "999", {},
                   [&a, count] { return a.quantity >= 0 && a.quantity <= count; });
      s.Read();
    }
    if (o.filing()) {
      a.block = "P";
      s.Say(18, 10,
            internet ? "Borrar las anteriores   :      [+] Si"
                     : "Imprimir copia despacho :      [+] Si");
      shell::F_GET(s, 18, 37, a.copy, "X", {}, [&a] { return a.copy == " " || a.copy == "+"; });
      s.Read();
    } else {
      AskBlock(s, o, a);
    }
    PagesOf(p.settings(), o, a);
    shell::AskOption(s, "¿ IMPRIMIR ?  [ ]  [+] Revisar / [-] Salir  PREPARE : "_cp850 + a.prepare,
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

// Prints declarations of the selection on the continuous forms, from the
// first, up to `quantity` of them with the pages `pages`; returns how many
// were processed (fewer when the user gave up at the printer check).
Result<int> PrintDeclarations(Program& p, PaperRun& run, const BatchOption& o,
                              const BatchSelection& sel, int quantity, const std::string& pages,
                              int extra_feeds) {
  int done = 0;
  for (; done < quantity && done < static_cast<int>(sel.declarations.size()); ++done) {
    const BatchDeclaration& d = sel.declarations[done];
    auto stored = calc::LoadFamily(p.areas.Select(shell::kSlotLista).table(),
                                   p.areas.Select(shell::kSlotRenta).table(), d.family);
    p.areas.Select(shell::kSlotLista);
    if (!stored.ok()) return stored.status();
    const PaperDeclaration paper{stored->data, d.digit, o.form_class};
    if (IMPRCONT(p, run, paper, pages, extra_feeds) == Printed::kStopped) break;
  }
  return done;
}

// The printing pass of options 2 to 5 and, for the first block of options 3
// and 4, the second-deadline pass over the same declarations.
Result<int> RunPaperBatch(Program& p, const BatchOption& o, const BatchAnswers& a,
                          const BatchSelection& sel) {
  Screen& s = p.screen;
  auto port = p.OpenPrinter();
  if (!port.ok()) return Status::IOError("¡ IMPRESORA NO CONFIGURADA ! Pulse una tecla ..."_cp850);
  PaperRun run{**port};
  const shell::Settings& set = p.settings();
  const int feeds = o.option == '2' && a.pages == set.MMEM1BLO1 ? 2 : 0;
  auto done = PrintDeclarations(p, run, o, sel, a.quantity, a.pages, feeds);
  const bool second =
      (o.option == '3' && a.pages == set.MMEM2BLO1) || (o.option == '4' && a.pages == set.MMEMSIM);
  if (done.ok() && *done > 0 && second &&
      shell::AskOption(s, "¿ IMPRIMIR ?  [ ] [-] Salir   PREPARE : SEGUNDO PLAZO"_cp850, 19,
                       " -")) {
    auto again = PrintDeclarations(p, run, o, sel, *done, "S ", 0);
    if (!again.ok()) done = again.status();
  }
  Status closed = (*port)->Close();
  if (done.ok() && !closed.ok()) return closed;
  return done;
}

void Batch(Program& p, const BatchOption& o) {
  Screen& s = p.screen;
  const bool internet = o.internet();
  shell::MenuBackground(p, o.title);
  if (!LockBatch(p.areas)) {
    shell::Alert(s, "¡ HAY OTRO USUARIO IMPRIMIENDO RENTAS CONTINUAS ! "_cp850);
    return;
  }
  BatchAnswers a;
  BatchSelection sel;
  if (!AskBatch(p, o, a, sel)) {
    UnlockBatch(p.areas);
    return;
  }
  int processed = a.quantity;
  if (a.confirm != '-') {
    auto done = o.filing() ? RunFilingBatch(p, internet, a, sel) : RunPaperBatch(p, o, a, sel);
    if (!done.ok()) {
      (void)MarkBatch(p.areas, sel, 0, Mark::kUnselectOnly);
      UnlockBatch(p.areas);
      shell::Alert(s, done.status().message());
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
  if (!st.ok()) return shell::Alert(s, st.message());
  if (!sel.reserved.empty()) {
    std::string list;
    for (int n : sel.reserved) list += (list.empty() ? "" : ", ") + std::to_string(n);
    shell::Alert(s, "¡ EN USO EN OTRO PUESTO, NO "_cp850 +
                        (o.filing() ? "PREPARADAS: " : "IMPRESAS: ") + list +
                        " ! Pulse una tecla ...");
  }
}

// Option 1: booklets, one family after another until "-" (or "+") at the
// family prompt. Each family chosen is released again when done.
void Booklets(Program& p) {
  shell::RunState& run = p.run();
  run.MMENSAJE = "ELIJA DECLARACION A IMPRIMIR";
  while (true) {
    shell::MenuBackground(p, " 2.1.- IMPRIMIR CUADERNILLO C.H.H. \"CASTELLANA\" ");
    const std::string chosen = shell::F_RENTA(p.screen, p.areas);
    if (chosen == "-" || chosen == "+") break;
    const int family = run.MNUMERO;
    const std::string done = p.areas.Select(shell::kSlotLista).Get().GetText("ELEDECLAR");
    if (done == "I" || done == "S" || done == "C") {
      run.MMENSAJE.clear();
      IMPRCUAD(p);
    } else {
      p.screen.Beep();
      run.MMENSAJE = " ¡ RENTA INACABADA !      "_cp850;
    }
    (void)shell::ReleaseFamily(p.areas, family, run.MREGISLIS);
  }
  run.MMENSAJE.clear();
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
  if (!p.SaveSettings().ok()) shell::ShowFailure(s, "NO SE PUDO GUARDAR LA CONFIGURACION");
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
      case '1':
        Booklets(p);
        break;
      case '2':
      case '3':
      case '4':
      case '5':
      case '6':
      case '7':
        Batch(p, kBatchOptions[p.run().MOPCION[0] - '2']);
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
