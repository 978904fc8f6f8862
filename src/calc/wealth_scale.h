#pragma once

#include <functional>

#include "calc/liquidation.h"
#include "store/decimal.h"

namespace tribolex::calc {

// The wealth scale of community `community` (1..17; any other code, 0
// included, is the state scale) applied to `base`: the bracket whose floor
// is the highest not above `base` (a base equal to a floor takes the bracket
// that starts there), with the quota at the floor as stored and the quota
// on the rest rounded to cents.
WealthScaleLine WealthScaleBracket(int community, Decimal base);

// Where F_CUOPATRI writes the scale lines in modes 2 (screen) and 3
// (printer): the quota page's writer.
using WealthScaleWriter = std::function<void(int mode, const WealthScaleLine&)>;

// F_CUOPATRI: the scale of `community` on B = MBASLIQ + MBIENEXTR sets
// wl.scale and MCUOINT. Without MBIENEXTR the quota is the scale's quota of
// B; with it, MBASLIQ is taxed at the average rate of B, cut (not rounded) to
// four decimals of the ratio. Mode 1 computes only; modes 2 and 3 also hand
// the bracket to `write`. Returns true.
bool F_CUOPATRI(int mode, int community, WealthLiquidation& wl,
                const WealthScaleWriter& write = {});

}  // namespace tribolex::calc
