// Small pieces shared by the SQL helpers: id lists as SQL, numbers as SQL literals and the
// one-line output convention of the condition builders.
#pragma once

#include <string>
#include <string_view>

#include "core/types/arrays.h"

namespace quenda {

class SqlLines;

// The integers of a comma text; items that are no integer are left out ("3,x,5" gives 3, 5).
IntArray ParseIdList(std::string_view text);
// "(" + the ids joined by "," + ")".
std::string IdListInParens(const IntArray& ids);
// A number as an SQL literal: shortest text that reads back to the same value.
std::string SqlFloatStr(double value);
// Checks that a database, table or column name is a plain name (letters, digits, "_"); throws
// std::invalid_argument otherwise. Names that come from data take this one: a "." there could
// point a statement at another database.
const std::string& CheckSqlName(const std::string& name);
// The same, but also "table.column": only for names the program itself writes.
const std::string& CheckQualifiedSqlName(const std::string& name);
// Adds `text` to `sql` as one line when both are given; answers `text`.
std::string EmitCondition(SqlLines* sql, std::string text);

}  // namespace quenda
