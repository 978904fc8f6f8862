#include "entry/gain_rules.h"

#include <tuple>

namespace tribolex::entry {

namespace {

using namespace tribolex::decimal_literals;

constexpr Date kFirstDay{2017, 1, 1};
// The gain generated up to this day keeps the transitional reduction.
constexpr Date kReductionEnd{2006, 1, 19};

constexpr AssetKind kKinds[] = {
    {'0', "0 Acc./Part.negociadas en Bolsa", "ACC.EN BOLSA", 25_d, 3},
    {'1', "1 Inmuebles afectos A.E.", "INM.AFECTOS ", 0_d, 0},
    {'2', "2 Otros bienes afectos", "OTROS AFECTO", 0_d, 0},
    {'3', "3 Inmuebles no afectos", "INM.NO AFECT", 11.11_d, 8},
    {'4', "4 Inmuebles de Entidades", "INM.ENTIDADE", 11.11_d, 8},
    {'5', "5 Acc. no cotizadas", "ACC.NO COTIZ", 14.28_d, 6},
    {'6', "6 Acc.cotiz.fuera Bolsa", "ACC.NO BOLSA", 25_d, 3},
    {'7', "7 Otros elementos", "OTROS ELEMEN", 14.28_d, 6},
    {'8', "8 Socie./Fondo Inversión", "SOC/FON.INVE", 25_d, 3},
    {'9', "9 Intereses indemnizatorios", "INTER.INDEMN", 0_d, -1},
    {'D', "D Derechos de suscripción", "", 0_d, -1},
};

bool ListedOrFund(char kind) { return kind == '0' || kind == '6' || kind == '8'; }

// (month, day) of a date, to compare days of the year without building a
// date that may not exist (29 February).
std::tuple<int, int> DayOfYear(Date d) { return {d.month, d.day}; }

Decimal NotBelowZero(Decimal v) { return Max(v, Decimal()); }

}  // namespace

const AssetKind* FindAssetKind(char key) {
  for (const AssetKind& k : kKinds) {
    if (k.key == key) return &k;
  }
  return nullptr;
}

std::span<const AssetKind> AssetKinds() { return kKinds; }

Date GainDate(Decimal days) {
  return Date::FromDayNumber(kFirstDay.DayNumber() + days.IntegerPart());
}

Decimal GainDays(Date date) { return Decimal::FromInt(date.DayNumber() - kFirstDay.DayNumber()); }

int YearsHeld(Date acquired, Date transferred) {
  if (!(acquired < transferred)) return 1;
  const int started = DayOfYear(acquired) < DayOfYear(transferred) ? 1 : 0;
  return transferred.year - acquired.year + started;
}

void F_INCRE2(Amounts& a) {
  const Decimal difference = AmountAt(a, 1) - AmountAt(a, 3);
  SetAmount(a, 4, difference < Decimal() ? -difference : Decimal());
  SetAmount(a, 6, difference < Decimal() ? Decimal() : difference);
}

Decimal F_REDUCIR(Amounts& a, char kind, Decimal gain) {
  const Date acquired = GainDate(AmountAt(a, 17));
  const Date transferred = GainDate(AmountAt(a, 18));
  int years = 1994 - acquired.year;
  if (DayOfYear(acquired) < DayOfYear(Date{1994, 12, 31})) ++years;
  if (years < 1) {
    SetAmount(a, 20, Decimal());
    return Decimal();
  }
  SetAmount(a, 20, Decimal::FromInt(years));
  if (transferred > kReductionEnd && transferred > acquired) {
    if (ListedOrFund(kind)) {
      if (AmountAt(a, 28) < AmountAt(a, 1)) gain = NotBelowZero(AmountAt(a, 28) - AmountAt(a, 3));
    } else {
      const Decimal before = Decimal::FromInt(kReductionEnd.DayNumber() - acquired.DayNumber());
      const Decimal held = Decimal::FromInt(transferred.DayNumber() - acquired.DayNumber());
      gain = Round2(gain * before / held);
    }
  }
  const Decimal value = AmountAt(a, 1);
  if (AmountAt(a, 2) < value && value > Decimal()) {
    gain = NotBelowZero(Round2(AmountAt(a, 2) * gain / value));
  }
  return gain;
}

Decimal F_REDUCI2(const Amounts& a, char kind, Decimal reducible) {
  const AssetKind* k = FindAssetKind(kind);
  if (k == nullptr || k->full_after < 0) return reducible;
  if (k->rate.IsZero()) return Decimal();
  const Decimal years = AmountAt(a, 20);
  if (years > Decimal::FromInt(k->full_after)) return reducible;
  return Round2(reducible * k->rate * years / 100_d);
}

void ComputeNotFromTransfer(Amounts& a) {
  SetAmount(a, 15, AmountAt(a, 13) + AmountAt(a, 14) - AmountAt(a, 10));
  SetAmount(a, 24, NotBelowZero(AmountAt(a, 15) + AmountAt(a, 12) - AmountAt(a, 16)));
  SetAmount(a, 23, AmountAt(a, 20) + AmountAt(a, 21) - AmountAt(a, 22));
}

void TransferGainOrLoss(Amounts& a, int left) {
  if (left <= 3) F_INCRE2(a);
  if (left == kDateLeft) {
    const int years = YearsHeld(GainDate(AmountAt(a, 17)), GainDate(AmountAt(a, 18)));
    SetAmount(a, 19, Decimal::FromInt(years < 1 ? 1 : years));
  }
}

TransferCheck ComputeTransfer(Amounts& a, char kind, int left) {
  TransferGainOrLoss(a, left);
  const bool loss = AmountAt(a, 4) > Decimal();
  const bool gain = AmountAt(a, 6) > Decimal();
  if (!loss && !gain) {
    SetAmount(a, 5, Decimal());
    for (int k = 7; k <= 16; ++k) SetAmount(a, k, Decimal());
  } else if (loss) {
    if (left != 5) SetAmount(a, 5, AmountAt(a, 4));
    for (int k = 7; k <= 16; ++k) SetAmount(a, k, Decimal());
  } else {
    const Decimal net = NotBelowZero(AmountAt(a, 6) - AmountAt(a, 7) - AmountAt(a, 8) -
                                     AmountAt(a, 9) - AmountAt(a, 16));
    SetAmount(a, 10, net);
    // A change of the net gain (entry 16 too) asks for the reducible part
    // again; neither it nor the reduction may exceed the net gain.
    const bool again = left == 16 || left == 19 || left == 28;
    if (left < 11 || again) SetAmount(a, 11, Min(F_REDUCIR(a, kind, net), net));
    if (left == 11 && AmountAt(a, 11) > net) return TransferCheck::kReducibleAboveNet;
    if (left < 12 || again) {
      SetAmount(a, 12, Min(F_REDUCI2(a, kind, AmountAt(a, 11)), net));
    }
    if (left == 12 && AmountAt(a, 12) > net) return TransferCheck::kReductionAboveNet;
    if (left != 15 && (left < 20 || left == 28)) {
      SetAmount(a, 14, NotBelowZero(net - AmountAt(a, 12) - AmountAt(a, 13)));
      SetAmount(a, 15, AmountAt(a, 14));
    }
    SetAmount(a, 5, Decimal());
  }
  SetAmount(a, 21, AmountAt(a, 5));
  SetAmount(a, 22, AmountAt(a, 15));
  return TransferCheck::kOk;
}

}  // namespace tribolex::entry
