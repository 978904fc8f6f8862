/*
 * Builds printer text for one form page. Each sheet maps rows to lines. Put writes into the newest
 * sheet, and StartSheet opens another one stamped with the heading. Bytes renders every sheet.
 */
#include "print/paper_form.h"

namespace tribolex::print {

void PaperForm::PutOn(Sheet& sheet, int row, int col, std::string_view text) {
  if (row < 0 || col < 0) return;
  std::string& line = sheet[row];
  // Short lines are padded with blanks, so text at column 40 of an empty row lands at column 40.
  if (line.size() < col + text.size()) line.resize(col + text.size(), ' ');
  line.replace(static_cast<size_t>(col), text.size(), text);
}

void PaperForm::StartSheet() {
  sheets_.emplace_back();
  for (const Field& f : heading_) PutOn(sheets_.back(), f.row, f.col, f.text);
}

void PaperForm::Put(int row, int col, std::string_view text) {
  if (sheets_.empty()) StartSheet();
  PutOn(sheets_.back(), row, col, text);
}

std::string PaperForm::Bytes() const {
  std::vector<Sheet> sheets = sheets_;
  if (sheets.empty()) {
    sheets.emplace_back();
    for (const Field& f : heading_) PutOn(sheets.back(), f.row, f.col, f.text);
  }
  std::string out;
  for (const Sheet& sheet : sheets) {
    int next = 0;
    for (const auto& [row, line] : sheet) {
      // Rows absent from the map become bare CR LF. A sheet with rows 0 and 3 emits two empty
      // lines between them.
      for (; next < row; ++next) out += "\r\n";
      std::string text = line;
      while (!text.empty() && text.back() == ' ') text.pop_back();
      out += text + "\r\n";
      next = row + 1;
    }
    out += '\f';
  }
  return out;
}

}  // namespace tribolex::print
