// Pages 17 to 19: the deductions for the dwelling, new companies, rent,
// donations and other general deductions, and the business-incentive
// carry-forwards (19000 to 22000).
#include <tuple>
#include <utility>

#include "print/ren_pages.h"
#include "shell/picture.h"

namespace tribolex::print::pages {
namespace {

using namespace tribolex::decimal_literals;

void Split(ExchangeRecord& r, Decimal x, Place half = {}, Place rest = {}) {
  r.Amount(Half(x), half);
  r.Amount(x - Half(x), rest);
}

bool Blank(const std::string& text) { return Trim(text).empty(); }

// The balance, the part applied and what is left of deduction kind k.
void CarryForward(ExchangeRecord& r, const calc::Liquidation& liq, int k) {
  r.Amount(liq.A_DED_SDO[k]);
  r.Amount(liq.A_DED_APL[k]);
  r.Amount(liq.A_DED_SDO[k] - liq.A_DED_APL[k]);
}

}  // namespace

void DwellingAndRent(const Context& c, std::string& out) {
  const auto& L = c.L;
  ExchangeRecord r("19000", ' ', c.paper);
  const auto od = SumOf(c, "OD");
  for (auto [field, slot, rate] : {std::tuple{2, 122, 0.15_d}, std::tuple{3, 124, 0.15_d},
                                   std::tuple{4, 59, 0.15_d}, std::tuple{1, 135, 0.20_d}}) {
    r.Amount(shell::F_BAS_DE(od[field], L[slot], rate));
    Split(r, L[slot]);
  }
  Split(r, L[122] + L[124] + L[59] + L[135], {21, 50}, {21, 64});
  c.lists->F_VISULIN(c.who, "OD", 6, "");
  const shell::ElementBuffers& b = c.lists->buffers();
  // Payments to the builder of the dwelling.
  int builder = 0;
  for (int k = 1; k <= 6 && builder == 0; ++k) {
    if (!Blank(b.Text(k, 21, 10)) && b.E(k, 2) + b.E(k, 3) + b.E(k, 4) > Decimal()) builder = k;
  }
  r.Amount(builder ? b.E(builder, 30) : Decimal());
  r.Code(builder ? PaddedNif(b.Text(builder, 21, 10)) : "", 9);
  // The purchase: its date, the cadastral reference and the loan's share.
  int purchase = 0;
  for (int k = 1; k <= 6 && purchase == 0; ++k) {
    if (b.E(k, 2) > Decimal()) purchase = k;
  }
  r.DateField(purchase ? shell::ParseDate(b.Text(purchase, 13, 8)).value_or(Date()) : Date());
  r.Text(purchase ? b.Text(purchase, 31, 20) : "", 20);
  r.Number(purchase ? b.E(purchase, 29) * 100_d : Decimal(), 5);
  // Shares of new companies: the first two with a tax number.
  Decimal t;
  for (int k = 1; k <= 6; ++k) t += b.E(k, 5);
  int written = 0;
  for (int k = 1; k <= 6 && written < 2 && t > Decimal(); ++k) {
    if (Blank(b.Text(k, 21, 10))) continue;
    r.Code(PaddedNif(b.Text(k, 21, 10)), 9);
    r.Amount(b.E(k, 5));
    ++written;
  }
  for (; written < 2; ++written) {
    r.Blanks(9);
    r.Amount(Decimal());
  }
  r.Amount(shell::F_BAS_DE(t, L[60], 0.20_d));
  r.Amount(L[60]);
  // Rent of the dwelling: the first two landlords.
  Decimal paid[2], rent;
  int landlords = 0;
  for (int k = 1; k <= 6; ++k) {
    rent += b.E(k, 6);
    if (landlords == 2 || b.E(k, 6) <= Decimal()) continue;
    const bool numbered = !Blank(b.Text(k, 21, 10));
    r.Code(numbered ? PaddedNif(b.Text(k, 21, 10)) : Trim(b.Text(k, 1, 12)), 20);
    r.Code(numbered ? "0" : "1", 1);
    paid[landlords++] = b.E(k, 6);
  }
  for (int k = landlords; k < 2; ++k) {
    r.Blanks(20);
    r.Code("0", 1);
  }
  r.Amount(paid[0]);
  r.Amount(paid[1]);
  r.Amount(rent);
  r.Amount(L[48], {8, 64});
  Split(r, L[48]);
  r.Blanks(600);
  out += r.Close();
}

void Donations(const Context& c, std::string& out) {
  const auto& L = c.L;
  ExchangeRecord r("20000", ' ', c.paper);
  const auto od = SumOf(c, "OD");
  // On paper each deduction's base at column 36, the deduction at 50 and
  // its state and regional halves at 50 and 64 of the next row.
  int row = 6;
  for (auto [field, slot] :
       {std::pair{12, 67}, std::pair{13, 68}, std::pair{10, 115}, std::pair{11, 49}}) {
    r.Amount(od[field], {row, 36});
    r.Amount(L[slot], {row++, 50});
  }
  Split(r, L[67] + L[68] + L[115] + L[49], {11, 50}, {11, 64});
  r.Amount(shell::F_BAS_DE(od[9], L[62], 0.15_d), {14, 36});
  r.Amount(L[62], {14, 50});
  Split(r, L[62], {15, 50}, {15, 64});
  r.Amount(L[72], {18, 50});
  Split(r, L[72], {19, 50}, {19, 64});
  // The Canary Islands investment reserve, year by year.
  const auto m5 = SumOf(c, "M5");
  // On paper a year a row: the endowment at 36, the part used at 50 and
  // what is left at 64.
  r.Amount(m5[20], {24, 36});
  r.Amount(m5[25], {24, 50});
  r.Amount(Decimal());
  for (int f = 21; f <= 23; ++f) {
    r.Amount(m5[f], {f + 4, 36});
    r.Amount(m5[f + 5], {f + 4, 50});
    r.Amount(Decimal());
    r.Amount(m5[f] - m5[f + 5], {f + 4, 64});
  }
  r.Amount(L[116]);
  r.Amount(m5[29], {29, 64});
  r.Amount(Decimal());
  r.Blanks(600);
  out += r.Close();
}

void BusinessIncentives(const Context& c, std::string& out) {
  const calc::Liquidation& liq = *c.d.liq;
  const auto& L = c.L;
  ExchangeRecord first("21000", ' ', c.paper);
  for (int k = 1; k <= 54; ++k) CarryForward(first, liq, k == 3 ? 4 : k == 4 ? 3 : k);
  first.Blanks(600);
  out += first.Close();
  ExchangeRecord second("22000", ' ', c.paper);
  for (int k = 55; k <= 63; ++k) CarryForward(second, liq, k);
  for (int k : {66, 64, 68, 67, 65, 69}) second.Amount(liq.A_DED_SDO[k]);
  second.Amount(L[158], {62, 64});
  for (int k : {71, 72, 74, 73, 75, 76, 77}) CarryForward(second, liq, k);
  const Decimal x = L[63] + L[64] + L[158];
  second.Amount(x, {64, 64});
  Split(second, x, {65, 50}, {65, 64});
  second.Blanks(600);
  out += second.Close();
}

}  // namespace tribolex::print::pages
