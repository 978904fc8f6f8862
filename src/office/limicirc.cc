/*
 * Prints circulars or address labels for a chosen set of declarants. LIMICIRC picks labels on
 * MOPCION "7" and circulars otherwise. Both paths go through AskClients, which chooses either by
 * invoices (AskInvoiceRequest and SelectInvoices, one client per invoice found) or by declarations
 * (AskDeclarations, then SelectDeclarations over the lista slot). For each client, the name comes
 * from the declarant's record and the address from the family's declarant '0' record. The output
 * goes through ReportOutput, either as LabelRow rows or as IMPRCIRC pages.
 */
#include "office/limicirc.h"

#include <filesystem>
#include <string>
#include <vector>

#include "base/text.h"
#include "office/circular.h"
#include "office/clients.h"
#include "office/invoice_selection.h"
#include "office/labels.h"
#include "office/limifact.h"
#include "platform/cp850.h"
#include "shell/data_tables.h"
#include "shell/field_routines.h"
#include "shell/program.h"
#include "shell/prompts.h"
#include "shell/report_output.h"

namespace tribolex::office {
namespace {

using platform::cp850_literals::operator""_cp850;

// The label stock moves one row of labels (6 lines) a form feed.
constexpr int kLabelRowLines = 6;

// A declarant to print for.
struct Client {
  int family = 0;
  char declarant = '0';
};

// The answers of the selection by declarations.
struct DeclarationRequest {
  ClientRange families;
  // The flags start blank, which FlagAnswer refuses, so each must be answered "+" or "-".
  std::string only_first = " ", unfinished = " ", finished = " ";
  int copies = 1;
};

bool FlagAnswer(shell::Screen& s, const std::string& flag) {
  if (flag == "+" || flag == "-") return true;
  s.Refuse("[+] Si / [-] No");
  return false;
}

bool AskDeclarations(shell::Program& p, const std::string& title, bool labels,
                     DeclarationRequest& r) {
  shell::Screen& s = p.screen;
  shell::RunState& run = p.run();
  shell::MenuBackground(p, title + " POR DECLARACIONES ");
  // A "+" at the confirmation asks everything again with the previous answers. A "-" returns
  // false, and any other answer accepts.
  for (;;) {
    AskClientRange(p, 8, r.families, /*start_must_exist=*/false);
    s.Say(11, 10, "Sólo 1er. Declar.:     +/-"_cp850);
    s.Say(13, 10, "Declar.Inacabadas:     +/-");
    s.Say(15, 10, "Declar. Acabadas :     +/-");
    for (auto [row, flag] :
         {std::pair{11, &r.only_first}, std::pair{13, &r.unfinished}, std::pair{15, &r.finished}}) {
      std::string& value = *flag;
      shell::F_GET(s, row, 30, value, "!", {}, [&s, &value] { return FlagAnswer(s, value); });
    }
    if (labels) {
      s.Say(17, 10, "Cantid.por Decla.: ");
      shell::F_GET(s, 17, 30, r.copies, "99", {}, [&s, &r] {
        if (r.copies >= 1 && r.copies <= 99) return true;
        s.Refuse("Mínimo 1"_cp850);
        return false;
      });
    }
    s.Read();
    // Row 19 is blanked first so the warning from a previous pass does not stay. The warning
    // itself does not stop the loop; AskClients rejects that case afterwards.
    s.Say(19, 10, std::string(40, ' '));
    if (r.unfinished == "-" && r.finished == "-") {
      s.Beep();
      s.Say(19, 10, "¡ ESTAS CONDICIONES NO IMPRIMIRAN NADA !"_cp850);
    }
    shell::AskOption(
        s, "¿ CORRECTO ?  [ ]  [+] Revisar / [-] Salir  ¡ PREPARE LA IMPRESORA !"_cp850, 19, " +-");
    if (run.MOPCION == "-") return false;
    if (run.MOPCION != "+") return true;
  }
}

// A return still to be finished or printed.
bool Pending(const store::Record& r) {
  const std::string state = r.GetText("ELEDECLAR").substr(0, 1);
  const std::string printed = r.GetText("PATIMPRES").substr(0, 2);
  // For example, state "1" with printed "  " is pending, and state "0" with printed "0 " is
  // pending. State "1" with printed "1 " is not pending.
  return state == " " || (state == "0" && printed == "0 ") || printed == "  ";
}

bool Meets(const DeclarationRequest& r, const store::Record& rec) {
  const bool unfinished = r.unfinished == "+", finished = r.finished == "+";
  // Only when exactly one of the two flags is "+" does it filter. Both "+" take every record.
  if (unfinished && !finished) return Pending(rec);
  if (finished && !unfinished) return !Pending(rec);
  return true;
}

// The declarants chosen by declarations, in family order: per family the
// first record meeting the states asked, then that record alone ("Sólo 1er.
// Declar.") or the family's declarants from it on.
std::vector<Client> SelectDeclarations(store::WorkAreas& areas, const DeclarationRequest& r) {
  store::Area& lista = areas.Select(shell::kSlotLista);
  std::vector<Client> clients;
  lista.Seek(Decimal::FromInt(r.families.first), /*soft=*/true);
  // Once a family has been taken, its later records are skipped, so each family is chosen at most
  // once even when several of its records meet the states.
  int last_printed = -1;
  while (!lista.Eof()) {
    const store::Record rec = lista.Get();
    const int family = rec.GetNumber("RENTANUM").IntegerPart();
    if (family > r.families.last) break;
    if (family == last_printed || !Meets(r, rec)) {
      lista.Skip();
      continue;
    }
    last_printed = family;
    if (r.only_first == "+") {
      // The meeting record's declarant is taken as it stands, without the declarant > 0 check used
      // below.
      clients.push_back({family, static_cast<char>('0' + rec.GetNumber("DECLANUM").IntegerPart())});
      lista.Skip();
      continue;
    }
    // Takes the meeting record and every later record of the same family without testing Meets
    // again, skipping declarant 0. The loop leaves lista on the next family for the outer loop.
    for (; !lista.Eof() && lista.Get().GetNumber("RENTANUM").IntegerPart() == family;
         lista.Skip()) {
      const int declarant = lista.Get().GetNumber("DECLANUM").IntegerPart();
      if (declarant > 0) clients.push_back({family, static_cast<char>('0' + declarant)});
    }
  }
  lista.ClearError();
  return clients;
}

// Prints `copies` labels of each client.
void PrintLabels(shell::Program& p, const std::vector<Client>& clients, int copies) {
  // Each form feed moves the stock by kLabelRowLines lines. A null output means nothing is
  // printed.
  auto out = shell::ReportOutput::Open(p, "ETIQUETA.LST", kLabelRowLines);
  if (out == nullptr) return;
  p.screen.ClearMessage();
  p.screen.Say(shell::kMessageRow, shell::kMessageCol, "IMPRIMIENDO ...");
  LabelRow row(out->page());
  for (const Client& c : clients) {
    const auto declarant = DeclarantRecord(p.areas, c.family, c.declarant);
    const auto header = DeclarantRecord(p.areas, c.family, '0');
    // A client missing either its own record or the family's '0' record is skipped.
    if (!declarant || !header) continue;
    row.IMPRETIQ(declarant->GetText("DECLANOM"), FamilyAddress(*header), c.family, c.declarant,
                 copies);
  }
  // Flushes a last row holding a single label before the output is closed.
  row.Finish();
  (void)out->Close(/*eject=*/false);
  // Leaves the lista slot selected for the caller after the record lookups.
  p.areas.Select(shell::kSlotLista);
  p.screen.ClearMessage();
}

// Prints the circular `file` for each client.
void PrintCirculars(shell::Program& p, const std::string& file,
                    const std::vector<Client>& clients) {
  auto text = CircularWorkTable::Load(p, p.File(file));
  if (!text.ok()) {
    shell::ShowFailure(p.screen, "NO SE PUDO CARGAR LA CIRCULAR");
    return;
  }
  // The circular's lines are taken once and reused for every client.
  const std::vector<std::string> lines = (*text)->Lines();
  auto out = shell::ReportOutput::Open(p, "CIRCULAR.LST");
  if (out == nullptr) return;  // RENTABLA comes back with the work table
  p.screen.ClearMessage();
  p.screen.Say(shell::kMessageRow, shell::kMessageCol, "IMPRIMIENDO ...");
  for (const Client& c : clients) {
    const auto declarant = DeclarantRecord(p.areas, c.family, c.declarant);
    const auto header = DeclarantRecord(p.areas, c.family, '0');
    if (!declarant || !header) continue;
    IMPRCIRC(p, *out, lines, file,
             {declarant->GetText("DECLANOM"), FamilyAddress(*header),
              Str(c.family, 3) + "/" + c.declarant});
  }
  (void)out->Close(/*eject=*/false);
  p.screen.ClearMessage();
}

// The clients by invoices or by declarations; empty when the user left or
// nothing was found (said on row 23).
std::vector<Client> AskClients(shell::Program& p, const std::string& title,
                               const std::string& by_invoices, bool labels, int& copies) {
  shell::Screen& s = p.screen;
  shell::AskOption(s, "¿ SELECCIONAR POR FACTURAS ?  [ ]  [+] Si / [-] Por Declaraciones"_cp850, 35,
                   "+-");
  std::vector<Client> clients;
  if (p.run().MOPCION == "+") {
    // MOPCION is overwritten so that AskInvoiceRequest asks labels per declarant only for labels
    // ("7") and asks nothing extra for circulars ("6").
    p.run().MOPCION = labels ? "7" : "6";
    InvoiceRequest request;
    if (!AskInvoiceRequest(p, by_invoices, request)) return {};
    const auto invoices = SelectInvoices(p.areas, request.selection);
    // SelectInvoices leaves the renta slot selected. A read failure leaves the list empty and
    // gives the same alert as finding nothing.
    p.areas.Select(shell::kSlotLista);
    if (invoices.ok()) {
      for (const StoredInvoice& i : *invoices) clients.push_back({i.family, i.declarant});
    }
    // Stays 1 for circulars, since AskInvoiceRequest asks copies only under "7".
    copies = request.copies;
    if (clients.empty()) {
      shell::Alert(s, "¡ NO HAY DECLARANTES PARA IMPRIMIR !, Pulse un tecla ..."_cp850);
    }
    return clients;
  }
  DeclarationRequest request;
  if (!AskDeclarations(p, title, labels, request)) return {};
  // Both kinds excluded would select nothing, so the request is refused before any reading.
  if (request.unfinished == "-" && request.finished == "-") {
    s.Beep();
    shell::Alert(s, "¡ ESTAS CONDICIONES NO IMPRIMEN !, Pulse una tecla ..."_cp850);
    return {};
  }
  clients = SelectDeclarations(p.areas, request);
  copies = request.copies;
  if (clients.empty()) {
    shell::Alert(s, "¡ NO HAY DECLARANTES CON ESTAS CONDICIONES !, Pulse una tecla ..."_cp850);
  }
  return clients;
}

void Circulars(shell::Program& p) {
  shell::Screen& s = p.screen;
  shell::MenuBackground(p, " 6.6.- IMPRIMIR CIRCULARES ");
  const std::string name =
      AskCircularName(s, "Nombre de la Circular     :           [        ] Salir");
  if (name.empty()) return;
  const std::string file = name + ".TXT";
  std::error_code ec;
  // The check uses an error code, so a filesystem error counts as a missing circular.
  if (!std::filesystem::exists(p.File(file), ec)) {
    shell::Alert(s, "¡ ESTA CIRCULAR NO EXISTE !. Pulse una tecla ..."_cp850);
    return;
  }
  const std::string title = " 6.6.- IMPRIMIR CIRCULAR : " + file + " ";
  shell::MenuBackground(p, title);
  int copies = 1;
  const std::vector<Client> clients =
      AskClients(p, title, " 6.6.- IMPRIMIR CIRCULAR " + name + " POR FACTURAS ", false, copies);
  // The copies answer is not used for circulars; each client gets one.
  if (!clients.empty()) PrintCirculars(p, file, clients);
}

void Labels(shell::Program& p) {
  const std::string title = " 6.7.- IMPRIMIR ETIQUETAS ";
  shell::MenuBackground(p, title);
  int copies = 1;
  const std::vector<Client> clients =
      AskClients(p, title, " 6.7.- IMPRIMIR ETIQUETAS POR FACTURAS ", true, copies);
  if (!clients.empty()) PrintLabels(p, clients, copies);
}

}  // namespace

void LIMICIRC(shell::Program& p) {
  // Any option other than "7" goes to circulars.
  if (p.run().MOPCION == "7") return Labels(p);
  Circulars(p);
}

}  // namespace tribolex::office
