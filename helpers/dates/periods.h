// Report periods. `GetPeriod` cuts a date range into consecutive periods of days, months or
// years; `TDC_date` gives the range of a period id of the report forms (relative periods such
// as this month, or accounting periods); `TBC_date::PeriodtoDate` applies such an id to a pair
// of dates. Months, quarters and years follow the company's calendar.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "session/base/date_options.h"

namespace quenda {

enum TRepeatDateType { RDTDaily, RDTMonthly, RDTYearly };

struct TPeriods {
  TDateTime FrmDate, ToDate;
  std::string Cap;
};
using TPeriodsArr = std::vector<TPeriods>;

// Fills `Period` with at least one period: the first starts at `frmdate` (the financial file's
// start when 0), a period of n units ends the day before the date n units after its start, and
// the last one is cut at `todate`. A length below 1 counts as 1. With `SortByYear` (not for
// years) each period is followed by the one that starts `PeriodLength` years after it.
void GetPeriod(const DateOptions& o, TDateTime frmdate, TDateTime todate, TPeriodsArr& Period,
               TRepeatDateType RepeatDateType, int PeriodLength, bool SortByYear);

// The range of a period id. Ids below 201: 0 today, 1 yesterday, 2 this month, 3 this month
// up to today, 4 this quarter, 5 this quarter up to today, 6 this year, 7 this year up to
// today, 8 the financial file's start up to today, 9 everything; other ids below 201 change
// nothing. Ids from 201 are accounting period id - 200, read through the reader (which the
// session binds to its database); an unknown period changes nothing.
class TDC_date {
 public:
  // Answers the first and last day of an accounting period; false when there is none.
  using AccountingPeriodReader = std::function<bool(int acper_id, TDateTime& sdate, TDateTime& edate)>;

  TDC_date(DateOptions options, AccountingPeriodReader reader = nullptr);
  void getdateval(int period_id, TDateTime& frmdate, TDateTime& todate) const;

 private:
  DateOptions options_;
  AccountingPeriodReader reader_;
};

class TBC_date {
 public:
  static constexpr int kUserRange = 9;  // the user's own dates: left as they are
  static void PeriodtoDate(const TDC_date& dates, int PriodId, TDateTime& frmdate, TDateTime& todate);
};

}  // namespace quenda
