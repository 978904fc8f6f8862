#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "calc/liquidation.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/drive_roots.h"
#include "platform/printer_port.h"
#include "platform/status.h"
#include "platform/viewer.h"
#include "shell/data_tables.h"  // the slots kSlotTexto..kSlotLista
#include "shell/run_state.h"
#include "shell/screen.h"
#include "shell/settings.h"
#include "store/work_areas.h"

namespace tribolex::shell {

struct Program;

// A screen entry routine: finds its context in the run state (MNUMERO,
// MREGISLIS, MOPCION...) and returns to the menu that called it.
using EntryRoutine = std::function<void(Program&)>;

// The routines the menus call, filled by the subsystems that write them (see
// entry_routines.cc, the one place that wires them). An empty one makes its
// menu option say that it is not available yet.
struct EntryRoutines {
  // The family prompt: true with a family chosen (MNUMERO 1..998, header
  // record current in slot 5, locked and marked "R ", MREGISLIS, MNOMBRE,
  // MMENUDECLA, MCOMUNIDAD and MCONYUCOM set) or MNUMERO 999 for a new
  // family; false to leave to the main menu.
  std::function<bool(Program&)> F_RENTA;
  EntryRoutine ENTRACAR, ENTRAREN, ENTRAPAT, ENTRAACA, ENTRAVIS, ENTVISPA, ENTESTAD, IMPRDIRE;
  EntryRoutine ENTRAIMP, ENTIMPPA, ENTRALIS, ENTRAMAN, ENTRADES;
  // The invoice of the open family's declarants, which finishing also asks
  // for when MMEMFACTUR is "+".
  EntryRoutine PREPAFAC;
};

// The context of one run, passed by reference to every screen: the screen
// (console, run state, settings, windows, forms), the work areas with the
// data tables in their slots, the liquidation arrays, the clock, the viewer
// and the working folder. It owns none of the references; RED builds it.
struct Program {
  Screen& screen;
  store::WorkAreas& areas;
  calc::Liquidation& liquidation;
  platform::Clock& clock;
  platform::Viewer& viewer;
  std::filesystem::path folder;  // the working folder
  platform::DriveRoots roots;    // "\AEAT\100\", "\RENTA16\"
  EntryRoutines routines;
  // The program's exit status: 2 when "[8] Impresión en Papel Blanco" ends
  // the program so that the start-up script runs the PDF generator.
  int exit_status = 0;

  platform::Console& console() { return screen.console(); }
  RunState& run() { return screen.run(); }
  Settings& settings() { return screen.settings(); }
  std::filesystem::path File(const std::string& name) const { return folder / name; }
  // The printer port of the MMEMPUERTO setting, for one print run.
  Result<std::unique_ptr<platform::PrinterPort>> OpenPrinter() {
    return platform::OpenPrinterPort(settings().MMEMPUERTO);
  }
  // Writes every setting to RENMEMOR.MEM (the saving points of the screens).
  Status SaveSettings();
};

// "¡ OPCION NO DISPONIBLE TODAVIA ! Pulse una tecla ..." on the message
// line, with a beep; waits for a key. For menu options whose screen is not
// part of the program yet.
void NotAvailable(Program& p);

// A failure on row 23 ("¡ " + text + " ! Pulse una tecla ..."), with a
// beep; waits for a key.
void ShowFailure(Screen& s, const std::string& cp850_text);

// A message of the screen's own words on row 23 (it carries its "Pulse una
// tecla ..." itself), with a beep; waits for a key and clears the row.
void Alert(Screen& s, const std::string& cp850_text);

// A failed Status in the words of the screens (CP850): the kind of fault
// in Spanish, then the file the message names first, if any ("FICHERO
// DAÑADO: RENTA17.DBF"). The English detail stays for the batch commands'
// stderr; it is never cut into the message line.
std::string FailureText(const Status& status);

// The empty framed background of the menus: title band (rows 2-4, filled
// with "░"), bottom box (rows 22-24) and outer frame (rows 2-24).
void DrawFrames(Screen& s);

// Restores MPANTAMENU and centres `title` (CP850) in row 3: the background
// of every menu and of the screens reached from one.
void MenuBackground(Program& p, const std::string& title);

}  // namespace tribolex::shell
