#include "agent/common/sql_text.h"

namespace quenda {

namespace {
std::string Quote(std::string s, bool quoted) { return quoted ? "'" + s + "'" : s; }
}  // namespace

std::string SqlQuotedStr(std::string_view text, bool trim) {
  if (trim) {
    // Delphi's Trim drops every control character and blank at both ends.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  }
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

}  // namespace quenda
