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

// One declarant's finished wealth return as the finishing shows it.
struct FinishedWealthReturn {
  int declarant = 0;
  Decimal MCUOING;       // wealth tax payable
  std::string PATOBLIG;  // "+" obliged to file, "-" not
  bool obliged = false;  // "SI" on the screen: PATOBLIG "+" or tax to pay
};

struct FinishedWealthReturns {
  std::vector<FinishedWealthReturn> declarants;  // in the order of the declarant list
  Decimal total;                                 // sum of MCUOING
};

// Computes and stores every wealth-tax return of `family`, screen-free:
//  - first pass, for each declarant of MMENUDECLA (without its "0"):
//    F_REDCALPA and BASEPAT (MBASLIQ), PATOBLIG (MOBLDEC), CUOTAPAT (MCUOINT),
//    IMPOPAT (MBASIMP) on its record; their totals in BASEPAT, CUOTAPAT and
//    IMPOPAT of the family record;
//  - second pass, for each declarant: F_PATINGRE on the stored BASEPAT,
//    CUOTAPAT and IMPOPAT (the limit against a joint income return reads the
//    family totals of the first pass); PATOBLIG "+" when it finds tax to
//    pay; PATIMPRES "- " on the declarant's record.
// The family record's PATIMPRES becomes "  " (not finished); the user's
// "¿ ACABAR ?" answered "+" is ConfirmWealthReturns. `wl` holds the last
// computation. Records change in `family` only; the caller writes them back
// under their locks. Errors as FinishIncomeReturns.
Result<FinishedWealthReturns> FinishWealthReturns(FamilyData& family, WealthLiquidation& wl);

// Marks the family's wealth returns finished (PATIMPRES "- " on the family
// record).
Status ConfirmWealthReturns(FamilyData& family);

}  // namespace tribolex::calc
