#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "shell/form.h"
#include "shell/run_state.h"
#include "shell/settings.h"

namespace tribolex::shell {

// Screen rows of the common layout.
inline constexpr int kMessageRow = 23;  // prompts and messages, columns 1-78
inline constexpr int kMessageCol = 4;   // where prompt texts start

// Colour roles. With MMEMCOLOR "+" they are the office colours (normal
// black on white, title blue on white, field being edited bright yellow on
// bright blue, other fields white on blue); otherwise the console default.
enum class Tone { kNormal, kTitle, kEdit, kField };

class Field;
// A key action: runs instead of the key's normal effect while a form is
// read. It gets the field being edited and the key; it may change any
// variable and may end the form with Screen::EndRead.
using KeyAction = std::function<void(class Screen&, Field&, int key)>;

// How the last Screen::Read ended.
enum class ReadEnd {
  kCompleted,  // past the last field (Enter, or a full field without confirm)
  kPage,       // PgDn or PgUp
  kEnded,      // a key action or a validation ended it (EndRead)
  kNoFields,   // nothing to read (no field or every pre-condition false)
};

// The screen context every routine works through: the console, the run
// state and settings, the window stack, the key bindings, the pending form
// and the confirm mode. One per run; it owns none of the references.
class Screen {
 public:
  Screen(platform::Console& console, RunState& run, Settings& settings);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  platform::Console& console() { return console_; }
  RunState& run() { return run_; }
  Settings& settings() { return settings_; }

  platform::ColorPair Color(Tone tone) const;
  // CP850 text at (row, col), in the normal colour unless told.
  void Say(int row, int col, std::string_view cp850, Tone tone = Tone::kNormal);
  // Frame from a frame string (MMARCO, MBORRAR or 9 characters with fill).
  void Box(int top, int left, int bottom, int right, std::string_view frame,
           Tone tone = Tone::kNormal);
  // Blanks a rectangle (MBORRAR).
  void Blank(int top, int left, int bottom, int right);
  // Blanks row 23, columns 1-78.
  void ClearMessage();
  // Writes MMEMAVISO: a bell when it holds one, nothing when empty.
  void Beep();
  // A refusal that explains itself: `reason` (UTF-8, e.g. "Máximo 500,00")
  // at the right end of the message line, with the bell. The form engine
  // puts back what it covered when the field is left; validations call it
  // where the system has no message of its own.
  void Refuse(std::string_view reason);
  // Puts back what the shown refusal covered, if one is shown.
  void ClearRefusal();
  // Writes the refusal again over a message line redrawn since (the
  // field's help comes back when the field is asked again).
  void ShowRefusal();
  // Beeps requested so far (even with an empty MMEMAVISO): lets the form
  // engine tell whether a refusing validation already beeped.
  int beep_count() const { return beep_count_; }

  // Waits for a key (no key actions); records it as the last key.
  int ReadKey();
  int LastKey() const { return last_key_; }
  void SetLastKey(int key) { last_key_ = key; }

  // Confirm mode: on, a full field waits for Enter. ResetConfirm follows
  // MMEMCONFIR.
  bool confirm() const { return confirm_; }
  void set_confirm(bool on) { confirm_ = on; }
  void ResetConfirm() { confirm_ = settings_.MMEMCONFIR == "+"; }
  bool insert_mode() const { return insert_; }
  void set_insert_mode(bool on) { insert_ = on; }
  // Dates as dd-mm-yyyy instead of dd-mm-yy.
  bool four_digit_years() const { return four_digit_years_; }
  void set_four_digit_years(bool on) { four_digit_years_ = on; }

  // Window stack: the saved cells under each open window and its corners.
  struct Frame {
    int top, left, bottom, right;
  };
  std::vector<platform::Region> A_VENTANA;
  std::vector<Frame> A_MARCO;

  // Key bindings, global until unbound.
  void SetKey(int key, KeyAction action);
  void UnsetKey(int key);
  const KeyAction* KeyBinding(int key) const;

  // The pending form F_GET adds to.
  Form& pending() { return pending_; }
  // Reads the pending form and then empties it (fields stay on screen).
  // Forms nest: a key action may build and read another pending form.
  ReadEnd Read();
  // Reads `form` (not the pending one) and leaves it untouched.
  ReadEnd Read(Form& form);
  // Ends the innermost form being read as soon as control returns to it.
  void EndRead();
  bool reading() const { return !read_stack_.empty(); }
  // Shows a field's current value in the field colour.
  void ShowField(const Field& field);

 private:
  friend class FormReader;
  platform::Console& console_;
  RunState& run_;
  Settings& settings_;
  int beep_count_ = 0;
  std::string refusal_;  // CP850; empty when none is shown
  platform::Region refusal_under_;
  int last_key_ = 0;
  bool confirm_ = false;
  bool insert_ = false;
  bool four_digit_years_ = false;
  std::map<int, KeyAction> keys_;
  Form pending_;
  std::vector<bool*> read_stack_;  // "end requested" flag of each open read
};

}  // namespace tribolex::shell
