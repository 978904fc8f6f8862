#pragma once

#include "entry/income_entry.h"

namespace tribolex::entry {

// Entry procedure of the gains and losses, following the section contract:
// "F2" (menu "G1", gains not from a transfer, with the computed prize and
// other-gain lines), "F3" (menu "G2", one transfer: kind of asset, dates,
// gain or loss and the transitional reduction), "F4" (menu "G3", balances
// of earlier years in a grid) and "F5" (menu "G4", three blocks); 30
// amounts each.
void DATOSH(IncomeEntry& e);

// The state of one "F3" form while it is read: whether the window of the
// kinds of asset is open over it, and whether a date was just blanked.
struct TransferForm {
  IncomeEntry& e;
  bool kind_window_open = false;
  bool blank_date = false;
};

// Validation of the "F2" and "F3" amounts after field `k` (the entry number,
// kDateLeft or kNoAmountLeft of gain_rules.h): recomputes and shows the
// results; while only showing, only the gain or loss. False (with the
// reason) for entry 11 or 12 typed above entry 10 or entry 19 below 1.
bool F_INCRE(IncomeEntry& e, int k);
// Pre-edit of the kind of asset: the window of the kinds. Always true.
bool F_MOSTBIEN(TransferForm& f);
// Validation of the kind: refuses a key outside "0123456789D"; closes the
// window, shows the kind's label and, for real estate ("1", "3"), reads its
// situation (entry 27) in a window of its own.
bool F_VARIBIEN(TransferForm& f);
// Validation of the instalment flag: blank or "+" ("OPE.APLAZADA").
bool F_APLABIEN(IncomeEntry& e);
// Validation of entry 2: with a reducible value, the window of the value
// reduced up to 2016 (entry 30); without, entry 30 is 0.
bool F_RED2016(IncomeEntry& e);

}  // namespace tribolex::entry
