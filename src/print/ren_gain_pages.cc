// Pages 9 to 12: capital gains and losses, the general and savings bases
// and the pension-scheme reductions (11000 to 14000).
#include <algorithm>
#include <tuple>

#include "calc/liquidate.h"
#include "print/ren_pages.h"
#include "shell/plan_allocation.h"

namespace tribolex::print::pages {
namespace {

// The declarant code of the element loaded at buffer position `p`: the first character of its
// A_DECLA entry.
std::string Owner(const shell::ElementBuffers& b, int p) { return b.A_DECLA[p].substr(0, 1); }

// Clamps a loss to zero, so 7 stays 7 and -3 becomes 0.
Decimal Positive(Decimal x) { return x > Decimal() ? x : Decimal(); }
// Keeps only a loss, so -3 stays -3 and 7 becomes 0.
Decimal NegativePart(Decimal x) { return x < Decimal() ? x : Decimal(); }

// Field f over the first `n` positions and the summary row (A_ELEM6).
Decimal Listed(const shell::ElementBuffers& b, int n, int f) {
  // The sum starts from summary row 6 and then adds positions 1 to `n`, so Listed(b, 3, 15) is
  // E(6,15) + E(1,15) + E(2,15) + E(3,15).
  Decimal sum = b.E(6, f);
  for (int k = 1; k <= n; ++k) sum += b.E(k, f);
  return sum;
}

// The gain or loss of a share or fund: its eleven amounts.
void GainAmounts(ExchangeRecord& r, const shell::ElementBuffers& b, int k) {
  // The order fixes the record layout: field 25 goes second, and fields 4 and 5 go last.
  for (int f : {1, 25, 2, 3, 6, 8, 11, 12, 15, 4, 5}) r.Amount(b.E(k, f));
}

}  // namespace

void FundsAndShares(const Context& c, std::string& out) {
  shell::ElementLists& lists = *c.lists;
  const shell::ElementBuffers& b = lists.buffers();
  const auto& L = c.L;
  // There is one sheet per element of the longest of the four lists, and at least one, so a return
  // with no funds or shares still writes one 11000 record.
  const int sheets =
      std::max({1, lists.F_CONTAELE(c.who, "F3", 2, "7"), lists.F_CONTAELE(c.who, "F3", 3, "5"),
                lists.F_CONTAELE(c.who, "F3", 3, "3"), lists.F_CONTAELE(c.who, "F3", 3, "8")});
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    const bool first = sheet == 1;
    // Totals are written only on the first sheet. Continuation sheets, marked 'C', carry zeros
    // there.
    auto once = [&](Decimal v) { return first ? v : Decimal(); };
    ExchangeRecord r("11000", first ? ' ' : 'C', c.paper);
    r.Zeros(2);
    // Gains deferred from earlier years' exchanges of shares.
    lists.F_IMPRLIN(c.who, "F3", 2, "7", sheet);
    for (int k = 1; k <= 2; ++k) {
      r.Code(Owner(b, k), 1);
      r.Amount(b.E(k, 30));
    }
    // Investment funds.
    lists.F_IMPRLIN(c.who, "F3", 3, "5", sheet);
    for (int k = 1; k <= 3; ++k) {
      r.Code(Owner(b, k), 1);
      r.Text(b.Text(k, 1, 9), 9);
      GainAmounts(r, b, k);
    }
    r.Amount(once(Listed(b, 3, 15)), {20, 64});
    r.Amount(once(Listed(b, 3, 5)), {21, 64});
    r.Zeros(3);
    // Listed shares, then subscription rights.
    lists.F_IMPRLIN(c.who, "F3", 3, "3", sheet);
    for (int k = 1; k <= 3; ++k) {
      r.Code(Owner(b, k), 1);
      r.Text(b.Text(k, 1, 11), 11);
      r.Text(b.Text(k, 12, 11), 9);
      GainAmounts(r, b, k);
    }
    // The listed-shares totals come from the liquidation lines, not from the buffers.
    r.Amount(once(L[163]), {40, 64});
    r.Amount(once(L[164]), {41, 64});
    r.Zeros(3);
    lists.F_IMPRLIN(c.who, "F3", 3, "8", sheet);
    for (int k = 1; k <= 3; ++k) {
      r.Code(Owner(b, k), 1);
      r.Text(b.Text(k, 1, 11), 11);
      r.Text(b.Text(k, 12, 11), 9);
      GainAmounts(r, b, k);
    }
    r.Amount(once(Listed(b, 3, 15)), {58, 64});
    r.Amount(once(Listed(b, 3, 5)), {59, 64});
    r.Zeros(3);
    r.Blanks(600);
    out += r.Close();
  }
}

