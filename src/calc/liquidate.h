#pragma once

#include <string>
#include <string_view>

#include "calc/family_data.h"
#include "calc/liquidation.h"

namespace tribolex::calc {

// The one way to run an income-tax liquidation. Every screen, report and
// batch command that shows a return calls Liquidate (or LiquidateBases when
// it needs only the accumulation) instead of setting the context and calling
// F_REDCALRE/F_CALCUDED itself.

// Which return is computed: the declarant digits liquidated together and the
// caller's context of every liquidation (MPOS, MMAX, MDECLAR). The
// return is joint when MPOS > MMAX.
struct ReturnScope {
  std::string declarants;  // e.g. "1", or "12" for a couple's joint return
  int MPOS = 1;
  int MMAX = 1;
  std::string MDECLAR;  // the declarant digit; "0" for the joint return

  bool joint() const { return MPOS > MMAX; }

  // Declarant `digit`'s own return, `own` being the family's declarant list
  // without its "0" (OwnDeclarants). MPOS is the digit's position in `own`
  // (1 when absent), MMAX the size of `own`.
  static ReturnScope Individual(std::string_view own, char digit);
  // The joint return of `declarants` (MPOS beyond MMAX, MDECLAR "0").
  static ReturnScope Joint(std::string_view declarants);
};

// The family's declarant list MMENUDECLA without its leading "0" (the
// couple's digit names the common items, not a return of its own).
std::string OwnDeclarants(const FamilyData& family);

// The return the family chose, or would file: the joint return of its
// declarants when ELEDECLAR is "C", or when it is neither "I" nor "S" and
// there is more than one declarant; otherwise declarant 1's own return.
ReturnScope ChosenReturn(const FamilyData& family);

// Accumulation and bases only (F_REDCALRE), with a fresh class "O" and
// obligation "-": the first finishing pass and the section marks use it.
void LiquidateBases(const ReturnScope& scope, const FamilyData& family, Liquidation& liq);

// The whole liquidation: LiquidateBases then F_CALCUDED with `mode` ("NO"
// computes the lumped reductions, "SI" takes the stored ones).
void Liquidate(const ReturnScope& scope, const FamilyData& family, Liquidation& liq,
               std::string_view mode = "NO");

// The one way to run a wealth-tax liquidation: F_REDCALPA and then
// F_PATINGRE for declarant `digit` ('1'..'8'), with the stored results the
// limit against a joint income return reads (the family's BASEPAT and
// CUOTAPAT, as the wealth finishing left them).
void LiquidateWealth(char digit, const FamilyData& family, WealthLiquidation& wl);

}  // namespace tribolex::calc
