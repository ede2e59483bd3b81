/*
 * Paints column header cells, turns mouse input on them into sorting or filtering, and spans group
 * titles over adjacent columns. HeaderMouseMove records the hovered cell and whether the pointer
 * is over the filter button; HeaderClick and DrawHeaderCell rely on that state, so a move has to
 * come before the click it decides. A column group keeps its member columns, the fixed row it
 * occupies and pointers to its merged cells, and rebuilds those merges when its membership
 * changes. Groups can share one row, so inserting or deleting it also adjusts the row numbers of
 * the others.
 */
#include "grid/control/col_header.h"

#include <algorithm>

#include "grid/control/grid_canvas.h"
#include "grid/control/filters.h"
#include "grid/control/grid_colors.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"

namespace quenda {

// ---- header painter --------------------------------------------------------------------------

bool TMarluxColHeader::IsSpecialCol(int ACol) const { return ACol == grid_->RowNumCol() || ACol == grid_->GroupNumCol; }

void TMarluxColHeader::HeaderClick(int ACol) {
  if (IsSpecialCol(ACol)) return;
  if (IsMouseOverFilterBtn) OpenColumnPopup(ACol);
  else ToggleSort(ACol);
}

void TMarluxColHeader::OpenColumnPopup(int ACol) {
  if (grid_->CanFilter() && grid_->View) OpenGridColumnPopup(*grid_, grid_->GetColObject(ACol));
}

// Each click moves the column one step through ascending, descending and unsorted. The other
// columns stay in the sorted list, so clicking several headers builds a sort over several columns.
void TMarluxColHeader::ToggleSort(int ACol) {
  if (!grid_->CanSort()) return;
  TMarluxGridCol* col = grid_->GetColObject(ACol);
  if (!col) return;
  TMarluxGridColList& sorted = grid_->SortedColList();
  if (!sorted.IsContain(col)) {
    col->SortMode = smAscending;
    sorted.Add(col);
  } else if (col->SortMode == smAscending) {
    col->SortMode = smDescending;
  } else {
    col->SortMode = smNotSorted;
    sorted.Remove(col);
  }
  // Once the last column has left the list there is nothing to sort by, so the grid is asked for
  // its original order.
  grid_->DoSort(sorted.Count() > 0 ? stNormalSort : stOrginalSort);
}

void TMarluxColHeader::HeaderMouseDown(int ACol, int ARow, TMouseButton Button) {
  left_down_ = Button == mbLeft;
  grid_->InvalidateCell(ACol, ARow);
}

void TMarluxColHeader::HeaderMouseMove(int ACol, int ARow, TPoint MousePos) {
  curr_mouse_ = MousePos;
  mouse_col_ = ACol;
  mouse_row_ = ARow;
  TRect cell = grid_->CellRect(ACol, ARow);
  // The button is a strip 15 pixels wide: for a cell from 100 to 200 it covers 185 to 200, or 100
  // to 115 from right to left. DrawHeaderCell stores the same strip in filter_btn_rect_, so the
  // two have to change together.
  TRect button = grid_->RightToLeft ? TRect{cell.Left, cell.Top, cell.Left + 15, cell.Bottom}
                                    : TRect{cell.Right - 15, cell.Top, cell.Right, cell.Bottom};
  IsMouseOverFilterBtn = button.Contains(MousePos.X, MousePos.Y - 1);
  grid_->InvalidateCell(ACol, ARow);
}

void TMarluxColHeader::HeaderMouseLeave() {
  if (mouse_col_ < 0 && mouse_row_ < 0) return;
  // Needs the remembered cell, so the position is reset to -1 only afterwards.
  grid_->InvalidateCell(mouse_col_, mouse_row_);
  mouse_col_ = mouse_row_ = -1;
  IsMouseOverFilterBtn = false;
}

void TMarluxColHeader::HeaderMouseUp(int ACol, int ARow) {
  left_down_ = false;
  grid_->InvalidateCell(ACol, ARow);
}

void TMarluxColHeader::DrawHeaderCell(TGridCanvas& Canvas, int ACol, int ARow, const TRect& ARect) {
  if (ACol == -1 || ARow == -1) return;
  curr_rect_ = ARect;
  TMarluxGridCol* col = grid_->GetColObject(ACol);
  if (!col) return;
  bool hover = ACol == mouse_col_ && ARow == mouse_row_ && !IsSpecialCol(ACol);
  bool filtered = !col->FilterList().Empty();
  bool dark = IsDarkStyle();
  if (hover && HotTrack && grid_->CanSort())
    Canvas.FillRect({ARect.Left, ARect.Bottom - 3, ARect.Right, ARect.Bottom},
                    left_down_ ? DarkenColor(HotTrackColor, 70) : HotTrackColor);
  // The buttons stand at the title's closing side: the right edge, or the left one in a
  // right-to-left grid (each x mirrored inside the cell).
  const bool rtl = grid_->RightToLeft;
  // Reflects x about the middle of the cell: between 100 and 200, 192 becomes 108. All drawing
  // below is laid out for left to right and passed through this.
  auto mx = [&](int x) { return rtl ? ARect.Left + ARect.Right - x : x; };
  auto mirrored = [&](std::vector<TPoint> points) {
    for (TPoint& p : points) p.X = mx(p.X);
    return points;
  };
  // A filtered column shows its mark all the time, others only while hovered.
  if ((hover || filtered) && grid_->CanFilter()) {
    TColor color = dark ? ((filtered || IsMouseOverFilterBtn) ? 0x00E5881E : clWhite)
                        : ((filtered || IsMouseOverFilterBtn) ? 0x000052FB : clBlack);
    int x = ARect.Right - 8, y = (ARect.Top + ARect.Bottom) / 2;
    Canvas.FillPolygon(mirrored({{x, y}, {x - 3, y - 3}, {x + 3, y - 3}}), color);
    Canvas.Line({mx(x), y}, {mx(x), y + 4}, color, 1);
    Canvas.Polyline(mirrored({{x - 5, y - 5}, {x - 3, y - 3}, {x + 3, y - 3}, {x + 5, y - 5}}), color, 1);
    filter_btn_rect_ = rtl ? TRect{ARect.Left, ARect.Top, ARect.Left + 15, ARect.Bottom}
                           : TRect{ARect.Right - 15, ARect.Top, ARect.Right, ARect.Bottom};
    curr_filter_col_ = ACol;
    curr_filter_row_ = ARow;
  }
  int position = grid_->SortedColList().IndexOf(col);
  // The sort mark is the last thing painted, so an unsorted column is finished here.
  if (position < 0 || col->SortMode == smNotSorted) return;
  int x = ARect.Right - 12;
  // Makes room for the filter mark, which spans Right - 13 to Right - 3. The arrow is 12 wide and
  // would cover it at Right - 12; shifted, it ends at Right - 14.
  if (grid_->CanFilter() && (filtered || hover)) x -= 14;
  int m = (ARect.Top + ARect.Bottom) / 2;
  TColor mark = dark ? clWhite : clBlack;
  // The arrow points the way the values grow: up for ascending, down for descending.
  bool ascending = col->SortMode == smAscending;
  int apex = ascending ? m - 3 : m + 3, base = ascending ? m + 3 : m - 3;
  Canvas.FillPolygon(mirrored({{x + 6, apex}, {x, base}, {x + 12, base}}), mark);
  // The column's place among the sorted ones, small, just inside the arrow.
  TRect box{x - 14, m - 7, x - 1, m + 8};
  // Mirroring reverses left and right, so the edges are swapped to keep Left below Right.
  if (rtl) box = {mx(box.Right), box.Top, mx(box.Left), box.Bottom};
  TGridFont font = grid_->Font;
  font.Color = mark;
  font.Size = std::max(6, font.Size - 2);
  Canvas.SetFont(font);
  Canvas.DrawText(std::to_string(position + 1), box, rtl ? taLeftJustify : taRightJustify, false, false, false);
}

// ---- header groups -------------------------------------------------------------------------

TMarluxGridColGroup::TMarluxGridColGroup(TMarluxStringGrid* Owner) : grid_(Owner) {
  // The new group hands itself to the grid's list, which owns it from then on. It therefore has to
  // be created with new, and the creator must not delete it.
  Owner->ColGroupList().push_back(std::unique_ptr<TMarluxGridColGroup>(this));
}

bool TMarluxGridColGroup::IsMember(const TMarluxGridCol* c) const {
  return std::find(cols_.begin(), cols_.end(), c) != cols_.end();
}

void TMarluxGridColGroup::SetTitle(const std::string& Value) {
  title_ = Value;
  UpdateTitles();
}

// The row must exist before the merges are built, since RebuildMerges does nothing while row_ is
// negative. Adding a column that is already a member only refreshes the titles.
void TMarluxGridColGroup::AddCol(TMarluxGridCol* ACol) {
  if (!IsMember(ACol)) {
    cols_.push_back(ACol);
    EnsureGroupRow();
    RebuildMerges();
  }
  UpdateTitles();
}

// Taking out the last member ends the group: its merges and its hold on the row go first, while
// the object still exists, and then the list entry is erased. After that erase no member may be
// touched, and a caller's pointer to the group is no longer valid.
void TMarluxGridColGroup::RemoveCol(TMarluxGridCol* ACol) {
  std::erase(cols_, ACol);
  ReGrouping();
  if (!cols_.empty()) return;
  DeleteMerges();
  ReleaseGroupRow();
  ACol->Repaint();
  auto& groups = grid_->ColGroupList();
  auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.get() == this; });
  if (it != groups.end()) groups.erase(it);  // frees this group
}

