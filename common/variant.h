// Variant: one value of a database field, an option or a JSON leaf. It is null, a Boolean,
// a 64-bit integer, a double, a text or a date-time, and converts between them the way the
// business code expects (a null reads as 0, "" or false; texts convert when they parse).
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "common/datetime.h"

namespace quenda {

class Variant {
 public:
  enum class Kind { Null, Bool, Int, Float, Text, DateTime };

  Variant() = default;
  Variant(std::nullptr_t) {}
  Variant(bool v) : v_(v) {}
  Variant(int v) : v_(static_cast<int64_t>(v)) {}
  Variant(unsigned v) : v_(static_cast<int64_t>(v)) {}
  Variant(long v) : v_(static_cast<int64_t>(v)) {}
  Variant(long long v) : v_(static_cast<int64_t>(v)) {}
  Variant(unsigned long v) : v_(static_cast<int64_t>(v)) {}
  Variant(unsigned long long v) : v_(static_cast<int64_t>(v)) {}
  Variant(double v) : v_(v) {}
  Variant(const char* v) : v_(std::string(v)) {}
  Variant(std::string v) : v_(std::move(v)) {}
  Variant(std::string_view v) : v_(std::string(v)) {}
  Variant(TDateTime v) : v_(v) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool IsNull() const { return kind() == Kind::Null; }
  bool IsNumber() const { return kind() == Kind::Int || kind() == Kind::Float; }

  // Conversions; a text that does not parse throws std::invalid_argument.
  std::string AsString() const;
  int64_t AsInt64() const;
  int AsInt() const { return static_cast<int>(AsInt64()); }
  double AsFloat() const;
  bool AsBool() const;
  TDateTime AsDateTime() const;

  // Lenient forms: the default when null or not convertible.
  int64_t ToInt64(int64_t def = 0) const;
  double ToFloat(double def = 0) const;
  std::string ToString(const std::string& def = "") const { return IsNull() ? def : AsString(); }

  friend bool operator==(const Variant& a, const Variant& b);

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, TDateTime> v_;
};

std::string FloatToStr(double v);  // 15 significant digits, "." as separator

}  // namespace quenda
