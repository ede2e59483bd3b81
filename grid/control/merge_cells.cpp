/*
 * Painting starts in Paint, which cuts the merge's cell range to the scrolled view, asks the grid
 * for the matching rectangle and hands it to Draw. Draw works on local copies of the font and
 * colour, so the merge's own settings survive a paint. The list searches its merges in insertion
 * order.
 */
#include "grid/control/merge_cells.h"

#include <algorithm>
#include <cmath>

#include "grid/control/grid_canvas.h"
#include "grid/control/grid_colors.h"
#include "grid/control/string_grid.h"

namespace quenda {

TMarluxMergeCells::TMarluxMergeCells(TMarluxStringGrid* Owner) : Font(Owner->Font), grid_(Owner) {}

// Tests the top left cell alone, so a merge that starts in the fixed area and reaches beyond it
// still counts as fixed.
bool TMarluxMergeCells::IsInFixedArea() const {
  return cells_.Top < grid_->FixedRows() || cells_.Left < grid_->FixedCols();
}

// A merge that starts in a fixed row or column keeps that edge, because fixed cells do not scroll.
// The far edges may reach one cell past the visible count. With FixedCols 1, LeftCol 5 and
// VisibleColCount 4, columns 3 to 12 become 5 to 9.
TGridRect TMarluxMergeCells::GetVisibleRange() const {
  TGridRect r = cells_;
  int left = std::max(grid_->LeftCol, grid_->FixedCols()), top = std::max(grid_->TopRow, grid_->FixedRows());
  if (r.Left >= grid_->FixedCols() && r.Left < left) r.Left = left;
  if (r.Top >= grid_->FixedRows() && r.Top < top) r.Top = top;
  int right_end = left + grid_->VisibleColCount(), bottom_end = top + grid_->VisibleRowCount();
  if (r.Right >= right_end) r.Right = right_end;
  if (r.Bottom >= bottom_end) r.Bottom = bottom_end;
  return r;
}

void TMarluxMergeCells::Paint(TGridCanvas& Canvas) {
  TGridRect v = GetVisibleRange();
  Draw(Canvas, grid_->CellsRect(v.Left, v.Top, std::min(v.Right, grid_->ColCount() - 1),
                                std::min(v.Bottom, grid_->RowCount() - 1)));
}

void TMarluxMergeCells::Draw(TGridCanvas& Canvas, const TRect& Rect) {
  bool fixed = IsInFixedArea();
  TGridFont font = Font;
  TColor color = Color;
  if (color == clDefault) {
    if (fixed) {
      color = ResolveGridColor(2, grid_->FixedColor);
      font.Bold = true;
      font.Color = ResolveGridFontColor(2, clDefault);
      if (grid_->OnSetCellFont) grid_->OnSetCellFont(cells_.Left, cells_.Top, font);
    } else {
      color = ResolveGridColor(0, grid_->FirstRowColor);
    }
  }
  TColor brush = ColorToRGB(StyleColor(color));
  font.Color = ColorToRGB(ContrastFontColor(font.Color, brush, color));
  Canvas.FillRect(Rect, brush);
  Canvas.SetFont(font);
  TRect box{Rect.Left + 5, Rect.Top, Rect.Right - 5, Rect.Bottom};
  // Measures without drawing, because the vertical placement below needs the wrapped height. A
  // text 16 high in a box 40 high is centred by moving the top down 12.
  int height = Canvas.DrawText(Text, box, Alignment, true, true, grid_->RightToLeft);
  switch (VAlignment) {
    case vaTop: box.Top += 2; break;
    case vaBotttom: box.Top = box.Bottom - height - 2; break;
    case vaCenter: box.Top += (box.Height() - height) / 2; break;
  }
  Canvas.DrawText(Text, box, Alignment, true, false, grid_->RightToLeft);
}

void TMarluxMergeCells::ScaleWidth(int ScaleBy) {
  // The total is summed before any width changes, so the shares stay in proportion: widths 50 and
  // 150 with ScaleBy 20 grow by 5 and 15. Shares are rounded one by one, so three equal columns
  // given 10 grow by 9 in all.
  int total = 0;
  for (int c = cells_.Left; c <= cells_.Right; ++c) total += std::max(0, grid_->GetColWidths(c));
  if (total == 0) return;
  for (int c = cells_.Left; c <= cells_.Right; ++c) {
    int w = std::max(0, grid_->GetColWidths(c));
    grid_->SetColWidths(c, w + static_cast<int>(std::lround(static_cast<double>(w) / total * ScaleBy)));
  }
}

// The returned pointer stays valid while the list grows, since the vector moves the owning
// pointers and not the merges; it dies when its merge is removed.
TMarluxMergeCells* TMarluxMergeCellsList::Add(std::unique_ptr<TMarluxMergeCells> AMergeCell) {
  list_.push_back(std::move(AMergeCell));
  return list_.back().get();
}

void TMarluxMergeCellsList::Delete(TMarluxMergeCells* AMergeCell) {
  auto it = std::find_if(list_.begin(), list_.end(), [&](const auto& m) { return m.get() == AMergeCell; });
  if (it != list_.end()) list_.erase(it);
}

TMarluxMergeCells* TMarluxMergeCellsList::GetByCells(int ACol, int ARow) const {
  for (const auto& m : list_)
    if (m->IsContainCell(ACol, ARow)) return m.get();
  return nullptr;
}

}  // namespace quenda
