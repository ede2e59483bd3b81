/*
 * Turns option texts into date-time values, taking a text with a '-' as a date and others as a
 * time of day.
 */
#include "session/base/option_time.h"

#include <cstdio>

#include "common/sql_text.h"
#include "common/text_util.h"

namespace quenda {

TDateTime OptionDateTime(std::string_view text) {
  text = TrimView(text);
  if (text.find('-') != std::string_view::npos) return SqlStrToDateTime(text, TDateTime());
  int h = 0, m = 0, s = 0;
  const std::string t(text);
  const int n = std::sscanf(t.c_str(), "%d:%d:%d", &h, &m, &s);
  if (n < 2 || !TDateTime::IsValidTime(h, m, s)) return TDateTime();
  // The time becomes a fraction of a day: "08:30" gives 30600 / 86400, about 0.354.
  return TDateTime((h * 3600.0 + m * 60.0 + s) / 86400.0);
}

}  // namespace quenda
