#include "office/text_editor.h"

#include <algorithm>

#include "platform/key_codes.h"

namespace tribolex::office {
namespace {

namespace key = platform::key;

std::string RightTrim(std::string text) {
  const size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

// Cuts `text` into pieces of at most `width`, each ending after a blank
// where it has one (the blank stays with the piece).
std::vector<std::string> Wrap(const std::string& text, size_t width) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (text.size() - start > width) {
    const size_t blank = text.rfind(' ', start + width - 1);
    const size_t end = blank == std::string::npos || blank < start ? start + width : blank + 1;
    pieces.push_back(text.substr(start, end - start));
    start = end;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

}  // namespace

TextEditor::TextEditor(int top, int left, int height, int width)
    : top_(top), left_(left), height_(height), width_(width) {}

void TextEditor::SetText(const std::vector<std::string>& lines) {
  lines_.clear();
  for (const std::string& text : lines) {
    const auto pieces = Wrap(RightTrim(text), static_cast<size_t>(width_));
    for (size_t i = 0; i < pieces.size(); ++i) lines_.push_back({pieces[i], i + 1 < pieces.size()});
  }
  if (lines_.empty()) lines_.push_back({});
  row_ = col_ = first_ = 0;
}

std::vector<std::string> TextEditor::Lines() const {
  std::vector<std::string> out;
  for (const Line& line : lines_) out.push_back(RightTrim(line.text));
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

void TextEditor::Insert(char c) {
  std::string& text = Text();
  if (static_cast<int>(text.size()) < col_) text.resize(col_, ' ');
  text.insert(static_cast<size_t>(col_), 1, c);
  ++col_;
  if (static_cast<int>(text.size()) > width_ || col_ >= width_) Reflow(row_);
}

void TextEditor::Split() {
  std::string& text = Text();
  const size_t at = std::min(static_cast<size_t>(col_), text.size());
  Line rest{text.substr(at), lines_[row_].soft};
  text.erase(at);
  lines_[row_].soft = false;
  lines_.insert(lines_.begin() + row_ + 1, rest);
  ++row_;
  col_ = 0;
}

void TextEditor::Backspace() {
  if (col_ > 0) {
    --col_;
    if (col_ < static_cast<int>(Text().size())) Text().erase(static_cast<size_t>(col_), 1);
    return;
  }
  if (row_ == 0) return;
  const Line joined = lines_[row_];
  lines_.erase(lines_.begin() + row_);
  --row_;
  const bool soft = lines_[row_].soft;
  if (!soft) Text() = RightTrim(Text());
  col_ = static_cast<int>(Text().size());
  Text() += joined.text;
  lines_[row_].soft = joined.soft;
  // Over a soft break Bs takes the character before it, as inside a line.
  if (soft && col_ > 0) Text().erase(static_cast<size_t>(--col_), 1);
  if (static_cast<int>(Text().size()) > width_) Reflow(row_);
}

void TextEditor::DeleteChar() {
  if (col_ < static_cast<int>(Text().size())) {
    Text().erase(static_cast<size_t>(col_), 1);
    return;
  }
  if (row_ + 1 >= static_cast<int>(lines_.size())) return;
  Text().resize(static_cast<size_t>(col_), ' ');
  Text() += lines_[row_ + 1].text;
  lines_[row_].soft = lines_[row_ + 1].soft;
  lines_.erase(lines_.begin() + row_ + 1);
  if (static_cast<int>(Text().size()) > width_) Reflow(row_);
}

void TextEditor::DeleteLine() {
  if (lines_.size() == 1) {
    lines_[0] = {};
  } else {
    // The break of a deleted paragraph end stays with the line before.
    if (!lines_[row_].soft && row_ > 0) lines_[row_ - 1].soft = false;
    lines_.erase(lines_.begin() + row_);
  }
  col_ = 0;
  Clamp();
}

void TextEditor::DeleteWord() {
  std::string& text = Text();
  if (col_ >= static_cast<int>(text.size())) return DeleteChar();
  size_t end = static_cast<size_t>(col_);
  while (end < text.size() && text[end] != ' ') ++end;
  while (end < text.size() && text[end] == ' ') ++end;
  if (end == static_cast<size_t>(col_)) end = col_ + 1;
  text.erase(static_cast<size_t>(col_), end - col_);
}

void TextEditor::Reflow(int row) {
  int start = row;
  while (start > 0 && lines_[start - 1].soft) --start;
  int end = row;
  while (end + 1 < static_cast<int>(lines_.size()) && lines_[end].soft) ++end;
  std::string text;
  size_t offset = 0;
  for (int i = start; i <= end; ++i) {
    if (i == row_) offset = text.size() + static_cast<size_t>(col_);
    text += lines_[i].text;
  }
  const bool cursor_inside = row_ >= start && row_ <= end;
  const auto pieces = Wrap(text, static_cast<size_t>(width_));
  std::vector<Line> rewrapped;
  for (size_t i = 0; i < pieces.size(); ++i) rewrapped.push_back({pieces[i], true});
  rewrapped.back().soft = false;
  // A cursor past a full last line goes to a new line after it, taking
  // along the word it is typing.
  Line& back = rewrapped.back();
  if (cursor_inside && offset >= text.size() && back.text.size() >= static_cast<size_t>(width_)) {
    const size_t blank = back.text.rfind(' ');
    std::string word;
    if (blank != std::string::npos && blank + 1 < back.text.size()) {
      word = back.text.substr(blank + 1);
      back.text.erase(blank + 1);
    }
    back.soft = true;
    rewrapped.push_back({word, false});
  }
  lines_.erase(lines_.begin() + start, lines_.begin() + end + 1);
  lines_.insert(lines_.begin() + start, rewrapped.begin(), rewrapped.end());
  const int removed = end - start + 1, added = static_cast<int>(rewrapped.size());
  if (!cursor_inside) {
    if (row_ > end) row_ += added - removed;
    return;
  }
  row_ = start;
  for (size_t i = 0; i < rewrapped.size(); ++i) {
    const size_t size = rewrapped[i].text.size();
    const bool last = i + 1 == rewrapped.size();
    if (offset < size || (last && offset <= size)) break;
    offset -= size;
    ++row_;
  }
  col_ = static_cast<int>(offset);
}

void TextEditor::Clamp() {
  row_ = std::clamp(row_, 0, static_cast<int>(lines_.size()) - 1);
  col_ = std::clamp(col_, 0, width_);  // width_: after the last column of a full line
  if (row_ < first_) first_ = row_;
  if (row_ >= first_ + height_) first_ = row_ - height_ + 1;
}

bool TextEditor::Key(shell::Screen& s, int k) {
  const int last = static_cast<int>(lines_.size()) - 1;
  switch (k) {
    case key::kCtrlW:
      return false;
    case key::kEsc:
      s.Beep();
      break;
    case key::kUp:
      --row_;
      break;
    case key::kDown:
      if (row_ < last) ++row_;
      break;
    case key::kLeft:
      if (col_ > 0) {
        --col_;
      } else if (row_ > 0) {
        --row_;
        col_ = static_cast<int>(RightTrim(Text()).size());
      }
      break;
    case key::kRight:
      if (col_ < static_cast<int>(Text().size()) || col_ < width_ - 1) {
        if (col_ >= static_cast<int>(Text().size()) && row_ < last) {
          ++row_;
          col_ = 0;
        } else {
          ++col_;
        }
      }
      break;
    case key::kHome:
      col_ = 0;
      break;
    case key::kEnd:
      col_ = static_cast<int>(RightTrim(Text()).size());
      break;
    case key::kCtrlHome:
    case key::kCtrlPgUp:
      row_ = col_ = 0;
      break;
    case key::kCtrlPgDn:
      row_ = last;
      col_ = static_cast<int>(RightTrim(Text()).size());
      break;
    case key::kPgUp:
      row_ -= height_;
      first_ -= height_;
      break;
    case key::kPgDn:
      row_ = std::min(row_ + height_, last);
      first_ = std::min(first_ + height_, std::max(0, last - height_ + 1));
      break;
    case key::kEnter:
      Split();
      break;
    case key::kBs:
      Backspace();
      break;
    case key::kDel:
      DeleteChar();
      break;
    case key::kCtrlY:
      DeleteLine();
      break;
    case key::kCtrlT:
      DeleteWord();
      break;
    case key::kCtrlB:
      Reflow(row_);
      break;
    default:
      if (platform::key::IsPrintable(k)) {
        Insert(static_cast<char>(k));
      } else {
        s.Beep();
      }
      break;
  }
  first_ = std::max(first_, 0);
  Clamp();
  return true;
}

void TextEditor::Draw(shell::Screen& s) const {
  for (int r = 0; r < height_; ++r) {
    const int i = first_ + r;
    std::string text = i < static_cast<int>(lines_.size()) ? lines_[i].text : std::string();
    text.resize(static_cast<size_t>(width_), ' ');
    s.Say(top_ + r, left_, text);
  }
  s.console().MoveCursor(top_ + row_ - first_, left_ + std::min(col_, width_ - 1));
}

void TextEditor::Edit(shell::Screen& s) {
  do {
    Clamp();
    Draw(s);
  } while (Key(s, s.ReadKey()));
}

}  // namespace tribolex::office
