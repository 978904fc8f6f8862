#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/viewer.h"
#include "shell/program.h"
#include "shell/screen.h"

namespace tribolex::shell {

struct RedOptions {
  // The working folder; empty: DefaultWorkingFolder(), which is shown.
  std::string folder;
  // A headless session never starts an interactive viewer.
  bool headless = false;
  // Injected for tests; null: the system clock, and the program viewer
  // (terminal) or a recording one (headless).
  platform::Clock* clock = nullptr;
  platform::Viewer* viewer = nullptr;
  // The menus' routines; unset: DefaultEntryRoutines().
  std::optional<EntryRoutines> routines;
  // Root of "\AEAT\100\" and "\RENTA16\"; unset: $TRIBOLEX_DRIVE_ROOT, else
  // the parent of the working folder.
  std::optional<std::filesystem::path> drive_root;
};

// The whole program run on `s` (whose run state and settings are reset):
// settings, table installation and upgrade, the four tables in their slots,
// the title screen and the main menu until the exit is confirmed. Returns
// 0 after a normal end and 1 when the start failed (the reason was shown on
// row 23 and acknowledged).
int RED(Screen& s, const RedOptions& options);

}  // namespace tribolex::shell
