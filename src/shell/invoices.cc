#include "shell/invoices.h"

#include <cstdio>

#include "calc/family_loader.h"
#include "shell/data_tables.h"
#include "shell/picture.h"

namespace tribolex::shell {
namespace {

constexpr size_t kConceptAt = 28, kConceptLength = 30, kTextoLength = 60;

Decimal Percent(Decimal base, int rate) {
  return (base * Decimal::FromInt(rate) / Decimal::FromInt(100)).RoundHalfAwayFromZero(2);
}

int ParseInt(std::string_view text) {
  int value = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  }
  return value;
}

Status LockError(store::Area& area, const char* what) {
  Status status = area.error().ok() ? Status::Locked(what) : area.error();
  area.ClearError();
  return status;
}

// Writes `texto` and `value` into the current record, or a new one when
// `recno` is 0; `clave` and the keys for a new one.
Status WriteRecord(store::Area& renta, uint32_t& recno, int family, char declarant,
                   const char* clave, const std::string& texto, const Decimal* value) {
  if (recno != 0) {
    renta.GoTo(recno);
    if (!renta.RECLOCK(0)) return LockError(renta, "RENTA17 record");
  } else {
    if (!renta.ADDREC(0)) return LockError(renta, "RENTA17");
    Status status = renta.Replace("RENTANUM", Decimal::FromInt(family));
    if (status.ok()) status = renta.Replace("CLAVE", clave);
    if (status.ok()) status = renta.Replace("DECLANUM", Decimal::FromInt(declarant - '0'));
    if (!status.ok()) {
      renta.Unlock();
      return status;
    }
    recno = renta.RecNo();
  }
  Status status = renta.Replace("TEXTO", texto);
  if (status.ok() && value != nullptr) status = renta.Replace("VALOR", *value);
  renta.Unlock();
  return status;
}

Status DeleteRecord(store::Area& renta, uint32_t& recno) {
  renta.GoTo(recno);
  if (!renta.RECLOCK(0)) return LockError(renta, "RENTA17 record");
  Status status = renta.Delete();
  renta.Unlock();
  if (status.ok()) recno = 0;
  return status;
}

}  // namespace

InvoiceTotals F_SUMAFAC(std::span<const InvoiceLine> lines, int vat_rate, int withholding_rate) {
  InvoiceTotals t;
  for (const InvoiceLine& line : lines) {
    if (line.Empty()) continue;
    t.base += line.amount;
    if (line.vat) t.vat_base += line.amount;
    if (line.withholding) t.withholding_base += line.amount;
  }
  t.vat = Percent(t.vat_base, vat_rate);
  t.withholding = Percent(t.withholding_base, withholding_rate);
  t.total = t.base + t.vat - t.withholding;
  return t;
}

std::string InvoiceDate(Date date) {
  if (date.IsEmpty()) return std::string(8, ' ');
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", date.day, date.month, date.year % 100);
  return text;
}

std::string InvoiceTexto(int number, Date date, const InvoiceLine& line) {
  char head[8];
  std::snprintf(head, sizeof head, "%4d", number);
  std::string concept_text = line.concept_text;
  concept_text.resize(kConceptLength, ' ');
  return std::string(head) + InvoiceDate(date) + std::string(16, ' ') + concept_text +
         (line.vat ? '+' : '-') + (line.withholding ? '+' : '-');
}

InvoiceTextoParts ParseInvoiceTexto(std::string_view texto) {
  std::string t(texto);
  t.resize(kTextoLength, ' ');
  InvoiceTextoParts parts;
  parts.number = ParseInt(t.substr(0, 4));
  const std::string date = t.substr(4, 8);
  const int d = ParseInt(date.substr(0, 2)), m = ParseInt(date.substr(3, 2)),
            y = ParseInt(date.substr(6, 2));
  const Date parsed{2000 + y, m, d};
  if (parsed.IsValid()) parts.date = parsed;
  parts.line.concept_text = t.substr(kConceptAt, kConceptLength);
  parts.line.vat = t[58] == '+';
  parts.line.withholding = t[59] == '+';
  return parts;
}

