// Saving one income element (the write of a confirmed form) in a
// declaration table of 100,000 records with its three index files, through
// the same path as the employment form: a new payer appended with the next
// number, and an existing payer's amounts changed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "app/installation.h"
#include "calc/liquidation.h"
#include "entry/income_entry.h"
#include "platform/clock.h"
#include "platform/headless_console.h"
#include "platform/viewer.h"
#include "shell/data_tables.h"
#include "shell/program.h"
#include "store/table.h"

namespace tribolex::entry {
namespace {

constexpr uint32_t kRecords = 100000;
constexpr int kFamily = 500;

const char* const kSections[] = {"A ", "B ", "C1", "D1", "F2", "J1", "OD"};

// A working folder with 100,000 elements spread over 998 families, built
// once per run.
struct Folder {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "tribolex-entry-bench";

  Folder() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (!shell::InstallShippedFiles(dir, shipped::ShippedFiles()).ok()) std::abort();
    if (!shell::InstallTemplates(dir).ok()) std::abort();
    auto renta = store::Table::Open(dir / "RENTA17.DBF", store::OpenMode::kExclusive);
    if (!renta.ok()) std::abort();
    std::mt19937 rng(2017);
    store::Record r((*renta)->schema_ptr());
    for (uint32_t i = 0; i < kRecords; ++i) {
      r.Blank();
      (void)r.SetNumber("RENTANUM", Decimal::FromInt(1 + rng() % 998));
      (void)r.SetNumber("DECLANUM", Decimal::FromInt(rng() % 3));
      (void)r.SetText("APARTADO", kSections[rng() % 7]);
      (void)r.SetNumber("ELEMENTO", Decimal::FromInt(1 + rng() % 20));
      (void)r.SetText("TEXTO", "PAGADOR " + std::to_string(i));
      for (int v = 1; v <= 18; ++v) (void)r.SetNumber(9 + v, Decimal::FromCents(v * 10001));
      if (!(*renta)->Append(r).ok()) std::abort();
    }
    auto lista = store::Table::Open(dir / "LISTA17.DBF", store::OpenMode::kExclusive);
    if (!lista.ok()) std::abort();
    store::Record h((*lista)->schema_ptr());
    (void)h.SetNumber("RENTANUM", Decimal::FromInt(kFamily));
    (void)h.SetText("PATIMPRES", "  ");
    if (!(*lista)->Append(h).ok()) std::abort();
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

// The program context of one workstation over the folder.
struct Session {
  store::WorkAreas areas;
  platform::HeadlessConsole console{{}, nullptr};
  shell::RunState run;
  shell::Settings settings;
  shell::Screen screen{console, run, settings};
  calc::Liquidation liq;
  platform::FixedClock clock{Date{2018, 5, 2}};
  platform::RecordingViewer viewer;
  shell::Program program{
      screen, areas, liq, clock, viewer, TheFolder().dir, platform::DriveRoots(TheFolder().dir),
      {}};
  IncomeEntry entry{program};

  Session() {
    if (!shell::OpenDataTables(areas, TheFolder().dir).ok()) std::abort();
    run.MNUMERO = kFamily;
    run.MREGISLIS = 1;
    run.MDECLAR = "1";
    entry.MAPARTADO = "A ";
    entry.MAMBITO = ScopeKey(kFamily, "1", "A ");
    entry.MREGIS = entry.elements().Seek(entry.MAMBITO);
    entry.F_SUMAS(18);
    entry.A_ELEMENTO.assign(18, Decimal::FromCents(123456));
    entry.MTEXTO = "EMPRESA DE PRUEBA";
    entry.MTEXTO.resize(70, ' ');
  }
};

void BM_SaveNewElement(benchmark::State& state) {
  Session s;
  for (auto _ : state) {
    s.entry.MREGISELE = 0;
    if (!s.entry.WriteElement(10, 18)) state.SkipWithError("write refused");
  }
  state.counters["records"] = static_cast<double>(s.areas.Select(shell::kSlotRenta).RecCount());
}
BENCHMARK(BM_SaveNewElement)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_SaveEditedElement(benchmark::State& state) {
  Session s;
  s.entry.MREGISELE = 0;
  if (!s.entry.WriteElement(10, 18)) std::abort();
  const uint32_t recno = s.entry.MREGISELE;
  int64_t cents = 0;
  for (auto _ : state) {
    s.entry.MREGISELE = recno;
    s.entry.A_ELEMENTO[3] = Decimal::FromCents(++cents);
    if (!s.entry.WriteElement(10, 18)) state.SkipWithError("write refused");
  }
}
BENCHMARK(BM_SaveEditedElement)->Unit(benchmark::kMicrosecond);

void BM_ScopeTotals(benchmark::State& state) {
  Session s;
  for (auto _ : state) {
    s.entry.F_SUMAS(18);
    benchmark::DoNotOptimize(s.entry.A_SUM);
  }
  int elements = 0;
  s.entry.elements().ForEach(s.entry.MAMBITO, [&](uint32_t, const store::Record&) {
    ++elements;
    return true;
  });
  state.counters["elements"] = elements;
}
BENCHMARK(BM_ScopeTotals)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tribolex::entry
