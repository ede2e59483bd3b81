#include "core/db/cell_parse_p.h"

#include <charconv>

namespace quenda::cellparse {

namespace {

template <typename T>
bool Whole(std::string_view s, T& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Exactly `len` decimal digits at `pos` (no sign), read without a library call: dates are read
// for every row of a result.
bool Digits(std::string_view s, size_t pos, size_t len, int& out) {
  if (pos + len > s.size() || len == 0 || len > 9) return false;
  int v = 0;
  for (size_t i = pos; i < pos + len; ++i) {
    unsigned d = static_cast<unsigned char>(s[i]) - unsigned{'0'};
    if (d > 9) return false;
    v = v * 10 + static_cast<int>(d);
  }
  out = v;
  return true;
}

// Milliseconds of a ".ffffff" part at `pos`, 0 when absent.
int Millis(std::string_view s, size_t pos) {
  if (pos >= s.size() || s[pos] != '.') return 0;
  int ms = 0, scale = 100;
  for (size_t i = pos + 1; i < s.size() && scale > 0; ++i, scale /= 10) ms += (s[i] - '0') * scale;
  return ms;
}

// Days from 1899-12-30 to a valid civil date (the proleptic Gregorian count of the chrono
// library, written out so that a cell costs no library calls).
int64_t DaysSinceEpoch(int y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + 25569;  // days from 1970-01-01, then from 1899-12-30
}

bool ValidDay(int y, int m, int d) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || m < 1 || m > 12 || d < 1) return false;
  bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
  return d <= kDays[m - 1] + (m == 2 && leap);
}

}  // namespace

bool Int(std::string_view s, int64_t& out) {
  // most cells are short plain numbers: read them by hand, the rest through from_chars
  if (!s.empty() && s.size() <= 18) {
    bool neg = s[0] == '-';
    int64_t v = 0;
    size_t i = neg ? 1 : 0;
    bool digits = i < s.size();
    for (; i < s.size() && digits; ++i) {
      unsigned d = static_cast<unsigned char>(s[i]) - unsigned{'0'};
      digits = d <= 9;
      v = v * 10 + d;
    }
    if (digits) {
      out = neg ? -v : v;
      return true;
    }
  }
  return Whole(s, out);
}

bool UInt(std::string_view s, uint64_t& out) { return Whole(s, out); }
bool Float(std::string_view s, double& out) { return Whole(s, out); }

bool DateTime(std::string_view s, TDateTime& out) {
  if (s.size() < 10 || s[4] != '-' || s[7] != '-') return false;
  bool digits = true;
  auto two = [&](size_t i) {
    unsigned a = static_cast<unsigned char>(s[i]) - unsigned{'0'}, b = static_cast<unsigned char>(s[i + 1]) - unsigned{'0'};
    digits &= a <= 9 && b <= 9;
    return static_cast<int>(a * 10 + b);
  };
  int y = two(0) * 100 + two(2), m = two(5), d = two(8), h = 0, mi = 0, sec = 0;
  if (s.size() >= 19) h = two(11), mi = two(14), sec = two(17);
  if (!digits) return false;
  if (y == 0 && m == 0 && d == 0) {
    out = TDateTime();
    return true;
  }
  int ms = s.size() > 19 ? Millis(s, 19) : 0;
  if (!ValidDay(y, m, d) || y > 9999 || !TDateTime::IsValidTime(h, mi, sec, ms)) return false;
  // as TDateTime::FromDateTime computes it: the time counts away from the epoch
  double date = static_cast<double>(DaysSinceEpoch(y, m, d));
  double t = (((h * 60.0 + mi) * 60.0 + sec) * 1000.0 + ms) / 86400000.0;
  out = TDateTime(date >= 0 ? date + t : date - t);
  return true;
}

bool Time(std::string_view s, TDateTime& out) {
  bool neg = !s.empty() && s[0] == '-';
  if (neg) s.remove_prefix(1);
  size_t c1 = s.find(':');
  if (c1 == std::string_view::npos || c1 + 6 > s.size() || s[c1 + 3] != ':') return false;
  int h, mi, sec;
  if (!Digits(s, 0, c1, h) || !Digits(s, c1 + 1, 2, mi) || !Digits(s, c1 + 4, 2, sec)) return false;
  double days = (h * 3600.0 + mi * 60.0 + sec + Millis(s, c1 + 6) / 1000.0) / 86400.0;
  out = TDateTime(neg ? -days : days);
  return true;
}

int64_t Bits(std::string_view s) {
  uint64_t v = 0;
  for (unsigned char c : s) v = (v << 8) | c;
  return static_cast<int64_t>(v);
}

}  // namespace quenda::cellparse
