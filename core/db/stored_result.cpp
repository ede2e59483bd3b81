#include "core/db/stored_result_p.h"

#include <mysql.h>

namespace quenda {

namespace {

bool Wide(const MYSQL_FIELD& f) {
  switch (f.type) {
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_BIT:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
      return true;
    case MYSQL_TYPE_LONG:
      return (f.flags & UNSIGNED_FLAG) != 0;
    default:
      return false;
  }
}

TFieldType TypeOf(const MYSQL_FIELD& f) {
  switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_YEAR:
    case MYSQL_TYPE_BIT:
      return TFieldType::Integer;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
      return TFieldType::Float;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
      return TFieldType::Date;
    case MYSQL_TYPE_TIME:
      return TFieldType::Time;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
      return TFieldType::DateTime;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_GEOMETRY:
      return f.charsetnr == 63 ? TFieldType::Blob : TFieldType::String;
    default:
      return TFieldType::String;
  }
}

}  // namespace

StoredResult::StoredResult(MYSQL_RES* res) : res_(res), columns_(mysql_num_fields(res)) {
  MYSQL_FIELD* fields = mysql_fetch_fields(res);
  fields_.reserve(columns_);
  for (unsigned i = 0; i < columns_; ++i) {
    TFieldDef def;
    def.name = std::string(fields[i].name, fields[i].name_length);
    def.type = TypeOf(fields[i]);
    def.wide = Wide(fields[i]);
    def.display_width = static_cast<int>(fields[i].length);
    kinds_.push_back({def.type, (fields[i].flags & UNSIGNED_FLAG) != 0, fields[i].type == MYSQL_TYPE_BIT});
    fields_.push_back(std::move(def));
  }
  rows_.reserve(static_cast<size_t>(mysql_num_rows(res)));
  while (MYSQL_ROW row = mysql_fetch_row(res)) rows_.push_back(row);
}

StoredResult::~StoredResult() { mysql_free_result(res_); }

}  // namespace quenda
