/*
 * Answers calendar questions in either calendar by branching on UseHijriDate; a Hijri move splits
 * the date into parts, shifts a month count, clamps the day and rebuilds the date through
 * FromCalendar, while a year move is twelve months per year.
 */
#include "helpers/dates/company_calendar.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "helpers/dates/hijri.h"

namespace quenda {

DateParts ToCalendar(const DateOptions& o, TDateTime date) {
  if (!o.UseHijriDate) return date.Date();
  THijriDate h = GregorianToHijri(date);
  return {h.Year, h.Month, h.Day};
}

bool IsCalendarDate(const DateOptions& o, const DateParts& p) {
  if (!o.UseHijriDate) return TDateTime::IsValidDate(p.year, p.month, p.day);
  return HijriToGregorian({p.year, p.month, p.day}).has_value();
}

TDateTime FromCalendar(const DateOptions& o, const DateParts& p) {
  if (!o.UseHijriDate) return TDateTime::FromDate(p.year, p.month, p.day);
  auto g = HijriToGregorian({p.year, p.month, p.day});
  if (!g) throw std::invalid_argument("Invalid Hijri date");
  return *g;
}

int DaysInMonth(const DateOptions& o, int year, int month) {
  if (o.UseHijriDate) return HijriMonthDays(year, month);
  using namespace std::chrono;
  return static_cast<int>(static_cast<unsigned>(
      year_month_day_last{std::chrono::year{year}, month_day_last{std::chrono::month{static_cast<unsigned>(month)}}}.day()));
}

TDateTime IncMarluxMonth(const DateOptions& o, int ACount, TDateTime ADate) {
  if (!o.UseHijriDate) return ADate.AddMonths(ACount);
  DateParts p = ToCalendar(o, ADate);
  // Months count from zero here so that division can split them again: month 9 of 1445 plus 1
  // gives 17349, which is year 1445 and month 10.
  int total = p.year * 12 + (p.month - 1) + ACount;
  int y = total / 12, m = total % 12 + 1;
  int d = std::min(p.day, DaysInMonth(o, y, m));
  TDateTime day = FromCalendar(o, {y, m, d});
  double time = ADate.TimeOnly();
  // Before day zero the fraction of a date value counts away from zero, so the time is subtracted
  // there.
  return TDateTime(day.Value() >= 0 ? day.Value() + time : day.Value() - time);
}

TDateTime IncMarluxYear(const DateOptions& o, int ACount, TDateTime ADate) {
  return IncMarluxMonth(o, ACount * 12, ADate);
}

}  // namespace quenda
