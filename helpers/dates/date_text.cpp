#include "helpers/dates/date_text.h"

#include <cctype>
#include <optional>
#include <vector>

#include "helpers/dates/company_calendar.h"

namespace quenda {

namespace {

// The order of day, month and year in a format, as the letters 'd', 'm', 'y'.
std::string FieldOrder(const std::string& format) {
  std::string order;
  for (char c : format) {
    char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if ((l == 'd' || l == 'm' || l == 'y') && order.find(l) == std::string::npos) order += l;
  }
  for (char l : std::string("dmy"))
    if (order.find(l) == std::string::npos) order += l;
  return order;
}

// The digit runs of a text whose other characters are single separators; nothing when the
// text holds anything else or more than three numbers.
std::optional<std::vector<std::string>> Numbers(const std::string& text) {
  std::vector<std::string> out;
  size_t b = text.find_first_not_of(' '), e = text.find_last_not_of(' ');
  if (b == std::string::npos) return std::nullopt;
  bool after_digit = false;
  for (size_t i = b; i <= e; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isdigit(c)) {
      if (!after_digit) out.emplace_back();
      out.back() += static_cast<char>(c);
      after_digit = true;
    } else if (after_digit && (c == '/' || c == '-' || c == '.' || c == ' ' || c == '\\')) {
      after_digit = false;
    } else {
      return std::nullopt;
    }
  }
  if (!after_digit || out.size() > 3 || out[0].size() > 4) return std::nullopt;
  for (const auto& n : out)
    if (n.size() > 4) return std::nullopt;
  return out;
}

// Two-digit years fall in the century of today, or the next one when that lies more than
// fifty years back.
int FullYear(const std::string& digits, int current_year) {
  int y = std::stoi(digits);
  if (digits.size() > 2) return y;
  y += current_year / 100 * 100;
  if (y < current_year - 50) y += 100;
  return y;
}

// Calendar parts of a text; missing month and year come from today, a lone number is the day.
std::optional<DateParts> ReadParts(const DateOptions& o, const std::string& text, bool complete) {
  auto nums = Numbers(text);
  if (!nums || (!complete && nums->size() < 2)) return std::nullopt;
  DateParts today = ToCalendar(o, Today());
  DateParts p{today.year, today.month, 0};
  std::string order = FieldOrder(o.DateFormat);
  if (nums->size() < 3) order.erase(order.find('y'), 1);
  if (nums->size() < 2) order = "d";
  for (size_t i = 0; i < nums->size(); ++i) {
    const std::string& n = (*nums)[i];
    switch (order[i]) {
      case 'd': p.day = std::stoi(n); break;
      case 'm': p.month = std::stoi(n); break;
      default: p.year = FullYear(n, today.year); break;
    }
  }
  if (!IsCalendarDate(o, p)) return std::nullopt;
  return p;
}

}  // namespace

std::string Date2Str(const DateOptions& o, TDateTime Dt) {
  return FormatDateTime(o.DateFormat, ToCalendar(o, Dt), Dt.Time());
}

std::string Time2Str(const DateOptions& o, TDateTime Dt) { return FormatDateTime(o.TimeFormat, Dt); }

std::string DateTime2Str(const DateOptions& o, TDateTime ADate) { return Date2Str(o, ADate) + " " + Time2Str(o, ADate); }

TDateTime Str2Date(const DateOptions& o, const std::string& Str, TDateTime def) {
  auto p = ReadParts(o, Str, false);
  return p ? FromCalendar(o, *p) : def;
}

std::string trystrtoMarluxDate(const DateOptions& o, const std::string& Str) {
  auto p = ReadParts(o, Str, true);
  return p ? FormatDateTime(o.DateFormat, *p, TimeParts{}) : "";
}

bool CheckLockDate(const DateOptions& o, TDateTime ADate) {
  if (ADate.Value() == 0 || o.AccFileLockDate.Value() == 0) return true;
  return ADate.DateOnly() > o.AccFileLockDate.DateOnly();
}

}  // namespace quenda
