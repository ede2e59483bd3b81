/*
 * Checks rounding at two levels: the plain functions that take a digit count, and the RoundVal
 * family that takes the count from the options and the number kind. The text from FixedHalfAway
 * serves as the reference for RoundHalfAway, first on chosen values and then on a large generated
 * set. The remaining tests cover how the options lead to digit counts.
 */
#include "helpers/numbers/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>
#include <string>

namespace quenda {
namespace {

TEST(RoundHalfAway, RoundsTheDecimalFormHalfAwayFromZero) {
  struct Case { double v; int digits; const char* text; };
  // Edge cases include a carry that lengthens the number (9.9999999 to "10.000") and a negative
  // digit count, which acts as zero (12.5 at -1 gives "13").
  const Case cases[] = {
      {1.005, 2, "1.01"},   // binary 1.00499999... must still round up
      {-1.005, 2, "-1.01"},
      {2.5, 0, "3"},       {-2.5, 0, "-3"},      {0.5, 0, "1"},
      {1.2345, 3, "1.235"}, {0.1 + 0.2, 2, "0.30"}, {999.995, 2, "1000.00"},
      {-0.004, 2, "0.00"},  // no negative zero
      {0.000123, 4, "0.0001"}, {1234567.891, 0, "1234568"}, {12.5, -1, "13"},
      {9.9999999, 3, "10.000"}, {1e-300, 2, "0.00"}, {-5e-324, 0, "0"}, {1e20, 1, "100000000000000000000.0"},
  };
  EXPECT_EQ(FixedHalfAway(1e300, 0), "1" + std::string(300, '0'));
  EXPECT_EQ(FixedHalfAway(0.25, 320), "0.25" + std::string(318, '0'));
  EXPECT_EQ(RoundHalfAway(0.125, 70), 0.125);
  for (const Case& c : cases) EXPECT_EQ(FixedHalfAway(c.v, c.digits), c.text) << c.v << " @" << c.digits;
  EXPECT_EQ(RoundHalfAway(1.005, 2), 1.01);
  EXPECT_EQ(RoundHalfAway(std::numeric_limits<double>::quiet_NaN(), 2), 0);
  EXPECT_EQ(RoundHalfAway(HUGE_VAL, 2), 0);
}

// Values that already have no more decimals than asked come back unchanged without their text
// being written; every value must round as its decimal text does.
TEST(RoundHalfAway, AgreesWithTheDecimalTextForShortAndLongValues) {
  // The fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 random(7);
  std::vector<double> values = {0.1, 0.7, 2.675, 1.005, 1e15 / 1e3, 123456789012.345, 0.3 - 0.1, 1e-7, 5e-324};
  for (int i = 0; i < 20000; ++i) {
    // The remainder is made signed before the subtraction, which would wrap around in unsigned
    // arithmetic. The result lies within plus or minus 10^12, and dividing by up to 10^15 gives
    // short decimals.
    const double k = static_cast<double>(static_cast<int64_t>(random() % 2000000000001) - 1000000000000);
    values.push_back(k / std::pow(10.0, static_cast<int>(random() % 16)));
    // Dropping 11 of 64 bits leaves 53, as many as a double holds exactly. Scaling by a power of
    // two keeps them all, which gives values with long decimal forms.
    values.push_back(std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 80)));
  }
  for (double v : values)
    for (int digits : {0, 2, 3, 6, 11, 14, 22})
      for (double x : {v, -v})
        ASSERT_EQ(RoundHalfAway(x, digits), std::strtod(FixedHalfAway(x, digits).c_str(), nullptr))
            << x << " @" << digits;
  // An equality check cannot see this, because -0.0 equals 0.0.
  EXPECT_FALSE(std::signbit(RoundHalfAway(-0.0, 2)));
}

TEST(RoundVal, TakesTheDigitsOfTheNumberKind) {
  NumberOptions o;
  o.COUNT_AFTER_COMMA_PRICE = 2;
  o.COUNT_AFTER_COMMA_COUNT = 3;
  o.roundafet_comma = true;
  EXPECT_EQ(RoundVal(o, 1.23456789, ftNormal), 1.23);
  EXPECT_EQ(RoundVal(o, 1.23456789, ftCurrency), 1.23);
  EXPECT_EQ(RoundVal(o, 1.23456789, ftAmount), 1.235);
  EXPECT_EQ(RoundVal(o, 1.234567891234, ftExtendRound), 1.23456789123);  // 11 decimals
  EXPECT_EQ(RoundVal(o, 1.234567891234), 1.23456789123);
  EXPECT_EQ(RoundVal(o, 1.236, true), 1.236);
  EXPECT_EQ(RoundVal(o, 1.236, false), 1.24);
  EXPECT_EQ(RoundVal(1.236, 1), 1.2);
  EXPECT_EQ(RoundCount(o, 2.0005), 2.001);

  o.roundafet_comma = false;  // quantities keep four guard digits
  EXPECT_EQ(GetRoundCountDigits(o), 7);
  EXPECT_EQ(GetRoundPriceDigitsText(o), "3");
}

TEST(RoundVal, ExtendedDigitsGrowWithLargePriceDigits) {
  NumberOptions o;
  // From 5 on the result is the price digits plus 6. At 5 that is 11, the same as the fixed value
  // below it, so the count does not jump.
  for (auto [price, extra] : {std::pair{0, "11"}, {4, "11"}, {5, "11"}, {6, "12"}, {8, "14"}}) {
    o.COUNT_AFTER_COMMA_PRICE = price;
    EXPECT_EQ(GetRoundPRiceExtraDigits(o), extra) << price;
  }
  o.COUNT_AFTER_COMMA_PRICE = 3;
  EXPECT_EQ(GetRoundReportPriceDigits(o), "3");
  // Without rounded reports the extended count applies; price digits of 3 are below 5, hence "11".
  o.ReportsRoundResults = false;
  EXPECT_EQ(GetRoundReportPriceDigits(o), "11");
}

}  // namespace
}  // namespace quenda
