#include "entry/datosc.h"

#include <span>
#include <string>

#include "entry/capital_rules.h"
#include "entry/element_fields.h"
#include "entry/wealth_link.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "shell/calculator.h"
#include "shell/field_routines.h"
#include "shell/picture.h"
#include "shell/scoped_key.h"
#include "shell/windows.h"

namespace tribolex::entry {

using platform::cp850_literals::operator""_cp850;
namespace key = platform::key;
using shell::Screen;
using shell::Tone;

namespace {

constexpr const char* kAmount = "9999,999.99";

std::string Money(Decimal v) { return shell::FormatNumber(v, kAmount); }

// One withholding and income line: entries and row.
struct Line {
  int withholding, income, row;
};
constexpr Line kFirstGroupLines[] = {{1, 8, 7},   {3, 10, 8},   {2, 9, 9},
                                     {4, 11, 10}, {5, 12, 11},  {6, 13, 12},
                                     {7, 14, 13}, {18, 19, 14}, {20, 21, 15}};
constexpr Line kSecondGroupLines[] = {{1, 8, 7}, {2, 9, 8}, {3, 10, 9}, {4, 11, 10}, {5, 12, 11}};

// Rows of the totals, net income and reduction of each group.
struct Layout {
  bool first_group;
  std::span<const Line> lines;
  int totals_row, expenses_row, net_row, reduction_row, reduced_row;
};
constexpr Layout kFirst{true, kFirstGroupLines, 16, 18, 19, 20, 21};
constexpr Layout kSecond{false, kSecondGroupLines, 12, 13, 15, 16, 17};

const Layout& LayoutOf(IncomeEntry& e) { return e.MAPARTADO == "C1" ? kFirst : kSecond; }

void ShowLineTotals(IncomeEntry& e, const Layout& l, const MovableTotals& t) {
  Screen& s = e.s();
  s.Say(l.totals_row, 51, Money(t.withholdings));
  s.Say(l.totals_row, 67, Money(t.income));
  s.Say(l.net_row, 67, Money(t.net));
  s.Say(l.reduced_row, 67, Money(t.reduced));
}

bool ShowMovable(IncomeEntry& e, const Layout& l) {
  Screen& s = e.s();
  s.UnsetKey('+');
  s.UnsetKey(key::kIns);
  ShowLineTotals(e, l, MovableCompute(e.A_ELEMENTO, l.first_group));
  return true;
}

int IncomeRow(const Layout& l, int withholding) {
  for (const Line& line : l.lines) {
    if (line.withholding == withholding) return line.row;
  }
  return 0;
}

void ShowTotals(IncomeEntry& e, const Layout& l) {
  Screen& s = e.s();
  s.Blank(5, 11, 5, 78);
  s.Say(5, 11, e.MREGIS == 0 ? " NINGUNO" : " RESUMEN DE TODOS");
  const Amounts& sum = e.A_SUM;
  for (const Line& line : l.lines) {
    s.Say(line.row, 51, Money(AmountAt(sum, line.withholding)));
    s.Say(line.row, 67, Money(AmountAt(sum, line.income)));
  }
  if (l.first_group) {
    s.Say(8, 39, Money(AmountAt(sum, 25)));
    s.Say(12, 27, Money(AmountAt(sum, 16)));
    s.Say(12, 39, Money(AmountAt(sum, 17)));
  }
  const int sum_row = l.first_group ? l.expenses_row : l.expenses_row + 1;
  s.Say(sum_row, 67, Money(AmountAt(sum, 23)));
  s.Say(l.reduction_row, 67, Money(AmountAt(sum, 15)));
  ShowLineTotals(e, l, MovableCompute(sum, l.first_group));
}

// An amount with the calculator and the section's validation.
void AddPlain(IncomeEntry& e, int k, int row, int col, std::string help) {
  Screen& s = e.s();
  shell::F_GET(
      s, row, col, AmountOf(e, k), kAmount, [&s, help] { return shell::F_WHEN(s, 4, help); },
      [&e] { return e.MAPARTADO == "C1" ? F_MOB1(e) : F_MOB2(e); });
}

void AddWithholding(IncomeEntry& e, int k, int row, int col) {
  shell::F_GET(
      e.s(), row, col, AmountOf(e, k), kAmount, [&e, k] { return F_WHENMOBI(e, k); },
      [&e] { return e.MAPARTADO == "C1" ? F_MOB1(e) : F_MOB2(e); });
}

void AddLines(IncomeEntry& e, const Layout& l) {
  for (const Line& line : l.lines) {
    if (l.first_group && line.row == 8) {
      AddPlain(e, 25, 8, 39, " / Retenciones no practicadas deducibles");
      AddPlain(e, 3, 8, 51, " / Retenciones efectivamente soportadas");
      AddPlain(e, 10, 8, 67, "");
      continue;
    }
    if (l.first_group && line.row == 12) {
      AddPlain(e, 16, 12, 27, " / 2015/2016: Capitales con reducción Disp.Trans.4"_cp850);
      AddPlain(e, 17, 12, 39, " / 2017: Capitales con reducción Disp.Trans.4"_cp850);
    }
    AddWithholding(e, line.withholding, line.row, 51);
    if (l.first_group && line.income == 9) {
      AddWithholding(e, 9, line.row, 67);  // the third line's income takes the same keys
    } else {
      AddPlain(e, line.income, line.row, 67, "");
    }
  }
}

void DATOSC(IncomeEntry& e, const Layout& l) {
  Screen& s = e.s();
  shell::RunState& run = e.run();
  if (run.MPASA == " ") {
    e.F_SUMAS(kMovableAmounts);
    ShowTotals(e, l);
    return;
  }
  e.MELIMINA = "-";
  e.F_INICIELE(10, kMovableAmounts);
  for (;;) {
    F_PATRI(e);
    e.A_TEXTOELE = SplitTexto(e.MTEXTO, kMovableLayout);
    s.Say(5, 11, shell::FormatNumber(Decimal::FromInt(e.MELEMENTO), "999"));
    if (e.MCLAVE == "  ") {
      shell::F_GET(
          s, 5, 18, SubFieldOf(e, 0, 60), "@!",
          [&s] { return shell::F_WHEN(s, 1, "En blanco anula"); }, [&e] { return e.F_ELIMINA(0); });
    } else {
      s.Say(5, 18, e.A_TEXTOELE[0]);
    }
    AddLines(e, l);
    e.F_GRUPO();
    AddPlain(e, 23, l.expenses_row, 67, "");
    AddPlain(e, 15, l.reduction_row, 67, "");
    if (run.MPASA == "+" || e.MELIMINA != "-") ShowMovable(e, l);
    if (e.F_FINALELE(10, kMovableAmounts, 0)) {
      s.console().Restore(run.MPANTAENTR);
      break;
    }
    run.MPASA = "-";
  }
  e.FollowTotals();
  ShowTotals(e, l);
}

}  // namespace

bool F_MOB1(IncomeEntry& e) { return ShowMovable(e, kFirst); }
bool F_MOB2(IncomeEntry& e) { return ShowMovable(e, kSecond); }

bool F_WHENMOBI(IncomeEntry& e, int k) {
  Screen& s = e.s();
  s.ClearMessage();
  if (k <= 7) {
    s.Say(shell::kMessageRow, shell::kMessageCol,
          "(+) Calculadora / (Insert) Cálculo Retención 19%"_cp850);
  }
  auto action = [&e, k](Screen&, shell::Field& field, int pressed) {
    F_CALCUMOB(e, k, field, pressed);
  };
  s.SetKey('+', action);
  s.SetKey(key::kIns, action);
  return true;
}

void F_CALCUMOB(IncomeEntry& e, int k, shell::Field& field, int pressed) {
  Screen& s = e.s();
  const Layout& l = LayoutOf(e);
  if (pressed == '+') {
    shell::F_CALCULA(s, field, pressed);
    return;
  }
  if (k <= 7) {
    shell::F_ABRECUAD(s, 5, 63, 11, 79, " INGRESOS ");
    s.Say(10, 70, "x19.0% =");
    shell::Form form;
    form.Add(shell::Field(8, 67, AmountOf(e, k + 7), kAmount, {}, {}));
    const bool escaped = ReadWindow(s, form);
    shell::F_CIERCUAD(s);
    s.Say(IncomeRow(l, k), 67, Money(AmountAt(e.A_ELEMENTO, k + 7)), Tone::kField);
    if (!escaped) SetAmount(e.A_ELEMENTO, k, WithholdingOf(AmountAt(e.A_ELEMENTO, k + 7)));
  }
  ShowLineTotals(e, l, MovableCompute(e.A_ELEMENTO, l.first_group));
}

void DATOSC1(IncomeEntry& e) { DATOSC(e, kFirst); }
void DATOSC2(IncomeEntry& e) { DATOSC(e, kSecond); }

}  // namespace tribolex::entry
