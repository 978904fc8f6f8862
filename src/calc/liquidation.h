#pragma once

#include <array>
#include <cassert>
#include <string>
#include <vector>

#include "base/date.h"
#include "store/decimal.h"

namespace tribolex::calc {

// A fixed array numbered 1..N, so that A_LIQUI[28] is slot 28.
template <typename T, int N>
class OneBased {
 public:
  static constexpr int size() { return N; }
  T& operator[](int i) {
    assert(i >= 1 && i <= N);
    return v_[i - 1];
  }
  const T& operator[](int i) const {
    assert(i >= 1 && i <= N);
    return v_[i - 1];
  }
  void Clear() { v_.fill(T{}); }
  auto begin() { return v_.begin(); }
  auto end() { return v_.end(); }
  auto begin() const { return v_.begin(); }
  auto end() const { return v_.end(); }

 private:
  std::array<T, N> v_{};
};

// One element per digit of the declarant string, numbered 1..n by the
// digit's position (M_POS).
template <typename T>
class PerDeclarant {
 public:
  // Resizes to n elements, all zero.
  void Reset(int n) { v_.assign(n, T{}); }
  int size() const { return static_cast<int>(v_.size()); }
  T& operator[](int pos) {
    assert(pos >= 1 && pos <= size());
    return v_[pos - 1];
  }
  const T& operator[](int pos) const {
    assert(pos >= 1 && pos <= size());
    return v_[pos - 1];
  }
  auto begin() const { return v_.begin(); }
  auto end() const { return v_.end(); }

 private:
  std::vector<T> v_;
};

// Everything one income-tax liquidation reads and writes. It holds the
// liquidation last computed; every reader recomputes before it reads:
// F_REDCALRE (accumulation and bases) and then F_CALCUDED (minimums, scales,
// deductions), both for the same declarant string. Amounts are exact
// decimals rounded to cents where stored; flags are 0 or 1.
struct Liquidation {
  // --- Result arrays -------------------------------------------------------
  OneBased<Decimal, 226> A_LIQUI;   // slots of the liquidation
  OneBased<int, 41> A_APARTADO;     // sections that hold data
  OneBased<int, 22> A_PAGINA;       // form pages to print
  OneBased<Decimal, 30> A_DC;       // section DC V1..V30, summed
  OneBased<Decimal, 45> A_OD_BASE;  // deduction bases (OD, DA)
  OneBased<Decimal, 81> A_DED_SDO;  // pending business-incentive deductions
  OneBased<Decimal, 81> A_DED_APL;  // the part of each applied this year

  // --- Per declarant position (reset by F_REDCALRE) ------------------------
  PerDeclarant<Decimal> A_TRA_REG;  // employment income for the 30 % limit
  PerDeclarant<Decimal> A_EMP;      // activity income for the 30 % limit
  PerDeclarant<Decimal> A_PLAN;     // J1 V1
  PerDeclarant<Decimal> A_PLAN4;    // J1 V2..V6
  PerDeclarant<Decimal> A_PLAN7;    // J1 V8..V11
  PerDeclarant<Decimal> A_PLAN1;    // A V6 (employer contributions)
  PerDeclarant<Decimal> A_PLAND;    // J1 V7 (dependency insurance)
  PerDeclarant<Decimal> A_PLAND1;   // A V18 (employer dependency contributions)
  PerDeclarant<Decimal> A_PLAN5;    // J1 V12 (spouse's scheme)
  PerDeclarant<Decimal> A_PLAN2;    // J1 V13
  PerDeclarant<Decimal> A_PLAN9;    // J1 V14..V18
  PerDeclarant<Decimal> A_PLAN3;    // J1 V19
  PerDeclarant<Decimal> A_PLANP;    // J1 V20..V24
  PerDeclarant<Decimal> A_PLAN8;    // J1 V25
  PerDeclarant<Decimal> A_PLAN0;    // J1 V26..V29
  PerDeclarant<Decimal> A_PLAN6;    // J1 V30
  PerDeclarant<Decimal> A_PLANM;    // J1 V31..V35
  PerDeclarant<int> A_PLA_NAC;      // birth year of the declarant
  PerDeclarant<Decimal> A_DEDU;     // pension-scheme reduction of the declarant

  // --- Globals of the accumulation and the bases ----------------------------
  std::string MCLADEC = "O";   // class of the return; callers set "O"
  std::string MOBLDEC = "-";   // obligation to declare "+"/"-"; callers set "-"
  std::string MPENSION = "-";  // "+" some employment record is a pension
  int MTRABAJOS = 0;           // number of employment records (payers)
  Decimal MTRABAUNO;           // largest single employment record
  Decimal MPROFESI;            // activity revenues for the obligation
  Decimal MGANANCIA;           // gains for the obligation
  Decimal M_ACTI;              // net income qualifying for mobility
  Decimal M_ASIS;              // net income qualifying for disabled worker
  Decimal M_ASISMAX;           // ceiling of the disabled-worker increase

