#include "calc/scales.h"

#include <utility>

#include "calc/liquidation.h"

namespace tribolex::calc {
namespace {

const Decimal kZero;

bool WithoutRegionalHalf(int comunidad) { return comunidad == 20 || comunidad == 21; }

// The annuity part, the rest of the general base and the two minimum bases.
struct GeneralPieces {
  Decimal annuities;
  Decimal rest;
  Decimal state_minimum;
  Decimal regional_minimum;
};

GeneralPieces SplitGeneralBase(const Liquidation& liq) {
  const auto& s = liq.A_LIQUI;
  GeneralPieces p{kZero, s[34], s[118], s[177]};
  if (s[24] > kZero && s[34] > s[24]) {
    const Decimal kAnnuityMinimum = Decimal::FromInt(1980);
    p = {s[24], s[34] - s[24], s[118] + kAnnuityMinimum, s[177] + kAnnuityMinimum};
  }
  if (s[105] > kZero) p.rest += s[105];
  return p;
}

// The quota of base + exempt income brought back to the base alone by the
// ratio cut to four decimals.
Decimal ProportionalQuota(Decimal quota, Decimal base, Decimal base_and_exempt) {
  return Round2(base * TruncatedRatio(quota, base_and_exempt, 4));
}

void ExemptIncomeForTheRate(Liquidation& liq) {
  auto& s = liq.A_LIQUI;
  const Decimal total = s[34] + s[105];
  if (total > kZero) {
    s[53] = s[51] + s[53] - s[26];
    s[54] = s[52] + s[54] - s[36];
    s[53] = ProportionalQuota(s[53], s[34], total);
    s[54] = ProportionalQuota(s[54], s[34], total);
  } else {
    s[53] = s[54] = kZero;
  }
  s[51] = s[52] = s[26] = s[36] = kZero;
}

// Percent of `quota` over the general base, truncated to two decimals.
Decimal AverageRate(Decimal quota, Decimal base) {
  return TruncatedRatio(quota * Decimal::FromInt(100), base, 2);
}

void AverageRates(Liquidation& liq) {
  const auto& s = liq.A_LIQUI;
  if (s[34] <= kZero) {
    liq.MTIPMEDA = liq.MTIPMEDB = liq.MTIPMEDC = kZero;
    return;
  }
  const Decimal state = s[51] + s[53] - s[26];
  const Decimal regional = s[52] + s[54] - s[36];
  liq.MTIPMEDA = AverageRate(state, s[34]);
  liq.MTIPMEDB = AverageRate(regional, s[34]);
  liq.MTIPMEDC = AverageRate(state + regional, s[34]);
}

void SavingsQuotas(Liquidation& liq) {
  auto& s = liq.A_LIQUI;
  if (WithoutRegionalHalf(liq.MCOMUNIDAD)) {
    s[55] = EvaluateScale(SavingsCombinedScale(), s[39]).quota;
    s[179] = EvaluateScale(SavingsCombinedScale(), s[119]).quota;
    s[56] = s[180] = kZero;
    return;
  }
  s[55] = EvaluateScale(SavingsScale(), s[39]).quota;
  s[179] = EvaluateScale(SavingsScale(), s[119]).quota;
  s[56] = EvaluateScale(SavingsScale(), s[39]).quota;
  s[180] = EvaluateScale(SavingsScale(), s[178]).quota;
}

}  // namespace

Decimal TruncatedRatio(Decimal num, Decimal den, int places) {
  if (den.IsZero()) return kZero;
  Int128 scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  const Int128 cut = num.units() * scale / den.units();  // toward zero
  return Decimal::FromUnits(cut * (Decimal::kOne / scale));
}

Bracket EvaluateScale(const ScaleTable& scale, Decimal base) {
  if (base <= kZero || scale.rows.empty()) return {};
  const ScaleRow* row = &scale.rows.front();
  for (const ScaleRow& r : scale.rows) {
    if (base > r.floor) row = &r;
  }
  return {row->quota + Round2((base - row->floor) * row->rate), row->quota, row->floor, row->rate};
}

bool F_CUO(const ScaleTable& scale, Liquidation& liq, Decimal base, int quota_slot,
           int floor_quota_slot, int floor_slot, int rate_slot) {
  const Bracket b = EvaluateScale(scale, base);
  auto& s = liq.A_LIQUI;
  s[quota_slot] = b.quota;
  if (floor_quota_slot > 0) s[floor_quota_slot] = b.floor_quota;
  if (floor_slot > 0) s[floor_slot] = b.floor;
  if (rate_slot > 0) s[rate_slot] = b.rate;
  liq.M_RESTO = b.floor;
  liq.M_COEFI = b.rate;
  return true;
}

bool F_CUOTAGEN(Liquidation& liq) {
  auto& s = liq.A_LIQUI;
  const GeneralPieces p = SplitGeneralBase(liq);

  const ScaleTable& state = StateScale();
  F_CUO(state, liq, p.annuities, 51, 97, 0, 99);
  F_CUO(state, liq, p.rest, 53, 107, 96, 109);
  F_CUO(state, liq, p.state_minimum, 26, 0, 0, 0);

  // A code without a regional scale leaves the regional slots at 0.
  static const ScaleTable kNoScale{};
  const ScaleTable* regional = RegionalScale(liq.MCOMUNIDAD);
  const ScaleTable& region = regional != nullptr ? *regional : kNoScale;
  F_CUO(region, liq, p.annuities, 52, 98, 0, 100);
  F_CUO(region, liq, p.rest, 54, 108, 106, 110);
  F_CUO(region, liq, p.regional_minimum, 36, 0, 0, 0);

  s[26] = Min(s[26], s[51] + s[53]);
  s[36] = Min(s[36], s[52] + s[54]);

  if (WithoutRegionalHalf(liq.MCOMUNIDAD)) {
    for (auto [state_slot, regional_slot] : {std::pair{51, 52}, {53, 54}, {26, 36}}) {
      s[state_slot] += s[regional_slot];
      s[regional_slot] = kZero;
    }
  }

  if (s[105] > kZero) ExemptIncomeForTheRate(liq);
  AverageRates(liq);
  SavingsQuotas(liq);
  return true;
}

}  // namespace tribolex::calc
