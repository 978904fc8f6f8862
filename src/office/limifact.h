#pragma once

#include <string>

#include "office/invoice_selection.h"
#include "shell/program.h"

namespace tribolex::office {

// What LIMIFACT asks: the ranges, for printing the invoice type ("+"
// invoice, "-" receipt), for labels the labels per declarant.
struct InvoiceRequest {
  InvoiceSelection selection;
  std::string type = "+";
  int copies = 1;
};

// The questions of LIMIFACT under `title` (CP850) for MOPCION "4" (the
// ranges), "5" (also the invoice type) and "7" (also the labels per
// declarant, 1 to 99), ended by "¿ CORRECTO ?"; false when the user leaves
// with "-".
bool AskInvoiceRequest(shell::Program& p, const std::string& title, InvoiceRequest& request);

// The invoices by number, date and family: MOPCION "4" lists them
// (" 6.4.- LISTADO DE FACTURAS "), "5" prints them on invoice forms
// (" 6.5.- IMPRIMIR FACTURAS "), as an invoice or as a receipt. Asks the
// ranges and a confirmation, then writes through ReportOutput (the printer
// port, or the text file when MMEMIMPWIN is "+").
void LIMIFACT(shell::Program& p);

}  // namespace tribolex::office
