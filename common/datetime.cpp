#include "common/datetime.h"

#include <cmath>
#include <ctime>
#include <mutex>
#include <stdexcept>

namespace quenda {

namespace {

using namespace std::chrono;

constexpr sys_days kEpoch = sys_days{year{1899} / December / 30};
constexpr double kMsPerDay = 86400000.0;

std::mutex g_clock_mutex;
ClockFn g_clock;

int64_t TotalMs(double value) {
  // Delphi keeps the time as the absolute fraction; negative dates still count time forward.
  double days = std::trunc(value);
  double frac = std::fabs(value - days);
  return static_cast<int64_t>(days) * 86400000LL + static_cast<int64_t>(std::llround(frac * kMsPerDay));
}

}  // namespace

bool TDateTime::IsValidDate(int y, int m, int d) {
  return y >= 1 && y <= 9999 && year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}}.ok();
}

bool TDateTime::IsValidTime(int h, int mi, int s, int ms) {
  return h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60 && ms >= 0 && ms < 1000;
}

TDateTime TDateTime::FromSysDays(sys_days d) { return TDateTime(static_cast<double>((d - kEpoch).count())); }

TDateTime TDateTime::FromDate(int y, int m, int d) {
  if (!IsValidDate(y, m, d)) throw std::invalid_argument("Invalid date");
  return FromSysDays(sys_days{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}});
}

TDateTime TDateTime::FromDateTime(int y, int m, int d, int h, int mi, int s, int ms) {
  if (!IsValidTime(h, mi, s, ms)) throw std::invalid_argument("Invalid time");
  double t = (((h * 60.0 + mi) * 60.0 + s) * 1000.0 + ms) / kMsPerDay;
  TDateTime date = FromDate(y, m, d);
  return TDateTime(date.value_ >= 0 ? date.value_ + t : date.value_ - t);
}

TDateTime TDateTime::DateOnly() const { return TDateTime(std::trunc(value_)); }

double TDateTime::TimeOnly() const { return std::fabs(value_ - std::trunc(value_)); }

sys_days TDateTime::SysDays() const { return kEpoch + days{static_cast<int64_t>(std::trunc(value_))}; }

DateParts TDateTime::Date() const {
  int64_t ms = TotalMs(value_);
  // Rounding the time can carry into the next day.
  int64_t whole = static_cast<int64_t>(std::trunc(value_));
  int64_t dayms = ms - whole * 86400000LL;
  if (dayms >= 86400000LL) ++whole;
  year_month_day ymd{kEpoch + days{whole}};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

TimeParts TDateTime::Time() const {
  int64_t ms = std::llround(TimeOnly() * kMsPerDay) % 86400000LL;
  return {static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60),
          static_cast<int>(ms % 1000)};
}

int TDateTime::DayOfWeek() const {
  return static_cast<int>(weekday{SysDays()}.c_encoding()) + 1;
}

TDateTime TDateTime::AddMonths(int months) const {
  DateParts p = Date();
  int total = p.year * 12 + (p.month - 1) + months;
  int y = total / 12, m = total % 12 + 1;
  unsigned last = static_cast<unsigned>((year{y} / month{static_cast<unsigned>(m)} / std::chrono::last).day());
  int d = std::min(p.day, static_cast<int>(last));
  TDateTime date = FromDate(y, m, d);
  return TDateTime(date.value_ + (value_ >= 0 ? TimeOnly() : -TimeOnly()));
}

std::string FormatDateTime(const std::string& pattern, TDateTime value) {
  return FormatDateTime(pattern, value.Date(), value.Time());
}

std::string FormatDateTime(const std::string& pattern, const DateParts& d, const TimeParts& t) {
  std::string out;
  auto pad = [&](int v, size_t width) {
    std::string s = std::to_string(v);
    if (s.size() < width) s.insert(0, width - s.size(), '0');
    out += s;
  };
  auto count = [&](size_t i, char c) {
    size_t n = 0;
    while (i + n < pattern.size() && std::tolower(static_cast<unsigned char>(pattern[i + n])) == c) ++n;
    return n;
  };
  bool after_hour = false;
  for (size_t i = 0; i < pattern.size();) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[i])));
    size_t n = (c == 'y' || c == 'm' || c == 'd' || c == 'h' || c == 'n' || c == 's' || c == 'z') ? count(i, c) : 0;
    switch (n ? c : '\0') {
      case 'y': n >= 3 ? pad(d.year, 4) : pad(d.year % 100, 2); break;
      case 'm':
        if (after_hour) { n >= 2 ? pad(t.minute, 2) : pad(t.minute, 1); after_hour = false; }
        else n >= 2 ? pad(d.month, 2) : pad(d.month, 1);
        break;
      case 'd': n >= 2 ? pad(d.day, 2) : pad(d.day, 1); break;
      case 'h': n >= 2 ? pad(t.hour, 2) : pad(t.hour, 1); after_hour = true; break;
      case 'n': n >= 2 ? pad(t.minute, 2) : pad(t.minute, 1); after_hour = false; break;
      case 's': n >= 2 ? pad(t.second, 2) : pad(t.second, 1); break;
      case 'z': pad(t.msec, n >= 3 ? 3 : 1); break;
      default: out += pattern[i]; n = 1; break;
    }
    i += n;
  }
  return out;
}

TDateTime FromTimePoint(system_clock::time_point tp, bool local) {
  std::time_t tt = system_clock::to_time_t(tp);
  std::tm tm{};
  if (local) localtime_r(&tt, &tm);
  else gmtime_r(&tt, &tm);
  int ms = static_cast<int>(duration_cast<milliseconds>(tp.time_since_epoch()).count() % 1000);
  return TDateTime::FromDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                                 std::min(tm.tm_sec, 59), ms < 0 ? 0 : ms);
}

TDateTime UtcToLocalDateTime(TDateTime utc) {
  auto ms = std::chrono::milliseconds(TotalMs(utc.Value()));
  return FromTimePoint(system_clock::time_point(duration_cast<system_clock::duration>(kEpoch.time_since_epoch() + ms)));
}

TDateTime ShiftDateTime(int hours_shift, TDateTime value) {
  return hours_shift == 0 ? value : value.AddDays(-hours_shift / 24.0);
}

TDateTime ShiftedDateOf(int hours_shift, TDateTime value) { return ShiftDateTime(hours_shift, value).DateOnly(); }

TDateTime ShiftedTimeOf(int hours_shift, TDateTime value) {
  return TDateTime(ShiftDateTime(hours_shift, value).TimeOnly());
}

TDateTime Now() {
  {
    std::lock_guard lock(g_clock_mutex);
    if (g_clock) return g_clock();
  }
  return FromTimePoint(system_clock::now());
}

TDateTime Today() { return Now().DateOnly(); }

void SetClock(ClockFn clock) {
  std::lock_guard lock(g_clock_mutex);
  g_clock = std::move(clock);
}

}  // namespace quenda
