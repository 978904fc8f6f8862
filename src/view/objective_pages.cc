// Pages 6 and 7: business and agricultural income in objective estimation,
// two activities a sheet, with the module names and the reduction indices
// of the tax-parameter table RENTABLA.
#include <algorithm>
#include <array>
#include <functional>

#include "shell/tax_parameters.h"
#include "view/pages.h"

namespace tribolex::view {
namespace {

using namespace tribolex::decimal_literals;

// Strips leading and trailing spaces, for example "  0.95 " becomes "0.95". An empty or all-blank
// text gives "".
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Buffer position p holds an activity unless its regime code is blank or "00". Position 2 decides
// whether the right-hand column of a sheet is written.
bool Filled(const shell::ElementBuffers& b, int p) {
  return b.A_REGIM[p] != "  " && b.A_REGIM[p] != "00";
}

// The names of the modules of an activity, 15 characters each.
std::string F_VISMODUL(PageContext& c, const std::string& epigraph) {
  // The epigraph picks the activity's module names out of the rows that TaxParameters reads once
  // per request. The caller cuts the result into 15-character pieces, one per module.
  return shell::ModuleNames(c.TaxParameters(), epigraph);
}

// Units of a module: whole numbers without decimals.
std::string Units(Decimal units) {
  // Zero is blank. A whole number prints without decimals in 7 columns, otherwise with 2 decimals:
  // 3 gives "      3" and 2.5 gives "   2.50".
  if (units.IsZero()) return "";
  return Fixed(units, 7, units == Decimal::FromInt(units.IntegerPart()) ? 0 : 2);
}

// The reduction coefficient of each of the 16 product groups of an
// agricultural activity.
std::array<Decimal, 17> F_VISAGRIC(PageContext& c, const shell::ElementBuffers& b, int p) {
  // Indexed 1 to 16 by product group. Element 0 is never used, so the group number is the index.
  return shell::ReductionCoefficients(c.TaxParameters(), b.A_TEXTO[p]);
}

}  // namespace

// F_CONTAELE gives the number of sheets for the D4 elements of the declarants collected. MPAGCOMP
// only grows, so the page that needs the most sheets sets how many sheets are produced.
void VISURO5(PageContext& c) {
  const int sheets = c.lists.F_CONTAELE(c.MMENUVIS, "D4", 2, "D4");
  c.MPAGCOMP = std::max(c.MPAGCOMP, sheets);
  c.Line();
  // The activity block is drawn only when A_APARTADO[7] is positive and the sheet being produced
  // is within the count. Otherwise 30 label lines are passed over in its place.
  if (c.liq.A_APARTADO[7] > 0 && c.MPAGACTU <= sheets) {
    // Loads the two activities of sheet MPAGACTU into the buffers: position 1 is the left column,
    // position 2 the right.
    c.lists.F_IMPRLIN(c.MMENUVIS, "D4", 2, "D4", c.MPAGACTU);
    const shell::ElementBuffers& b = c.lists.buffers();
    const bool two = Filled(b, 2);
    // Index 0 is empty so that p indexes the names directly. The second activity's names are
    // looked up only when it is filled.
    const std::string names[3] = {"", F_VISMODUL(c, b.Text(1, 28, 6)),
                                  two ? F_VISMODUL(c, b.Text(2, 28, 6)) : ""};
    // Writes activity 1 at the left column and activity 2 at the right column, the second only
    // when it is filled.
    auto pair = [&](int left, int right, const std::function<shell::VisuValue(int p)>& value) {
      c.Also(left, value(1));
      if (two) c.Also(right, value(2));
    };
    auto E = [&b](int p, int f) { return b.E(p, f); };
    // Sums fields 11 to 17, the seven module amounts that the module lines show as field m + 10.
    auto y = [&](int p) {
      Decimal sum;
      for (int f = 11; f <= 17; ++f) sum += E(p, f);
      return sum;
    };
    c.Line();
    pair(27, 62, [&b](int p) { return b.A_DECLA[p]; });
    c.Line();
    pair(27, 62, [&b](int p) { return b.Text(p, 28, 6); });
    c.Line();
    pair(27, 62, [&b](int p) { return std::string(b.Text(p, 60, 1) == "+" ? "COBROS/PAG." : ""); });
    c.Line();
    for (int m = 1; m <= 7; ++m) {
      c.Line();
      for (int p = 1; p <= (two ? 2 : 1); ++p) {
        const int shift = p == 1 ? 0 : 35;
        std::string name = names[p];
        // Padding to 15 × m characters keeps the substring of the m-th piece inside the text. For
        // example, names 30 characters long with m = 3 are padded to 45, and the third piece is
        // blank.
        name.resize(static_cast<size_t>(15 * m), ' ');
        c.Also(10 + shift, name.substr(static_cast<size_t>(15 * m - 15), 15));
        c.Also(26 + shift, Units(E(p, m)));
        // Units come from field m and the amount from field m + 10. The second activity's columns
        // are shifted 35 to the right.
        c.Also(33 + shift, E(p, m + 10));
      }
    }
    auto amounts = [&](const std::function<Decimal(int p)>& value) {
      c.Line();
      pair(33, 68, [&](int p) { return value(p); });
    };
    amounts(y);
    amounts([&](int p) { return E(p, 19); });
    amounts([&](int p) { return E(p, 20); });
    auto net = [&](int p) { return y(p) - E(p, 19) - E(p, 20); };
    amounts(net);
    // End at this break returns at once and leaves the rest of the page unwritten.
    if (c.Wait()) return;
    // On screen only, the label cursor steps back one line so that the net line is written again
    // at the top after the break. Printer and file output do not repeat it.
    if (c.on_screen()) {
      c.labels.Skip(-1);
      amounts(net);
    }
    auto index = [&](const std::function<Decimal(int p)>& value) {
      c.Line();
      pair(38, 73, [&](int p) { return Fixed(value(p), 6, 2); });
    };
    index([&](int p) { return E(p, 18); });
    index([&](int p) { return E(p, 8); });
    index([&](int p) { return E(p, 9); });
    c.Line();
    pair(38, 73, [&](int p) {
      // Net income times indices 18, 8 and 9 is rounded to cents, then times index 10 and rounded
      // again. For example, net 1000 with indices 1, 0.90, 1, 1 gives 900. With field 22 at 950
      // the 1.30 index is shown, because z is non-zero and below field 22.
      const Decimal z = Round2(Round2(net(p) * E(p, 18) * E(p, 8) * E(p, 9)) * E(p, 10));
      return std::string(!z.IsZero() && z < E(p, 22) ? "  1.30" : "");
    });
    index([&](int p) { return E(p, 10); });
    c.Line();
    c.Line();
    // Fields 22, 21, 31, 23 and 27 go one per line in that order. The next line combines them as
    // 22 − 21 − 31 − 23 + 27.
    for (int f : {22, 21, 31, 23, 27}) amounts([&, f](int p) { return E(p, f); });
    amounts([&](int p) { return E(p, 22) - E(p, 21) - E(p, 31) - E(p, 23) + E(p, 27); });
    amounts([&](int p) { return E(p, 26); });
    amounts([&](int p) { return E(p, 30) + E(p, 24); });
  } else {
    c.Skip(30);
  }
  // Loading position 1 of the D4 list puts the totals in position 3 of the buffers. Field 24 there
  // is the reduction, shown together with slot 20, on its own, and as slot 20.
  c.lists.F_VISULIN(c.MMENUVIS, "D4", 1, "D4");
  const Decimal reduction = c.lists.buffers().E(3, 24);
  c.Line(67, c.L(20) + reduction);
  c.Line(67, reduction);
  c.Line(67, c.L(20));
  // End at this last break still sets MCORTAR, which the dispatcher reads after the page.
  if (c.Wait()) return;
}

// Same sheet scheme as page 6, for the D5 agricultural activities, drawn only when A_APARTADO[8]
// is positive.
void VISURO6(PageContext& c) {
  const int sheets = c.lists.F_CONTAELE(c.MMENUVIS, "D5", 2, "D5");
  c.MPAGCOMP = std::max(c.MPAGCOMP, sheets);
  c.Line();
  if (c.liq.A_APARTADO[8] > 0 && c.MPAGACTU <= sheets) {
    c.lists.F_IMPRLIN(c.MMENUVIS, "D5", 2, "D5", c.MPAGACTU);
    const shell::ElementBuffers& b = c.lists.buffers();
    const bool two = Filled(b, 2);
    // Index 0 is empty so that p indexes directly. The second activity's coefficients are read
    // only when it is filled.
    const std::array<Decimal, 17> coef[3] = {
        {}, F_VISAGRIC(c, b, 1), two ? F_VISAGRIC(c, b, 2) : std::array<Decimal, 17>{}};
    auto E = [&b](int p, int f) { return b.E(p, f); };
    auto pair = [&](const std::function<shell::VisuValue(int p)>& value) {
      c.Line();
      c.Also(35, value(1));
      if (two) c.Also(68, value(2));
    };
    pair([&b](int p) { return b.A_DECLA[p]; });
    pair([&b](int p) { return b.Text(p, 28, 1); });
    pair([&b](int p) { return std::string(b.Text(p, 60, 1) == "+" ? "COBROS/PAG." : ""); });
    c.Line();
    // A screen break before the sixteen groups keeps them on one screen.
    if (c.Wait()) return;
    // sums[1] and sums[2] collect each group amount rounded to cents. They are shown at columns 16
    // and 49 after the sixteen groups.
    Decimal sums[3];
    for (int g = 1; g <= 16; ++g) {
      c.Line();
      for (int p = 1; p <= (two ? 2 : 1); ++p) {
        const int shift = p == 1 ? 0 : 33;
        const Decimal k = coef[p][static_cast<size_t>(g)];
        c.Also(16 + shift, E(p, g));
        // The coefficient is printed only for groups with an amount. The reduced amount, rounded
        // to cents, is written for every group, as zero when the group is empty.
        if (!E(p, g).IsZero()) c.Also(29 + shift, Fixed(k, 4, 2));
        c.Also(35 + shift, Round2(E(p, g) * k));
        sums[p] += Round2(E(p, g));
      }
    }
    if (c.Wait()) return;
    c.Line(16, sums[1]);
    c.Also(35, E(1, 18));
    if (two) {
      c.Also(49, sums[2]);
      c.Also(68, E(2, 18));
    }
    c.Line();
    pair([&](int p) { return E(p, 24); });
    pair([&](int p) { return E(p, 19); });
    // Field 18 less fields 24 and 19.
    pair([&](int p) { return E(p, 18) - E(p, 24) - E(p, 19); });
    // The four 4-character texts at positions 35, 39, 43 and 47, one per line.
    for (int from : {35, 39, 43, 47}) pair([&b, from](int p) { return b.Text(p, from, 4); });
    // Parses the 4-character text at position 20. A blank or unparsable text gives zero, which
    // blanks both index lines below.
    auto v = [&b](int p) { return Decimal::Parse(Trimmed(b.Text(p, 20, 4))).value_or(Decimal()); };
    // v = 1 shows 1.00 on both lines, v = 0.80 shows 1.00 then 0.80, and v = 0.95 shows 0.95 then
    // 1.00. Any other non-zero v shows 0.95 and 0.80.
    pair([&](int p) -> shell::VisuValue {
      const Decimal x = v(p);
      if (x.IsZero()) return std::string();
      return std::string(x == 1_d || x == 0.80_d ? "1.00" : "0.95");
    });
    pair([&](int p) -> shell::VisuValue {
      const Decimal x = v(p);
      if (x.IsZero()) return std::string();
      return std::string(x == 1_d || x == 0.95_d ? "1.00" : "0.80");
    });
    pair([&b](int p) { return b.Text(p, 51, 4); });
    pair([&b](int p) { return b.Text(p, 24, 4); });
    if (c.Wait()) return;
    pair([&](int p) { return E(p, 20); });
    pair([&](int p) { return E(p, 17); });
    pair([&](int p) { return E(p, 20) - E(p, 17); });
    pair([&](int p) { return E(p, 29); });
    pair([&](int p) { return E(p, 22); });
    // Field 20 less fields 17, 29 and 22.
    pair([&](int p) { return E(p, 20) - E(p, 17) - E(p, 29) - E(p, 22); });
    pair([&](int p) { return E(p, 26); });
    pair([&](int p) { return E(p, 30) + E(p, 31); });
  } else {
    // With no activity on this sheet, 41 label lines are passed over in place of the block above.
    c.Skip(41);
  }
  c.Line();
  c.Line(67, c.L(21));
  c.lists.F_VISULIN(c.MMENUVIS, "D5", 1, "D5");
  // Field 31 in position 3 after loading the D5 totals is the reduction, shown with slot 22 the
  // same way page 6 shows slot 20.
  const Decimal reduction = c.lists.buffers().E(3, 31);
  c.Line(67, c.L(22) + reduction);
  c.Line(67, reduction);
  c.Line(67, c.L(22));
  if (c.Wait()) return;
}

}  // namespace tribolex::view
