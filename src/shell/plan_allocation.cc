/*
 * Splits the amount of one liquidation slot between the first two declarants with contributions,
 * kind by kind in a fixed order, and stores the result in a PlanAllocation. Each public routine
 * names its slot and its contribution readers, built with Of and Sum. Allocate does the split, and
 * Allocated and Excess read it back through the same First/Second index tables that wrote A_PROV.
 */
#include "shell/plan_allocation.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace tribolex::shell {
namespace {

using namespace tribolex::decimal_literals;

// Elements of A_PROV of each kind, first person and second person: four
// kinds use 1/3, 7/8, 2/4, 5/6; two kinds use 1/3 and 2/4.
constexpr int kFirst4[] = {1, 7, 2, 5}, kSecond4[] = {3, 8, 4, 6};
constexpr int kFirst2[] = {1, 2}, kSecond2[] = {3, 4};
const int* First(size_t kinds) { return kinds == 4 ? kFirst4 : kFirst2; }
const int* Second(size_t kinds) { return kinds == 4 ? kSecond4 : kSecond2; }

using Contribution = std::function<Decimal(int pos)>;

// Splits `total` over the kinds in order between the first two persons
// with contributions. `limit` caps each person's whole allocation (none
// when empty). With `split_first` the first kind of two persons is shared
// in proportion to their contributions when they exceed the total.
PlanAllocation Allocate(const calc::Liquidation& liq, Decimal total,
                        const std::vector<Contribution>& kinds,
                        const std::function<Decimal(int)>& limit, bool split_first) {
  PlanAllocation a;
  a.kinds = static_cast<int>(kinds.size());
  const int persons = liq.A_DEDU.size();
  // Stops once a second person is found; in every routine the number of persons scanned is the
  // size of A_DEDU.
  for (int pos = 1; pos <= persons && a.M_NN2 == 0; ++pos) {
    Decimal sum;
    for (const Contribution& kind : kinds) sum += kind(pos);
    if (sum.IsZero()) continue;
    (a.M_NN1 == 0 ? a.M_NN1 : a.M_NN2) = pos;
  }
  if (a.M_NN1 == 0) return a;
  Decimal used, received1, received2;
  for (size_t k = 0; k < kinds.size(); ++k) {
    const Decimal c1 = kinds[k](a.M_NN1);
    const Decimal c2 = a.M_NN2 ? kinds[k](a.M_NN2) : Decimal();
    a.contribution1[static_cast<int>(k) + 1] = c1;
    a.contribution2[static_cast<int>(k) + 1] = c2;
    // Earlier kinds are served first, so each kind only shares what the previous kinds left,
    // floored at zero.
    const Decimal left = std::max(total - used, Decimal());
    Decimal claim1 = c1, claim2 = c2;
    if (limit) {
      claim1 = std::min(claim1, std::max(limit(a.M_NN1) - received1, Decimal()));
      if (a.M_NN2) claim2 = std::min(claim2, std::max(limit(a.M_NN2) - received2, Decimal()));
    }
    // With split_first the first kind divides total in proportion to the raw contributions;
    // nothing is used yet, so left equals total here.
    if (k == 0 && split_first && a.M_NN2) {
      if (c1 + c2 > total) {
        claim1 = Round2(total * c1 / (c1 + c2));
        claim2 = total - claim1;
      }
    } else if (a.M_NN2 == 0) {
      claim1 = std::min(claim1, left);
    } else if (claim1 + claim2 > left) {
      // Reached only when the claims exceed left, so the divisor is positive. Example: left 1000
      // and claims 800 and 600 give Round2(800000 / 1400) = 571.43 and 428.57, which add up to
      // left exactly.
      const Decimal share = Round2(left * claim1 / (claim1 + claim2));
      claim2 = left - share;
      claim1 = share;
    }
    // A person never gets more than he contributed, whatever claim the branches above produced.
    const Decimal given1 = c1 <= claim1 ? c1 : claim1;
    const Decimal given2 = c2 <= claim2 ? c2 : claim2;
    a.A_PROV[First(kinds.size())[k]] = given1;
    if (a.M_NN2) a.A_PROV[Second(kinds.size())[k]] = given2;
    used += given1 + given2;
    received1 += given1;
    received2 += given2;
  }
  return a;
}

// The reader keeps a reference to the array, which must outlive it; positions past the array's
// size read as 0.
Contribution Of(const calc::PerDeclarant<Decimal>& array) {
  return [&array](int pos) { return pos <= array.size() ? array[pos] : Decimal(); };
}

Contribution Sum(const calc::PerDeclarant<Decimal>& a, const calc::PerDeclarant<Decimal>& b) {
  return [&a, &b](int pos) { return Of(a)(pos) + Of(b)(pos); };
}

}  // namespace

Decimal PlanAllocation::Allocated(int person, int kind) const {
  const size_t n = static_cast<size_t>(kinds);
  return A_PROV[person == 1 ? First(n)[kind - 1] : Second(n)[kind - 1]];
}

// Never negative: 0 when the whole contribution was allocated.
Decimal PlanAllocation::Excess(int person, int kind) const {
  const Decimal c = person == 1 ? contribution1[kind] : contribution2[kind];
  return std::max(c - Allocated(person, kind), Decimal());
}

PlanAllocation F_PLANGEN(const calc::Liquidation& liq) {
  return Allocate(liq, liq.A_LIQUI[30],
                  {Of(liq.A_PLAN4), Of(liq.A_PLAN7), Sum(liq.A_PLAN, liq.A_PLAN1),
                   Sum(liq.A_PLAND, liq.A_PLAND1)},
                  Of(liq.A_DEDU), false);
}

PlanAllocation F_PLANMIN(const calc::Liquidation& liq) {
  return Allocate(liq, liq.A_LIQUI[31],
                  {Of(liq.A_PLAN9), Of(liq.A_PLANP), Of(liq.A_PLAN2), Of(liq.A_PLAN3)}, {}, false);
}

PlanAllocation F_PATRMIN(const calc::Liquidation& liq) {
  return Allocate(liq, liq.A_LIQUI[165], {Of(liq.A_PLAN0), Of(liq.A_PLAN8)}, {}, true);
}

PlanAllocation F_PLANDEP(const calc::Liquidation& liq) {
  return Allocate(liq, liq.A_LIQUI[149], {Of(liq.A_PLANM), Of(liq.A_PLAN6)}, {}, true);
}

}  // namespace tribolex::shell
