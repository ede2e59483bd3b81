#include "common/numbers.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "common/text_util.h"

namespace quenda {

namespace {

// One value, so that a reader never sees one separator of the old pair and one of the new.
std::atomic<TFormatSettings> g_format_settings{TFormatSettings{}};

// A finite non-zero value as decimal digits d0 d1 ... with d0 at the place 10^exp.
struct Decimal {
  std::string digits;
  int exp = 0;
};

Decimal ToDecimal(double value, int significant) {
  char buf[64];
  auto res = significant > 0 ? std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                                             significant - 1)
                             : std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  std::string_view text(buf, res.ptr);
  size_t e = text.find('e');
  Decimal d;
  for (char c : text.substr(0, e))
    if (c != '.') d.digits += c;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), d.exp);
  return d;
}

// digits × 10^power as the nearest double.
double Scaled(const std::string& digits, int power) {
  return std::strtod((digits + "e" + std::to_string(power)).c_str(), nullptr);
}

// Rounds the decimal to whole multiples of 10^power.
double RoundDecimal(double value, const Decimal& d, int power, bool half_even) {
  bool negative = value < 0;
  int keep = d.exp - power + 1;  // digits at places >= 10^power
  if (keep >= static_cast<int>(d.digits.size())) return value;  // nothing below the place
  if (keep < 0) return 0.0;
  uint64_t kept = 0;
  for (int i = 0; i < keep; ++i) kept = kept * 10 + static_cast<uint64_t>(d.digits[i] - '0');
  int first = d.digits[keep] - '0';
  bool rest = d.digits.find_first_not_of('0', keep + 1) != std::string::npos;
  bool up = half_even ? (first > 5 || (first == 5 && (rest || kept % 2 == 1))) : first >= 5;
  kept += up;
  double result = Scaled(std::to_string(kept), power);
  return negative ? -result : result;
}

}  // namespace

TFormatSettings FormatSettings() { return g_format_settings.load(); }

void SetFormatSettings(TFormatSettings settings) { g_format_settings.store(settings); }

std::string NormalizeFloatStr(std::string_view text) {
  const TFormatSettings f = FormatSettings();
  std::string out;
  for (char c : text) {
    if (c == f.ThousandSeparator) continue;
    out += c == f.DecimalSeparator ? '.' : c;
  }
  return out;
}

int32_t StrToIntSafe(std::string_view text, int32_t def) {
  std::string s = NormalizeFloatStr(TrimView(text));
  std::string_view v = s;
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  int32_t out = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  return ec == std::errc() && p == v.data() + v.size() && !v.empty() ? out : def;
}

double RoundToDigit(double value, int digit, int mode) {
  if (digit < -20 || digit > 20) throw std::invalid_argument("Invalid argument");
  if (value == 0 || !std::isfinite(value)) return value;
  // Mode 0 reads the value as its 15-digit text; the others as the shortest text that reads
  // back to the same double, so a stored 2.675 is the half it was meant to be.
  Decimal d = ToDecimal(value, mode == 0 ? 15 : 0);
  if (mode == 0) value = std::copysign(Scaled(d.digits, d.exp + 1 - static_cast<int>(d.digits.size())), value);
  return RoundDecimal(value, d, digit, mode == 1);
}

int64_t TruncValue(double value) { return static_cast<int64_t>(std::trunc(value)); }

bool TruncToInt64(double value, int64_t& out) {
  // -2^63 is a double exactly; 2^63 is the first double past the range.
  constexpr double kLimit = 9223372036854775808.0;
  if (!(value >= -kLimit && value < kLimit)) return false;
  out = static_cast<int64_t>(value);
  return true;
}

double NonZeroDivisor(double value) { return value == 0 ? 1 : value; }

double PercentOf(double part, double total) { return part * 100 / NonZeroDivisor(total); }

}  // namespace quenda
