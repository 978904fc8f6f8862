/*
 * Gives automatic numbers to prepared invoices in the RENTA area. FACTURAR asks for the run in
 * AskRun; NumberPendingInvoices then walks the area in family order from the range's first family.
 * NextPending stops on each line whose invoice number is 0. NumberInvoice writes the number and
 * date into that line and the "FA" lines after it of the same declarant, each under its lock. A
 * callback shows each invoice as it is numbered; afterwards MMEMNUMERO and MMEMFECHA move on and
 * are saved.
 */
#include "office/facturar.h"

#include <cstdio>
#include <string>

#include "calc/family_loader.h"
#include "platform/cp850.h"
#include "shell/data_tables.h"
#include "shell/field_routines.h"
#include "shell/invoices.h"
#include "shell/picture.h"
#include "shell/program.h"
#include "shell/prompts.h"

namespace tribolex::office {
namespace {

using platform::cp850_literals::operator""_cp850;

int Family(const store::Record& r) { return r.GetNumber("RENTANUM").IntegerPart(); }
char Declarant(const store::Record& r) {
  return static_cast<char>('0' + r.GetNumber("DECLANUM").IntegerPart());
}
bool IsInvoiceLine(const store::Record& r) { return r.GetText("CLAVE").substr(0, 2) == "FA"; }

// Pending means an invoice line whose number, read from the front of TEXTO, is still 0.
bool IsPending(const store::Record& r) {
  return IsInvoiceLine(r) && shell::ParseInvoiceTexto(r.GetText("TEXTO")).number == 0;
}

// Moves to the next prepared line of a family up to `last`; false when
// there is none.
bool NextPending(store::Area& renta, int last) {
  for (; !renta.Eof(); renta.Skip()) {
    const store::Record& r = renta.Get();
    // The order is by family, so the first family past the range ends the search.
    if (Family(r) > last) return false;
    if (IsPending(r)) return true;
  }
  return false;
}

// Numbers the current line and the "FA" lines after it of the same family
// and declarant; leaves the area past them.
Status NumberInvoice(store::Area& renta, int number, Date date) {
  const int family = Family(renta.Get());
  const char declarant = Declarant(renta.Get());
  char head[8];
  // The number is right-aligned in four characters, e.g. 57 gives "  57", and the invoice date
  // follows it.
  std::snprintf(head, sizeof head, "%4d", number);
  const std::string number_and_date = std::string(head) + shell::InvoiceDate(date);
  // The walk stops at the first line that is not "FA" or that belongs to another family or
  // declarant, so an invoice's lines must lie together in this order.
  while (!renta.Eof() && Family(renta.Get()) == family && Declarant(renta.Get()) == declarant &&
         IsInvoiceLine(renta.Get())) {
    if (!renta.RECLOCK()) {
      // A failed lock that leaves no area error is reported as Locked; otherwise the area's own
      // error is returned.
      Status status = renta.error().ok() ? Status::Locked("RENTA17 invoice line") : renta.error();
      renta.ClearError();
      return status;
    }
    std::string texto = renta.Get().GetText("TEXTO");
    // Only the leading number and date are overwritten and the rest of TEXTO stays; a TEXTO
    // shorter than the prefix becomes the prefix.
    texto.replace(0, number_and_date.size(), number_and_date);
    const Status status = renta.Replace("TEXTO", texto);
    renta.Unlock();
    if (!status.ok()) return status;
    renta.Skip();
  }
  return Status::Ok();
}

}  // namespace

Result<int> NumberPendingInvoices(
    store::WorkAreas& areas, const NumberingRun& run,
    const std::function<void(int number, int family, char declarant)>& numbered) {
  store::Area& renta = areas.Select(shell::kSlotRenta);
  const int order = renta.order();
  // The caller's order is restored at the end, with 0 restored as kOrderRenta.
  renta.SetOrder(shell::kOrderPatri);
  // A soft seek lands on the first record at or after the start family, so a start that is no
  // family still works.
  renta.Seek(calc::FamilyKey(run.families.first), /*soft=*/true);
  int count = 0;
  Status status;
  while (NextPending(renta, run.families.last)) {
    const int family = Family(renta.Get());
    const char declarant = Declarant(renta.Get());
    // Numbers follow on without gaps: starting from 101, the third invoice gets 103.
    const int number = run.first_number + count;
    status = NumberInvoice(renta, number, run.date);
    if (!status.ok()) break;
    ++count;
    if (numbered) numbered(number, family, declarant);
  }
  // A walk ended by an area error rather than by a lock still reports that error.
  if (status.ok() && !renta.error().ok()) status = renta.error();
  renta.ClearError();
  renta.SetOrder(order == 0 ? shell::kOrderRenta : order);
  if (!status.ok()) return status;
  return count;
}

namespace {

// The first number, the date and the range; false when the user leaves.
bool AskRun(shell::Program& p, NumberingRun& run) {
  shell::Screen& s = p.screen;
  const shell::Settings& set = p.settings();
  for (;;) {
    s.Say(8, 10, "Número Inicial   : "_cp850);
    shell::F_GET(s, 8, 30, run.first_number, "9,999", {}, [&s, &run, &set] {
      s.Say(8, 40, std::string(39, ' '));
      // The number must be above the last one given; otherwise the previous number is shown.
      if (run.first_number > set.MMEMNUMERO) return true;
      s.Beep();
      s.Beep();
      s.Say(8, 40,
            "¡ NUMERO NO VALIDO !, anterior "_cp850 +
                shell::FormatNumber(Decimal::FromInt(set.MMEMNUMERO), "9,999"));
      return false;
    });
    s.Say(10, 10, "Fecha a Facturar : ");
    shell::F_GET(s, 10, 30, run.date, "", {}, [&s, &run, &set] {
      s.Say(10, 40, std::string(39, ' '));
      // An empty MMEMFECHA accepts any valid date; otherwise the date may equal it but not come
      // before it.
      if (run.date.IsValid() && (set.MMEMFECHA.IsEmpty() || !(run.date < set.MMEMFECHA))) {
        return true;
      }
      s.Beep();
      s.Beep();
      s.Say(10, 40,
            "¡ FECHA NO VALIDA !, anterior "_cp850 +
                shell::FormatDate(set.MMEMFECHA, s.four_digit_years()));
      return false;
    });
    s.Read();
    AskClientRange(p, 12, run.families, /*start_must_exist=*/false);
    shell::AskOption(s, "¿ CORRECTO ?  [ ]  [+] Revisar / [-] Salir"_cp850, 19, " +-");
    if (p.run().MOPCION == "-") return false;
    // A blank answer accepts the run; "+" asks it again with the values already typed.
    if (p.run().MOPCION != "+") return true;
  }
}

// Shows an invoice just numbered: the first on row 18, the others on 19.
void ShowNumbered(shell::Program& p, bool first, int number, int family, char declarant) {
  shell::Screen& s = p.screen;
  const int row = first ? 18 : 19;
  s.Say(row, 28, shell::FormatNumber(Decimal::FromInt(number), "9,999"));
  s.Say(row, 45, shell::FormatNumber(Decimal::FromInt(family), "999"));
  const auto r = DeclarantRecord(p.areas, family, declarant);
  // A missing declarant blanks the 30-character name field.
  s.Say(row, 49, r ? r->GetText("DECLANOM").substr(0, 30) : std::string(30, ' '));
}

}  // namespace

void FACTURAR(shell::Program& p) {
  shell::Screen& s = p.screen;
  shell::Settings& set = p.settings();
  shell::MenuBackground(p, " 6.2.- FACTURACION AUTOMATICA ");
  NumberingRun run;
  // By default the run continues from the last number given and uses the working date.
  run.first_number = set.MMEMNUMERO + 1;
  run.date = p.run().MFECHA;
  if (!AskRun(p, run)) return;
  s.ClearMessage();
  s.Say(shell::kMessageRow, shell::kMessageCol, "PROCESANDO, NO INTERRUMPIR . . .");
  int shown = 0;
  const Result<int> count =
      NumberPendingInvoices(p.areas, run, [&p, &shown](int number, int family, char declarant) {
        if (shown == 0) {
          p.screen.Say(18, 10, "Creada Fac.Núm. :        Cliente : "_cp850);
          p.screen.Say(19, 10, "Hasta   \"   \"   :           \"    : ");
        }
        ShowNumbered(p, shown++ == 0, number, family, declarant);
      });
  p.areas.Select(shell::kSlotLista);
  if (count.ok() && *count == 0) {
    shell::Alert(s, "¡ NO HAY FACTURACION AUTOMATICA !, Pulse un tecla ..."_cp850);
    return;
  }
  // Numbers given before a run stopped are kept, so the settings move on whenever any were shown;
  // e.g. starting from 101 with 3 numbered, MMEMNUMERO becomes 103.
  if (count.ok() || shown > 0) {
    set.MMEMNUMERO = run.first_number + shown - 1;
    set.MMEMFECHA = run.date;
    if (!p.SaveSettings().ok()) shell::ShowFailure(s, "NO SE PUDO GUARDAR LA CONFIGURACION");
  }
  if (!count.ok()) {
    shell::ShowFailure(s, "FACTURA EN USO; NUMERACION INTERRUMPIDA");
    return;
  }
  s.Beep();
  s.ClearMessage();
  s.Say(shell::kMessageRow, shell::kMessageCol, "PROCESO TERMINADO, Pulse una tecla ...");
  s.ReadKey();
}

}  // namespace tribolex::office
