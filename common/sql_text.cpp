#include "common/sql_text.h"

#include <charconv>

#include "common/text_util.h"

namespace quenda {

namespace {

std::string Quote(std::string s, bool quoted) { return quoted ? "'" + s + "'" : s; }

// The integer at the 1-based position, as many characters as there are (Copy semantics).
bool FieldAt(std::string_view text, size_t pos, size_t len, int& out) {
  if (pos - 1 >= text.size()) return false;
  std::string_view part = text.substr(pos - 1, len);
  auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
  return ec == std::errc() && p == part.data() + part.size();
}

bool ReadDate(std::string_view text, TDateTime& out) {
  int y, m, d;
  if (!FieldAt(text, 1, 4, y) || !FieldAt(text, 6, 2, m) || !FieldAt(text, 9, 2, d)) return false;
  if (!TDateTime::IsValidDate(y, m, d)) return false;
  out = TDateTime::FromDate(y, m, d);
  return true;
}

bool ReadTime(std::string_view text, size_t pos, double& out) {
  int h, mi, s;
  if (!FieldAt(text, pos, 2, h) || !FieldAt(text, pos + 3, 2, mi) || !FieldAt(text, pos + 6, 2, s)) return false;
  if (!TDateTime::IsValidTime(h, mi, s)) return false;
  out = ((h * 60.0 + mi) * 60.0 + s) / 86400.0;
  return true;
}

size_t LastAs(std::string_view item) {
  for (size_t i = item.size(); i-- > 0;)
    if (i + 4 <= item.size() && SameText(item.substr(i, 4), " as ")) return i;
  return std::string_view::npos;
}

}  // namespace

std::string SqlBackquoted(std::string_view name) {
  std::string out = "`";
  for (char c : name) out += c == '`' ? std::string("``") : std::string(1, c);
  return out + "`";
}

std::string SqlQuotedStr(std::string_view text, bool trim) {
  if (trim) text = TrimView(text);
  std::string out;
  out.reserve(text.size() + 8);
  out += '\'';
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\'') out += "''";
    else out += c;
  }
  out += '\'';
  return out;
}

std::string SqlDateStr(TDateTime value, bool quoted) { return Quote(FormatDateTime("yyyy-mm-dd", value), quoted); }

std::string SqlDateTimeStr(TDateTime value, bool quoted) {
  return Quote(FormatDateTime("yyyy-mm-dd hh:nn:ss", value), quoted);
}

std::string SqlTimeStr(TDateTime value, bool quoted) { return Quote(FormatDateTime("hh:nn:ss", value), quoted); }

std::string EscapeBackslashes(std::string_view text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '\\') out += c;
  }
  return out;
}

std::string SqlLikePattern(std::string_view text) {
  std::string pattern = "%";
  for (char c : text) pattern += c == ' ' ? '%' : c;
  pattern += '%';
  return SqlQuotedStr(pattern);
}

TDateTime SqlStrToDate(std::string_view text, TDateTime def) {
  TDateTime date;
  return ReadDate(text, date) ? date : def;
}

TDateTime SqlStrToDateTime(std::string_view text, TDateTime def) {
  TDateTime date;
  double time;
  if (!ReadDate(text, date) || !ReadTime(text, 12, time)) return def;
  return date.AddDays(date.Value() >= 0 ? time : -time);
}

TDateTime SqlStrToTime(std::string_view text, TDateTime def) {
  double time;
  return ReadTime(text, 1, time) ? TDateTime(time) : def;
}

std::string SqlCurDateExpr(int hours_shift) {
  return hours_shift == 0 ? "curdate()" : "date(now() - interval " + std::to_string(hours_shift) + " hour)";
}

std::string SqlNowExpr(int hours_shift) {
  return hours_shift == 0 ? "now()" : "(now() - interval " + std::to_string(hours_shift) + " hour)";
}

std::string SqlFieldAlias(std::string_view item) {
  size_t at = LastAs(item);
  return std::string(at == std::string_view::npos ? item : TrimView(item.substr(at + 4)));
}

std::string SqlFieldExpression(std::string_view item) {
  size_t at = LastAs(item);
  return std::string(at == std::string_view::npos ? item : item.substr(0, at));
}

void AddOrConditionLines(std::vector<std::string>& lines, const std::vector<std::string>& fields,
                         std::string_view condition) {
  if (fields.empty()) return;
  lines.emplace_back("(");
  for (size_t i = 0; i < fields.size(); ++i)
    lines.push_back((i ? " or " : "") + fields[i] + " " + std::string(condition));
  lines.emplace_back(")");
}

std::string SqlHexLiteral(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "X'";
  out.reserve(bytes.size() * 2 + 3);
  for (const unsigned char b : bytes) (out += kDigits[b >> 4]) += kDigits[b & 15];
  return out += "'";
}

}  // namespace quenda
