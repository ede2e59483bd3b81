#include "common/datetime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "common/variant.h"

namespace quenda {
namespace {

TEST(TDateTime, CountsDaysFromTheDelphiEpoch) {
  EXPECT_EQ(TDateTime::FromDate(1899, 12, 30).Value(), 0);
  EXPECT_EQ(TDateTime::FromDate(1900, 1, 1).Value(), 2);
  EXPECT_EQ(TDateTime::FromDate(2024, 3, 11).Value(), 45362);
  TDateTime t = TDateTime::FromDateTime(2024, 2, 29, 23, 59, 59, 999);
  EXPECT_EQ(t.Date().day, 29);
  EXPECT_EQ(t.Time().msec, 999);
  EXPECT_THROW(TDateTime::FromDate(2023, 2, 29), std::invalid_argument);
}

TEST(TDateTime, AddMonthsClampsToTheMonthEnd) {
  EXPECT_EQ(TDateTime::FromDate(2024, 1, 31).AddMonths(1), TDateTime::FromDate(2024, 2, 29));
  EXPECT_EQ(TDateTime::FromDate(2023, 1, 31).AddMonths(1), TDateTime::FromDate(2023, 2, 28));
  EXPECT_EQ(TDateTime::FromDate(2024, 12, 15).AddMonths(1), TDateTime::FromDate(2025, 1, 15));
  EXPECT_EQ(TDateTime::FromDate(2024, 1, 15).AddMonths(-2), TDateTime::FromDate(2023, 11, 15));
}

TEST(TDateTime, TheClockCanBeReplaced) {
  SetClock([] { return TDateTime::FromDateTime(2024, 5, 1, 10, 0, 0); });
  EXPECT_EQ(Today(), TDateTime::FromDate(2024, 5, 1));
  SetClock(nullptr);
  EXPECT_GT(Today(), TDateTime::FromDate(2024, 5, 1));
}

TEST(TDateTime, WorkingDayShiftMovesBackByHours) {
  TDateTime t = TDateTime::FromDateTime(2024, 3, 1, 2, 30, 0);
  EXPECT_EQ(ShiftDateTime(0, t), t);
  EXPECT_EQ(ShiftDateTime(4, t), TDateTime::FromDateTime(2024, 2, 29, 22, 30, 0));
  EXPECT_EQ(ShiftedDateOf(4, t), TDateTime::FromDate(2024, 2, 29));
  EXPECT_EQ(ShiftedDateOf(2, t), TDateTime::FromDate(2024, 3, 1));
  EXPECT_EQ(FormatDateTime("hh:nn", ShiftedTimeOf(4, t)), "22:30");
  EXPECT_LT(ShiftedTimeOf(4, t).Value(), 1);
}

TEST(TDateTime, UtcToLocalFollowsTheTimeZone) {
  const char* old = getenv("TZ");
  std::string saved = old ? old : "";
  setenv("TZ", "UTC-3", 1);  // three hours east of UTC
  tzset();
  EXPECT_EQ(UtcToLocalDateTime(TDateTime::FromDateTime(2024, 12, 31, 22, 15, 0)),
            TDateTime::FromDateTime(2025, 1, 1, 1, 15, 0));
  old ? setenv("TZ", saved.c_str(), 1) : unsetenv("TZ");
  tzset();
}

TEST(Variant, ConvertsLikeAFieldValue) {
  EXPECT_EQ(Variant().AsString(), "");
  EXPECT_EQ(Variant(" 42 ").AsInt(), 42);
  EXPECT_EQ(Variant(2.5).AsString(), "2.5");
  EXPECT_EQ(Variant(0.1 + 0.2).AsString(), "0.3");
  EXPECT_EQ(Variant("2024-03-11 10:20:30").AsDateTime(), TDateTime::FromDateTime(2024, 3, 11, 10, 20, 30));
  EXPECT_THROW(Variant("x1").AsInt(), std::invalid_argument);
  EXPECT_EQ(Variant("x1").ToInt64(7), 7);
  EXPECT_EQ(Variant(TDateTime(45000.75)).AsInt64(), 45000);
  EXPECT_EQ(Variant(TDateTime(4.637e44)).ToInt64(7), 7);  // beyond the integers
  EXPECT_EQ(Variant(TDateTime(-1e300)).ToInt64(7), 7);
  EXPECT_TRUE(Variant("1").AsBool());
  EXPECT_FALSE(Variant(nullptr).AsBool());
}

}  // namespace
}  // namespace quenda
