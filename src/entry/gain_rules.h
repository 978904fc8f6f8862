#pragma once

#include <span>

#include "base/date.h"
#include "entry/amounts.h"
#include "entry/element_text.h"

namespace tribolex::entry {

// Gains and losses, stored codes "F2" (not from a transfer), "F3" (a
// transfer), "F4" (balances of earlier years) and "F5" (three blocks): 30
// amounts each.
inline constexpr int kGainAmounts = 30;
// "F2", "F4", "F5": the description (1..30, 20 characters typed).
inline constexpr TextField kGainLayout[] = {{1, 30}};
// "F3": the description, the kind of asset (31) and "+" when the transfer
// is imputed in instalments (32).
inline constexpr TextField kTransferLayout[] = {{1, 30}, {31, 1}, {32, 1}};

// One kind of asset of "F3": its key, the line of the kind window, the
// label beside the key (empty for "D") and the transitional reduction:
// `rate` per year held up to 1994 while the years are at most `full_after`;
// above that the whole reducible part. A zero rate with `full_after` 0
// reduces nothing; a negative `full_after` reduces the whole part always.
struct AssetKind {
  char key;
  const char* window_line;
  const char* label;
  Decimal rate;
  int full_after;
};
// The kind `key`, or null when it is none of "0123456789D".
const AssetKind* FindAssetKind(char key);
// The eleven kinds in the order of the kind window.
std::span<const AssetKind> AssetKinds();

// Dates of "F3": entries 17 (acquisition) and 18 (transfer) count days from
// 1 January 2017, negative before it.
Date GainDate(Decimal days);
Decimal GainDays(Date date);

// Entry 19: whole years from acquisition to transfer, counting a started
// year; 1 when the acquisition is not before the transfer.
int YearsHeld(Date acquired, Date transferred);

// F_INCRE2: the loss (entry 4) or the gain (entry 6) of entries 1 and 3.
void F_INCRE2(Amounts& a);

// F_REDUCIR: the part of `gain` the transitional reduction may apply to
// (entry 11). Sets entry 20, the years held up to 31-12-1994 (a started
// year counts); nothing is reducible when that is below 1. A transfer after
// 19-01-2006 keeps only the gain generated up to that day: for listed
// shares and funds (kinds "0", "6", "8") the gain over the 2005 wealth-tax
// value (entry 28) when that is below the transfer value, for the other
// kinds the part by days. When the reducible transfer value (entry 2) is
// below the transfer value (entry 1), the part falls in that proportion.
Decimal F_REDUCIR(Amounts& a, char kind, Decimal gain);

// F_REDUCI2: the transitional reduction (entry 12) of `reducible` by the
// kind's rate and the years held up to 1994 (entry 20).
Decimal F_REDUCI2(const Amounts& a, char kind, Decimal reducible);

// The computed entries of "F2": 15 := 13 + 14 - 10; 24 := 15 + 12 - 16, not
// below 0; 23 := 20 + 21 - 22.
void ComputeNotFromTransfer(Amounts& a);

// What the "F3" form did when a field was left.
enum class TransferCheck {
  kOk,
  kReducibleAboveNet,  // entry 11 typed above entry 10
  kReductionAboveNet,  // entry 12 typed above entry 10
};

// What `left` holds besides an entry number: a date was left, or no amount
// field (the kind, or an element only shown).
inline constexpr int kDateLeft = 0;
inline constexpr int kNoAmountLeft = -1;

// Steps of "F3" that also run when an element is only shown: after entry
// 1, 2 or 3, a date or no amount field, the gain or loss (F_INCRE2); after
// a date, the years held (entry 19, at least 1) from the dates, so that a
// number of years typed over stays until a date changes.
void TransferGainOrLoss(Amounts& a, int left);

// The results of "F3" after field `left` (an entry number, kDateLeft or
// kNoAmountLeft): TransferGainOrLoss, then with a loss the computable loss
// (entry 5) unless it was typed; with a gain the net gain (10), the
// reducible part (11), the reduction (12) and the taxable gain (14, 15),
// each unless typed over; entries 21 and 22 copy 5 and 15. A typed entry
// 11 or 12 above entry 10 is refused (and left as typed).
TransferCheck ComputeTransfer(Amounts& a, char kind, int left);

}  // namespace tribolex::entry
