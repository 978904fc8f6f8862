#include "shell/plan_allocation.h"

#include <gtest/gtest.h>

namespace tribolex::shell {
namespace {

using namespace tribolex::decimal_literals;

// A joint liquidation of two persons with every array sized.
calc::Liquidation TwoPersons() {
  calc::Liquidation liq;
  for (auto* a : {&liq.A_PLAN, &liq.A_PLAN1, &liq.A_PLAN4, &liq.A_PLAN7, &liq.A_PLAND,
                  &liq.A_PLAND1, &liq.A_PLAN9, &liq.A_PLANP, &liq.A_PLAN2, &liq.A_PLAN3,
                  &liq.A_PLAN0, &liq.A_PLAN8, &liq.A_PLANM, &liq.A_PLAN6, &liq.A_DEDU}) {
    a->Reset(2);
  }
  return liq;
}

TEST(PlanAllocation, TwoClaimsOverTheTotalShareItInProportion) {
  calc::Liquidation liq = TwoPersons();
  liq.A_LIQUI[30] = 4000_d;
  liq.A_PLAN4[1] = 6000_d;
  liq.A_PLAN4[2] = 2000_d;
  liq.A_PLAN[1] = 500_d;  // a later kind: nothing is left for it
  liq.A_DEDU[1] = liq.A_DEDU[2] = 8000_d;
  const PlanAllocation a = F_PLANGEN(liq);
  EXPECT_EQ(a.M_NN1, 1);
  EXPECT_EQ(a.M_NN2, 2);
  EXPECT_EQ(a.A_PROV[1], 3000_d);
  EXPECT_EQ(a.A_PROV[3], 1000_d);
  EXPECT_EQ(a.A_PROV[2], 0_d);
  EXPECT_EQ(a.Excess(1, 1), 3000_d);
  EXPECT_EQ(a.Excess(1, 3), 500_d);  // the whole later contribution
}

TEST(PlanAllocation, OnePersonIsKeptWithinHisOwnLimit) {
  calc::Liquidation liq = TwoPersons();
  liq.A_LIQUI[30] = 8000_d;
  liq.A_PLAN4[2] = 5000_d;
  liq.A_DEDU[2] = 3000_d;
  const PlanAllocation a = F_PLANGEN(liq);
  EXPECT_EQ(a.M_NN1, 2);
  EXPECT_EQ(a.M_NN2, 0);
  EXPECT_EQ(a.A_PROV[1], 3000_d);
  EXPECT_EQ(a.Excess(1, 1), 2000_d);
}

TEST(PlanAllocation, ProtectedAssetsShareTheFirstKindOnTheTotal) {
  calc::Liquidation liq = TwoPersons();
  liq.A_LIQUI[165] = 900_d;
  liq.A_PLAN0[1] = 1000_d;
  liq.A_PLAN0[2] = 500_d;
  liq.A_PLAN8[2] = 100_d;
  const PlanAllocation a = F_PATRMIN(liq);
  EXPECT_EQ(a.A_PROV[1], 600_d);
  EXPECT_EQ(a.A_PROV[3], 300_d);
  EXPECT_EQ(a.A_PROV[4], 0_d);  // the second kind finds the total used up
  EXPECT_EQ(a.Excess(2, 2), 100_d);
  EXPECT_EQ(F_PLANDEP(liq).M_NN1, 0);  // nobody claims it
}

}  // namespace
}  // namespace tribolex::shell
