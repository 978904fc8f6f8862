// Pages 2 and 3: employment, capital and real-estate income (04000, 05000).
#include <algorithm>

#include "print/ren_pages.h"

namespace tribolex::print::pages {
namespace {

const Decimal kHundred = Decimal::FromInt(100);

// The owner digit of position p.
std::string Owner(const shell::ElementBuffers& b, int p) { return b.A_DECLA[p].substr(0, 1); }

// A cadastral reference, blank when the user wrote "NO ..." for none.
std::string Cadastral(const shell::ElementBuffers& b, int p) {
  const std::string ref = b.Text(p, 3, 20);
  return ref.starts_with("NO ") ? "" : ref;
}

// The use of a rented property: rented (a rent), else by the kind of use.
char UseCode(const shell::ElementBuffers& b, int p) {
  if (b.E(p, 9) > Decimal()) return '1';
  const int64_t use = b.E(p, 5).IntegerPart();
  if (use == 1 || use == 4) return '4';
  if (use == 2 || use == 5) return '2';
  if (use == 3) return '5';
  if (use == 8) return '6';
  return '0';
}

}  // namespace

void Employment(const Context& c, std::string& out) {
  const auto& L = c.L;
  shell::ElementLists& lists = *c.lists;
  const shell::ElementBuffers& b = lists.buffers();
  const int sheets =
      std::max({1, lists.F_CONTADEC(c.who, "A ", 1, ""), lists.F_CONTADEC(c.who, "C1", 1, ""),
                lists.F_CONTADEC(c.who, "C1", 2, "1")});
  auto E = [&](int f) { return b.E(1, f); };
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    const bool first = sheet == 1;
    auto once = [&](Decimal v) { return first ? v : Decimal(); };
    ExchangeRecord r("04000", first ? ' ' : 'C', c.paper);
    r.Zeros(1);
    lists.F_IMPRDEC(c.who, "A ", 1, "", sheet);
    r.Code(Owner(b, 1), 1);
    for (int f : {4, 1, 3, 14, 5, 6, 18, 17, 9}) r.Amount(E(f));
    const Decimal x = E(4) + E(5) + E(6) + E(18) + E(17) - E(9);
    r.Amount(x);
    for (int f : {10, 11, 12, 13}) r.Amount(E(f));
    r.Amount(x - E(10) - E(11) - E(12) - E(13), {24, 64});
    r.Amount(once(L[1] + L[2] + L[3] + L[167] + L[166] - L[4] - L[5]), {26, 64});
    for (Decimal v : {L[153], L[156], L[47], L[6] + L[7], L[7], L[6]}) r.Amount(once(v));
    lists.F_IMPRDEC(c.who, "C1", 1, "", sheet);
    r.Code(Owner(b, 1), 1);
    Decimal y;
    for (int f : {8, 10, 9, 11, 12, 13, 14, 19, 21}) {
      r.Amount(E(f));
      y += E(f);
    }
    r.Amount(y);
    r.Amount(E(23));
    r.Amount(y - E(23));
    r.Amount(E(15));
    r.Amount(y - E(23) - E(15), {50, 64});
    r.Amount(once(L[11]), {52, 64});
    lists.F_IMPRDEC(c.who, "C1", 2, "1", sheet);
    for (int k = 1; k <= 2; ++k) {
      r.Code(Owner(b, k), 1);
      r.Amount(b.E(k, 16));
      r.Amount(b.E(k, 17));
    }
    r.Blanks(600);
    out += r.Close();
  }
}

