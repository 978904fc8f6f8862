/*
 * Computes the wealth tax quota from a progressive scale of eight brackets per community. Each
 * scale stores the quota already due at every floor and the marginal rate above it, and all
 * communities share one set of floors except community 4, which has its own. WealthScaleBracket
 * finds the bracket of a base and splits it into floor and rest, and F_CUOPATRI builds the base,
 * prices it with that bracket and, when part of the base is MBIENEXTR, taxes only MBASLIQ at the
 * resulting average rate.
 */
#include "calc/wealth_scale.h"

#include <array>

namespace tribolex::calc {
namespace {

using namespace tribolex::decimal_literals;

using Row = std::array<Decimal, 8>;

// Floors are not stored per scale; WealthScaleBracket picks them by community.
struct WealthScale {
  int community;  // 0: the state scale, for every community without one
  Row quotas;     // quota at each floor, stored (not recomputed)
  Row rates;      // percent
};

// Must stay ascending with 0 first: the bracket search stops at the first floor above the base.
constexpr Row kFloors = {0_d,          167129.45_d,  334252.88_d,  668499.75_d,
                         1336999.51_d, 2673999.01_d, 5347998.03_d, 10695996.06_d};
// Illes Balears sets its own floors (regional law of 2017).
constexpr Row kBalearsFloors = {0_d,          170472.04_d,  340937.04_d,  681869.75_d,
                                1336739.51_d, 2727479.00_d, 5454958.00_d, 10909915.99_d};

// The state scale (community 0) must stay last, since ScaleOf falls back to back() for any
// community without a row.
constexpr std::array<WealthScale, 9> kScales = {{
    {1,
     {0_d, 401.11_d, 1002.75_d, 3041.66_d, 10328.31_d, 31319.20_d, 86403.58_d, 222242.73_d},
     {0.24_d, 0.36_d, 0.61_d, 1.09_d, 1.57_d, 2.06_d, 2.54_d, 3.03_d}},
    {3,
     {0_d, 367.68_d, 919.19_d, 2790.97_d, 9609.67_d, 29397.26_d, 82075.05_d, 214705.40_d},
     {0.22_d, 0.33_d, 0.56_d, 1.02_d, 1.48_d, 1.97_d, 2.48_d, 3.00_d}},
    {4,
     {0_d, 477.32_d, 1176.23_d, 3528.67_d, 11649.06_d, 36543.30_d, 100639.06_d, 258832.84_d},
     {0.28_d, 0.41_d, 0.69_d, 1.24_d, 1.79_d, 2.35_d, 2.90_d, 3.45_d}},
    {9,
     {0_d, 350.97_d, 877.41_d, 2632.21_d, 8949.54_d, 27199.58_d, 74930.46_d, 192853.82_d},
     {0.210_d, 0.315_d, 0.525_d, 0.945_d, 1.365_d, 1.785_d, 2.205_d, 2.750_d}},
    {10,
     {0_d, 501.39_d, 1253.44_d, 3760.30_d, 12785.04_d, 38856.53_d, 107043.51_d, 275505.45_d},
     {0.30_d, 0.45_d, 0.75_d, 1.35_d, 1.95_d, 2.55_d, 3.15_d, 3.75_d}},
    {11,
     {0_d, 401.11_d, 1002.76_d, 3041.66_d, 10328.31_d, 31319.20_d, 86403.58_d, 222242.73_d},
     {0.24_d, 0.36_d, 0.61_d, 1.09_d, 1.57_d, 2.06_d, 2.54_d, 3.03_d}},
    {13,
     {0_d, 401.11_d, 1002.75_d, 3008.23_d, 10228.03_d, 31085.22_d, 85634.80_d, 220404.35_d},
     {0.24_d, 0.36_d, 0.60_d, 1.08_d, 1.56_d, 2.04_d, 2.52_d, 3.00_d}},
    {17,
     {0_d, 417.82_d, 1036.18_d, 3108.51_d, 10595.71_d, 32255.10_d, 88943.88_d, 229061.43_d},
     {0.25_d, 0.37_d, 0.62_d, 1.12_d, 1.62_d, 2.12_d, 2.62_d, 3.12_d}},
    {0,
     {0_d, 334.26_d, 835.63_d, 2506.86_d, 8523.36_d, 25904.35_d, 71362.33_d, 183670.29_d},
     {0.20_d, 0.30_d, 0.50_d, 0.90_d, 1.30_d, 1.70_d, 2.10_d, 2.50_d}},
}};

const WealthScale& ScaleOf(int community) {
  for (const WealthScale& s : kScales) {
    if (s.community == community) return s;
  }
  return kScales.back();
}

}  // namespace

// Worked with the state scale and base 200,000.00: floor 167,129.45 is the highest not above it,
// so b is 1, the floor quota is 334.26, the rest 32,870.55 at 0.30 % gives 98.61, for 432.87 in
// all. A base below 0 stays in bracket 0 with a negative rest.
WealthScaleLine WealthScaleBracket(int community, Decimal base) {
  const WealthScale& scale = ScaleOf(community);
  const Row& floors = community == 4 ? kBalearsFloors : kFloors;
  int b = 0;
  while (b + 1 < static_cast<int>(floors.size()) && floors[b + 1] <= base) ++b;
  WealthScaleLine line;
  line.floor = floors[b];
  line.floor_quota = scale.quotas[b];
  line.rest = base - floors[b];
  line.rate = scale.rates[b];
  line.rest_quota = Round2(line.rest * line.rate / 100_d);
  return line;
}

bool F_CUOPATRI(int mode, int community, WealthLiquidation& wl, const WealthScaleWriter& write) {
  // The exempt or extra amount enters the base so it lifts the bracket, even though only MBASLIQ
  // is finally taxed.
  const Decimal base = wl.MBASLIQ + wl.MBIENEXTR;
  // Clamped to 0, so a negative base yields a zero bracket and quota.
  wl.scale = WealthScaleBracket(community, Max(base, Decimal()));
  const Decimal quota = wl.scale.floor_quota + wl.scale.rest_quota;
  // Continuing the example with MBASLIQ 150,000.00 and MBIENEXTR 50,000.00: 432.87 / 200,000.00
  // cut to 0.0021 gives MCUOINT 315.00.
  if (wl.MBIENEXTR > Decimal() && base > Decimal()) {
    const Decimal ratio = (quota / base).Truncate(4);
    wl.MCUOINT = Round2(wl.MBASLIQ * ratio);
  } else {
    wl.MCUOINT = quota;
  }
  // wl.scale is set in every mode; the writer is called only in modes 2 and 3 and only when one
  // was given.
  if ((mode == 2 || mode == 3) && write) write(mode, wl.scale);
  return true;
}

}  // namespace tribolex::calc
