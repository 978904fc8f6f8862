#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/status.h"
#include "shell/screen.h"
#include "store/decimal.h"
#include "store/work_areas.h"

namespace tribolex::shell {

// The label lines of a report: the text table positioned by the report one
// record before its block (see F_VISU). Skip moves forward; Current is the
// TEXTO of the record reached (blank past the end).
class LabelSource {
 public:
  virtual ~LabelSource() = default;
  virtual void Skip(int n) = 0;
  virtual std::string Current() = 0;
};

// For reports without a label block: every line is a value.
class NoLabels final : public LabelSource {
 public:
  void Skip(int) override {}
  std::string Current() override { return std::string(); }
};

// The labels of the text table in its slot (RENTEXTO, field TEXTO).
class TextTableLabels final : public LabelSource {
 public:
  explicit TextTableLabels(store::Area& texto) : texto_(texto) {}
  // Positions the table one record before the first record of `clave`'s
  // block, so that the first F_VISU with skip 1 lands on it. False when the
  // block is missing (the table is then at its end and labels are blank).
  bool PositionBefore(std::string_view clave);
  void Skip(int n) override;
  std::string Current() override;

 private:
  store::Area& texto_;
  bool before_first_ = false;  // the block starts at the table's first record
};

// A page written position by position (row, column) and sent out line by
// line: a later write over a column overwrites it, so values can be laid
// over a label. A line goes out right-trimmed when a later row is reached;
// a row above the current one starts a new sheet (form feed).
class PagePrinter {
 public:
  // `sink` receives the bytes; `newline` ends each line ("\r\n" for the
  // printer, "\n" for the text file).
  PagePrinter(std::function<Status(std::string_view)> sink, std::string newline)
      : sink_(std::move(sink)), newline_(std::move(newline)) {}
  void Put(int row, int col, std::string_view text);
  // Prints `text` over what row `row` holds (a carriage return and a second
  // pass of the head), for underlining on the printer.
  void Overstrike(int row, int col, std::string_view text);
  // Moves down to `row` (blank lines), sending the current line.
  void MoveTo(int row);
  // Sends the current line and a form feed; the next sheet starts at row 0.
  void NewSheet();
  // Sends the current line; the first failure of the sink, if any.
  Status Flush();

 private:
  void SendLine();
  // The current line as sent (trimmed, with its second pass), then cleared.
  std::string LineText();
  std::function<Status(std::string_view)> sink_;
  std::string newline_;
  int row_ = 0;
  std::string line_;
  std::string over_;  // the second pass of the current line, if any
  Status status_;
};

// What F_VISU writes over a label: a number (0 writes nothing) or a text
// (empty or blank writes nothing).
using VisuValue = std::variant<Decimal, std::string>;

// Part of the label that goes before a value in the text file: TEXTO from
// position `from` (1-based, also the column) for `length` characters.
struct LabelPiece {
  int from = 1;
  int length = 0;
};

// The label-line output of one report. The mode follows MOPCION: "2"
// screen, "3" printer, which is the text file when MMEMIMPWIN is "+" and
// the printer port otherwise. MLIN (run state) is the current row.
class Visu {
 public:
  // `page` is used in printer and text-file mode (may be null on screen).
  Visu(Screen& screen, LabelSource& labels, PagePrinter* page)
      : screen_(screen), labels_(labels), page_(page) {}

  // Adds `advance` to MLIN; moves `skip` labels forward and writes the label
  // (when skip > 0 or a piece is given); writes the value at `column`.
  bool F_VISU(int skip, int advance, int column, const VisuValue& value,
              std::optional<LabelPiece> piece = std::nullopt);
  // Skips n labels of a section with nothing to show; on the printer port
  // the rows are skipped too so the form keeps its line positions.
  bool F_SALTAPAN(int n);

  // Text-file mode: `hook` is called with MLIN each time a label line moves
  // to a new row, before anything is written on it, so that the report can
  // end its sheet there and move MLIN on (a page break inside a page).
  void OnNewTextLine(std::function<void(int& MLIN)> hook) { new_text_line_ = std::move(hook); }

  bool on_screen() const { return screen_.run().MOPCION == "2"; }
  bool to_text_file() const { return !on_screen() && screen_.settings().MMEMIMPWIN == "+"; }

 private:
  void Put(int row, int col, std::string_view cp850);
  Screen& screen_;
  LabelSource& labels_;
  PagePrinter* page_;
  std::function<void(int& MLIN)> new_text_line_;
};

// Text converted for the text file: right-trimmed; ASCII 32-93, "_" and
// a-z unchanged; ñ Ñ Ç ç á é í ó ú of code page 850 to their Windows-1252
// codes; every other character a blank.
std::string F_ALFAMIN(std::string_view cp850);

// A report amount, 11 wide: "9999,999.99" (one thousands comma, leading
// minus), or "99999999.99" above 9999999.99; asterisks when it does not fit.
std::string FormatVisuNumber(Decimal value);

}  // namespace tribolex::shell
