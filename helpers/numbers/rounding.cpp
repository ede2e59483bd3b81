#include "helpers/numbers/rounding.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace quenda {

namespace {

// Adds one unit in the last place of a decimal digit string; true when it carries out.
bool Increment(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

}  // namespace

std::string FixedHalfAway(double value, int digits) {
  if (digits < 0) digits = 0;
  std::string frac_zeros(static_cast<size_t>(digits), '0');
  if (!std::isfinite(value)) return digits ? "0." + frac_zeros : "0";
  char buf[40];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
  std::string sci(buf, res.ptr);
  size_t epos = sci.find('e');
  std::string mant = sci.substr(0, 1) + sci.substr(2, epos - 2);  // 15 significant digits
  int exp = std::atoi(sci.c_str() + epos + 1);
  // a holds the digits, the decimal point sits after the first p of them.
  std::string a;
  int p = exp + 1;
  if (p > 0) {
    a = mant;
    if (static_cast<int>(a.size()) < p) a.append(static_cast<size_t>(p) - a.size(), '0');
  } else {
    a = std::string(static_cast<size_t>(-p), '0') + mant;
    p = 0;
  }
  size_t keep = static_cast<size_t>(p + digits);
  if (a.size() <= keep) {
    a.append(keep - a.size(), '0');
  } else {
    bool up = a[keep] >= '5';
    a.resize(keep);
    if (up && Increment(a)) {
      a.insert(a.begin(), '1');
      ++p;
    }
  }
  std::string int_part = p ? a.substr(0, static_cast<size_t>(p)) : "0";
  size_t nz = int_part.find_first_not_of('0');
  int_part = nz == std::string::npos ? "0" : int_part.substr(nz);
  std::string frac = a.substr(static_cast<size_t>(p));
  bool zero = int_part == "0" && frac.find_first_not_of('0') == std::string::npos;
  std::string out = (value < 0 && !zero) ? "-" : "";
  out += int_part;
  if (digits) out += "." + frac;
  return out;
}

double RoundHalfAway(double value, int digits) {
  if (!std::isfinite(value)) return 0;
  return std::strtod(FixedHalfAway(value, digits).c_str(), nullptr);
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
