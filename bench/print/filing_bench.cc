// Filing files: one family's file (liquidation, records, written whole) and
// a run of 998 families' files listed in INTERREN, the four sample families
// taking turns under every family number.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "calc/family_loader.h"
#include "calc/liquidate.h"
#include "print/filing_run.h"
#include "print/ren_file.h"
#include "app/batch_commands.h"
#include "shell/data_tables.h"
#include "app/installation.h"
#include "shipped/shipped_files.h"
#include "store/work_areas.h"

namespace tribolex::print {
namespace {

namespace fs = std::filesystem;

struct Samples {
  fs::path root =
      fs::temp_directory_path() / ("tribolex-filing-bench-" + std::to_string(::getpid()));
  fs::path dir = root / "RENTA17";
  std::vector<calc::FamilyData> families;
  Samples() {
    fs::remove_all(root);
    (void)shell::InstallShippedFiles(dir, shipped::ShippedFiles());
    (void)shell::InstallTemplates(dir);
    (void)shell::InstallSampleFamilies(dir);
    store::WorkAreas areas;
    (void)shell::OpenDataTables(areas, dir);
    for (int n = 1; n <= 4; ++n) {
      auto stored = calc::LoadFamily(areas.Select(shell::kSlotLista).table(),
                                     areas.Select(shell::kSlotRenta).table(), n);
      families.push_back(stored->data);
    }
  }
  ~Samples() { fs::remove_all(root); }
};

Samples& TheSamples() {
  static Samples s;
  return s;
}

char Filed(const calc::FamilyData& f) { return calc::ChosenReturn(f).joint() ? '0' : '1'; }

void BM_OneFamilyFile(benchmark::State& state) {
  Samples& s = TheSamples();
  const calc::FamilyData& family = s.families[1];  // the couple with two children
  calc::Liquidation liq;
  for (auto _ : state) {
    calc::Liquidate(calc::ChosenReturn(family), family, liq);
    const std::string bytes = BuildRenFile({}, DeclarationOf(family, Filed(family), liq));
    benchmark::DoNotOptimize(
        WriteRenFile(s.root / "AEAT" / "100", kAeatFolder, RenFileName(2, '0'), bytes));
  }
}
BENCHMARK(BM_OneFamilyFile)->Unit(benchmark::kMillisecond);

// The samples renumbered 1..998.
std::vector<calc::FamilyData> Office(const Samples& s) {
  std::vector<calc::FamilyData> out;
  for (int n = 1; n <= 998; ++n) {
    const calc::FamilyData& sample = s.families[(n - 1) % 4];
    std::vector<store::Record> lista = sample.lista();
    for (store::Record& r : lista) (void)r.SetNumber("RENTANUM", Decimal::FromInt(n));
    std::vector<store::Record> renta;
    for (int d = 0; d <= 9; ++d) {
      for (store::Record r : sample.Elements(d)) {
        (void)r.SetNumber("RENTANUM", Decimal::FromInt(n));
        renta.push_back(r);
      }
    }
    out.emplace_back(std::move(lista), std::move(renta));
  }
  return out;
}

void BM_OfficeFilingRun(benchmark::State& state) {
  Samples& s = TheSamples();
  const std::vector<calc::FamilyData> office = Office(s);
  const platform::DriveRoots roots(s.dir, s.root);
  FilingRun::Options options;
  options.delete_previous = true;
  calc::Liquidation liq;
  for (auto _ : state) {
    auto run = FilingRun::Start(s.dir, roots, options);
    for (const calc::FamilyData& family : office) {
      calc::Liquidate(calc::ChosenReturn(family), family, liq);
      benchmark::DoNotOptimize((*run)->Prepare(family, Filed(family), liq));
    }
  }
}
BENCHMARK(BM_OfficeFilingRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tribolex::print
