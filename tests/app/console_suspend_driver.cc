// Driver for the pseudo-terminal test of handing the terminal to a viewer:
//
//   console_suspend_driver PROGRAM
//
// Draws a framed screen and waits for a key; then runs PROGRAM as the
// viewer of a file with the console suspended around it, and shows the
// screen again. Each later key is echoed on row 23 ("TECLA <code>") until
// Esc ends the driver.
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/key_codes.h"
#include "platform/viewer.h"

using namespace tribolex::platform;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  auto made = MakeConsole({});
  if (!made.ok()) {
    std::fprintf(stderr, "%s\n", made.status().message().c_str());
    return 1;
  }
  Console& console = *made.value();
  const std::string frame = "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA";  // double lines
  console.DrawFrame(0, 0, kRows - 1, kCols - 1, frame, {7, 1});
  console.Write(12, 30, "PANTALLA DEL PROGRAMA", {14, 1});
  console.Write(23, 2, "PULSE UNA TECLA", {7, 1});
  console.ReadKey();

  ProgramViewer viewer(
      argv[1], [&] { console.SuspendForProgram(); }, [&] { console.ResumeAfterProgram(); });
  const tribolex::Status shown = viewer.Open("/dev/null");
  console.Write(23, 2, shown.ok() ? "VISOR TERMINADO   " : "VISOR INTERRUMPIDO", {7, 1});
  for (int key; (key = console.ReadKey()) != key::kEsc;) {
    console.Write(23, 40, "TECLA " + std::to_string(key) + "   ", {7, 1});
  }
  return 0;
}
