#include "helpers/numbers/number_text.h"

#include <algorithm>
#include <charconv>

#include "common/variant.h"
#include "helpers/numbers/rounding.h"

namespace quenda {

namespace {

bool IsPlaceholder(char c) { return c == '0' || c == '#'; }

struct ParsedFormat {
  std::string prefix, suffix;
  int min_int = 0;      // "0" placeholders before the point
  int min_frac = 0;     // decimals always shown (up to the last "0" after the point)
  int max_frac = 0;     // all placeholders after the point
  bool thousands = false;
};

ParsedFormat Parse(const std::string& f) {
  ParsedFormat p;
  size_t first = f.find_first_of("0#.,");
  size_t last = f.find_last_of("0#.,");
  if (first == std::string::npos) {
    p.prefix = f;
    return p;
  }
  p.prefix = f.substr(0, first);
  p.suffix = f.substr(last + 1);
  std::string body = f.substr(first, last - first + 1);
  size_t point = body.find('.');
  std::string int_part = body.substr(0, point);
  p.thousands = int_part.find(',') != std::string::npos;
  p.min_int = static_cast<int>(std::count(int_part.begin(), int_part.end(), '0'));
  if (point != std::string::npos) {
    std::string frac = body.substr(point + 1);
    int pos = 0;
    for (char c : frac) {
      if (!IsPlaceholder(c)) continue;
      ++pos;
      if (c == '0') p.min_frac = pos;
    }
    p.max_frac = pos;
  }
  return p;
}

std::string Group(const std::string& digits) {
  std::string out;
  size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size()) s.replace(pos, from.size(), to);
}

}  // namespace

std::string FormatFloat(const std::string& format, double value) {
  if (format.empty()) return FloatToStr(value);
  ParsedFormat p = Parse(format);
  std::string fixed = FixedHalfAway(value, p.max_frac);
  bool negative = fixed[0] == '-';
  if (negative) fixed.erase(0, 1);
  size_t point = fixed.find('.');
  std::string int_digits = fixed.substr(0, point);
  std::string frac = point == std::string::npos ? "" : fixed.substr(point + 1);
  while (static_cast<int>(frac.size()) > p.min_frac && frac.back() == '0') frac.pop_back();
  if (int_digits == "0" && p.min_int == 0) int_digits.clear();
  if (static_cast<int>(int_digits.size()) < p.min_int) int_digits.insert(0, p.min_int - int_digits.size(), '0');
  std::string out = p.prefix + (negative ? "-" : "") + (p.thousands ? Group(int_digits) : int_digits);
  if (!frac.empty()) out += "." + frac;
  return out + p.suffix;
}

double MyFloat(const NumberOptions& o, const std::string& S, double def) {
  std::string s = Trim(S);
  if (o.RegionalThousandSeparator != o.RegionalDecimalSeparator) ReplaceAll(s, o.RegionalThousandSeparator, "");
  if (o.RegionalDecimalSeparator != ".") ReplaceAll(s, o.RegionalDecimalSeparator, ".");
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  // Only plain decimal notation: no "inf", "nan" or hexadecimal forms.
  if (s.empty() || s.find_first_not_of("0123456789.-eE") != std::string::npos) return def;
  double v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size()) return def;
  return v;
}

const std::string& NumberFormatOf(const NumberOptions& o, Floattype kind) {
  switch (kind) {
    case ftAmount: return o.Format_count_thousand;
    case ftExtendRound: return o.Format_Extended_thousand;
    case ftCurrency: return o.Format_Currency_thousand;
    case ftNormal: break;
  }
  return o.Format_price_thousand;
}

std::string Format_price_thousand(const NumberOptions& o, Floattype kind, double value) {
  return FormatFloat(NumberFormatOf(o, kind), RoundVal(o, value, kind));
}

std::string FloatToStr(const NumberOptions& o, Floattype kind, double value) {
  return Format_price_thousand(o, kind, value);
}

}  // namespace quenda
