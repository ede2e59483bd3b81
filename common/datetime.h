// TDateTime: a point in time as days since 1899-12-30, the time of day as the fraction.
// Date arithmetic is plain arithmetic on the value (one day is 1.0), comparisons compare the
// value, and the SQL literal helpers format it. Conversions go through std::chrono civil dates.
#pragma once

#include <chrono>
#include <compare>
#include <functional>
#include <string>

namespace quenda {

struct DateParts {
  int year = 1899, month = 12, day = 30;
};
struct TimeParts {
  int hour = 0, minute = 0, second = 0, msec = 0;
};

class TDateTime {
 public:
  constexpr TDateTime() = default;
  constexpr explicit TDateTime(double days) : value_(days) {}

  // Builds a date (and time); throws std::invalid_argument for an impossible date or time.
  static TDateTime FromDate(int year, int month, int day);
  static TDateTime FromDateTime(int year, int month, int day, int hour, int minute, int second, int msec = 0);
  static TDateTime FromSysDays(std::chrono::sys_days d);
  // True when the parts form a valid date or time.
  static bool IsValidDate(int year, int month, int day);
  static bool IsValidTime(int hour, int minute, int second, int msec = 0);

  constexpr double Value() const { return value_; }
  TDateTime DateOnly() const;  // the day, time of day dropped
  double TimeOnly() const;     // the time of day as a fraction of a day
  DateParts Date() const;
  TimeParts Time() const;
  std::chrono::sys_days SysDays() const;
  int DayOfWeek() const;  // 1 = Sunday ... 7 = Saturday

  TDateTime AddDays(double days) const { return TDateTime(value_ + days); }
  TDateTime AddMonths(int months) const;  // clamps the day to the target month's length

  friend constexpr auto operator<=>(TDateTime a, TDateTime b) { return a.value_ <=> b.value_; }
  friend constexpr bool operator==(TDateTime a, TDateTime b) { return a.value_ == b.value_; }

 private:
  double value_ = 0.0;
};

// Formats with the Delphi-style pattern letters the system uses: yyyy, yy, mm, m, dd, d,
// hh, h, nn, n, ss, s, zzz; other characters are copied. "mm" after "h" means minutes.
std::string FormatDateTime(const std::string& pattern, TDateTime value);
// The same with the parts given, for dates of another calendar.
std::string FormatDateTime(const std::string& pattern, const DateParts& d, const TimeParts& t);

// The clock of the program; tests replace it to make "today" and "now" exact.
using ClockFn = std::function<TDateTime()>;
TDateTime Now();
TDateTime Today();
void SetClock(ClockFn clock);  // an empty function restores the system clock
// Converts between local wall-clock time and the system clock.
TDateTime FromTimePoint(std::chrono::system_clock::time_point tp, bool local = true);
// A universal time as this computer's local time.
TDateTime UtcToLocalDateTime(TDateTime utc);

// The working day and time when the business day starts `hours_shift` hours after midnight:
// the value moved back by that many hours, then its date or its time of day.
TDateTime ShiftDateTime(int hours_shift, TDateTime value);
TDateTime ShiftedDateOf(int hours_shift, TDateTime value);
TDateTime ShiftedTimeOf(int hours_shift, TDateTime value);

}  // namespace quenda
