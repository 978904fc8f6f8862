// Finishing a family of two spouses and three filing children on screen
// (every prompt answered by a key script), and the year-on-year statistic
// of one declarant against a previous-year table of 100,000 elements whose
// index files exist.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "calc/liquidation.h"
#include "finish/acabare.h"
#include "finish/entestad.h"
#include "platform/clock.h"
#include "platform/headless_console.h"
#include "platform/key_script.h"
#include "platform/viewer.h"
#include "app/batch_commands.h"
#include "shell/data_tables.h"
#include "app/installation.h"
#include "shell/program.h"
#include "shipped/shipped_files.h"
#include "store/table.h"

namespace tribolex::finish {
namespace {

namespace fs = std::filesystem;

constexpr int kFamily = 500;
constexpr uint32_t kPreviousRecords = 100000;

std::string Person(int d) {
  return "{\"DECLANUM\": " + std::to_string(d) + ", \"DECLANOM\": \"PERSONA " + std::to_string(d) +
         "\", \"DECLANAC\": \"1980-01-01\", \"COMUNIDAD\": 12}";
}

std::string Wages(int d, int wages, int withheld) {
  return "{\"DECLANUM\": " + std::to_string(d) +
         ", \"APARTADO\": \"A \", \"ELEMENTO\": 1, \"TEXTO\": \"EMPRESA\", \"VALOR4\": " +
         std::to_string(wages) + ", \"VALOR2\": " + std::to_string(withheld) + "}";
}

// Two spouses with wages and three children who file with small wages.
std::string FamilyDocument() {
  std::string header =
      "{\"DECLANUM\": 0, \"ELEDECLAR\": \" \", \"PATIMPRES\": \"0 \", "
      "\"DECLANOM\": \"PERSONA 1\", \"COMUNIDAD\": 12, \"CONYUCLA\": \"+\"";
  for (int n = 1; n <= 3; ++n) {
    const std::string h = "\"HIJO" + std::to_string(n);
    header += ", " + h + "CLA\": \"+\", " + h + "NAC\": \"2000-01-01\", " + h + "PAR\": \"HIJO\"";
  }
  header += "}";
  std::string records = header;
  std::string elements;
  const int wages[] = {0, 32000, 14000, 3000, 2500, 2000};
  for (int d = 1; d <= 5; ++d) {
    records += ", " + Person(d);
    elements += std::string(d == 1 ? "" : ", ") + Wages(d, wages[d], wages[d] / 10);
  }
  return "{\"family\": " + std::to_string(kFamily) + ", \"records\": [" + records +
         "], \"elements\": [" + elements + "]}";
}

struct Folder {
  fs::path root = fs::temp_directory_path() / "tribolex-finish-bench";
  fs::path dir = root / "RENTA17";

  Folder() {
    fs::remove_all(root);
    fs::create_directories(dir);
    if (!shell::InstallShippedFiles(dir, shipped::ShippedFiles()).ok()) std::abort();
    if (!shell::InstallTemplates(dir).ok()) std::abort();
    if (!shell::ImportFamilyJson(dir, FamilyDocument()).ok()) std::abort();
    // Last year's table: the family's elements among 100,000 others.
    fs::create_directories(root / "RENTA16");
    const fs::path previous = root / "RENTA16" / "RENTA16.DBF";
    fs::copy_file(dir / "RENTA17.DBF", previous);
    auto renta = store::Table::Open(previous, store::OpenMode::kExclusive);
    if (!renta.ok()) std::abort();
    std::mt19937 rng(2016);
    store::Record r((*renta)->schema_ptr());
    for (uint32_t i = 0; i < kPreviousRecords; ++i) {
      r.Blank();
      (void)r.SetNumber("RENTANUM", Decimal::FromInt(1 + rng() % 998));
      (void)r.SetNumber("DECLANUM", Decimal::FromInt(rng() % 3));
      (void)r.SetText("APARTADO", "A ");
      (void)r.SetNumber("ELEMENTO", Decimal::FromInt(1 + rng() % 20));
      (void)r.SetNumber("VALOR4", Decimal::FromInt(1000 + static_cast<int>(rng() % 30000)));
      if (!(*renta)->Append(r).ok()) std::abort();
    }
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

Folder& TheFolder() {
  static Folder folder;
  return folder;
}

// One workstation over the folder with family kFamily in work; each run of
// a screen gets a fresh console fed by `keys`.
struct Session {
  store::WorkAreas areas;
  shell::RunState run;
  shell::Settings settings;
  calc::Liquidation liq;
  platform::FixedClock clock{Date{2018, 5, 2}};
  platform::RecordingViewer viewer;

  Session() {
    if (!shell::OpenDataTables(areas, TheFolder().dir).ok()) std::abort();
    store::Area& lista = areas.Select(shell::kSlotLista);
    if (!lista.Seek(Decimal::FromInt(kFamily))) std::abort();
    run.MNUMERO = kFamily;
    run.MREGISLIS = lista.RecNo();
    run.MMENUDECLA = "012345";
    run.MNOMBRE = "PERSONA 1";
    settings.MMEMAVISO = "";
  }

  void Run(const std::string& keys, void (*routine)(shell::Program&)) {
    platform::HeadlessConsole console(*platform::ParseKeyScript(keys), nullptr);
    shell::Screen screen(console, run, settings);
    run.MPANTAMENU = console.Save(0, 0, 24, 79);
    shell::Program program{screen,
                           areas,
                           liq,
                           clock,
                           viewer,
                           TheFolder().dir,
                           platform::DriveRoots(TheFolder().dir, TheFolder().root),
                           {}};
    routine(program);
  }
};

// Both passes for five declarants and the joint return, the stores, the
// separate choice, the split/refund answers and the compensation (keys
// left over are dropped).
void BM_FinishFamilyOnScreen(benchmark::State& state) {
  Session s;
  for (auto _ : state) s.Run("S++++++++", ACABARE);
  store::Area& lista = s.areas.Select(shell::kSlotLista);
  lista.GoTo(s.run.MREGISLIS);
  if (lista.Get().GetText("ELEDECLAR") != "S") state.SkipWithError("the family was not finished");
  state.counters["quota_1"] = 0;
  for (lista.Skip(); !lista.Eof() && lista.Get().GetNumber("DECLANUM") == Decimal::FromInt(1);
       lista.Skip()) {
    state.counters["quota_1"] = static_cast<double>(lista.Get().GetNumber("CUOTA").IntegerPart());
  }
}
BENCHMARK(BM_FinishFamilyOnScreen)->Unit(benchmark::kMillisecond);

// The statistic of declarant 1 to the text file (switch "+", declarant,
// leave), with last year's indexes built by a first run.
void BM_StatisticAgainst100000Records(benchmark::State& state) {
  Session s;
  s.Run("+1-", ENTESTAD);
  for (auto _ : state) s.Run("+1-", ENTESTAD);
}
BENCHMARK(BM_StatisticAgainst100000Records)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tribolex::finish
