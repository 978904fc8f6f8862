// The real program in a real pseudo-terminal (tmux): what a person sees, the
// keys they type, and the terminal given back in order.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/headless_run.h"
#include "support/temp_folder.h"

namespace tribolex::shell {
namespace {

// One private tmux server with one session running a command.
class Tmux {
 public:
  Tmux(int cols, int rows, const std::vector<std::string>& command) {
    socket_ = "tribolex-pty-" + std::to_string(getpid()) + "-" + std::to_string(++counter_);
    config_ = "/tmp/" + socket_ + ".conf";
    std::ofstream(config_) << "set -g remain-on-exit on\nset -g status off\n"
                           << "set -g default-terminal screen\n";
    std::vector<std::string> args = {
        "new-session", "-d", "-x", std::to_string(cols), "-y", std::to_string(rows),
        "-s",          "t",  "-e", "LANG=C.UTF-8",       "-e", "LC_ALL=C.UTF-8"};
    args.insert(args.end(), command.begin(), command.end());
    Run(args, /*capture=*/false);  // the server it starts must not hold our pipe
  }
  ~Tmux() {
    Run({"kill-server"});
    std::remove(config_.c_str());
  }

  std::string Screen() { return Run({"capture-pane", "-p", "-t", "t"}); }
  void Send(const std::string& keys) { Run({"send-keys", "-t", "t", keys}); }
  // Process id of the pane's first process (the shell when one runs it).
  pid_t PanePid() {
    return static_cast<pid_t>(
        std::atol(Run({"display-message", "-p", "-t", "t", "#{pane_pid}"}).c_str()));
  }
  bool Dead() { return Run({"display-message", "-p", "-t", "t", "#{pane_dead}"}) == "1\n"; }

  // Polls until `done` holds, for at most ten seconds.
  bool WaitFor(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < limit) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
  }
  bool WaitForText(const std::string& text) {
    return WaitFor([&] { return Screen().find(text) != std::string::npos; });
  }

