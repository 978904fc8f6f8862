#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/status.h"
#include "shell/program.h"
#include "shell/report_output.h"

namespace tribolex::office {

// The text of a circular while it is printed, held in the work table
// RENCIRCU (one record per line, TEXTO 80 characters; created when
// missing), opened exclusively in slot 4 in place of RENTABLA. Lines wider
// than the field are wrapped, never cut. When the object ends, RENCIRCU is
// emptied and RENTABLA opened again in slot 4, whatever happened meanwhile.
class CircularWorkTable {
 public:
  // Loads the text file `text` (lines ending in "\n" or "\r\n").
  static Result<std::unique_ptr<CircularWorkTable>> Load(shell::Program& p,
                                                         const std::filesystem::path& text);
  // Loads `lines` as they are (the editor's text, for its test copy).
  static Result<std::unique_ptr<CircularWorkTable>> Load(shell::Program& p,
                                                         const std::vector<std::string>& lines);
  ~CircularWorkTable();
  CircularWorkTable(const CircularWorkTable&) = delete;
  CircularWorkTable& operator=(const CircularWorkTable&) = delete;

  // The lines as RENCIRCU holds them, right-trimmed.
  std::vector<std::string> Lines();

 private:
  explicit CircularWorkTable(shell::Program& p) : p_(p) {}
  shell::Program& p_;
};

// The addressee of one copy of a circular.
struct CircularAddressee {
  std::string name;                    // DECLANOM
  std::array<std::string, 2> address;  // FamilyAddress
  std::string reference;               // "N/Ref.: " line after the file name
  int head_lines = 18;                 // lines page 1 counts as taken by its head
};

// IMPRCIRC: one copy of the circular `lines` for `to`: pages of MLONG - 12
// lines at column 10; page 1 with the office header (MMEMCABE "+"), the
// addressee block at column 40, place and working date, and "N/Ref.: " +
// `file_name` + " " + reference; later pages numbered "-n-" at their foot.
void IMPRCIRC(shell::Program& p, shell::ReportOutput& out, const std::vector<std::string>& lines,
              const std::string& file_name, const CircularAddressee& to);

// A circular's name as typed: 1 to 8 of "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_"
// (blanks after the name allowed). The file is the name followed by ".TXT".
bool ValidCircularName(const std::string& name);

// Asks a circular's name: `prompt` (CP850) at (12, 10), the name read at
// (12, 38), 8 upper-case characters. A name with any other character (a
// blank inside included) beeps, lists the allowed characters at column 48,
// rows 13-16, and is asked again. Returns the name without its trailing
// blanks; empty when left blank.
std::string AskCircularName(shell::Screen& s, const std::string& prompt);

// The lines of a circular's file, as written (without "\r"); NotFound
// when the file is missing.
Result<std::vector<std::string>> ReadCircular(const std::filesystem::path& file);

// Writes `lines` to `file` whole ("\r\n" after each, trailing blanks
// dropped): other workstations read the old text or the new one.
Status WriteCircular(const std::filesystem::path& file, const std::vector<std::string>& lines);

}  // namespace tribolex::office
