#include "calc/deductions.h"

#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

namespace tribolex::calc {
namespace {

using namespace decimal_literals;

const Decimal kZero;

Decimal Positive(Decimal x) { return Max(x, kZero); }

Decimal Bases(const Liquidation& liq) { return liq.A_LIQUI[33] + liq.A_LIQUI[39]; }

// Last A_OD_BASE element of each community's regional deductions, which
// start at element 17; a community not listed has none.
constexpr std::pair<int, int> kRegionalElements[] = {
    {16, 23}, {13, 25}, {6, 25}, {4, 27}, {9, 27}, {12, 27}, {10, 28}, {7, 29},
    {11, 29}, {1, 31},  {3, 31}, {5, 32}, {2, 34}, {8, 36},  {17, 43},
};

int LastRegionalElement(int comunidad) {
  for (auto [code, last] : kRegionalElements) {
    if (code == comunidad) return last;
  }
  return 16;
}

void RegionalDeductions(Liquidation& liq) {
  Decimal total;
  for (int k = 17; k <= LastRegionalElement(liq.MCOMUNIDAD); ++k) total += Round2(liq.A_OD_BASE[k]);
  liq.A_LIQUI[90] = total;
}

void HeritageDeduction(Liquidation& liq) {
  const Decimal limit = Positive(Round2(Bases(liq) * 0.10_d));
  const Decimal base = liq.A_OD_BASE[9];
  liq.A_LIQUI[62] = Round2((base > limit ? limit : base) * 0.15_d);
}

// A class of gifts: `low` percent of what falls in the 150 band that all
// gifts share, `high` percent of the rest, or `recurring` percent of the rest
// when the taxpayer flagged the gifts as recurring.
struct GiftClass {
  Decimal low;
  Decimal high;
  Decimal recurring;
};

// The first 150 of the gifts counted in both classes together take the low
// rates, first class first.
class GiftBand {
 public:
  // The deduction of `counted` gifts of class `c` (already cut to the limit
  // or the room): the part that still fits in the band at the low rate, the
  // rest at the high or recurring rate. A limit below 150 thus earns the low
  // rate alone.
  Decimal Deduct(const GiftClass& c, bool recurring, Decimal counted) {
    counted = Positive(counted);
    const Decimal banded = Min(counted, left_);
    left_ -= banded;
    const Decimal rest_rate = recurring ? c.recurring : c.high;
    return Round2((banded * c.low + (counted - banded) * rest_rate) / 100_d);
  }

