// Page 20: the regional deductions (23000 to 27000) and the landlords of
// the regional rent deductions (28000).
#include <array>
#include <functional>

#include "print/ren_pages.h"
#include "shell/picture.h"

namespace tribolex::print::pages {
namespace {

// The identifications the regional deductions carry, from the first six
// "DA" items: the first item's name and the first number of each kind.
struct Identifications {
  std::string name;  // text 1(1,20)
  std::string nif;   // first text(21,10), padded to 9
  std::string id2;   // first text(31,10), padded to 9
  std::string id3;   // first text(41,20)
};

Identifications F_NIF_CA(const Context& c) {
  c.lists->F_VISULIN(c.who, "DA", 6, "");
  const shell::ElementBuffers& b = c.lists->buffers();
  Identifications ids;
  ids.name = b.Text(1, 1, 20);
  for (int k = 1; k <= 6; ++k) {
    if (ids.nif.empty() && !Trim(b.Text(k, 21, 10)).empty()) ids.nif = PaddedNif(b.Text(k, 21, 10));
    if (ids.id2.empty() && !Trim(b.Text(k, 31, 10)).empty()) ids.id2 = PaddedNif(b.Text(k, 31, 10));
    if (ids.id3.empty() && !Trim(b.Text(k, 41, 20)).empty()) ids.id3 = b.Text(k, 41, 20);
  }
  return ids;
}

// One region's block: the family's own region carries the values, every
// other block zeros and blanks of the same widths. On paper the own
// region's amounts go one under another in column 64 from row 8.
struct Block {
  ExchangeRecord& r;
  bool live;
  const calc::OneBased<Decimal, 35>& E;
  const Identifications& ids;
  Decimal total;  // slot 90
  PaperColumn rows{8};

