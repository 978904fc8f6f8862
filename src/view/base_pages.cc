// Pages 11 to 13: gains not from transfers and the balances, the
// integration and offsetting of the bases, and the base reductions.
#include <algorithm>
#include <vector>

#include "shell/plan_allocation.h"
#include "view/pages.h"

namespace tribolex::view {
namespace {

using namespace tribolex::decimal_literals;

// Zero and negative values both give a zero Decimal, so only gains reach the column.
Decimal Positive(Decimal x) { return x > 0_d ? x : Decimal(); }

// Σ E.f: field f over the three positions and the summary row.
Decimal Sum3(const shell::ElementBuffers& b, int f) {
  // Row 6 is added to positions 1 to 3, which holds for every field f passed in.
  return b.E(1, f) + b.E(2, f) + b.E(3, f) + b.E(6, f);
}

// The relationship word of the person at position `pos` of the return's
// declarants.
std::string F_PERCE(const PageContext& c, int pos) {
  std::string own = c.MMENUVIS;
  // A leading '0' is dropped only when at least one character follows. Example: "0123" becomes
  // "123", while "0" stays as it is.
  if (own.size() > 1 && own[0] == '0') own.erase(0, 1);
  // A position outside the digit string, 0 included, gives an empty word, so that person's column
  // stays blank.
  if (pos < 1 || pos > static_cast<int>(own.size())) return "";
  const int d = own[static_cast<size_t>(pos - 1)] - '0';
  if (d == 1) return "DECLARANTE";
  if (d == 2) return "CONYUGE";
  // Digits 3 and above count the children from one. Example: own "123" with pos 3 gives d = 3 and
  // "HIJO 1".
  return "HIJO " + std::to_string(d - 2);
}

Decimal Person(const calc::PerDeclarant<Decimal>& a, int pos) {
  // A position outside 1..size gives zero instead of reading the array.
  return pos >= 1 && pos <= a.size() ? a[pos] : Decimal();
}

}  // namespace

void VISURO10(PageContext& c) {
  const std::string& who = c.MMENUVIS;
  const int gains = c.lists.F_CONTAELE(who, "F4", 3, "5");
  const int credits = c.lists.F_CONTAELE(who, "DC", 2, "1");
  // The page count takes the larger of the gains sheets and the credits sheets, and never drops
  // below the count already set.
  c.MPAGCOMP = std::max({c.MPAGCOMP, gains, credits});
  // The column-67 total and the F5 block print only on the first page, so they appear once
  // whatever the number of sheets.
  const bool first = c.MPAGACTU == 1;
  // When this block is not drawn, Skip(7) stands for the seven Line() calls of the block, which
  // keeps the lines below in place.
  if (c.liq.A_APARTADO[24] > 0 && c.MPAGACTU <= gains) {
    c.lists.F_IMPRLIN(who, "F4", 3, "5", c.MPAGACTU);
    const shell::ElementBuffers& b = c.lists.buffers();
    c.Line();
    c.Line();
    c.Line();
    // The three positions print at columns 28, 40 and 52.
    for (int p = 1; p <= 3; ++p) c.Also(16 + 12 * p, b.A_DECLA[p]);
    c.Line();
    for (int p = 1; p <= 3; ++p) c.Also(16 + 12 * p, b.Text(p, 1, 11));
    c.Line();
    for (int p = 1; p <= 3; ++p) c.Also(16 + 12 * p, b.Text(p, 12, 11));
    c.Line();
    for (int p = 1; p <= 3; ++p) c.Also(16 + 12 * p, b.E(p, 7));
    if (first) c.Also(67, Sum3(b, 7));
    c.Line();
    if (c.Wait()) return;
  } else {
    c.Skip(7);
  }
  // Skip(22) matches the 22 lines of this block: 1 + 5 + 2 + 5 + 1 + 1 + 6 + 1.
  if (first && (c.liq.A_APARTADO[26] > 0 || c.liq.A_APARTADO[22] > 0)) {
    c.lists.F_VISULIN(who, "F5", 1, "F5");
    const shell::ElementBuffers& b = c.lists.buffers();
    c.Line();
    for (int f = 1; f <= 5; ++f) c.Line(68, b.E(3, f));
    c.Line();
    c.Line();
    for (int f = 13; f <= 17; ++f) c.Line(68, b.E(3, f));
    c.Line();
    if (c.Wait()) return;
    c.Line();
    for (int f = 7; f <= 12; ++f) c.Line(68, b.E(3, f));
    c.Line();
    if (c.Wait()) return;
  } else {
    c.Skip(22);
  }
  // Skip(4) matches the four lines of this block: one, then two for the positions, then one.
  if (c.MPAGACTU <= credits) {
    c.lists.F_IMPRLIN(who, "DC", 2, "1", c.MPAGACTU);
    const shell::ElementBuffers& b = c.lists.buffers();
    c.Line();
    for (int p = 1; p <= 2; ++p) {
      c.Line(29, b.A_DECLA[p]);
      // A blank regime marks an empty position, which shows its declarant but no text at 67.
      if (b.A_REGIM[p] != "  ") c.Also(67, b.Text(p, 31, 1));
    }
    c.Line();
    if (c.Wait()) return;
  } else {
    c.Skip(4);
  }
  const Decimal general = c.L(91) + c.L(92) + c.L(182);
  const Decimal balance = general - c.L(94);
  c.Line();
  c.Line();
  c.Line(67, general);
  c.Line(52, c.L(94));
  // Both branches print two lines. Example: general 500 against L(94) of 700 gives a balance of
  // -200, so 200 prints at 52 and L(27) is not shown.
  if (balance >= 0_d) {
    c.Line(67, c.L(27));
    c.Line();
  } else {
    c.Line();
    c.Line(52, -balance);
  }
  c.Line();
  c.Line();
  c.Line();
  c.Line(67, c.L(93));
  c.Line(52, c.L(95));
  // The same split applies to L(93) less L(95). The positive side shows L(35) at 67, and the
  // negative side shows its size at 52.
  c.Line(67, Positive(c.L(35)));
  c.Line(52, Positive(-(c.L(93) - c.L(95))));
  c.Line();
  if (c.Wait()) return;
}

namespace {

// F_VIS_J(1): the general pension schemes split between two persons.
void F_VIS_J1(PageContext& c) {
  // M_NN1 and M_NN2 are positions in the declarant string that F_PERCE and Person read. A position
  // outside the string prints blank or zero.
  const shell::PlanAllocation a = shell::F_PLANGEN(c.liq);
  const calc::Liquidation& l = c.liq;
  const int p1 = a.M_NN1, p2 = a.M_NN2;
  c.Line(16, F_PERCE(c, p1));
  c.Also(44, F_PERCE(c, p2));
  // The first person uses columns 10 and 24, the second uses 38 and 52. With a null y, only
  // columns 10 and 38 are filled.
  auto pair = [&](const calc::PerDeclarant<Decimal>& x, const calc::PerDeclarant<Decimal>* y) {
    c.Line(10, Person(x, p1));
    c.Also(38, Person(x, p2));
    if (y) {
      c.Also(24, Person(*y, p1));
      c.Also(52, Person(*y, p2));
    }
  };
  pair(l.A_PLAN4, nullptr);
  pair(l.A_PLAN7, nullptr);
  pair(l.A_PLAN, &l.A_PLAN1);
  pair(l.A_PLAND, &l.A_PLAND1);
  // The A_PROV indexes 1, 7, 2 and 5 go to the first person's total, and 3, 8, 4 and 6 to the
  // second's.
  c.Line(24, a.A_PROV[1] + a.A_PROV[7] + a.A_PROV[2] + a.A_PROV[5]);
  c.Also(52, a.A_PROV[3] + a.A_PROV[8] + a.A_PROV[4] + a.A_PROV[6]);
  c.Also(67, c.L(30));
  for (int kind = 1; kind <= 4; ++kind) {
    c.Line(24, a.Excess(1, kind));
    c.Also(52, a.Excess(2, kind));
  }
  c.Line(67, c.L(148));
}

}  // namespace

void VISURO11(PageContext& c) {
  const Decimal capital = c.L(11) + c.L(161) + c.L(183);
  c.Line();
  c.Line();
  // Only one of these two lines can be non-zero, because capital is either above zero or at or
  // below it.
  c.Line(67, Positive(capital));
  c.Line(52, Positive(-capital));
  c.Line();
  c.Line();
  c.Line(67, Positive(c.L(27)));
  c.Line(50, c.L(197));
  c.Line(67, c.L(25));
  c.Line(50, c.L(199));
  c.Line(50, c.L(198));
  c.Line(67, c.L(28));
  c.Line();
  if (c.Wait()) return;
  c.Line();
  c.Line(67, Positive(c.L(35)));
  c.Slots(50, {184, 147, 187, 195, 223, 189, 193, 225});
  if (c.Wait()) return;
  c.Line(67, Positive(capital));
  c.Slots(50, {192, 174, 188, 194, 226, 190, 196, 224});
  c.Line(67, c.L(37));
  c.Line();
  if (c.Wait()) return;
  // These lines show what stays negative after the amount set against it. Example: a general
  // balance of -200 with L(199) of 150 leaves 50.
  c.Line(50, Positive(-(c.L(91) + c.L(92) + c.L(182) - c.L(94)) - c.L(199)));
  c.Line(50, Positive(-(c.L(93) - c.L(95)) - c.L(192)));
  c.Line(50, Positive(-capital - c.L(184)));
  if (c.Wait()) return;
  c.Line(67, c.L(42));
  // Skip(11) equals the lines of F_VIS_J1: 1 + 4 + 1 + 4 + 1.
  if (c.liq.A_APARTADO[27] > 0) {
    F_VIS_J1(c);
  } else {
    c.Skip(11);
  }
  if (c.Wait()) return;
}

namespace {

// One block of a two-person split: the relationships, the items of the
// list, the contributions of each kind, the allocated totals beside the
// slot granted and the excess of each kind (`lines` label lines in all).
void SplitBlock(PageContext& c, const shell::PlanAllocation& a,
                const std::vector<const calc::PerDeclarant<Decimal>*>& kinds, const char* section,
                int slot) {
  c.Line(42, F_PERCE(c, a.M_NN1));
  c.Also(55, F_PERCE(c, a.M_NN2));
  c.lists.F_VISULIN(c.MMENUVIS, section, 3, section);
  const shell::ElementBuffers& b = c.lists.buffers();
  for (int p = 1; p <= 3; ++p) {
    c.Line(2, b.A_DECLA[p]);
    c.Also(10, b.Text(p, 1, 30));
  }
  for (const calc::PerDeclarant<Decimal>* kind : kinds) {
    c.Line(42, Person(*kind, a.M_NN1));
    c.Also(55, Person(*kind, a.M_NN2));
  }
  Decimal first, second;
  // k runs over the kinds in list order, so Allocated and Excess are asked for 1..kinds.size().
  for (int k = 1; k <= static_cast<int>(kinds.size()); ++k) {
    first += a.Allocated(1, k);
    second += a.Allocated(2, k);
  }
  c.Line(42, first);
  c.Also(55, second);
  c.Also(67, c.L(slot));
  for (int k = 1; k <= static_cast<int>(kinds.size()); ++k) {
    c.Line(42, a.Excess(1, k));
    c.Also(55, a.Excess(2, k));
  }
}

}  // namespace

void VISURO12(PageContext& c) {
  const calc::Liquidation& l = c.liq;
  // Skip(40) matches the three blocks with their spacing: 1 + 13 + 1 + 1 + 9 + 1 + 1 + 9 + 4. A
  // block with four kinds takes 13 lines, and one with two kinds takes 9.
  if (l.A_APARTADO[27] > 0 || l.A_APARTADO[28] > 0) {
    c.Line();
    SplitBlock(c, shell::F_PLANMIN(l), {&l.A_PLAN9, &l.A_PLANP, &l.A_PLAN2, &l.A_PLAN3}, "J1", 31);
    c.Line();
    if (c.Wait()) return;
    c.Line();
    SplitBlock(c, shell::F_PATRMIN(l), {&l.A_PLAN0, &l.A_PLAN8}, "J2", 165);
    c.Line();
    if (c.Wait()) return;
    c.Line();
    SplitBlock(c, shell::F_PLANDEP(l), {&l.A_PLANM, &l.A_PLAN6}, "J2", 149);
    for (int i = 0; i < 4; ++i) c.Line();
    if (c.Wait()) return;
  } else {
    c.Skip(40);
  }
  c.Line(67, c.L(28));
  c.Slots(66, {29, 30, 148, 31, 165, 169, 149});
  c.Line(67, c.L(33));
  c.Line(50, c.L(150));
  c.Line(67, c.L(34));  // 0475, the base taxed: never negative
  c.Line();
  c.Line();
  c.Line(67, c.L(37));
  c.Slots(66, {38, 170});
  c.Line(67, c.L(39));
  if (c.Wait()) return;
}

}  // namespace tribolex::view
