// Pages 14 to 16 and the three pages of the liquidation summary: slots of
// the liquidation written over their label lines.
#include <algorithm>
#include <tuple>
#include <utility>

#include "view/pages.h"

namespace tribolex::view {
namespace {

using namespace tribolex::decimal_literals;

// x split in two columns: half(x) at 49 and the rest at 66.
void Halves(PageContext& c, Decimal x) {
  // The right column gets the remainder, not a second half, so the two columns always add up to x,
  // whichever way Half rounds the odd cent.
  c.Line(49, Half(x));
  c.Also(66, x - Half(x));
}

// The two columns of one line: `left` at 49 and `right` at 66.
void Pair(PageContext& c, Decimal left, Decimal right) {
  c.Line(49, left);
  c.Also(66, right);
}

// A rate printed with two decimals in `width` columns.
std::string Rate(Decimal rate, int width) { return Fixed(rate, width, 2); }

// Slot and column pairs written one per line.
struct At {
  int slot, col;
};
// Each pair names its own column, which lets consecutive lines alternate between columns 61 and
// 66.
void Each(PageContext& c, std::initializer_list<At> lines) {
  for (const At& a : lines) c.Line(a.col, c.L(a.slot));
}

// Tax due by the state and the region after the deductions, and the
// savings parts, as pages 15 and the summary add them.
Decimal StateGross(const PageContext& c) { return c.L(51) + c.L(53) - c.L(26); }
// Region counterpart of StateGross: slots 52 + 54 − 36.
Decimal RegionGross(const PageContext& c) { return c.L(52) + c.L(54) - c.L(36); }
// The state side takes slots 134, 136 and 137 plus the rounded half of slots 76 and 77.
Decimal StateHalves(const PageContext& c) {
  return c.L(134) + c.L(136) + c.L(137) + Half(c.L(76)) + Half(c.L(77));
}
// The region gets the rest of slots 76 and 77 after the state half. So StateHalves + RegionHalves
// equals 134 + 133 + 136 + 137 + 76 + 77 + 138 + 139, the total that page 15 writes at its end.
Decimal RegionHalves(const PageContext& c) {
  return c.L(133) + c.L(76) - Half(c.L(76)) + c.L(77) - Half(c.L(77)) + c.L(138) + c.L(139);
}

}  // namespace

void VISURO13(PageContext& c) {
  c.Line();
  // Four state/region pairs, followed by the line of their sums.
  for (auto [left, right] : {std::pair{40, 43}, {41, 176}, {44, 201}, {45, 202}}) {
    Pair(c, c.L(left), c.L(right));
  }
  Pair(c, c.L(40) + c.L(41) + c.L(44) + c.L(45), c.L(43) + c.L(176) + c.L(201) + c.L(202));
  Pair(c, c.L(118), c.L(177));
  Pair(c, c.L(119), c.L(178));
  c.Line();
  c.Line();
  // Slots 105 and 24 at column 66, one per line.
  c.Slots(66, {105, 24});
  if (c.Wait()) return;
}

void VISURO14(PageContext& c) {
  c.Line();
  c.Line();
  // Gross tax of the state and the region, then the deductions (slots 26 and 36), then the
  // difference.
  Pair(c, c.L(51) + c.L(53), c.L(52) + c.L(54));
  Pair(c, c.L(26), c.L(36));
  Pair(c, StateGross(c), RegionGross(c));
  c.Line(49, Rate(c.liq.MTIPMEDA, 5));
  c.Also(66, Rate(c.liq.MTIPMEDB, 5));
  c.Line();
  Pair(c, c.L(55), c.L(56));
  Pair(c, c.L(179), c.L(180));
  Pair(c, c.L(55) - c.L(179), c.L(56) - c.L(180));
  // The savings tax as a percentage of slot 39, rounded to cents, and zero unless slot 39 is
  // positive. For example, a tax of 1900 on 10000 gives 19.00.
  auto savings_rate = [&](Decimal tax) {
    return c.L(39) > 0_d ? Round2(tax * 100_d / c.L(39)) : Decimal();
  };
  c.Line(49, Rate(savings_rate(c.L(55) - c.L(179)), 5));
  c.Also(66, Rate(savings_rate(c.L(56) - c.L(180)), 5));
  c.Line();
  Pair(c, StateGross(c) + c.L(55) - c.L(179), RegionGross(c) + c.L(56) - c.L(180));
  c.Line();
  if (c.Wait()) return;

  c.Line();
  Halves(c, c.L(122) + c.L(124) + c.L(59) + c.L(135));
  // Slot 60 goes in the state column only, not split by Halves.
  c.Line(49, c.L(60));
  Halves(c, c.L(62));
  Halves(c, c.L(67) + c.L(68) + c.L(115) + c.L(49));
  c.Line();
  Halves(c, c.L(63) + c.L(64) + c.L(158));
  for (int slot : {116, 117, 72, 48}) Halves(c, c.L(slot));
  c.Line(49, c.L(61));
  c.Line();
  c.Line(66, c.L(89) + c.L(90));
  c.Line();
  Pair(c, c.L(134), c.L(133));
  if (c.Wait()) return;

  c.Line();
  c.Slots(49, {136, 137});
  Halves(c, c.L(76));
  Halves(c, c.L(77));
  c.Slots(66, {138, 139});
  c.Line();
  Pair(c, StateHalves(c), RegionHalves(c));
  if (c.Wait()) return;

  c.Line();
  // Equals StateHalves + RegionHalves, written as one amount.
  c.Line(66, c.L(134) + c.L(133) + c.L(136) + c.L(137) + c.L(76) + c.L(77) + c.L(138) + c.L(139));
  c.Slots(66, {75, 140, 112, 168, 78});
  c.Line();
  if (c.Wait()) return;
}

void VISURO15(PageContext& c) {
  c.Line(66, c.L(78));
  c.Line();
  c.Slots(66, {79, 80, 81, 82, 160, 85, 113, 84, 83, 151, 171, 87, 88});
  if (c.Wait()) return;
  // On screen, slot 88 is written again at the top after the break. The Each list then continues
  // from it.
  c.Repeat(66, c.L(88));
  Each(c, {{155, 61},
           {159, 66},
           {210, 61},
           {211, 66},
           {218, 66},
           {212, 61},
           {213, 66},
           {219, 66},
           {214, 61},
           {215, 66},
           {216, 61},
           {217, 66},
           {220, 66}});
  if (c.Wait()) return;
  c.Repeat(66, c.L(220));
  const Decimal adjust = c.L(143);
  c.Line();
  // A positive adjustment in slot 143 is written at 49 and a negative one as its magnitude at 66
  // on the next line. A zero adjustment leaves both lines and the result line blank.
  c.Line(49, adjust > 0_d ? adjust : Decimal());
  c.Line(66, adjust < 0_d ? -adjust : Decimal());
  c.Line(66, adjust.IsZero() ? Decimal() : c.L(220) - adjust);
  // MDECLAR "0" selects record 0, the couple. With no such record, ceuta stays false.
  const store::Record* own = c.family.Declarant(c.MDECLAR[0] - '0');
  const bool ceuta = own != nullptr && own->GetText("DECLACEU") != " ";
  // The four-line block is written only when ceuta is false and MCOMUNIDAD is below 18. Otherwise
  // its 4 label lines are skipped.
  if (!ceuta && c.liq.MCOMUNIDAD < 18) {
    const Decimal x = RegionHalves(c);
    // Half of slots 70 + 75 + 140 + 142, rounded to cents. The last line is x − y floored at zero:
    // x 300 and y 500 give 0.
    const Decimal y = Round2((c.L(70) + c.L(75) + c.L(140) + c.L(142)) * 0.50_d);
    c.Line();
    c.Line(66, x);
    c.Line(49, y);
    c.Line(66, std::max(x - y, Decimal()));
  } else {
    c.Skip(4);
  }
  if (c.Wait()) return;
}

void VISUROL1(PageContext& c) {
  c.Line();
  c.Line();
  c.Slots(34, {1, 2, 3, 167, 166});
  c.Slots(50, {4, 5});
  c.Line(50, c.L(153) + c.L(7) + c.L(156) + c.L(157) + c.L(47));
  c.Line(66, c.L(6));
  c.Line(34, c.L(10));
  c.Line(50, c.L(10) - c.L(11));
  c.Line(66, c.L(11));
  c.Line(34, c.L(12));
  c.Line(50, c.L(12) - c.L(13));
  c.Line(66, c.L(13));
  if (c.Wait()) return;

  c.Line(66, c.L(101));
  c.Line(34, c.L(102));
  c.Line(50, c.L(102) - c.L(103));
  c.Slots(66, {103, 15, 20});
  c.Line(34, c.L(21));
  c.Also(66, c.L(22));
  c.Slots(66, {16, 161, 17, 18, 23, 120, 111, 114});
  if (c.Wait()) return;

  c.Line();
  c.Slots(34, {42, 30, 148, 31, 165, 32, 149});
  c.Line(50, c.L(42) + c.L(30) + c.L(148) + c.L(31) + c.L(165) + c.L(32) + c.L(149));
  if (c.Wait()) return;

  c.Line();
  // Slot 27 is shown only when positive, otherwise blank.
  c.Line(66, c.L(27) > 0_d ? c.L(27) : Decimal());
  c.Line(50, c.L(197));
  c.Line(66, c.L(25));
  c.Line(50, c.L(199) + c.L(198));
  c.Line(66, c.L(28));
  c.Line(50, c.L(29) + c.L(30) + c.L(148) + c.L(31) + c.L(165) + c.L(169) + c.L(149));
  c.Line(66, c.L(33));
  c.Line(50, c.L(150));
  c.Line(66, c.L(34));  // 0475, the base taxed: never negative
  c.Line();
  c.Line(66, c.L(35));
  c.Line(50, c.L(184) + c.L(147) + c.L(187) + c.L(189));
  // Slots 11 + 161 + 183, floored at zero.
  c.Line(66, std::max(c.L(11) + c.L(161) + c.L(183), Decimal()));
  c.Line(50, c.L(192) + c.L(174) + c.L(188) + c.L(190));
  c.Line(66, c.L(37));
  c.Line(50, c.L(38) + c.L(170));
  c.Line(66, c.L(39));
  if (c.Wait()) return;
}

namespace {

// Lines of one scale part of the second summary page: the base, the part
// of it in the scale and the rate, or nothing for an assigned base.
void ScaleLines(PageContext& c, Decimal base, int scaled, int quota, int rate, Decimal rest) {
  // When slot 105 is positive, the three scale lines are skipped, as in the loop of the first part
  // of page L2.
  if (c.L(105) > 0_d) {
    c.Skip(3);
    return;
  }
  c.Line(30, base);
  c.Line(30, c.L(scaled));
  c.Also(50, c.L(quota));
  c.Line(30, base - c.L(scaled));
  // Rate slots hold fractions, multiplied by 100 for display: 0.19 prints as "19.00".
  c.Also(44, Rate(c.L(rate) * 100_d, 5));
  c.Also(50, rest);
}

}  // namespace

void VISUROL2(PageContext& c) {
  c.Line();
  c.Line(50, c.L(118));
  c.Also(67, c.L(177));
  c.Line(50, c.L(119));
  c.Also(67, c.L(178));
  c.Line();
  c.Line(50, c.L(105));
  c.Line();
  c.Line(50, c.L(24));
  c.Line(50, c.L(34) + c.L(105));
  c.Line();
  // Two passes: the state (quota 97, rate 99, result 51) and the region (98, 100, 52). The blank
  // line follows only the state pass.
  for (auto [quota, rate, slot] : {std::tuple{97, 99, 51}, {98, 100, 52}}) {
    if (c.L(105) > 0_d) {
      c.Skip(3);
    } else {
      c.Line(30, c.L(24));
      c.Line(50, c.L(quota));
      c.Line(44, Rate(c.L(rate) * 100_d, 5));
      c.Also(50, c.L(slot) - c.L(quota));
    }
    c.Line(66, c.L(slot));
    if (slot == 51) c.Line();
  }
  if (c.Wait()) return;

  c.Line();
  // The state scale part with remainder 53 − 107. The region part with 54 − 108 follows two lines
  // later.
  ScaleLines(c, c.L(34), 96, 107, 109, c.L(53) - c.L(107));
  c.Line(66, c.L(53));
  c.Line();
  ScaleLines(c, c.L(34), 106, 108, 110, c.L(54) - c.L(108));
  c.Slots(66, {54, 26, 36});
  c.Line(66, StateGross(c));
  c.Line(66, RegionGross(c));
  c.Line(66, StateGross(c) + RegionGross(c));
  // The average rates are printed 6 wide here, against 5 on page 15.
  c.Line(44, Rate(c.liq.MTIPMEDA, 6));
  c.Line(44, Rate(c.liq.MTIPMEDB, 6));
  if (c.Wait()) return;

  c.Line();
  c.Line();
  // Slot 39 less slot 119 for the state and less slot 178 for the region, each beside its savings
  // tax.
  c.Line(32, c.L(39) - c.L(119));
  c.Also(66, c.L(55) - c.L(179));
  c.Line(32, c.L(39) - c.L(178));
  c.Also(66, c.L(56) - c.L(180));
  c.Line();
  c.Line(66, StateGross(c) + c.L(55) - c.L(179));
  c.Line(66, RegionGross(c) + c.L(56) - c.L(180));
  c.Line(66, c.L(50));
  c.Line();
  if (c.Wait()) return;

  c.Line();
  c.Line(66, c.L(122) + c.L(124) + c.L(59) + c.L(60) + c.L(135));
  c.Line(66, c.L(62));
  c.Line(66, c.L(67) + c.L(68) + c.L(115) + c.L(49));
  c.Line(66, c.L(63) + c.L(64) + c.L(158));
  c.Slots(66, {116, 117, 72, 48});
  c.Slots(47, {65, 61});
  c.Line(66, c.L(73));
  c.Line();
  c.Line(66, c.L(90));
  c.Line();
  c.Slots(66, {134, 133, 74});
  if (c.Wait()) return;
}

void VISUROL3(PageContext& c) {
  c.Line();
  c.Slots(66, {134, 133, 74, 136, 137, 76, 77, 138, 139});
  c.Line(66, StateHalves(c));
  c.Line(66, RegionHalves(c));
  // Uses slot 74 where StateHalves and RegionHalves use slots 134 and 133 separately.
  c.Line(66, c.L(74) + c.L(136) + c.L(137) + c.L(76) + c.L(77) + c.L(138) + c.L(139));
  if (c.Wait()) return;
  c.Slots(50, {75, 140, 112, 168});
  c.Line(66, c.L(78));
  if (c.Wait()) return;
  c.Line();
  c.Slots(66, {79, 80, 81, 82, 83, 160, 85, 113, 84, 151, 171, 87});
  if (c.Wait()) return;
  Each(c, {{88, 66},
           {155, 61},
           {159, 66},
           {210, 61},
           {211, 66},
           {218, 66},
           {212, 61},
           {213, 66},
           {219, 66},
           {214, 61},
           {215, 66},
           {216, 61},
           {217, 66},
           {220, 66}});
  const Decimal adjust = c.L(143);
  c.Line(50, adjust > 0_d ? adjust : Decimal());
  c.Line(66, adjust < 0_d ? -adjust : Decimal());
  // Unlike page 16, the result line is written even when the adjustment is zero, as slot 220
  // itself.
  c.Line(66, c.L(220) - adjust);
  if (c.Wait()) return;
}

}  // namespace tribolex::view
