// The office utilities over a full office of 998 families (the made-up
// office of tests/lists/office_folder.h): the automatic numbering of one
// prepared invoice per family, and a circular of 30 lines printed to a text
// file for every declarant. Both run as the user runs them, every prompt
// answered by a key script through a headless console.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "calc/liquidation.h"
#include "lists/office_folder.h"
#include "office/circular.h"
#include "office/facturar.h"
#include "office/limicirc.h"
#include "platform/clock.h"
#include "platform/headless_console.h"
#include "platform/key_script.h"
#include "platform/viewer.h"
#include "shell/data_tables.h"
#include "shell/invoices.h"
#include "shell/program.h"

namespace tribolex::office {
namespace {

namespace fs = std::filesystem;

constexpr int kFamilies = 998;

const fs::path& Root() {
  static const fs::path root = fs::temp_directory_path() / "tribolex-office-bench";
  return root;
}

// One prepared invoice (number 0) for the first declarant of every family.
void PrepareInvoices(const fs::path& dir) {
  store::WorkAreas areas;
  if (!shell::OpenDataTables(areas, dir).ok()) std::abort();
  areas.Select(shell::kSlotRenta).SetOrder(shell::kOrderPatri);
  for (int family = 1; family <= kFamilies; ++family) {
    shell::Invoice invoice = shell::F_LOCAFACT(areas, family, '1', 0, Date());
    invoice.number = 0;
    invoice.lines[0].concept_text = "DECLARACION DE LA RENTA";
    invoice.lines[0].concept_text.resize(30, ' ');
    invoice.lines[0].vat = invoice.lines[0].withholding = true;
    invoice.lines[0].amount = Decimal::FromCents(12000);
    if (!shell::F_TRASPFAC(areas, family, '1', invoice).ok()) std::abort();
  }
}

// The office as built once: families, prepared invoices and the circular.
const fs::path& Template() {
  static const fs::path dir = [] {
    const fs::path d = Root() / "TEMPLATE" / "RENTA17";
    fs::remove_all(Root());
    lists::testing::BuildOffice(d, kFamilies);
    PrepareInvoices(d);
    std::vector<std::string> lines;
    for (int i = 1; i <= 30; ++i) {
      lines.push_back("Linea " + std::to_string(i) + " de la circular a todos los clientes.");
    }
    if (!WriteCircular(d / "CARTA.TXT", lines).ok()) std::abort();
    return d;
  }();
  return dir;
}

// A working copy of the template office.
fs::path FreshCopy() {
  const fs::path& from = Template();  // built first: building empties Root()
  const fs::path dir = Root() / "WORK" / "RENTA17";
  fs::remove_all(dir.parent_path());
  fs::create_directories(dir);
  fs::copy(from, dir, fs::copy_options::recursive);
  return dir;
}

// A workstation on `dir`: the tables open, the settings of a text-file
// printer, the working date 2 May 2018.
struct Workstation {
  explicit Workstation(const fs::path& dir) : dir(dir) {
    if (!shell::OpenDataTables(areas, dir).ok()) std::abort();
    settings.MMEMIMPWIN = "+";
    settings.MMEMAVISO = "";
    settings.MMEMLUGAR = "MADRID";
    run.MFECHA = clock.Today();
    run.MLONG = 66;
  }
  // Runs `routine` with option `option` answered by `keys`.
  void Run(const std::vector<int>& keys, const std::string& option,
           void (*routine)(shell::Program&)) {
    platform::HeadlessConsole console(keys, nullptr);
    shell::Screen screen(console, run, settings);
    run.MPANTAMENU = console.Save(0, 0, 24, 79);
    run.MOPCION = option;
    shell::Program p{screen, areas, liq, clock, viewer, dir, platform::DriveRoots(dir), {}};
    routine(p);
  }
  fs::path dir;
  store::WorkAreas areas;
  shell::RunState run;
  shell::Settings settings;
  calc::Liquidation liq;
  platform::FixedClock clock{Date{2018, 5, 2}};
  platform::RecordingViewer viewer;
};

std::vector<int> Keys(const std::string& script) {
  auto keys = platform::ParseKeyScript(script);
  if (!keys.ok()) std::abort();
  return *keys;
}

// FACTURAR with what it proposes (number 1, the working date, every
// family); each iteration on a fresh copy of the prepared office.
void BM_AutomaticNumberingOf998Families(benchmark::State& state) {
  const std::vector<int> keys = Keys("<Enter><Enter><Enter><Enter>  ");
  int numbered = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Workstation w(FreshCopy());
    w.settings.MMEMNUMERO = 0;
    w.settings.MMEMFECHA = Date{2018, 1, 1};
    state.ResumeTiming();
    w.Run(keys, "2", FACTURAR);
    numbered = w.settings.MMEMNUMERO;
  }
  if (numbered != kFamilies) state.SkipWithError("not every invoice was numbered");
  state.counters["invoices"] = numbered;
}
BENCHMARK(BM_AutomaticNumberingOf998Families)->Unit(benchmark::kMillisecond)->UseRealTime();

// LIMICIRC option 6 by declarations: every family, every declarant, any
// state, to the text file CIRCULAR.LST.
void BM_CircularForEveryClientToAFile(benchmark::State& state) {
  Workstation w(FreshCopy());
  const std::vector<int> keys = Keys("CARTA<Enter>-<Enter><Enter>-++ ");
  size_t bytes = 0;
  for (auto _ : state) {
    w.Run(keys, "6", LIMICIRC);
    std::error_code ec;
    bytes = fs::file_size(w.dir / "CIRCULAR.LST", ec);
  }
  if (w.viewer.opened().size() != static_cast<size_t>(state.iterations())) {
    state.SkipWithError("nothing printed");
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CircularForEveryClientToAFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tribolex::office
