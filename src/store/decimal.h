#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tribolex {

// The 128-bit integers are a compiler extension; naming them once here keeps
// every other line of the program standard C++.
__extension__ using Int128 = __int128;
__extension__ using UInt128 = unsigned __int128;

// Exact decimal number: a 128-bit integer count of 10^-12 units. Money,
// rates and shares all use it; there is no conversion from binary floating
// point. Twelve decimals keep a share such as 1/3 precise enough that
// round(2400 x 1/3) gives 800.00. Magnitudes up to 10^12 multiply exactly.
class Decimal {
 public:
  static constexpr int kScale = 12;
  static constexpr Int128 kOne = 1'000'000'000'000;

  constexpr Decimal() = default;
  static constexpr Decimal FromInt(int64_t value) { return FromUnits(value * kOne); }
  static constexpr Decimal FromCents(int64_t cents) {
    return FromUnits(static_cast<Int128>(cents) * (kOne / 100));
  }
  static constexpr Decimal FromUnits(Int128 units) {
    Decimal d;
    d.units_ = units;
    return d;
  }
  // Parses "123", "-0.5", "  1234.56 " (blanks around, as in dBase numeric
  // fields; an all-blank text is 0). No grouping commas. More than twelve
  // decimals, stray characters or a magnitude beyond Largest() give nullopt.
  // Leading zeros are allowed in any number.
  static std::optional<Decimal> Parse(std::string_view text);
  // The largest magnitude, 170141183460469231731687303.715884105727; its
  // negative is the smallest value (the range is symmetric).
  static constexpr Decimal Largest() { return FromUnits(~UInt128{0} >> 1); }

  constexpr Int128 units() const { return units_; }
  constexpr bool IsZero() const { return units_ == 0; }
  constexpr bool IsNegative() const { return units_ < 0; }

  // Half away from zero to `places` decimals: 0.125 -> 0.13, -0.125 -> -0.13.
  [[nodiscard]] Decimal RoundHalfAwayFromZero(int places = 2) const;
  // Drops the decimals beyond `places` (towards zero).
  [[nodiscard]] Decimal Truncate(int places = 0) const;
  // Integer part (towards zero).
  [[nodiscard]] int64_t IntegerPart() const { return static_cast<int64_t>(units_ / kOne); }
  // Value in cents after rounding half away from zero.
  [[nodiscard]] int64_t ToCents() const;

  // Fixed number of decimals, rounded half away from zero: "1234.50".
  std::string ToString(int places) const;
  // Every significant decimal, but at least `min_places`: 9.4600 -> "9.46".
  std::string ToString() const { return ToMinimalString(2); }
  std::string ToMinimalString(int min_places) const;

  constexpr Decimal operator-() const { return FromUnits(-units_); }
  constexpr Decimal operator+(Decimal o) const { return FromUnits(units_ + o.units_); }
  constexpr Decimal operator-(Decimal o) const { return FromUnits(units_ - o.units_); }
  // Product and quotient are exact to twelve decimals (half away from zero
  // at the twelfth). The divisor of `/` must not be zero: a zero divisor is a
  // fault of the caller and ends the program with a message (it never gives
  // a made-up result). Where the divisor may be zero, use Quotient.
  Decimal operator*(Decimal o) const;
  Decimal operator/(Decimal o) const;
  // *this / divisor, or nullopt when the divisor is zero.
  [[nodiscard]] std::optional<Decimal> Quotient(Decimal divisor) const;
  Decimal& operator+=(Decimal o) {
    units_ += o.units_;
    return *this;
  }
  Decimal& operator-=(Decimal o) {
    units_ -= o.units_;
    return *this;
  }
  Decimal& operator*=(Decimal o) { return *this = *this * o; }
  Decimal& operator/=(Decimal o) { return *this = *this / o; }

  constexpr auto operator<=>(const Decimal&) const = default;
  constexpr bool operator==(const Decimal&) const = default;

 private:
  Int128 units_ = 0;
};

using Money = Decimal;

// Round to cents, half away from zero: the r(x) of the computation.
[[nodiscard]] inline Decimal Round2(Decimal d) { return d.RoundHalfAwayFromZero(2); }

[[nodiscard]] inline Decimal Max(Decimal a, Decimal b) { return a < b ? b : a; }
[[nodiscard]] inline Decimal Min(Decimal a, Decimal b) { return a < b ? a : b; }

namespace decimal_literals {
// 1000.01_d: exact literal (parsed from its characters, never a double).
consteval Decimal operator""_d(const char* text) {
  Int128 units = 0;
  int decimals = -1;
  for (const char* p = text; *p; ++p) {
    if (*p == '\'') continue;
    if (*p == '.') {
      decimals = 0;
      continue;
    }
    units = units * 10 + (*p - '0');
    if (decimals >= 0) ++decimals;
  }
  if (decimals < 0) decimals = 0;
  for (int i = decimals; i < Decimal::kScale; ++i) units *= 10;
  return Decimal::FromUnits(units);
}
}  // namespace decimal_literals

}  // namespace tribolex
