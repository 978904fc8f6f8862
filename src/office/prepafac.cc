#include "office/prepafac.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "office/modiconc.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "shell/declarant_select.h"
#include "shell/family_select.h"
#include "shell/field_routines.h"
#include "shell/invoices.h"
#include "shell/key_actions.h"
#include "shell/picture.h"
#include "shell/prompts.h"
#include "shell/scoped_key.h"
#include "shell/screen_texts.h"
#include "shell/windows.h"

namespace tribolex::office {
namespace {

using platform::cp850_literals::operator""_cp850;
constexpr const char* kAmount = "99,999,999.99";
constexpr int kFirstLineRow = 13;

std::string Flag(bool on) { return on ? "+" : "-"; }

// The editable copy of one line: the flags as the form reads them.
struct LineEdit {
  std::string concept_text, vat, withholding;
  Decimal amount;
};

LineEdit ToEdit(const shell::InvoiceLine& l) {
  return {l.concept_text, Flag(l.vat), Flag(l.withholding), l.amount};
}

void FromEdit(const LineEdit& e, shell::InvoiceLine& l) {
  l.concept_text = e.concept_text;
  l.concept_text.resize(30, ' ');
  l.vat = e.vat == "+";
  l.withholding = e.withholding == "+";
  l.amount = l.Empty() ? Decimal() : e.amount;
}

// The invoice being worked on, with the last number and date it must pass.
class InvoiceScreen {
 public:
  InvoiceScreen(shell::Program& p, int last_number, Date last_date)
      : p_(p), s_(p.screen), last_number_(last_number), last_date_(last_date) {
    concepts_ = shell::LoadConcepts(p.areas);
  }

  // One declarant's invoice: shown or edited, confirmed, stored. Returns
  // the number and date a new numbered invoice used (to move the last on).
  void Run(char declarant);
  int last_number() const { return last_number_; }
  Date last_date() const { return last_date_; }

 private:
  void ShowHead();
  void ShowLine(int n);
  void ShowTotals();
  void F_SAYFACTU();
  bool F_DATOSFAC();  // false after Esc or "-"
  void Store(char declarant);
  // Field routines of the invoice form.
  bool F_WHENUMFA();
  bool F_VALNUMFA();
  bool F_VALFECFA();
  bool F_WHEVAR1F();
  bool F_VALVAR1F(int n);
  bool F_WHEVARIF(int n, const char* what);
  bool F_VALVARIF(const std::string& flag);
  // "." on a concept: the concept table beside the lines until the next
  // concept is validated.
  void ShowConceptTable();
  void CloseConceptTable();
  // Binds "-" to leave the form (number and concepts) or lets it be typed.
  void MinusLeaves(bool leaves);

