// Literals of generated SQL. Every text that enters SQL goes through SqlQuotedStr, every date
// through the date formatters, so that outside input can never end a literal early.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/datetime.h"

namespace quenda {

// The SQL string literal of a text: optionally trimmed, every backslash doubled, then every
// single quote doubled, wrapped in single quotes.
std::string SqlQuotedStr(std::string_view text, bool trim = false);
// A name in backquotes, any backquote in it doubled: a name the server gave (a table, a trigger)
// that goes back into a statement.
std::string SqlBackquoted(std::string_view name);

// "yyyy-mm-dd", "yyyy-mm-dd HH:nn:ss" and "hh:mm:ss", in single quotes when asked.
std::string SqlDateStr(TDateTime value, bool quoted = true);
std::string SqlDateTimeStr(TDateTime value, bool quoted = true);
std::string SqlTimeStr(TDateTime value, bool quoted = true);

// The text with every backslash doubled.
std::string EscapeBackslashes(std::string_view text);
// The quoted LIKE pattern of a search text: blanks become "%", a "%" at both ends.
std::string SqlLikePattern(std::string_view text);

// Readers of the literals above by fixed character positions ("yyyy-mm-dd", "yyyy-mm-dd
// hh:nn:ss", "hh:mm:ss"); the default on any conversion error or impossible date or time.
TDateTime SqlStrToDate(std::string_view text, TDateTime def);
TDateTime SqlStrToDateTime(std::string_view text, TDateTime def);
TDateTime SqlStrToTime(std::string_view text, TDateTime def);

// The server's working day and time when the business day starts `hours_shift` hours after
// midnight: "curdate()" and "now()" for 0, else now() moved back by that many hours.
std::string SqlCurDateExpr(int hours_shift);
std::string SqlNowExpr(int hours_shift);

// For a select-list item "expression as alias": the alias, or the expression; the whole item
// when it has no " as " (the last one counts, so "cast(x as char) as y" splits at "as y").
std::string SqlFieldAlias(std::string_view item);
std::string SqlFieldExpression(std::string_view item);

// The bytes as an SQL hexadecimal literal (X'..'): nothing of the bytes reaches the statement
// as text.
std::string SqlHexLiteral(std::string_view bytes);

// Adds "(", one line per field ("field condition", " or " before the second and later) and
// ")"; nothing for no fields.
void AddOrConditionLines(std::vector<std::string>& lines, const std::vector<std::string>& fields,
                         std::string_view condition);

}  // namespace quenda
