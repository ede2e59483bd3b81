// Small containers the grid and its objects share: TMarluxGridRowList (selected rows, rows
// with change flags or errors, the rows of a distinct value), the enumerator behind a range-for
// over a grid's data rows, and TMarluxGridCellsList, the cell objects of one column by row.
// Row lists never own their rows; a cell list owns its cells.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "grid/control/grid_types.h"

namespace quenda {

class TMarluxGridRowList {
 public:
  enum Comparer { cmpDefault, cmpSelectedRows, cmpPointer };

  // Unsorted; with CreateComparer it sorts by row index on demand (Sort).
  explicit TMarluxGridRowList(bool CreateComparer = false) : comparer_(CreateComparer ? cmpSelectedRows : cmpDefault) {}
  // Kept sorted by object identity.
  static TMarluxGridRowList CreatePointerComparer();

  bool IsSorted() const { return sorted_; }
  // Unsorted: appends unless present and answers the new index, -1 when present.
  // Sorted: inserts at the place a binary search finds unless present; answers -1.
  int Add(TMarluxGridRow* RowObj);
  bool IsExists(const TMarluxGridRow* RowObj) const;
  bool Remove(const TMarluxGridRow* RowObj);
  void Delete(int Index) { list_.erase(list_.begin() + Index); }
  void Clear() { list_.clear(); }
  int Count() const { return static_cast<int>(list_.size()); }
  TMarluxGridRow* operator[](int i) const { return list_.at(static_cast<size_t>(i)); }
  void Assign(const TMarluxGridRowList& Source);
  std::vector<TMarluxGridRow*> AsArray() const { return list_; }
  // The rows' IDs joined by "," in list order.
  std::string IDs() const;
  std::vector<int> IDsArray() const;
  // Orders by current row index (the selected-rows comparer).
  void Sort();
  std::vector<TMarluxGridRow*>::const_iterator begin() const { return list_.begin(); }
  std::vector<TMarluxGridRow*>::const_iterator end() const { return list_.end(); }

 private:
  Comparer comparer_;
  bool sorted_ = false;
  std::vector<TMarluxGridRow*> list_;
};

// Visits the grid's data rows from the first to the last, hidden rows included.
class TMarluxGridRowSimpleEnumerator {
 public:
  explicit TMarluxGridRowSimpleEnumerator(TMarluxStringGrid* AGrid);
  bool MoveNext();
  TMarluxGridRow* Current() const;

 private:
  int index_;
  TMarluxStringGrid* grid_;
};

// The iterator a range-for over a grid uses.
class TGridRowIterator {
 public:
  TGridRowIterator(TMarluxStringGrid* grid, bool end);
  TMarluxGridRow* operator*() const { return e_.Current(); }
  TGridRowIterator& operator++() {
    done_ = !e_.MoveNext();
    return *this;
  }
  bool operator!=(const TGridRowIterator& o) const { return done_ != o.done_; }

 private:
  TMarluxGridRowSimpleEnumerator e_;
  bool done_;
};

// Besides the cell objects, the list remembers which rows were written by a program before
// their cell object was made; such a cell gets the matching change state when it is made.
// Most columns never get a cell object: their slots are only made with the first one, and the
// written marks are bits, so that a plain column costs little beside its texts.
class TMarluxGridCellsList {
 public:
  explicit TMarluxGridCellsList(TMarluxStringGrid* AGrid) : grid_(AGrid) {}
  ~TMarluxGridCellsList();
  TMarluxGridCellsList(const TMarluxGridCellsList&) = delete;
  TMarluxGridCellsList& operator=(const TMarluxGridCellsList&) = delete;

  int Count() const { return static_cast<int>(written_.size()); }
  // The cell of a row, null when it was never made (or the slot does not exist).
  TMarluxGridCell* Item(int Index) const {
    return Index >= 0 && static_cast<size_t>(Index) < slots_.size() ? slots_[static_cast<size_t>(Index)] : nullptr;
  }
  void SetItem(int Index, TMarluxGridCell* Cell);
  bool Written(int Index) const {
    return Index >= 0 && static_cast<size_t>(Index) < written_.size() && written_[static_cast<size_t>(Index)];
  }
  void SetWritten(int Index) {
    if (Index >= 0 && static_cast<size_t>(Index) < written_.size()) {
      written_[static_cast<size_t>(Index)] = true;
      Touch(Index);
    }
  }
  // True when the row has neither a cell object nor a program write, told without reading its
  // slot (a fill of fresh rows then never touches the slots).
  bool Untouched(int Index) const {
    return Index >= untouched_from_ || (!Item(Index) && !Written(Index));
  }
  void DelAndFreeItem(int Index);
  void DelAndFreeAll();
  void ResetItem(int Index);
  // Ends with Val + 1 slots: surplus slots are freed from the end, missing ones added empty,
  // then one more empty slot.
  void ResizeTo(int Val);
  void ResizeToRowsCount();
  void InsertEmpty(int Index);
  // Puts slot order[i] at place i; slots past the order keep their places.
  void Permute(const std::vector<int>& order);
  void Assign(const TMarluxGridCellsList&) {}
  // The cell objects by row; empty while the column has none.
  const std::vector<TMarluxGridCell*>& Slots() const { return slots_; }

 private:
  void ResizeEmpty(size_t Size);  // frees the cells past Size
  void Touch(int Index) { untouched_from_ = std::max(untouched_from_, Index + 1); }

  TMarluxStringGrid* grid_;
  std::vector<TMarluxGridCell*> slots_;  // empty, or one per row
  std::vector<bool> written_;            // one per row: the count of rows
  int untouched_from_ = 0;  // every slot from here on is empty and unwritten
};

}  // namespace quenda
