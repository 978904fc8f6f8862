#include "store/decimal.h"

#include <gtest/gtest.h>

namespace tribolex {
namespace {

using namespace decimal_literals;

TEST(DecimalTest, ProductRoundsHalfAwayFromZeroToCents) {
  struct Case {
    Decimal a, b;
    const char* expected;
  } cases[] = {
      {1000.01_d, 0.50_d, "500.01"},    // half a cent goes up
      {-1000.01_d, 0.50_d, "-500.01"},  // and away from zero when negative
      {0.125_d, 1_d, "0.13"},
      {2400_d, 1_d / 3_d, "800.00"},  // a share kept to twelve decimals
      {12000_d, 0.15_d, "1800.00"},
      {999999999.99_d, 100_d, "99999999999.00"},
      // Either side of 2^63 units, where the arithmetic leaves 64 bits.
      {9223372.036854775807_d, 1_d, "9223372.04"},
      {9223372.036854775808_d, 1_d, "9223372.04"},
      {-9223372.035_d, 1_d, "-9223372.04"},
      {-4611686.0175_d, 2_d, "-9223372.04"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Round2(c.a * c.b).ToString(2), c.expected)
        << c.a.ToString() << " x " << c.b.ToString();
  }
}

TEST(DecimalTest, TruncateDropsDigitsTowardsZero) {
  EXPECT_EQ((9.4699_d).Truncate(2).ToString(2), "9.46");
  EXPECT_EQ((-9.4699_d).Truncate(2).ToString(2), "-9.46");
  EXPECT_EQ((1234.99_d).IntegerPart(), 1234);
}

TEST(DecimalTest, ParsesDbfNumericText) {
  EXPECT_EQ(Decimal::Parse("   -12.50")->ToString(2), "-12.50");
  EXPECT_EQ(Decimal::Parse("        ")->ToString(2), "0.00");
  EXPECT_EQ(Decimal::Parse("7")->ToString(0), "7");
  EXPECT_EQ(Decimal::Parse("                   ")->ToString(2), "0.00");  // 19 blanks
  EXPECT_EQ(Decimal::Parse("")->ToString(2), "0.00");
  EXPECT_EQ(Decimal::Parse("        7")->ToString(0), "7");
  for (const char* bad : {"1,000.00", "1.2.3", "abc", "-", "1.0000000000001", " 1 2", "        x",
                          "                 ."}) {
    EXPECT_FALSE(Decimal::Parse(bad).has_value()) << bad;
  }
}

// The count of units must never wrap: a text beyond the range is refused,
// never read as some small amount.
TEST(DecimalTest, ParseAcceptsTheWholeRangeAndRefusesBeyondIt) {
  struct Case {
    const char* text;
    const char* expected;  // nullptr: refused
  } cases[] = {
      {"170141183460469231731687303.715884105727", "170141183460469231731687303.715884105727"},
      {"-170141183460469231731687303.715884105727", "-170141183460469231731687303.715884105727"},
      {"170141183460469231731687303.715884105728", nullptr},  // one unit more
      {"-170141183460469231731687303.715884105728", nullptr},
      {"170141183460469231731687304", nullptr},
      {"340282366920938463463374608", nullptr},     // 2^128 units would wrap to 0.57
      {"999999999999999999999999999999", nullptr},  // 30 nines
      {"-999999999999999999999999999999", nullptr},
      {"999999999999999999.999999999999",
       "999999999999999999.999999999999"},  // 30 nines, 12 decimals
      {"0000000000000000000000000000000000000000001.5", "1.50"},
      // Either side of the 17 digits gathered in 64 bits.
      {"99999999999999999", "99999999999999999.00"},
      {"123456789012345678.9", "123456789012345678.90"},
      {"-1234567890123456.78", "-1234567890123456.78"},
  };
  for (const auto& c : cases) {
    const std::optional<Decimal> d = Decimal::Parse(c.text);
    if (c.expected == nullptr) {
      EXPECT_FALSE(d.has_value()) << c.text << " read as " << d->ToString();
    } else {
      ASSERT_TRUE(d.has_value()) << c.text;
      EXPECT_EQ(d->ToString(), c.expected) << c.text;
    }
  }
  EXPECT_EQ(*Decimal::Parse("170141183460469231731687303.715884105727"), Decimal::Largest());
}

TEST(DecimalTest, MinimalStringKeepsEverySignificantDecimal) {
  EXPECT_EQ((9.46_d).ToString(), "9.46");
  EXPECT_EQ((30000_d).ToString(), "30000.00");
  EXPECT_EQ((0.125_d).ToString(), "0.125");
  EXPECT_EQ((-0.5_d).ToString(), "-0.50");
}

TEST(DecimalTest, QuotientOfZeroDivisorIsNoValue) {
  EXPECT_FALSE((5_d).Quotient(0_d).has_value());
  EXPECT_EQ((-5_d).Quotient(-2_d), 2.5_d);
  EXPECT_EQ((2_d).Quotient(3_d), 0.666666666667_d);  // half away from zero at the twelfth
}

TEST(DecimalDeathTest, DividingByZeroEndsTheProgramInsteadOfGivingZero) {
  EXPECT_DEATH((void)(5_d / 0_d), "division by zero");
}

}  // namespace
}  // namespace tribolex
