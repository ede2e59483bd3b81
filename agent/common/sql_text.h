// Literals of generated SQL. Every text that enters SQL goes through SqlQuotedStr, every date
// through the date formatters, so that outside input can never end a literal early.
#pragma once

#include <string>
#include <string_view>

#include "agent/common/datetime.h"

namespace quenda {

// The SQL string literal of a text: optionally trimmed, every backslash doubled, then every
// single quote doubled, wrapped in single quotes.
std::string SqlQuotedStr(std::string_view text, bool trim = false);

// "yyyy-mm-dd", "yyyy-mm-dd HH:nn:ss" and "hh:mm:ss", in single quotes when asked.
std::string SqlDateStr(TDateTime value, bool quoted = true);
std::string SqlDateTimeStr(TDateTime value, bool quoted = true);
std::string SqlTimeStr(TDateTime value, bool quoted = true);

}  // namespace quenda
