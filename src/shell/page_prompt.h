#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/printer_port.h"
#include "shell/program.h"
#include "shell/visu.h"

namespace tribolex::shell {

// The texts of a page-by-page report's prompt, one set per output mode.
struct PagePromptTexts {
  std::string screen_title;   // centred on row 3 in screen mode (CP850)
  std::string printer_title;  // the same in printer mode
  std::string screen_codes;   // accepted two-character codes on screen
  std::string printer_codes;  // accepted codes in printer mode
};

// "¿ PAGINA ?" on row 23: asks a two-character page code until the user
// chooses one that `has_data` accepts. "+" switches MOPCION between screen
// ("2") and printer ("3") and asks again; a refused code beeps and stays;
// a code `has_data` refuses shows "¡ PAGINA SIN DATOS !" and asks again.
// Returns the code, or "-" to leave.
std::string F_PAGINA(Program& p, const PagePromptTexts& texts,
                     const std::function<bool(std::string_view code)>& has_data);

// The printer check of a print request in printer mode: while the port is
// not ready, "¡ IMPRESORA NO PREPARADA !  (-) No Imprimir" and a key; any
// key tests again, "-" gives up. True when ready.
bool PrinterReady(Screen& s, platform::PrinterPort& port);

// Where a printed report goes: the printer port (opened and, when
// MMEMIMPRE is "+", checked), or a text file in the working folder shown in
// the user's viewer when MMEMIMPWIN is "+". One request from Open to Close.
class ReportOutput {
 public:
  // Opens the destination. Null when the user gave up on the printer or it
  // could not be opened (a message was shown then).
  static std::unique_ptr<ReportOutput> Open(Program& p, const std::string& text_file);
  ~ReportOutput();

  PagePrinter& page() { return page_; }
  bool text_file() const { return port_ == nullptr; }
  // Ends the current sheet: a form feed on the printer (MLIN back to 0), a
  // line of 79 "-" in the text file (MLIN on the row after it).
  void EndSheet(int& MLIN);
  // Ends the request: the text file is written whole and opened in the
  // viewer; the printer port is closed. Failures go to row 23.
  void Close(Program& p);

 private:
  ReportOutput(std::unique_ptr<platform::PrinterPort> port, std::filesystem::path file);
  std::unique_ptr<platform::PrinterPort> port_;
  std::filesystem::path file_;
  std::string text_;
  PagePrinter page_;
};

}  // namespace tribolex::shell
