// The company's calendar: Gregorian, or Hijri when the option says so. Dates stay Gregorian
// date values; only their year, month and day are read and built in the company's calendar,
// so that months, quarters and years follow it.
#pragma once

#include "common/datetime.h"
#include "session/base/date_options.h"

namespace quenda {

DateParts ToCalendar(const DateOptions& o, TDateTime date);
// The date of calendar parts; throws std::invalid_argument when there is no such day.
TDateTime FromCalendar(const DateOptions& o, const DateParts& parts);
bool IsCalendarDate(const DateOptions& o, const DateParts& parts);
int DaysInMonth(const DateOptions& o, int year, int month);

// Moves a date by months or years in the company's calendar; a day beyond the target month's
// end becomes its last day; the time of day is kept.
TDateTime IncMarluxMonth(const DateOptions& o, int ACount, TDateTime ADate);
TDateTime IncMarluxYear(const DateOptions& o, int ACount, TDateTime ADate);

}  // namespace quenda
