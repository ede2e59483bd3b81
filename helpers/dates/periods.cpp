/*
 * Cuts date ranges into captioned periods and turns period ids into date ranges. GetPeriod walks
 * from start to end, taking each boundary from NextStart and each label from Caption, and may then
 * reorder the list by year. Separately, PeriodtoDate passes an id to getdateval, which works from
 * today's date, the stored options or the accounting period reader. Ids that give no range leave
 * the caller's dates as they were.
 */
#include "helpers/dates/periods.h"

#include <algorithm>

#include "helpers/dates/company_calendar.h"
#include "helpers/dates/date_text.h"

namespace quenda {

namespace {

TDateTime NextStart(const DateOptions& o, TDateTime start, TRepeatDateType type, int length) {
  switch (type) {
    case RDTMonthly: return IncMarluxMonth(o, length, start);
    case RDTYearly: return IncMarluxYear(o, length, start);
    case RDTDaily: break;
  }
  return start.AddDays(length);
}

std::string Caption(const DateOptions& o, const TPeriods& p, TRepeatDateType type, int length) {
  DateParts s = ToCalendar(o, p.FrmDate), e = ToCalendar(o, p.ToDate);
  switch (type) {
    case RDTDaily:
      return length >= 2 ? Date2Str(o, p.FrmDate) + " > " + Date2Str(o, p.ToDate) : Date2Str(o, p.FrmDate);
    case RDTMonthly:
      if (length >= 2) return std::to_string(s.year) + " (" + std::to_string(s.month) + ">" + std::to_string(e.month) + ")";
      return std::to_string(s.year) + " \\ " + std::to_string(s.month);
    case RDTYearly: break;
  }
  return length >= 2 ? std::to_string(s.year) + " > " + std::to_string(e.year) : std::to_string(s.year);
}

// After each period, the later period that starts `length` years after it.
void SortPeriodsByYear(const DateOptions& o, TPeriodsArr& periods, int length) {
  // Rotating moves the match to position i + 1 and keeps the others in order. With the months
  // January 2023 to March 2024 and length 1, January 2024 lands after January 2023, finds no
  // January 2025, and the walk goes on with February 2023.
  for (size_t i = 0; i < periods.size(); ++i) {
    TDateTime target = IncMarluxYear(o, length, periods[i].FrmDate);
    auto it = std::find_if(periods.begin() + static_cast<long>(i) + 1, periods.end(),
                           [&](const TPeriods& p) { return p.FrmDate == target; });
    if (it != periods.end()) std::rotate(periods.begin() + static_cast<long>(i) + 1, it, it + 1);
  }
}

}  // namespace

void GetPeriod(const DateOptions& o, TDateTime frmdate, TDateTime todate, TPeriodsArr& Period,
               TRepeatDateType RepeatDateType, int PeriodLength, bool SortByYear) {
  Period.clear();
  int length = std::max(PeriodLength, 1);
  TDateTime start = (frmdate.Value() == 0 ? o.AccFileStartDate : frmdate).DateOnly();
  TDateTime last = todate.DateOnly();
  for (;;) {
    // A length of at least 1 puts the next start past this one, so the loop advances; the minimum
    // cuts the last period and makes its end equal to last, which stops the loop.
    TDateTime end = std::min(NextStart(o, start, RepeatDateType, length).AddDays(-1), last);
    TPeriods p{start, end, ""};
    p.Cap = Caption(o, p, RepeatDateType, length);
    Period.push_back(std::move(p));
    if (end >= last) break;
    start = end.AddDays(1);
  }
  if (SortByYear && RepeatDateType != RDTYearly) SortPeriodsByYear(o, Period, length);
}

TDC_date::TDC_date(DateOptions options, AccountingPeriodReader reader)
    : options_(std::move(options)), reader_(std::move(reader)) {}

void TDC_date::getdateval(int period_id, TDateTime& frmdate, TDateTime& todate) const {
  const DateOptions& o = options_;
  if (period_id >= 201) {
    TDateTime s, e;
    // The reader fills locals, so a refusal cannot leave half-written dates with the caller.
    if (reader_ && reader_(period_id - 200, s, e)) {
      frmdate = s;
      todate = e;
    }
    return;
  }
  TDateTime today = Today();
  DateParts t = ToCalendar(o, today);
  // Whole division finds the quarter: May gives 4 / 3 * 3 + 1 = 4 and November gives 10, so
  // quarter_first + 2 is at most 12.
  int quarter_first = (t.month - 1) / 3 * 3 + 1;
  auto day = [&](int y, int m, int d) { return FromCalendar(o, {y, m, d}); };
  auto set = [&](TDateTime f, TDateTime to) {
    frmdate = f;
    todate = to;
  };
  switch (period_id) {
    case 0: set(today, today); break;
    case 1: set(today.AddDays(-1), today.AddDays(-1)); break;
    case 2: set(day(t.year, t.month, 1), day(t.year, t.month, DaysInMonth(o, t.year, t.month))); break;
    case 3: set(day(t.year, t.month, 1), today); break;
    case 4: set(day(t.year, quarter_first, 1), day(t.year, quarter_first + 2, DaysInMonth(o, t.year, quarter_first + 2))); break;
    case 5: set(day(t.year, quarter_first, 1), today); break;
    case 6: set(day(t.year, 1, 1), day(t.year, 12, DaysInMonth(o, t.year, 12))); break;
    case 7: set(day(t.year, 1, 1), today); break;
    case 8: set(o.AccFileStartDate.DateOnly(), today); break;
    // Reached only by a direct call, because PeriodtoDate returns early for this id.
    case 9: set(TDateTime::FromDate(1899, 12, 31), TDateTime::FromDate(5000, 12, 31)); break;
    default: break;
  }
}

void TBC_date::PeriodtoDate(const TDC_date& dates, int PriodId, TDateTime& frmdate, TDateTime& todate) {
  if (PriodId == kUserRange) return;
  dates.getdateval(PriodId, frmdate, todate);
}

}  // namespace quenda
