#include "app/red.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/batch_commands.h"
#include "app/entry_routines.h"
#include "app/installation.h"
#include "app/main_menu.h"
#include "app/title_screen.h"
#include "platform/cp850.h"
#include "platform/key_codes.h"
#include "shell/data_tables.h"
#include "shell/family_lock.h"
#include "shell/settings_file.h"
#include "shipped/shipped_files.h"

namespace tribolex::shell {
namespace {

namespace fs = std::filesystem;
using platform::cp850_literals::operator""_cp850;

// The program viewer of the MMEMDIRWIN setting as it is when a file is
// shown (the settings screen may change it during the run). The console
// hands the terminal to it and takes it back.
class SettingViewer final : public platform::Viewer {
 public:
  SettingViewer(const Settings& settings, platform::Console& console)
      : settings_(settings), console_(console) {}
  Status Open(const fs::path& file) override {
    return platform::ProgramViewer(
               settings_.MMEMDIRWIN, [this] { console_.SuspendForProgram(); },
               [this] { console_.ResumeAfterProgram(); })
        .Open(file);
  }

 private:
  const Settings& settings_;
  platform::Console& console_;
};

// The message for a table that cannot be used, in CP850.
std::string StartFailure(const Status& status) {
  std::string what = status.IsLocked()       ? "TABLA EN USO EXCLUSIVO EN OTRO PUESTO"
                     : status.IsNotFound()   ? "FALTA UN FICHERO DE DATOS"
                     : status.IsCorruption() ? "FICHERO DE DATOS DAÑADO"
                                             : "NO SE PUEDEN ABRIR LOS DATOS";
  return platform::Utf8ToCp850(what);
}

// Stops the start: the reason on row 0 (the file) and row 23, one key.
int Abort(Screen& s, const Status& status) {
  s.Blank(0, 0, 0, 79);
  s.Say(0, 1, platform::Utf8ToCp850(status.message()).substr(0, 78));
  ShowFailure(s, StartFailure(status));
  return 1;
}

}  // namespace

int RED(Screen& s, const RedOptions& options) {
  RunState& run = s.run();
  Settings& settings = s.settings();
  platform::Console& console = s.console();

  // 1-3: names, conventions, a clear screen.
  run = RunState();
  s.set_four_digit_years(false);
  s.Blank(0, 0, 24, 79);
  console.MoveCursor(0, 0);

  // The working folder, with the shipped files it lacks.
  const bool default_folder = options.folder.empty();
  const fs::path folder = default_folder ? DefaultWorkingFolder() : fs::path(options.folder);
  Status installed = InstallShippedFiles(folder, shipped::ShippedFiles());

  // 4-8: settings.
  settings = Settings();
  InstallSettingsTemplate(folder);
  Status loaded = LoadSettings(folder / kSettingsFile, settings);
  SetStartValues(folder, settings);
  s.ResetConfirm();
  if (!console.HasColor()) settings.MMEMCOLOR = "-";

  // 9: the title screen.
  run.MOPCION = " ";
  s.A_VENTANA.clear();
  s.A_MARCO.clear();
  REDTITUL(s);
  if (default_folder) {
    std::string shown = folder.string();
    if (shown.size() > 58) shown = "..." + shown.substr(shown.size() - 55);
    s.Say(0, 1, platform::Utf8ToCp850("Carpeta de trabajo: " + shown));
  }
  s.ClearMessage();
  s.Say(kMessageRow, kMessageCol, "PROCESANDO . . .");
  console.Present();
  if (!installed.ok()) return Abort(s, installed);
  if (!loaded.ok() && !loaded.IsNotFound()) {
    ShowFailure(s, "CONFIGURACION ILEGIBLE: SE USAN LOS VALORES DE FABRICA"_cp850);
  }

  // 10-13: the tables.
  // A first installation of the default folder receives the sample families,
  // finished, so that a new user sees computed returns at once.
  std::error_code no_tables;
  const bool first_default = default_folder && !fs::exists(folder / "LISTA17.DBF", no_tables);
  if (Status st = RestructureFamilies(folder); !st.ok()) return Abort(s, st);
  if (Status st = InstallTemplates(folder); !st.ok()) return Abort(s, st);
  if (first_default) {
    if (Status st = InstallSampleFamilies(folder); !st.ok()) ShowFailure(s, StartFailure(st));
  }
  store::WorkAreas areas(
      [&console](double seconds) { return console.ReadKey(seconds) != platform::key::kNone; });
  if (Status st = OpenDataTables(areas, folder); !st.ok()) {
    areas.CloseAll();
    return Abort(s, st);
  }
  // Missing indexes are built silently; damaged ones and interrupted family
  // changes are repaired, each told on the screen and on stderr.
  for (const std::string& notice : areas.TakeNotices()) {
    std::cerr << "tribolex: " << notice << "\n";
    ShowFailure(s, "INDICE REPARADO: " + notice.substr(0, notice.find(':')));
  }
  std::vector<std::string> undone;
  if (Status st = RecoverFamilies(areas, &undone); !st.ok()) {
    areas.CloseAll();
    return Abort(s, st);
  }
  for (const std::string& notice : undone) {
    std::cerr << "tribolex: " << notice << "\n";
    // "family N: ..."
    ShowFailure(s,
                "CAMBIO INTERRUMPIDO DESHECHO: FAMILIA " + notice.substr(7, notice.find(':') - 7));
  }

  // 14-16: arrays, constants, run values.
  calc::Liquidation liquidation;
  platform::SystemClock system_clock;
  platform::Clock& clock = options.clock ? *options.clock : system_clock;
  std::unique_ptr<platform::Viewer> own_viewer;
  if (!options.viewer) {
    if (options.headless) {
      own_viewer = std::make_unique<platform::RecordingViewer>();
    } else {
      own_viewer = std::make_unique<SettingViewer>(settings, console);
    }
  }
  fs::path root;
  if (options.drive_root) {
    root = *options.drive_root;
  } else if (const char* env = std::getenv("TRIBOLEX_DRIVE_ROOT"); env && *env) {
    root = env;
  }
  Program program{s,
                  areas,
                  liquidation,
                  clock,
                  options.viewer ? *options.viewer : *own_viewer,
                  folder,
                  platform::DriveRoots(folder, root),
                  options.routines ? *options.routines : DefaultEntryRoutines()};
  run.MMENSAJE.clear();
  run.MFECHA = clock.Today();
  run.MLONG = settings.MMEMPAGINA;
  run.MCURSOR = settings.MMEMCURSOR;
  run.MNUMERO = 0;

  // 17: the first key; Ins edits the distributor.
  s.Beep();
  s.ClearMessage();
  s.Say(kMessageRow, kMessageCol, "Pulse cualquier tecla para continuar . . .");
  console.SetCursorShape(run.MCURSOR);
  if (s.ReadKey() == platform::key::kIns) F_DISTRIBU(program);

  // 18: the empty background every menu restores.
  s.Blank(0, 0, 24, 79);
  DrawFrames(s);
  run.MPANTAMENU = console.Save(0, 0, 24, 79);

  MainMenu(program);
  return program.exit_status;
}

}  // namespace tribolex::shell
