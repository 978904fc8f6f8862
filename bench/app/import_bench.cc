// The cost of the family exclusion and the journal: a whole import of a
// 100-element family into an office of 200 such families, against the part
// of it that the exclusion and the journal take (lock, before-image
// written and forced to disk, tables forced, journal removed).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/batch_commands.h"
#include "shell/data_tables.h"
#include "shell/family_change.h"
#include "shell/family_lock.h"

namespace tribolex::shell {
namespace {

namespace fs = std::filesystem;

constexpr int kElements = 100;

std::string FamilyJson(int family, int salt) {
  std::string json = "{\"family\": " + std::to_string(family) +
                     ", \"records\": [{\"DECLANUM\": 0, \"DECLANOM\": \"FAMILIA\", "
                     "\"COMUNIDAD\": 9}, {\"DECLANUM\": 1, \"DECLANOM\": \"FAMILIA\"}], "
                     "\"elements\": [";
  for (int i = 1; i <= kElements; ++i) {
    json += (i > 1 ? ", " : "") + std::string("{\"DECLANUM\": 1, \"APARTADO\": \"A \", ") +
            "\"ELEMENTO\": " + std::to_string(i) + ", \"TEXTO\": \"PAGADOR " + std::to_string(i) +
            "\", \"VALOR4\": " + std::to_string(1000 + i + salt) + ".00}";
  }
  return json + "]}";
}

struct Office {
  fs::path dir = fs::temp_directory_path() / "tribolex-import-bench";
  Office() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir.parent_path() / "tribolex-import-bench.json";
    for (int family = 1; family <= 200; ++family) {
      std::string json = FamilyJson(family, 0);
      if (family == 1) {  // the first import installs the folder
        FILE* f = std::fopen(file.c_str(), "w");
        std::fwrite(json.data(), 1, json.size(), f);
        std::fclose(f);
        std::ostringstream out, err;
        if (RunImport({"import", dir.string(), file.string()}, out, err) != 0) std::abort();
      } else if (!ImportFamilyJson(dir, json).ok()) {
        std::abort();
      }
    }
  }
  ~Office() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

Office& TheOffice() {
  static Office office;
  return office;
}

// A whole import, as the batch command makes it: open, parse, exclusion,
// journal, writes, tables forced to disk.
void BM_ImportFamily(benchmark::State& state) {
  Office& office = TheOffice();
  int salt = 0;
  for (auto _ : state) {
    if (!ImportFamilyJson(office.dir, FamilyJson(100, ++salt % 2)).ok()) std::abort();
  }
}
BENCHMARK(BM_ImportFamily)->Unit(benchmark::kMillisecond);

// What the exclusion and the journal add to it, on the same family with
// the tables open: lock, before-image, commit (tables forced, journal
// removed), unlock.
void BM_ExclusionAndJournal(benchmark::State& state) {
  Office& office = TheOffice();
  store::WorkAreas areas;
  if (!OpenDataTables(areas, office.dir).ok()) std::abort();
  for (auto _ : state) {
    if (!LockFamily(areas, 100, FamilyWait::kBatch, nullptr, nullptr).ok()) std::abort();
    FamilyChange change(areas, 100);
    if (!change.Begin().ok() || !change.Commit().ok()) std::abort();
    UnlockFamily(areas, 100);
  }
}
BENCHMARK(BM_ExclusionAndJournal)->Unit(benchmark::kMillisecond);

// The part of the commit that the import made before the journal too: the
// tables and indexes forced to disk.
void BM_FlushTables(benchmark::State& state) {
  Office& office = TheOffice();
  store::WorkAreas areas;
  if (!OpenDataTables(areas, office.dir).ok()) std::abort();
  for (auto _ : state) {
    if (!areas.FlushAll().ok()) std::abort();
  }
}
BENCHMARK(BM_FlushTables)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tribolex::shell
