// Income-tax computation of a whole office: 998 families (two in three
// couples, some with children) and 100,000 declaration records, every
// family finished as the batch "calc --finish" does it (each declarant's
// return, both passes, and the joint return); and one family's liquidation.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/installation.h"
#include "app/reindex_command.h"
#include "calc/accumulation.h"
#include "calc/calcuded.h"
#include "calc/family_data.h"
#include "calc/finishing.h"
#include "calc/liquidation.h"
#include "calc/office_loader.h"
#include "shipped/shipped_files.h"
#include "store/table.h"

namespace tribolex::shell {
namespace {

namespace fs = std::filesystem;
using store::Record;

constexpr int kFamilies = 998;
constexpr int kElements = 100000;
constexpr int kCommunities[] = {1, 4, 8, 9, 12, 13, 17, 20};

bool IsCouple(int family) { return family % 3 != 0; }
int Children(int family) { return family % 4; }

Decimal Cents(int64_t cents) { return Decimal::FromInt(cents) / Decimal::FromInt(100); }

void AddFamily(store::Table& lista, Record& r, int n) {
  const bool couple = IsCouple(n);
  r.Blank();
  (void)r.SetNumber("RENTANUM", Decimal::FromInt(n));
  (void)r.SetNumber("DECLANUM", Decimal::FromInt(0));
  (void)r.SetText("ELEDECLAR", " ");
  (void)r.SetNumber("COMUNIDAD", Decimal::FromInt(kCommunities[n % 8]));
  (void)r.SetText("DECLANOM", "FAMILIA " + std::to_string(n));
  (void)r.SetDate("DECLANAC", Date{1940 + n % 50, 1 + n % 12, 1 + n % 28});
  if (couple) {
    (void)r.SetText("CONYUCLA", "+");
    (void)r.SetDate("CONYUNAC", Date{1945 + n % 45, 1 + n % 12, 2});
  }
  for (int c = 1; c <= Children(n); ++c) {
    const std::string h = "HIJO" + std::to_string(c);
    (void)r.SetText(h + "CLA", "-");
    (void)r.SetText(h + "FAM", "0");
    (void)r.SetText(h + "CON", couple ? "0" : "1");
    (void)r.SetDate(h + "NAC", Date{2000 + (n + 5 * c) % 18, 3, 10});
  }
  (void)lista.Append(r);
  for (int d = 1; d <= (couple ? 2 : 1); ++d) {
    (void)r.SetNumber("DECLANUM", Decimal::FromInt(d));
    (void)lista.Append(r);
  }
}

// Element i of the office: employment for the declarants, capital income
// and a rented property in common for the couples.
void AddElement(store::Table& renta, Record& r, int i) {
  const int n = 1 + i % kFamilies;
  const int k = i / kFamilies;  // element of the family
  const bool couple = IsCouple(n);
  const int declarant = couple ? k % 3 : 1;
  r.Blank();
  (void)r.SetNumber("RENTANUM", Decimal::FromInt(n));
  (void)r.SetNumber("DECLANUM", Decimal::FromInt(declarant));
  (void)r.SetNumber("ELEMENTO", Decimal::FromInt(k + 1));
  const int64_t base = 100000 + (static_cast<int64_t>(i) * 7919) % 2500000;  // cents
  if (declarant == 0) {
    if (k % 2) {
      (void)r.SetText("APARTADO", "C1");
      (void)r.SetNumber("VALOR8", Cents(base / 20));
      (void)r.SetNumber("VALOR1", Cents(base / 100));
    } else {
      (void)r.SetText("APARTADO", "B ");
      (void)r.SetNumber("VALOR9", Cents(base / 5));
      (void)r.SetNumber("VALOR19", Cents(base / 8));
    }
  } else if (k % 5 == 4) {
    (void)r.SetText("APARTADO", "C1");
    (void)r.SetNumber("VALOR8", Cents(base / 30));
    (void)r.SetNumber("VALOR1", Cents(base / 150));
  } else {
    (void)r.SetText("APARTADO", "A ");
    (void)r.SetNumber("VALOR4", Cents(base / 10));
    (void)r.SetNumber("VALOR2", Cents(base / 70));
    (void)r.SetNumber("VALOR10", Cents(base / 160));
  }
  (void)renta.Append(r);
}

// The office's families in memory, read back from the tables in one pass
// over each.
std::vector<calc::StoredFamily> ReadOffice(store::Table& lista, store::Table& renta) {
  return std::move(*calc::LoadOffice(lista, renta));
}

// A folder holding the generated office; removed at exit.
class Office {
 public:
  Office() {
    folder_ = fs::temp_directory_path() / ("tribolex_office_calc_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    (void)InstallShippedFiles(folder_, shipped::ShippedFiles());
    (void)InstallTemplates(folder_);
    lista_ = std::move(*store::Table::Open(folder_ / "LISTA17.DBF", store::OpenMode::kExclusive));
    renta_ = std::move(*store::Table::Open(folder_ / "RENTA17.DBF", store::OpenMode::kExclusive));
    Record family(lista_->schema_ptr());
    for (int n = 1; n <= kFamilies; ++n) AddFamily(*lista_, family, n);
    Record element(renta_->schema_ptr());
    for (int i = 0; i < kElements; ++i) AddElement(*renta_, element, i);
  }
  ~Office() {
    lista_.reset();
    renta_.reset();
    fs::remove_all(folder_);
  }
  store::Table& lista() { return *lista_; }
  store::Table& renta() { return *renta_; }
  const fs::path& folder() const { return folder_; }
  // Closes both tables, for the benchmarks that open the folder themselves.
  void Close() {
    lista_.reset();
    renta_.reset();
  }

 private:
  fs::path folder_;
  std::unique_ptr<store::Table> lista_, renta_;
};

Office& TheOffice() {
  static Office office;
  return office;
}

int FinishAll(std::vector<calc::StoredFamily>& office) {
  calc::Liquidation liq;
  int returns = 0;
  for (calc::StoredFamily& family : office) {
    auto finished = calc::FinishIncomeReturns(family.data, liq);
    if (finished.ok()) {
      returns += static_cast<int>(finished->individual.size()) + (finished->joint ? 1 : 0);
    }
  }
  return returns;
}

// Every family finished, the office already in memory.
void BM_FinishOffice(benchmark::State& state) {
  std::vector<calc::StoredFamily> office = ReadOffice(TheOffice().lista(), TheOffice().renta());
  int returns = 0;
  for (auto _ : state) {
    returns = FinishAll(office);
    benchmark::DoNotOptimize(returns);
  }
  state.counters["returns"] = returns;
  state.counters["families"] = static_cast<double>(office.size());
}
BENCHMARK(BM_FinishOffice)->Unit(benchmark::kMillisecond);

// Reading both tables into the families alone.
void BM_ReadOffice(benchmark::State& state) {
  TheOffice();  // generated once, outside the timing
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadOffice(TheOffice().lista(), TheOffice().renta()).size());
  }
}
BENCHMARK(BM_ReadOffice)->Unit(benchmark::kMillisecond);

// The same, reading both tables first.
void BM_ReadAndFinishOffice(benchmark::State& state) {
  TheOffice();
  for (auto _ : state) {
    std::vector<calc::StoredFamily> office = ReadOffice(TheOffice().lista(), TheOffice().renta());
    benchmark::DoNotOptimize(FinishAll(office));
  }
}
BENCHMARK(BM_ReadAndFinishOffice)->Unit(benchmark::kMillisecond);

// One couple's joint liquidation (about 100 elements, two children):
// F_REDCALRE and F_CALCUDED.
void BM_OneJointLiquidation(benchmark::State& state) {
  std::vector<calc::StoredFamily> office = ReadOffice(TheOffice().lista(), TheOffice().renta());
  const calc::FamilyData& family = office[13 - 1].data;  // a couple with one child
  calc::Liquidation liq;
  for (auto _ : state) {
    liq.MCLADEC = "O";
    liq.MOBLDEC = "-";
    liq.MMAX = 2;
    liq.MPOS = 3;
    liq.MDECLAR = "1";
    calc::F_REDCALRE("12", family, liq);
    calc::F_CALCUDED("12", family, liq, "NO");
    benchmark::DoNotOptimize(liq.A_LIQUI[220]);
  }
  state.counters["elements"] = static_cast<double>(
      family.Elements(0).size() + family.Elements(1).size() + family.Elements(2).size());
}
BENCHMARK(BM_OneJointLiquidation)->Unit(benchmark::kMicrosecond);

// "Restaurar Indices" over the whole office (100,000 declaration records):
// every index file rebuilt and every reservation freed, as `tribolex
// reindex` does it. Runs last: it closes the office's tables.
void BM_RestoreIndexes(benchmark::State& state) {
  TheOffice().Close();
  for (auto _ : state) {
    std::ostringstream out, err;
    if (RunReindex({"reindex", TheOffice().folder().string()}, out, err) != 0) std::abort();
  }
  state.counters["declaration_records"] = kElements;
}
BENCHMARK(BM_RestoreIndexes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tribolex::shell
