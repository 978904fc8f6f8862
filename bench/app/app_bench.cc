// Start-up time to the main menu of an office with 998 families and
// 100,000 declaration records, indexes present.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/red.h"
#include "platform/headless_console.h"
#include "platform/key_script.h"
#include "store/table.h"

namespace tribolex::shell {
namespace {

namespace fs = std::filesystem;

// Runs the program until it waits at the main menu; the status of RED.
int StartToMainMenu(const fs::path& folder) {
  platform::HeadlessConsole console(*platform::ParseKeyScript("x"), nullptr);
  RunState run;
  Settings settings;
  Screen screen(console, run, settings);
  platform::FixedClock clock(Date{2018, 5, 2});
  platform::RecordingViewer viewer;
  RedOptions options;
  options.folder = folder.string();
  options.headless = true;
  options.clock = &clock;
  options.viewer = &viewer;
  try {
    return RED(screen, options);
  } catch (const platform::KeysExhausted&) {
    return 3;  // waiting at the main menu prompt
  }
}

void Fill(const fs::path& folder) {
  auto lista = store::Table::Open(folder / "LISTA17.DBF", store::OpenMode::kExclusive);
  store::Record family((*lista)->schema_ptr());
  for (int n = 1; n <= 998; ++n) {
    family.Blank();
    (void)family.SetNumber("RENTANUM", Decimal::FromInt(n));
    (void)family.SetText("DECLANOM", "FAMILIA " + std::to_string(n));
    (void)(*lista)->Append(family);
  }
  auto renta = store::Table::Open(folder / "RENTA17.DBF", store::OpenMode::kExclusive);
  store::Record element((*renta)->schema_ptr());
  for (int i = 0; i < 100000; ++i) {
    element.Blank();
    (void)element.SetNumber("RENTANUM", Decimal::FromInt(1 + i % 998));
    (void)element.SetNumber("DECLANUM", Decimal::FromInt(i % 3));
    (void)element.SetText("APARTADO", i % 2 ? "A " : "B ");
    (void)element.SetNumber("ELEMENTO", Decimal::FromInt(i / 998 + 1));
    (void)element.SetNumber("VALOR1", Decimal::FromInt(i));
    (void)(*renta)->Append(element);
  }
}

void BM_StartToMainMenu(benchmark::State& state) {
  const fs::path folder =
      fs::temp_directory_path() / ("tribolex_app_bench_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  StartToMainMenu(folder);  // first installation, empty tables
  Fill(folder);
  StartToMainMenu(folder);  // builds the five indexes
  for (auto _ : state) {
    benchmark::DoNotOptimize(StartToMainMenu(folder));
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_StartToMainMenu)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tribolex::shell