void RealEstate(const Context& c, std::string& out) {
  const auto& L = c.L;
  shell::ElementLists& lists = *c.lists;
  const shell::ElementBuffers& b = lists.buffers();
  const int sheets =
      std::max({1, lists.F_CONTADEC(c.who, "C2", 1, ""), lists.F_CONTAELE(c.who, "B ", 1, "1"),
                lists.F_CONTAELE(c.who, "B ", 3, "4"), lists.F_CONTAELE(c.who, "B ", 3, "3")});
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    const bool first = sheet == 1;
    ExchangeRecord r("05000", first ? ' ' : 'C', c.paper);
    r.Zeros(2);
    // Capital income of the general base, one declarant a sheet.
    lists.F_IMPRDEC(c.who, "C2", 1, "", sheet);
    r.Code(Owner(b, 1), 1);
    Decimal z;
    for (int f = 8; f <= 12; ++f) {
      r.Amount(b.E(1, f));
      z += b.E(1, f);
    }
    r.Amount(z);
    r.Amount(b.E(1, 23));
    r.Amount(z - b.E(1, 23));
    r.Amount(b.E(1, 15));
    r.Amount(z - b.E(1, 23) - b.E(1, 15));
    r.Amount(first ? L[13] : Decimal(), {16, 64});
    // Rented or available property, one a sheet.
    lists.F_IMPRLIN(c.who, "B ", 1, "1", sheet);
    const bool held = Owner(b, 1) != "0";
    r.Number(held ? sheet : 0, 3, {6, 76});
    r.Code(Owner(b, 1), 1);
    r.Number(b.E(1, 4) * kHundred, 5);
    r.Number(b.E(1, 23) * kHundred, 5);
    r.Number(b.E(1, 21), 1);
    r.Code(held ? std::string(1, UseCode(b, 1)) : "0", 1);
    r.Number(b.E(1, 7), 1);
    r.Text(Cadastral(b, 1), 20);
    // The former spouse's identification, only for a dwelling left to him.
    const bool former_spouse = b.E(1, 5).IntegerPart() == 8;
    const std::string nif = Trim(b.Text(1, 61, 10));
    const std::string other = Trim(b.Text(1, 23, 20));
    r.Text(!former_spouse ? "" : !nif.empty() ? nif : other, 20);
    r.Code(former_spouse && nif.empty() && !other.empty() ? "1" : "0", 1);
    r.Text(b.Text(1, 23, 20), 65);
    const int64_t use = b.E(1, 5).IntegerPart();
    const bool available = use == 2 || use == 3 || use == 5;
    r.Number(available ? b.E(1, 20) * kHundred : Decimal(), 5);
    r.Number(available ? b.E(1, 3) : Decimal(), 3);
    for (int f : {1, 9, 22, 12, 11, 24, 25, 26, 27, 28, 29}) r.Amount(b.E(1, f));
    // The net yield: interest and upkeep, pending or of the year, go no
    // further than the income; what is left over waits for later years.
    const Decimal interest = std::min(b.E(1, 22) + b.E(1, 12), b.E(1, 9));
    r.Amount(b.E(1, 9) - interest - b.E(1, 13));
    for (int f : {16, 18, 14, 19}) r.Amount(b.E(1, f));
    r.Amount(first ? L[101] : Decimal(), {44, 64});
    r.Amount(first ? L[103] : Decimal(), {46, 64});
    r.Zeros(3);
    // Property rented through entities under attribution, three a sheet.
    lists.F_IMPRLIN(c.who, "B ", 3, "4", sheet);
    for (int k = 1; k <= 3; ++k) {
      r.Code(Owner(b, k), 1);
      const std::string entity_nif = Trim(b.Text(k, 61, 10));
      r.Text(entity_nif.empty() ? b.Text(k, 23, 20) : entity_nif, 20);
      r.Number(b.E(k, 4) * kHundred, 5);
      r.Number(b.E(k, 21), 1);
      r.Number(b.E(k, 7), 1);
      r.Text(Cadastral(b, k), 20);
      const bool named = !Trim(b.Text(k, 23, 20)).empty();
      r.Code(named && Trim(b.Text(k, 61, 9)).empty() ? "1" : "0", 1);
    }
    // Urban property used in a business, three a sheet.
    lists.F_IMPRLIN(c.who, "B ", 3, "3", sheet);
    for (int k = 1; k <= 3; ++k) {
      r.Code(Owner(b, k), 1);
      r.Number(b.E(k, 4) * kHundred, 5);
      r.Number(b.E(k, 23) * kHundred, 5);
      r.Number(b.E(k, 21), 1);
      r.Number(b.E(k, 7), 1);
      r.Text(Cadastral(b, k), 20);
    }
    r.Blanks(600);
    out += r.Close();
  }
}

}  // namespace tribolex::print::pages
