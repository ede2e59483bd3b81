/*
 * Walks a MySQL client result row by row for the report writers. The constructor copies the column
 * names and kinds once, while First and Next both go through Fetch, which sets the row and length
 * pointers that IsNull and Text read. These pointers belong to the result, so with a streamed one
 * a cell's text lasts only until the next fetch.
 */
#include "core/json/mysql_dataset.h"

#include <mysql.h>

namespace quenda {

namespace {

TRepFieldKind KindOf(const MYSQL_FIELD& f) {
  switch (f.type) {
    case MYSQL_TYPE_TINY: case MYSQL_TYPE_SHORT: case MYSQL_TYPE_LONG: case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG: case MYSQL_TYPE_YEAR:
      return TRepFieldKind::Integer;
    case MYSQL_TYPE_FLOAT: case MYSQL_TYPE_DOUBLE: case MYSQL_TYPE_DECIMAL: case MYSQL_TYPE_NEWDECIMAL:
      return TRepFieldKind::Float;
    case MYSQL_TYPE_DATE: case MYSQL_TYPE_NEWDATE:
      return TRepFieldKind::Date;
    case MYSQL_TYPE_DATETIME: case MYSQL_TYPE_TIMESTAMP:
      return TRepFieldKind::DateTime;
    case MYSQL_TYPE_TIME:
      return TRepFieldKind::Time;
    case MYSQL_TYPE_BIT:
      return TRepFieldKind::Boolean;
    default:
      return TRepFieldKind::Text;
  }
}

}  // namespace

TMysqlDataSet::TMysqlDataSet(MYSQL_RES* result, bool stored) : res_(result), stored_(stored) {
  unsigned n = mysql_num_fields(res_);
  MYSQL_FIELD* fields = mysql_fetch_fields(res_);
  for (unsigned i = 0; i < n; ++i) {
    names_.emplace_back(fields[i].name, fields[i].name_length);
    kinds_.push_back(KindOf(fields[i]));
  }
}

TMysqlDataSet::~TMysqlDataSet() { mysql_free_result(res_); }

bool TMysqlDataSet::Fetch() {
  row_ = mysql_fetch_row(res_);
  // The library gives lengths for the row just fetched only, so they are renewed with each row.
  // Text needs them because a cell may contain zero bytes.
  lengths_ = row_ ? mysql_fetch_lengths(res_) : nullptr;
  return row_ != nullptr;
}

bool TMysqlDataSet::First() {
  // A fresh result already stands before its first row, so the first call only fetches; that is
  // what lets a streamed result be read at all.
  if (started_) {
    if (!stored_) return false;  // a streamed result cannot go back
    mysql_data_seek(res_, 0);
  }
  started_ = true;
  return Fetch();
}

// Before First and after the last row row_ is null, so this returns false without asking the
// library.
bool TMysqlDataSet::Next() { return row_ && Fetch(); }

int TMysqlDataSet::RecordCount() const {
  // The library knows the row count of a streamed result only after the last row was read, hence
  // -1.
  return stored_ ? static_cast<int>(mysql_num_rows(res_)) : -1;
}

}  // namespace quenda
