// StoredResult: a result set held whole in the client library's buffer. Rows are indexed once
// so that the cursor can move both ways in constant time; cells are read in place and typed
// only when asked.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/db/field.h"

struct st_mysql_res;

namespace quenda {

class StoredResult {
 public:
  explicit StoredResult(st_mysql_res* res);  // takes ownership
  ~StoredResult();
  StoredResult(const StoredResult&) = delete;
  StoredResult& operator=(const StoredResult&) = delete;

  size_t RowCount() const { return rows_.size(); }
  int ColumnCount() const { return static_cast<int>(columns_); }
  const std::vector<TFieldDef>& Fields() const { return fields_; }
  TFieldType Type(int col) const { return kinds_[static_cast<size_t>(col)].type; }
  bool Unsigned(int col) const { return kinds_[static_cast<size_t>(col)].is_unsigned; }
  bool Bit(int col) const { return kinds_[static_cast<size_t>(col)].bit; }

  bool IsNull(size_t row, int col) const { return rows_[row][col] == nullptr; }
  // The cell's bytes in place: a stored row keeps its cells back to back, each followed by a
  // terminating zero, with one extra pointer to the end of the last cell; NULL cells have no
  // bytes, so a cell's length runs to the next non-NULL cell's start.
  std::string_view Cell(size_t row, int col) const {
    std::string_view v;
    View(row, col, v);
    return v;
  }
  // The same with NULL told apart in one look-up: false for NULL (`out` then empty).
  bool View(size_t row, int col, std::string_view& out) const {
    char** r = rows_[row];
    const char* p = r[col];
    if (!p) {
      out = {};
      return false;
    }
    out = {p, 0};
    for (unsigned j = static_cast<unsigned>(col) + 1; j <= columns_; ++j)
      if (r[j]) {
        out = {p, static_cast<size_t>(r[j] - p - 1)};
        break;
      }
    return true;
  }

 private:
  // What typing a cell needs of its column, kept small so that reads stay in the cache.
  struct Kind {
    TFieldType type;
    bool is_unsigned, bit;
  };
  st_mysql_res* res_;
  unsigned columns_;
  std::vector<char**> rows_;
  std::vector<TFieldDef> fields_;
  std::vector<Kind> kinds_;
};

}  // namespace quenda
