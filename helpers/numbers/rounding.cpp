#include "helpers/numbers/rounding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace quenda {

namespace {

// Adds one unit in the last place of the decimal digits [b, e); true when it carries out.
bool Increment(char* b, char* e) {
  while (e-- != b) {
    if (*e != '9') {
      ++*e;
      return false;
    }
    *e = '0';
  }
  return true;
}

// The text of FixedHalfAway into `out`, which holds kFixedRoom + digits characters; answers its
// length. Written into a buffer because reports round every number cell through it.
constexpr size_t kFixedRoom = 700;
size_t WriteFixed(char* out, double value, int digits) {
  if (digits < 0) digits = 0;
  const size_t d = static_cast<size_t>(digits);
  char* o = out;
  if (!std::isfinite(value)) {
    *o++ = '0';
    if (d) *o++ = '.', o = std::fill_n(o, d, '0');
    return static_cast<size_t>(o - out);
  }
  char sci[40];
  char* end = std::to_chars(sci, sci + sizeof sci - 1, std::fabs(value), std::chars_format::scientific, 14).ptr;
  *end = 0;  // for atoi
  const char* sb = sci;
  const char* e = std::find(sb, static_cast<const char*>(end), 'e');
  const int exp = std::atoi(e + 1);
  // a holds the digits (15 significant ones), the decimal point sits after the first p of them.
  char a[kFixedRoom];
  std::vector<char> big;
  char* ab = a;
  if (d + 2 > sizeof a - 400) {
    big.resize(d + kFixedRoom);
    ab = big.data();
  }
  char* ae = ab;
  int p = exp + 1;
  if (p <= 0) ae = std::fill_n(ae, static_cast<size_t>(-p), '0'), p = 0;
  *ae++ = sci[0];
  ae = std::copy(sb + 2, e, ae);
  if (ae - ab < p) ae = std::fill_n(ae, static_cast<size_t>(p - (ae - ab)), '0');
  const size_t keep = static_cast<size_t>(p) + d;
  if (static_cast<size_t>(ae - ab) <= keep) {
    ae = std::fill_n(ae, keep - static_cast<size_t>(ae - ab), '0');
  } else {
    const bool up = ab[keep] >= '5';
    ae = ab + keep;
    if (up && Increment(ab, ae)) {
      std::copy_backward(ab, ae, ae + 1);
      *ab = '1';
      ++ae, ++p;
    }
  }
  const char* ib = std::find_if(ab, ab + p, [](char c) { return c != '0'; });
  const char* ie = ab + p;
  const bool zero = ib == ie && std::all_of(ie, static_cast<const char*>(ae), [](char c) { return c == '0'; });
  if (value < 0 && !zero) *o++ = '-';
  if (ib == ie) *o++ = '0';
  o = std::copy(ib, ie, o);
  if (d) *o++ = '.', o = std::copy(ie, static_cast<const char*>(ae), o);
  return static_cast<size_t>(o - out);
}

}  // namespace

std::string FixedHalfAway(double value, int digits) {
  std::string out(kFixedRoom + static_cast<size_t>(std::max(digits, 0)), '\0');
  out.resize(WriteFixed(out.data(), value, digits));
  return out;
}

double RoundHalfAway(double value, int digits) {
  if (!std::isfinite(value)) return 0;
  if (value == 0) return 0;  // no negative zero
  // Most figures a document rounds have no more decimals than asked: when the value is the
  // double nearest k / 10^digits for an integer k of at most 15 digits, its 15-digit text is
  // that decimal and rounding gives the value back, so the text need not be written.
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (digits >= 0 && digits <= 22) {
    const double power = kPowers[digits];
    const double k = std::nearbyint(value * power);
    if (std::fabs(k) < 1e15 && k / power == value) return value;
  }
  if (digits > 64) return std::strtod(FixedHalfAway(value, digits).c_str(), nullptr);
  char buf[kFixedRoom + 66];
  const size_t n = WriteFixed(buf, value, digits);
  double out = 0;
  if (std::from_chars(buf, buf + n, out).ec == std::errc()) return out;
  buf[n] = 0;  // out of range: strtod's infinity
  return std::strtod(buf, nullptr);
}

int GetRoundPriceDigits(const NumberOptions& o) { return o.COUNT_AFTER_COMMA_PRICE; }

std::string GetRoundPriceDigitsText(const NumberOptions& o) {
  return std::to_string(o.roundafet_comma ? o.COUNT_AFTER_COMMA_PRICE : 3);
}

int GetRoundCountDigits(const NumberOptions& o) {
  return o.COUNT_AFTER_COMMA_COUNT + (o.roundafet_comma ? 0 : 4);
}

std::string GetRoundPRiceExtraDigits(const NumberOptions& o) {
  int price = o.COUNT_AFTER_COMMA_PRICE;
  return price >= 5 ? std::to_string(price + 6) : "11";
}

std::string GetRoundReportPriceDigits(const NumberOptions& o) {
  return o.ReportsRoundResults ? std::to_string(o.COUNT_AFTER_COMMA_PRICE) : GetRoundPRiceExtraDigits(o);
}

int GetRoundDigit(const NumberOptions& o, Floattype kind) {
  switch (kind) {
    case ftAmount: return GetRoundCountDigits(o);
    case ftExtendRound: return std::atoi(GetRoundPRiceExtraDigits(o).c_str());
    case ftNormal:
    case ftCurrency: break;
  }
  return GetRoundPriceDigits(o);
}

double RoundVal(const NumberOptions& o, double value, Floattype kind) {
  return RoundHalfAway(value, GetRoundDigit(o, kind));
}

double RoundVal(double value, int aDigitCounts) { return RoundHalfAway(value, aDigitCounts); }

double RoundVal(const NumberOptions& o, double value, bool AUseExtended) {
  return RoundVal(o, value, AUseExtended ? ftExtendRound : ftNormal);
}

double RoundVal(const NumberOptions& o, double value) { return RoundVal(o, value, ftExtendRound); }

double RoundCount(const NumberOptions& o, double value) { return RoundVal(o, value, ftAmount); }

}  // namespace quenda
