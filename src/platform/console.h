#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_codes.h"
#include "platform/status.h"

namespace tribolex::platform {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

// A foreground/background pair in the 16 DOS colours (0 black, 1 blue,
// 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 white, +8 bright).
// -1 is the console's default colour.
struct ColorPair {
  int8_t fg = -1;
  int8_t bg = -1;
  bool operator==(const ColorPair&) const = default;
};

// Parses one pair in the settings notation: "N/W", "GR+/B+", "W/B";
// letters N B G BG R RB GR W, "+" for bright. Empty or malformed text gives
// the default pair.
ColorPair ParseColorPair(std::string_view text);

// One screen position: a CP850 byte and its colours.
struct Cell {
  uint8_t ch = ' ';
  ColorPair color;
  bool operator==(const Cell&) const = default;
};

// A saved rectangle of cells (rows top..bottom, columns left..right,
// inclusive), restored cell by cell.
struct Region {
  int top = 0, left = 0, bottom = -1, right = -1;
  std::vector<Cell> cells;
};

// Thrown by a scripted key source when its keys run out. It only unwinds to
// main, which turns it into exit status 3; nothing else may catch it.
struct KeysExhausted {};

// Thrown by the terminal console's key reads after a hang-up or termination
// signal (SIGHUP, SIGTERM): the program unwinds to main, releasing what it
// holds on the way (a reserved family), and ends with 128 + signal after
// the terminal is put back. A second such signal ends the process at once.
struct TerminationRequested {
  int signal = 0;
};

// The 80x25 text console. Drawing goes to an in-memory cell buffer; the
// backend shows it on ReadKey/Present, redrawing only what changed.
// Coordinates outside the screen are clipped.
class Console {
 public:
  virtual ~Console() = default;
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Writes CP850 text at (row, col) in `color`; the cursor ends after it.
  void Write(int row, int col, std::string_view cp850, ColorPair color);
  // Fills rows top..bottom, columns left..right with one byte.
  void Fill(int top, int left, int bottom, int right, uint8_t ch, ColorPair color);
  // Frame from an 8-character string (corners and sides clockwise from the
  // top-left corner); a 9th character fills the inside.
  void DrawFrame(int top, int left, int bottom, int right, std::string_view frame, ColorPair color);
  Region Save(int top, int left, int bottom, int right) const;
  void Restore(const Region& region);

  const Cell& At(int row, int col) const { return cells_[row * kCols + col]; }
  // Row as CP850 bytes (80 of them).
  std::string RowText(int row) const;

  void MoveCursor(int row, int col);
  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  void SetCursorVisible(bool visible) { cursor_visible_ = visible; }
  bool cursor_visible() const { return cursor_visible_; }
  // 1 underline, 2 lower half block, 3 full block, 4 upper half block.
  void SetCursorShape(int shape) { cursor_shape_ = shape; }
  int cursor_shape() const { return cursor_shape_; }

  // Shows the buffer and waits for a key; returns a code of key_codes.h.
  virtual int ReadKey() = 0;
  // Waits at most `seconds` (fractions allowed); key::kNone on time-out.
  virtual int ReadKey(double seconds) = 0;
  virtual void Bell() = 0;
  // Makes the buffer visible now.
  virtual void Present() = 0;
  virtual bool HasColor() const = 0;

  // Hand the terminal to another program and take it back. Suspend leaves
  // the screen as the shell had it (modes, normal screen); Resume restores
  // the program's modes and redraws every cell, since the other program
  // left the terminal's contents unknown. Calls must pair; a second Suspend
  // or an unpaired Resume does nothing.
  virtual void SuspendForProgram() = 0;
  virtual void ResumeAfterProgram() = 0;

 protected:
  Console() = default;
  const std::array<Cell, kRows * kCols>& cells() const { return cells_; }

 private:
  std::array<Cell, kRows * kCols> cells_{};
  int cursor_row_ = 0;
  int cursor_col_ = 0;
  bool cursor_visible_ = true;
  int cursor_shape_ = 1;
};

struct ConsoleOptions {
  bool headless = false;
  // Headless only: the key script (see key_script.h) and where <Dump>
  // writes the screen (stdout when null).
  std::string keys;
  std::FILE* dump_out = nullptr;
};

// The terminal console (ncursesw) or the scripted headless one. Fails when
// the key script is malformed or the terminal cannot be used.
Result<std::unique_ptr<Console>> MakeConsole(const ConsoleOptions& options);

}  // namespace tribolex::platform
