/*
 * Checks how ranges are cut into periods and what a period id does to a pair of dates. Several
 * GetPeriod tests reuse one list across calls, which works because GetPeriod clears it first. The
 * id tests fix the clock, because relative periods are computed from today, and take accounting
 * periods from a small reader instead of a database.
 */
#include "helpers/dates/periods.h"

#include <gtest/gtest.h>

#include "helpers/dates/hijri.h"

namespace quenda {
namespace {

TDateTime D(int y, int m, int d) { return TDateTime::FromDate(y, m, d); }

// Drops the captions so that one comparison covers the count, order and bounds of the periods.
std::vector<std::pair<TDateTime, TDateTime>> Ranges(const TPeriodsArr& p) {
  std::vector<std::pair<TDateTime, TDateTime>> out;
  for (const auto& x : p) out.emplace_back(x.FrmDate, x.ToDate);
  return out;
}

TEST(GetPeriod, MonthsEndTheDayBeforeTheNextStartAndTheLastIsCut) {
  DateOptions o;
  TPeriodsArr p;
  GetPeriod(o, D(2024, 1, 31), D(2024, 4, 15), p, RDTMonthly, 1, false);
  using R = std::vector<std::pair<TDateTime, TDateTime>>;
  // 31 January plus a month is 29 February, so the first period ends on the 28th. The next step is
  // counted from 29 February and not from the original 31st, giving 29 March, and the last period
  // would run to 28 April but is cut.
  EXPECT_EQ(Ranges(p), (R{{D(2024, 1, 31), D(2024, 2, 28)}, {D(2024, 2, 29), D(2024, 3, 28)}, {D(2024, 3, 29), D(2024, 4, 15)}}));
  EXPECT_EQ(p[0].Cap, "2024 \\ 1");

  GetPeriod(o, D(2024, 1, 31), D(2024, 4, 15), p, RDTMonthly, 0, false);  // below 1 counts as 1
  EXPECT_EQ(p.size(), 3u);

  GetPeriod(o, D(2024, 1, 1), D(2024, 12, 31), p, RDTMonthly, 3, false);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[3].FrmDate, D(2024, 10, 1));
  EXPECT_EQ(p[1].Cap, "2024 (4>6)");
}

TEST(GetPeriod, DaysYearsAndCaptions) {
  DateOptions o;
  o.DateFormat = "yyyy-mm-dd";
  TPeriodsArr p;
  GetPeriod(o, D(2024, 1, 1), D(2024, 1, 5), p, RDTDaily, 2, false);
  using R = std::vector<std::pair<TDateTime, TDateTime>>;
  EXPECT_EQ(Ranges(p), (R{{D(2024, 1, 1), D(2024, 1, 2)}, {D(2024, 1, 3), D(2024, 1, 4)}, {D(2024, 1, 5), D(2024, 1, 5)}}));
  EXPECT_EQ(p[0].Cap, "2024-01-01 > 2024-01-02");
  GetPeriod(o, D(2024, 1, 1), D(2024, 1, 5), p, RDTDaily, 1, false);
  EXPECT_EQ(p[4].Cap, "2024-01-05");

  // The second period starts on 1 July 2022 and would end on 30 June 2024; cut at 1 March it still
  // ends in 2024, as its caption shows.
  GetPeriod(o, D(2020, 7, 1), D(2024, 3, 1), p, RDTYearly, 2, false);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].ToDate, D(2022, 6, 30));
  EXPECT_EQ(p[0].Cap, "2020 > 2022");
  EXPECT_EQ(p[1].Cap, "2022 > 2024");
}

TEST(GetPeriod, NeverEmpty) {
  DateOptions o;
  o.AccFileStartDate = D(2024, 1, 1);
  TPeriodsArr p;
  GetPeriod(o, D(2024, 5, 5), D(2024, 5, 5), p, RDTYearly, 1, true);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].ToDate, D(2024, 5, 5));
  // The end is cut back to 1 May before the loop tests it, so one period is added whose end lies
  // before its start.
  GetPeriod(o, D(2024, 5, 5), D(2024, 5, 1), p, RDTMonthly, 1, false);  // an inverted range
  EXPECT_EQ(p.size(), 1u);
  GetPeriod(o, TDateTime(), D(2024, 2, 10), p, RDTMonthly, 1, false);  // starts at the file start
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].FrmDate, D(2024, 1, 1));
}

