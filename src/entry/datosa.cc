#include "entry/datosa.h"

#include "entry/element_fields.h"
#include "entry/employment_rules.h"
#include "platform/cp850.h"
#include "shell/field_routines.h"
#include "shell/picture.h"

namespace tribolex::entry {

using platform::cp850_literals::operator""_cp850;
using shell::Binding;
using shell::Tone;

namespace {

constexpr const char* kAmount = "9999,999.99";

// Form fields of the amounts, by group, in reading order.
constexpr AmountPlace kGroup1[] = {{2, 8, 51}, {4, 8, 67}};
constexpr AmountPlace kGroup2[] = {{1, 10, 27}, {3, 10, 39}, {14, 10, 51}, {5, 10, 67}};
constexpr AmountPlace kGroup3[] = {{6, 11, 67}, {18, 12, 67}, {17, 13, 67},
                                   {7, 14, 30}, {8, 14, 55},  {9, 14, 67}};
constexpr AmountPlace kGroup4[] = {{10, 16, 55}, {11, 17, 55}, {12, 18, 55}, {13, 19, 55}};

// Sums shown on the totals screen (entry 8 is not; 10..13 are capped).
constexpr AmountPlace kTotals[] = {{2, 8, 51},   {4, 8, 67},   {1, 10, 27}, {3, 10, 39},
                                   {14, 10, 51}, {5, 10, 67},  {6, 11, 67}, {18, 12, 67},
                                   {17, 13, 67}, {7, 14, 30},  {9, 14, 67}, {10, 16, 55},
                                   {11, 17, 55}, {12, 18, 55}, {13, 19, 55}};

Decimal& Entry(IncomeEntry& e, int k) { return AmountRef(e.A_ELEMENTO, k); }

void ShowLineTotals(IncomeEntry& e, const EmploymentTotals& t) {
  e.s().Say(15, 67, shell::FormatNumber(t.full_income, kAmount));
  e.s().Say(20, 67, shell::FormatNumber(t.expenses, kAmount));
  e.s().Say(21, 67, shell::FormatNumber(t.net, kAmount));
}

Binding SubField(IncomeEntry& e, int subfield) {
  const size_t i = static_cast<size_t>(subfield - 1);
  return SubFieldOf(e, i, kEmploymentLayout[i].width);
}

void AddAmounts(IncomeEntry& e, std::span<const AmountPlace> places) {
  shell::Screen& s = e.s();
  for (const AmountPlace& p : places) {
    const int k = p.k;
    shell::F_GET(
        s, p.row, p.col, AmountOf(e, k), k == 8 ? "99" : kAmount,
        [&s] { return shell::F_WHEN(s, 4, ""); },
        [&e, k] {
          if (!ExpenseWithinCap(k, Entry(e, k))) return false;
          return F_TRAB(e, 0, k);
        });
  }
}

// A one-character code field accepting the characters of `valid`.
void AddCode(IncomeEntry& e, int subfield, int row, int col, std::string help, std::string valid) {
  shell::Screen& s = e.s();
  shell::F_GET(
      s, row, col, SubField(e, subfield), "#", [&s, help] { return shell::F_WHEN(s, 1, help); },
      [&e, subfield, valid] {
        if (valid.find(e.A_TEXTOELE[static_cast<size_t>(subfield - 1)][0]) == std::string::npos) {
          return false;
        }
        return F_TRAB(e, subfield, 0);
      });
}

void ShowTotals(IncomeEntry& e) {
  shell::Screen& s = e.s();
  e.ShowTotalsLabel(5, 12);
  EmploymentSummary sum = SummarizeSums(e.A_SUM);
  for (const AmountPlace& p : kTotals) {
    s.Say(p.row, p.col, shell::FormatNumber(sum.shown[static_cast<size_t>(p.k - 1)], kAmount));
  }
  ShowLineTotals(e, sum.totals);
}

}  // namespace

bool F_TRAB(IncomeEntry& e, int subfield, int amount) {
  shell::Screen& s = e.s();
  s.UnsetKey('+');
  e.A_ELEMENTO.resize(kEmploymentAmounts);
  if (subfield != 0) {
    TrabLeaveText(subfield, e.A_TEXTOELE, e.A_ELEMENTO);
  } else if (amount != 0) {
    switch (TrabLeaveAmount(amount, e.A_ELEMENTO)) {
      case 5:
        s.Say(10, 67, shell::FormatNumber(Entry(e, 5), kAmount), Tone::kField);
        break;
      case 9:
        s.Say(14, 67, shell::FormatNumber(Entry(e, 9), kAmount), Tone::kField);
        break;
      default:
        break;
    }
  }
  ShowLineTotals(e, ElementTotals(e.A_ELEMENTO));
  return true;
}

void DATOSA(IncomeEntry& e) {
  shell::Screen& s = e.s();
  shell::RunState& run = e.run();
  if (run.MPASA == " ") {
    e.F_SUMAS(kEmploymentAmounts);
    ShowTotals(e);
    return;
  }
  e.MELIMINA = "-";
  e.F_INICIELE(10, kEmploymentAmounts);
  e.A_TEXTOELE = SplitTexto(e.MTEXTO, kEmploymentLayout);
  for (;;) {
    s.Say(5, 12, PadTo(shell::FormatNumber(Decimal::FromInt(e.MELEMENTO), "999"), 16));
    shell::F_GET(
        s, 8, 3, SubField(e, 1), "@!", [&s] { return shell::F_WHEN(s, 1, "En blanco anula"); },
        [&e] { return e.F_ELIMINA(0); });
    AddCode(e, 5, 8, 37, "Desplazamiento laboral desempleados: [1] Sí"_cp850, " 1");
    AddCode(e, 2, 8, 46,
            "[1] Pensión Lab./[2] P.Compensa./[3] Alimentos Padres /[4] Otros no Activos"_cp850,
            " 1234");
    AddAmounts(e, kGroup1);
    e.F_GRUPO();
    shell::F_GET(
        s, 10, 6, SubField(e, 3), "@!", [&s] { return shell::F_WHEN(s, 1, ""); },
        [&e] { return F_TRAB(e, 3, 0); });
    AddAmounts(e, kGroup2);
    e.F_GRUPO();
    AddAmounts(e, kGroup3);
    e.F_GRUPO();
    AddAmounts(e, kGroup4);
    if (run.MPASA == "+" || e.MELIMINA != "-") F_TRAB(e, 0, 0);
    if (e.F_FINALELE(10, kEmploymentAmounts, 0)) {
      s.console().Restore(run.MPANTAENTR);
      break;
    }
    run.MPASA = "-";
  }
  e.FollowTotals();
  ShowTotals(e);
}

}  // namespace tribolex::entry