void OtherGains(const Context& c, std::string& out) {
  shell::ElementLists& lists = *c.lists;
  const shell::ElementBuffers& b = lists.buffers();
  // The totals of the whole list, by kind of asset (character 31).
  Decimal total5, total15_other, total15_property;
  // A first pass loads each element of the F3/1/"4" list into slot 1 and sums the whole list.
  // Field 15 is split by kind: '1' and '2' go to the property total, and any other kind goes to
  // the other total.
  for (int n = 1, items = lists.F_CONTAELE(c.who, "F3", 1, "4"); n <= items; ++n) {
    lists.F_IMPRLIN(c.who, "F3", 1, "4", n);
    const char kind = b.Text(1, 31, 1)[0];
    total5 += b.E(1, 5);
    (kind == '1' || kind == '2' ? total15_property : total15_other) += b.E(1, 15);
  }
  const int sheets =
      std::max({1, lists.F_CONTAELE(c.who, "F3", 2, "4"), lists.F_CONTADEC(c.who, "F3", 1, "6"),
                lists.F_CONTAELE(c.who, "F4", 3, "3"), lists.F_CONTAELE(c.who, "F4", 3, "4")});
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    const bool first = sheet == 1;
    auto once = [&](Decimal v) { return first ? v : Decimal(); };
    ExchangeRecord r("12000", first ? ' ' : 'C', c.paper);
    r.Zeros(2);
    lists.F_IMPRLIN(c.who, "F3", 2, "4", sheet);
    for (int k = 1; k <= 2; ++k) {
      auto E = [&](int f) { return b.E(k, f); };
      const char kind = b.Text(k, 31, 1)[0];
      const bool property = kind == '1' || kind == '2';
      const bool named = kind == '1' || kind == '3';
      r.Code(Owner(b, k), 1);
      int digit = 0;
      // Maps the kind to a digit: '3' to '9' give 1 to 7, and '0' to '2' give 5 to 7. For example,
      // '3' gives 1 and '0' gives 5. A non-digit kind gives 0.
      if (kind >= '0' && kind <= '9') digit = kind > '2' ? kind - '0' - 2 : kind - '0' + 5;
      r.Number(digit, 1);
      // Only kinds '1' and '3' carry field 27. The name text is written only when that field is
      // below 3.
      r.Number(named ? E(27) : Decimal(), 1);
      r.Text(named && E(27) < Decimal::FromInt(3) ? b.Text(k, 1, 20) : "", 20);
      // When the first 11 characters are blank, both date fields are written as zeros. Otherwise
      // field 18 is written before field 17.
      if (Trim(b.Text(k, 1, 11)).empty()) {
        r.Zeros(16);
      } else {
        r.DateField(DayOfYear(E(18)));
        r.DateField(DayOfYear(E(17)));
      }
      for (int f : {1, 25, 26, 2, 3, 4, 5, 6, 7, 8, 9, 16, 10}) r.Amount(E(f));
      // Fields 11, 20, 12, 14 and 15 belong to non-property kinds. The next group belongs to
      // property kinds, and the other group is zeroed.
      r.Amount(!property ? E(11) : Decimal());
      r.Number(!property ? E(20) : Decimal(), 4);
      for (int f : {12, 14, 15}) r.Amount(!property ? E(f) : Decimal());
      // The third property amount is derived: with E(10) = 500 and E(13) = 200, it is 300.
      for (Decimal v : {E(24), E(13), E(10) - E(13), E(15)}) r.Amount(property ? v : Decimal());
      // A "+" at character 32 is coded "1", and anything else "0".
      r.Code(b.Text(k, 32, 1) == "+" ? "1" : "0", 1);
    }
    r.Amount(once(total5), {30, 64});
    r.Amount(once(total15_other), {31, 64});
    r.Amount(once(total15_property), {32, 64});
    r.Zeros(3);
    // Gains of earlier years' instalment sales, one declarant a sheet.
    lists.F_IMPRDEC(c.who, "F3", 1, "6", sheet);
    r.Code(Owner(b, 1), 1);
    r.Amount(b.E(1, 15));
    lists.F_IMPRLIN(c.who, "F3", 2, "6", sheet);
    // This sum is not wrapped in `once`, so every sheet repeats the whole total of slots 1, 2 and
    // summary row 6.
    r.Amount(b.E(1, 15) + b.E(2, 15) + b.E(6, 15), {40, 64});
    // Gains and losses of earlier years imputed to this one.
    for (auto [filter, field, row] : {std::tuple{"3", 2, 50}, std::tuple{"4", 3, 56}}) {
      lists.F_IMPRLIN(c.who, "F4", 3, filter, sheet);
      for (int k = 1; k <= 3; ++k) {
        r.Code(Owner(b, k), 1);
        r.Amount(b.E(k, field));
      }
      r.Amount(once(Listed(b, 3, field)), {row, 64});
    }
    r.Blanks(600);
    out += r.Close();
  }
}

