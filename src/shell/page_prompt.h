#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "shell/program.h"

namespace tribolex::shell {

// The texts of a page-by-page report's prompt, one set per output mode.
struct PagePromptTexts {
  std::string screen_title;   // centred on row 3 in screen mode (CP850)
  std::string printer_title;  // the same in printer mode
  std::string screen_codes;   // accepted two-character codes on screen
  std::string printer_codes;  // accepted codes in printer mode
};

// The page menu of a page-by-page report: the TEXTO of every record of
// block `key` of the text table, one per row from row 8 down (to row 21),
// at column 1. Leaves slot 5 selected.
void ShowPageMenu(Program& p, std::string_view key);

// "¿ PAGINA ?    [  ]  [- ] Salir " + `more` on row 23: reads a
// two-character code (upper-cased) until it is one of the two-character
// groups of `valid` (CP850). The keys of `quick` answer at once (F_SETMENU)
// while the prompt is open. Returns the code, padded to two characters.
std::string AskPageCode(Screen& s, std::string_view more, const std::string& valid,
                        std::string_view quick);

// "¿ PAGINA ?" on row 23: asks a two-character page code until the user
// chooses one that `has_data` accepts. "+" switches MOPCION between screen
// ("2") and printer ("3") and asks again; a refused code beeps and stays;
// a code `has_data` refuses shows "¡ PAGINA SIN DATOS !" and asks again.
// Returns the code, or "-" to leave.
std::string F_PAGINA(Program& p, const PagePromptTexts& texts,
                     const std::function<bool(std::string_view code)>& has_data);

}  // namespace tribolex::shell
