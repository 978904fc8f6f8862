// Filing files: one family's file (liquidation, records, written whole) and
// a run of 998 families' files listed in INTERREN, the four sample families
// taking turns under every family number.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/batch_commands.h"
#include "app/installation.h"
#include "calc/family_loader.h"
#include "calc/liquidate.h"
#include "print/filing_run.h"
#include "print/ren_file.h"
#include "shell/data_tables.h"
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

// An element of `section` for declarant `d`, on the schema of `like`.
store::Record Item(const store::Record& like, int d, const char* section, const char* text,
                   int value_field, int64_t euros) {
  store::Record r = like;
  (void)r.SetNumber("DECLANUM", Decimal::FromInt(d));
  (void)r.SetText("APARTADO", section);
  std::string t(text);
  t.resize(70, ' ');
  (void)r.SetText("TEXTO", t);
  for (int f = 1; f <= 35; ++f) (void)r.SetNumber("VALOR" + std::to_string(f), {});
  (void)r.SetNumber("VALOR" + std::to_string(value_field), Decimal::FromInt(euros));
  return r;
}

// 998 copies of the couple with 100 elements each (100,000 in all): payers,
// bank accounts, rented properties, shares and activities, so that most
// item records run to continuation sheets.
std::vector<calc::FamilyData> BusyOffice(const Samples& s) {
  const calc::FamilyData& sample = s.families[1];
  std::vector<store::Record> base;
  for (int d = 0; d <= 9; ++d) {
    for (const store::Record& r : sample.Elements(d)) base.push_back(r);
  }
  const store::Record like = base.front();
  std::string shares(70, ' ');
  shares.replace(0, 9, "ACCIONES ");
  shares[30] = '0';
  while (base.size() < 100) {
    const int k = static_cast<int>(base.size());
    const int d = 1 + k % 2;
    base.push_back(Item(like, d, "A ", "PAGADOR", 4, 1000 + k));
    base.push_back(Item(like, d, "C1", "BANCO", 8, 10 + k));
    base.push_back(Item(like, d, "F3", shares.c_str(), 1, 500 + k));
    base.push_back(Item(like, d, "D1", "", 1, 2000 + k));
  }
  std::vector<calc::FamilyData> out;
  for (int n = 1; n <= 998; ++n) {
    std::vector<store::Record> lista = sample.lista();
    for (store::Record& r : lista) (void)r.SetNumber("RENTANUM", Decimal::FromInt(n));
    std::vector<store::Record> renta = base;
    for (store::Record& r : renta) (void)r.SetNumber("RENTANUM", Decimal::FromInt(n));
    out.emplace_back(std::move(lista), std::move(renta));
  }
  return out;
}

void BM_BusyOfficeFilingRun(benchmark::State& state) {
  Samples& s = TheSamples();
  const std::vector<calc::FamilyData> office = BusyOffice(s);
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
BENCHMARK(BM_BusyOfficeFilingRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tribolex::print
