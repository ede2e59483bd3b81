// Literals and lenient readers shared by the rules' SQL: ids and counts as integers, amounts in
// the program's "." format, texts quoted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/sql_text.h"
#include "common/variant.h"

namespace quenda::rules_sql {

inline std::string I(int64_t v) { return std::to_string(v); }
inline std::string F(double v) { return FloatToStr(v); }
inline std::string Q(std::string_view s) { return SqlQuotedStr(s); }
inline std::string YN(bool v) { return v ? "'Y'" : "'N'"; }
inline int ToInt(const Variant& v) { return static_cast<int>(v.ToInt64(0)); }

}  // namespace quenda::rules_sql
