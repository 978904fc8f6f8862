// Page 5: business income in direct estimation, three activities a sheet.
#include <algorithm>
#include <functional>

#include "view/pages.h"

namespace tribolex::view {
namespace {

using namespace tribolex::decimal_literals;

// Columns of the three activity positions of a sheet: position p prints at kColumns[p - 1], so 40,
// 52 and 67.
constexpr int kColumns[] = {40, 52, 67};

// Any code other than '1' to '5', a blank included, gives an empty label, so the line stays blank
// for that activity.
std::string ActivityType(char c) {
  switch (c) {
    case '1':
      return "MERCANTIL";
    case '2':
      return "AGRIC.GANA.";
    case '3':
      return "NO MERCANT.";
    case '4':
      return "ARTIS.DEPO.";
    case '5':
      return "O.PROFES.";
    default:
      return "";
  }
}

}  // namespace

void VISURO4(PageContext& c) {
  const int sheets = c.lists.F_CONTAELE(c.MMENUVIS, "D", 3, "D1D2");
  // MPAGCOMP only grows here, so it ends as the largest sheet count of the pages drawn.
  c.MPAGCOMP = std::max(c.MPAGCOMP, sheets);
  c.lists.F_IMPRLIN(c.MMENUVIS, "D", 3, "D1D2", c.MPAGACTU);
  const shell::ElementBuffers& b = c.lists.buffers();
  c.Line();
  // Past the last sheet, the page prints only the blank line above and no activity lines.
  if (c.MPAGACTU > sheets) return;
  // Only positions in regime D1 or D2 get a value; other positions leave their column blank on
  // every line.
  auto filled = [&b](int p) { return b.A_REGIM[p] == "D1" || b.A_REGIM[p] == "D2"; };
  // One value per activity of the sheet on the current line.
  auto each = [&](const std::function<shell::VisuValue(int p)>& value) {
    for (int p = 1; p <= 3; ++p) {
      if (filled(p)) c.Also(kColumns[p - 1], value(p));
    }
  };
  auto line = [&](const std::function<shell::VisuValue(int p)>& value) {
    c.Line();
    each(value);
  };
  auto field = [&](int f) { line([&b, f](int p) { return b.E(p, f); }); };
  auto normal = [&b](int p) { return b.A_REGIM[p] == "D1"; };
  auto income = [&b](int p) { return b.E(p, 1) + b.E(p, 2) + b.E(p, 3) + b.E(p, 31); };
  auto expenses = [&](int p) {
    Decimal sum;
    // The three last expense fields depend on the mode, so the total matches the three lines
    // printed by the loop further down. Example: normal mode sums 5..16 and 18..20; simplified
    // mode sums 5..16 and 17..19.
    for (int f = 5; f <= 16; ++f) sum += b.E(p, f);
    // The last three expense fields: 18 to 20 in the normal mode, else 17 to 19.
    const int from = normal(p) ? 18 : 17;
    for (int f = from; f < from + 3; ++f) sum += b.E(p, f);
    return sum;
  };
  c.Line();
  line([&b](int p) { return b.A_DECLA[p]; });
  line([&b](int p) { return ActivityType(b.Text(p, 60, 1)[0]); });
  line([&](int p) { return std::string(normal(p) ? "NORMAL" : "SIMPLIFICADA"); });
  line([&b](int p) { return b.Text(p, 28, 6); });
  line([&b](int p) { return std::string(b.Text(p, 59, 1) == "+" ? "COBROS/PAG." : ""); });
  c.Line();
  for (int f : {1, 2, 3, 31}) field(f);
  line([&](int p) { return income(p); });
  // A true Wait() ends the page at this point; every later Wait() does the same.
  if (c.Wait()) return;
  c.Line();
  for (int f = 5; f <= 16; ++f) field(f);
  for (int k = 0; k < 3; ++k) {
    // k is read by reference, which holds because line() calls the lambda at once, inside this
    // loop step.
    line([&](int p) { return b.E(p, (normal(p) ? 18 : 17) + k); });
  }
  line([&](int p) { return expenses(p); });
  if (c.Wait()) return;
  // Field 17 is shown only in normal mode, and field 21 only in simplified mode, on the lines
  // after it. The other mode gets a zero value in each case.
  line([&](int p) { return normal(p) ? b.E(p, 17) : Decimal(); });
  line([&](int p) { return normal(p) ? expenses(p) + b.E(p, 17) : Decimal(); });
  line([&](int p) { return normal(p) ? Decimal() : income(p) - expenses(p); });
  line([&](int p) { return normal(p) ? Decimal() : b.E(p, 21); });
  line([&](int p) { return normal(p) ? Decimal() : expenses(p) + b.E(p, 21); });
  // Example: normal mode with income 1000, expenses 300 and field 17 of 50 gives 650. Simplified
  // mode with field 21 of 40 gives 660.
  line([&](int p) { return income(p) - expenses(p) - (normal(p) ? b.E(p, 17) : b.E(p, 21)); });
  for (int f : {26, 24, 23, 29, 30}) field(f);
  c.Line(67, c.L(15));
  if (c.Wait()) return;
}

}  // namespace tribolex::view
