/*
 * Edits or totals one element of 70 amounts. When the run's MPASA is blank, DATOSM4 only sums the
 * section into A_SUM and draws the totals. Otherwise it starts an element and lets ElementPages
 * run three pages over e.A_ELEMENTO and e.A_TEXTOELE. Page 1 (F_DEDUM1) holds the rate, entries
 * 1..9 and entries 66, 67 and 70. Pages 2 and 3 (F_DEDUM2, F_DEDUM3) hold entries 10..65 in
 * columns. After each edit, validation lambdas recompute entries 68 and 69 and redraw the running
 * sums, and e.F_GRUPO() is called between groups of fields.
 */
#include "entry/datosm4.h"

#include <string>

#include "entry/amounts.h"
#include "entry/element_fields.h"
#include "entry/element_pages.h"
#include "platform/cp850.h"
#include "shell/field_routines.h"
#include "shell/picture.h"

namespace tribolex::entry {

using namespace tribolex::decimal_literals;
using platform::cp850_literals::operator""_cp850;

namespace {

// Passed alike to F_SUMAS, F_INICIELE and every page, so all three agree on the size of an
// element.
constexpr int kIncentiveAmounts = 70;
constexpr const char* kAmount = "9999,999.99";
// 1 description, 2 kept as stored, 3 the rate of the profits invested.
constexpr TextField kIncentiveLayout[] = {{1, 12}, {13, 4}, {17, 1}};

// The deduction lines of pages 2 and 3, one column each: first entry, last
// entry, column (rows from 7 down).
struct LineColumn {
  // Entries first..last inclusive, entry k on row 7 + k - first.
  int first, last, col;
};
// Entries 10..48, thirteen per column on rows 7..19; for example, entry 23 is at row 7, column 40.
constexpr LineColumn kPage2[] = {{10, 22, 14}, {23, 35, 40}, {36, 48, 67}};
// Entries 49..65 on rows 7..12, 7..12 and 7..11, so pages 2 and 3 together cover exactly the range
// 10..65 that F_DEDUM2_2 sums.
constexpr LineColumn kPage3[] = {{49, 54, 14}, {55, 60, 40}, {61, 65, 67}};

std::string Money(Decimal v) { return shell::FormatNumber(v, kAmount); }

// The text is captured by value, so a temporary string outlives this call until the field is
// edited; e is captured by reference and must outlive the form.
shell::Condition Help(IncomeEntry& e, int mode, std::string text) {
  return [&e, mode, text] { return shell::F_WHEN(e.s(), mode, text); };
}

// An amount with the calculator on "+" while it is edited.
void Amount(IncomeEntry& e, int k, int row, int col, const char* help, shell::Condition valid) {
  // An empty valid condition skips the extra check.
  shell::F_GET(e.s(), row, col, AmountOf(e, k), kAmount, Help(e, 4, platform::Utf8ToCp850(help)),
               [&e, valid] { return shell::F_NADA(e.s(), "[+]") && (!valid || valid()); });
}

// Number and description of the element, as pages 2 and 3 show them.
void ShowElement(IncomeEntry& e) {
  e.s().Say(5, 11, shell::FormatNumber(Decimal::FromInt(e.MELEMENTO), "999"));
  // A new element can have no sub-fields yet, hence the guard.
  e.s().Say(5, 18, PadTo(e.A_TEXTOELE.empty() ? "" : e.A_TEXTOELE[0], 12));
}

void LineColumns(IncomeEntry& e, std::span<const LineColumn> columns) {
  ShowElement(e);
  // Draws the sums once before the first field is edited.
  F_DEDUM2_2(e);
  for (size_t c = 0; c < columns.size(); ++c) {
    const LineColumn& l = columns[c];
    for (int k = l.first; k <= l.last; ++k) {
      // Every line amount re-runs F_DEDUM2_2, so rows 20 and 21 follow each change.
      Amount(e, k, 7 + k - l.first, l.col, "", [&e] { return F_DEDUM2_2(e); });
    }
    if (c + 1 < columns.size()) e.F_GRUPO();  // the last column is read by F_FINALELE
  }
}

void ShowTotals(IncomeEntry& e) {
  const Amounts& sum = e.A_SUM;
  e.s().Blank(5, 11, 5, 78);
  e.ShowTotalsLabel(5, 11);
  // Entries 66, 67 and 70 appear in none of the totals. Example: if 68..69 sum to 100.00, 3..4 to
  // 50.00 and 5..65 to 25.00, row 11 shows 175.00.
  const Decimal profits = RoundedSum(sum, 68, 69);
  const Decimal first = RoundedSum(sum, 3, 4);
  const Decimal others = RoundedSum(sum, 5, 65);
  e.s().Say(7, 67, Money(profits));
  e.s().Say(9, 67, Money(first));
  e.s().Say(10, 67, Money(others));
  e.s().Say(11, 67, Money(others + first + profits));
}

}  // namespace

bool F_DEDUM1_1(IncomeEntry& e) {
  // The size check covers an element whose text has no third sub-field; only an exact "+" selects
  // 2.5 %.
  const bool earlier = e.A_TEXTOELE.size() > 2 && e.A_TEXTOELE[2] == "+";
  // Example: entry 1 of 1000.00 gives 50.00 at 5.0 % and 25.00 at 2.5 %.
  const Decimal rate = earlier ? 0.025_d : 0.050_d;
  // The deductions are written into the element itself, not only drawn on screen.
  SetAmount(e.A_ELEMENTO, 68, Round2(AmountAt(e.A_ELEMENTO, 1) * rate));
  SetAmount(e.A_ELEMENTO, 69, Round2(AmountAt(e.A_ELEMENTO, 2) * rate));
  e.s().Say(7, 67, Money(AmountAt(e.A_ELEMENTO, 68)));
  e.s().Say(8, 67, Money(AmountAt(e.A_ELEMENTO, 69)));
  return true;
}

bool F_DEDUM1_2(IncomeEntry& e) {
  e.s().Say(14, 67, Money(RoundedSum(e.A_ELEMENTO, 3, 4)));
  e.s().Say(20, 67, Money(RoundedSum(e.A_ELEMENTO, 5, 9)));
  return true;
}

bool F_DEDUM2_2(IncomeEntry& e) {
  // Rows 20 and 21 appear on both page 2 and page 3 with the same values.
  const Decimal lines = RoundedSum(e.A_ELEMENTO, 10, 65);
  e.s().Say(20, 67, Money(lines));
  e.s().Say(21, 67, Money(lines + RoundedSum(e.A_ELEMENTO, 5, 9)));
  return true;
}

void F_DEDUM1(IncomeEntry& e) {
  shell::Screen& s = e.s();
  s.Say(5, 11, shell::FormatNumber(Decimal::FromInt(e.MELEMENTO), "999"));
  shell::F_GET(s, 5, 16, SubFieldOf(e, 0, 12), "@!", Help(e, 1, "En blanco anula"),
               [&e] { return e.F_ELIMINA(0); });
  shell::F_GET(
      s, 6, 45, SubFieldOf(e, 2, 1), "!",
      [&s] {
        return shell::F_NADA(s, "[+]") &&  // "+" is a rate here, not the calculator
               shell::F_WHEN(s, 1, "[ ] 5.0% / [+] 2.5%->Inversión con dedución anterior"_cp850);
      },
      [&e] {
        const std::string& rate = e.A_TEXTOELE[2];
        // Only blank or "+" is accepted; an accepted rate recomputes entries 68 and 69 at once.
        if (rate != " " && rate != "+") {
          e.s().Refuse("Válido [ ] o [+]");
          return false;
        }
        return F_DEDUM1_1(e);
      });
  auto deductions = [&e] { return F_DEDUM1_1(e); };
  // Entries 66 and 67 have no validation and feed no calculation here.
  Amount(e, 66, 7, 24, ". Rendimientos netos invertidos", {});
  Amount(e, 1, 7, 51, ". importe invertido con derecho a deducción", deductions);
  Amount(e, 67, 8, 24, ". Rendimientos netos invertidos", {});
  Amount(e, 2, 8, 51, ". importe invertido con derecho a deducción", deductions);
  // These show the stored deductions and sums before any field is edited.
  F_DEDUM1_1(e);
  F_DEDUM1_2(e);
  e.F_GRUPO();
  auto sums = [&e] { return F_DEDUM1_2(e); };
  // Entry 70 is not part of any sum shown by this file.
  Amount(e, 70, 10, 51, ". Importe invertido 2016 límit. 25/50 o 60/90", {});
  Amount(e, 3, 12, 67, "", sums);
  Amount(e, 4, 13, 67, "", sums);
  e.F_GRUPO();
  // Entries 5..9 go on rows 15..19.
  for (int k = 5; k <= 9; ++k) Amount(e, k, 10 + k, 67, "", sums);
}

void F_DEDUM2(IncomeEntry& e) { LineColumns(e, kPage2); }

void F_DEDUM3(IncomeEntry& e) { LineColumns(e, kPage3); }

void DATOSM4(IncomeEntry& e) {
  // Summing mode: no fields are edited.
  if (e.run().MPASA == " ") {
    e.F_SUMAS(kIncentiveAmounts);
    ShowTotals(e);
    return;
  }
  e.MELIMINA = "-";
  e.F_INICIELE(10, kIncentiveAmounts);
  {
    // The block makes pages end before the totals are drawn.
    ElementPages pages(e);
    pages.Run("M1", kIncentiveAmounts, kIncentiveLayout, [&e] { F_DEDUM1(e); });
    pages.RunStored("M2", kIncentiveAmounts, kIncentiveLayout, [&e] { F_DEDUM2(e); });
    pages.RunStored("M3", kIncentiveAmounts, kIncentiveLayout, [&e] { F_DEDUM3(e); });
  }
  ShowTotals(e);
}

}  // namespace tribolex::entry
