/*
 * Asks the invoice ranges, then lists or prints the chosen invoices. AskInvoiceRequest loops over
 * the number, date and family questions, plus the type or copies question depending on the option,
 * until the user confirms or leaves. LIMIFACT then reads with SelectInvoices and hands the whole
 * list to LISTFACT. Alternatively it calls IMPRFACT for each invoice, carrying one line counter
 * through all the forms.
 */
#include "office/limifact.h"

#include <string>

#include "office/invoice_reports.h"
#include "office/invoice_selection.h"
#include "platform/cp850.h"
#include "shell/data_tables.h"
#include "shell/field_routines.h"
#include "shell/program.h"
#include "shell/prompts.h"
#include "shell/report_output.h"

namespace tribolex::office {
namespace {

using platform::cp850_literals::operator""_cp850;

// Invoice forms are 24 lines long.
constexpr int kInvoiceFormLines = 24;

void TwoBeeps(shell::Screen& s) {
  s.Beep();
  s.Beep();
}

void AskNumbers(shell::Screen& s, InvoiceSelection& sel) {
  s.Say(8, 10, "Desde la Número  : "_cp850);
  s.Say(9, 10, "Hasta \"    \"     : ");
  shell::F_GET(s, 8, 30, sel.first_number, "9,999");
  s.Read();
  for (;;) {
    shell::F_GET(s, 9, 30, sel.last_number, "9,999");
    s.Read();
    // The first number is asked once. The last is asked again until it is not below the first, so
    // equal numbers are allowed.
    if (sel.first_number <= sel.last_number) break;
    TwoBeeps(s);
    s.Say(8, 40, "¡ LIMITES NO VALIDOS !"_cp850);
  }
  s.Say(8, 40, std::string(22, ' '));
}

void AskDates(shell::Screen& s, InvoiceSelection& sel) {
  s.Say(11, 10, "Desde la Fecha   : ");
  s.Say(12, 10, "Hasta la Fecha   : ");
  auto real = [&s](Date& d) {
    return [&s, &d] {
      if (d.IsValid()) return true;
      s.Refuse("Fecha no válida"_cp850);
      return false;
    };
  };
  shell::F_GET(s, 11, 30, sel.first_date, "", {}, real(sel.first_date));
  s.Read();
  for (;;) {
    shell::F_GET(s, 12, 30, sel.last_date, "", {}, real(sel.last_date));
    s.Read();
    // The same check applies to dates: a last date equal to the first passes, an earlier one is
    // asked again. The warning shows on row 10.
    if (!(sel.last_date < sel.first_date)) break;
    TwoBeeps(s);
    s.Say(10, 40, "¡ LIMITES NO VALIDOS !"_cp850);
  }
  s.Say(10, 40, std::string(22, ' '));
}

// The invoice type of option 5: "+" invoice, "-" receipt.
void AskType(shell::Screen& s, std::string& type) {
  s.Say(17, 10, "Tipo Factura     :      [+] Si / [-] Tipo Recibo");
  shell::F_GET(s, 17, 31, type, "!", {}, [&s, &type] {
    if (type == "+" || type == "-") return true;
    s.Refuse("[+] Si / [-] Tipo Recibo");
    return false;
  });
  s.Read();
}

void AskCopies(shell::Screen& s, int& copies) {
  s.Say(17, 10, "Cantid.por Decla.: ");
  shell::F_GET(s, 17, 31, copies, "99", {}, [&s, &copies] {
    if (copies >= 1 && copies <= 99) return true;
    s.Refuse("Mínimo 1"_cp850);
    return false;
  });
  s.Read();
}

}  // namespace

bool AskInvoiceRequest(shell::Program& p, const std::string& title, InvoiceRequest& request) {
  shell::Screen& s = p.screen;
  shell::RunState& run = p.run();
  // The option is copied before the loop because AskOption overwrites MOPCION with the answer.
  // Without the copy, a "+" revision would lose the type or copies question.
  const std::string option = run.MOPCION;
  shell::MenuBackground(p, title);
  InvoiceSelection& sel = request.selection;
  // Both dates start at the working date only on the first pass; a revision keeps the previous
  // answers.
  sel.first_date = sel.last_date = run.MFECHA;
  for (;;) {
    AskNumbers(s, sel);
    AskDates(s, sel);
    AskClientRange(p, 14, sel.families, /*start_must_exist=*/true);
    if (option == "5") AskType(s, request.type);
    if (option == "7") AskCopies(s, request.copies);
    shell::AskOption(
        s, "¿ CORRECTO ?  [ ]  [+] Revisar / [-] Salir  ¡ PREPARE LA IMPRESORA !"_cp850, 19, " +-");
    if (run.MOPCION == "-") return false;
    // A blank answer accepts the request. "+" asks everything again.
    if (run.MOPCION != "+") return true;
  }
}

void LIMIFACT(shell::Program& p) {
  shell::Screen& s = p.screen;
  const bool listing = p.run().MOPCION == "4";
  InvoiceRequest request;
  if (!AskInvoiceRequest(p, listing ? " 6.4.- LISTADO DE FACTURAS " : " 6.5.- IMPRIMIR FACTURAS ",
                         request)) {
    return;
  }
  s.ClearMessage();
  s.Say(shell::kMessageRow, shell::kMessageCol, "PROCESANDO ...");
  const auto invoices = SelectInvoices(p.areas, request.selection);
  // SelectInvoices leaves the renta slot selected, so lista is put back before any output.
  p.areas.Select(shell::kSlotLista);
  if (!invoices.ok()) {
    shell::ShowFailure(s, "NO SE PUDIERON LEER LAS FACTURAS");
    return;
  }
  if (invoices->empty()) {
    shell::Alert(s, "¡ NO HAY FACTURAS PARA LISTAR !, Pulse un tecla ..."_cp850);
    return;
  }
  auto out = listing ? shell::ReportOutput::Open(p, "LISTFACT.TXT")
                     : shell::ReportOutput::Open(p, "FACTURAS.TXT", kInvoiceFormLines);
  if (out == nullptr) return;
  s.ClearMessage();
  s.Say(shell::kMessageRow, shell::kMessageCol, "IMPRIMIENDO ...");
  if (listing) {
    LISTFACT(p, *out, *invoices);
  } else {
    // One counter is carried through all invoices, so IMPRFACT starts each form at the line where
    // the previous one ended.
    int MLIN = 0;
    for (const StoredInvoice& invoice : *invoices) {
      IMPRFACT(p, *out, invoice, request.type == "+", MLIN);
    }
    (void)out->Close(/*eject=*/false);
  }
  p.areas.Select(shell::kSlotLista);
  s.ClearMessage();
}

}  // namespace tribolex::office
