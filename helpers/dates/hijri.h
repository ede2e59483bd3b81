// The Hijri calendar of Umm al-Qura, taken from ICU. A Hijri date is kept as its own year,
// month and day: a Gregorian date value cannot hold every Hijri day (30 Safar has no
// Gregorian February counterpart), so nothing here encodes Hijri parts as a TDateTime.
#pragma once

#include <optional>
#include <string>

#include "common/datetime.h"

namespace quenda {

struct THijriDate {
  int Year = 0, Month = 0, Day = 0;
  friend bool operator==(const THijriDate&, const THijriDate&) = default;
};

// The same day in the Hijri calendar (the time of day is ignored).
THijriDate GregorianToHijri(TDateTime date);
// The Gregorian day of a Hijri date; nothing when the month has no such day.
std::optional<TDateTime> HijriToGregorian(const THijriDate& date);
// Days in a Hijri month (29 or 30).
int HijriMonthDays(int year, int month);

// Formats a Hijri date with the date-time pattern letters (yyyy, yy, mm or MM, m, dd, d);
// time letters take the time given.
std::string FormatHijriDateTime(const std::string& format, const THijriDate& date, const TimeParts& time = {});

}  // namespace quenda
