#pragma once

#include <string>
#include <string_view>

namespace tribolex::shell {

// The highest family number handed out so far lives in positions 61-63 of
// TEXTO on RENTEXTO record 1 (3 digits, right-aligned); positions 1-60 hold
// the invoice concepts and are never touched by the counter.

// The counter in `texto`; digits only, 0 when there are none.
int FamilyCounterOf(std::string_view texto);

// `texto` (padded to 63 when shorter) with `number` in positions 61-63.
std::string WithFamilyCounter(std::string texto, int number);

}  // namespace tribolex::shell
