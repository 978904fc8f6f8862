/*
 * Member bodies of PageContext and the number formatting the pages share. Screen breaks latch End
 * in MCORTAR, a line can be repeated after a break, the tax-parameter rows are read once and
 * cached, and amounts are rendered at a fixed width.
 */
#include "view/page_context.h"

#include "shell/data_tables.h"
#include "shell/field_routines.h"
#include "shell/tax_parameters.h"

namespace tribolex::view {

using namespace tribolex::decimal_literals;

bool PageContext::Wait() {
  // MCORTAR latches: once F_CORTAR has answered "SI", every later break of the request returns
  // true, whatever F_CORTAR answers then.
  if (shell::F_CORTAR(p.screen) == "SI") MCORTAR = "SI";
  return MCORTAR == "SI";
}

void PageContext::Repeat(int col, const shell::VisuValue& value) {
  if (!on_screen()) return;
  labels.Skip(-1);
  Line(col, value);
}

const std::vector<store::Record>& PageContext::TaxParameters() {
  if (!tax_parameters) {
    // Slot tabla is selected only to read the rows, and slot lista is selected again afterwards. A
    // failed read caches an empty vector, so the read is not retried.
    store::Area& tabla = p.areas.Select(shell::kSlotTabla);
    auto rows = shell::ReadTaxParameters(tabla.table());
    p.areas.Select(shell::kSlotLista);
    tax_parameters = rows.ok() ? std::move(*rows) : std::vector<store::Record>();
  }
  return *tax_parameters;
}

Decimal Half(Decimal x) { return Round2(x * 0.50_d); }

std::string Fixed(Decimal value, int width, int decimals) {
  // Rounds half away from zero first, then pads on the left. A text longer than `width` becomes
  // all asterisks, for example 12345.67 at width 6 gives "******".
  const Decimal rounded = value.RoundHalfAwayFromZero(decimals);
  std::string text = rounded.ToString(decimals);
  if (static_cast<int>(text.size()) > width) return std::string(static_cast<size_t>(width), '*');
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

// Zero gives blank. Any value of 10 or more no longer fits one column and comes out as "*".
std::string Digit(Decimal value) {
  if (value.IsZero()) return "";
  return Fixed(value, 1, 0);
}

}  // namespace tribolex::view