void GeneralBase(const Context& c, std::string& out) {
  shell::ElementLists& lists = *c.lists;
  const shell::ElementBuffers& b = lists.buffers();
  const auto& L = c.L;
  const int sheets =
      std::max({1, lists.F_CONTAELE(c.who, "F4", 3, "5"), lists.F_CONTAELE(c.who, "DC", 2, "1")});
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    const bool first = sheet == 1;
    auto once = [&](Decimal v) { return first ? v : Decimal(); };
    ExchangeRecord r("13000", first ? ' ' : 'C', c.paper);
    r.Zeros(1);
    // Gains deferred by reinvestment.
    lists.F_IMPRLIN(c.who, "F4", 3, "5", sheet);
    for (int k = 1; k <= 3; ++k) {
      r.Code(Owner(b, k), 1);
      r.Amount(b.E(k, 7));
    }
    r.Amount(once(Listed(b, 3, 7)), {12, 64});
    // Gains on leaving the country: not kept by this office.
    for (int k = 1; k <= 3; ++k) {
      r.Zeros(2);
      r.Blanks(9);
      r.Zeros(104);
    }
    r.Amount(Decimal());
    // Exchanges of shares of non-resident companies, first sheet only.
    lists.F_IMPRLIN(c.who, "DC", 2, "1", sheet);
    // Each of the two elements takes 1 + 2 characters, and with the trailing zero that makes 7.
    // Later sheets write 7 zeros so the following fields stay in place.
    if (first) {
      for (int k = 1; k <= 2; ++k) {
        r.Code(Owner(b, k), 1, {6 + k, 42});
        r.Number(WholeNumber(b.Text(k, 31, 1)), 2, {6 + k, 75});
      }
      r.Zeros(1);
    } else {
      r.Zeros(7);
    }
    // The balances and the general base, one under another.
    PaperColumn rows(20);
    // Worked case: gains of 100 and L[94] of 150 give a net of -50. Then the L[27] slot prints 0
    // and the negative slot prints -50.
    const Decimal gains = L[91] + L[92] + L[182];
    const Decimal net = gains - L[94];
    for (Decimal v : {gains, L[94], net >= Decimal() ? L[27] : Decimal(), NegativePart(net), L[93],
                      L[95], Positive(L[35]), NegativePart(L[93] - L[95])}) {
      r.Amount(once(v), rows.Next());
    }
    const Decimal income = L[11] + L[161] + L[183];
    // Unlike the balances above, these base amounts are not limited by `once`, so every sheet
    // repeats them.
    for (Decimal v : {Positive(income), NegativePart(income), Positive(L[27]), L[197], L[25],
                      L[199], L[198], L[28]}) {
      r.Amount(v, rows.Next());
    }
    r.Blanks(600);
    out += r.Close();
  }
}

void SavingsBase(const Context& c, std::string& out) {
  const auto& L = c.L;
  const calc::Liquidation& liq = *c.d.liq;
  // The page is a single record with no continuation sheets.
  ExchangeRecord r("14000", ' ', c.paper);
  PaperColumn rows(6);
  r.Amount(Positive(L[35]), rows.Next());
  for (int s : {184, 147, 187, 195, 223, 189, 193, 225}) r.Amount(L[s], rows.Next());
  r.Amount(Positive(L[11] + L[161] + L[183]), rows.Next());
  for (int s : {192, 174, 188, 194, 226, 190, 196, 224, 37, 42}) r.Amount(L[s], rows.Next());
  auto relationship = [&](int pos) { return c.Relationship(pos); };
  auto person = PersonValue;
  // General pension schemes.
  const shell::PlanAllocation general = shell::F_PLANGEN(liq);
  for (int k = 1; k <= 2; ++k) {
    // F_PLANGEN picks the two persons whose scheme amounts fill the two entries. Each person's
    // relationship and per-person amounts are read at that position.
    const int pos = k == 1 ? general.M_NN1 : general.M_NN2;
    r.Code(relationship(pos), 1);
    r.Amount(person(liq.A_PLAN4, pos));
    r.Amount(person(liq.A_PLAN7, pos));
    r.Amount(person(liq.A_PLAN, pos) + person(liq.A_PLAN1, pos));
    r.Amount(person(liq.A_PLAND, pos) + person(liq.A_PLAND1, pos));
    const auto& p = general.A_PROV;
    // The first entry sums A_PROV 1, 7, 2 and 5, and the second sums 3, 8, 4 and 6. Each sum is
    // clamped at zero.
    r.Amount(Positive(k == 1 ? p[1] + p[7] + p[2] + p[5] : p[3] + p[8] + p[4] + p[6]),
             {32, k == 1 ? 50 : 64});
  }
  r.Amount(L[30], {34, 64});
  r.Amount(L[148], {35, 64});
  r.Zeros(2);
  // Schemes of disabled persons, with the number of the disabled holder.
  const shell::PlanAllocation disabled = shell::F_PLANMIN(liq);
  // Loads the J1 list so that buffer slots 1 and 2 give each entry's tax number from characters 46
  // to 55, padded to 9.
  c.lists->F_VISULIN(c.who, "J1", 3, "");
  for (int k = 1; k <= 2; ++k) {
    const int pos = k == 1 ? disabled.M_NN1 : disabled.M_NN2;
    r.Code(relationship(pos), 1);
    r.Code(PaddedNif(c.lists->buffers().Text(k, 46, 10)), 9);
    // The four scheme arrays are written in this fixed order for each person.
    for (const auto* a : {&liq.A_PLAN9, &liq.A_PLANP, &liq.A_PLAN2, &liq.A_PLAN3}) {
      r.Amount(person(*a, pos));
    }
  }
  r.Amount(L[31], {44, 64});
  r.Blanks(600);
  out += r.Close();
}

}  // namespace tribolex::print::pages
