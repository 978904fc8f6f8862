#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/printer_port.h"
#include "platform/status.h"
#include "shell/program.h"
#include "shell/visu.h"

namespace tribolex::shell {

// Where a report goes in printer mode (MOPCION "3"): the text file
// `file_name` of the working folder when MMEMIMPWIN is "+", else the printer
// port of MMEMPUERTO. The text file is written under a temporary name of
// this process and renamed over `file_name` when the report is closed, so
// nobody reads half a report; lines end in "\r\n" on the printer and "\n"
// in the file. Reports write their lines through page() (usually with an
// F_VISU over it).
class ReportOutput {
 public:
  ~ReportOutput();
  ReportOutput(const ReportOutput&) = delete;
  ReportOutput& operator=(const ReportOutput&) = delete;

  PagePrinter& page() { return page_; }
  bool to_text_file() const { return port_ == nullptr; }
  const std::filesystem::path& file() const { return final_; }

  // Sends the rest of the page (with a form feed on the printer when
  // `eject`), ends the print run, and for the text file puts it in place
  // and opens it with the configured viewer. A failure is shown on row 23.
  Status Close(bool eject);

 private:
  friend std::unique_ptr<ReportOutput> OpenReportOutput(Program& p, const std::string& file_name);
  ReportOutput(Program& p, std::unique_ptr<platform::PrinterPort> port,
               std::filesystem::path final_path);
  Status Send(std::string_view bytes);

  Program& p_;
  std::unique_ptr<platform::PrinterPort> port_;  // null: the text file
  std::filesystem::path final_, temp_;
  std::ofstream file_;
  PagePrinter page_;
  bool closed_ = false;
};

// Opens the printer-mode destination of a report. The printer port, when
// MMEMIMPRE is "+", is tested first: while it is not ready the warning
// sounds and row 23 says "¡ IMPRESORA NO PREPARADA !  (-) No Imprimir";
// "-" gives up, any other key tests again. The printer receives the page
// length control (Esc "C" MLONG) and a carriage return. Null when the user
// gave up or the destination could not be opened (said on row 23).
std::unique_ptr<ReportOutput> OpenReportOutput(Program& p, const std::string& file_name);

}  // namespace tribolex::shell
