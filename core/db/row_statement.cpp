/*
 * Writes one insert or update as text, piece by piece, and turns C++ values into SQL literals.
 * Insert, Update or ForId fixes the head, the Set calls add assignments in call order, and Text
 * closes the statement with the id condition of an update and the terminator. Set takes its
 * literal as it stands, so quoting has to happen before it, in the Sql helpers.
 */
#include "core/db/row_statement.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/sql_text.h"
#include "core/db/connection.h"

namespace quenda {

std::string SqlInt(int64_t value) { return std::to_string(value); }

std::string SqlFloat(double value) {
  // Fifteen significant digits as printf's %G writes them (to_chars with a precision is that
  // format, without printf's cost: a save writes hundreds of these); the exponent is written
  // without padding zeros (1E-7, not 1E-07).
  char buf[40];
  if (!std::isfinite(value)) {
    std::snprintf(buf, sizeof buf, "%.15G", value);
    return buf;
  }
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  std::string text(buf, ec == std::errc() ? end : buf);
  const auto e = text.find('e');
  if (e == std::string::npos) return text;
  // For 1e-7 to_chars writes 1e-07: the mantissa is 1 and atoi reads -07 as -7, which gives 1E-7.
  // The plus sign goes the same way, so 1e+20 becomes 1E20.
  std::string mantissa = text.substr(0, e);
  const int exponent = std::atoi(text.c_str() + e + 1);
  return mantissa + "E" + std::to_string(exponent);
}

std::string SqlText(std::string_view text) { return SqlQuotedStr(text, true); }
std::string SqlUntrimmedText(std::string_view text) { return SqlQuotedStr(text, false); }
std::string SqlYN(bool value) { return value ? "'Y'" : "'N'"; }

std::string SqlDateOrNull(TDateTime value) { return value.Value() <= 0 ? "null" : SqlDateStr(value); }
std::string SqlDateTimeOrNull(TDateTime value) {
  return value.Value() <= 0 ? "null" : SqlDateTimeStr(value);
}

bool IsNewUuid(std::string_view uuid) { return uuid.empty() || uuid == kGetNewUuid; }
std::string SqlUuid(std::string_view uuid) { return IsNewUuid(uuid) ? "uuid()" : SqlUntrimmedText(uuid); }

TRowStatement::TRowStatement(bool insert, std::string head, std::string id_column, int64_t id)
    : insert_(insert), text_(std::move(head)), id_column_(std::move(id_column)), id_(id) {}

// The head already ends in a comma, so at least one assignment must follow: insert t set id =
// null, a = 5.
TRowStatement TRowStatement::Insert(std::string_view table, std::string_view id_column, int64_t id) {
  std::string head = "insert " + std::string(table) + " set " + std::string(id_column) + " = " +
                     (id == 0 ? std::string("null") : SqlInt(id)) + ",";
  return TRowStatement(true, std::move(head), std::string(id_column), id);
}

TRowStatement TRowStatement::Update(std::string_view table, std::string_view id_column, int64_t id) {
  return TRowStatement(false, "update " + std::string(table) + " set", std::string(id_column), id);
}

// An id other than 0 means update, so a new row under a chosen id needs Insert itself.
TRowStatement TRowStatement::ForId(std::string_view table, std::string_view id_column, int64_t id) {
  return id == 0 ? Insert(table, id_column) : Update(table, id_column, id);
}

TRowStatement& TRowStatement::Set(std::string_view column, const std::string& literal) {
  text_ += first_ ? " " : " ,";
  text_ += column;
  text_ += " = ";
  text_ += literal;
  first_ = false;
  return *this;
}

// A skipped column leaves first_ alone, so the next one written still takes the form without a
// comma.
TRowStatement& TRowStatement::SetIf(bool write, std::string_view column, const std::string& literal) {
  return write ? Set(column, literal) : *this;
}

TRowStatement& TRowStatement::SetUuid(std::string_view column, std::string_view uuid) {
  return SetIf(insert_, column, SqlUuid(uuid));
}

// Adds no comma and leaves first_ as it is: a piece that follows a Set must bring its own leading
// comma.
TRowStatement& TRowStatement::Append(std::string_view piece) {
  if (!piece.empty()) {
    text_ += ' ';
    text_ += piece;
  }
  return *this;
}

// Works on a copy, so the statement can be read and then run. An update of id 3 reads: update t
// set a = 5 where id = 3 ;commit.
std::string TRowStatement::Text(std::string_view terminator) const {
  std::string sql = text_;
  if (!insert_) sql += " where " + id_column_ + " = " + SqlInt(id_);
  sql += terminator;
  return sql;
}

int64_t TRowStatement::Run(Tconnection& connection) const {
  return connection.ExecuteInsert(Text(), id_, true);
}

}  // namespace quenda
