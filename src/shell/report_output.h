#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/printer_port.h"
#include "platform/status.h"
#include "shell/program.h"
#include "shell/visu.h"

namespace tribolex::shell {

// The printer check of a print request: while the port is not ready the
// warning sounds and row 23 says "¡ IMPRESORA NO PREPARADA !  (-) No
// Imprimir"; any key tests again, "-" gives up (row 23 cleared). True when
// ready.
bool PrinterReady(Screen& s, platform::PrinterPort& port);

// Where a report goes in printer mode (MOPCION "3"): the text file
// `file_name` of the working folder when MMEMIMPWIN is "+", else the printer
// port of MMEMPUERTO. The text file is written under a temporary name of
// this process and renamed over `file_name` when the report is closed, so
// nobody reads half a report, then opened in the configured viewer; lines
// end in "\r\n" on the printer and "\n" in the file. Reports write their
// lines through page() (usually with an F_VISU over it). One request from
// Open to Close; destroyed unclosed, the temporary file is removed.
class ReportOutput {
 public:
  // Opens the destination. The printer port, when MMEMIMPRE is "+", is
  // checked with PrinterReady first; it then receives the page length
  // control (Esc "C" MLONG) and a carriage return. Null when the user gave
  // up or the destination could not be opened (said on row 23). Forms of
  // their own length (invoices: 24 lines) give it as `page_length`; 0 is
  // MLONG.
  static std::unique_ptr<ReportOutput> Open(Program& p, const std::string& file_name,
                                            int page_length = 0);

  ~ReportOutput();
  ReportOutput(const ReportOutput&) = delete;
  ReportOutput& operator=(const ReportOutput&) = delete;

  PagePrinter& page() { return page_; }
  bool to_text_file() const { return port_ == nullptr; }
  const std::filesystem::path& file() const { return final_; }

  // Ends the current sheet: a form feed on the printer (MLIN back to 0), a
  // line of 79 "-" in the text file (MLIN on the row after it).
  void EndSheet(int& MLIN);

  // Sends the rest of the page (ending the line and ejecting the sheet on
  // the printer when `eject`), ends the print run, and for the text file
  // puts it in place and opens it in the viewer. A failure is shown on
  // row 23.
  Status Close(bool eject);

 private:
  ReportOutput(Program& p, std::unique_ptr<platform::PrinterPort> port,
               std::filesystem::path final_path);
  Status Send(std::string_view bytes);
  Status CloseTextFile();

  Program& p_;
  std::unique_ptr<platform::PrinterPort> port_;  // null: the text file
  std::filesystem::path final_, temp_;
  std::ofstream file_;
  PagePrinter page_;
  char last_ = '\n';  // last byte sent to the text file
  bool closed_ = false;
};

}  // namespace tribolex::shell