  void Amount(int f) { Value(E[f]); }
  void Amounts(int from, int to) {
    for (int f = from; f <= to; ++f) Amount(f);
  }
  void Value(Decimal v) {
    if (live) return r.Amount(v, rows.Next());
    r.Amount(Decimal());
  }
  void Zero() { r.Amount(Decimal()); }
  void Text(const std::string& text, int width) { r.Text(live ? text : "", width); }
  void Code(const std::string& text, int width) { r.Code(live ? text : "", width); }
  void Flag(bool on) { r.Code(live && on ? "1" : "0", 1); }
  void Total() { Value(total); }
  bool Positive(int f) const { return E[f] > Decimal(); }
};

void Andalucia(Block& b) {
  b.Amounts(1, 9);
  b.Code(b.Positive(10) ? b.ids.id3 : "", 11);
  b.Amount(10);
  b.Code(b.Positive(11) ? b.ids.id3 : "", 11);
  b.Amount(11);
  for (int f : {12, 14, 15}) b.Amount(f);
  b.Total();
}

void Aragon(Block& b) {
  b.Amounts(1, 17);
  b.Total();
}

void Asturias(Block& b) {
  b.Amounts(1, 15);
  b.Total();
}

void Baleares(Block& b) {
  b.Amounts(1, 10);
  for (int k = 0; k < 3; ++k) b.Zero();
  b.r.Blanks(20);
  b.r.Code("0", 1);
  b.Amount(11);
  b.Total();
}

void Canarias(Block& b) {
  b.Amounts(1, 12);
  b.Amount(16);
  const bool rent = b.Positive(16);
  b.Text(rent ? b.ids.id3 : "", 20);
  b.Flag(rent && Trim(b.ids.id3).empty());
  b.r.Blanks(20);
  b.r.Code("0", 1);
  b.Amount(13);
  for (int k = 0; k < 8; ++k) b.Zero();
  b.Amount(14);
  b.Total();
}

void Cantabria(Block& b) {
  b.Amounts(1, 3);
  b.Code(b.ids.id2, 9);
  b.Amount(9);
  b.Amounts(4, 8);
  b.Total();
  b.Amount(10);
}

void CastillaLaMancha(Block& b) {
  b.Amounts(1, 13);
  b.Total();
}

// Deductions 10 to 19 are applied in order while the regional quota lasts.
void CastillaLeon(Block& b) {
  const auto& E = b.E;
  Decimal base = b.total;
  for (int f = 1; f <= 9; ++f) base -= E[f];
  if (base < Decimal()) base = Decimal();
  std::array<Decimal, 20> applied{};
  for (int n = 10; n <= 19; ++n) {
    applied[n] = E[n] <= base ? E[n] : base;
    base -= applied[n];
  }
  Decimal d4, s;
  for (int n = 12; n <= 19; ++n) {
    d4 += E[n] - applied[n];
    s += E[n];
  }
  b.Amounts(1, 7);
  const bool dated = b.Positive(8);
  const Date date = shell::ParseDate(b.ids.id3.substr(0, 8)).value_or(Date());
  if (b.live && dated) {
    b.r.DateField(date);
  } else {
    b.r.Zeros(8);
  }
  b.Amounts(8, 10);
  b.Zero();
  b.Zero();
  b.Amount(11);
  b.Value(applied[11]);
  b.Amounts(12, 15);
  b.Code(b.Positive(16) ? b.ids.id2 : "", 9);
  b.Amounts(16, 18);
  b.Code(b.Positive(19) ? b.ids.id2 : "", 9);
  b.Amount(19);
  b.Value(s - d4);
  b.Amount(20);
  b.Total();
  b.Zero();
  b.Value(E[11] - applied[11]);
  b.Value(d4);
}

void Cataluna(Block& b) {
  b.Amounts(1, 9);
  b.Amount(11);
  b.Total();
}

void Extremadura(Block& b) {
  b.Amounts(1, 10);
  b.Amount(12);
  b.Total();
}

void Galicia(Block& b) {
  b.Amounts(1, 12);
  b.Text(b.Positive(12) ? b.ids.id3 : "", 20);
  b.Amount(13);
  b.Total();
}

void Madrid(Block& b) {
  b.Amounts(1, 11);
  b.Total();
}

void Murcia(Block& b) {
  b.Amounts(1, 9);
  b.Total();
}

void Rioja(Block& b) {
  b.Amounts(1, 3);
  b.r.Number(b.live ? WholeNumber(b.ids.id2) : 0, 4);
  b.Amounts(4, 5);
  b.r.Zeros(4);
  b.Zero();
  b.Zero();
  b.r.Blanks(9);
  b.r.Zeros(4);
  b.Amounts(6, 7);
  b.Total();
}

void Valencia(Block& b) {
  b.Amounts(1, 13);
  const bool rent = b.Positive(14);
  const bool numbered = !Trim(b.ids.id2).empty();
  b.Text(rent ? (numbered ? b.ids.id2 : b.ids.name) : "", 20);
  b.Amount(14);
  b.Flag(rent && !numbered);
  b.Amounts(15, 22);
  b.Text(b.ids.id3.substr(0, 9), 9);
  b.Amount(23);
  b.r.Blanks(9);
  b.Zero();
  b.Amounts(24, 26);
  b.Zero();
  b.Zero();
  b.Amount(27);
  b.Total();
}

struct Region {
  int code;
  void (*block)(Block&);
};

struct RegionalRecord {
  const char* code;
  std::array<Region, 4> regions;  // code 0: none
};

const RegionalRecord kRecords[] = {
    {"23000", {{{1, Andalucia}, {2, Aragon}, {3, Asturias}, {0, nullptr}}}},
    {"24000", {{{4, Baleares}, {5, Canarias}, {6, Cantabria}, {0, nullptr}}}},
    {"25000", {{{7, CastillaLaMancha}, {8, CastillaLeon}, {0, nullptr}, {0, nullptr}}}},
    {"26000", {{{9, Cataluna}, {10, Extremadura}, {11, Galicia}, {12, Madrid}}}},
    {"27000", {{{13, Murcia}, {16, Rioja}, {17, Valencia}, {0, nullptr}}}},
};

// The record of the region's group: 27000 for regions 13 and above, and
// for the regions without regional deductions of their own (its blocks
// all empty).
const RegionalRecord& RecordOf(int region) {
  if (region >= 1 && region <= 3) return kRecords[0];
  if (region >= 4 && region <= 6) return kRecords[1];
  if (region >= 7 && region <= 8) return kRecords[2];
  if (region >= 9 && region <= 12) return kRecords[3];
  return kRecords[4];
}

// The rent deduction of each region's block (value field), 0 none.
int RentField(int region) {
  static const int kFields[] = {0, 4, 11, 5, 10, 16, 1, 12, 6, 4, 10, 6, 5, 0, 0, 0, 0, 13};
  return region >= 1 && region <= 17 ? kFields[region] : 0;
}

// Record 28000: the landlords of the regional rent deduction.
void Landlords(const Context& c, int region, const calc::OneBased<Decimal, 35>& E,
               std::string& out) {
  shell::ElementLists& lists = *c.lists;
  const shell::ElementBuffers& b = lists.buffers();
  struct Landlord {
    std::string id;
    char flag = '0';
    Decimal paid;
  };
  Landlord landlords[2];
  int found = 0;
  Decimal paid30;
  for (int n = 1, items = lists.F_CONTAELE(c.who, "DA", 1, ""); n <= items; ++n) {
    lists.F_IMPRLIN(c.who, "DA", 1, "", n);
    if (b.E(1, 29).IsZero() && b.E(1, 30).IsZero()) continue;
    paid30 += b.E(1, 30);
    if (found == 2 || b.E(1, 29) <= Decimal()) continue;
    Landlord& l = landlords[found++];
    const std::string nif = Trim(b.Text(1, 21, 10));
    l.id = nif.empty() ? b.Text(1, 1, 20) : PaddedNif(nif);
    l.flag = nif.empty() ? '1' : '0';
    l.paid = b.E(1, 29);
  }
  const int field = RentField(region);
  const Decimal deduction = field ? E[field] : Decimal();
  const Decimal both = landlords[0].paid + landlords[1].paid;
  const bool any = !both.IsZero() || !paid30.IsZero() || !deduction.IsZero();
  if (!any && (region < 9 || region > 17)) return;
  ExchangeRecord r("28000", ' ', c.paper);
  // On paper the landlords from row 58: the number or name at column 3,
  // the rent paid at 64; then the totals and the deduction.
  int row = 58;
  for (const Landlord& l : landlords) {
    r.Text(l.id, 20, {row, 3});
    r.Code(std::string(1, l.flag), 1);
    r.Amount(l.paid, {row++, 64});
  }
  r.Amount(both, {61, 64});
  r.Amount(paid30, {62, 64});
  r.Amount(deduction, {63, 64});
  for (int k = 0; k < 3; ++k) {
    r.Blanks(9);
    r.Amount(Decimal());
    r.Blanks(9);
    for (int a = 0; a < 3; ++a) r.Amount(Decimal());
  }
  r.Blanks(600);
  out += r.Close();
}

}  // namespace

void RegionalDeductions(const Context& c, std::string& out) {
  const int region = c.d.liq->MCOMUNIDAD;
  c.lists->F_VISULIN(c.who, "DA", 1, "");
  const calc::OneBased<Decimal, 35> E = c.lists->buffers().A_ELEM[3];
  const Identifications ids = F_NIF_CA(c);
  const RegionalRecord& rec = RecordOf(region);
  ExchangeRecord r(rec.code, ' ', c.paper);
  for (const Region& g : rec.regions) {
    if (g.block == nullptr) continue;
    Block b{r, g.code == region, E, ids, c.L[90]};
    g.block(b);
  }
  r.Blanks(600);
  out += r.Close();
  Landlords(c, region, E, out);
}

}  // namespace tribolex::print::pages
