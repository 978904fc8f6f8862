#include "shell/picture.h"

#include <gtest/gtest.h>

namespace tribolex::shell {
namespace {

using namespace tribolex::decimal_literals;

TEST(FormatNumberTest, PicturesForScreenAndPrint) {
  const struct {
    Decimal value;
    const char* picture;
    const char* shown;
  } cases[] = {
      {7_d, "999", "  7"},
      {0_d, "999", "  0"},
      {123_d, "9,999", "  123"},  // no comma before the first digit
      {1234_d, "9,999", "1,234"},
      {1234.5_d, "99,999.99", " 1,234.50"},
      {0.005_d, "99,999.99", "     0.01"},  // half away from zero
      {-0.005_d, "99,999.99", "    -0.01"},
      {-1234.56_d, "99,999.99", "-1,234.56"},
      {-12345.6_d, "99,999.99", "*********"},  // no room for the sign
      {123456789.01_d, "999,999,999.99", "123,456,789.01"},
      {100000_d, "99,999.99", "*********"},  // too wide
      {1234_d, "**,***,***", "*****1,234"},  // cheque protection
      {12345678_d, "**,***,***", "12,345,678"},
      {1234.5_d, "9999,999.99", "   1,234.50"},
      {2.5_d, "999", "  3"},  // rounded to the picture
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.picture), c.shown) << c.value.ToString() << " " << c.picture;
  }
}

TEST(ParseEditedNumberTest, ReadsWhatANumericFieldHolds) {
  EXPECT_EQ(ParseEditedNumber(" 1,234.50"), 1234.5_d);
  EXPECT_EQ(ParseEditedNumber("-1 2  .  "), -12_d);
  EXPECT_EQ(ParseEditedNumber("      .25"), 0.25_d);
  EXPECT_EQ(ParseEditedNumber("         "), 0_d);
  EXPECT_EQ(ParseEditedNumber("12-"), std::nullopt);
  EXPECT_EQ(ParseEditedNumber("1.2.3"), std::nullopt);
}

TEST(DateTest, TwoDigitYearsFallBetween1920And2019) {
  const struct {
    const char* text;
    std::optional<Date> date;
  } cases[] = {
      {"31-12-20", Date{1920, 12, 31}},
      {"01-01-99", Date{1999, 1, 1}},
      {"01-01-00", Date{2000, 1, 1}},
      {"15-06-19", Date{2019, 6, 15}},
      {"29-02-2016", Date{2016, 2, 29}},  // four-digit years are taken as they are
      {"29-02-2000", Date{2000, 2, 29}},  // a leap year, divisible by 400
      {"  -  -  ", Date{}},               // blank field
      {"29-02-17", std::nullopt},
      {"32-01-17", std::nullopt},
      {" 1-  -17", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDate(c.text), c.date) << c.text;
  EXPECT_EQ(FormatDate(Date{2017, 3, 9}, false), "09-03-17");
  EXPECT_EQ(FormatDate(Date{2017, 3, 9}, true), "09-03-2017");
  EXPECT_EQ(FormatDate(Date{}, false), "  -  -  ");
}

}  // namespace
}  // namespace tribolex::shell
