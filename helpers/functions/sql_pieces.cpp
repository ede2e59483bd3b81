/*
 * Turns ids, numbers and names into text for SQL statements. Ids and numbers are converted from
 * typed values, so list items that do not parse drop out, while a name is passed through unchanged
 * or raises.
 */
#include "helpers/functions/sql_pieces.h"

#include <charconv>
#include <stdexcept>

#include "common/comma_text.h"
#include "core/db/sql_lines.h"

namespace quenda {

IntArray ParseIdList(std::string_view text) {
  IntArray ids;
  for (const std::string& item : CommaTextItems(text)) {
    std::string_view s = TrimView(item);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole item must be used up: "5x" yields 5 but stops at the x, so it is dropped, as is a
    // number too large for int32_t.
    if (!s.empty() && ec == std::errc() && end == s.data() + s.size()) ids.push_back(value);
  }
  return ids;
}

std::string IdListInParens(const IntArray& ids) { return "(" + IntArrayJoin(ids, ",") + ")"; }

std::string SqlFloatStr(double value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
}

namespace {

const std::string& CheckName(const std::string& name, int max_dots) {
  bool ok = !name.empty() && name.front() != '.' && name.back() != '.';
  int dots = 0;
  for (char c : name) {
    if (c == '.') ++dots;
    else if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) ok = false;
  }
  // With max_dots 1, "a.b" passes and "a.b.c" throws.
  if (!ok || dots > max_dots) throw std::invalid_argument("not a plain SQL name: " + name);
  return name;
}

}  // namespace

const std::string& CheckSqlName(const std::string& name) { return CheckName(name, 0); }
const std::string& CheckQualifiedSqlName(const std::string& name) { return CheckName(name, 1); }

std::string EmitCondition(SqlLines* sql, std::string text) {
  if (sql && !text.empty()) sql->Add(text);
  return text;
}

}  // namespace quenda
