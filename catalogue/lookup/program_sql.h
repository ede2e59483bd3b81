// TProgramSql: a piece of SQL that program code composes and hands to a lookup to insert as it
// stands: a condition, a table expression with its joins, a select item. It can be made only
// from text written into the program (string literals), whole numbers, texts turned into SQL
// literals, checked names, other pieces, and the output of the program's own SQL helpers
// (FromProgram). Text that came from a user or a request therefore reaches such a piece only as
// a quoted literal or a number, and never changes what the statement does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quenda {

class TProgramSql {
 public:
  TProgramSql() = default;
  // SQL written into the program.
  template <size_t N>
  TProgramSql(const char (&text)[N]) : text_(text) {}  // NOLINT: literals convert implicitly

  // Text made by the program's SQL helpers (condition builders, the table catalogue); never
  // text typed by a user.
  static TProgramSql FromProgram(std::string text);
  static TProgramSql Number(int64_t value);
  // The text as an SQL literal (SqlQuotedStr).
  static TProgramSql Quoted(std::string_view text);
  // A table or column name: letters, digits and "_", optionally "table.column"; raises
  // std::invalid_argument for anything else.
  static TProgramSql Name(std::string_view name);

  TProgramSql& operator+=(const TProgramSql& more);
  friend TProgramSql operator+(TProgramSql a, const TProgramSql& b) { return a += b; }

  const std::string& Text() const { return text_; }
  bool empty() const { return text_.empty(); }

 private:
  std::string text_;
};

using TProgramSqlArray = std::vector<TProgramSql>;

}  // namespace quenda
