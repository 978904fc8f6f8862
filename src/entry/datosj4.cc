/*
 * Runs the entry of family deductions. Each element holds a description, a deduction key chosen
 * from a window, three amounts with their net, a period within 2017, two small amounts and up to
 * four NIFs. FamilyForm reads one element and keeps the two dates as Date values, while entries 17
 * and 18 store them as day counts from 1 January 2017. LoadDates must run before Fields for each
 * element, because the date fields are bound to those values. F_FAMIL checks the dates and redraws
 * the net after each amount or date.
 */
#include "entry/datosj4.h"

#include <string>

#include "entry/amounts.h"
#include "entry/element_fields.h"
#include "entry/nif.h"
#include "platform/cp850.h"
#include "shell/field_routines.h"
#include "shell/picture.h"
#include "shell/windows.h"

namespace tribolex::entry {

using platform::cp850_literals::operator""_cp850;

namespace {

constexpr int kFamilyAmounts = 18;
constexpr const char* kAmount = "9999,999.99";
// Sub-fields: description (30), key (1), the NIF of the disabled person (9), then three
// nine-character NIFs read by AddNif.
constexpr TextField kFamilyLayout[] = {{1, 30}, {31, 1}, {32, 9}, {41, 9}, {50, 9}, {59, 9}};
constexpr Date kFirstDay{2017, 1, 1};
constexpr Date kLastDay{2017, 12, 31};

// The labels of the deduction keys "1".."6", written at (5, 58).
constexpr const char* kKeyLabels[] = {
    "MATERNINAD         ", "F.NUMEROSA GENERAL ", "F.NUMEROSA ESPECIAL",
    "DESCENDIENTE       ", "ASCENDIENTE        ", "ASCENDIENTE 2 HIJOS",
};

bool ValidKey(char key) { return key >= '1' && key <= '6'; }

std::string Money(Decimal v) { return shell::FormatNumber(v, kAmount); }

// Which field of the form was just left (F_FAMIL converts the dates only
// after a date).
enum class Left { kAmount, kStart, kEnd };

// The form of one element: the dates as read, and the key window open
// while the key is edited.
class FamilyForm {
 public:
  explicit FamilyForm(IncomeEntry& e) : e_(e) {}

  // The dates of entries 17 and 18 (a new element: 1 January 2017 twice).
  void LoadDates() {
    // A day count of 31 gives 1 February 2017.
    start_ = DateFrom2017(static_cast<int>(AmountAt(e_.A_ELEMENTO, 17).IntegerPart()));
    end_ = DateFrom2017(static_cast<int>(AmountAt(e_.A_ELEMENTO, 18).IntegerPart()));
  }

  void Fields();
  void CloseWindow() {
    if (window_open_) shell::F_CIERCUAD(e_.s());
    window_open_ = false;
  }

  bool F_FAMIL(Left left);
  bool F_VARIFAMI(bool check);
  bool F_MOSTFAMI();

 private:
  std::string& Key() { return e_.A_TEXTOELE[1]; }
  bool RefuseDate(const Date& d, const char* what);
  void AddNif(size_t sub, int row, int col, std::string help);

