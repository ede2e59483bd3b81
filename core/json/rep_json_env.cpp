/*
 * Supplies the default date, rounding and total texts for sessions that do not override them.
 * Totals go through FormatThousands, which groups the printed digits rather than doing arithmetic
 * on the number.
 */
#include "core/json/rep_json_env.h"

#include <cmath>
#include <cstdio>

namespace quenda {

std::string TRepJsonEnv::DateToStr(TDateTime d) const {
  // "yyyy-mm-dd", written by hand: this runs for every date cell of a report
  DateParts p = d.Date();
  // Month and day are padded to two digits, so March gives "03"; the eleventh char is the
  // terminator.
  char buf[11] = {char('0' + p.year / 1000 % 10), char('0' + p.year / 100 % 10), char('0' + p.year / 10 % 10),
                  char('0' + p.year % 10), '-', char('0' + p.month / 10), char('0' + p.month % 10), '-',
                  char('0' + p.day / 10), char('0' + p.day % 10), 0};
  return std::string(buf, 10);
}

double TRepJsonEnv::RoundFloat(double v, Floattype) const { return v; }

std::string TRepJsonEnv::FormatPriceThousand(double v) const { return FormatThousands(v, 2); }

std::string FormatThousands(double v, int digits) {
  char buf[64];
  // The sign is left off here and put back at the end, so the grouping below counts digits only.
  // Negative digits count as zero.
  std::snprintf(buf, sizeof buf, "%.*f", digits < 0 ? 0 : digits, std::fabs(v));
  std::string s(buf);
  size_t dot = s.find('.');
  size_t intEnd = dot == std::string::npos ? s.size() : dot;
  std::string out;
  for (size_t i = 0; i < intEnd; ++i) {
    // For "1234567.89" intEnd is 7, so commas go in at i = 1 and i = 4, where 6 and 3 digits
    // remain. The test i > 0 keeps "123456" from starting with a comma.
    if (i > 0 && (intEnd - i) % 3 == 0) out += ',';
    out += s[i];
  }
  out += s.substr(intEnd);
  // A small negative such as -0.001 prints as "0.00" with two digits and must not become "-0.00".
  bool zero = out.find_first_not_of("0.,") == std::string::npos;
  return v < 0 && !zero ? "-" + out : out;
}

}  // namespace quenda
