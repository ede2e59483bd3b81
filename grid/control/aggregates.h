// Two summaries a grid keeps per column. An aggregate is a named running figure over a column's
// data rows (count, sum, average, minimum, maximum); zeros are not taken in. The distinct values
// list every different text of a column (in the grid's text order, without regard to case;
// numbers of number columns compared as numbers, so 1.50 and 1.5 are one value) with how many
// rows hold it and which rows they are.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "grid/control/grid_types.h"
#include "grid/control/row_lists.h"

namespace quenda {

class TMarluxGridAggregate {
 public:
  explicit TMarluxGridAggregate(TMarluxGridCol* Owner) : col_(Owner) {}
  TMarluxGridCol* Col() const { return col_; }
  std::string Name;
  std::string Title;
  TGridAggregateType AggregateType = atCount;
  TColor TitleColor = 0;
  TColor ValueColor = 0;
  bool BoldFont = false;
  int MinMaxRow() const { return min_max_row_; }
  int Count() const { return count_; }

  void Reset() {
    value_ = 0;
    count_ = 0;
  }
  void BeginCalc();
  // Takes one value in; 0 is ignored.
  void Accumulate(int ARow, double X);
  void EndCalc();
  // Count, sum, average (0 without values), minimum or maximum; 0 for the absolute kinds.
  double Value() const;

 private:
  TMarluxGridCol* col_;
  double value_ = 0;
  int count_ = 0;
  int calcing_ = 0;
  int min_max_row_ = 0;
};

// The grid's list of every aggregate (it owns them); each column also lists its own.
class TMarluxGridAggregateList {
 public:
  explicit TMarluxGridAggregateList(TMarluxStringGrid* Owner) : grid_(Owner) {}
  ~TMarluxGridAggregateList();
  TMarluxGridAggregate* Add(std::unique_ptr<TMarluxGridAggregate> Aggregate);
  // Takes the aggregate out and frees it; false when it is not in the list.
  bool Delete(TMarluxGridAggregate* Aggregate);
  bool Contains(const TMarluxGridAggregate* Aggregate) const;
  // Frees every aggregate, empties the columns' lists and tells the listeners.
  void Clear();
  int Count() const { return static_cast<int>(list_.size()); }
  TMarluxGridAggregate* operator[](int i) const { return list_.at(static_cast<size_t>(i)).get(); }

 private:
  TMarluxStringGrid* grid_;
  std::vector<std::unique_ptr<TMarluxGridAggregate>> list_;
};

class TMarluxGridStringVal {
 public:
  TMarluxGridStringVal();
  std::string Value;
  int Count = 0;
  TMarluxGridRowList RowsList;  // kept sorted by row identity
  int TextWidth = 0;
  int TextLength = 0;
  std::string SortKey;  // the value's place in the list (TextSortKey)
  void Reset();
  void AddRow(TMarluxGridRow* RowObj);
  void RemoveRow(TMarluxGridRow* RowObj);
};

class TMarluxGridColValues {
 public:
  explicit TMarluxGridColValues(TMarluxGridCol* ACol) : col_(ACol) { list_.reserve(1000); }
  int Count() const { return static_cast<int>(list_.size()); }
  const std::string& Strings(int Index) const { return list_.at(static_cast<size_t>(Index))->Value; }
  TMarluxGridStringVal* GetVal(int Index) const { return list_.at(static_cast<size_t>(Index)).get(); }
  // The index of the value S, created (and measured) when new.
  int Add(const std::string& S);
  void AddRowValue(const std::string& Text, TMarluxGridRow* RowObj);
  void RemoveRowValue(const std::string& Text, TMarluxGridRow* RowObj);
  void ChangeRowValue(const std::string& OldText, const std::string& NewText, TMarluxGridRow* RowObj);
  TMarluxGridStringVal* FindValue(const std::string& Val) const;
  int ValueTextWidth(int Index) const { return GetVal(Index)->TextWidth; }
  int ValueTextLength(int Index) const { return GetVal(Index)->TextLength; }
  void Clear() { list_.clear(); }
  // Replaces the list by the given (text, row) pairs in one pass; texts are normalised first.
  void Build(std::vector<std::pair<std::string, TMarluxGridRow*>> rows, bool measure);
  // Ties a list built off the main thread (without a column) to its column and measures its
  // values there.
  void AttachAndMeasure(TMarluxGridCol* ACol);

  // Cursor over the values; on an empty list the readers give "".
  void GoFirst() {
    cursor_ = 0;
    eof_ = false;
  }
  std::string GetNextVal();
  std::string GetLoopVal();
  std::string GetCurrVal() const;
  bool BOF() const { return cursor_ == 0; }
  bool EOF_() const { return cursor_ >= Count(); }

 private:
  std::string Normalize(const std::string& Text) const;
  // Where the value of that sort key is or would go.
  int LowerBound(const std::string& Key, bool& found) const;
  void Measure(TMarluxGridStringVal& v) const;
  TMarluxGridCol* col_;
  std::vector<std::unique_ptr<TMarluxGridStringVal>> list_;
  int cursor_ = 0;
  bool eof_ = false;
};

}  // namespace quenda
