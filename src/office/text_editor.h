#pragma once

#include <string>
#include <vector>

#include "shell/screen.h"

namespace tribolex::office {

// A full-screen editor of a plain text (code page 850) in a window of the
// screen. Lines wrap at the window width as they are typed: a wrapped line
// ends in a soft break, Enter makes a hard one. Keys:
//   arrows, Home/End (line), Ctrl+Home (start of text), PgUp/PgDn (one
//   window), Ctrl+PgUp/Ctrl+PgDn (start/end of text), Enter (split), Bs
//   and Del (joining lines at their ends), Ctrl+Y (delete the line),
//   Ctrl+T (delete the word right of the cursor), Ctrl+B (reformat the
//   paragraph from the cursor's line), Ctrl+W (end, keeping the text).
// Esc is not used (a beep): the text is never dropped by one key.
// Ctrl+End is the same code as Ctrl+W on this keyboard and ends too.
class TextEditor {
 public:
  TextEditor(int top, int left, int height, int width);

  void SetText(const std::vector<std::string>& lines);
  // The text with every soft break made hard, right-trimmed, without the
  // empty lines left at the end.
  std::vector<std::string> Lines() const;

  // Applies one key; false when the key ends the editing (Ctrl+W).
  bool Key(shell::Screen& s, int key);
  // Shows the window's lines and places the cursor.
  void Draw(shell::Screen& s) const;
  // Reads keys until Ctrl+W.
  void Edit(shell::Screen& s);

  int cursor_row() const { return row_; }
  int cursor_col() const { return col_; }

 private:
  struct Line {
    std::string text;
    bool soft = false;  // wraps into the next line
  };
  void Insert(char c);
  void Split();
  void Backspace();
  void DeleteChar();
  void DeleteLine();
  void DeleteWord();
  // Rewraps the paragraph holding line `row` (from the line after the last
  // hard break before it to the next hard break), keeping the cursor on
  // the same character.
  void Reflow(int row);
  void Clamp();
  std::string& Text() { return lines_[row_].text; }

  int top_, left_, height_, width_;
  std::vector<Line> lines_{Line{}};
  int row_ = 0, col_ = 0;  // cursor in the text
  int first_ = 0;          // first line shown
};

}  // namespace tribolex::office
