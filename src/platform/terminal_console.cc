// The only file that includes curses: its macros (scroll, clear, refresh...)
// must not leak into the rest of the program.
#include "platform/terminal_console.h"

#include <curses.h>
#include <fcntl.h>
#include <signal.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

// term.h names capabilities as macros; these clash with Console members.
#undef cursor_visible

#include <array>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/cp850.h"
#include "platform/key_codes.h"

namespace tribolex::platform {
namespace {

// State the signal handler needs to put the terminal back. A signal handler
// cannot reach an object, so this is the one file-level variable set.
struct RestoreState {
  volatile sig_atomic_t active = 0;
  struct termios saved_termios {};
  bool have_termios = false;
  char reset_sequence[256] = {};
  size_t reset_length = 0;
};
RestoreState g_restore;
// SIGHUP or SIGTERM received: the key reads end the session cleanly.
volatile sig_atomic_t g_termination = 0;

void RestoreFromSignal() {
  if (!g_restore.active) return;
  g_restore.active = 0;
  if (g_restore.reset_length > 0) {
    ssize_t ignored = write(STDOUT_FILENO, g_restore.reset_sequence, g_restore.reset_length);
    (void)ignored;
  }
  if (g_restore.have_termios) tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_restore.saved_termios);
}

void OnTerminatingSignal(int sig) {
  RestoreFromSignal();
  signal(sig, SIG_DFL);
  raise(sig);
}

// Hang-up and termination end the session through its key reads (which the
// signal interrupts); a second one while the session unwinds ends at once.
void OnEndingSignal(int sig) {
  if (g_termination != 0) OnTerminatingSignal(sig);
  g_termination = sig;
}

void CatchEndingSignals() {
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a blocked key read returns
  for (int sig : {SIGHUP, SIGTERM}) sigaction(sig, &action, nullptr);
}

// While another program has the terminal, the keyboard's break and quit
// keys are meant for it: this process waits instead of ending. A caught
// signal (not an ignored one) is reset to its default in the program run.
void OnKeyboardSignalWhileSuspended(int) {}
constexpr int kKeyboardSignals[] = {SIGINT, SIGQUIT};

constexpr int kHandledSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                   SIGABRT, SIGBUS,  SIGFPE, SIGILL};

void AppendCap(std::string& out, const char* cap_name) {
  char* cap = tigetstr(const_cast<char*>(cap_name));
  if (cap != nullptr && cap != reinterpret_cast<char*>(-1)) out += cap;
}