  IncomeEntry& e_;
  Date start_, end_;
  bool window_open_ = false;
};

bool FamilyForm::F_MOSTFAMI() {
  shell::Screen& s = e_.s();
  shell::F_NADA(s, "[+]");
  // The window is drawn once and stays open across visits until CloseWindow.
  if (!window_open_) {
    shell::F_ABRECUAD(s, 9, 44, 22, 78, " CLAVE DE DEDUCCION ");
    s.Say(12, 46, "1 Por maternidad");
    s.Say(13, 46, "2 Familia Numerosa General");
    s.Say(14, 46, "3    \"       \"     Especial");
    s.Say(15, 46, "4 Descendiente discapacitado");
    s.Say(16, 46, "5 Ascendiente        \"");
    s.Say(17, 46, "6 Ascendiente con 2 hijos");
    window_open_ = true;
  }
  return shell::F_WHEN(s, 1, "Válido [1]/[2]/[3]/[4]/[5]/[6]"_cp850);
}

bool FamilyForm::F_VARIFAMI(bool check) {
  shell::Screen& s = e_.s();
  const char key = Key()[0];
  // With check false, which redraws the stored element, an invalid key is shown as blanks rather
  // than refused.
  if (check && !ValidKey(key)) {
    s.Beep();
    return false;
  }
  CloseWindow();
  s.Say(5, 58, ValidKey(key) ? kKeyLabels[key - '1'] : std::string(19, ' '));
  s.ClearMessage();
  // Only keys 4 and 5 use the NIF in sub-field 2; any other key clears its row.
  if (key != '4' && key != '5') {
    s.Blank(6, 48, 6, 78);
    return true;
  }
  s.Say(5, 55, std::string(1, key));  // the key as accepted, while the NIF is read
  s.Say(6, 48, "NIF   [         ]");
  // Redraw mode only shows the stored NIF; the NIF is read in a window only while the key is being
  // validated.
  if (!check) {
    s.Say(6, 55, PadTo(e_.A_TEXTOELE[2], 9));
    return true;
  }
  shell::Form form;
  form.Add(shell::Field(
      6, 55, SubFieldOf(e_, 2, 9), "@!",
      [&s] { return shell::F_WHEN(s, 1, "NIF del Discapacitado"); },
      [this] { return F_NIF(e_.A_TEXTOELE[2]); }));
  ReadWindow(s, form);
  return true;
}

// Returns true when the date was refused, so callers stop on true.
bool FamilyForm::RefuseDate(const Date& d, const char* what) {
  if (d.IsEmpty()) {
    e_.s().Refuse(std::string("Falta la fecha ") + what);
    return true;
  }
  if (d < kFirstDay || d > kLastDay) {
    e_.s().Refuse("La fecha ha de ser de 2017");
    return true;
  }
  return false;
}

bool FamilyForm::F_FAMIL(Left left) {
  if (left == Left::kStart && RefuseDate(start_, "inicial")) return false;
  if (left == Left::kEnd) {
    if (RefuseDate(end_, "final")) return false;
    // Leaving the end date also requires it not to precede the start date.
    if (end_ < start_) {
      e_.s().Refuse("Fecha final anterior a la inicial");
      return false;
    }
  }
  // After either date, both dates are stored again as day counts; 15 March 2017 is stored as 73.
  if (left != Left::kAmount) {
    SetAmount(e_.A_ELEMENTO, 17, Decimal::FromInt(DaysFrom2017(start_)));
    SetAmount(e_.A_ELEMENTO, 18, Decimal::FromInt(DaysFrom2017(end_)));
  }
  const Amounts& a = e_.A_ELEMENTO;
  // Net of entry 1 less entries 2 and 3: 1000, 200 and 150 show 650.
  e_.s().Say(11, 67, Money(AmountAt(a, 1) - AmountAt(a, 2) - AmountAt(a, 3)));
  return true;
}

void FamilyForm::AddNif(size_t sub, int row, int col, std::string help) {
  // `sub` counts layout fields from 1, so AddNif(4, ...) edits A_TEXTOELE[3].
  shell::F_GET(
      e_.s(), row, col, SubFieldOf(e_, sub - 1, 9), "@!",
      [this, help] { return shell::F_WHEN(e_.s(), 1, help); },
      [this, sub] { return F_NIF(e_.A_TEXTOELE[sub - 1]); });
}

void FamilyForm::Fields() {
  shell::Screen& s = e_.s();
  s.Say(5, 11, shell::FormatNumber(Decimal::FromInt(e_.MELEMENTO), "999"));
  F_VARIFAMI(false);  // the stored key's label and NIF
  shell::F_GET(
      s, 5, 16, SubFieldOf(e_, 0, 30), "@!",
      [&s] {
        return shell::F_WHEN(
            s, 1,
            "En blanco anula. Si Familia Numerosa : Nº Identificación/ Nombre/ Descripción"_cp850);
      },
      [this] { return e_.F_ELIMINA(0); });
  shell::F_GET(
      s, 5, 55, SubFieldOf(e_, 1, 1), "#", [this] { return F_MOSTFAMI(); },
      [this] { return F_VARIFAMI(true); });
  e_.F_GRUPO();
  CloseWindow();  // Esc while the key was edited

  auto amount = [this](int k, int row) {
    shell::F_GET(
        e_.s(), row, 67, AmountOf(e_, k), kAmount, [this] { return shell::F_WHEN(e_.s(), 4, ""); },
        [this] { return shell::F_NADA(e_.s(), "[+]") && F_FAMIL(Left::kAmount); });
  };
  amount(1, 8);
  amount(2, 9);
  amount(3, 10);
  const auto date_help = [&s] { return shell::F_WHEN(s, 1, "Formato dd-mm-aa"); };
  shell::F_GET(s, 13, 36, start_, "", date_help, [this] { return F_FAMIL(Left::kStart); });
  shell::F_GET(s, 13, 54, end_, "", date_help, [this] { return F_FAMIL(Left::kEnd); });
  shell::F_GET(s, 14, 60, AmountOf(e_, 5), "99", [&s] { return shell::F_WHEN(s, 0, ""); }, {});
  shell::F_GET(s, 15, 60, AmountOf(e_, 6), "99", [&s] { return shell::F_WHEN(s, 0, ""); }, {});
  AddNif(4, 16, 53, "NIF del cedente 1º"_cp850);
  AddNif(5, 17, 53, "NIF del cedente 2º"_cp850);
  AddNif(6, 18, 53, "NIF del beneficiario");
  // Redraws the net once after the last field.
  F_FAMIL(Left::kAmount);
}

void ShowTotals(IncomeEntry& e) {
  const Amounts& sum = e.A_SUM;
  e.s().Blank(5, 11, 5, 78);
  e.ShowTotalsLabel(5, 11);
  for (int k = 1; k <= 3; ++k) e.s().Say(7 + k, 67, Money(AmountAt(sum, k)));
  e.s().Say(11, 67, Money(AmountAt(sum, 1) - AmountAt(sum, 2) - AmountAt(sum, 3)));
}

}  // namespace

// Days are counted from 1 January 2017, which is day 0.
int DaysFrom2017(Date d) { return static_cast<int>(d.DayNumber() - kFirstDay.DayNumber()); }

Date DateFrom2017(int days) { return Date::FromDayNumber(kFirstDay.DayNumber() + days); }

void DATOSJ4(IncomeEntry& e) {
  shell::Screen& s = e.s();
  shell::RunState& run = e.run();
  if (run.MPASA == " ") {
    e.F_SUMAS(kFamilyAmounts);
    ShowTotals(e);
    return;
  }
  e.MELIMINA = "-";
  e.F_INICIELE(10, kFamilyAmounts);
  // One form serves every element. Fields closes any window left open, and LoadDates refreshes the
  // dates each time.
  FamilyForm form(e);
  for (;;) {
    e.A_TEXTOELE = SplitTexto(e.MTEXTO, kFamilyLayout);
    form.LoadDates();
    form.Fields();
    if (e.F_FINALELE(10, kFamilyAmounts, 0)) {
      s.console().Restore(run.MPANTAENTR);
      break;
    }
    run.MPASA = "-";
  }
  e.FollowTotals();
  ShowTotals(e);
}

}  // namespace tribolex::entry
