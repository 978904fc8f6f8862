/*
 * Shared helpers of the screens: saving the settings file, beeping messages on the message row
 * that wait for a key, a Spanish CP850 wording of a failed Status, and the framed menu background.
 */
#include "shell/program.h"

#include <filesystem>

#include "platform/cp850.h"
#include "shell/settings_file.h"
#include "shell/windows.h"

namespace tribolex::shell {

using platform::cp850_literals::operator""_cp850;

Status Program::SaveSettings() { return shell::SaveSettings(File(kSettingsFile), settings()); }

void ShowFailure(Screen& s, const std::string& cp850_text) {
  s.Beep();
  s.ClearMessage();
  std::string text = "¡ "_cp850 + cp850_text + " ! Pulse una tecla ...";
  // CP850 uses one byte per character, so the size counts screen columns; an overlong text is cut
  // to its first 51 bytes while the surrounding words stay whole.
  if (text.size() > 74)
    text = "¡ "_cp850 + cp850_text.substr(0, 74 - 23) + " ! Pulse una tecla ...";
  s.Say(kMessageRow, kMessageCol, text);
  s.ReadKey();
  s.ClearMessage();
}

void Alert(Screen& s, const std::string& cp850_text) {
  s.Beep();
  s.ClearMessage();
  s.Say(kMessageRow, kMessageCol, cp850_text);
  s.ReadKey();
  s.ClearMessage();
}

std::string FailureText(const Status& status) {
  // The checks run in this order; any other failure reads as invalid data.
  const char* kind = status.IsLocked()       ? "OCUPADO EN OTRO PUESTO"
                     : status.IsNotFound()   ? "NO ENCONTRADO"
                     : status.IsCorruption() ? "FICHERO DAÑADO"
                     : status.IsIOError()    ? "ERROR DE LECTURA O ESCRITURA"
                                             : "DATO NO VALIDO";
  std::string text = platform::Utf8ToCp850(kind);
  const std::string& message = status.message();
  // Only the first word of the message counts as a file name, and only when it has a dot:
  // "/data/RENTA17.DBF: bad header" adds ": RENTA17.DBF"; a message without one adds nothing.
  const std::string first = message.substr(0, message.find_first_of(" :"));
  if (first.find('.') != std::string::npos) {  // a file name
    text += ": " + std::filesystem::path(first).filename().string();
  }
  return text;
}

void NotAvailable(Program& p) { ShowFailure(p.screen, "OPCION NO DISPONIBLE TODAVIA"); }

void DrawFrames(Screen& s) {
  const std::string& frame = s.run().MMARCO;
  s.Box(2, 0, 4, 79, frame + '\xB0', Tone::kTitle);  // title band shaded "░"
  s.Box(22, 0, 24, 79, frame, Tone::kTitle);
  s.Box(2, 0, 24, 79, frame, Tone::kTitle);
}

void MenuBackground(Program& p, const std::string& title) {
  p.console().Restore(p.run().MPANTAMENU);
  F_CENTRA(p.screen, 3, 1, 78, title);
}

}  // namespace tribolex::shell