void TMarluxGridColGroup::ReGrouping() {
  RebuildMerges();
  UpdateTitles();
}

bool TMarluxGridColGroup::IsInGroupCell(int ACol, int ARow) const {
  if (ARow != row_) return false;
  return std::any_of(merges_.begin(), merges_.end(), [&](TMarluxMergeCells* m) { return m->IsContainCell(ACol, ARow); });
}

bool TMarluxGridColGroup::IsGroupRightEdge(int ACol, int ARow) const {
  if (ARow != row_) return false;
  return std::any_of(merges_.begin(), merges_.end(), [&](TMarluxMergeCells* m) {
    return m->Cells().Left == m->Cells().Right || m->Cells().Right == ACol;
  });
}

// Groups share the header row at the top. If another group already stands in row 0 this one joins
// it; otherwise a fixed row is inserted there.
void TMarluxGridColGroup::EnsureGroupRow() {
  if (row_ != -1) return;
  int wanted = 0;
  for (const auto& g : grid_->ColGroupList())
    if (g.get() != this && g->row_ == wanted) {
      row_ = wanted;
      return;
    }
  grid_->DoInsertRows(wanted, irmMultiInsert, 1);
  grid_->SetFixedRows(grid_->FixedRows() + 1);
  for (int c = 0; c < grid_->ColCount(); ++c) grid_->StoreWrite(c, wanted, "");
  // The former top row now stands one lower, so the row number column gets its "#" there.
  if (grid_->RowNumCol() >= 0) grid_->StoreWrite(grid_->RowNumCol(), wanted + 1, "#");
  row_ = wanted;
  // Groups at or below the new row move down with their cells, for example from row 1 to 2. Those
  // without a row hold -1 and stay untouched.
  for (const auto& g : grid_->ColGroupList())
    if (g.get() != this && g->row_ >= wanted) ++g->row_;
  grid_->ReNumberRows(1);
}

