// Sorting the grid's data rows: by its sort columns, by change-flag groups, by the tree and back
// to the fill order. Rows are put in order by a top-down merge sort whose merge writes the later
// row first when two rows compare equal, so rows with equal keys come out in the reverse of their
// order before the sort. Each row's sort texts are read and converted once, not per comparison.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "common/text_util.h"
#include "grid/control/change_flags.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_extension.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"
#include "grid/control/text_order.h"

namespace quenda {
namespace detail_grid_sort {

template <typename T>
int Sign(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Sorts Items[0, Count) by splitting at the middle, sorting both halves and merging them; the
// merge writes the next left item first only when RightGreater(right item, left item) holds.
// Buffer holds the larger half.
template <class T, class Greater>
void MergeSort(T* Items, size_t Count, T* Buffer, const Greater& RightGreater) {
  if (Count < 2) return;
  const size_t half = (Count + 1) / 2;
  MergeSort(Items, half, Buffer, RightGreater);
  MergeSort(Items + half, Count - half, Buffer, RightGreater);
  std::copy(Items, Items + half, Buffer);
  T *left = Buffer, *left_end = Buffer + half, *right = Items + half, *end = Items + Count, *out = Items;
  while (left != left_end && right != end) *out++ = RightGreater(*right, *left) ? *left++ : *right++;
  std::copy(left, left_end, out);  // the rest of the right half is in place already
}

// The keys of one sort column for each row to sort, read once.
class TColumnKeys {
 public:
  TColumnKeys(const TMarluxStringGrid& Grid, const TMarluxGridCol& Col, const std::vector<TMarluxGridRow*>& Rows) {
    const TMarluxGridChangeFlagList* flags = Grid.ChangeFlagList();
    by_group_ = flags && flags->Count() > 0 && !flags->GetContainCol(Col.Name());
    descending_ = Col.SortMode == smDescending;
    const TColDataType type = Col.DataType();
    kind_ = type == dtDefualt || type == dtString ? kText
            : type == dtInteger || type == dtFloat || type == dtDate || type == dtTime ? kNumber
                                                                                      : kNone;
    empty_.reserve(Rows.size());
    number_.reserve(Rows.size());
    if (kind_ == kText) text_.reserve(Rows.size());
    for (const TMarluxGridRow* row : Rows) Add(Grid.GetCells(Col.ColIndex(), row->Row()), type);
  }

  bool ByGroup() const { return by_group_; }

  // How the row at R compares with the row at L on this column's cells (above 0: R comes after);
  // an empty cell comes after the other whatever the direction, R's being looked at first.
  int Compare(size_t R, size_t L) const {
    if (empty_[R]) return 1;
    if (empty_[L]) return -1;
    int result = 0;
    if (kind_ == kNumber) {
      result = Sign(number_[R], number_[L]);
    } else if (kind_ == kText) {
      result = !std::isnan(number_[R]) && !std::isnan(number_[L]) ? Sign(number_[R], number_[L])
                                                                   : Sign(std::string_view(text_[R]), std::string_view(text_[L]));
    }
    return descending_ ? -result : result;
  }

 private:
  enum TKind { kText, kNumber, kNone };

  void Add(const std::string& Text, TColDataType Type) {
    empty_.push_back(TrimView(Text).empty());
    number_.push_back(Number(Text, Type));
    if (kind_ == kText) text_.push_back(TextSortKey(Text));
  }

  static double Number(const std::string& Text, TColDataType Type) {
    switch (Type) {
      case dtDefualt:
      case dtString: return TMGGlobalProcs::StrToFloat(Text, kGridNaN);
      case dtInteger: return TMGGlobalProcs::StrToInt(Text, 0);
      case dtFloat: return TMGGlobalProcs::StrToFloat(Text, 0);
      case dtDate: return TMGGlobalProcs::StrToDate(Text, TDateTime(0)).Value();
      case dtTime: return GridStrToDateTime(Text, TDateTime(0)).Value();
      default: return 0;
    }
  }

  bool by_group_ = false, descending_ = false;
  TKind kind_ = kNone;
  std::vector<char> empty_;
  std::vector<double> number_;        // the number of a number column; of a text column NaN when none
  std::vector<std::string> text_;  // sort keys of a text column's texts
};

// Whether the row at R comes after the row at L by the grid's sort columns: for each column in
// turn the sort weight (the smaller first, whatever the direction), the change-flag group, then
// the cells, until one decides.
class TColumnsOrder {
 public:
  TColumnsOrder(const TMarluxStringGrid& Grid, const TMarluxGridColList& Cols,
                const std::vector<TMarluxGridRow*>& Rows) {
    for (const TMarluxGridRow* row : Rows) {
      weight_.push_back(row->SortWeight());
      group_.push_back(row->GroupSortID);
    }
    cols_.reserve(static_cast<size_t>(Cols.Count()));
    for (TMarluxGridCol* c : Cols) cols_.emplace_back(Grid, *c, Rows);
  }

  bool operator()(unsigned R, unsigned L) const {
    for (const TColumnKeys& c : cols_) {
      if (weight_[R] != weight_[L]) return weight_[R] > weight_[L];
      if (c.ByGroup() && group_[R] != group_[L]) return group_[R] > group_[L];
      if (int result = c.Compare(R, L)) return result > 0;
    }
    return false;
  }

 private:
  std::vector<int> weight_, group_;
  std::vector<TColumnKeys> cols_;
};

// Whether row A goes before row B in the order of change-flag groups: discarded rows last, then
// by group, visible number, kind (header, rows, footer), group id and the row's index before.
bool GroupOrderBefore(const TMarluxGridRow* a, const TMarluxGridRow* b) {
  auto kind = [](TGroupRowType t) { return t == grtGroupHeader ? 0 : (t == grtGroupFooter ? 2 : 1); };
  bool da = a->RowType == grtDiscardRow, db = b->RowType == grtDiscardRow;
  if (da != db) return db;
  if (a->GroupSortID != b->GroupSortID) return a->GroupSortID < b->GroupSortID;
  if (a->VisibleNum > 0 && b->VisibleNum > 0 && a->VisibleNum != b->VisibleNum) return a->VisibleNum < b->VisibleNum;
  if (kind(a->RowType) != kind(b->RowType)) return kind(a->RowType) < kind(b->RowType);
  if (a->GroupID() != b->GroupID()) return a->GroupID() < b->GroupID();
  if (a->BeforeGroupRowIndex > 0 && b->BeforeGroupRowIndex > 0) return a->BeforeGroupRowIndex < b->BeforeGroupRowIndex;
  return false;
}

// Rows in the order a sort of SortType writes them.
std::vector<TMarluxGridRow*> Ordered(const TMarluxStringGrid& Grid, TSortType SortType,
                                     const TMarluxGridColList& Cols, std::vector<TMarluxGridRow*> Rows) {
  // The tree keeps the rows of a group in the order they had.
  if (SortType == stTreeSort) {
    auto less = [](const TMarluxGridRow* a, const TMarluxGridRow* b) {
      if (GridTreeHooks().SortLess) return GridTreeHooks().SortLess(a, b);
      return a->OrginalRow < b->OrginalRow;
    };
    std::stable_sort(Rows.begin(), Rows.end(), less);
    return Rows;
  }
  std::vector<unsigned> order(Rows.size()), buffer((Rows.size() + 1) / 2);
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<unsigned>(i);
  auto sort = [&](const auto& right_greater) { MergeSort(order.data(), order.size(), buffer.data(), right_greater); };
  if (SortType == stNormalSort) {
    sort(TColumnsOrder(Grid, Cols, Rows));
  } else if (SortType == stGroupSort) {
    sort([&](unsigned R, unsigned L) { return GroupOrderBefore(Rows[L], Rows[R]); });
  } else {
    sort([&](unsigned R, unsigned L) { return Rows[L]->OrginalRow < Rows[R]->OrginalRow; });
  }
  std::vector<TMarluxGridRow*> sorted;
  sorted.reserve(Rows.size());
  for (unsigned i : order) sorted.push_back(Rows[i]);
  return sorted;
}

}  // namespace detail_grid_sort

void TMarluxStringGrid::ApplyRowOrder(const std::vector<int>& order) {
  auto permute = [&](auto& v) {
    std::remove_reference_t<decltype(v)> moved;
    moved.reserve(v.size());
    for (int i : order) moved.push_back(std::move(v[static_cast<size_t>(i)]));
    for (size_t i = order.size(); i < v.size(); ++i) moved.push_back(std::move(v[i]));
    v = std::move(moved);
  };
  permute(rows_);
  permute(row_heights_);
  for (auto& t : texts_) permute(t);
  for (auto& list : cells_) list->Permute(order);
  ReindexRows(0);
}

void TMarluxStringGrid::DoSort(TSortType SortType) {
  if (SortType == stNormalSort && sorted_cols_.Count() == 0) return;
  // A tree is taken down for a sort by columns and put up again, so that rows keep their groups.
  if (SortType == stNormalSort && IsShowByTree && GridTreeHooks().BeforeColSort) {
    GridTreeHooks().BeforeColSort(*this);
    if (!IsShowByTree) {
      // The tree goes up again also when the sort raised (a host's end-of-update handler).
      auto rebuild = [this] {
        if (GridTreeHooks().AfterColSort) GridTreeHooks().AfterColSort(*this);
      };
      try {
        DoSort(stNormalSort);
      } catch (...) {
        rebuild();
        throw;
      }
      rebuild();
      return;
    }
  }
  bool disabled = disable_control_;
  disable_control_ = true;
  // Large sorts show the please-wait overlay and their progress; the current cell follows its row.
  const bool big = RowCount() > 2000;
  if (big) {
    SetShowPleaseWaitOverlay(true);
    egrid_->InitGridProgress(2 * RowCount() - 2);
  }
  TMarluxGridRow* current = GetRowObject(row_);
  BeginUpdate(false);
  // Whatever happens the controls come back and the update, the overlay and the progress close.
  auto finish = [&] {
    disable_control_ = disabled;
    EndUpdate(true);
    if (big) {
      egrid_->CloseGridProgress();
      SetShowPleaseWaitOverlay(false);
    }
  };
  try {
    SortRows(SortType, current);
    disable_control_ = disabled;
    // Only a sort by columns filters again: every order carries the rows' heights (what the
    // filter hid) along, and the change-flag regrouping runs inside the renumbering that ends a
    // filter's refresh.
    if (filter_applied_ && SortType == stNormalSort) RefreshFilter();
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void TMarluxStringGrid::SortRows(TSortType SortType, TMarluxGridRow* Current) {
  const bool big = RowCount() > 2000;
  // Every group is opened for the sort and, with a group column, closed after it. Not for the
  // change-flag regrouping: it runs inside every renumbering, also the one that opening or
  // closing a group starts, and would undo that click.
  const bool opens_groups = SortType != stGroupSort;
  if (opens_groups) ExpandAll();
  std::vector<TMarluxGridRow*> data;
  for (int r = FirstDataRow(); r <= LastDataRow(); ++r) {
    TMarluxGridRow* row = rows_[static_cast<size_t>(r)].get();
    if (big) egrid_->IncGridProgress();
    if (row->OrginalRow == -1) row->OrginalRow = r;
    if (!row->IsChildRow() || !row->ParentRow()) data.push_back(row);
  }
  data = detail_grid_sort::Ordered(*this, SortType, sorted_cols_, std::move(data));
  std::vector<int> order;
  order.reserve(rows_.size());
  for (int r = 0; r < FirstDataRow(); ++r) order.push_back(r);
  for (TMarluxGridRow* row : data) {
    order.push_back(row->Row());
    if (row->RowType == grtParent)
      for (TMarluxGridRow* child : row->ChildRows()) order.push_back(child->Row());
  }
  if (order.size() == rows_.size()) ApplyRowOrder(order);
  if (opens_groups) CollopseAll();
  if (Current && Current->Row() >= 0) row_ = Current->Row();
  selected_rows_.Sort();
}

void TMarluxStringGrid::SetSortedCol(TMarluxGridCol* Value) {
  if (Value) {
    if (!Value->AllowSort || Value->ColIndex() == GroupNumCol) return;
    if (sorted_cols_.Count() == 0 || sorted_cols_[0] != Value) {
      if (Value->SortMode == smNotSorted) Value->SortMode = smAscending;
      if (sorted_cols_.Count() == 0) sorted_cols_.Add(Value);
      else sorted_cols_.PutItem(0, Value);
    }
    DoSort(stNormalSort);
    return;
  }
  bool had = sorted_cols_.Count() > 0;
  for (TMarluxGridCol* c : sorted_cols_) c->SortMode = smNotSorted;
  sorted_cols_.Clear();
  if (had) DoSort(stOrginalSort);
}

void TMarluxStringGrid::CancelSort() {
  if (ColCount() > 0) SetSortedCol(nullptr);
}

}  // namespace quenda
