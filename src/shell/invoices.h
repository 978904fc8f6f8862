#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/date.h"
#include "platform/status.h"
#include "store/decimal.h"
#include "store/work_areas.h"

namespace tribolex::shell {

// An invoice line as the declaration table keeps it: a RENTA17 record with
// CLAVE "FA" whose TEXTO holds
//   1-4 number (right-aligned; 0 or blank: prepared, not invoiced yet)
//   5-12 date "dd-mm-yy", 13-28 blanks, 29-58 concept, 59 "+" subject to
//   VAT, 60 "+" subject to withholding
// and whose VALOR holds the line's amount (its base). At most three lines
// make an invoice; the "FB" record of the same family and declarant holds
// the 60-character payment text.
struct InvoiceLine {
  std::string concept_text = std::string(30, ' ');
  bool vat = false;
  bool withholding = false;
  Decimal amount;
  uint32_t recno = 0;  // the stored record, 0 for a line not stored yet

  bool Empty() const { return concept_text.find_first_not_of(' ') == std::string::npos; }
};

inline constexpr int kInvoiceLines = 3;

struct Invoice {
  int number = 0;  // 0: prepared only
  Date date;
  bool exists = false;  // "MODIFICACION" (a numbered first line) or "ALTA"
  std::array<InvoiceLine, kInvoiceLines> lines;
  std::string bank = std::string(60, ' ');
  uint32_t bank_recno = 0;
};

// The totals of one invoice: base B, VAT base V, withholding base R, the VAT
// and the withholding each rounded to cents on its own, and
// total = B + VAT - withholding.
struct InvoiceTotals {
  Decimal base, vat_base, vat, withholding_base, withholding, total;
};

// F_SUMAFAC: the totals of `lines` at `vat_rate` and `withholding_rate`
// percent.
InvoiceTotals F_SUMAFAC(std::span<const InvoiceLine> lines, int vat_rate, int withholding_rate);

// The TEXTO of a line and back. The date is "dd-mm-yy" of the years
// 2000-2099; an empty date is eight blanks.
std::string InvoiceTexto(int number, Date date, const InvoiceLine& line);
struct InvoiceTextoParts {
  int number = 0;
  Date date;
  InvoiceLine line;
};
InvoiceTextoParts ParseInvoiceTexto(std::string_view texto);
std::string InvoiceDate(Date date);  // "dd-mm-yy"

// F_LOCAFACT: the invoice of `family`/`declarant` from RENTA17 in slot 3
// (order PATRI17.NDX current). Found with a number above 0: that number
// and date, `exists`; otherwise the number proposed is `last_number` + 1
// on `last_date`.
Invoice F_LOCAFACT(store::WorkAreas& areas, int family, char declarant, int last_number,
                   Date last_date);

// F_TRASPFAC: writes `invoice` back over what F_LOCAFACT loaded: new
// non-empty lines appended, stored lines rewritten (or deleted when their
// concept was emptied), the "FB" record written, appended or deleted (empty
// text). Every record change under its record lock. Fills the record
// numbers of what it appended.
Status F_TRASPFAC(store::WorkAreas& areas, int family, char declarant, Invoice& invoice);

// The concept table: records 1 to 9 of RENTEXTO (slot 2, physical order),
// TEXTO 1-30 concept, 31 VAT flag, 32 withholding flag, 33-42 amount.
inline constexpr int kConcepts = 9;
std::array<InvoiceLine, kConcepts> LoadConcepts(store::WorkAreas& areas);
// Writes the nine entries back (amount as 10 characters with 2 decimals),
// keeping positions 43 onwards of each record (record 1 holds the family
// counter there). Each record is written under its own lock, taken without
// letting go of the other record locks this workstation holds on the text
// table (the office utilities hold record 16 meanwhile).
Status SaveConcepts(store::WorkAreas& areas, const std::array<InvoiceLine, kConcepts>& concepts);

}  // namespace tribolex::shell
