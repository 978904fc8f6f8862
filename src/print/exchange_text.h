#pragma once

#include <string>
#include <string_view>

namespace tribolex::print {

// Texts of the filing file: trimmed, upper case (a-z only), and reduced to
// the characters the agency accepts. Input is code page 850, output the
// agency's Windows-1252: n-tilde (164, 165) becomes 209, c-cedilla (135,
// 128) becomes 199, every other character outside the kept set a blank.
//   F_ALFABET keeps A-Z, blank, ' , - and turns the acute accent (239) into
//   180: names.
//   F_ALFANUM also keeps 0-9 : ; & . _ : addresses, references.
// Example: F_ALFANUM("Muñoz & Ibáñez") == "MU\xD1OZ & IB \xD1""EZ".
std::string F_ALFABET(std::string_view cp850);
std::string F_ALFANUM(std::string_view cp850);

}  // namespace tribolex::print
