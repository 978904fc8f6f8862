#pragma once

#include "calc/liquidation.h"
#include "store/decimal.h"

namespace tribolex::shell {

// The split of a base reduction between the two persons who claim it, as
// the viewer and the printed pages show it. M_NN1 and M_NN2 are the
// positions (1-based, in the liquidation's declarant order) of the first
// and second person with contributions, 0 when none. A_PROV holds the
// allocated amounts: elements 1, 7, 2, 5 the first person's for the first
// to fourth kind of contribution, elements 3, 8, 4, 6 the second person's.
struct PlanAllocation {
  int M_NN1 = 0;
  int M_NN2 = 0;
  calc::OneBased<Decimal, 8> A_PROV;
  int kinds = 0;  // kinds of contribution of the routine: 4 or 2
  // Contribution of person `pos` of kind k (1-based) and its excess over
  // what was allocated (0 when none).
  calc::OneBased<Decimal, 4> contribution1, contribution2;
  Decimal Allocated(int person, int kind) const;
  Decimal Excess(int person, int kind) const;
};

// General pension schemes: slot 30 over A_PLAN4, A_PLAN7, A_PLAN + A_PLAN1
// and A_PLAND + A_PLAND1, each person within his own limit A_DEDU.
PlanAllocation F_PLANGEN(const calc::Liquidation& liq);
// Schemes of the spouse: slot 31 over A_PLAN9, A_PLANP, A_PLAN2, A_PLAN3.
PlanAllocation F_PLANMIN(const calc::Liquidation& liq);
// Protected assets: slot 165 over A_PLAN0, A_PLAN8.
PlanAllocation F_PATRMIN(const calc::Liquidation& liq);
// Professional sportsmen: slot 149 over A_PLANM, A_PLAN6.
PlanAllocation F_PLANDEP(const calc::Liquidation& liq);

}  // namespace tribolex::shell
