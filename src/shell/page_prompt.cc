#include "shell/page_prompt.h"

#include <optional>

#include "platform/cp850.h"
#include "shell/key_actions.h"
#include "shell/prompts.h"
#include "shell/scoped_key.h"
#include "shell/windows.h"

namespace tribolex::shell {
namespace {

using platform::cp850_literals::operator""_cp850;

// Waits for a key after a message on row 23; returns the key.
int Tell(Screen& s, const std::string& cp850) {
  s.Beep();
  s.ClearMessage();
  s.Say(kMessageRow, kMessageCol, cp850);
  return s.ReadKey();
}

}  // namespace

void ShowPageMenu(Program& p, std::string_view key) {
  store::Area& texto = p.areas.Select(kSlotTexto);
  int row = 8;
  if (texto.Seek(key)) {
    for (; !texto.Eof() && texto.Get().GetText("CLAVE") == key && row <= 21; texto.Skip()) {
      std::string line = texto.Get().GetText("TEXTO");
      line.resize(78, ' ');
      p.screen.Say(row++, 1, line);
    }
  }
  p.areas.Select(kSlotLista);
}

std::string AskPageCode(Screen& s, std::string_view more, const std::string& valid,
                        std::string_view quick) {
  s.Beep();
  s.Say(kMessageRow, kMessageCol, "¿ PAGINA ?    [  ]  [- ] Salir "_cp850 + std::string(more));
  std::string code = "  ";
  {
    std::optional<ScopedKey> plus, minus;
    if (quick.find('+') != std::string_view::npos) plus.emplace(s, '+', F_SETMENU);
    if (quick.find('-') != std::string_view::npos) minus.emplace(s, '-', F_SETMENU);
    s.set_confirm(false);
    Form form;
    form.Add(Field(kMessageRow, 19, Binding(code), "!!", {},
                   [&s, &code, &valid] { return code != "  " && F_MENU(s, code, valid); }));
    s.Read(form);
    s.ResetConfirm();
  }
  code.resize(2, ' ');
  return code;
}

std::string F_PAGINA(Program& p, const PagePromptTexts& texts,
                     const std::function<bool(std::string_view code)>& has_data) {
  Screen& s = p.screen;
  RunState& run = p.run();
  while (true) {
    const bool screen = run.MOPCION == "2";
    s.ClearMessage();
    F_CENTRA(s, 3, 1, 78, screen ? texts.screen_title : texts.printer_title);
    const std::string& codes = screen ? texts.screen_codes : texts.printer_codes;
    const std::string more =
        screen ? "/ [+ ] Por Impresora" : "/ [+ ] Por Pantalla / [00] Todas con \"->\"";
    const std::string code = AskPageCode(s, more, codes + "+ - ", "+-");
    if (code[0] == '-') return "-";
    if (code[0] == '+') {
      run.MOPCION = screen ? "3" : "2";
      continue;
    }
    if (!has_data(code)) {
      Tell(s, "¡ PAGINA SIN DATOS !. Pulse una tecla ..."_cp850);
      continue;
    }
    return code;
  }
}

}  // namespace tribolex::shell
