#pragma once

#include <string>
#include <vector>

#include "base/date.h"
#include "office/clients.h"
#include "platform/status.h"
#include "shell/invoices.h"
#include "store/work_areas.h"

namespace tribolex::office {

// Which invoices a listing or print takes: numbers, dates and families,
// each range with both ends included.
struct InvoiceSelection {
  int first_number = 0, last_number = 0;
  Date first_date, last_date;
  ClientRange families;
};

// One invoice as stored: consecutive "FA" lines of a family and declarant
// with the same number, with the declarant's payment text ("FB").
struct StoredInvoice {
  int family = 0;
  char declarant = '1';
  int number = 0;
  Date date;
  std::vector<shell::InvoiceLine> lines;  // the stored lines with a concept
  std::string bank;                       // 60 characters, blank when none
};

// The invoices of `selection` in order of family and declarant, read from
// RENTA17 in slot 3 (the order is put back afterwards). A line without a
// date (prepared, never numbered) falls outside any date range.
Result<std::vector<StoredInvoice>> SelectInvoices(store::WorkAreas& areas,
                                                  const InvoiceSelection& selection);

// F_SUMAFAC over a stored invoice's lines with a non-zero amount.
shell::InvoiceTotals Totals(const StoredInvoice& invoice, int vat_rate, int withholding_rate);

}  // namespace tribolex::office
