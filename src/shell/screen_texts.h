#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/screen.h"
#include "store/work_areas.h"

namespace tribolex::shell {

// The TEXTO values of RENTEXTO (slot `texto`, put in its key order) from the
// first record of key `code` on: `count` of them after skipping `skip`;
// fewer at the end of the table, none when the key is missing.
std::vector<std::string> F_TEXTOS(store::Area& texto, std::string_view code, int skip, int count);

// A screen page of RENTEXTO: the title record of key `code` centred in row 3
// (one blank each side, trailing blanks dropped), its 17 body records on
// rows 5..21 from column 1, row 23 cleared. Returns true.
bool F_PANTA(Screen& s, store::Area& texto, std::string_view code);

}  // namespace tribolex::shell
