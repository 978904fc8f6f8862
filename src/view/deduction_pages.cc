// Pages 18 to 21: deductions for the dwelling and donations, the other state
// deductions, the business incentives carried forward and the regional
// deductions.
#include <algorithm>
#include <functional>

#include "view/pages.h"

namespace tribolex::view {
namespace {

using namespace tribolex::decimal_literals;

// x split in two columns: half(x) at 49 and the rest at 66.
void Halves(PageContext& c, Decimal x) {
  // The second column takes x - Half(x), so the two columns always add up to x, whatever rounding
  // Half uses.
  c.Also(49, Half(x));
  c.Also(66, x - Half(x));
}

std::string Trimmed(const std::string& text) {
  // Only spaces are trimmed. A text that is empty or all spaces gives "", and "  AB " gives "AB".
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A tax number of a donation or deposit: its characters right-aligned in
// nine places with leading zeros ("B1234567" is "0B1234567").
std::string NineWide(const std::string& text) {
  std::string t = Trimmed(text);
  // A number of nine characters or more is returned unchanged.
  if (t.size() < 9) t.insert(0, 9 - t.size(), '0');
  return t;
}

// The "OD" items summed (E3) and the first six "OD" items.
struct Donations {
  // Both readings are copied into values, so they stay available together once buffers() is read
  // again.
  shell::ElementBuffers sum, six;
};
Donations ReadDonations(PageContext& c) {
  Donations d;
  c.lists.F_VISULIN(c.MMENUVIS, "OD", 1, "OD");
  d.sum = c.lists.buffers();
  c.lists.F_VISULIN(c.MMENUVIS, "OD", 6, "OD");
  d.six = c.lists.buffers();
  return d;
}

}  // namespace

void VISURO17(PageContext& c) {
  const Donations d = ReadDonations(c);
  auto E3 = [&d](int f) { return d.sum.E(3, f); };
  // Looks at items 1 to 6, skipping blank regimes, and returns the first one that passes the test.
  // Returning 0 when none passes makes the if below false.
  auto first = [&d](const std::function<bool(int)>& test) {
    for (int k = 1; k <= 6; ++k) {
      if (d.six.A_REGIM[k] != "  " && test(k)) return k;
    }
    return 0;
  };
  c.Line();
  c.Line();
  c.Line(32, shell::F_BAS_DE(E3(2), c.L(122), 0.15_d));
  Halves(c, c.L(122));
  // With no qualifying item, two blank lines replace its two lines, so the layout below stays in
  // place.
  if (const int k = first([&d](int k) { return d.six.E(k, 2) > 0_d; })) {
    c.Line(23, d.six.Text(k, 13, 8));
    c.Line(10, Fixed(d.six.E(k, 29), 6, 2));
    c.Also(24, d.six.Text(k, 31, 20));
  } else {
    c.Line();
    c.Line();
  }
  c.Line(32, shell::F_BAS_DE(E3(3), c.L(124), 0.15_d));
  Halves(c, c.L(124));
  c.Line(32, shell::F_BAS_DE(E3(4), c.L(59), 0.15_d));
  Halves(c, c.L(59));
  if (const int k = first([&d](int k) {
        // The item needs a tax number that is not blank and a positive sum of fields 2 to 4.
        return Trimmed(d.six.Text(k, 21, 10)) != "" &&
               d.six.E(k, 2) + d.six.E(k, 3) + d.six.E(k, 4) > 0_d;
      })) {
    c.Line(32, d.six.E(k, 30));
    c.Line(32, NineWide(d.six.Text(k, 21, 10)));
  } else {
    c.Line();
    c.Line();
  }
  c.Line();
  c.Line(32, shell::F_BAS_DE(E3(1), c.L(135), 0.20_d));
  Halves(c, c.L(135));
  c.Line();
  c.Line();
  c.Line();
  Halves(c, c.L(122) + c.L(124) + c.L(59) + c.L(135));
  if (c.Wait()) return;

  c.Line();
  c.Line();
  int shown = 0;
  // At most two items with a positive field 5 are listed, and the loop after this one pads to
  // exactly two lines.
  for (int k = 1; k <= 6 && shown < 2; ++k) {
    if (d.six.A_REGIM[k] == "  " || d.six.E(k, 5) <= 0_d) continue;
    c.Line(21, d.six.E(k, 5));
    c.Also(40, NineWide(d.six.Text(k, 21, 10)));
    ++shown;
  }
  for (; shown < 2; ++shown) c.Line();
  c.Line(21, E3(5));
  c.Also(49, shell::F_BAS_DE(E3(5), c.L(60), 0.20_d));
  c.Also(66, c.L(60));
  c.Line();
  c.Line();
  shown = 0;
  for (int k = 1; k <= 6 && shown < 2; ++k) {
    if (d.six.A_REGIM[k] == "  " || d.six.E(k, 6) <= 0_d) continue;
    const std::string nif = Trimmed(d.six.Text(k, 21, 10));
    // Without a tax number, the item's own text from 1 to 12 is shown one column further left.
    if (!nif.empty()) {
      c.Line(20, NineWide(nif));
    } else {
      c.Line(15, Trimmed(d.six.Text(k, 1, 12)));
    }
    c.Also(37, d.six.E(k, 30));
    ++shown;
  }
  for (; shown < 2; ++shown) c.Line();
  c.Line(15, shell::F_BAS_DE(E3(6), c.L(48), 0.1005_d));
  c.Also(32, c.L(48));
  Halves(c, c.L(48));
  c.Line();
  if (c.Wait()) return;
}

void VISURO18(PageContext& c) {
  const Donations d = ReadDonations(c);
  auto E3 = [&d](int f) { return d.sum.E(3, f); };
  c.Line();
  c.Line();
  c.Line();
  c.Line(35, E3(12));
  c.Also(67, c.L(67));
  c.Line();
  c.Line(35, E3(13));
  c.Also(67, c.L(68));
  c.Line(35, E3(10));
  c.Also(47, shell::F_BAS_DE(E3(10), c.L(115), 0.10_d));
  c.Also(67, c.L(115));
  c.Line(35, E3(11));
  c.Also(47, shell::F_BAS_DE(E3(11), c.L(49), 0.20_d));
  c.Also(67, c.L(49));
  c.Line();
  c.Line();
  Halves(c, c.L(67) + c.L(68) + c.L(115) + c.L(49));
  c.Line();
  c.Line();
  c.Line();
  c.Line(35, E3(9));
  c.Also(47, shell::F_BAS_DE(E3(9), c.L(62), 0.15_d));
  c.Also(67, c.L(62));
  c.Line();
  c.Line();
  Halves(c, c.L(62));
  c.Line();
  if (c.Wait()) return;

  // Skip(5) matches the five Line() calls of this block, because Halves only adds to the current
  // line.
  if (!c.L(72).IsZero()) {
    c.Line();
    c.Line(66, c.L(72));
    c.Line();
    c.Line();
    Halves(c, c.L(72));
    c.Line();
    if (c.Wait()) return;
  } else {
    c.Skip(5);
  }
  if (c.liq.A_APARTADO[32] > 0 && !c.L(61).IsZero()) {
    int last = 0;
    // last ends as the highest used item with a positive field 8, since each later match
    // overwrites it.
    for (int k = 1; k <= 6; ++k) {
      if (d.six.A_REGIM[k] != "  " && d.six.E(k, 8) > 0_d) last = k;
    }
    c.Line();
    c.Line();
    c.Line(66, c.L(61));
    if (last > 0) {
      c.Also(32, d.six.E(last, 30));
      c.Also(49, d.six.E(last, 8));
    }
    c.Line();
    if (c.Wait()) return;
  } else {
    c.Skip(4);
  }
  // Skip(8) matches the eight lines of this block: three, then three from the loop, then two.
  if (c.liq.A_APARTADO[31] > 0 && !c.L(116).IsZero()) {
    c.lists.F_VISULIN(c.MMENUVIS, "M5", 1, "M5");
    const shell::ElementBuffers& m = c.lists.buffers();
    auto M = [&m](int f) { return m.E(3, f); };
    c.Line();
    c.Line();
    c.Line(37, M(20));
    c.Also(49, M(25));
    for (int f = 21; f <= 23; ++f) {
      c.Line(37, M(f));
      c.Also(49, M(f + 5));
      // The third column is field f less field f + 5. Example: 21 less 26.
      c.Also(66, M(f) - M(f + 5));
    }
    c.Line(49, M(29));
    c.Line(66, c.L(116));
    if (c.Wait()) return;
  } else {
    c.Skip(8);
  }
}

namespace {

// One deduction kind: the pending balance, the part applied and the rest.
void Kind(PageContext& c, int n) {
  const Decimal pending = c.liq.A_DED_SDO[n], applied = c.liq.A_DED_APL[n];
  c.Line(42, pending);
  c.Also(54, applied);
  // The rest is the pending balance less the part applied. Example: 300 pending with 120 applied
  // prints 180.
  c.Also(66, pending - applied);
}

void KindSums(PageContext& c, int from, int to) {
  Decimal pending, applied;
  for (int n = from; n <= to; ++n) {
    pending += c.liq.A_DED_SDO[n];
    applied += c.liq.A_DED_APL[n];
  }
  c.Line(42, pending);
  c.Also(54, applied);
  c.Also(66, pending - applied);
}

}  // namespace

void VISURO19(PageContext& c) {
  // The page prints nothing at all unless section 30 or 31 has entries.
  if (c.liq.A_APARTADO[30] <= 0 && c.liq.A_APARTADO[31] <= 0) return;
  const auto& sdo = c.liq.A_DED_SDO;
  for (int i = 0; i < 5; ++i) c.Line();
  Kind(c, 1);
  Kind(c, 2);
  c.Line();
  // Kind 4 prints before kind 3.
  for (int n : {4, 3, 5, 6, 7}) Kind(c, n);
  if (c.Wait()) return;
  c.Line();
  for (int n = 8; n <= 22; ++n) Kind(c, n);
  if (c.Wait()) return;
  for (int n = 23; n <= 37; ++n) Kind(c, n);
  if (c.Wait()) return;
  for (int n = 38; n <= 52; ++n) Kind(c, n);
  if (c.Wait()) return;
  for (int n = 53; n <= 63; ++n) Kind(c, n);
  // The total row covers kinds 1 to 63, including those printed in a different order.
  KindSums(c, 1, 63);
  for (int i = 0; i < 3; ++i) c.Line();
  // Entries 64 to 69 print as three pairs: 66 and 67 at column 20, 64 and 65 at 43, 68 and 69 at
  // 66.
  c.Line(20, sdo[66]);
  c.Also(43, sdo[64]);
  c.Also(66, sdo[68]);
  c.Line(20, sdo[67]);
  c.Also(43, sdo[65]);
  c.Also(66, sdo[69]);
  c.Line(66, c.L(158));
  c.Line();
  if (c.Wait()) return;
  c.Line();
  c.Line();
  Kind(c, 71);
  Kind(c, 72);
  c.Line();
  for (int n : {74, 73, 75, 76, 77}) Kind(c, n);
  KindSums(c, 71, 77);
  if (c.Wait()) return;
  const Decimal total = c.L(63) + c.L(64) + c.L(158);
  c.Line();
  c.Line();
  c.Line(66, total);
  c.Line();
  c.Line(50, Half(total));
  c.Also(66, total - Half(total));
  c.Line();
  if (c.Wait()) return;
}

namespace {

// The segment of each region in the block: its title record and the number
// of amount lines after it.
struct RegionSegment {
  int region, title, amounts;
};
// Regions 14 and 15 have no entry, so for them and for any other unlisted region only the sum line
// prints.
constexpr RegionSegment kRegions[] = {
    {1, 2, 15},    {2, 18, 17},   {3, 36, 15},  {4, 52, 11},  {5, 64, 16},
    {6, 81, 9},    {7, 92, 13},   {8, 106, 20}, {9, 127, 11}, {10, 139, 12},
    {11, 152, 13}, {12, 166, 11}, {13, 178, 9}, {16, 188, 7}, {17, 196, 26},
};

}  // namespace

void VISURO20(PageContext& c) {
  // The page is left out only when section 34 is empty and both L(89) and L(90) are zero.
  if (c.liq.A_APARTADO[34] <= 0 && c.L(89).IsZero() && c.L(90).IsZero()) return;
  c.lists.F_VISULIN(c.MMENUVIS, "DA", 1, "DA");
  const shell::ElementBuffers& b = c.lists.buffers();
  c.Line();
  const RegionSegment* segment = nullptr;
  for (const RegionSegment& r : kRegions) {
    if (r.region == c.liq.MCOMUNIDAD) segment = &r;
  }
  if (segment != nullptr) {
    // F_VISU receives the segment's title record less one.
    c.visu.F_VISU(segment->title - 1, 1, 0, Decimal());
    for (int n = 1; n <= segment->amounts; ++n) {
      // Only regions with 17 or more amounts (2, 8 and 17) pause before amount 17.
      if (n == 17 && c.Wait()) return;
      c.Line(67, b.E(3, n));
    }
    // Regions 5 and 6 end with one amount more on a line of its own.
    if (segment->region == 5 || segment->region == 6) {
      // Example: region 5 adds field 17 and region 6 adds field 10.
      c.visu.F_VISU(0, 1, 50, b.E(3, segment->amounts + 1));
    }
  }
  shell::RunState& run = c.p.run();
  // Only on screen, the line below MLIN is blanked from column 1 to 78 before the sum line is
  // written.
  if (c.on_screen()) c.p.screen.Blank(run.MLIN + 1, 1, run.MLIN + 1, 78);
  c.visu.F_VISU(0, 1, 56, std::string("SUMA [519]"));
  c.Also(67, c.L(90));
  if (c.Wait()) return;
}

}  // namespace tribolex::view
