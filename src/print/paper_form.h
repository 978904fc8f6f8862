#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tribolex::print {

// The printed sheets of one page of the pre-printed form. The page
// routines place their values on it (through ExchangeRecord in paper
// mode); the printing run then sends it to the printer. Rows and columns
// here are the printer's, counted from 0. Every sheet starts with the
// heading (the declaration's identification), then the page's values; a
// value placed over another replaces the characters it covers.
class PaperForm {
 public:
  struct Field {
    int row = 0;
    int col = 0;
    std::string text;
  };

  PaperForm() = default;
  explicit PaperForm(std::vector<Field> heading) : heading_(std::move(heading)) {}

  // Starts a new sheet, with the heading on it.
  void StartSheet();
  // Places `text` on the current sheet (starting the first one if none).
  void Put(int row, int col, std::string_view text);
  int sheets() const { return static_cast<int>(sheets_.size()); }

  // The printer bytes: each sheet as its lines from row 0 to its last
  // (right-trimmed, each ended by CR LF) and a form feed. A page with no
  // sheet prints one with the heading alone.
  std::string Bytes() const;

 private:
  using Sheet = std::map<int, std::string>;  // row -> line
  static void PutOn(Sheet& sheet, int row, int col, std::string_view text);
  std::vector<Field> heading_;
  std::vector<Sheet> sheets_;
};

}  // namespace tribolex::print
