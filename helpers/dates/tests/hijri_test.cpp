/*
 * Checks the Hijri conversions against known dates, then the formatting and month arithmetic built
 * on them. Later tests use HijriToGregorian and GregorianToHijri to state what they expect, so a
 * failure in the first test can make others fail too. None of them needs a fixed clock, since the
 * dates are given in full.
 */
#include "helpers/dates/hijri.h"

#include <gtest/gtest.h>

#include "helpers/dates/company_calendar.h"
#include "helpers/dates/date_text.h"

namespace quenda {
namespace {

TEST(Hijri, ConvertsWithUmmAlQura) {
  struct Case { int y, m, d; THijriDate h; };
  const Case cases[] = {
      {2024, 3, 11, {1445, 9, 1}},   // 1 Ramadan 1445
      {2024, 7, 7, {1446, 1, 1}},    // new year 1446
      {2023, 7, 19, {1445, 1, 1}},
      {2024, 4, 9, {1445, 9, 30}},   // a 30-day Ramadan
  };
  for (const Case& c : cases) {
    TDateTime g = TDateTime::FromDate(c.y, c.m, c.d);
    EXPECT_EQ(GregorianToHijri(g), c.h) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(HijriToGregorian(c.h), g);
  }
  // The last minute of the day still belongs to 1 Ramadan: the date value is rounded down, not to
  // the nearest day.
  EXPECT_EQ(GregorianToHijri(TDateTime::FromDateTime(2024, 3, 11, 23, 59, 0)), (THijriDate{1445, 9, 1}));
}

TEST(Hijri, KnowsMonthLengthsAndRefusesMissingDays) {
  EXPECT_EQ(HijriMonthDays(1445, 9), 30);
  EXPECT_EQ(HijriMonthDays(1445, 8), 29);
  EXPECT_FALSE(HijriToGregorian({1445, 8, 30}));
  EXPECT_FALSE(HijriToGregorian({1445, 13, 1}));
  EXPECT_FALSE(HijriToGregorian({1445, 1, 0}));
  // 29 Safar 1445 has no counterpart among the days of a Gregorian February 1445.
  EXPECT_EQ(GregorianToHijri(*HijriToGregorian({1445, 2, 29})).Day, 29);
}

TEST(Hijri, FormatsWithDatePatterns) {
  THijriDate h{1445, 9, 1};
  EXPECT_EQ(FormatHijriDateTime("[yyyy-MM-dd]", h), "[1445-09-01]");
  // Here m is the month and n the minute, and yy keeps the last two digits of 1445.
  EXPECT_EQ(FormatHijriDateTime("d/m/yy hh:nn", h, {7, 5, 0, 0}), "1/9/45 07:05");
}

TEST(Hijri, DisplayAndParseRoundTripEveryDayOfAYear) {
  DateOptions o;
  o.UseHijriDate = true;
  o.DateFormat = "dd/mm/yyyy";
  TDateTime start = TDateTime::FromDate(2024, 1, 1);
  // 400 days from 1 January 2024 cover more than a full Hijri year, so month ends of 29 and 30
  // days and a year change are passed.
  for (int i = 0; i < 400; ++i) {
    TDateTime d = start.AddDays(i);
    std::string text = Date2Str(o, d);
    ASSERT_EQ(Str2Date(o, text, TDateTime()), d) << text;
  }
  EXPECT_EQ(Date2Str(o, TDateTime::FromDate(2024, 3, 11)), "01/09/1445");
}

TEST(IncMarluxMonth, MovesInTheCompanysCalendar) {
  DateOptions g;
  EXPECT_EQ(IncMarluxMonth(g, 1, TDateTime::FromDate(2024, 1, 31)), TDateTime::FromDate(2024, 2, 29));
  EXPECT_EQ(IncMarluxYear(g, 1, TDateTime::FromDate(2024, 2, 29)), TDateTime::FromDate(2025, 2, 28));
  DateOptions h;
  h.UseHijriDate = true;
  // 1 Ramadan 1445 + 1 month = 1 Shawwal 1445; 30 Ramadan + 1 month clamps to 29 Shawwal.
  EXPECT_EQ(IncMarluxMonth(h, 1, TDateTime::FromDate(2024, 3, 11)), *HijriToGregorian({1445, 10, 1}));
  EXPECT_EQ(GregorianToHijri(IncMarluxMonth(h, 1, *HijriToGregorian({1445, 9, 30}))), (THijriDate{1445, 10, 29}));
  // Counted in months, 1445 * 12 + 8 - 12 = 17336, which splits into year 1444 and month 9.
  EXPECT_EQ(GregorianToHijri(IncMarluxYear(h, -1, TDateTime::FromDate(2024, 3, 11))), (THijriDate{1444, 9, 1}));
  TDateTime with_time = TDateTime::FromDateTime(2024, 3, 11, 6, 0, 0);
  EXPECT_EQ(IncMarluxMonth(h, 2, with_time).Time().hour, 6);
}

}  // namespace
}  // namespace quenda
