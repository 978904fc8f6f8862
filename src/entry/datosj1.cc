/*
 * Runs the entry of pension contributions. Each element has a description, an optional NIF and
 * seven contribution amounts, and six of the lines keep excesses of earlier years in consecutive
 * entries. The kLines table drives the form, the excess windows and the totals. Leaving a
 * contribution calls F_EXCEANT, which reads that line's excesses in a window, validates each one
 * through F_EXCE and draws their sum on the form. A run passing " " only sums the elements and
 * shows the totals.
 */
#include "entry/datosj1.h"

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

constexpr int kPensionAmounts = 35;
constexpr const char* kAmount = "9999,999.99";
// 1 description, 2 NIF of the disabled person where it applies.
constexpr TextField kPensionLayout[] = {{1, 45}, {46, 10}};

// Each line gives its row, contribution entry, first excess entry, number of years, first year and
// window title. The first line keeps its 2012 to 2016 excesses in entries 2 to 6; the line of
// entry 12 has none.
constexpr PensionLine kLines[] = {
    {10, 1, 2, 5, 2012, " EXCESOS P.PEN.REGIM.GENERAL"},
    {11, 7, 8, 4, 2013, " EXCESOS SEG.COLEC.DEPEN. "},
    {12, 12, 0, 0, 0, ""},
    {13, 13, 14, 5, 2012, " EXCESOS P.PEN.DEL DISCAPA. "},
    {14, 19, 20, 5, 2012, " EXCESOS P.PEN.FAMILA DISC. "},
    {15, 25, 26, 4, 2013, " EXCESOS PATRIM.DISCAPA. "},
    {16, 30, 31, 5, 2012, " EXCESOS MUTUA DEPORTISTAS "},
};

std::string Money(Decimal v) { return shell::FormatNumber(v, kAmount); }

Decimal ExcessSum(const Amounts& a, const PensionLine& l) {
  // Sums entries first_excess to first_excess + years - 1 inclusive, such as entries 8 to 11 for
  // the second line; a line without years gives 0.
  return l.years == 0 ? Decimal() : RoundedSum(a, l.first_excess, l.first_excess + l.years - 1);
}

void ShowTotals(IncomeEntry& e) {
  e.s().Blank(5, 11, 5, 78);
  e.ShowTotalsLabel(5, 11);
  for (const PensionLine& l : kLines) {
    e.s().Say(l.row, 55, Money(AmountAt(e.A_SUM, l.contribution)));
    if (l.years != 0) e.s().Say(l.row, 67, Money(ExcessSum(e.A_SUM, l)));
  }
}

}  // namespace

const PensionLine& PensionLineAt(int line) { return kLines[line]; }

bool F_EXCE(IncomeEntry& e, int line, int where) {
  const PensionLine& l = kLines[line];
  for (int k = l.first_excess; k < l.first_excess + l.years; ++k) {
    // One negative excess fails the whole line before any sum is drawn.
    if (AmountAt(e.A_ELEMENTO, k) < Decimal()) {
      e.s().Say(shell::kMessageRow, shell::kMessageCol, "No se admiten excesos negativos");
      return false;
    }
  }
  // Row 6 + years is the window's sum row, row 11 for five years.
  const int row = where == 1 ? 6 + l.years : l.row;
  e.s().Say(row, 67, Money(ExcessSum(e.A_ELEMENTO, l)));
  return true;
}

bool F_EXCEANT(IncomeEntry& e, int line) {
  const PensionLine& l = kLines[line];
  if (l.years == 0) return true;
  shell::Screen& s = e.s();
  shell::F_ABRECUAD(s, 3, 43, 17, 79, l.title);
  s.Say(6, 48, "Ejercicio " + std::to_string(l.first_year) + ".");
  // The first year is written in full; each later year gets a ditto mark and its number, one row
  // down each.
  for (int i = 1; i < l.years; ++i) {
    s.Say(6 + i, 52, "\"");
    s.Say(6 + i, 58, std::to_string(l.first_year + i));
  }
  s.Say(6 + l.years, 48, "Suma excesos. .");
  // Drawn before reading so the window opens with the stored sum.
  F_EXCE(e, line, 1);
  shell::Form form;
  for (int i = 0; i < l.years; ++i) {
    form.Add(shell::Field(6 + i, 67, AmountOf(e, l.first_excess + i), kAmount, {},
                          [&e, line] { return F_EXCE(e, line, 1); }));
  }
  ReadWindow(s, form, true);
  shell::F_CIERCUAD(s);
  // A negative excess left by Esc is not kept.
  for (int k = l.first_excess; k < l.first_excess + l.years; ++k) {
    if (AmountAt(e.A_ELEMENTO, k) < Decimal()) SetAmount(e.A_ELEMENTO, k, Decimal());
  }
  // Draws the sum on the form again after any negative excesses were reset to 0.
  F_EXCE(e, line, 2);
  return true;
}

void DATOSJ1(IncomeEntry& e) {
  shell::Screen& s = e.s();
  shell::RunState& run = e.run();
  if (run.MPASA == " ") {
    e.F_SUMAS(kPensionAmounts);
    ShowTotals(e);
    return;
  }
  e.MELIMINA = "-";
  e.F_INICIELE(10, kPensionAmounts);
  for (;;) {
    e.A_TEXTOELE = SplitTexto(e.MTEXTO, kPensionLayout);
    s.Say(5, 11, shell::FormatNumber(Decimal::FromInt(e.MELEMENTO), "999"));
    for (int i = 0; i < 7; ++i) {
      // Each line with excesses shows its stored sum before any field is read.
      if (kLines[i].years != 0) F_EXCE(e, i, 2);
    }
    shell::F_GET(
        s, 5, 15, SubFieldOf(e, 0, 45), "@!",
        [&s] { return shell::F_WHEN(s, 1, "En blanco anula."); }, [&e] { return e.F_ELIMINA(0); });
    shell::F_GET(
        s, 5, 61, SubFieldOf(e, 1, 10), "@!",
        [&s] { return shell::F_WHEN(s, 1, "N.I.F. del minusválido, en su caso"_cp850); },
        [&e] { return F_NIF(e.A_TEXTOELE[1]); });
    for (int i = 0; i < 7; ++i) {
      shell::F_GET(
          s, kLines[i].row, 55, AmountOf(e, kLines[i].contribution), kAmount,
          [&s] { return shell::F_WHEN(s, 4, ""); },
          [&e, &run, i] { return run.MPASA == "+" || F_EXCEANT(e, i); });
    }
    if (e.F_FINALELE(10, kPensionAmounts, 0)) {
      s.console().Restore(run.MPANTAENTR);
      break;
    }
    run.MPASA = "-";
  }
  e.FollowTotals();
  ShowTotals(e);
}

}  // namespace tribolex::entry
