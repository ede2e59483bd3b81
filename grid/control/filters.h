// The filter conditions of a column. A condition compares the tested value with its filter
// value by an operation, optionally joined (AND or OR) to a second condition; a column's list
// passes a value when any of its conditions does. Which test runs depends on the kind of the
// tested value only: integers and floats by the six order operations, texts (ASCII-lower-cased
// and trimmed) by equality and containment, anything else never passes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/variant.h"
#include "grid/control/grid_types.h"

namespace quenda {

class TMarluxGridFilterObj {
 public:
  Variant FilterValue;
  Variant SecFilterValue;
  bool SecIsOr = false;
  bool ApplySecVal = false;
  TEquationOperation Oper = eoEqual;
  TEquationOperation SecOper = eoEqual;
  std::string FilterName;

  bool IsQuickFilter() const { return quick_; }
  void SetIsQuickFilter(bool v) { quick_ = v; }
  bool IsTrue(const Variant& Value) const;

 private:
  bool quick_ = false;
};

// The test of one operation; the kind of Tested decides.
bool GridEquationTest(TEquationOperation Oper, const Variant& Filter, const Variant& Tested);
// Equality of two values the way the filters compare them (numbers as numbers, else as texts).
bool GridVariantEquals(const Variant& a, const Variant& b);

class TMarluxGridFilterList {
 public:
  explicit TMarluxGridFilterList(TMarluxGridCol* ACol);
  TMarluxGridCol* Col() const { return col_; }
  int Count() const { return static_cast<int>(list_.size()); }
  bool Empty() const { return list_.empty(); }
  TMarluxGridFilterObj& Get(int i) const { return *list_.at(static_cast<size_t>(i)); }
  // The entry with an equal value and the same operation, else a new one appended.
  TMarluxGridFilterObj* AddValue(const Variant& FilterValue, TEquationOperation Oper, bool IsQuickFilter);
  TMarluxGridFilterObj* NewValue();
  void DeleteValue(const Variant& FilterValue, TEquationOperation Oper);
  void ToggleValue(const Variant& FilterValue, TEquationOperation Oper);
  void Remove(TMarluxGridFilterObj* Obj);
  void Clear() { list_.clear(); }
  TMarluxGridFilterObj* FilterByName(const std::string& FilterName) const;
  bool IsTrue(const Variant& Value) const;

 private:
  int Find(const Variant& FilterValue, TEquationOperation Oper) const;
  TMarluxGridCol* col_;
  std::vector<std::unique_ptr<TMarluxGridFilterObj>> list_;
};

}  // namespace quenda
