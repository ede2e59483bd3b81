// Row operations of the grid beyond adding, inserting and single deletes: ranges, the delete
// key, emptying, duplicating and exchanging rows, clearing the grid and the lookups by ID and
// emptiness.
#include <algorithm>
#include <unordered_set>

#include "grid/control/grid_exception.h"
#include "grid/control/merge_cells.h"
#include "grid/control/string_grid.h"

namespace quenda {

// Changes whole rows and looks rows up while keeping several stores in step: row objects in rows_,
// texts in texts_, styles in cells_ and heights in row_heights_ share one row index. The range and
// selection deletes reset deleted_count_, call DoDeleteRow row by row and return that count.
// SetRowsCount, DuplicateRow and ReplaceRows also renumber, the last only on request. The scans
// for empty rows and for ID pairs stay between FirstDataRow() and LastDataRow().
void TMarluxStringGrid::SetRowsCount(int AValue) {
  SetRowCount(AValue);
  ReNumberRows(1);
}

int TMarluxStringGrid::AddRowAndEdit() {
  int idx = AddRow();
  GoToRow(idx);
  if (View) View->ShowEditor();
  return idx;
}

int TMarluxStringGrid::DeleteRows(const std::vector<TMarluxGridRow*>& Rows) {
  std::vector<int> indexes;
  // Null entries are skipped, and every index is read before the first delete, while Row() still
  // matches the grid the caller saw.
  for (TMarluxGridRow* r : Rows)
    if (r) indexes.push_back(r->Row());
  return DeleteRows(indexes);
}

int TMarluxStringGrid::DeleteRangeRows(int FromRow, int ToRow) {
  deleted_count_ = 0;
  // Both ends count: rows 5 to 8 give 4, with positions 0 to 3. A reversed range deletes nothing
  // and returns 0.
  int count = ToRow - FromRow + 1;
  if (count <= 0) return 0;
  InUpdate(true, [&] {
    // The rows below move up, so FromRow is deleted each time.
    for (int position = 0; position < count; ++position) {
      bool ignore = false;
      DoDeleteRow(FromRow, drmRangeDelete, count, position, ignore);
      if (ignore) break;
    }
  });
  Refresh();
  return deleted_count_;
}

void TMarluxStringGrid::DeleteEmptyRows() {
  // Collected first and deleted in one call, since a delete inside the loop would move the next
  // row onto r and skip it.
  std::vector<int> empty;
  for (int r = FirstDataRow(); r <= LastDataRow(); ++r)
    if (IsRowEmpty(r, true)) empty.push_back(r);
  if (!empty.empty()) DeleteRows(empty);
}

int TMarluxStringGrid::DelSelectedRow() {
  deleted_count_ = 0;
  TMarluxGridRow* current = GetRowObject(row_);
  // The current row decides for the whole selection: if it is a group header, a group footer or
  // read-only, nothing is deleted even when other rows are selected.
  if (!current || current->RowType == grtGroupHeader || current->RowType == grtGroupFooter || current->ReadOnly)
    return 0;
  // Only the call that opened the update closes it and refreshes; inside a caller's update both
  // are left to the caller.
  bool opened = !IsUpdateing();
  if (opened) BeginUpdate(false);
  auto delete_one = [&](int index, int count, int position) {
    bool ignore = false;
    // The result tells whether to go on, not whether the row went: only a set ignore flag stops
    // the loop.
    if (DoDeleteRow(index, drmKeyDelete, count, position, ignore) && OnAfterDeleteRow) OnAfterDeleteRow(*this, index);
    return !ignore;
  };
  try {
    if (selected_rows_.Count() == 0) {
      delete_one(row_, 1, 0);
    } else {
      selected_rows_.Sort();
      // A snapshot, as deletions shrink selected_rows_. For three rows the positions run 0, 1, 2
      // from the last row up, and count stays 3 even when a row is skipped.
      std::vector<TMarluxGridRow*> rows = selected_rows_.AsArray();
      int count = static_cast<int>(rows.size());
      for (int i = count - 1, position = 0; i >= 0; --i, ++position) {
        // A row deleted with its parent has left the list already.
        if (!selected_rows_.IsExists(rows[static_cast<size_t>(i)])) continue;
        if (!delete_one(rows[static_cast<size_t>(i)]->Row(), count, position)) break;
      }
    }
  } catch (...) {
    if (opened) EndUpdate(true);
    throw;
  }
  if (opened) {
    EndUpdate(true);
    Refresh();
  }
  return deleted_count_;
}

void TMarluxStringGrid::ClearRowTexts(int ARow, bool ResetCells) {
  if (ARow < FirstDataRow() || ARow > LastDataRow()) return;
  // Read before the loop blanks every column, the number column included, and written back
  // afterwards.
  std::string number = GetRowNum(ARow);
  for (int c = 0; c < ColCount(); ++c) SetRawText(c, ARow, "");
  if (!number.empty())
    if (TMarluxGridCell* cell = GetCellObjA("RowNum#", ARow)) {
      cell->SetLastVal("~");
      SetCellsA("RowNum#", ARow, number);
    }
  if (ResetCells)
    for (int c = 0; c < ColCount(); ++c)
      if (c != GetColIndex("RowNum#")) cells_[static_cast<size_t>(c)]->ResetItem(ARow);
}

void TMarluxStringGrid::EmptyRow(int ARow) {
  if (ARow < FirstDataRow() || ARow > LastDataRow()) return;
  rows_[static_cast<size_t>(ARow)]->ClearAllErrors();  // before its cells are reset
  ClearRowTexts(ARow, true);
  // The old object goes to ForgetRow before CreateRowObject puts a new one at this index; fetch
  // the row again afterwards instead of keeping an earlier pointer.
  ForgetRow(rows_[static_cast<size_t>(ARow)].get());
  CreateRowObject(ARow);
}

void TMarluxStringGrid::DuplicateRow(int SourceRow, int DestRow) {
  auto is_data_row = [&](int r) { return r >= FirstDataRow() && r <= LastDataRow(); };
  // Both checks raise before anything has changed.
  if (!is_data_row(SourceRow) || !is_data_row(DestRow)) EStringGrid::RaiseExp("Grid index out of range");
  if (SourceRow == DestRow) EStringGrid::RaiseExp("Source row is same dest row");
  auto copy_row = [&](int from, int to) {
    GetRowObject(to)->Assign(*GetRowObject(from));
    for (int c = 0; c < ColCount(); ++c) {
      SetCells(c, to, std::string(GetCells(c, from)));
      TMarluxGridCell* dest = GetCellObj(c, to);
      dest->AssignStyle(GetCellObj(c, from));
      dest->SetLastVal("~");
    }
    SetRowHeights(to, GetRowHeights(from));
  };
  copy_row(SourceRow, DestRow);
  TMarluxGridRow* source = GetRowObject(SourceRow);
  if (source->RowType == grtParent) {
    int n = static_cast<int>(source->ChildRows().size());
    BeginUpdate(false);
    DoInsertRows(DestRow + 1, irmMultiInsert, n);
    TMarluxGridRow* dest = GetRowObject(DestRow);
    dest->ClearChildren();
    // The children are taken to sit directly below the source. With the source at 10, two children
    // and the target at 5, rows 6 and 7 are inserted and the children move from 11 and 12 to 13
    // and 14.
    for (int k = 0; k < n; ++k) {
      // The insertion shifted the source's children when it happened above them.
      int child = SourceRow + k + 1 + (DestRow < SourceRow ? n : 0);
      copy_row(child, DestRow + k + 1);
      GetRowObject(DestRow + k + 1)->SetParentRow(dest);
    }
    EndUpdate(true);
  }
  ReNumberRows(1);
}

void TMarluxStringGrid::ReplaceRows(int Row1, int Row2, bool AutoReNum) {
  if (ReadOnly() || Row1 < FirstDataRow() || Row2 < FirstDataRow() || Row1 > LastDataRow() || Row2 > LastDataRow())
    return;
  // Detached objects hold both rows' contents during the exchange. The row objects stay at their
  // index, so a pointer to row1 afterwards shows what was at Row2.
  std::unique_ptr<TMarluxGridRow> temp1 = MakeRowObject(Row1), temp2 = MakeRowObject(Row2);
  TMarluxGridRow* row1 = GetRowObject(Row1);
  TMarluxGridRow* row2 = GetRowObject(Row2);
  if (OnAfterCreateRow) {
    OnAfterCreateRow(*this, row1);
    OnAfterCreateRow(*this, row2);
  }
  temp1->Assign(*row1);
  temp2->Assign(*row2);
  for (int c = 0; c < ColCount(); ++c) {
    TMarluxGridCell* a = GetCellObj(c, Row1);
    TMarluxGridCell* b = GetCellObj(c, Row2);
    // The styles need a third cell for the swap; the texts are swapped straight in texts_, without
    // SetCells.
    TMarluxGridCell temp(this, c, Row1);
    temp.AssignStyle(a);
    a->AssignStyle(b);
    b->AssignStyle(&temp);
    a->SetLastVal("~");
    b->SetLastVal("~");
    std::swap(texts_[static_cast<size_t>(c)][static_cast<size_t>(Row1)],
              texts_[static_cast<size_t>(c)][static_cast<size_t>(Row2)]);
  }
  row1->Assign(*temp2);
  row2->Assign(*temp1);
  if (row_num_col_ >= 0 && AutoReNum) ReNumberRows(1);
  if (OnRowMoved) OnRowMoved(*this, Row1, Row2);
}

void TMarluxStringGrid::ClearData(int NewRowCount, bool ClearFixedRow) {
  if (ColCount() == 0) return;
  // Set for the whole operation and taken back on both ways out; on an exception the update is
  // ended too before it is passed on.
  clearing_ = true;
  egrid_->DoClearData();
  BeginUpdate(false);
  try {
    copy_selection_->Clear();
    cut_selection_->Clear();
    if (CancelFilterWhenClear) CancelFilter();
    CancelSort();
    merges_.RemoveIf([](const TMarluxMergeCells& m) { return !m.IsInFixedArea(); });
    for (TMarluxGridRow* r : selected_rows_) r->SetSelectedFlag(false);
    selected_rows_.Clear();
    ClearAllErrors();  // before the cells go
    int fixed = fixed_rows_;
    // Shrunk to the fixed rows plus one data row, which is blanked and given a new object before
    // the grid grows again. With one fixed row, a NewRowCount of 0 still leaves 2 rows.
    SetRowCount(fixed + 1);
    for (int c = 0; c < ColCount(); ++c) {
      cols_[static_cast<size_t>(c)]->ValuesList().Clear();
      for (int r = ClearFixedRow ? 0 : fixed; r < RowCount(); ++r) SetRawText(c, r, "");
      cells_[static_cast<size_t>(c)]->DelAndFreeAll();
      cells_[static_cast<size_t>(c)]->ResizeTo(RowCount());
    }
    deleted_ids_.clear();
    ForgetRow(rows_[static_cast<size_t>(fixed)].get());
    CreateRowObject(fixed);
    fixed_rows_ = fixed;
    SetRowCount(std::max(NewRowCount, fixed + 1));
    for (int r = fixed; r < RowCount(); ++r) row_heights_[static_cast<size_t>(r)] = NarrowRowHeight(DefaultRowHeight);
  } catch (...) {
    clearing_ = false;
    EndUpdate(true);
    throw;
  }
  clearing_ = false;
  changed_ = false;
  // A false setting holds for one successful clear; after an exception it is left as it was.
  CancelFilterWhenClear = true;
  EndUpdate(true);
}

int TMarluxStringGrid::GetFirstEmptyRow(bool AllowAdd, bool AllRowEmpty) {
  for (int r = FirstDataRow(); r <= LastDataRow(); ++r)
    if (IsRowEmpty(r, AllRowEmpty)) return r;
  return AllowAdd ? AddRow() : -1;
}

int TMarluxStringGrid::GetLastEmptyRow(bool AllowAdd, bool AllRowEmpty) {
  // Finds the start of the empty tail, so gaps between filled rows don't count. With data rows 1
  // to 6 and row 4 the last filled one, the result is 5; with row 6 filled, a row is added or
  // RowCount() is returned, an index with no row behind it yet.
  for (int r = LastDataRow(); r >= FirstDataRow(); --r) {
    if (IsRowEmpty(r, AllRowEmpty)) continue;
    if (r + 1 <= LastDataRow()) return r + 1;
    return AllowAdd ? AddRow() : RowCount();
  }
  return FirstDataRow();
}

int TMarluxStringGrid::GetLastNonEmptyRow(bool AllRowEmpty) const {
  for (int r = LastDataRow(); r >= FirstDataRow(); --r)
    if (!IsRowEmpty(r, AllRowEmpty)) return r;
  return -1;
}

// Fixed rows are searched too, and 0 is also the answer when every row is a footer.
int TMarluxStringGrid::GetLastNonFooterRow() const {
  for (int r = RowCount() - 1; r >= 0; --r)
    if (rows_[static_cast<size_t>(r)]->RowType != grtGroupFooter) return r;
  return 0;
}

int TMarluxStringGrid::GetRowByID(int ID) const {
  TMarluxGridRow* row = GetRowObjByID(ID);
  return row ? row->Row() : -1;
}

TMarluxGridRow* TMarluxStringGrid::FindRowObj(int RowID, int RefID) const {
  for (int r = FirstDataRow(); r <= LastDataRow(); ++r)
    if (TMarluxGridRow* row = GetRowObject(r); row && row->ID == RowID && row->RefID == RefID) return row;
  return nullptr;
}

int TMarluxStringGrid::FindRow(int RowID, int RefID) const {
  TMarluxGridRow* row = FindRowObj(RowID, RefID);
  return row ? row->Row() : -1;
}

// The reference is to a member that each call refills, so copy the list to keep it. Row IDs 7, 0,
// 3, 7 give "7" and "3".
const std::vector<std::string>& TMarluxStringGrid::GetIDsList() {
  ids_list_.clear();
  std::unordered_set<int> seen;
  for (int r = FirstDataRow(); r <= LastDataRow(); ++r) {
    int id = rows_[static_cast<size_t>(r)]->ID;
    if (id != 0 && seen.insert(id).second) ids_list_.push_back(std::to_string(id));
  }
  return ids_list_;
}

}  // namespace quenda
