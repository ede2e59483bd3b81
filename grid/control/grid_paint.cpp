// Painting the grid onto a canvas: the cells in view (fixed cells, alternating rows, the current
// and selected rows, legends, cell colours, the column's own drawing such as pictures, the
// text), then the merged areas and the overlay. Client coordinates; the widget supplies the
// canvas and the client size.
#include "grid/control/change_flags.h"
#include "grid/control/grid_canvas.h"
#include "grid/control/grid_colors.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"

namespace quenda {

namespace detail_grid_paint {

// The indexes painted along one dimension: the fixed ones, then from the first scrolled one on
// until the client size is used up.
template <class SizeOf>
std::vector<int> InView(int count, int fixed, int first, int client, int line, SizeOf size_of) {
  std::vector<int> out;
  int pos = 0;
  for (int i = 0; i < fixed && i < count; ++i) {
    out.push_back(i);
    pos += std::max(0, size_of(i)) + line;
  }
  for (int i = std::max(first, fixed); i < count && pos < client; ++i) {
    out.push_back(i);
    pos += std::max(0, size_of(i)) + line;
  }
  return out;
}

}  // namespace detail_grid_paint

void TMarluxStringGrid::Paint(TGridCanvas& Canvas) {
  if (IsUpdateing() || initialize_counter_ > 0) return;
  TRect client{0, 0, ClientWidth, ClientHeight};
  Canvas.FillRect(client, ResolveThemeColor(ResolveGridColor(0, clDefault)));
  std::vector<int> cols = detail_grid_paint::InView(ColCount(), fixed_cols_, LeftCol, ClientWidth, GridLineWidth,
                                                    [&](int i) { return GetColWidths(i); });
  std::vector<int> rows = detail_grid_paint::InView(RowCount(), fixed_rows_, TopRow, ClientHeight, GridLineWidth,
                                                    [&](int i) { return GetRowHeights(i); });
  for (int r : rows)
    for (int c : cols) {
      TRect rect = CellRect(c, r);
      if (rect.Width() <= 0 || rect.Height() <= 0) continue;
      PaintCell(Canvas, c, r, rect, false);
      if (GridLineWidth > 0) {
        Canvas.Line({rect.Right, rect.Top}, {rect.Right, rect.Bottom + GridLineWidth}, GridLineColor, GridLineWidth);
        Canvas.Line({rect.Left, rect.Bottom}, {rect.Right + GridLineWidth, rect.Bottom}, GridLineColor, GridLineWidth);
      }
    }
  for (int i = 0; i < merges_.Count(); ++i) merges_.Get(i)->Paint(Canvas);
  overlay_.Paint(Canvas, client, RightToLeft);
}

void TMarluxStringGrid::PaintCell(TGridCanvas& Canvas, int ACol, int ARow, const TRect& Rect, bool ForExport) {
  TMarluxGridCol* col = GetColObject(ACol);
  TMarluxGridRow* row = GetRowObject(ARow);
  TMarluxGridCell* cell = GetCellObj(ACol, ARow);
  if (!col || !row || !cell) return;
  TGridFont font = Font;
  TColor back;
  bool fixed = ARow < fixed_rows_ || ACol < fixed_cols_;
  if (fixed) {
    back = ResolveThemeColor(ResolveGridColor(2, FixedColor));
    font.Color = ResolveGridFontColor(2, clDefault);
    font.Bold = true;
  } else {
    bool current_row = ARow == row_ && !ForExport;
    int number = row->IsChildRow() && row->ParentRow() ? row->ParentRow()->VisibleNum : row->VisibleNum;
    bool alternate = !UseOneColorForRows && number % 2 == 0;
    back = row->Color() != clDefault
               ? row->Color()
               : (alternate ? ResolveGridColor(1, SecoundRowColor) : ResolveGridColor(0, FirstRowColor));
    font.Color = cell->FontColor() != clDefault  ? cell->FontColor()
                 : row->FontColor() != clDefault ? row->FontColor()
                                                 : ResolveGridFontColor(0, clDefault);
    bool tint = FoucsedRowColor != clNone;
    if (current_row && tint && FoucsedRowColor != clDefault) back = ResolveGridColor(4, FoucsedRowColor);
    back = ResolveThemeColor(back);
    if (current_row && FoucsedRowColor == clDefault) back = DarkenColor(back, 85);
    if (TMarluxGridLegend* legend = row->Legend()) {
      back = legend->Color() != clDefault ? ResolveThemeColor(legend->Color()) : back;
      if (legend->Font.Color != clDefault) font.Color = legend->Font.Color;
      font.Bold = legend->Font.Bold;
    }
    if (cell->Color() != clDefault) back = ResolveThemeColor(cell->Color());
    font.Bold = font.Bold || cell->FontBold();
    font.Underline = cell->FontUnderLine();
    if (row->Selected()) {
      back = ResolveThemeColor(ResolveGridColor(3, SelectedRowColor));
      font.Color = ContrastFontColor(font.Color, back, back);
    }
    if (current_row && ACol == col_ && tint) {
      back = DarkenColor(back, 85);
      font.Bold = true;
    }
  }
  Canvas.FillRect(Rect, back);
  if (OnSetCellFont) OnSetCellFont(ACol, ARow, font);
  bool handled = false;
  if (!fixed) col->DrawCellContent(Canvas, Rect, handled, ARow);
  if (!handled) {
    Canvas.SetFont(font);
    DrawCellText(Canvas, ACol, ARow, cell->DisplayValue(), Rect, ForExport);
  }
  if (fixed_rows_ > 0 && ARow == fixed_rows_ - 1) col_header_.DrawHeaderCell(Canvas, ACol, ARow, Rect);
  if (row->RowType == grtGroupFooter && row->GroupChangeFlag()) {
    row->GroupChangeFlag()->DrawFlagLine(Canvas, Rect, 0, row, col);
  } else if (row->HasChangeFlags()) {
    int position = 0;
    for (TMarluxGridChangeFlag* flag : row->ChangeFlagList()) {
      if (!flag->ShowGroupFooter) flag->DrawFlagLine(Canvas, Rect, position, row, col);
      ++position;
    }
  }
}

void TMarluxStringGrid::DrawCellText(TGridCanvas& Canvas, int ACol, int ARow, const std::string& Text,
                                     const TRect& Rect, bool ForExport) {
  TMarluxGridCol* col = GetColObject(ACol);
  TAlignment align = ColsAlignment;
  bool wrap = col && col->WrapText;
  if (col && col->TextAlign != gtaParent)
    align = col->TextAlign == gtaLeft ? taLeftJustify : col->TextAlign == gtaRight ? taRightJustify : taCenter;
  if (TMarluxGridCell* cell = CellAt(ACol, ARow); cell && cell->TextAlign() != gtaParent)
    align = cell->TextAlign() == gtaLeft ? taLeftJustify : cell->TextAlign() == gtaRight ? taRightJustify : taCenter;
  std::string text = Text;
  if (OnTextDraw) OnTextDraw(*this, ACol, ARow, text, align, wrap);
  if (ARow < fixed_rows_) align = taCenter;
  if (text.empty()) return;
  int margin = col && col->TextMargin > 0 ? col->TextMargin : TextMargin;
  TRect box{Rect.Left + margin, Rect.Top, Rect.Right - margin, Rect.Bottom};
  bool wrapped = wrap || (ARow < fixed_rows_ && WordWarpTitle);
  bool rtl = RightToLeft && !ForExport;
  int height = Canvas.DrawText(text, box, align, wrapped, true, rtl);
  box.Top = std::max(Rect.Top + 1, Rect.Top + (Rect.Height() - height) / 2);
  Canvas.DrawText(text, box, align, wrapped, false, rtl);
}

TGridCoord TMarluxStringGrid::MouseCoord(int X, int Y) const {
  auto find = [&](int pos, int count, int fixed, int first, auto size_of) {
    int at = 0;
    for (int i = 0; i < count; ++i) {
      if (i >= fixed && i < first) continue;
      int size = std::max(0, size_of(i));
      if (pos >= at && pos < at + size) return i;
      at += size + GridLineWidth;
    }
    return -1;
  };
  return {find(X, ColCount(), fixed_cols_, std::max(LeftCol, fixed_cols_), [&](int i) { return GetColWidths(i); }),
          find(Y, RowCount(), fixed_rows_, std::max(TopRow, fixed_rows_), [&](int i) { return GetRowHeights(i); })};
}

}  // namespace quenda
