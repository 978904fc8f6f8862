#include "store/decimal.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace tribolex {
namespace {

// 10^0 .. 10^38, looked up rather than multiplied out on every use.
constexpr auto kPowersOf10 = [] {
  std::array<Int128, 39> p{};
  p[0] = 1;
  for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

constexpr Int128 Pow10(int n) { return kPowersOf10[static_cast<size_t>(n)]; }

constexpr bool FitsInt64(Int128 v) {
  return v >= std::numeric_limits<int64_t>::min() && v <= std::numeric_limits<int64_t>::max();
}

// n / d rounded half away from zero; d > 0. Amounts of everyday size fit
// 64 bits, where the division is a single instruction rather than a call.
Int128 DivRound(Int128 n, Int128 d) {
  if (FitsInt64(n) && FitsInt64(d)) {
    const auto n64 = static_cast<int64_t>(n);
    const auto d64 = static_cast<int64_t>(d);
    int64_t q = n64 / d64;
    int64_t r = n64 % d64;
    if (r < 0) r = -r;
    if (r >= d64 - r) q += (n64 < 0) ? -1 : 1;  // 2r >= d without overflow
    return q;
  }
  Int128 q = n / d;
  Int128 r = n % d;
  if (r < 0) r = -r;
  if (2 * r >= d) q += (n < 0) ? -1 : 1;
  return q;
}

// Most numeric fields of a record are blank: checked eight bytes at a time.
bool AllBlank(std::string_view text) {
  constexpr uint64_t kEightBlanks = 0x2020202020202020;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if (word != kEightBlanks) return false;
  }
  for (; i < text.size(); ++i) {
    if (text[i] != ' ') return false;
  }
  return true;
}

constexpr Int128 kMaxUnits = Pow10(36);

// kLargestBeforeScaling[p]: the largest count that times 10^p still fits.
constexpr auto kLargestBeforeScaling = [] {
  std::array<Int128, Decimal::kScale + 1> limits{};
  for (int p = 0; p <= Decimal::kScale; ++p) limits[p] = Decimal::Largest().units() / Pow10(p);
  return limits;
}();

}  // namespace

std::optional<Decimal> Decimal::Parse(std::string_view text) {
  if (AllBlank(text)) return Decimal();
  size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  text = text.substr(b, e - b);
  if (text.empty()) return Decimal();
  bool negative = false;
  if (text[0] == '-' || text[0] == '+') {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // The digits are gathered as one whole count, then scaled to units; both
  // steps are checked against the largest count so that it never wraps.
  // The first 17 digits (every field of a table) gather in 64 bits.
  constexpr Int128 kMax = Largest().units();
  constexpr uint64_t kNarrowLimit = 10'000'000'000'000'000;
  uint64_t narrow = 0;
  bool wide = false;
  Int128 digits_value = 0;
  int decimals = -1;
  bool any_digit = false;
  for (char c : text) {
    if (c == '.') {
      if (decimals >= 0) return std::nullopt;
      decimals = 0;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    if (decimals >= 0 && ++decimals > kScale) return std::nullopt;
    const int digit = c - '0';
    any_digit = true;
    if (!wide && narrow < kNarrowLimit) {
      narrow = narrow * 10 + static_cast<uint64_t>(digit);
      continue;
    }
    if (!wide) {
      digits_value = narrow;
      wide = true;
    }
    if (digits_value > kMax / 10 || (digits_value == kMax / 10 && digit > kMax % 10)) {
      return std::nullopt;
    }
    digits_value = digits_value * 10 + digit;
  }
  if (!any_digit) return std::nullopt;
  if (!wide) digits_value = narrow;
  const int places = kScale - std::max(decimals, 0);
  if (digits_value > kLargestBeforeScaling[places]) return std::nullopt;
  const Int128 units = digits_value * Pow10(places);
  return FromUnits(negative ? -units : units);
}

Decimal Decimal::RoundHalfAwayFromZero(int places) const {
  if (places >= kScale) return *this;
  const Int128 f = Pow10(kScale - places);
  return FromUnits(DivRound(units_, f) * f);
}

Decimal Decimal::Truncate(int places) const {
  if (places >= kScale) return *this;
  const Int128 f = Pow10(kScale - places);
  return FromUnits(units_ / f * f);
}

int64_t Decimal::ToCents() const {
  return static_cast<int64_t>(DivRound(units_, Pow10(kScale - 2)));
}

Decimal Decimal::operator*(Decimal o) const {
  // a*b/1e12 without a 256-bit intermediate: split a into whole and fraction.
  if (units_ > kMaxUnits || units_ < -kMaxUnits) return Decimal();
  Int128 whole, frac;
  if (FitsInt64(units_)) {  // one machine division for everyday amounts
    const auto u = static_cast<int64_t>(units_);
    whole = u / static_cast<int64_t>(kOne);
    frac = u % static_cast<int64_t>(kOne);
  } else {
    whole = units_ / kOne;
    frac = units_ % kOne;
  }
  return FromUnits(whole * o.units_ + DivRound(frac * o.units_, kOne));
}

std::optional<Decimal> Decimal::Quotient(Decimal divisor) const {
  if (divisor.units_ == 0) return std::nullopt;
  Int128 n = units_ * kOne;
  Int128 d = divisor.units_;
  if (d < 0) {
    n = -n;
    d = -d;
  }
  return FromUnits(DivRound(n, d));
}

Decimal Decimal::operator/(Decimal o) const {
  const std::optional<Decimal> q = Quotient(o);
  if (!q) {
    std::fputs("tribolex: Decimal division by zero\n", stderr);
    std::abort();
  }
  return *q;
}

std::string Decimal::ToString(int places) const {
  const Decimal r = RoundHalfAwayFromZero(places);
  Int128 u = r.units_ < 0 ? -r.units_ : r.units_;
  std::string digits;
  do {
    digits.push_back(static_cast<char>('0' + static_cast<int>(u % 10)));
    u /= 10;
  } while (u != 0);
  while (static_cast<int>(digits.size()) <= kScale) digits.push_back('0');
  std::reverse(digits.begin(), digits.end());
  std::string out = digits.substr(0, digits.size() - kScale);
  if (places > 0) out += "." + digits.substr(digits.size() - kScale, places);
  if (r.units_ < 0) out.insert(out.begin(), '-');
  return out;
}

std::string Decimal::ToMinimalString(int min_places) const {
  std::string s = ToString(kScale);
  const size_t dot = s.find('.');
  size_t keep = s.size();
  while (keep > dot + 1 + min_places && s[keep - 1] == '0') --keep;
  if (keep == dot + 1) --keep;
  return s.substr(0, keep);
}

}  // namespace tribolex
