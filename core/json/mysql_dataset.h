// TMysqlDataSet: a TRepDataSet over a result of the MySQL client library, for code that holds
// a raw result rather than a TQuery. It takes ownership of the result and frees it. Rows of a
// stored result (mysql_store_result) can be walked again from First; a streamed one
// (mysql_use_result, stored false) only once.
#pragma once

#include <string>
#include <vector>

#include "core/json/rep_dataset.h"

struct st_mysql_res;

namespace quenda {

class TMysqlDataSet : public TRepDataSet {
 public:
  explicit TMysqlDataSet(st_mysql_res* result, bool stored = true);
  ~TMysqlDataSet() override;
  TMysqlDataSet(const TMysqlDataSet&) = delete;
  TMysqlDataSet& operator=(const TMysqlDataSet&) = delete;

  int FieldCount() const override { return static_cast<int>(names_.size()); }
  const std::string& FieldName(int i) const override { return names_[i]; }
  TRepFieldKind FieldKind(int i) const override { return kinds_[i]; }
  bool First() override;
  bool Next() override;
  bool Eof() const override { return row_ == nullptr; }
  int RecordCount() const override;
  bool IsNull(int i) const override { return row_[i] == nullptr; }
  std::string_view Text(int i) const override {
    return row_[i] ? std::string_view(row_[i], lengths_[i]) : std::string_view();
  }

 private:
  bool Fetch();

  st_mysql_res* res_;
  std::vector<std::string> names_;
  std::vector<TRepFieldKind> kinds_;
  char** row_ = nullptr;
  unsigned long* lengths_ = nullptr;
  bool stored_;
  bool started_ = false;
};

}  // namespace quenda
