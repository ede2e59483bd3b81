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

}  // namespace

bool Int(std::string_view s, int64_t& out) { return Whole(s, out); }
bool UInt(std::string_view s, uint64_t& out) { return Whole(s, out); }
bool Float(std::string_view s, double& out) { return Whole(s, out); }

bool DateTime(std::string_view s, TDateTime& out) {
  int y, m, d, h = 0, mi = 0, sec = 0;
  if (s.size() < 10 || s[4] != '-' || s[7] != '-' || !Digits(s, 0, 4, y) || !Digits(s, 5, 2, m) ||
      !Digits(s, 8, 2, d))
    return false;
  if (s.size() >= 19 && (!Digits(s, 11, 2, h) || !Digits(s, 14, 2, mi) || !Digits(s, 17, 2, sec))) return false;
  if (y == 0 && m == 0 && d == 0) {
    out = TDateTime();
    return true;
  }
  int ms = s.size() > 19 ? Millis(s, 19) : 0;
  if (!TDateTime::IsValidDate(y, m, d) || !TDateTime::IsValidTime(h, mi, sec, ms)) return false;
  out = TDateTime::FromDateTime(y, m, d, h, mi, sec, ms);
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
