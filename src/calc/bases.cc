#include "calc/bases.h"

#include <initializer_list>

namespace tribolex::calc {
namespace {

Decimal Euros(int64_t value) { return Decimal::FromInt(value); }
const Decimal kZero;

// x capped at `limit`; a limit below zero caps at zero.
Decimal Cap(Decimal x, Decimal limit) { return Min(x, Max(limit, kZero)); }

// Twenty per cent of a balance, rounded: the budget of the offsets.
Decimal Fifth(Decimal balance) { return Round2(balance * Decimal::FromCents(20)); }

Decimal Slots(const Liquidation& liq, std::initializer_list<int> slots) {
  Decimal total;
  for (int n : slots) total += liq.A_LIQUI[n];
  return total;
}

// The part of `item` that `room` takes (nothing when there is no room);
// `room` decreases by it.
Decimal Apply(Decimal item, Decimal& room) {
  const Decimal applied = room <= kZero ? kZero : Min(item, room);
  room -= applied;
  return applied;
}

// Applies pending slot `pending` against `room`, recording the applied part
// in slot `applied` (which may be `pending` itself, then holding the part
// applied) and leaving the rest pending.
void Offset(Liquidation& liq, int applied, int pending, Decimal& room) {
  auto& s = liq.A_LIQUI;
  const Decimal part = Apply(s[pending], room);
  if (applied != pending) s[pending] -= part;
  s[applied] = part;
}

// As Offset, within a further `budget`; nothing when `allowed` is false.
void OffsetWithin(Liquidation& liq, int applied, int pending, Decimal& room, Decimal budget,
                  bool allowed = true) {
  auto& s = liq.A_LIQUI;
  Decimal part;
  if (allowed && room > kZero) part = Min(Min(s[pending], room), Max(budget, kZero));
  room -= part;
  s[applied] = part;
  s[pending] -= part;
}

Decimal GrossEmployment(const Liquidation& liq) {
  return Slots(liq, {1, 2, 3, 167, 166}) - liq.A_LIQUI[4];
}

}  // namespace

void ComputeGeneralBase(Liquidation& liq) {
  auto& s = liq.A_LIQUI;
  s[6] = Slots(liq, {1, 2, 3, 167, 166}) - s[4] - s[5];
  s[7] = kZero;
  s[153] = Euros(2000);
  s[156] = Min(s[156], Euros(2000));
  s[47] = Min(s[47], liq.M_ASISMAX);
  if (s[6] <= kZero) {
    s[153] = s[156] = s[47] = kZero;
  } else if (s[6] <= s[153]) {
    s[153] = s[6];
    s[156] = s[47] = kZero;
  } else if (s[6] < s[153] + s[156]) {
    s[156] = s[6] - s[153];
    s[47] = kZero;
  } else if (s[6] < s[153] + s[156] + s[47]) {
    s[47] = s[6] - s[153] - s[156];
  }
  if (s[6] > kZero) s[6] -= s[153] + s[156] + s[47];
  s[25] = Slots(liq, {6, 13, 101, 103, 15, 16, 17, 18, 20, 22, 23, 120, 111, 114});
  s[27] = s[91] + s[92] + s[182] - s[94];
  s[28] = s[25] + s[27];
}

void LimitPensionReductions(Liquidation& liq) {
  const Decimal k24250 = Euros(24250);
  const Decimal k10000 = Euros(10000);
  for (int p = 1; p <= liq.A_DEDU.size(); ++p) {
    const Decimal e = liq.A_TRA_REG[p] + liq.A_EMP[p];
    Decimal& dedu = liq.A_DEDU[p];
    dedu = Cap(liq.A_PLAN4[p] + liq.A_PLAN7[p] + liq.A_PLAN[p] + liq.A_PLAN1[p], Euros(8000));
    liq.A_PLAND[p] = Cap(liq.A_PLAND[p], Euros(5000));
    liq.A_PLAND1[p] = Cap(liq.A_PLAND1[p], Euros(5000) - liq.A_PLAND[p]);
    dedu += liq.A_PLAND[p] + liq.A_PLAND1[p];
    dedu = e < kZero ? kZero : Cap(dedu, Round2(e * Decimal::FromCents(30)));
    liq.A_PLAN2[p] = Cap(liq.A_PLAN2[p], k24250 - liq.A_PLAN9[p]);
    dedu = Cap(dedu, k24250 - liq.A_PLAN9[p] - liq.A_PLAN2[p]);
    liq.A_PLAN5[p] = Cap(liq.A_PLAN5[p], Euros(2500));
    liq.A_PLANP[p] = Cap(liq.A_PLANP[p], k10000);
    liq.A_PLAN3[p] = Cap(liq.A_PLAN3[p], k10000 - liq.A_PLANP[p]);
    liq.A_PLAN0[p] = Cap(liq.A_PLAN0[p], k10000);
    liq.A_PLAN8[p] = Cap(liq.A_PLAN8[p], k10000 - liq.A_PLAN0[p]);
    if (e < kZero) {
      liq.A_PLANM[p] = liq.A_PLAN6[p] = kZero;
    } else {
      liq.A_PLANM[p] = Cap(liq.A_PLANM[p], e);
      liq.A_PLAN6[p] = Cap(liq.A_PLAN6[p], e - liq.A_PLANM[p]);
      liq.A_PLANM[p] = Cap(liq.A_PLANM[p], k24250);
      liq.A_PLAN6[p] = Cap(liq.A_PLAN6[p], k24250 - liq.A_PLANM[p]);
    }
  }
  auto total = [&](std::initializer_list<const PerDeclarant<Decimal>*> arrays) {
    Decimal sum;
    for (const auto* a : arrays) {
      for (const Decimal& x : *a) sum += Round2(x);
    }
    return sum;
  };
  auto& s = liq.A_LIQUI;
  s[165] = Min(total({&liq.A_PLAN0, &liq.A_PLAN8}), k10000);
  s[30] = total({&liq.A_DEDU});
  s[31] = Min(total({&liq.A_PLAN9, &liq.A_PLANP, &liq.A_PLAN2, &liq.A_PLAN3}), k24250);
  s[148] = total({&liq.A_PLAN5});
  s[149] = Min(total({&liq.A_PLANM, &liq.A_PLAN6}), k24250);
}

void ComputeSavingsBase(Liquidation& liq) {
  auto& s = liq.A_LIQUI;
  const Decimal balance = s[93] - s[95];
  s[35] = Max(balance, kZero);
  const Decimal G = s[35];
  const Decimal K = s[11] + s[161] + s[183];
  s[203] = s[147];
  s[204] = s[185];
  s[205] = s[174];
  s[206] = s[186];
  s[207] = s[145];
  s[209] = s[150];

  // Against the gains.
  s[184] = G <= kZero ? kZero : Min(K < kZero ? -K : kZero, Fifth(G));
  Decimal g = G - s[184];
  Offset(liq, 147, 147, g);
  Offset(liq, 187, 185, g);
  Offset(liq, 195, 146, g);
  Offset(liq, 223, 221, g);

  // Against the movable capital income.
  Decimal k = K;
  s[192] = K <= kZero ? kZero : Min(balance < kZero ? -balance : kZero, Fifth(K));
  k -= s[192];
  Offset(liq, 174, 174, k);
  Offset(liq, 188, 186, k);
  Offset(liq, 194, 152, k);
  Offset(liq, 226, 222, k);

  // What is left, against the gains within their 20 % budget.
  Offset(liq, 189, 186, g);
  OffsetWithin(liq, 193, 152, g, Fifth(G) - s[184]);
  OffsetWithin(liq, 225, 222, g, Fifth(G) - s[184] - s[193]);

  // What is left, against the capital income within its 20 % budget.
  Offset(liq, 190, 185, k);
  OffsetWithin(liq, 196, 146, k, Fifth(K) - s[192], K > kZero);
  OffsetWithin(liq, 224, 221, k, Fifth(K) - s[192] - s[196], K > kZero);

  s[37] = G - Slots(liq, {184, 147, 187, 195, 223, 189, 193, 225});
  if (K > kZero) s[37] += K - Slots(liq, {192, 174, 188, 194, 226, 190, 196, 224});
}

void TotalWithholdings(Liquidation& liq) {
  auto& s = liq.A_LIQUI;
  Decimal total;
  for (int n = 79; n <= 85; ++n) total += Round2(s[n]);
  s[87] = total + s[113] + s[151] + s[171] + s[160];
}

void DecideObligation(Liquidation& liq) {
  auto& s = liq.A_LIQUI;
  const Decimal gross = GrossEmployment(liq);
  const Decimal total = gross + Slots(liq, {10, 12, 102}) + liq.MPROFESI + liq.MGANANCIA;
  // Imputed rents (and the like of slot 123) are outside the total and have a
  // limit of their own: above 1000 they oblige whatever the rest.
  const Decimal imputed = s[101] + s[123];
  if (liq.MOBLDEC == "-" && total <= Euros(1000) && s[94] + s[95] < Euros(500) &&
      imputed <= Euros(1000)) {
    return;
  }
  bool flagged = false;
  for (int f : {4, 5, 7, 8, 9, 14, 15, 16, 17, 19, 36, 25, 21, 23, 24}) {
    flagged |= liq.A_APARTADO[f] != 0;
  }
  const bool obliged =
      gross > Euros(22000) ||
      (gross > Euros(12000) &&
       (liq.MPENSION == "+" || (liq.MTRABAJOS > 1 && gross - liq.MTRABAUNO > Euros(1500)))) ||
      imputed > Euros(1000) || Slots(liq, {10, 12, 91, 125}) > Euros(1600) || s[102] > kZero ||
      flagged;
  if (obliged) liq.MOBLDEC.assign(1, '+');
}

void MarkPages(Liquidation& liq) {
  const auto& f = liq.A_APARTADO;
  auto any = [&](std::initializer_list<int> flags) {
    for (int n : flags) {
      if (f[n] != 0) return 1;
    }
    return 0;
  };
  auto& page = liq.A_PAGINA;
  page[1] = 1;
  page[2] = any({1, 3});
  page[3] = any({13, 2});
  page[4] = any({4, 5});
  page[5] = any({7});
  page[6] = any({8});
  page[7] = any({9});
  page[8] = any({14, 15, 16, 17, 19});
  page[9] = any({40, 36, 25, 41});
  page[10] = any({21, 39, 23});
  for (int n = 11; n <= 16; ++n) page[n] = 1;
  page[17] = any({32});
  page[18] = any({32, 31});
  page[19] = any({30, 31});
  page[20] = any({34});
}

}  // namespace tribolex::calc