// Only the last group using the row deletes it; while another still stands there, this one just
// lets go.
void TMarluxGridColGroup::ReleaseGroupRow() {
  if (row_ == -1) return;
  for (const auto& g : grid_->ColGroupList())
    if (g.get() != this && g->row_ == row_) {
      row_ = -1;
      return;
    }
  int row = row_;
  // Cleared before the closing loop, which also visits this group: -1 is never above row, so it is
  // not shifted.
  row_ = -1;
  grid_->DeleteFixedRow(row);
  for (const auto& g : grid_->ColGroupList())
    if (g->row_ > row) --g->row_;
}

// merges_ holds plain pointers into the grid's merge list, so it is emptied along with the
// deletions.
void TMarluxGridColGroup::DeleteMerges() {
  for (TMarluxMergeCells* m : merges_) grid_->MergeCellsList().Delete(m);
  merges_.clear();
}

// Every run of adjacent members gets its title, a run at the grid's last column too.
void TMarluxGridColGroup::RebuildMerges() {
  DeleteMerges();
  if (cols_.empty() || row_ < 0) return;
  int start = grid_->FixedCols();
  int last = grid_->ColCount() - 1;
  // Each pass finds the next member column and extends it to the end of its run. With members 2, 3
  // and 5 it merges 2 to 3, goes on at 4, then merges 5 by itself.
  while (start <= last) {
    int first = -1;
    for (int c = start; c <= last; ++c)
      if (IsMember(grid_->GetColObject(c))) {
        first = c;
        break;
      }
    if (first < 0) break;
    int end = first;
    while (end + 1 <= last && IsMember(grid_->GetColObject(end + 1))) ++end;
    for (int c = first; c <= end; ++c)
      if (TMarluxMergeCells* m = grid_->GetCellMergeObj(c, row_)) ReleaseMerge(m);
    merges_.push_back(grid_->MergeCells(first, end, row_, row_));
    start = end + 1;
  }
  UpdateTitles();
}

// A merge still standing where this run goes belongs to a group whose columns moved away and
// that has not been rebuilt yet: it leaves that group's list too, so no group keeps it once freed.
void TMarluxGridColGroup::ReleaseMerge(TMarluxMergeCells* m) {
  for (const auto& g : grid_->ColGroupList()) std::erase(g->merges_, m);
  grid_->MergeCellsList().Delete(m);
}

void TMarluxGridColGroup::UpdateTitles() {
  // Each merge carries its own text, so a changed title reaches the header only through this loop.
  for (TMarluxMergeCells* m : merges_) m->Text = title_;
}

}  // namespace quenda
