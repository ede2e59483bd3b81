// FilterExpr: a compiled client-side filter of a data set (see TDataSet::SetFilter).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quenda {

class TDataSet;

class FilterExpr {
 public:
  // Compiles `text` against the fields of `data_set`; raises EDatabaseError when it does not
  // parse or names an unknown field.
  FilterExpr(const TDataSet& data_set, std::string_view text);
  ~FilterExpr();
  bool Matches(size_t row) const;

  struct Node;

 private:
  const TDataSet& data_set_;
  std::unique_ptr<Node> root_;
};

}  // namespace quenda
