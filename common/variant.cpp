#include "common/variant.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "common/text_util.h"

namespace quenda {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool ParseInt(std::string_view s, int64_t& out) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

bool ParseFloat(std::string_view s, double& out) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// "yyyy-mm-dd[ hh:nn:ss]" as the server writes it.
bool ParseSqlDateTime(std::string_view s, TDateTime& out) {
  s = Trim(s);
  auto num = [&](size_t pos, size_t len, int& v) {
    if (pos + len > s.size()) return false;
    auto [p, ec] = std::from_chars(s.data() + pos, s.data() + pos + len, v);
    return ec == std::errc() && p == s.data() + pos + len;
  };
  int y, m, d, h = 0, mi = 0, sec = 0;
  if (s.size() < 10 || s[4] != '-' || s[7] != '-' || !num(0, 4, y) || !num(5, 2, m) || !num(8, 2, d)) return false;
  if (s.size() >= 19 && (!num(11, 2, h) || !num(14, 2, mi) || !num(17, 2, sec))) return false;
  if (y == 0 && m == 0 && d == 0) { out = TDateTime(); return true; }
  if (!TDateTime::IsValidDate(y, m, d) || !TDateTime::IsValidTime(h, mi, sec)) return false;
  out = TDateTime::FromDateTime(y, m, d, h, mi, sec);
  return true;
}

}  // namespace

std::string FloatToStr(double v) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  if (v == 0) return "0";
  char buf[64];
  // 15 significant digits, as the business code has always shown numbers.
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  return std::string(buf, p);
}

std::string Variant::AsString() const {
  switch (kind()) {
    case Kind::Null: return "";
    case Kind::Bool: return std::get<bool>(v_) ? "True" : "False";
    case Kind::Int: return std::to_string(std::get<int64_t>(v_));
    case Kind::Float: return FloatToStr(std::get<double>(v_));
    case Kind::Text: return std::get<std::string>(v_);
    case Kind::DateTime: {
      TDateTime t = std::get<TDateTime>(v_);
      return FormatDateTime(t.TimeOnly() == 0 ? "yyyy-mm-dd" : "yyyy-mm-dd hh:nn:ss", t);
    }
  }
  return "";
}

int64_t Variant::AsInt64() const {
  switch (kind()) {
    case Kind::Null: return 0;
    case Kind::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Kind::Int: return std::get<int64_t>(v_);
    case Kind::Float: return std::llround(std::get<double>(v_));
    case Kind::DateTime: {
      // A date from outside may be any number; one beyond the integers is no integer.
      const double days = std::trunc(std::get<TDateTime>(v_).Value());
      if (!(days >= -9223372036854775808.0 && days < 9223372036854775808.0))
        throw std::invalid_argument(FloatToStr(days) + " is not a valid integer value");
      return static_cast<int64_t>(days);
    }
    case Kind::Text: {
      const auto& s = std::get<std::string>(v_);
      int64_t i;
      if (ParseInt(s, i)) return i;
      double d;
      if (ParseFloat(s, d)) return std::llround(d);
      throw std::invalid_argument(QuotedHead(s) + " is not a valid integer value");
    }
  }
  return 0;
}

double Variant::AsFloat() const {
  switch (kind()) {
    case Kind::Null: return 0;
    case Kind::Bool: return std::get<bool>(v_) ? 1 : 0;
    case Kind::Int: return static_cast<double>(std::get<int64_t>(v_));
    case Kind::Float: return std::get<double>(v_);
    case Kind::DateTime: return std::get<TDateTime>(v_).Value();
    case Kind::Text: {
      const auto& s = std::get<std::string>(v_);
      double d;
      if (ParseFloat(s, d)) return d;
      throw std::invalid_argument(QuotedHead(s) + " is not a valid floating point value");
    }
  }
  return 0;
}

bool Variant::AsBool() const {
  if (kind() == Kind::Text) {
    const auto s = Trim(std::get<std::string>(v_));
    if (s.size() == 4 && (s == "True" || s == "true" || s == "TRUE")) return true;
    if (s.size() == 5 && (s == "False" || s == "false" || s == "FALSE")) return false;
  }
  return AsFloat() != 0;
}

TDateTime Variant::AsDateTime() const {
  switch (kind()) {
    case Kind::DateTime: return std::get<TDateTime>(v_);
    case Kind::Text: {
      TDateTime t;
      if (ParseSqlDateTime(std::get<std::string>(v_), t)) return t;
      double d;
      if (ParseFloat(std::get<std::string>(v_), d)) return TDateTime(d);
      throw std::invalid_argument(QuotedHead(std::get<std::string>(v_)) + " is not a valid date and time");
    }
    default: return TDateTime(AsFloat());
  }
}

int64_t Variant::ToInt64(int64_t def) const {
  if (IsNull()) return def;
  try { return AsInt64(); } catch (const std::invalid_argument&) { return def; }
}

double Variant::ToFloat(double def) const {
  if (IsNull()) return def;
  try { return AsFloat(); } catch (const std::invalid_argument&) { return def; }
}

bool operator==(const Variant& a, const Variant& b) { return a.v_ == b.v_; }

}  // namespace quenda
