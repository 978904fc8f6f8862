/*
 * Collects the invoices a listing or print needs and totals one of them. SelectInvoices walks the
 * renta area in patri order from the first family of the selection. It keeps the "FA" records
 * whose parsed text passes the number and date ranges, and folds consecutive records of one
 * family, declarant and number into a single StoredInvoice. Once the walk ends, it fetches each
 * invoice's "FB" payment text and restores the area's order. Totals hands an invoice's non-zero
 * lines to F_SUMAFAC.
 */
#include "office/invoice_selection.h"

#include "calc/family_loader.h"
#include "shell/data_tables.h"

namespace tribolex::office {
namespace {

int Family(const store::Record& r) { return r.GetNumber("RENTANUM").IntegerPart(); }
char Declarant(const store::Record& r) {
  return static_cast<char>('0' + r.GetNumber("DECLANUM").IntegerPart());
}

// Both ranges include their ends. Dates are compared with negated "<", so an invoice dated exactly
// on first_date or last_date passes. An empty date never passes.
bool Selected(const InvoiceSelection& sel, const shell::InvoiceTextoParts& parts) {
  return parts.number >= sel.first_number && parts.number <= sel.last_number &&
         !parts.date.IsEmpty() && !(parts.date < sel.first_date) && !(sel.last_date < parts.date);
}

std::string BankText(store::Area& renta, int family, char declarant) {
  // Stays 60 blanks when no "FB" record exists; a found text is padded or cut to 60 characters.
  std::string bank(60, ' ');
  // The key is the family key, then the declarant character, then "FB"; for family 12 and
  // declarant '1' it is FamilyKey(12) + "1FB".
  if (renta.Seek(calc::FamilyKey(family) + declarant + "FB")) {
    bank = renta.Get().GetText("TEXTO");
    bank.resize(60, ' ');
  }
  renta.ClearError();
  return bank;
}

}  // namespace

Result<std::vector<StoredInvoice>> SelectInvoices(store::WorkAreas& areas,
                                                  const InvoiceSelection& selection) {
  store::Area& renta = areas.Select(shell::kSlotRenta);
  const int order = renta.order();
  renta.SetOrder(shell::kOrderPatri);
  std::vector<StoredInvoice> invoices;
  // The soft seek lands on the first record at or after the first family. The loop stops once a
  // family passes the last one, and Holds is still checked for each record.
  renta.Seek(calc::FamilyKey(selection.families.first), /*soft=*/true);
  for (; !renta.Eof() && Family(renta.Get()) <= selection.families.last; renta.Skip()) {
    const store::Record& r = renta.Get();
    if (r.GetText("CLAVE").substr(0, 2) != "FA" || !selection.families.Holds(Family(r))) continue;
    shell::InvoiceTextoParts parts = shell::ParseInvoiceTexto(r.GetText("TEXTO"));
    if (!Selected(selection, parts)) continue;
    // The amount comes from the VALOR field, replacing whatever the text parse gave.
    parts.line.amount = r.GetNumber("VALOR");
    // Only the last invoice collected is compared, so one invoice's lines are merged only while
    // they come one after another in this order.
    const bool same = !invoices.empty() && invoices.back().family == Family(r) &&
                      invoices.back().declarant == Declarant(r) &&
                      invoices.back().number == parts.number;
    if (!same) {
      // A new invoice starts with no lines and a blank bank; a first record whose line is Empty
      // still creates it.
      invoices.push_back({Family(r), Declarant(r), parts.number, parts.date, {}, {}});
    }
    if (!parts.line.Empty()) invoices.back().lines.push_back(parts.line);
  }
  // The read error is captured before the bank lookups, because each lookup clears the area's
  // error. Bank texts are filled even when the status is then returned as a failure.
  Status status = renta.error();
  renta.ClearError();
  for (StoredInvoice& invoice : invoices) {
    invoice.bank = BankText(renta, invoice.family, invoice.declarant);
  }
  // An order of 0 is put back as kOrderRenta.
  renta.SetOrder(order == 0 ? shell::kOrderRenta : order);
  if (!status.ok()) return status;
  return invoices;
}

shell::InvoiceTotals Totals(const StoredInvoice& invoice, int vat_rate, int withholding_rate) {
  std::vector<shell::InvoiceLine> lines;
  for (const shell::InvoiceLine& line : invoice.lines) {
    // Zero-amount lines are dropped before F_SUMAFAC, so they never reach the sums.
    if (!line.amount.IsZero()) lines.push_back(line);
  }
  return shell::F_SUMAFAC(lines, vat_rate, withholding_rate);
}

}  // namespace tribolex::office
