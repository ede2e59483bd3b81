#include "common/numbers.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace quenda {
namespace {

TEST(RoundToDigit, RoundsHalvesByMode) {
  struct Case {
    double value;
    int digit, mode;
    double out;
  } cases[] = {
      {2.5, 0, 1, 2},       {3.5, 0, 1, 4},        {-2.5, 0, 1, -2},      {0.125, -2, 1, 0.12},
      {-2.5, 0, 2, -3},     {2.5, 0, 2, 3},        {1.005, -2, 2, 1.01},  {2.675, -2, 2, 2.68},
      {1.2345, -3, 2, 1.235}, {1234, 2, 2, 1200},  {0.4, 0, 2, 0},        {0.00049, -3, 2, 0},
      {-1.005, -2, 0, -1.01}, {0.1 + 0.2, -20, 0, 0.3}, {123.456, -6, 2, 123.456}, {7, 0, 1, 7},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(RoundToDigit(c.value, c.digit, c.mode), c.out) << c.value << " at " << c.digit << " mode " << c.mode;
}

TEST(RoundToDigit, RejectsPowersOutsideTwenty) {
  for (int digit : {21, -21}) {
    try {
      RoundToDigit(1.5, digit, 2);
      ADD_FAILURE() << digit;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Invalid argument");
    }
  }
  EXPECT_DOUBLE_EQ(RoundToDigit(1.5, 20, 2), 0);
  EXPECT_DOUBLE_EQ(RoundToDigit(1.5, -20, 2), 1.5);
}

TEST(StrToIntSafe, ReadsIntegersWithTheProgramSeparators) {
  struct Case {
    std::string text;
    int32_t out;
  } cases[] = {{"42", 42},     {" -7 ", -7}, {"1,234", 1234}, {"+5", 5},           {"12.5", -1},
               {"", -1},       {"x", -1},    {"3x", -1},      {"2147483648", -1},  {"-2147483648", INT32_MIN}};
  for (const auto& c : cases) EXPECT_EQ(StrToIntSafe(c.text, -1), c.out) << c.text;
  EXPECT_EQ(NormalizeFloatStr("1,234.50"), "1234.50");
}

TEST(Numbers, DivisionGuards) {
  EXPECT_EQ(NonZeroDivisor(0), 1);
  EXPECT_EQ(NonZeroDivisor(-2.5), -2.5);
  EXPECT_DOUBLE_EQ(PercentOf(25, 200), 12.5);
  EXPECT_DOUBLE_EQ(PercentOf(3, 0), 300);
  EXPECT_EQ(TruncValue(-2.9), -2);
  EXPECT_EQ(TruncValue(5e12 + 0.7), 5000000000000LL);
}

TEST(Numbers, TruncToInt64TakesOnlyWhatFits) {
  struct Case {
    double value;
    bool fits;
    int64_t out;
  } cases[] = {{-2.9, true, -2},
               {-9223372036854775808.0, true, INT64_MIN},
               {9223372036854774784.0, true, 9223372036854774784LL},  // the largest double below 2^63
               {9223372036854775808.0, false, 7},
               {-1e20, false, 7},
               {1e50, false, 7},
               {std::numeric_limits<double>::infinity(), false, 7},
               {std::numeric_limits<double>::quiet_NaN(), false, 7}};
  for (const auto& c : cases) {
    int64_t out = 7;
    EXPECT_EQ(TruncToInt64(c.value, out), c.fits) << c.value;
    EXPECT_EQ(out, c.out) << c.value;
  }
}

}  // namespace
}  // namespace quenda