  // Working state of the declarant loop (informative after a run).
  Decimal M_MUL;          // share of the records being read: 1 or 0.50
  int M_POS = 0;          // position of the current declarant
  std::string MAPARTADO;  // section code of the current group
  std::string MAMBITO;    // family (3) + declarant digit + section code

  // --- Scales (reset by F_REDCALRE, set by F_CUOTAGEN) ----------------------
  Decimal MTIPMEDA;  // average state rate of the general base, percent
  Decimal MTIPMEDB;  // average regional rate
  Decimal MTIPMEDC;  // average combined rate
  Decimal MTIPGEN;
  Decimal M_RESTO;  // floor of the last bracket found
  Decimal M_COEFI;  // rate of the last bracket found

  // --- Minimums and liquidable bases (F_CALCUDED) ---------------------------
  int MCOMUNIDAD = 0;  // autonomous-community code of the liquidation
  Decimal MREDULIM;    // stored lumped base reductions
  Decimal MREDULIQ;
  Decimal MPART;  // 1 joint, 0.50 individual

  // Caller's context: the liquidation is joint when MPOS > MMAX (the caller
  // finished its loop over the declarants); otherwise it is the individual
  // liquidation of declarant MDECLAR.
  int MPOS = 0;
  int MMAX = 0;
  std::string MDECLAR;

  // Last day of the tax period (the run state's MRENPERFIN, which callers
  // copy here); its year is the reference year of every age test.
  Date MRENPERFIN{2017, 12, 31};
};

// The bracket of the wealth scale that F_CUOPATRI applied: the floor and
// the quota at it, the rest of the base above the floor, the bracket's rate
// in percent and the quota on the rest. The quota page shows these lines.
struct WealthScaleLine {
  Decimal floor;
  Decimal floor_quota;
  Decimal rest;
  Decimal rate;
  Decimal rest_quota;
};

// Everything one wealth-tax liquidation of one declarant reads and writes:
// F_REDCALPA (items, base, allowance, full quota) and then F_PATINGRE (the
// limit against the income tax, deductions, bonus). It holds the liquidation
// last computed; every reader recomputes before it reads. Amounts are exact
// decimals rounded to cents; flags are 0 or 1.
struct WealthLiquidation {
  OneBased<Decimal, 24> A_LIQUIPAT;  // one slot per wealth key (wealth_keys.h)
  OneBased<int, 24> A_CLAVE;         // keys that have items
  OneBased<int, 10> A_PAGINAPA;      // pages of the wealth form to print

  // --- F_REDCALPA -------------------------------------------------------------
  Decimal MTOTBIE;            // total of the taxable items
  Decimal MBASIMP;            // taxable base: total less debts (may be negative)
  Decimal MDEDGEN;            // general allowance
  Decimal MBASLIQ;            // liquidable base, never negative
  Decimal MCUOINT;            // full quota of the scale
  Decimal MBIENEXTR;          // added to the base only to find the rate
  int MCATALAN = 0;           // community code 1..17 of the declarant, else 0
  std::string MPATRIDIS;      // disability code of the declarant (DECLADIS)
  Decimal MSUMVIVHAB;         // habitual-dwelling items
  Decimal MSUMVIVEXE;         // their exempt part (at most 300,000)
  std::string MOBLDEC = "-";  // obliged to file: "+" or "-"
  WealthScaleLine scale;      // the bracket applied to MBASLIQ + MBIENEXTR

  // --- F_PATINGRE -------------------------------------------------------------
  Decimal MCUOING;    // wealth tax payable
  Decimal MTIPMED;    // average rate, percent
  Decimal MDEDEXT;    // deduction for tax paid abroad
  Decimal MDEDCEU;    // deduction for assets in Ceuta and Melilla
  Decimal MDEDEFE;    // reduction by the income-tax limit
  Decimal MCUOEFE;    // quota after that reduction
  Decimal MCUOBONIF;  // regional bonus
  // Working values of the limit and the deductions, as the quota page shows
  // them: income base and quota read (MPATGENER, MCUOIRP), PATDIVIR,
  // BASAHORRO, CUOAHORRO, the 60 % limit (MLIMIRP), the part of the wealth
  // quota counted (MPARINT), income plus wealth quota (MSUMCUO), the excess
  // over the limit (MDEDEXC), the 80 % ceiling of the reduction (MDEDLIM),
  // tax paid abroad and its cap at the average rate (MCUOEXT, MPOREXT), the
  // Ceuta and Melilla base and its quota (MBASCEU, MPORCEU) and the quota
  // after the deductions, before the bonus (MCUOMIN).
  Decimal MPATGENER, MCUOIRP, MPATDIVIR, MBASAHORRO, MCUOAHORRO;
  Decimal MLIMIRP, MPARINT, MSUMCUO, MDEDEXC, MDEDLIM;
  Decimal MCUOEXT, MPOREXT, MBASCEU, MPORCEU, MCUOMIN;

  // Thresholds of the year (the run state's values, which callers may copy
  // here): gross assets above which a return is due, general allowance.
  Decimal MPATOBLBIE = Decimal::FromInt(2000000);
  Decimal MPATDEDGEN = Decimal::FromInt(700000);
};

}  // namespace tribolex::calc
