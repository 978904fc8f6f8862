// The informative listings over a full office of 998 families (the made-up
// office of tests/lists/office_folder.h, every state a listing tells apart):
// listing 6 of every declarant in name order through the alphabetical work
// table, and listing 7, which computes every finished return again. The
// tables are open as at a workstation; the listing goes to a text page.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "calc/liquidation.h"
#include "lists/alpha_table.h"
#include "lists/listings.h"
#include "lists/office_folder.h"
#include "platform/clock.h"
#include "platform/headless_console.h"
#include "platform/viewer.h"
#include "shell/data_tables.h"
#include "shell/program.h"

namespace tribolex::lists {
namespace {

namespace fs = std::filesystem;

constexpr int kFamilies = 998;

const fs::path& Office() {
  static const fs::path dir = [] {
    const fs::path d = fs::temp_directory_path() / "tribolex-lists-bench" / "RENTA17";
    if (!fs::exists(d / "LISTA17.DBF")) {
      fs::remove_all(d);
      testing::BuildOffice(d, kFamilies);
    }
    return d;
  }();
  return dir;
}

// Runs listing `option` once per iteration; reports the item lines.
void RunListing(benchmark::State& state, int option, bool by_name) {
  const fs::path& dir = Office();
  platform::HeadlessConsole console({}, nullptr);
  shell::RunState run;
  shell::Settings settings;
  settings.MMEMIMPWIN = "+";
  shell::Screen screen(console, run, settings);
  platform::FixedClock clock(Date{2018, 5, 2});
  run.MFECHA = clock.Today();
  store::WorkAreas areas;
  if (!shell::OpenDataTables(areas, dir).ok()) std::abort();
  calc::Liquidation liq;
  platform::RecordingViewer viewer;
  shell::Program p{screen, areas, liq, clock, viewer, dir, platform::DriveRoots(dir), {}};
  ListingRequest request;
  request.option = option;
  request.MALFAB = by_name ? "+" : "-";
  int items = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text;
    shell::PagePrinter page(
        [&text](std::string_view b) {
          text.append(b);
          return Status::Ok();
        },
        "\n");
    auto alfab = AlphaTable::Open(areas, dir, areas.Select(shell::kSlotLista).table().schema());
    if (!alfab.ok()) std::abort();
    Listing listing(p, request, **alfab);
    if (!listing.AnyInRange()) std::abort();
    Result<int> printed = listing.Print(page);
    if (!printed.ok() || !page.Flush().ok()) std::abort();
    items = *printed;
    bytes = text.size();
  }
  state.counters["items"] = items;
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_AllDeclarantsByName(benchmark::State& state) { RunListing(state, 6, true); }
BENCHMARK(BM_AllDeclarantsByName)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PendingAmountsRecomputingEveryReturn(benchmark::State& state) {
  RunListing(state, 7, false);
}
BENCHMARK(BM_PendingAmountsRecomputingEveryReturn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tribolex::lists