Invoice F_LOCAFACT(store::WorkAreas& areas, int family, char declarant, int last_number,
                   Date last_date) {
  store::Area& renta = areas.Select(kSlotRenta);
  const std::string key = calc::FamilyKey(family) + declarant;
  Invoice invoice;
  invoice.number = last_number + 1;
  invoice.date = last_date;
  if (renta.Seek(key + "FA")) {
    for (int n = 0; n < kInvoiceLines && !renta.Eof(); ++n, renta.Skip()) {
      const store::Record& r = renta.Get();
      if (calc::FamilyKey(r.GetNumber("RENTANUM").IntegerPart()) != calc::FamilyKey(family) ||
          r.GetNumber("DECLANUM").IntegerPart() != declarant - '0' ||
          r.GetText("CLAVE").substr(0, 2) != "FA") {
        break;
      }
      InvoiceTextoParts parts = ParseInvoiceTexto(r.GetText("TEXTO"));
      if (n == 0 && parts.number > 0) {
        invoice.exists = true;
        invoice.number = parts.number;
        invoice.date = parts.date;
      }
      parts.line.amount = r.GetNumber("VALOR");
      parts.line.recno = renta.RecNo();
      invoice.lines[n] = parts.line;
    }
  }
  if (!invoice.exists && invoice.lines[0].recno != 0) {
    invoice.number = last_number + 1;  // prepared lines: a new number proposed
  }
  renta.ClearError();
  if (renta.Seek(key + "FB")) {
    invoice.bank = renta.Get().GetText("TEXTO");
    invoice.bank.resize(kTextoLength, ' ');
    invoice.bank_recno = renta.RecNo();
  }
  renta.ClearError();
  return invoice;
}

Status F_TRASPFAC(store::WorkAreas& areas, int family, char declarant, Invoice& invoice) {
  store::Area& renta = areas.Select(kSlotRenta);
  for (InvoiceLine& line : invoice.lines) {
    Status status;
    if (line.Empty()) {
      if (line.recno != 0) status = DeleteRecord(renta, line.recno);
    } else {
      status = WriteRecord(renta, line.recno, family, declarant, "FA",
                           InvoiceTexto(invoice.number, invoice.date, line), &line.amount);
    }
    if (!status.ok()) return status;
  }
  std::string bank = invoice.bank;
  bank.resize(kTextoLength, ' ');
  if (bank.find_first_not_of(' ') == std::string::npos) {
    return invoice.bank_recno != 0 ? DeleteRecord(renta, invoice.bank_recno) : Status::Ok();
  }
  return WriteRecord(renta, invoice.bank_recno, family, declarant, "FB", bank, nullptr);
}

std::array<InvoiceLine, kConcepts> LoadConcepts(store::WorkAreas& areas) {
  store::Area& texto = areas.Select(kSlotTexto);
  std::array<InvoiceLine, kConcepts> concepts;
  for (int i = 0; i < kConcepts && static_cast<uint32_t>(i) < texto.RecCount(); ++i) {
    texto.GoTo(i + 1);
    std::string t = texto.Get().GetText("TEXTO");
    t.resize(kTextoLength, ' ');
    concepts[i].concept_text = t.substr(0, kConceptLength);
    concepts[i].vat = t[30] == '+';
    concepts[i].withholding = t[31] == '+';
    std::string amount = t.substr(32, 10);
    const size_t first = amount.find_first_not_of(' ');
    amount = first == std::string::npos ? "0" : amount.substr(first);
    concepts[i].amount = Decimal::Parse(amount).value_or(Decimal());
  }
  texto.ClearError();
  return concepts;
}

Status SaveConcepts(store::WorkAreas& areas, const std::array<InvoiceLine, kConcepts>& concepts) {
  store::Area& texto = areas.Select(kSlotTexto);
  for (int i = 0; i < kConcepts; ++i) {
    const uint32_t recno = static_cast<uint32_t>(i) + 1;
    texto.GoTo(recno);
    if (texto.Eof()) return Status::NotFound("RENTEXTO: no record " + std::to_string(recno));
    const bool held = texto.table().HoldsRecordLock(recno);
    if (!texto.LockKeepingOthers()) return LockError(texto, "RENTEXTO record");
    const InvoiceLine& c = concepts[i];
    std::string entry = c.concept_text;
    entry.resize(kConceptLength, ' ');
    entry += std::string(1, c.vat ? '+' : '-') + (c.withholding ? '+' : '-') +
             FormatNumber(c.amount, "9999999.99");
    std::string t = texto.Get().GetText("TEXTO");
    if (t.size() < entry.size()) t.resize(entry.size(), ' ');
    t.replace(0, entry.size(), entry);
    const Status status = texto.Replace("TEXTO", t);
    if (!held) texto.UnlockRecord(recno);
    if (!status.ok()) return status;
  }
  return Status::Ok();
}

}  // namespace tribolex::shell
