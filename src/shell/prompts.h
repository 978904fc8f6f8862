#pragma once

#include <string>
#include <string_view>

#include "shell/screen.h"

namespace tribolex::shell {

// True when `value` equals one of the consecutive pieces of `valid` cut to
// the length of `value` (F_MENU("463", "314315463468") is true, "146" is
// not); an empty value is always accepted. Otherwise beeps and is false.
bool F_MENU(Screen& s, std::string_view value, std::string_view valid);
// The test of F_MENU without the bell.
bool IsOneOf(std::string_view value, std::string_view valid);

// F_MENU for a form field: a refusal names the accepted codes on the
// message line (Screen::Refuse).
bool F_CODIGO(Screen& s, std::string_view value, std::string_view valid);

// The refusal reason of a one-character code field accepting the
// characters of `valid` (ASCII): "Admitido: en blanco, 1, 2, 3".
std::string AllowedCodesReason(std::string_view valid);

// "¿ OPCION ?    [ ]  [-] Salir" followed by MMENSAJE on the message line,
// one answer at column 19 validated by F_MENU against `valid` (CP850).
// The answer is in MOPCION; false when it is "-". Confirm mode is off while
// the prompt is open and follows MMEMCONFIR afterwards.
bool F_OPCION(Screen& s, std::string_view valid);

// "¿ CORRECTO ?  [ ]  [+] Revisar / [-] Desechar Cambios", as F_OPCION.
bool F_CORRECTO(Screen& s, std::string_view valid);

// Any one-character prompt: beep, MOPCION blank, message line cleared,
// `text` (CP850) at row 23 column 4, the answer at column `answer_col`
// typed through `picture` ("!" upper-cases it). Returns false when the
// answer is "-".
bool AskOption(Screen& s, std::string_view text, int answer_col, std::string_view valid,
               std::string_view picture = "#");

}  // namespace tribolex::shell
