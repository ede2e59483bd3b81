// Small helpers shared by the stock service's fragment builders.
#pragma once

#include <string>

#include "common/text_util.h"
#include "core/db/sql_lines.h"

namespace quenda::stock_detail {

// Adds the text as one line when a line list is given, and answers it.
inline std::string AddTo(SqlLines* sql, std::string text) {
  if (sql) sql->Add(text);
  return text;
}

inline std::string Trim(const std::string& s) { return std::string(TrimView(s)); }

}  // namespace quenda::stock_detail
