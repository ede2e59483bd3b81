/*
 * Checks writing dates, reading typed text and testing the lock date, with the clock fixed so that
 * parts filled in from today are predictable. Each test starts with fresh default options and
 * changes only the format, calendar or lock date it needs. The fixture clears the clock override
 * afterwards, since it would outlast the test.
 */
#include "helpers/dates/date_text.h"

#include <gtest/gtest.h>

namespace quenda {
namespace {

class DateText : public ::testing::Test {
 protected:
  void SetUp() override { SetClock([] { return TDateTime::FromDateTime(2026, 12, 17, 9, 30, 0); }); }
  void TearDown() override { SetClock(nullptr); }
  DateOptions o;
};

TEST_F(DateText, WritesInTheSessionFormat) {
  TDateTime d = TDateTime::FromDateTime(2024, 3, 5, 14, 7, 9);
  EXPECT_EQ(Date2Str(o, d), "05/03/2024");
  EXPECT_EQ(Time2Str(o, d), "14:07:09");
  EXPECT_EQ(DateTime2Str(o, d), "05/03/2024 14:07:09");
  o.UseHijriDate = true;
  // 1 Ramadan 1445 is 11 March 2024 and the month before it has 29 days, so 5 March is the 24th of
  // month 8.
  EXPECT_EQ(DateTime2Str(o, d), "24/08/1445 14:07:09");
}

TEST_F(DateText, ReadsInTheOrderOfTheFormat) {
  // None of the valid dates below equals -1, so getting it back shows that the text was refused.
  TDateTime def = TDateTime(-1);
  struct Case { const char* format; const char* text; TDateTime want; };
  // Str2Date needs at least a day and a month, which is why 5 alone is refused here; the year 24
  // becomes 2024, as that lies within fifty years of 2026.
  const Case cases[] = {
      {"dd/mm/yyyy", "05/03/2024", TDateTime::FromDate(2024, 3, 5)},
      {"dd/mm/yyyy", " 5-3-24 ", TDateTime::FromDate(2024, 3, 5)},
      {"mm/dd/yyyy", "3/5/2024", TDateTime::FromDate(2024, 3, 5)},
      {"yyyy-mm-dd", "2024-03-05", TDateTime::FromDate(2024, 3, 5)},
      {"dd/mm/yyyy", "5/3", TDateTime::FromDate(2026, 3, 5)},  // this year
      {"dd/mm/yyyy", "31/02/2024", def},
      {"dd/mm/yyyy", "5", def},
      {"dd/mm/yyyy", "", def},
      {"dd/mm/yyyy", "05/03/2024x", def},
      {"dd/mm/yyyy", "05//03/2024", def},
      {"dd/mm/yyyy", "1/2/3/4", def},
      {"dd/mm/yyyy", "05/03/99999", def},
  };
  for (const Case& c : cases) {
    o.DateFormat = c.format;
    EXPECT_EQ(Str2Date(o, c.text, def), c.want) << c.format << " [" << c.text << "]";
  }
}

TEST_F(DateText, CompletesTypedDatesWithTodaysMonthAndYear) {
  EXPECT_EQ(trystrtoMarluxDate(o, "5"), "05/12/2026");
  EXPECT_EQ(trystrtoMarluxDate(o, "5/3"), "05/03/2026");
  EXPECT_EQ(trystrtoMarluxDate(o, "5/3/24"), "05/03/2024");
  EXPECT_EQ(trystrtoMarluxDate(o, "32"), "");
  EXPECT_EQ(trystrtoMarluxDate(o, "abc"), "");
  o.UseHijriDate = true;  // today's Hijri month and year fill in
  std::string t = trystrtoMarluxDate(o, "1");
  EXPECT_EQ(t.substr(0, 3), "01/");
  EXPECT_EQ(t.substr(6), "1448");
}

TEST_F(DateText, LockDateRefusesDaysOnOrBeforeIt) {
  EXPECT_TRUE(CheckLockDate(o, TDateTime::FromDate(2024, 1, 1)));  // no lock date
  o.AccFileLockDate = TDateTime::FromDate(2024, 3, 31);
  EXPECT_FALSE(CheckLockDate(o, TDateTime::FromDate(2024, 3, 1)));
  // The time is dropped before comparing, so the evening of the lock date is still locked.
  EXPECT_FALSE(CheckLockDate(o, TDateTime::FromDateTime(2024, 3, 31, 18, 0, 0)));
  EXPECT_TRUE(CheckLockDate(o, TDateTime::FromDate(2024, 4, 1)));
  EXPECT_TRUE(CheckLockDate(o, TDateTime()));  // an empty date
}

}  // namespace
}  // namespace quenda
