#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tribolex {

// Calendar date of a dBase date field; the empty date (all zero) is the
// blank field. Arithmetic goes through day numbers.
struct Date {
  int year = 0;
  int month = 0;
  int day = 0;

  constexpr bool IsEmpty() const { return year == 0 && month == 0 && day == 0; }
  bool IsValid() const;  // a real calendar date (the empty date is not)

  // Days since 1970-01-01 (proleptic Gregorian); the empty date gives 0.
  int64_t DayNumber() const;
  static Date FromDayNumber(int64_t days);
  // Julian day number, as the settings file stores dates (2457755 = 2017-01-01).
  int64_t JulianDay() const { return DayNumber() + 2440588; }
  static Date FromJulianDay(int64_t jd) { return FromDayNumber(jd - 2440588); }

  // "YYYYMMDD" as stored in a date field; blanks give the empty date.
  static std::optional<Date> ParseDbf(std::string_view text);
  std::string ToDbf() const;  // eight blanks for the empty date

  constexpr auto operator<=>(const Date&) const = default;
};

}  // namespace tribolex