 private:
  std::string Run(const std::vector<std::string>& args, bool capture = true) {
    std::vector<std::string> full = {"tmux", "-L", socket_, "-f", config_};
    full.insert(full.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : full) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (capture) {
      posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    } else {
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid;
    const int spawned = posix_spawnp(&pid, "tmux", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while (spawned == 0 && (n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, n);
    close(fds[0]);
    if (spawned == 0) waitpid(pid, nullptr, 0);
    return out;
  }

  static inline int counter_ = 0;
  std::string socket_;
  std::string config_;
};

using testing::TempFolder;

// Runs the program, then reports its exit status and the terminal modes.
std::vector<std::string> ProgramThenStty(const std::string& folder) {
  return {"/bin/sh", "-c", "trap : INT; \"$0\" \"$1\"; s=$?; stty -a; echo \"STATUS=$s\"",
          testing::ProgramPath(), folder};
}

bool ModesRestored(const std::string& screen) {
  return screen.find(" icanon") != std::string::npos &&
         screen.find("-icanon") == std::string::npos && screen.find("-echo ") == std::string::npos;
}

TEST(TerminalPtyTest, ShowsTheFramedScreenTakesKeysAndGivesTheTerminalBack) {
  TempFolder folder;
  Tmux tmux(80, 25, ProgramThenStty(folder.path().string()));
  ASSERT_TRUE(tmux.WaitForText("╚══════")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("╔══════"), std::string::npos) << tmux.Screen();
  // Any key past the first screen; then the menu with its title and prompt.
  tmux.Send("x");
  ASSERT_TRUE(tmux.WaitForText("¿ OPCION ?    [ ]  [-] Salir")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find(" MENU DE TRIBOLEX-17 "), std::string::npos) << tmux.Screen();
  tmux.Send("9");  // refused: the prompt stays
  ASSERT_TRUE(tmux.WaitForText("[9]")) << tmux.Screen();
  tmux.Send("-");
  ASSERT_TRUE(tmux.WaitFor([&] {
    const std::string screen = tmux.Screen();
    if (screen.find("SEGURO") != std::string::npos) tmux.Send("+");
    return screen.find("STATUS=") != std::string::npos;
  })) << tmux.Screen();
  const std::string screen = tmux.Screen();
  EXPECT_NE(screen.find("STATUS=0"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("MENU DE TRIBOLEX"), std::string::npos) << screen;  // screen given back
  EXPECT_TRUE(ModesRestored(screen)) << screen;
}

TEST(TerminalPtyTest, CtrlCEndsTheProgramAndRestoresTheTerminal) {
  TempFolder folder;
  Tmux tmux(80, 25, ProgramThenStty(folder.path().string()));
  ASSERT_TRUE(tmux.WaitForText("╚══════")) << tmux.Screen();
  tmux.Send("C-c");
  ASSERT_TRUE(tmux.WaitForText("STATUS=")) << tmux.Screen();
  const std::string screen = tmux.Screen();
  EXPECT_NE(screen.find("STATUS=130"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("╚══════"), std::string::npos) << screen;
  EXPECT_TRUE(ModesRestored(screen)) << screen;
}

// The one child of `parent` (from /proc), or 0.
pid_t ChildOf(pid_t parent) {
  std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) +
                         "/children");
  long pid = 0;
  children >> pid;
  return static_cast<pid_t>(pid);
}

TEST(TerminalPtyTest, ACrashSignalStillRestoresTheTerminal) {
  TempFolder folder;
  Tmux tmux(80, 25, ProgramThenStty(folder.path().string()));
  ASSERT_TRUE(tmux.WaitForText("╚══════")) << tmux.Screen();
  const pid_t program = ChildOf(tmux.PanePid());
  ASSERT_GT(program, 0);
  ASSERT_EQ(kill(program, SIGSEGV), 0);
  ASSERT_TRUE(tmux.WaitForText("STATUS=")) << tmux.Screen();
  const std::string screen = tmux.Screen();
  EXPECT_NE(screen.find("STATUS=139"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("╚══════"), std::string::npos) << screen;
  EXPECT_TRUE(ModesRestored(screen)) << screen;
}

TEST(TerminalPtyTest, ASmallTerminalGetsAClearMessage) {
  TempFolder folder;
  Tmux tmux(60, 20, {testing::ProgramPath(), folder.path().string()});
  ASSERT_TRUE(tmux.WaitForText("necesita una ventana de 80x25")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("╚══"), std::string::npos);
  tmux.Send("C-c");
  EXPECT_TRUE(tmux.WaitFor([&] { return tmux.Dead(); }));
}

// A viewer that clears the screen, shows a mark and the terminal modes it
// was given, and waits for a line.
std::string WriteViewerScript(const std::string& folder) {
  const std::string script = folder + "/viewer.sh";
  std::ofstream(script) << "#!/bin/sh\nprintf '\\033[H\\033[2J'\necho MARCA-VISOR\n"
                        << "stty -a\nread line\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  return script;
}

// The console hands the terminal to a viewer in the shell's modes, survives
// the viewer being broken off with Ctrl+C, and afterwards shows its whole
// screen again and reads keys one by one.
TEST(TerminalPtyTest, AViewerGetsTheTerminalAndTheScreenComesBack) {
  const struct {
    const char* end_viewer;
    const char* status_line;
  } cases[] = {{"Enter", "VISOR TERMINADO"}, {"C-c", "VISOR INTERRUMPIDO"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end_viewer);
    TempFolder folder;
    Tmux tmux(80, 25, {SUSPEND_DRIVER, WriteViewerScript(folder.path().string())});
    ASSERT_TRUE(tmux.WaitForText("PANTALLA DEL PROGRAMA")) << tmux.Screen();
    tmux.Send("x");
    ASSERT_TRUE(tmux.WaitForText("MARCA-VISOR")) << tmux.Screen();
    ASSERT_TRUE(tmux.WaitForText("eol2")) << tmux.Screen();  // stty -a is out
    std::string screen = tmux.Screen();
    EXPECT_EQ(screen.find("PANTALLA DEL PROGRAMA"), std::string::npos) << screen;
    EXPECT_TRUE(ModesRestored(screen)) << screen;

    tmux.Send(c.end_viewer);
    ASSERT_TRUE(tmux.WaitForText(c.status_line)) << tmux.Screen();
    screen = tmux.Screen();
    EXPECT_EQ(screen.find("MARCA-VISOR"), std::string::npos) << screen;
    EXPECT_NE(screen.find("PANTALLA DEL PROGRAMA"), std::string::npos) << screen;
    EXPECT_EQ(screen.rfind("╔═", 0), 0u) << screen;  // the top-left corner, and the frame's end
    EXPECT_NE(screen.find("═╝\n"), std::string::npos) << screen;

    tmux.Send("z");  // no Enter: the program's key mode is back
    EXPECT_TRUE(tmux.WaitForText("TECLA 122")) << tmux.Screen();
    tmux.Send("Escape");
    EXPECT_TRUE(tmux.WaitFor([&] { return tmux.Dead(); })) << tmux.Screen();
  }
}

// Runs the program with `args` and waits for it; its exit status.
int RunProgram(std::vector<std::string> args) {
  args.insert(args.begin(), testing::ProgramPath());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A hang-up (terminal closed) or a termination with a family open: the
// program ends cleanly, the family is free for the next workstation (no
// reservation left to take over) and the terminal is given back.
TEST(TerminalPtyTest, HangUpAndTerminationFreeTheOpenFamilyAndTheTerminal) {
  for (int sig : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(sig);
    TempFolder folder;
    ASSERT_EQ(RunProgram({"import", folder.path().string(),
                          std::string(TRIBOLEX_SOURCE_DIR) +
                              "/data/samples/family1_single_employee.json"}),
              0);
    Tmux tmux(80, 25, ProgramThenStty(folder.path().string()));
    ASSERT_TRUE(tmux.WaitForText("╚══════")) << tmux.Screen();
    tmux.Send("x");
    ASSERT_TRUE(tmux.WaitForText("¿ OPCION ?")) << tmux.Screen();
    tmux.Send("1");
    ASSERT_TRUE(tmux.WaitForText("¿ FAMILIA ?")) << tmux.Screen();
    tmux.Send("1");
    tmux.Send("Enter");
    ASSERT_TRUE(tmux.WaitForText("[8] Impresi")) << tmux.Screen();
    const pid_t program = ChildOf(tmux.PanePid());
    ASSERT_GT(program, 0);
    ASSERT_EQ(kill(program, sig), 0);
    ASSERT_TRUE(tmux.WaitForText("STATUS=")) << tmux.Screen();
    const std::string screen = tmux.Screen();
    EXPECT_NE(screen.find("STATUS=" + std::to_string(128 + sig)), std::string::npos) << screen;
    EXPECT_TRUE(ModesRestored(screen)) << screen;

    auto next = testing::RunHeadless("x11<Enter><Dump>", folder.path().string());
    ASSERT_FALSE(next.screens.empty());
    std::string shown;
    for (const std::string& row : next.screens[0]) shown += row + "\n";
    EXPECT_NE(shown.find("[8] Impresi"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("RESERVA"), std::string::npos) << shown;
  }
}

}  // namespace
}  // namespace tribolex::shell
