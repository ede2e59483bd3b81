/*
 * Turns numbers, quoted texts and checked names into SQL pieces; each of these makers ends in
 * FromProgram, which stores its text as given.
 */
#include "catalogue/lookup/program_sql.h"

#include "common/sql_text.h"
#include "helpers/functions/sql_pieces.h"

namespace quenda {

TProgramSql TProgramSql::FromProgram(std::string text) {
  TProgramSql piece;
  piece.text_ = std::move(text);
  return piece;
}

TProgramSql TProgramSql::Number(int64_t value) { return FromProgram(std::to_string(value)); }

TProgramSql TProgramSql::Quoted(std::string_view text) { return FromProgram(SqlQuotedStr(text)); }

TProgramSql TProgramSql::Name(std::string_view name) {
  // The check runs first, so a refused name throws before a piece exists.
  return FromProgram(CheckQualifiedSqlName(std::string(name)));
}

TProgramSql& TProgramSql::operator+=(const TProgramSql& more) {
  text_ += more.text_;
  return *this;
}

}  // namespace quenda
