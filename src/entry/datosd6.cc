/*
 * Runs the entry of entities whose income is attributed to the declarant. DATOSD6 either only sums
 * and shows the totals, or loops over elements: it lays out the header fields, then each amount of
 * kAmounts with the check its Rule picks. Leaving a net field runs F_ATRIB, which recomputes the
 * net entry of its line in e.A_ELEMENTO. Leaving entry 9 or 13 also opens a reduction window
 * through F_REDUATRI; its fields run F_ATRIB3, and it ends with F_ATRIB so the net takes the new
 * reductions in. Gain fields run F_ATRIB2.
 */
#include "entry/datosd6.h"

#include <span>
#include <string>

#include "entry/amounts.h"
#include "entry/element_fields.h"
#include "entry/nif.h"
#include "platform/cp850.h"
#include "shell/field_routines.h"
#include "shell/picture.h"
#include "shell/prompts.h"
#include "shell/windows.h"

namespace tribolex::entry {

using platform::cp850_literals::operator""_cp850;
using shell::Screen;
using shell::Tone;

namespace {

// Size of every amount set of this section, passed alike to F_SUMAS, F_INICIELE and F_FINALELE, so
// the three stay in step.
constexpr int kAttributedAmounts = 35;
constexpr const char* kAmount = "9999,999.99";
// 1 name or foreign identification, 2 NIF, 3 "+" cash-basis criterion.
constexpr TextField kEntityLayout[] = {{1, 27}, {28, 9}, {37, 1}};

// What leaving an amount field of the form runs.
enum class Rule {
  kPlain,       // only the calculator binding goes
  kNet,         // F_ATRIB
  kRealEstate,  // F_ATRIB, then the real-estate reductions
  kActivity,    // F_ATRIB, then the activity reductions
  kGain,        // F_ATRIB2
};

// One form field: its entry number, screen position, what leaving it runs and its help text,
// written in UTF-8 and converted when the field is built.
struct FormAmount {
  int k, row, col;
  Rule rule;
  const char* help;
};

// The amounts in reading order; the cash-basis criterion is read before
// entry 12. The totals screen shows the sums at the same places.
const FormAmount kAmounts[] = {
    {27, 7, 3, Rule::kPlain, ". Pagos a cuenta"},
    {28, 7, 15, Rule::kPlain, ". Pagos fraccionados"},
    {2, 8, 27, Rule::kNet, ""},
    {3, 8, 39, Rule::kNet, ""},
    {4, 8, 51, Rule::kNet, ""},
    {5, 8, 67, Rule::kPlain, ""},
    {6, 9, 67, Rule::kPlain, ""},
    {7, 10, 67, Rule::kPlain, ""},
    {8, 11, 27, Rule::kNet, ""},
    {9, 11, 39, Rule::kRealEstate, ""},
    {11, 11, 67, Rule::kPlain, ""},
    {12, 12, 27, Rule::kNet, ""},
    {13, 12, 39, Rule::kActivity, ""},
    {15, 12, 67, Rule::kPlain, ""},
    {16, 13, 67, Rule::kPlain, ""},
    {17, 14, 67, Rule::kPlain, ""},
    {18, 15, 51, Rule::kGain, ". Ganancia patrimonial"},
    {21, 16, 27, Rule::kGain, ". Ganancias exentas 50% inmuebles urbanos"},
    {35, 16, 51, Rule::kGain, ". Ganancias exentas Reinv.Entid.Nueva Creación"},
    {19, 17, 27, Rule::kPlain, ". Valor trans.destinado renta vitalicia"},
    {22, 17, 51, Rule::kGain, ". Ganancias exentas reinver.renta vitalicia"},
    {20, 18, 27, Rule::kPlain, ". Valor trans.aplicable D.T.9"},
    {24, 18, 51, Rule::kGain, ". Reducción aplicada D.T.9"},
    {23, 19, 27, Rule::kPlain, ". Ganancia reducible D.T.9"},
    {25, 19, 51, Rule::kGain, ". Ganancia reducida no exenta"},
    {29, 20, 67, Rule::kPlain, ". Ganancia no exenta imputable a 2017"},
    {30, 21, 67, Rule::kPlain, ". Pérdidas atribuidas por la entidad"},
};

// A reduction window: its title, its entries with their labels and where
// the form shows its total.
struct ReductionWindow {
  const char* title;
  std::span<const int> entries;
  std::span<const char* const> labels;
  int form_row;
};
constexpr int kRealEstateReductions[] = {10, 14};
constexpr const char* kRealEstateLabels[] = {"Reducc.a.23.2 .", "A.23.3 y DT 25."};
constexpr int kActivityReductions[] = {31, 32, 33, 34};
constexpr const char* kActivityLabels[] = {"Prov.Gtos.Difi.", "Reducc.a.32.1 ", "Reducc.a.32.2.3",
                                           "Reducc.a.32.3 "};
// Indexed by `which` - 1: 1 is real estate, 2 activities. form_row is the form row where the
// window's total appears at column 51.
constexpr ReductionWindow kWindows[] = {
    {" REDUCCIONES C.INMOBILIARIO ", kRealEstateReductions, kRealEstateLabels, 11},
    {" REDUCCIONES A.ECONOMICAS ", kActivityReductions, kActivityLabels, 12},
};

std::string Money(Decimal v) { return shell::FormatNumber(v, kAmount); }

Decimal SumOf(const Amounts& a, std::span<const int> entries) {
  Decimal sum;
  for (int k : entries) sum += AmountAt(a, k);
  return sum;
}

// Draws both window totals on the form, at rows 11 and 12, column 51. They come from whichever
// amount set is passed: the element's amounts or the sums.
void ShowReductionTotals(IncomeEntry& e, const Amounts& a) {
  for (const ReductionWindow& w : kWindows) {
    e.s().Say(w.form_row, 51, Money(SumOf(a, w.entries)));
  }
}

// Recomputes entry `k` as entry `from` less `less`, rounded to cents, and
// shows it in its field.
void Recompute(IncomeEntry& e, int k, int row, int col, int from, std::span<const int> less) {
  Amounts& a = e.A_ELEMENTO;
  SetAmount(a, k, Round2(AmountAt(a, from) - SumOf(a, less)));
  e.s().Say(row, col, Money(AmountAt(a, k)), Tone::kField);
}

bool ValidShare(IncomeEntry& e) {
  const Decimal share = AmountAt(e.A_ELEMENTO, 1);
  // Accepts 0 through 100 inclusive; 100.01 or any negative share is refused with the message.
  if (share <= Decimal::FromInt(100) && !share.IsNegative()) return true;
  e.s().Refuse("Máximo 100,00");
  return false;
}

bool ValidNif(IncomeEntry& e) {
  if (F_NIF(e.A_TEXTOELE[1])) return true;
  e.s().Refuse("NIF no válido: revise la letra");
  return false;
}

void AddAmount(IncomeEntry& e, const FormAmount& f) {
  Screen& s = e.s();
  shell::RunState& run = e.run();
  // Converted once here and captured by value, so the help lambda holds its own copy.
  const std::string help = platform::Utf8ToCp850(f.help);
  shell::Condition valid;
  switch (f.rule) {
    case Rule::kPlain:
      valid = [&s] { return shell::F_NADA(s, "[+]"); };
      break;
    case Rule::kNet:
      valid = [&e, k = f.k] { return F_ATRIB(e, k); };
      break;
    case Rule::kRealEstate:
    case Rule::kActivity: {
      const int which = f.rule == Rule::kRealEstate ? 1 : 2;
      // F_ATRIB always runs first. The reduction window then opens unless run.MPASA is "+", and
      // the window's result decides whether the field is accepted.
      valid = [&e, &run, k = f.k, which] {
        F_ATRIB(e, k);
        return run.MPASA == "+" || F_REDUATRI(e, which);
      };
      break;
    }
    case Rule::kGain:
      valid = [&e, k = f.k] { return F_ATRIB2(e, k); };
      break;
  }
  shell::F_GET(
      s, f.row, f.col, AmountOf(e, f.k), kAmount, [&s, help] { return shell::F_WHEN(s, 4, help); },
      std::move(valid));
}

void ShowTotals(IncomeEntry& e) {
  Screen& s = e.s();
  // Clears the header from column 11 and says whether any element is recorded (MREGIS 0 gives "
  // NINGUNO") before each sum is drawn at its form place.
  s.Blank(5, 11, 5, 78);
  s.Say(5, 11, e.MREGIS == 0 ? " NINGUNO" : " RESUMEN DE TODOS");
  for (const FormAmount& f : kAmounts) s.Say(f.row, f.col, Money(AmountAt(e.A_SUM, f.k)));
  ShowReductionTotals(e, e.A_SUM);
}

}  // namespace

bool F_ATRIB(IncomeEntry& e, int k) {
  e.s().UnsetKey('+');
  ShowReductionTotals(e, e.A_ELEMENTO);
  // Example: leaving entry 3 with 2 = 1000, 3 = 200 and 4 = 50 stores and shows entry 5 = 750.
  // Entries outside these three groups only refresh the reduction totals.
  if (k >= 2 && k <= 4) {
    constexpr int kLess[] = {3, 4};
    Recompute(e, 5, 8, 67, 2, kLess);
  } else if (k == 8 || k == 9) {
    constexpr int kLess[] = {9, 10, 14};
    Recompute(e, 11, 11, 67, 8, kLess);
  } else if (k == 12 || k == 13) {
    constexpr int kLess[] = {13, 31, 32, 33, 34};
    Recompute(e, 15, 12, 67, 12, kLess);
  }
  return true;
}

bool F_ATRIB2(IncomeEntry& e, int k) {
  e.s().UnsetKey('+');
  // When 25 itself is left, the typed value stays and is only copied to 29. Example: 18 = 5000, 21
  // = 1000, 35 = 500, 22 = 0 and 24 = 200 give 25 = 3300 and 29 = 3300.
  if (k != 25) {
    constexpr int kLess[] = {21, 22, 35, 24};
    Recompute(e, 25, 19, 51, 18, kLess);
  }
  SetAmount(e.A_ELEMENTO, 29, AmountAt(e.A_ELEMENTO, 25));
  e.s().Say(20, 67, Money(AmountAt(e.A_ELEMENTO, 29)), Tone::kField);
  return true;
}

bool F_ATRIB3(IncomeEntry& e, int which) {
  const ReductionWindow& w = kWindows[which - 1];
  // The total sits on the row after the last entry, where F_REDUATRI writes its label: row 8 for
  // the two real-estate reductions, row 10 for the four activity ones.
  const int total_row = 6 + static_cast<int>(w.entries.size());
  e.s().Say(total_row, 67, Money(SumOf(e.A_ELEMENTO, w.entries)));
  return true;
}

bool F_REDUATRI(IncomeEntry& e, int which) {
  Screen& s = e.s();
  const ReductionWindow& w = kWindows[which - 1];
  // Box over rows 3..17, columns 43..79. Entry i goes on row 6 + i, with its label at column 48
  // and its field at column 67.
  shell::F_ABRECUAD(s, 3, 43, 17, 79, w.title);
  shell::Form form;
  for (size_t i = 0; i < w.entries.size(); ++i) {
    const int row = 6 + static_cast<int>(i);
    s.Say(row, 48, w.labels[i]);
    form.Add(shell::Field(
        row, 67, AmountOf(e, w.entries[i]), kAmount,
        [&s] { return shell::F_WHEN(s, 1, "(+) Calculadora"); },
        [&e, which] { return F_ATRIB3(e, which); }));
  }
  s.Say(6 + static_cast<int>(w.entries.size()), 48, "Suma Reducciones");
  // Shows the total before reading, so it is right even if no field is left.
  F_ATRIB3(e, which);
  ReadWindow(s, form, true);
  shell::F_CIERCUAD(s);
  // Once the window is closed, F_ATRIB runs as if entry 9 or 13 had been left, so entry 11 or 15
  // takes the reductions just typed into account.
  return F_ATRIB(e, which == 1 ? 9 : 13);
}

void DATOSD6(IncomeEntry& e) {
  Screen& s = e.s();
  shell::RunState& run = e.run();
  // MPASA " " only sums the 35 amounts over all elements and shows them; no element is edited.
  if (run.MPASA == " ") {
    e.F_SUMAS(kAttributedAmounts);
    ShowTotals(e);
    return;
  }
  e.MELIMINA = "-";
  e.F_INICIELE(10, kAttributedAmounts);
  for (;;) {
    // Split again on every pass, so the text fields follow the MTEXTO of the element now shown.
    e.A_TEXTOELE = SplitTexto(e.MTEXTO, kEntityLayout);
    s.Blank(5, 1, 5, 78);
    s.Say(5, 1, "ELEMENTO: ");
    s.Say(5, 11, shell::FormatNumber(Decimal::FromInt(e.MELEMENTO), "999"));
    s.Say(5, 53, "% Particip.:       %");
    ShowReductionTotals(e, e.A_ELEMENTO);
    shell::F_GET(
        s, 5, 15, SubFieldOf(e, 0, 27), "@!",
        [&s] { return shell::F_WHEN(s, 1, "Nombre Entidad/NI Extranjero. En blanco anula"); },
        [&e] { return e.F_ELIMINA(0); });
    shell::F_GET(
        s, 5, 43, SubFieldOf(e, 1, 9), "!!!!!!!!!",
        [&s] { return shell::F_WHEN(s, 1, "N.I.F. Entidad Nacional/Blanco Extranjero"); },
        [&e] { return ValidNif(e); });
    // The calculator binding is dropped first; only then is the 0..100 range checked.
    shell::F_GET(
        s, 5, 66, AmountOf(e, 1), "999.99", [&s] { return shell::F_WHEN(s, 4, ""); },
        [&e] { return shell::F_NADA(e.s(), "[+]") && ValidShare(e); });
    for (const FormAmount& f : kAmounts) {
      // The cash-basis criterion is read just before entry 12. It is one character that F_CODIGO
      // limits to blank or "+", and it lands in description position 37.
      if (f.k == 12) {
        shell::F_GET(
            s, 12, 24, SubFieldOf(e, 2, 1), "#",
            [&s] { return shell::F_WHEN(s, 1, "[+] Criterio de imputación cobros y pagos"_cp850); },
            [&e] { return shell::F_CODIGO(e.s(), e.A_TEXTOELE[2], " +"); });
      }
      AddAmount(e, f);
    }
    // A true result ends the loop and restores the screen saved in MPANTAENTR. Otherwise MPASA
    // becomes "-" and the form is laid out again.
    if (e.F_FINALELE(10, kAttributedAmounts, 0)) {
      s.console().Restore(run.MPANTAENTR);
      break;
    }
    run.MPASA = "-";
  }
  // After the loop, the sums are shown the same way as on the totals-only path.
  e.FollowTotals();
  ShowTotals(e);
}

}  // namespace tribolex::entry