// DOS colour number to a curses colour: DOS numbers blue 1 and red 4, curses
// the other way round.
short CursesColor(int dos, int colors) {
  static constexpr short kBase[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                     COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  if (dos < 0) return -1;
  short c = kBase[dos & 7];
  if ((dos & 8) && colors >= 16) c += 8;
  return c;
}

class TerminalConsole : public Console {
 public:
  TerminalConsole() = default;
  ~TerminalConsole() override { Shutdown(); }

  Status Start() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
      return Status::InvalidArgument("the terminal console needs a terminal (use --headless)");
    }
    if (std::setlocale(LC_CTYPE, "") == nullptr || std::string(nl_langinfo_codeset()) != "UTF-8") {
      std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    g_restore.have_termios = tcgetattr(STDIN_FILENO, &g_restore.saved_termios) == 0;
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) return Status::IOError("cannot start the terminal (check TERM)");
    std::string reset;
    AppendCap(reset, "sgr0");
    AppendCap(reset, "cnorm");
    AppendCap(reset, "rmcup");
    g_restore.reset_length = std::min(reset.size(), sizeof(g_restore.reset_sequence));
    std::memcpy(g_restore.reset_sequence, reset.data(), g_restore.reset_length);
    g_restore.active = 1;
    for (int sig : kHandledSignals) signal(sig, OnTerminatingSignal);
    CatchEndingSignals();
    std::atexit(RestoreFromSignal);

    cbreak();  // Ctrl+C stays the break key
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(25);
    if (has_colors()) {
      start_color();
      use_default_colors();
      color_ = true;
    }
    ctrl_home_ = KeyCodeOf("kHOM5");
    ctrl_end_ = KeyCodeOf("kEND5");
    ctrl_pgup_ = KeyCodeOf("kPRV5");
    ctrl_pgdn_ = KeyCodeOf("kNXT5");
    shown_valid_ = false;
    return Status::Ok();
  }

  int ReadKey() override { return ReadKeyWithin(-1); }
  int ReadKey(double seconds) override {
    int ms = seconds <= 0 ? 0 : static_cast<int>(seconds * 1000);
    return ReadKeyWithin(ms);
  }
  void Bell() override { beep(); }
  void Present() override {
    if (screen_ == nullptr || suspended_) return;
    Draw();
    refresh();
  }
  bool HasColor() const override { return color_; }

  void SuspendForProgram() override {
    if (screen_ == nullptr || suspended_) return;
    def_prog_mode();
    endwin();
    // The terminal is as the shell had it, and the other program's to
    // change: a signal must not reset it under that program.
    g_restore.active = 0;
    for (int sig : kKeyboardSignals) signal(sig, OnKeyboardSignalWhileSuspended);
    suspended_ = true;
  }

  void ResumeAfterProgram() override {
    if (!suspended_) return;
    suspended_ = false;
    for (int sig : kKeyboardSignals) signal(sig, OnTerminatingSignal);
    g_restore.active = 1;
    reset_prog_mode();
    shown_valid_ = false;
    clearok(stdscr, TRUE);
    Present();
  }

 private:
  static const char* nl_langinfo_codeset() {
    const char* loc = std::setlocale(LC_CTYPE, nullptr);
    if (loc == nullptr) return "";
    std::string l(loc);
    return (l.find("UTF-8") != std::string::npos || l.find("utf8") != std::string::npos) ? "UTF-8"
                                                                                         : "";
  }

  static int KeyCodeOf(const char* cap_name) {
    char* cap = tigetstr(const_cast<char*>(cap_name));
    if (cap == nullptr || cap == reinterpret_cast<char*>(-1)) return -1;
    int code = key_defined(cap);
    return code > 0 ? code : -1;
  }

  void Shutdown() {
    if (screen_ == nullptr) return;
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    suspended_ = false;
    g_restore.active = 0;
    for (int sig : kHandledSignals) signal(sig, SIG_DFL);
  }

  bool TooSmall() const { return LINES < kRows || COLS < kCols; }

  void Draw() {
    if (TooSmall()) {
      erase();
      std::string msg = "TRIBOLEX necesita una ventana de 80x25; la actual es de " +
                        std::to_string(COLS) + "x" + std::to_string(LINES) + ".";
      mvaddnstr(0, 0, msg.c_str(), COLS > 0 ? COLS : 0);
      curs_set(0);
      shown_valid_ = false;
      return;
    }
    const auto& now = cells();
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        const Cell& cell = now[r * kCols + c];
        if (shown_valid_ && shown_[r * kCols + c] == cell) continue;
        PutCell(r, c, cell);
        shown_[r * kCols + c] = cell;
      }
    }
    shown_valid_ = true;
    curs_set(cursor_visible() ? (cursor_shape() == 3 ? 2 : 1) : 0);
    move(cursor_row(), cursor_col());
  }

  void PutCell(int r, int c, const Cell& cell) {
    wchar_t text[2] = {static_cast<wchar_t>(Cp850ToUnicode(cell.ch)), 0};
    cchar_t cc;
    setcchar(&cc, text, A_NORMAL, PairOf(cell.color), nullptr);
    mvadd_wch(r, c, &cc);
  }

  short PairOf(ColorPair color) {
    if (!color_ || (color.fg < 0 && color.bg < 0)) return 0;
    const int key = (color.fg + 1) * 32 + (color.bg + 1);
    auto it = pairs_.find(key);
    if (it != pairs_.end()) return it->second;
    if (static_cast<int>(pairs_.size()) + 1 >= COLOR_PAIRS) return 0;
    const short pair = static_cast<short>(pairs_.size() + 1);
    init_pair(pair, CursesColor(color.fg, COLORS), CursesColor(color.bg, COLORS));
    pairs_[key] = pair;
    return pair;
  }

  int ReadKeyWithin(int ms) {
    if (g_termination != 0) throw TerminationRequested{g_termination};
    Present();
    timeout(ms);
    for (;;) {
      wint_t ch = 0;
      const int kind = get_wch(&ch);
      if (g_termination != 0) throw TerminationRequested{g_termination};
      if (kind == ERR) return key::kNone;
      if (TooSmall() && !(kind == KEY_CODE_YES && ch == KEY_RESIZE)) continue;
      if (kind == KEY_CODE_YES) {
        if (ch == KEY_RESIZE) {
          shown_valid_ = false;
          clearok(stdscr, TRUE);
          Present();
          continue;
        }
        const int code = MapFunctionKey(static_cast<int>(ch));
        if (code != key::kNone) return code;
        continue;
      }
      const int code = MapCharacter(static_cast<char32_t>(ch));
      if (code != key::kNone) return code;
    }
  }

  int MapFunctionKey(int ch) const {
    switch (ch) {
      case KEY_UP:
        return key::kUp;
      case KEY_DOWN:
        return key::kDown;
      case KEY_LEFT:
        return key::kLeft;
      case KEY_RIGHT:
        return key::kRight;
      case KEY_HOME:
        return key::kHome;
      case KEY_END:
        return key::kEnd;
      case KEY_LL:
        return key::kEnd;
      case KEY_PPAGE:
        return key::kPgUp;
      case KEY_NPAGE:
        return key::kPgDn;
      case KEY_IC:
        return key::kIns;
      case KEY_DC:
        return key::kDel;
      case KEY_BACKSPACE:
        return key::kBs;
      case KEY_ENTER:
        return key::kEnter;
      case KEY_BTAB:
        return key::kTab;
      default:
        break;
    }
    if (ch == ctrl_home_) return key::kCtrlHome;
    if (ch == ctrl_end_) return key::kCtrlEnd;
    if (ch == ctrl_pgup_) return key::kCtrlPgUp;
    if (ch == ctrl_pgdn_) return key::kCtrlPgDn;
    return key::kNone;
  }

  static int MapCharacter(char32_t ch) {
    if (ch == '\r' || ch == '\n') return key::kEnter;
    if (ch == 127) return key::kBs;
    if (ch < 32) return static_cast<int>(ch);  // Esc, Tab, Ctrl-letters as on DOS
    auto byte = UnicodeToCp850(ch);
    return byte ? *byte : key::kNone;
  }

  SCREEN* screen_ = nullptr;
  bool color_ = false;
  std::map<int, short> pairs_;
  std::array<Cell, kRows * kCols> shown_{};
  bool shown_valid_ = false;
  bool suspended_ = false;
  int ctrl_home_ = -1, ctrl_end_ = -1, ctrl_pgup_ = -1, ctrl_pgdn_ = -1;
};

}  // namespace

Result<std::unique_ptr<Console>> MakeTerminalConsole() {
  auto console = std::make_unique<TerminalConsole>();
  Status status = console->Start();
  if (!status.ok()) return status;
  return std::unique_ptr<Console>(std::move(console));
}

}  // namespace tribolex::platform