  shell::Program& p_;
  shell::Screen& s_;
  int last_number_;
  Date last_date_;
  std::array<shell::InvoiceLine, shell::kConcepts> concepts_;
  shell::Invoice invoice_;
  std::array<LineEdit, shell::kInvoiceLines> edits_;
  bool fresh_ = false;    // a new invoice ("ALTA")
  bool refused_ = false;  // the number's refusal stays on row 23
  bool leave_ = false;    // "-" left the form
  bool table_open_ = false;
  std::array<std::array<shell::Field*, 3>, shell::kInvoiceLines> line_fields_{};
};

void InvoiceScreen::ShowHead() {
  s_.Say(6, 19, shell::FormatNumber(Decimal::FromInt(invoice_.number), "9,999"));
  if (invoice_.number == 0) {
    s_.Say(6, 34, "SOLO PREPARAR");
  } else {
    s_.Say(6, 34, shell::FormatDate(invoice_.date, s_.four_digit_years()) + "     ");
  }
  s_.Say(6, 49, invoice_.exists ? "MODIFICACION" : "ALTA        ");
  s_.Say(8, 19, invoice_.bank);
}

void InvoiceScreen::ShowLine(int n) {
  const int row = kFirstLineRow + n;
  s_.Say(row, 1, std::string(78, ' '));
  const LineEdit& e = edits_[n];
  if (e.concept_text.find_first_not_of(' ') == std::string::npos) return;
  s_.Say(row, 2, e.concept_text);
  s_.Say(row, 53, e.vat);
  s_.Say(row, 60, e.withholding);
  s_.Say(row, 65, shell::FormatNumber(e.amount, kAmount));
}

void InvoiceScreen::ShowTotals() {
  for (int n = 0; n < shell::kInvoiceLines; ++n) FromEdit(edits_[n], invoice_.lines[n]);
  const shell::Settings& set = p_.settings();
  const shell::InvoiceTotals t = shell::F_SUMAFAC(invoice_.lines, set.MMEMIVA, set.MMEMRET);
  s_.Say(17, 50, shell::FormatNumber(t.vat_base, kAmount));
  s_.Say(17, 65, shell::FormatNumber(t.vat, kAmount));
  s_.Say(18, 50, shell::FormatNumber(t.withholding_base, kAmount));
  s_.Say(18, 65, shell::FormatNumber(-t.withholding, kAmount));
  s_.Say(19, 65, shell::FormatNumber(t.total, kAmount));
}

void InvoiceScreen::F_SAYFACTU() {
  ShowHead();
  for (int n = 0; n < shell::kInvoiceLines; ++n) ShowLine(n);
  ShowTotals();
}

void RefuseAt(shell::Screen& s, int col, const std::string& text) {
  s.Beep();
  s.ClearMessage();
  s.Say(shell::kMessageRow, col, text);
}

void InvoiceScreen::MinusLeaves(bool leaves) {
  s_.UnsetKey('+');
  s_.UnsetKey('.');
  if (!leaves) return s_.UnsetKey('-');
  s_.SetKey('-', [this](shell::Screen& s, shell::Field&, int) {
    leave_ = true;
    s.EndRead();
  });
}

bool InvoiceScreen::F_WHENUMFA() {
  MinusLeaves(true);
  if (std::exchange(refused_, false)) return true;
  return shell::F_WHEN(s_, 1, "(0) Sólo Preparar / (-) Salir "_cp850);
}

bool InvoiceScreen::F_VALNUMFA() {
  if (invoice_.number < 0) {
    s_.Beep();
    return false;
  }
  if (invoice_.number == 0) {
    s_.Say(6, 34, "SOLO PREPARAR");
    return true;
  }
  if (fresh_ && invoice_.number <= last_number_) {
    RefuseAt(s_, 35,
             "¡ ALTA ANTERIOR : "_cp850 +
                 shell::FormatNumber(Decimal::FromInt(last_number_), "9999") + " !");
    refused_ = true;
    return false;
  }
  if (invoice_.date.IsEmpty()) invoice_.date = last_date_;
  return true;
}

bool InvoiceScreen::F_VALFECFA() {
  if (!invoice_.date.IsValid()) {
    RefuseAt(s_, shell::kMessageCol, "¡ FECHA NO VALIDA !"_cp850);
    return false;
  }
  if (fresh_ && !last_date_.IsEmpty() && invoice_.date < last_date_) {
    RefuseAt(
        s_, shell::kMessageCol,
        "¡ ALTA ANTERIOR : "_cp850 + shell::FormatDate(last_date_, s_.four_digit_years()) + " !");
    return false;
  }
  return true;
}

void InvoiceScreen::ShowConceptTable() {
  if (table_open_) return;
  table_open_ = true;
  shell::F_ABRECUAD(s_, 7, 33, 22, 79, " TABLA DE CONCEPTOS ");
  for (int i = 0; i < shell::kConcepts; ++i) {
    const shell::InvoiceLine& c = concepts_[i];
    s_.Say(i + 10, 34,
           std::to_string(i + 1) + ":" + c.concept_text + " " + Flag(c.vat) + " " +
               Flag(c.withholding));
    s_.Say(i + 10, 70, shell::FormatNumber(c.amount, "99,999.99"));
  }
}

void InvoiceScreen::CloseConceptTable() {
  if (!std::exchange(table_open_, false)) return;
  shell::F_CIERCUAD(s_);
}

bool InvoiceScreen::F_WHEVAR1F() {
  MinusLeaves(true);
  s_.SetKey('.', [this](shell::Screen&, shell::Field&, int) { ShowConceptTable(); });
  s_.SetKey('+', [this](shell::Screen&, shell::Field&, int) {
    CloseConceptTable();
    if (F_MODICONC(p_)) concepts_ = shell::LoadConcepts(p_.areas);
  });
  s_.Say(21, 4, "Movimiento Pantalla : [Flechas Arr./Aba.]");
  return shell::F_WHEN(s_, 1,
                       "Blanco borra. Tabla: [1-9] Asignar /[.] Mostrar /[+] Modificar /[-] Salir");
}

bool InvoiceScreen::F_VALVAR1F(int n) {
  CloseConceptTable();
  LineEdit& e = edits_[n];
  const size_t first = e.concept_text.find_first_not_of(' ');
  const bool digit = first == 0 && e.concept_text[0] >= '1' && e.concept_text[0] <= '9' &&
                     e.concept_text.find_first_not_of(' ', 1) == std::string::npos;
  if (digit) {
    e = ToEdit(concepts_[e.concept_text[0] - '1']);
  } else if (first == std::string::npos) {
    e = ToEdit(shell::InvoiceLine{});
  }
  ShowLine(n);
  ShowTotals();
  for (shell::Field* f : line_fields_[n]) {
    if (f != nullptr && first != std::string::npos) s_.ShowField(*f);
  }
  return true;
}

bool InvoiceScreen::F_WHEVARIF(int n, const char* what) {
  if (edits_[n].concept_text.find_first_not_of(' ') == std::string::npos) return false;
  MinusLeaves(false);
  return shell::F_WHEN(s_, 1, std::string(what) + " : [+] Sujeto / [-] No sujeto");
}

bool InvoiceScreen::F_VALVARIF(const std::string& flag) {
  if (flag == "+" || flag == "-") return true;
  s_.Refuse("[+] Sujeto / [-] No sujeto");
  return false;
}

bool InvoiceScreen::F_DATOSFAC() {
  shell::RunState& run = s_.run();
  run.MPASA = "-";
  leave_ = false;
  refused_ = false;
  fresh_ = !invoice_.exists;
  shell::ScopedKey esc(s_, platform::key::kEsc, shell::F_ESCAREN);
  shell::ScopedKey plus(s_, '+', nullptr), minus(s_, '-', nullptr), dot(s_, '.', nullptr);
  shell::F_GET(
      s_, 6, 19, invoice_.number, "9,999", [this] { return F_WHENUMFA(); },
      [this] { return F_VALNUMFA(); });
  shell::F_GET(
      s_, 6, 34, invoice_.date, "",
      [this] {
        MinusLeaves(false);
        return invoice_.number != 0;
      },
      [this] { return F_VALFECFA(); });
  shell::F_GET(s_, 8, 19, invoice_.bank, std::string(60, '!'), [this] {
    MinusLeaves(false);
    return shell::F_WHEN(s_, 1, "Texto de pago");
  });
  for (int n = 0; n < shell::kInvoiceLines; ++n) {
    LineEdit& e = edits_[n];
    const int row = kFirstLineRow + n;
    std::array<shell::Field*, 3>& fields = line_fields_[n];
    shell::F_GET(
        s_, row, 2, e.concept_text, std::string(30, '!'), [this] { return F_WHEVAR1F(); },
        [this, n] { return F_VALVAR1F(n); });
    fields[0] = &shell::F_GET(
        s_, row, 53, e.vat, "!", [this, n] { return F_WHEVARIF(n, "I.V.A. "); },
        [this, &e] { return F_VALVARIF(e.vat); });
    fields[1] = &shell::F_GET(
        s_, row, 60, e.withholding, "!", [this, n] { return F_WHEVARIF(n, "Ret.IRPF "); },
        [this, &e] { return F_VALVARIF(e.withholding); });
    fields[2] = &shell::F_GET(
        s_, row, 65, e.amount, kAmount,
        [this, n] {
          if (edits_[n].concept_text.find_first_not_of(' ') == std::string::npos) return false;
          MinusLeaves(false);
          return shell::F_WHEN(s_, 4, " Importe a Facturar");
        },
        [this, n] {
          s_.UnsetKey('+');
          if (edits_[n].amount.IsNegative()) {
            s_.Refuse("Mínimo 0,00"_cp850);
            return false;
          }
          ShowLine(n);
          ShowTotals();
          return true;
        });
  }
  s_.Read();
  CloseConceptTable();
  line_fields_ = {};
  return !leave_ && run.MPASA != "+";
}

void InvoiceScreen::Store(char declarant) {
  s_.ClearMessage();
  s_.Say(shell::kMessageRow, shell::kMessageCol, "GUARDANDO . . . ");
  for (int n = 0; n < shell::kInvoiceLines; ++n) FromEdit(edits_[n], invoice_.lines[n]);
  if (invoice_.number == 0) invoice_.date = Date();
  const Status saved = shell::F_TRASPFAC(p_.areas, s_.run().MNUMERO, declarant, invoice_);
  if (!saved.ok()) {
    shell::ShowFailure(s_, "NO SE PUDO GRABAR LA FACTURA");
    return;
  }
  if (!invoice_.exists && invoice_.number > last_number_) {
    last_number_ = invoice_.number;
    last_date_ = invoice_.date;
  }
  s_.ClearMessage();
}

void InvoiceScreen::Run(char declarant) {
  invoice_ = shell::F_LOCAFACT(p_.areas, s_.run().MNUMERO, declarant, last_number_, last_date_);
  for (int n = 0; n < shell::kInvoiceLines; ++n) edits_[n] = ToEdit(invoice_.lines[n]);
  const shell::Invoice stored = invoice_;
  const auto stored_edits = edits_;
  bool edit = invoice_.lines[0].recno == 0;
  bool edited = false;
  F_SAYFACTU();
  for (;;) {
    if (edit) {
      if (!F_DATOSFAC()) {
        invoice_ = stored;
        edits_ = stored_edits;
        return;
      }
      edited = true;
    }
    shell::F_CORRECTO(s_, " +-");
    if (s_.run().MOPCION == "+") {
      edit = true;
      continue;
    }
    if (s_.run().MOPCION == "-") return;
    break;
  }
  if (edited) Store(declarant);
}

}  // namespace

void PREPAFAC(shell::Program& p) {
  shell::Screen& s = p.screen;
  shell::RunState& run = p.run();
  store::Area& renta = p.areas.Select(shell::kSlotRenta);
  const int order = renta.order();
  renta.SetOrder(shell::kOrderPatri);
  shell::Settings& set = p.settings();
  InvoiceScreen screen(p, set.MMEMNUMERO, set.MMEMFECHA);
  shell::F_PANTA(s, p.areas.Select(shell::kSlotTexto), "fa");
  shell::ShowFamilyLine(s);
  s.Say(17, 39, shell::FormatNumber(Decimal::FromInt(set.MMEMIVA), "99"));
  s.Say(18, 39, shell::FormatNumber(Decimal::FromInt(set.MMEMRET), "99"));
  run.MPANTAENTR = s.console().Save(2, 0, 24, 79);
  run.MMENUVAL = run.MMENUDECLA;
  for (;;) {
    run.MDECLAR = " ";
    run.MMENSAJE = "/ [" + shell::F_DECLA(run.MMENUVAL) + "] Declarantes";
    shell::F_DECLARAN(s, p.areas, "xx");
    if (run.MDECLAR == "-" || run.MDECLAR.find_first_not_of(' ') == std::string::npos) break;
    screen.Run(run.MDECLAR[0]);
    s.console().Restore(run.MPANTAENTR);
  }
  run.MMENSAJE.clear();
  if (screen.last_number() != set.MMEMNUMERO || screen.last_date() != set.MMEMFECHA) {
    set.MMEMNUMERO = screen.last_number();
    set.MMEMFECHA = screen.last_date();
    if (!p.SaveSettings().ok()) shell::ShowFailure(s, "NO SE PUDO GUARDAR LA CONFIGURACION");
  }
  renta.SetOrder(order == 0 ? shell::kOrderRenta : order);
  p.areas.Select(shell::kSlotLista);
}

}  // namespace tribolex::office
