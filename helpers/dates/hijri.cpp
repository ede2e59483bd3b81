/*
 * Converts between Gregorian date values and Hijri parts through a strict ICU calendar that both
 * directions share within a thread. Each conversion therefore sets the calendar anew before
 * reading it. Both work at noon GMT, and month lengths are found by trying to convert day 30.
 */
#include "helpers/dates/hijri.h"

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace quenda {

namespace {

constexpr double kUnixEpochDays = 25569.0;  // 1970-01-01 as a date value
constexpr double kMsPerDay = 86400000.0;

// One calendar per thread: ICU calendars keep state and are not safe to share.
icu::Calendar& Calendar() {
  thread_local std::unique_ptr<icu::Calendar> cal = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> c(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale("@calendar=islamic-umalqura"), status));
    if (U_FAILURE(status) || !c) throw std::runtime_error("The Umm al-Qura calendar is not available");
    // Strict mode makes getTime fail on day 30 of a 29-day month instead of rolling into the next
    // month; HijriToGregorian and HijriMonthDays depend on it.
    c->setLenient(false);
    return c;
  }();
  return *cal;
}

}  // namespace

THijriDate GregorianToHijri(TDateTime date) {
  icu::Calendar& cal = Calendar();
  UErrorCode status = U_ZERO_ERROR;
  // Noon keeps the day away from any edge of the time zone arithmetic.
  cal.setTime((std::floor(date.Value()) - kUnixEpochDays) * kMsPerDay + kMsPerDay / 2, status);
  THijriDate h{cal.get(UCAL_EXTENDED_YEAR, status), cal.get(UCAL_MONTH, status) + 1, cal.get(UCAL_DATE, status)};
  if (U_FAILURE(status)) throw std::runtime_error("Hijri conversion failed");
  return h;
}

std::optional<TDateTime> HijriToGregorian(const THijriDate& date) {
  if (date.Month < 1 || date.Month > 12 || date.Day < 1 || date.Day > 30) return std::nullopt;
  icu::Calendar& cal = Calendar();
  // Fields left by the previous conversion in this thread would otherwise mix with the ones set
  // here.
  cal.clear();
  cal.set(UCAL_EXTENDED_YEAR, date.Year);
  cal.set(UCAL_MONTH, date.Month - 1);
  cal.set(UCAL_DATE, date.Day);
  cal.set(UCAL_HOUR_OF_DAY, 12);
  UErrorCode status = U_ZERO_ERROR;
  UDate ms = cal.getTime(status);
  if (U_FAILURE(status)) return std::nullopt;
  // Floor drops the noon half day, also for days before 1970: -0.5 becomes -1, which is
  // 1969-12-31.
  return TDateTime(std::floor(ms / kMsPerDay) + kUnixEpochDays);
}

int HijriMonthDays(int year, int month) {
  return HijriToGregorian({year, month, 30}) ? 30 : 29;
}

std::string FormatHijriDateTime(const std::string& format, const THijriDate& date, const TimeParts& time) {
  return FormatDateTime(format, DateParts{date.Year, date.Month, date.Day}, time);
}

}  // namespace quenda
