#pragma once

#include <vector>

#include "office/invoice_selection.h"
#include "shell/program.h"
#include "shell/report_output.h"

namespace tribolex::office {

// LISTFACT: the listing of `invoices` ("LISTADO DE FACTURAS"): per invoice
// its lines, the VAT and withholding lines when their bases are not 0, the
// total and the payment text, MLONG - 15 item lines a page, each page
// headed by CABEFACT (working date, page, column titles; an invoice cut by
// the page says "Continuación" and whose it is). Printer control bytes go
// to the printer port only.
void LISTFACT(shell::Program& p, shell::ReportOutput& out,
              const std::vector<StoredInvoice>& invoices);

// IMPRFACT: one pre-printed 24-line form per invoice from the line MLIN,
// ended with ReportOutput::EndSheet (MLIN follows it); `invoice_type`
// prints "Fra." and the NIF ("+" at "Tipo Factura"), otherwise a receipt.
// The office header goes beside the addressee when MMEMCABFAC is "+".
void IMPRFACT(shell::Program& p, shell::ReportOutput& out, const StoredInvoice& invoice,
              bool invoice_type, int& MLIN);

}  // namespace tribolex::office
