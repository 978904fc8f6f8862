#pragma once

#include <string>
#include <string_view>

namespace tribolex::shell {

// The wealth keys: the screens and listings show the letters of the 2017
// wealth form, the records (CLAVE) keep the older codes. Codes that are not
// in the table are the same in both; both take and give two characters.

// Stored code to the letters shown: "C3" -> "D ", "E1" -> "F1", "O " -> "Q ".
std::string F_DEVUPA(std::string_view stored);
// Letters typed to the stored code: "D " -> "C3", "Q " -> "O ".
std::string F_ADAPPA(std::string_view shown);

}  // namespace tribolex::shell