 private:
  Decimal left_ = 150_d;
};

// Gifts, first and second class, then the fixed-rate gifts, sharing a room.
void GiftDeductions(Liquidation& liq) {
  auto& s = liq.A_LIQUI;
  auto& od = liq.A_OD_BASE;
  const Decimal bases = Bases(liq);
  const Decimal tenth = Round2(bases * 0.10_d);
  GiftBand band;

  const Decimal g1 = od[12];
  const Decimal limit = Positive(Round2(bases * 0.15_d));
  const Decimal counted1 = g1 > limit ? limit : g1;
  s[67] = band.Deduct({80_d, 35_d, 40_d}, od[14] == 40_d, counted1);
  Decimal room = Positive(tenth - counted1);

  const Decimal g2 = od[13];
  const Decimal counted2 = g2 > room ? room : g2;
  s[68] = band.Deduct({75_d, 30_d, 35_d}, od[15] == 35_d, counted2);
  room -= counted2;

  od[11] = Min(od[11], 600_d);
  for (auto [slot, base, rate] : {std::tuple{49, od[11], 0.20_d}, {115, od[10], 0.10_d}}) {
    room = Positive(room);
    const Decimal counted = base < room ? base : room;
    s[slot] = Round2(counted * rate);
    room -= counted;
  }
}

Decimal GrossQuota(const Liquidation& liq) {
  const auto& s = liq.A_LIQUI;
  return s[51] + s[53] - s[26] + s[52] + s[54] - s[36] + s[55] - s[179] + s[56] - s[180];
}

// Items sharing one limit: each takes its base at `rate` while the base fits
// in what is left, else what is left.
void HomeDeductions(Liquidation& liq) {
  auto& s = liq.A_LIQUI;
  struct Item {
    int slot;
    int element;
    Decimal rate;
  };
  auto chain = [&](Decimal limit, std::initializer_list<Item> items) {
    for (const Item& item : items) {
      const Decimal base = liq.A_OD_BASE[item.element];
      const Decimal counted = base < limit ? base : limit;
      s[item.slot] = Round2(counted * item.rate);
      limit -= counted;
    }
  };
  chain(12080_d, {{135, 1, 0.20_d}});
  chain(9040_d, {{122, 2, 0.15_d}, {124, 3, 0.15_d}, {59, 4, 0.15_d}});
}

void NewCompanyDeduction(Liquidation& liq) {
  const Decimal invested = liq.A_OD_BASE[5];
  liq.A_LIQUI[60] = Positive(Round2((invested > 50000_d ? 50000_d : invested) * 0.20_d));
  liq.A_LIQUI[58] = kZero;
}

// Slots 72, 116 and 117 from the complementary-return items.
void ComplementaryDeductions(Liquidation& liq) {
  auto& s = liq.A_LIQUI;
  const auto& dc = liq.A_DC;
  const Decimal bases = Bases(liq);
  if (bases > kZero) s[72] = Round2(dc[6] * s[50] / bases / 2_d);
  if (liq.MTIPMEDC > kZero && dc[13] > kZero && dc[15] > kZero && bases > kZero) {
    s[116] = Min(Round2(dc[13] * liq.MTIPMEDC / 100_d), Round2(dc[15] * s[50] / bases * 0.8_d));
  }
  if (bases > kZero) s[117] = Round2(dc[14] * (s[50] - s[116]) / bases / 2_d);
}

std::vector<int> Items(std::initializer_list<int> first, int from, int to,
                       std::initializer_list<int> last = {}) {
  std::vector<int> items(first);
  for (int k = from; k <= to; ++k) items.push_back(k);
  items.insert(items.end(), last);
  return items;
}

// Business-incentive deductions: group caps over the incentive base L, then
// one overall room R for all of them.
void BusinessIncentives(Decimal base, Decimal room, Liquidation& liq) {
  const auto& pending = liq.A_DED_SDO;
  auto& applied = liq.A_DED_APL;
  const bool high = pending[70] > base * 0.10_d;
  auto group = [&](const std::vector<int>& items, Decimal fraction) {
    const Decimal cap = Round2(base * fraction);
    Decimal taken;
    for (int k : items) {
      applied[k] = pending[k] <= cap - taken ? pending[k] : cap - taken;
      taken += applied[k];
    }
  };
  group(Items({1, 2}, 4, 63), high ? 0.50_d : 0.25_d);
  group({71, 72}, 0.60_d);
  group({73, 75, 76}, high ? 0.90_d : 0.60_d);
  group({77}, 0.50_d);
  applied[3] = pending[3];
  applied[74] = pending[74];

  for (int k : Items({1, 71, 2, 72}, 4, 63, {73, 75, 76, 77, 3, 74})) {
    room = Positive(room);
    applied[k] = Min(applied[k], room);
    room -= applied[k];
  }
  Decimal own, other;
  for (int k = 1; k <= 63; ++k) own += Round2(applied[k]);
  for (int k = 71; k <= 77; ++k) other += Round2(applied[k]);
  liq.A_LIQUI[63] = own;
  liq.A_LIQUI[64] = other;
}

void LiquidQuotas(Liquidation& liq) {
  auto& s = liq.A_LIQUI;
  const Decimal half = Round2(s[73] * 0.50_d);
  s[134] = Positive(s[51] + s[53] - s[26] + s[55] - s[179] - half - s[65] - s[61] - s[60]);
  s[133] = s[52] + s[54] - s[36] + s[56] - s[180] - (s[73] - half);
  if (liq.MCOMUNIDAD == 8 && s[90] > s[133] && s[133] > kZero) s[90] = s[133];
  s[90] = Positive(s[90]);
  s[133] = Positive(s[133] - s[89] - s[90]);
  s[74] = s[134] + s[133];
}

// The share of the liquid quota borne by `quota`, as a percent of `base`.
Decimal AverageRate(const Liquidation& liq, Decimal quota, Decimal base) {
  const Decimal part = Positive(Round2(quota * liq.A_LIQUI[74] / liq.A_LIQUI[50]));
  return Round2(part * 100_d / base);
}

Decimal AtRate(Decimal amount, Decimal rate, Decimal cap) {
  return Min(Round2(amount * rate / 100_d), cap);
}

void AverageRateDeductions(Liquidation& liq) {
  auto& s = liq.A_LIQUI;
  const auto& dc = liq.A_DC;
  s[75] = s[140] = kZero;
  if (s[50] <= kZero) return;
  const Decimal general = s[33] - s[118];
  if (general > kZero) {
    const Decimal t = AverageRate(liq, s[51] + s[53] - s[26] + s[52] + s[54] - s[36], general);
    s[75] = AtRate(dc[3], t, dc[4]);
    s[140] = AtRate(dc[24], t, dc[25]);
  }
  const Decimal savings = s[39] - s[119];
  if (savings > kZero) {
    const Decimal t = AverageRate(liq, s[55] - s[179] + s[56] - s[180], savings);
    s[75] += AtRate(dc[1], t, dc[2]);
  }
}

void Result(Liquidation& liq) {
  auto& s = liq.A_LIQUI;
  const auto& dc = liq.A_DC;
  s[76] = dc[7];
  s[77] = dc[8];
  for (int k = 0; k < 4; ++k) s[136 + k] = dc[20 + k];
  s[78] = s[74] + s[136] + s[137] + s[76] + s[77] + s[138] + s[139];
  s[143] = dc[26];
  s[78] = Positive(s[78] - s[75] - s[140] - s[112] - s[58] - s[168]);
  s[88] = s[78] - s[87];
  s[220] = s[88] - s[155] + s[159] - s[210] + s[211] + s[218] - s[212] + s[213] + s[219] - s[214] +
           s[215] - s[216] + s[217];
}

}  // namespace

void ComputeDeductionsAndResult(Liquidation& liq) {
  auto& s = liq.A_LIQUI;
  RegionalDeductions(liq);
  HeritageDeduction(liq);
  GiftDeductions(liq);
  s[50] = GrossQuota(liq);
  HomeDeductions(liq);
  NewCompanyDeduction(liq);
  if (!s[89].IsZero() || !s[90].IsZero()) liq.A_PAGINA[20] = 1;
  ComplementaryDeductions(liq);

  s[73] = s[122] + s[124] + s[59] + s[135];
  const Decimal incentive_base = Positive(s[50] - s[73]);
  // The heritage deduction comes off both quotas like the gifts.
  s[73] += s[62] + s[67] + s[68] + s[115] + s[49] + s[72] + s[116] + s[117];
  BusinessIncentives(incentive_base, s[50] - s[73], liq);
  s[73] += s[63] + s[64] + s[48] + s[158];

  LiquidQuotas(liq);
  AverageRateDeductions(liq);
  Result(liq);
}

}  // namespace tribolex::calc
