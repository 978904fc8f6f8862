#include "shell/visu.h"

#include <algorithm>

#include "base/text.h"

namespace tribolex::shell {
namespace {

using namespace tribolex::decimal_literals;

std::string RightTrim(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

}  // namespace

void PagePrinter::Put(int row, int col, std::string_view text) {
  if (row < row_) NewSheet();
  MoveTo(row);
  col = std::max(col, 0);
  if (line_.size() < col + text.size()) line_.resize(col + text.size(), ' ');
  line_.replace(static_cast<size_t>(col), text.size(), text);
}

void PagePrinter::MoveTo(int row) {
  while (row_ < row) {
    SendLine();
    ++row_;
  }
}

void PagePrinter::NewSheet() {
  SendLine();
  if (status_.ok()) status_ = sink_("\f");
  row_ = 0;
}

Status PagePrinter::Flush() {
  if (!line_.empty()) {
    const std::string text = RightTrim(line_);
    if (status_.ok()) status_ = sink_(text);
    line_.clear();
  }
  return status_;
}

void PagePrinter::SendLine() {
  std::string text = RightTrim(line_) + newline_;
  line_.clear();
  if (status_.ok()) status_ = sink_(text);
}

bool TextTableLabels::PositionBefore(std::string_view clave) {
  if (!texto_.Seek(clave)) return false;
  texto_.Skip(-1);
  before_first_ = texto_.Bof();  // stayed on the first record
  return true;
}

void TextTableLabels::Skip(int n) {
  if (before_first_ && n > 0) {
    before_first_ = false;
    --n;
  }
  if (n != 0) texto_.Skip(n);
}

std::string TextTableLabels::Current() {
  if (texto_.Eof()) return std::string(80, ' ');
  return texto_.Get().GetText("TEXTO");
}

std::string F_ALFAMIN(std::string_view cp850) {
  std::string out = RightTrim(cp850);
  for (char& ch : out) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if ((c >= 32 && c <= 93) || c == 95 || (c >= 97 && c <= 122)) continue;
    switch (c) {
      case 164:
        ch = static_cast<char>(241);
        break;  // ñ
      case 165:
        ch = static_cast<char>(209);
        break;  // Ñ
      case 128:
        ch = static_cast<char>(199);
        break;  // Ç
      case 135:
        ch = static_cast<char>(231);
        break;  // ç
      case 160:
        ch = static_cast<char>(225);
        break;  // á
      case 130:
        ch = static_cast<char>(233);
        break;  // é
      case 161:
        ch = static_cast<char>(237);
        break;  // í
      case 162:
        ch = static_cast<char>(243);
        break;  // ó
      case 163:
        ch = static_cast<char>(250);
        break;  // ú
      default:
        ch = ' ';
    }
  }
  return out;
}

std::string FormatVisuNumber(Decimal value) {
  constexpr int kWidth = 11;
  const Decimal rounded = Round2(value);
  std::string digits = (rounded.IsNegative() ? -rounded : rounded).ToString(2);  // "1234567.89"
  const size_t point = digits.size() - 3;
  std::string whole = digits.substr(0, point);
  if (rounded <= 9999999.99_d && whole.size() > 3) {
    whole.insert(whole.size() - 3, ",");
  }
  std::string text = (rounded.IsNegative() ? "-" : "") + whole + digits.substr(point);
  if (text.size() > kWidth) return std::string(kWidth, '*');
  return std::string(kWidth - text.size(), ' ') + text;
}

bool Visu::F_VISU(int skip, int advance, int column, const VisuValue& value,
                  std::optional<LabelPiece> piece) {
  int& MLIN = screen_.run().MLIN;
  MLIN += advance;
  if (skip > 0 || piece) {
    if (skip > 0) labels_.Skip(skip);
    const std::string texto = labels_.Current();
    if (to_text_file()) {
      if (piece) {
        const size_t from = static_cast<size_t>(std::max(piece->from, 1) - 1);
        const std::string part =
            from < texto.size() ? texto.substr(from, std::max(piece->length, 0)) : "";
        Put(MLIN, piece->from, F_ALFAMIN(part));
      } else {
        Put(MLIN, 1, F_ALFAMIN(texto));
      }
    } else if (skip > 0) {
      // On screen the label fills the work area, columns 1 to 78, and no more.
      Put(MLIN, 1, on_screen() ? texto.substr(0, 78) : RightTrim(texto));
    }
  }
  if (const Decimal* number = std::get_if<Decimal>(&value)) {
    if (!number->IsZero()) Put(MLIN, column, FormatVisuNumber(*number));
  } else {
    const std::string& text = std::get<std::string>(value);
    if (!IsBlank(text)) Put(MLIN, column, to_text_file() ? F_ALFAMIN(text) : text);
  }
  return true;
}

bool Visu::F_SALTAPAN(int n) {
  labels_.Skip(n);
  if (!on_screen() && !to_text_file()) {
    screen_.run().MLIN += n;
    if (page_) page_->MoveTo(screen_.run().MLIN);
  }
  return true;
}

void Visu::Put(int row, int col, std::string_view cp850) {
  if (on_screen()) {
    screen_.Say(row, col, cp850);
  } else if (page_) {
    page_->Put(row, col, cp850);
  }
}

}  // namespace tribolex::shell
