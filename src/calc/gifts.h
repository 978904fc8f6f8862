#pragma once

#include "store/decimal.h"

namespace tribolex::calc {

// A class of gifts: `low` percent of what falls in the 150 band that all
// gifts share, `high` percent of the rest, or `recurring` percent of the rest
// when the taxpayer flagged the gifts as recurring.
struct GiftClass {
  Decimal low;
  Decimal high;
  Decimal recurring;
};

// Gifts to entities of the patronage law (80 % / 35 %, recurring 40 %) and
// the rest of the gifts of that law (75 % / 30 %, recurring 35 %).
inline const GiftClass kFirstGiftClass{Decimal::FromInt(80), Decimal::FromInt(35),
                                       Decimal::FromInt(40)};
inline const GiftClass kSecondGiftClass{Decimal::FromInt(75), Decimal::FromInt(30),
                                        Decimal::FromInt(35)};

// The first 150 of the gifts counted in both classes together take the low
// rates, first class first: one band per return (or per element on the
// entry screen), deducted from in that order.
class GiftBand {
 public:
  // The deduction of `counted` gifts of class `c` (already cut to the limit
  // or the room; a negative amount counts as 0): the part that still fits in
  // the band at the low rate, the rest at the high or, with `recurring`, the
  // recurring rate. A limit below 150 thus earns the low rate alone.
  // GiftBand().Deduct(kFirstGiftClass, true, 1000) == 120.00 + 850 x 40 %.
  Decimal Deduct(const GiftClass& c, bool recurring, Decimal counted);

 private:
  Decimal left_ = Decimal::FromInt(150);
};

}  // namespace tribolex::calc
