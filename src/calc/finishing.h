#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/family_data.h"
#include "calc/liquidation.h"
#include "platform/status.h"

namespace tribolex::calc {

// One computed income-tax return as the finishing shows it.
struct FinishedReturn {
  int declarant = 0;    // 0: the joint return
  std::string MCLADEC;  // class of the return ("O")
  std::string MOBLDEC;  // "+" obliged to declare, "-" not
  Decimal quota;        // slot 220 - slot 143: > 0 to pay, < 0 to refund
};

struct FinishedReturns {
  std::vector<FinishedReturn> individual;  // in the order of the declarant list
  Decimal individual_total;                // sum of their quotas
  std::optional<FinishedReturn> joint;     // when the family can file jointly
  int children = 0;                        // children present (HIJOnCLA not blank)
  bool child_not_obliged = false;          // a child declarant (3..8) is not obliged
};

// Computes and stores every income-tax return of `family`, screen-free:
//  - first pass, for each declarant of MMENUDECLA (without its "0"):
//    F_REDCALRE and the first-pass fields on the declarant's record
//    (TIPDECLAR, RENIMPRES "- ", OBLDEC, BASEREN, GANAGEN, BASEGEN, ANUHIJOS,
//    REDULIM, REDULIQ, GANAESP, BASEESP, RETENCION, PENSIEXE);
//  - second pass, for each declarant: F_REDCALRE, F_CALCUDED (lumped
//    reductions), and TIPOMED, CUOTAREN, CUOTALIQ, CUOTA, PATGENER, PATCUOTR;
//  - the joint return, when the header's CONYUCLA is "+", or blank with
//    children present: both sets of fields and CUOTAEFE 0 on the header.
// The second pass reads back what the first stored (children's bases and
// obligation, stored reductions, BASEESP, RETENCION, ANUHIJOS). Every
// liquidation starts with MCLADEC "O" and MOBLDEC "-". `liq` holds the last
// liquidation computed afterwards. The records are changed in `family` only;
// the caller writes them back under their locks. A declarant without a
// record, or a families-table layout lacking a result field or too narrow
// for a value, gives an error naming the family, declarant and field (the
// records may then be partly updated).
Result<FinishedReturns> FinishIncomeReturns(FamilyData& family, Liquidation& liq);

// The filing choices a finished family can take, besides "-" (leave it
// unfinished): "SC" (separate or joint) when the joint return was computed,
// else "I" (individual returns only).
std::string_view FinishChoices(const FinishedReturns& returns);

}  // namespace tribolex::calc
