/*
 * Converts one custom-field value between display text, typed value and SQL literal, choosing by
 * field type: 2 is a date, 3 a time, 0 and 8 integers, 7 a floating number, and the rest plain
 * text. The SQL form is made by parsing the text first, so the switches of the three conversions
 * have to agree on the type numbers.
 */
#include "masterdata/custom_fields/value_forms_p.h"

#include <charconv>
#include <cstdio>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/lang/languages.h"
#include "helpers/dates/date_text.h"
#include "helpers/numbers/number_text.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/row_read.h"
#include "session/base/session.h"

namespace quenda {

namespace {

DateOptions Dates(Tu_session& session) { return DateOptionsOf(session.Options()); }

// "h:n[:s]" after an optional date in the session's format; 0 when it is no time.
TDateTime ParseDateTime(Tu_session& session, const std::string& text) {
  const std::string t(TrimView(text));
  const size_t blank = t.find(' ');
  const std::string time_part = blank == std::string::npos ? t : t.substr(blank + 1);
  TDateTime day;
  if (blank != std::string::npos) day = Str2Date(Dates(session), t.substr(0, blank), TDateTime());
  int h = 0, n = 0, s = 0;
  char c1 = 0, c2 = 0;
  // The separators count as matches too: 9:30 gives 3 and 9:30:15 gives 5. With 4 a character
  // followed the minutes but no seconds, and the seconds are taken as 0.
  const int got = std::sscanf(time_part.c_str(), "%d%c%d%c%d", &h, &c1, &n, &c2, &s);
  if (got < 3 || c1 != ':' || (got == 5 && c2 != ':')) return TDateTime();
  if (got < 5) s = 0;
  if (!TDateTime::IsValidTime(h, n, s)) return TDateTime();
  // The time is added as a fraction of a day: 6:00 is 21600 of 86400 seconds, so 0.25.
  return TDateTime(day.Value() + (h * 3600.0 + n * 60.0 + s) / 86400.0);
}

}  // namespace

std::string CustomFieldCaptionItem(Tu_session& session) {
  if (TBC_Languages* lang = session.Languages())
    return lang->GetLangFieldName("CustomFields_Name", "CustomFields_EName", "CustomFields_Name", true, true);
  return ",CustomFields_Name as CustomFields_Name";
}

std::string IntegerList(const std::string& text) {
  std::string out;
  size_t start = 0;
  // Running up to and including the text's size handles the last item, which has no comma after
  // it. Blank items are dropped: "3, x,,7" becomes 3,0,7.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view item = TrimView(std::string_view(text).substr(start, end - start));
    if (!item.empty()) out = AddCommaItem(out, std::to_string(TextToInt(item, 0)));
    start = end + 1;
  }
  return out;
}

std::string SqlNumber(double value) { return FormatFloat("", value); }

Variant CustomValueOfText(Tu_session& session, int type, const std::string& text) {
  switch (type) {
    case 2: return Str2Date(Dates(session), text, TDateTime());
    case 3: return ParseDateTime(session, text);
    case 0:
    case 8: return static_cast<int64_t>(StrToIntSafe(text, 0));
    case 7: return MyFloat(NumberOptionsOf(session.Options()), text, 0);
    default: return text;
  }
}

std::string CustomValueText(Tu_session& session, int type, const Variant& value) {
  switch (type) {
    case 2: return Date2Str(Dates(session), value.AsDateTime());
    case 3: return Time2Str(Dates(session), value.AsDateTime());
    case 7: return value.IsNumber() ? SqlNumber(value.AsFloat()) : value.ToString();
    default: return value.ToString();
  }
}

std::string CustomValueSql(Tu_session& session, int type, const std::string& text) {
  // Numbers and dates are rebuilt from the parsed value, so the raw text enters the SQL only in
  // the default case, where it is quoted.
  const Variant v = CustomValueOfText(session, type, text);
  switch (type) {
    case 2: return SqlDateStr(v.AsDateTime());
    case 3: return SqlTimeStr(v.AsDateTime());
    case 0:
    case 8: return std::to_string(v.AsInt64());
    case 7: return SqlNumber(v.AsFloat());
    default: return SqlQuotedStr(text, true);
  }
}

// IsEmptyValue compares this as text, so it must be formatted with the same date options as the
// type-2 values of CustomValueText.
std::string CustomNoDateText(Tu_session& session) {
  return Date2Str(Dates(session), TDateTime::FromDate(1900, 1, 1));
}

}  // namespace quenda
