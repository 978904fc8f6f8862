/*
 * Prints stored invoices either as a paged listing (LISTFACT) or one at a time on a form
 * (IMPRFACT). InvoiceListing writes each invoice as item lines through Item, which starts a new
 * page head with CABEFACT once a page holds its count. The head repeats the client of an invoice
 * split across pages. IMPRFACT gathers the form's pieces at rows relative to MLIN, sorts them by
 * row, writes them, and leaves MLIN on the last row used. Both take totals from Totals with the
 * MMEMIVA and MMEMRET rates, take names from DeclarantRecord, and drop printer control bytes when
 * the output is a text file.
 */
#include "office/invoice_reports.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/text.h"
#include "office/clients.h"
#include "platform/cp850.h"
#include "shell/picture.h"

namespace tribolex::office {
namespace {

using platform::cp850_literals::operator""_cp850;

constexpr const char* kAmount = "999,999.99";

std::string Two(int n) { return shell::FormatNumber(Decimal::FromInt(n), "99"); }

std::string Client(const StoredInvoice& invoice) {
  return Str(invoice.family, 3) + "/" + invoice.declarant;
}

bool HasText(const std::string& text) { return text.find_first_not_of(' ') != std::string::npos; }

// A missing record gives 30 blanks; a longer name is cut to 30.
std::string DeclarantName(shell::Program& p, const StoredInvoice& invoice) {
  const auto r = DeclarantRecord(p.areas, invoice.family, invoice.declarant);
  std::string name = r ? r->GetText("DECLANOM") : std::string();
  name.resize(30, ' ');
  return name;
}

std::string VatText(int rate) { return "I.V.A.   " + Two(rate) + "% S/B.I. "; }
std::string WithholdingText(int rate) { return "RET.IRPF " + Two(rate) + "% S/B.R. "; }

// The listing of one run: the page head and the item lines under it.
class InvoiceListing {
 public:
  // A page holds at least one item even when MLONG is 15 or less; e.g. MLONG 66 gives 51. items_
  // starts full so that the first item writes the first page head.
  InvoiceListing(shell::Program& p, shell::ReportOutput& out)
      : p_(p),
        out_(out),
        page_(out.page()),
        per_page_(std::max(p.run().MLONG - 15, 1)),
        items_(per_page_) {}

  void Invoice(const StoredInvoice& invoice);
  bool printed() const { return printed_; }

 private:
  // Writes one item line, first starting a page when this one is full.
  void Item(const std::function<void(int row)>& write);
  void CABEFACT();
  std::string Ctl(std::string bytes) const { return out_.to_text_file() ? "" : bytes; }

