/*
 * Edits the print header settings on one screen. The settings are copied into a Header, and Fields
 * adds its entry fields to the pending form. Clearing that form instead of reading it only shows
 * the values. F_CORRECTO then loops: "+" reads the fields with Esc bound to restore the previous
 * values, "-" leaves without saving, and any other answer copies the Header back into the settings
 * and writes the settings file.
 */
#include "office/modicabe.h"

#include <array>
#include <string>

#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "shell/field_routines.h"
#include "shell/key_actions.h"
#include "shell/prompts.h"
#include "shell/scoped_key.h"

namespace tribolex::office {
namespace {

using platform::cp850_literals::operator""_cp850;

// The values the screen edits, copied out of the settings and back.
struct Header {
  std::array<std::string, 6> lines;
  std::string place, on_invoice, on_circular;
  int vat = 0, withholding = 0;
};

Header FromSettings(const shell::Settings& set) {
  // Built in Header member order: the six lines, place, MMEMCABFAC for invoices, MMEMCABE for
  // circulars, then VAT and withholding.
  return {{set.MMEMLINEA1, set.MMEMLINEA2, set.MMEMLINEA3, set.MMEMLINEA4, set.MMEMLINEA5,
           set.MMEMLINEA6},
          set.MMEMLUGAR,
          set.MMEMCABFAC,
          set.MMEMCABE,
          set.MMEMIVA,
          set.MMEMRET};
}

void ToSettings(const Header& h, shell::Settings& set) {
  std::string* lines[] = {&set.MMEMLINEA1, &set.MMEMLINEA2, &set.MMEMLINEA3,
                          &set.MMEMLINEA4, &set.MMEMLINEA5, &set.MMEMLINEA6};
  // Header line i goes to MMEMLINEA(i+1).
  for (size_t i = 0; i < h.lines.size(); ++i) *lines[i] = h.lines[i];
  set.MMEMLUGAR = h.place;
  set.MMEMCABFAC = h.on_invoice;
  set.MMEMCABE = h.on_circular;
  set.MMEMIVA = h.vat;
  set.MMEMRET = h.withholding;
}

void ShowLabels(shell::Screen& s) {
  for (int i = 1; i <= 6; ++i) {
    s.Say(6 + i, 2, "Texto en Linea " + std::to_string(i) + " : ");
  }
  const std::pair<int, const char*> labels[] = {{14, "Lugar de Emisión : "},
                                                {16, "Poner en Factura : "},
                                                {17, "Poner en Circular: "},
                                                {18, "Tipo de I.V.A.   : "},
                                                {19, "Tipo Retenc. IRPF: "}};
  // These labels contain non-ASCII text, so each is converted from UTF-8 to CP850 when shown.
  for (const auto& [row, text] : labels) s.Say(row, 2, platform::Utf8ToCp850(text));
  // Display-only notes at column 54, rows 6 to 12 and 16 to 19, next to the fields they belong to;
  // none is read.
  const std::pair<int, const char*> notes[] = {{6, "EN FACTURA   EN CIRCULAR"},
                                               {7, "Compr/Expa   Expandida"},
                                               {8, "Comprimida   Compr/Expa"},
                                               {9, "Comprimida   Comprimida"},
                                               {10, "Comprimida   Comprimida"},
                                               {11, "Comprimida   Comprimida"},
                                               {12, "Comprimida   Comprimida"},
                                               {16, "+/-"},
                                               {17, "+/-"},
                                               {18, "%"},
                                               {19, "%"}};
  for (const auto& [row, text] : notes) s.Say(row, 54, text);
}

// Adds the fields to the pending form: read them with s.Read(), or drop
// them with s.pending().Clear() to only show the values.
void Fields(shell::Screen& s, Header& h) {
  const std::string text;  // the full width of the setting, any character
  for (size_t i = 0; i < h.lines.size(); ++i) {
    shell::F_GET(s, 7 + static_cast<int>(i), 21, h.lines[i], text);
  }
  shell::F_GET(s, 14, 21, h.place, text);
  // Anything but "+" or "-" puts the hint on the message row and returns false, so the value is
  // refused.
  auto flag = [&s](std::string& value) {
    return [&s, &value] {
      if (value == "+" || value == "-") return true;
      s.ClearMessage();
      s.Say(shell::kMessageRow, shell::kMessageCol, "[+] Si / [-] No"_cp850);
      return false;
    };
  };
  auto rate = [&s](int& value) {
    return [&s, &value] {
      // Rates run from 1 to 99, so 0 is refused with "Mínimo 1".
      if (value >= 1 && value <= 99) return true;
      s.ClearMessage();
      s.Say(shell::kMessageRow, shell::kMessageCol, "Mínimo 1"_cp850);
      return false;
    };
  };
  shell::F_GET(s, 16, 21, h.on_invoice, "!", {}, flag(h.on_invoice));
  shell::F_GET(s, 17, 21, h.on_circular, "!", {}, flag(h.on_circular));
  shell::F_GET(s, 18, 21, h.vat, "99", {}, rate(h.vat));
  shell::F_GET(s, 19, 21, h.withholding, "99", {}, rate(h.withholding));
}

}  // namespace

void MODICABE(shell::Program& p) {
  shell::Screen& s = p.screen;
  shell::RunState& run = p.run();
  shell::MenuBackground(p, " 6.1.- MODIFICAR CABECERA DE IMPRESOS ");
  ShowLabels(s);
  Header h = FromSettings(p.settings());
  Fields(s, h);
  // Fields followed by Clear shows the current values without reading them.
  s.pending().Clear();
  for (;;) {
    shell::F_CORRECTO(s, " +-");
    if (run.MOPCION == "-") return;
    // A blank answer ends the loop and falls through to storing.
    if (run.MOPCION != "+") break;
    const Header before = h;
    // MPASA is reset so that only an Esc during this read marks it "+". In that case h is restored
    // from the snapshot.
    run.MPASA = "-";
    {
      // The Esc binding lasts only for this read and is removed before the next F_CORRECTO.
      shell::ScopedKey esc(s, platform::key::kEsc, shell::F_ESCAREN);
      Fields(s, h);
      s.Read();
    }
    if (run.MPASA == "+") h = before;  // Esc keeps what was there
    s.ClearMessage();
    // Shows the values again, edited or restored, without reading them.
    Fields(s, h);
    s.pending().Clear();
  }
  // Only reached on a blank answer. If the file write fails, the settings in memory have already
  // been changed.
  ToSettings(h, p.settings());
  if (!p.SaveSettings().ok()) shell::ShowFailure(s, "NO SE PUDO GUARDAR LA CONFIGURACION");
}

}  // namespace tribolex::office
