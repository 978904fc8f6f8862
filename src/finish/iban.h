#pragma once

#include <string_view>

namespace tribolex::finish {

// Whether `check` (the two check digits after "ES") and `account` (the 20
// digits of bank, branch and account number) make a valid Spanish IBAN:
// ISO 13616, the account followed by "ES" and the check digits, letters as
// E = 14 and S = 28, taken as a number, leaves 1 when divided by 97.
// Anything but digits is invalid. Example: "91", "21000418450200051332".
bool ValidSpanishIban(std::string_view check, std::string_view account);

}  // namespace tribolex::finish
