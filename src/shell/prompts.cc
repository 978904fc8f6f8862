/*
 * Checks typed codes against a string of accepted codes, and builds the one-character option
 * prompts on the message row around that check.
 */
#include "shell/prompts.h"

#include <string>

#include "platform/cp850.h"

namespace tribolex::shell {

using platform::cp850_literals::operator""_cp850;

bool IsOneOf(std::string_view value, std::string_view valid) {
  // Returning here also keeps the loop below from stepping by zero forever.
  if (value.empty()) return true;
  // Only pieces aligned on multiples of the value's length count: "146" occurs at offset 2 of
  // "314315463468" but is refused, and a shorter tail piece is never compared.
  for (size_t i = 0; i + value.size() <= valid.size(); i += value.size()) {
    if (valid.substr(i, value.size()) == value) return true;
  }
  return false;
}

bool F_MENU(Screen& s, std::string_view value, std::string_view valid) {
  if (IsOneOf(value, valid)) return true;
  s.Beep();
  return false;
}

bool F_CODIGO(Screen& s, std::string_view value, std::string_view valid) {
  if (IsOneOf(value, valid)) return true;
  s.Refuse(AllowedCodesReason(valid));
  return false;
}

std::string AllowedCodesReason(std::string_view valid) {
  std::string reason = "Admitido: ";
  for (size_t i = 0; i < valid.size(); ++i) {
    if (i > 0) reason += ", ";
    reason += valid[i] == ' ' ? std::string("en blanco") : std::string(1, valid[i]);
  }
  return reason;
}

bool AskOption(Screen& s, std::string_view text, int answer_col, std::string_view valid,
               std::string_view picture) {
  RunState& run = s.run();
  s.Beep();
  run.MOPCION = " ";
  s.ClearMessage();
  s.Say(kMessageRow, kMessageCol, text);
  s.set_confirm(false);
  const std::string valid_set(valid);
  Form form;
  form.Add(Field(kMessageRow, answer_col, Binding(run.MOPCION), std::string(picture), {},
                 [&s, &run, &valid_set] { return F_MENU(s, run.MOPCION, valid_set); }));
  s.Read(form);
  s.ResetConfirm();
  return run.MOPCION != "-";
}

bool F_OPCION(Screen& s, std::string_view valid) {
  // Column 19 is the blank between the brackets of both prompt texts, which start at the message
  // column.
  return AskOption(s, "¿ OPCION ?    [ ]  [-] Salir"_cp850 + s.run().MMENSAJE, 19, valid);
}

bool F_CORRECTO(Screen& s, std::string_view valid) {
  return AskOption(s, "¿ CORRECTO ?  [ ]  [+] Revisar / [-] Desechar Cambios"_cp850, 19, valid);
}

}  // namespace tribolex::shell