  shell::Program& p_;
  shell::ReportOutput& out_;
  shell::PagePrinter& page_;
  const int per_page_;
  int items_;
  int row_ = 0;  // the line last written on this sheet
  int page_number_ = 0;
  bool printed_ = false;
  // Set while an invoice's lines after its first are written, so that a page break inside it
  // repeats its client and name.
  const StoredInvoice* current_ = nullptr;
  std::string current_name_;
};

void InvoiceListing::CABEFACT() {
  // Each head after the first ends the sheet before it at the last row written.
  if (printed_) out_.EndSheet(row_);
  printed_ = true;
  ++page_number_;
  row_ += 1;
  page_.Put(row_, 5, "Fecha : " + shell::FormatDate(p_.run().MFECHA, p_.screen.four_digit_years()));
  page_.Put(row_, 60, "Página : "_cp850 + Two(page_number_));
  row_ += 2;
  page_.Put(row_, 13, Ctl("\x0f\x0e") + "LISTADO DE FACTURAS" + Ctl("\x12\x14"));
  row_ += 2;
  page_.Put(row_, 0, "│ NUM.│ FECHA  │ CLIENTE"_cp850);
  page_.Put(row_, 31, "│   C O N C E P T O"_cp850);
  page_.Put(row_, 62, "│BASE │ IMPORTE  │"_cp850);
  page_.Put(++row_, 0, std::string(79, '-'));
  // The continuation lines of a split invoice are not counted as items.
  if (current_ != nullptr) {
    page_.Put(++row_, 1, "Continuación"_cp850);
    page_.Put(row_, 16, Client(*current_));
    page_.Put(++row_, 1, current_name_);
  }
  items_ = 0;
}

void InvoiceListing::Item(const std::function<void(int row)>& write) {
  // The page counts as full only when another item comes, so no head is written after the last
  // item.
  if (items_ >= per_page_) CABEFACT();
  write(++row_);
  ++items_;
}

void InvoiceListing::Invoice(const StoredInvoice& invoice) {
  const shell::Settings& set = p_.settings();
  const shell::InvoiceTotals t = Totals(invoice, set.MMEMIVA, set.MMEMRET);
  const std::string name = DeclarantName(p_, invoice);
  // The first item gets no continuation: a break before it starts the invoice fresh on the new
  // page.
  current_ = nullptr;
  auto line = [this](int row, const shell::InvoiceLine& l) {
    page_.Put(row, 32, l.concept_text);
    if (l.vat) page_.Put(row, 63, "I.");
    if (l.withholding) page_.Put(row, 66, "R.");
    page_.Put(row, 69, shell::FormatNumber(l.amount, kAmount));
  };
  Item([&](int row) {
    page_.Put(row, 1, shell::FormatNumber(Decimal::FromInt(invoice.number), "9,999"));
    page_.Put(row, 7, shell::InvoiceDate(invoice.date));
    page_.Put(row, 16, Client(invoice));
    if (!invoice.lines.empty()) line(row, invoice.lines[0]);
  });
  current_ = &invoice;
  current_name_ = name;
  // The second item holds the name and is written even when the invoice has only one line.
  Item([&](int row) {
    page_.Put(row, 1, name);
    if (invoice.lines.size() > 1) line(row, invoice.lines[1]);
  });
  for (size_t n = 2; n < invoice.lines.size(); ++n) {
    Item([&](int row) { line(row, invoice.lines[n]); });
  }
  // The VAT and withholding lines appear only for a non-zero base.
  if (!t.vat_base.IsZero()) {
    Item([&](int row) {
      page_.Put(row, 32, VatText(set.MMEMIVA));
      page_.Put(row, 52, shell::FormatNumber(t.vat_base, kAmount));
      page_.Put(row, 69, shell::FormatNumber(t.vat, kAmount));
    });
  }
  if (!t.withholding_base.IsZero()) {
    Item([&](int row) {
      page_.Put(row, 32, WithholdingText(set.MMEMRET));
      page_.Put(row, 52, shell::FormatNumber(t.withholding_base, kAmount));
      // The withholding is shown with its sign turned.
      page_.Put(row, 69, shell::FormatNumber(-t.withholding, kAmount));
    });
  }
  Item([&](int row) {
    page_.Put(row, 32, "T O T A L   F A C T U R A");
    page_.Put(row, 69, shell::FormatNumber(t.total, kAmount));
  });
  if (HasText(invoice.bank)) {
    Item([&](int row) {
      page_.Put(row, 1, "PAGADERA :");
      page_.Put(row, 12, invoice.bank);
    });
  }
  // The dashed line closes the invoice; clearing current_ keeps a break in the next invoice from
  // repeating this client.
  Item([&](int row) { page_.Put(row, 0, std::string(79, '-')); });
  current_ = nullptr;
}

}  // namespace

void LISTFACT(shell::Program& p, shell::ReportOutput& out,
              const std::vector<StoredInvoice>& invoices) {
  InvoiceListing listing(p, out);
  // An empty list prints nothing, and the output is ejected only when a page was printed.
  for (const StoredInvoice& invoice : invoices) listing.Invoice(invoice);
  (void)out.Close(/*eject=*/listing.printed());
}

// invoice_type chooses between two form layouts. It adds "Fra.", the DNI and the "PAGADERA :"
// label, moves the bank to row 12, and shows six header lines from row 13 instead of five from row
// 14.
void IMPRFACT(shell::Program& p, shell::ReportOutput& out, const StoredInvoice& invoice,
              bool invoice_type, int& MLIN) {
  const shell::Settings& set = p.settings();
  const bool printer = !out.to_text_file();
  auto ctl = [printer](const char* bytes) { return printer ? std::string(bytes) : std::string(); };
  shell::PagePrinter& page = out.page();
  const shell::InvoiceTotals t = Totals(invoice, set.MMEMIVA, set.MMEMRET);
  // Rows count from the top of the form, the line MLIN; the pieces go out
  // in row order once the form is laid out.
  struct Piece {
    int row, col;
    std::string text;
  };
  std::vector<Piece> pieces;
  auto at = [&pieces](int r, int col, const std::string& text) {
    pieces.push_back({r, col, text});
  };
  at(0, 10, Client(invoice));
  if (invoice_type) at(2, 10, "Fra.");
  at(2, 15, shell::FormatNumber(Decimal::FromInt(invoice.number), "9,999"));
  at(2, 25, set.MMEMLUGAR);
  // The total keeps its cents; the asterisks guard it against additions.
  at(2, 56, shell::FormatNumber(t.total, "***,***.**"));
  at(4, 23, shell::InvoiceDate(invoice.date));
  at(4, 48, "A la vista");
  // Invoice lines fill rows from 6 down, one row each, with the VAT and withholding lines after
  // them.
  int r = 6;
  for (const shell::InvoiceLine& l : invoice.lines) {
    at(r, 15, l.concept_text);
    at(r++, 56, shell::FormatNumber(l.amount, kAmount));
  }
  if (!t.vat_base.IsZero()) {
    at(r, 15, VatText(set.MMEMIVA));
    at(r, 35, shell::FormatNumber(t.vat_base, kAmount));
    at(r++, 56, shell::FormatNumber(t.vat, kAmount));
  }
  if (!t.withholding_base.IsZero()) {
    at(r, 15, WithholdingText(set.MMEMRET));
    at(r, 35, shell::FormatNumber(t.withholding_base, kAmount));
    at(r++, 56, shell::FormatNumber(-t.withholding, kAmount));
  }
  if (HasText(invoice.bank)) {
    if (invoice_type) {
      at(12, 3, "PAGADERA :");
      at(12, 15, invoice.bank);
    } else {
      at(13, 15, invoice.bank);
    }
  }
  // The addressee, with the office header beside it from row 13.
  if (set.MMEMCABFAC == "+") {
    const std::string lines[] = {set.MMEMLINEA1, set.MMEMLINEA2, set.MMEMLINEA3,
                                 set.MMEMLINEA4, set.MMEMLINEA5, set.MMEMLINEA6};
    const int shown = invoice_type ? 6 : 5;
    const int first_row = invoice_type ? 13 : 14;
    for (int i = 0; i < shown; ++i) {
      // The first header line and the others are wrapped in different printer control bytes, and
      // in none for a text file.
      const std::string text = i == 0 ? ctl("\x1b"
                                            "E") +
                                            lines[i] +
                                            ctl("\x1b"
                                                "F")
                                      : ctl("\x0f") + lines[i] + ctl("\x12");
      at(first_row + i, 50, text);
    }
  }
  const auto declarant = DeclarantRecord(p.areas, invoice.family, invoice.declarant);
  // The declarant record gives the DNI and name, the family header ('0') the address.
  const auto header = DeclarantRecord(p.areas, invoice.family, '0');
  if (declarant) {
    if (invoice_type) at(14, 3, declarant->GetText("DECLADNI"));
    at(14, 15, declarant->GetText("DECLANOM"));
  }
  if (header) {
    const auto address = FamilyAddress(*header);
    at(15, 15, address[0]);
    at(16, 15, address[1]);
  }
  // The sort is by row only; being stable, it keeps the pieces of one row in the order they were
  // added.
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const Piece& a, const Piece& b) { return a.row < b.row; });
  // MLIN becomes the absolute row of the last piece: from MLIN 10, a last piece at form row 18
  // (the sixth header line) leaves MLIN at 28.
  int row = MLIN;
  for (const Piece& piece : pieces) {
    row = MLIN + piece.row;
    page.Put(row, piece.col, piece.text);
  }
  out.EndSheet(row);
  MLIN = row;
}

}  // namespace tribolex::office
