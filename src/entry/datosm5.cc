/*
 * Edits or totals one element of 30 amounts. In summing mode (blank MPASA), DATOSM5 adds up the
 * section and shows totals of entries 1..7 only. Otherwise it starts an element and runs page "M6"
 * (F_DEDUM5, the description and entries 1..7), then the stored page "M9" (F_DEDUM7, entries
 * 20..29 and the kind of investment). On each page, amount validations redraw computed figures:
 * sums on page 1 and differences on page 2.
 */
#include "entry/datosm5.h"

#include <string>

#include "entry/amounts.h"
#include "entry/element_fields.h"
#include "entry/element_pages.h"
#include "platform/cp850.h"
#include "shell/field_routines.h"
#include "shell/picture.h"

namespace tribolex::entry {

using platform::cp850_literals::operator""_cp850;

namespace {

// Entries above 29 are never edited, but the element is still created and summed at this size.
constexpr int kFurtherAmounts = 30;
constexpr const char* kAmount = "9999,999.99";
// 1 description, 2 the kind of investment, 3..7 kept as stored.
constexpr TextField kFurtherLayout[] = {{1, 54}, {55, 1}, {56, 1}, {57, 1},
                                        {58, 1}, {59, 1}, {60, 1}};

std::string Money(Decimal v) { return shell::FormatNumber(v, kAmount); }

// An amount with the calculator on "+" while it is edited.
void Amount(IncomeEntry& e, int k, int row, int col, shell::Condition valid) {
  // Unlike the fields of datosm4, these amounts show no help text.
  shell::F_GET(
      e.s(), row, col, AmountOf(e, k), kAmount, [&e] { return shell::F_WHEN(e.s(), 4, ""); },
      [&e, valid] { return shell::F_NADA(e.s(), "[+]") && (!valid || valid()); });
}

void ShowTotals(IncomeEntry& e) {
  e.s().Blank(5, 11, 5, 78);
  e.ShowTotalsLabel(5, 11);
  // Example: entries 1 = 100.00, 2 = 50.00 and 3..7 totalling 30.00 give 150.00, 30.00 and 180.00
  // on rows 7, 8 and 9.
  e.s().Say(7, 67, Money(RoundedSum(e.A_SUM, 1, 2)));
  e.s().Say(8, 67, Money(RoundedSum(e.A_SUM, 3, 7)));
  e.s().Say(9, 67, Money(RoundedSum(e.A_SUM, 1, 7)));
}

}  // namespace

bool F_DEDUM5_2(IncomeEntry& e) {
  e.s().Say(10, 67, Money(RoundedSum(e.A_ELEMENTO, 1, 2)));
  e.s().Say(17, 67, Money(RoundedSum(e.A_ELEMENTO, 3, 7)));
  e.s().Say(18, 67, Money(RoundedSum(e.A_ELEMENTO, 1, 7)));
  return true;
}

bool F_DEDUM7_2(IncomeEntry& e) {
  for (int line = 0; line < 3; ++line) {
    // Each entry is rounded before subtracting. Example: entry 21 = 500.00 and entry 26 = 120.00
    // put 380.00 on row 9.
    const Decimal rest =
        Round2(AmountAt(e.A_ELEMENTO, 21 + line)) - Round2(AmountAt(e.A_ELEMENTO, 26 + line));
    e.s().Say(9 + line, 67, Money(rest));
  }
  return true;
}

void F_DEDUM5(IncomeEntry& e) {
  shell::Screen& s = e.s();
  s.Say(5, 11, shell::FormatNumber(Decimal::FromInt(e.MELEMENTO), "999"));
  shell::F_GET(
      s, 5, 18, SubFieldOf(e, 0, 54), "@!", [&s] { return shell::F_WHEN(s, 1, "En blanco anula"); },
      [&e] { return e.F_ELIMINA(0); });
  // The description forms a group of its own, before the amounts.
  e.F_GRUPO();
  auto sums = [&e] { return F_DEDUM5_2(e); };
  Amount(e, 1, 8, 67, sums);
  Amount(e, 2, 9, 67, sums);
  // Draws the sums before entries 3..7 are edited.
  F_DEDUM5_2(e);
  e.F_GRUPO();
  // Entries 3..7 go on rows 12..16.
  for (int k = 3; k <= 7; ++k) Amount(e, k, 9 + k, 67, sums);
}

void F_DEDUM7(IncomeEntry& e) {
  shell::Screen& s = e.s();
  s.Say(5, 11, shell::FormatNumber(Decimal::FromInt(e.MELEMENTO), "999"));
  // Page 2 shows the description without letting it be edited.
  s.Say(5, 18, PadTo(e.A_TEXTOELE.empty() ? "" : e.A_TEXTOELE[0], 54));
  auto rests = [&e] { return F_DEDUM7_2(e); };
  // Entries 20 and 25 take part in no difference, yet their validation still redraws rows 9..11.
  Amount(e, 20, 8, 37, rests);
  Amount(e, 25, 8, 49, rests);
  shell::F_GET(
      s, 8, 63, SubFieldOf(e, 1, 1), "#",
      [&s] {
        return shell::F_NADA(s, "[+]") &&
               shell::F_WHEN(
                   s, 1,
                   "[1] A.F.Inmob./[2] Resto A.F./[3] Deuda Púb. /[4] Acc.Part. /[5] Varios"_cp850);
      },
      [&e] {
        const char kind = e.A_TEXTOELE[1][0];
        // Blank or "1".."5" is accepted; anything else is refused with a message.
        if (kind == ' ' || (kind >= '1' && kind <= '5')) return true;
        e.s().Refuse("Válido 1 a 5");
        return false;
      });
  F_DEDUM7_2(e);
  e.F_GRUPO();
  Amount(e, 21, 9, 37, rests);
  Amount(e, 26, 9, 49, rests);
  // Entries 22 and 23 have no validation, so rows 10 and 11 are redrawn only through the entries
  // to their right.
  Amount(e, 22, 10, 37, {});
  Amount(e, 27, 10, 49, rests);
  Amount(e, 23, 11, 37, {});
  Amount(e, 28, 11, 49, rests);
  // Entry 29 sits alone on row 12; it is in no difference.
  Amount(e, 29, 12, 49, rests);
}

void DATOSM5(IncomeEntry& e) {
  // Summing mode: no fields are edited.
  if (e.run().MPASA == " ") {
    e.F_SUMAS(kFurtherAmounts);
    ShowTotals(e);
    return;
  }
  e.MELIMINA = "-";
  e.F_INICIELE(10, kFurtherAmounts);
  {
    ElementPages pages(e);
    pages.Run("M6", kFurtherAmounts, kFurtherLayout, [&e] { F_DEDUM5(e); });
    pages.RunStored("M9", kFurtherAmounts, kFurtherLayout, [&e] { F_DEDUM7(e); });
  }
  ShowTotals(e);
}

}  // namespace tribolex::entry
