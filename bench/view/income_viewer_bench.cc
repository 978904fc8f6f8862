// The income-tax viewer: one page with the computation of its return, and
// every page of a return with 100 elements written to VISRENTA.TXT.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/batch_commands.h"
#include "app/installation.h"
#include "calc/family_loader.h"
#include "calc/liquidation.h"
#include "platform/clock.h"
#include "platform/headless_console.h"
#include "platform/viewer.h"
#include "shell/data_tables.h"
#include "shell/program.h"
#include "view/income_viewer.h"

namespace tribolex::view {
namespace {

constexpr int kSmall = 1;  // one payer
constexpr int kLarge = 2;  // 100 elements over several sections

// An element of the large family: sections in turn (every page of income
// gets items), amounts varying.
std::string Element(int n) {
  const char* const sections[] = {"A ", "B ", "C1", "C2", "D1", "D4", "D5",
                                  "D6", "E2", "E3", "F3", "F4", "OD", "DA"};
  const std::string section = sections[n % 14];
  std::string values = "\"VALOR1\": " + std::to_string(100 + n) +
                       ", \"VALOR4\": " + std::to_string(1000 + n) +
                       ", \"VALOR9\": " + std::to_string(500 + n);
  if (section == "B ") values += ", \"VALOR5\": 1, \"VALOR19\": 300";
  if (section == "F3") values += ", \"VALOR30\": 40";
  std::string text = "ELEMENTO " + std::to_string(n);
  text.resize(27, ' ');
  if (section == "D4") text += "644.1";  // the epigraph (character 28 on)
  if (section == "D5") text += "1";      // the activity code
  if (section == "F3") text += "   0";   // a listed share (character 31)
  return "{\"DECLANUM\": 1, \"APARTADO\": \"" + section + "\", \"ELEMENTO\": " + std::to_string(n) +
         ", \"TEXTO\": \"" + text + "\", " + values + "}";
}

std::string Family(int number, int elements) {
  std::string json = "{\"family\": " + std::to_string(number) +
                     ", \"records\": [{\"DECLANUM\": 0, \"ELEDECLAR\": \"I\", \"COMUNIDAD\": 12,"
                     " \"DECLANOM\": \"BANCO DE PRUEBAS\"}, {\"DECLANUM\": 1, \"COMUNIDAD\": 12,"
                     " \"DECLANOM\": \"BANCO DE PRUEBAS\"}], \"elements\": [";
  for (int n = 1; n <= elements; ++n) json += (n > 1 ? ", " : "") + Element(n);
  return json + "]}";
}

// A working folder with the two families, built once per run.
struct Folder {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "tribolex-view-bench";
  Folder() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (!shell::InstallShippedFiles(dir, shipped::ShippedFiles()).ok()) std::abort();
    if (!shell::InstallTemplates(dir).ok()) std::abort();
    if (!shell::ImportFamilyJson(dir, Family(kSmall, 1)).ok()) std::abort();
    if (!shell::ImportFamilyJson(dir, Family(kLarge, 100)).ok()) std::abort();
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

Folder& TheFolder() {
  static Folder folder;
  return folder;
}

// One workstation with the family's return open in the viewer.
struct Session {
  store::WorkAreas areas;
  platform::HeadlessConsole console{{}, nullptr};
  shell::RunState run;
  shell::Settings settings;
  shell::Screen screen{console, run, settings};
  calc::Liquidation liq;
  platform::FixedClock clock{Date{2018, 5, 2}};
  platform::RecordingViewer viewer;
  shell::Program p{
      screen, areas, liq, clock, viewer, TheFolder().dir, platform::DriveRoots(TheFolder().dir),
      {}};
  ViewedReturn r;

  explicit Session(int family) {
    if (!shell::OpenDataTables(areas, TheFolder().dir).ok()) std::abort();
    auto loaded = calc::LoadFamily(areas.Select(shell::kSlotLista).table(),
                                   areas.Select(shell::kSlotRenta).table(), family);
    if (!loaded.ok()) std::abort();
    r = ViewedReturn{std::move(loaded->data), "1", "1", "RENTA : BANCO DE PRUEBAS"};
    run.MMENUDECLA = "1";
    settings.MMEMAVISO = "";
    settings.MMEMIMPWIN = "+";
  }
};

// The pages of the prompt, in menu order, and the summary.
const char* const kPages[] = {"1 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 ", "9 ", "10", "11",
                              "12", "13", "14", "15", "16", "18", "19", "20", "21", "L "};

// One page with the computation of its return, to the text file (the screen
// mode waits for a key at each break): args are the family and the page.
void BM_OnePageWithItsComputation(benchmark::State& state) {
  Session s(static_cast<int>(state.range(0)));
  const std::string page = kPages[state.range(1)];
  state.SetLabel("page " + page + (state.range(0) == kLarge ? ", 100 elements" : ", one payer"));
  s.run.MOPCION = "3";
  for (auto _ : state) {
    ComputeReturn(s.p, s.r);
    ShowRequest(s.p, s.r, page);
  }
}
BENCHMARK(BM_OnePageWithItsComputation)
    ->Args({kSmall, 1})
    ->ArgsProduct({{kLarge}, benchmark::CreateDenseRange(0, 19, 1)})
    ->Unit(benchmark::kMillisecond);

// "00" for a return of 100 elements, the computation done once before.
void BM_AllPagesOfAHundredElementsToTheTextFile(benchmark::State& state) {
  Session s(kLarge);
  s.run.MOPCION = "3";
  ComputeReturn(s.p, s.r);
  for (auto _ : state) ShowRequest(s.p, s.r, "00");
  state.counters["bytes"] =
      static_cast<double>(std::filesystem::file_size(TheFolder().dir / "VISRENTA.TXT"));
}
BENCHMARK(BM_AllPagesOfAHundredElementsToTheTextFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tribolex::view
