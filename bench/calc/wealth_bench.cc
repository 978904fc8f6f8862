// Wealth-tax computation: one declarant with 100 items, and the wealth
// finishing of a whole office held in memory.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "calc/family_data.h"
#include "calc/family_fixture.h"
#include "calc/finishing.h"
#include "calc/liquidate.h"
#include "calc/liquidation.h"
#include "calc/wealth_keys.h"

namespace tribolex::calc {
namespace {

constexpr int kFamilies = 998;
constexpr int kRecords = 100000;
constexpr int kCommunities[] = {1, 4, 9, 10, 12, 13, 17, 2};

store::Record Item(int family, int declarant, int slot, int64_t cents, bool dwelling) {
  store::Record r = testing::Element(declarant, "  ", {}, dwelling ? "PH REF" : "ITEM", family);
  (void)r.SetText("CLAVE", kWealthKeys.substr(2 * (slot - 1), 2));
  (void)r.SetNumber("VALOR", Decimal::FromCents(cents));
  return r;
}

store::Record Header(int family, int community, bool couple, const char* status) {
  store::Record h = testing::Person(0, " ", 1970, family);
  (void)h.SetText("CONYUCLA", couple ? "+" : " ");
  (void)h.SetText("ELEDECLAR", status);
  (void)h.SetNumber("COMUNIDAD", Decimal::FromInt(community));
  return h;
}

store::Record Declarant(int family, int d, int community) {
  store::Record r = testing::Person(d, " ", 1970, family);
  (void)r.SetNumber("COMUNIDAD", Decimal::FromInt(community));
  (void)r.SetNumber("PATGENER", Decimal::FromInt(40000 + 1000 * family % 90000));
  (void)r.SetNumber("PATCUOTR", Decimal::FromInt(9000 + 300 * family % 30000));
  return r;
}

// Family `n` with `items` wealth items over every key, a fifth of them in
// common when it is a couple.
FamilyData Family(int n, int items) {
  const bool couple = n % 3 != 0;
  const int community = kCommunities[n % 8];
  std::vector<store::Record> lista = {Header(n, community, couple, n % 2 ? "S" : "C"),
                                      Declarant(n, 1, community)};
  if (couple) lista.push_back(Declarant(n, 2, community));
  std::vector<store::Record> renta;
  for (int i = 0; i < items; ++i) {
    int declarant = couple ? 1 + i % 2 : 1;
    if (couple && i % 5 == 4) declarant = 0;
    const int slot = 1 + (i * 7 + n) % kWealthSlots;
    const int64_t cents = 1000000 + (static_cast<int64_t>(i) * 7919 + n * 104729) % 90000000;
    renta.push_back(Item(n, declarant, slot, cents, slot == 1 && i % 3 == 0));
  }
  return FamilyData(std::move(lista), std::move(renta));
}

// F_REDCALPA and F_PATINGRE of one declarant owning 100 items.
void BM_WealthOneDeclarantHundredItems(benchmark::State& state) {
  const FamilyData family = Family(3, 100);  // n % 3 == 0: a single declarant
  WealthLiquidation wl;
  for (auto _ : state) {
    LiquidateWealth('1', family, wl);
    benchmark::DoNotOptimize(wl.MCUOING);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_WealthOneDeclarantHundredItems)->Unit(benchmark::kMicrosecond);

// Both wealth finishing passes for every family of the office (998
// families, 100,000 item records, two in three couples).
void BM_FinishWealthOffice(benchmark::State& state) {
  std::vector<FamilyData> office;
  office.reserve(kFamilies);
  for (int n = 1; n <= kFamilies; ++n) {
    office.push_back(Family(n, kRecords / kFamilies + (n <= kRecords % kFamilies ? 1 : 0)));
  }
  WealthLiquidation wl;
  for (auto _ : state) {
    Decimal total;
    for (FamilyData& family : office) {
      auto finished = FinishWealthReturns(family, wl);
      if (finished.ok()) total += finished->total;
    }
    benchmark::DoNotOptimize(total);
  }
  state.counters["families"] = kFamilies;
  state.counters["records"] = kRecords;
}
BENCHMARK(BM_FinishWealthOffice)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tribolex::calc
