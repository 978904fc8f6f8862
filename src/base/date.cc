/*
 * Converts between calendar dates, day numbers counted from 1970-01-01, and the eight-character
 * text of a dBase date field. The day-number conversions treat each year as starting in March, so
 * the leap day falls at the end of the year and of each 400-year era of 146097 days.
 */
#include "base/date.h"

#include <cstdio>

namespace tribolex {
namespace {

// Howard Hinnant's days-from-civil algorithm.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count as months 11 and 12 of the previous year. 2017-02-10 becomes day
  // (153*11+2)/5 + 10 - 1 = 346 of the March-based year 2016.
  y -= m <= 2;
  // Floor division keeps negative years in whole 400-year eras.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day count from 0000-03-01 to 1970-01-01, so 1970-01-01 gives 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

}  // namespace

bool Date::IsValid() const {
  // Only years 1 to 9999 pass. The month range is checked before kDays is indexed.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: 1900 is not a leap year, 2000 is.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  return day <= last;
}

int64_t Date::DayNumber() const {
  // The empty date maps to 0, the same number as 1970-01-01.
  if (IsEmpty()) return 0;
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

Date Date::FromDayNumber(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return Date{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

std::optional<Date> Date::ParseDbf(std::string_view text) {
  // A field of blanks is the empty date; any other text must be exactly eight digits.
  if (text.find_first_not_of(' ') == std::string_view::npos) return Date{};
  if (text.size() != 8) return std::nullopt;
  int v[3] = {0, 0, 0};
  const int len[3] = {4, 2, 2};
  size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < len[i]; ++k, ++pos) {
      const char c = text[pos];
      if (c < '0' || c > '9') return std::nullopt;
      v[i] = v[i] * 10 + (c - '0');
    }
  }
  Date d{v[0], v[1], v[2]};
  // "00000000" is returned as the empty date before the validity check, which would reject it.
  if (d.IsEmpty()) return d;
  if (!d.IsValid()) return std::nullopt;
  return d;
}

std::string Date::ToDbf() const {
  if (IsEmpty()) return std::string(8, ' ');
  char buf[16];
  // Zero-padded: 2017-01-05 gives "20170105".
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", year, month, day);
  return buf;
}

}  // namespace tribolex