TEST(GetPeriod, SortByYearPutsTheSameMonthOfTheNextYearNext) {
  DateOptions o;
  TPeriodsArr p;
  // The 15 months from January 2023 give three pairs; from April 2023 on there is no match a year
  // later, so those months keep their order.
  GetPeriod(o, D(2023, 1, 1), D(2024, 3, 31), p, RDTMonthly, 1, true);
  std::vector<std::string> caps;
  for (const auto& x : p) caps.push_back(x.Cap);
  EXPECT_EQ(caps, (std::vector<std::string>{"2023 \\ 1", "2024 \\ 1", "2023 \\ 2", "2024 \\ 2", "2023 \\ 3", "2024 \\ 3",
                                            "2023 \\ 4", "2023 \\ 5", "2023 \\ 6", "2023 \\ 7", "2023 \\ 8", "2023 \\ 9",
                                            "2023 \\ 10", "2023 \\ 11", "2023 \\ 12"}));
}

TEST(GetPeriod, HijriMonths) {
  DateOptions o;
  o.UseHijriDate = true;
  TPeriodsArr p;
  GetPeriod(o, *HijriToGregorian({1445, 9, 1}), *HijriToGregorian({1445, 11, 10}), p, RDTMonthly, 1, false);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].ToDate, *HijriToGregorian({1445, 9, 30}));
  EXPECT_EQ(p[1].ToDate, *HijriToGregorian({1445, 10, 29}));
  EXPECT_EQ(p[1].Cap, "1445 \\ 10");
}

class PeriodIds : public ::testing::Test {
 protected:
  void SetUp() override { SetClock([] { return TDateTime::FromDateTime(2024, 5, 15, 10, 0, 0); }); }
  void TearDown() override { SetClock(nullptr); }
};

TEST_F(PeriodIds, RelativePeriodsAndAccountingPeriods) {
  DateOptions o;
  o.AccFileStartDate = D(2024, 1, 1);
  // Knows accounting period 3 alone, so id 203 is found and id 204 is refused.
  TDC_date dates(o, [](int id, TDateTime& s, TDateTime& e) {
    if (id != 3) return false;
    s = D(2024, 7, 1);
    e = D(2024, 9, 30);
    return true;
  });
  struct Case { int id; TDateTime from, to; };
  // These dates match none of the computed ranges, so an id that changes nothing can be told from
  // one that writes.
  TDateTime keep_from = D(2000, 1, 1), keep_to = D(2000, 12, 31);
  const Case cases[] = {
      {0, D(2024, 5, 15), D(2024, 5, 15)}, {1, D(2024, 5, 14), D(2024, 5, 14)},
      {2, D(2024, 5, 1), D(2024, 5, 31)},  {3, D(2024, 5, 1), D(2024, 5, 15)},
      {4, D(2024, 4, 1), D(2024, 6, 30)},  {5, D(2024, 4, 1), D(2024, 5, 15)},
      {6, D(2024, 1, 1), D(2024, 12, 31)}, {7, D(2024, 1, 1), D(2024, 5, 15)},
      {8, D(2024, 1, 1), D(2024, 5, 15)},  {9, keep_from, keep_to},  // the user's own range
      {10, keep_from, keep_to},            {203, D(2024, 7, 1), D(2024, 9, 30)},
      {204, keep_from, keep_to},
  };
  for (const Case& c : cases) {
    TDateTime f = keep_from, t = keep_to;
    TBC_date::PeriodtoDate(dates, c.id, f, t);
    EXPECT_EQ(f, c.from) << c.id;
    EXPECT_EQ(t, c.to) << c.id;
  }
  TDateTime f, t;
  // Called directly, id 9 gives the widest range, while in the table above PeriodtoDate leaves the
  // dates alone for it.
  dates.getdateval(9, f, t);
  EXPECT_EQ(f, D(1899, 12, 31));
  EXPECT_EQ(t, D(5000, 12, 31));
}

TEST_F(PeriodIds, HijriMonthAndYear) {
  DateOptions o;
  o.UseHijriDate = true;
  TDC_date dates(o);
  TDateTime f, t;
  dates.getdateval(2, f, t);  // 15 May 2024 is 7 Dhu al-Qadah 1445
  EXPECT_EQ(GregorianToHijri(f), (THijriDate{1445, 11, 1}));
  EXPECT_EQ(GregorianToHijri(t).Month, 11);
  // The day after the end must open the next month, which proves the last day without writing down
  // the month's length.
  EXPECT_EQ(GregorianToHijri(t.AddDays(1)), (THijriDate{1445, 12, 1}));
  dates.getdateval(6, f, t);
  EXPECT_EQ(GregorianToHijri(f), (THijriDate{1445, 1, 1}));
  EXPECT_EQ(GregorianToHijri(t.AddDays(1)), (THijriDate{1446, 1, 1}));
}

}  // namespace
}  // namespace quenda
