#include "agent/common/datetime.h"

#include <gtest/gtest.h>

#include "agent/common/variant.h"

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

TEST(Variant, ConvertsLikeAFieldValue) {
  EXPECT_EQ(Variant().AsString(), "");
  EXPECT_EQ(Variant(" 42 ").AsInt(), 42);
  EXPECT_EQ(Variant(2.5).AsString(), "2.5");
  EXPECT_EQ(Variant(0.1 + 0.2).AsString(), "0.3");
  EXPECT_EQ(Variant("2024-03-11 10:20:30").AsDateTime(), TDateTime::FromDateTime(2024, 3, 11, 10, 20, 30));
  EXPECT_THROW(Variant("x1").AsInt(), std::invalid_argument);
  EXPECT_EQ(Variant("x1").ToInt64(7), 7);
  EXPECT_TRUE(Variant("1").AsBool());
  EXPECT_FALSE(Variant(nullptr).AsBool());
}

}  // namespace
}  // namespace quenda
