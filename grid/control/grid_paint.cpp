// Painting the grid onto a canvas: the cells in view (fixed cells, alternating rows, the current
// and selected rows, legends, cell colours, the column's own drawing such as pictures, the
// text), then the merged areas and the overlay. Client coordinates; the widget supplies the
// canvas and the client size.
#include <string_view>
#include <utility>

#include "grid/control/change_flags.h"
#include "grid/control/grid_canvas.h"
#include "grid/control/grid_colors.h"
#include "grid/control/grid_extension.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_icons.h"
#include "grid/control/grid_rects.h"
#include "grid/control/merge_cells.h"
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
    pos += GridLineExtent(size_of(i), line);
  }
  for (int i = std::max(first, fixed); i < count && pos < client; ++i) {
    out.push_back(i);
    pos += GridLineExtent(size_of(i), line);
  }
  return out;
}

bool IsSystemColor(TColor c) { return (static_cast<uint32_t>(c) & 0xFF000000u) == 0xFF000000u; }

// Up to three dots at the bottom of a cell whose text did not fit, where its text ends: from the
// right edge inwards, mirrored in a right-to-left grid on screen; its copied picture has them
// from 18 pixels in from the left.
void DrawRemainDots(TGridCanvas& Canvas, const TRect& Rect, TColor Color, bool Mirrored, bool ExportRtl) {
  int width = Rect.Width();
  int count = (width > 5) + (width > 12) + (width > 17);
  for (int i = 0; i < count; ++i) {
    int right = ExportRtl ? Rect.Left + 18 - i * 5 : Mirrored ? Rect.Left + 8 + i * 5 : Rect.Right - 2 - i * 5;
    TRect dot{right - 6, Rect.Bottom - 8, right, Rect.Bottom - 2};
    std::vector<TPoint> octagon{{dot.Left + 2, dot.Top},     {dot.Right - 2, dot.Top},    {dot.Right, dot.Top + 2},
                                {dot.Right, dot.Bottom - 2}, {dot.Right - 2, dot.Bottom}, {dot.Left + 2, dot.Bottom},
                                {dot.Left, dot.Bottom - 2},  {dot.Left, dot.Top + 2}};
    Canvas.FillPolygon(octagon, Color);
    octagon.push_back(octagon.front());
    Canvas.Polyline(octagon, DarkenColor(Color, 70), 1);
  }
}

void Outline(TGridCanvas& Canvas, const TRect& r, TColor color, int width) {
  Canvas.Polyline({{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}, {r.Left, r.Top}}, color,
                  width);
}


TAlignment Swapped(TAlignment a) {
  return a == taCenter ? a : a == taLeftJustify ? taRightJustify : taLeftJustify;
}

TAlignment OfTextAlign(TGridTextAlignment a) {
  return a == gtaLeft ? taLeftJustify : a == gtaRight ? taRightJustify : taCenter;
}

bool IsNumberColumn(const TMarluxGridCol* col) {
  return col && (col->DataType() == dtInteger || col->DataType() == dtFloat);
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
      if (MarluxDefualtDraw && !OnDrawCell) PaintTreeCell(Canvas, c, r, rect);
      else HostDrawCell(Canvas, c, r, rect);
      if (GridLineWidth > 0) {
        // The line after a column stands on its far side: at the left in a right-to-left grid.
        const int x = RightToLeft ? rect.Left - GridLineWidth : rect.Right;
        Canvas.Line({x, rect.Top}, {x, rect.Bottom + GridLineWidth}, GridLineColor, GridLineWidth);
        Canvas.Line({std::min(x, rect.Left), rect.Bottom}, {std::max(x, rect.Right) + GridLineWidth, rect.Bottom},
                    GridLineColor, GridLineWidth);
      }
    }
  for (int i = 0; i < merges_.Count(); ++i) merges_.Get(i)->Paint(Canvas);
  DrawGreenFrame(Canvas);
  // Rows whose wrapped texts need more room grow after the paint (the next paint shows them); they
  // never shrink here, so that a wrapped text does not fight a picture column over the height.
  std::set<int> fit = std::move(rows_to_fit_);
  rows_to_fit_.clear();
  bool grown = false;
  for (int r : fit) {
    Canvas.SetFont(Font);
    int need = CalcRowHeight(Canvas, r);
    if (need > GetRowHeights(r)) {
      row_heights_[static_cast<size_t>(r)] = NarrowRowHeight(need);
      grown = true;
    }
  }
  if (grown) Invalidate();
  if (std::exchange(row_num_widened_, false)) TopLeftChanged();  // the sticky layout with the new width
  overlay_.Paint(Canvas, client, RightToLeft);
}

// A grid shown as a tree paints a cell's content in the room its level leaves, then the tree's
// bars and icon in the indent.
void TMarluxStringGrid::PaintTreeCell(TGridCanvas& Canvas, int ACol, int ARow, const TRect& Rect) {
  const TGridTreeHooks& tree = GridTreeHooks();
  TMarluxGridRow* row = GetRowObject(ARow);
  if (!IsShowByTree || !row || ARow < fixed_rows_ || !tree.ResolveIdent || !tree.DrawIdent) {
    PaintCell(Canvas, ACol, ARow, Rect, false);
    return;
  }
  TRect inner = Rect;
  tree.ResolveIdent(row, ARow, ACol, inner);
  if (inner != Rect) Canvas.FillRect(Rect, ResolveThemeColor(ResolveGridColor(0, FirstRowColor)));
  PaintCell(Canvas, ACol, ARow, inner, false);
  tree.DrawIdent(row, ARow, ACol, Rect, inner, Canvas);
}

// The plain drawing of a string grid: background and text, then the host's handler.
void TMarluxStringGrid::HostDrawCell(TGridCanvas& Canvas, int ACol, int ARow, const TRect& Rect) {
  if (GetColWidths(ACol) < 0 || GetRowHeights(ARow) < 0) return;
  const bool fixed = ACol < fixed_cols_ || ARow < fixed_rows_;
  Canvas.FillRect(Rect, ResolveThemeColor(fixed ? FixedColor : clWindow));
  Canvas.SetFont(Font);
  Canvas.DrawText(GetCells(ACol, ARow), {Rect.Left + 2, Rect.Top + 2, Rect.Right - 2, Rect.Bottom}, taLeftJustify,
                  false, false, RightToLeft);
  if (OnDrawCell) OnDrawCell(*this, Canvas, ACol, ARow, Rect);
}

void TMarluxStringGrid::DrawGreenFrame(TGridCanvas& Canvas) {
  TRect kept = green_rect_;
  green_rect_ = {};
  bool editing = View && View->EditorMode();
  int visible = 0;
  for (int c = fixed_cols_; c < ColCount(); ++c) visible += GetColWidths(c) > 0;
  if (Options.Contains(goRowSelect) || editing || !DrawGreenSelectedCell || visible < 2 || kept.Width() <= 0 ||
      selection_->ListsCount() > 1)
    return;
  constexpr TColor kGreen = 0x008000;
  if (SerializerRectDown) detail_grid_paint::Outline(Canvas, {kept.Left - 1, kept.Top - 1, kept.Right + 1, kept.Bottom + 1}, kGreen, 2);
  TRect frame = kept;
  if (TMarluxMergeCells* m = GetCellMergeObj(col_, row_)) {
    frame = CellsRect(m->Cells().Left, m->Cells().Top, m->Cells().Right, m->Cells().Bottom);
  } else if (selection_->Count() > 1) {
    TRect a = CellRect(selection_->MinCoord().X, selection_->MinCoord().Y);
    TRect b = CellRect(selection_->MaxCoord().X, selection_->MaxCoord().Y);
    // Corners scrolled out of view are pushed far out, so that only the visible sides show;
    // the first column stands at the right in a right-to-left grid.
    const int start = RightToLeft ? 10000 : -10000;
    if (a.Width() <= 0) (RightToLeft ? a.Right : a.Left) = start, a.Top = -10000;
    if (b.Width() <= 0) (RightToLeft ? b.Left : b.Right) = -start, b.Bottom = 10000;
    frame = RightToLeft ? TRect{b.Left, a.Top, a.Right, b.Bottom} : TRect{a.Left, a.Top, b.Right, b.Bottom};
  }
  if (frame.Width() <= 0) return;
  frame = {frame.Left - 1, frame.Top - 1, frame.Right + 1, frame.Bottom + 1};
  detail_grid_paint::Outline(Canvas, frame, kGreen, 2);
  if (serializer_ && CheckAdvanceOptions(gaoSerilizerRect)) serializer_->DoDraw(Canvas, frame);
  green_count_ = selection_->Count();
}


void TMarluxStringGrid::PaintCell(TGridCanvas& Canvas, int ACol, int ARow, const TRect& Rect, bool ForExport) {
  TMarluxGridCol* col = GetColObject(ACol);
  TMarluxGridRow* row = GetRowObject(ARow);
  TMarluxGridCell* cell = GetCellObj(ACol, ARow);
  if (!col || !row || !cell) return;
  if (ACol == row_num_col_ && !left_sticky_.empty() && !painting_sticky_) {
    // Sticky columns scrolled out of view are drawn inside the row-number cell, after its number.
    // They follow the number in reading order: to its left in a right-to-left grid.
    painting_sticky_ = true;
    const bool rtl = RightToLeft && !ForExport;
    auto part = [&](int from, int width) {
      return rtl ? TRect{Rect.Right - from - width, Rect.Top, Rect.Right - from, Rect.Bottom}
                 : TRect{Rect.Left + from, Rect.Top, Rect.Left + from + width, Rect.Bottom};
    };
    PaintCell(Canvas, ACol, ARow, part(0, RowNumWidth), ForExport);
    int x = RowNumWidth;
    for (TMarluxGridCol* sticky : left_sticky_) {
      int w = std::max(0, GetColWidths(sticky->ColIndex()));
      PaintCell(Canvas, sticky->ColIndex(), ARow, part(x, w), ForExport);
      x += w;
    }
    painting_sticky_ = false;
    return;
  }
  TGridFont font = Font;
  TColor back;
  bool fixed = ARow < fixed_rows_ || ACol < fixed_cols_ || painting_sticky_;
  bool hover = HotHoverSelection && !ForExport;
  const bool fixed_look = fixed || UseFixedColorForAll;
  if (fixed_look) {
    back = ResolveThemeColor(ResolveGridColor(2, FixedColor));
    font.Color = ResolveGridFontColor(2, clDefault);
    if (hover && ((MouseOverCol == ACol && MouseOverCol >= fixed_cols_) ||
                  (MouseOverRow == ARow && MouseOverRow >= fixed_rows_))) {
      back = DarkenColor(HotHoverSelectionColor, 65);
      font.Color = clWhite;
    }
    font.Bold = true;
  } else {
    font.Bold = cell->FontBold();
    font.Underline = cell->FontUnderLine();
    bool current_row = ARow == row_ && !ForExport && !hover;
    bool tint = FoucsedRowColor != clNone;
    if (row->IsChildRow()) {
      back = GroupOptions.ChildsRowsColor;
    } else {
      int number = row->VisibleNum;
      bool alternate = !UseOneColorForRows && number % 2 == 0;
      back = row->Color() != clDefault ? row->Color()
             : alternate && (!hover || ForExport) ? ResolveGridColor(1, SecoundRowColor)
                                                  : ResolveGridColor(0, FirstRowColor);
    }
    font.Color = cell->FontColor() != clDefault  ? cell->FontColor()
                 : row->FontColor() != clDefault ? row->FontColor()
                                                 : ResolveGridFontColor(0, clDefault);
    bool own_focus_colour = tint && FoucsedRowColor != clDefault;
    if (current_row && own_focus_colour) {
      back = ResolveGridColor(4, FoucsedRowColor);
      font.Color = ResolveGridFontColor(4, clDefault);
    }
    back = ResolveThemeColor(back);
    bool darkened_row = current_row && FoucsedRowColor == clDefault;
    if (darkened_row) back = DarkenColor(back, 85);
    // The row's legend, else the column's, with its value conditions, font size and focused
    // colour, as the HTML copy writes it; a legend without a font colour keeps the text readable.
    const TColor own_font = font.Color;
    if (ApplyCellLegend(ACol, ARow, font.Size, font.Bold, font.Color, back, true)) {
      font.Color = ContrastFontColor(font.Color == clNone ? own_font : font.Color, back, back);
      if (darkened_row) back = DarkenColor(back, 85);
    }
    if (cell->Color() != clDefault && !hover) {
      back = ResolveThemeColor(cell->Color());
      if (darkened_row) back = DarkenColor(back, 80);
    }
    if (hover) {
      if (ACol == MouseOverCol && ARow == MouseOverRow)
        back = HotHoverSelectionColor;
      else if (ACol == MouseOverCol || ARow == MouseOverRow)
        back = DarkenColor(HotHoverSelectionColor, 90);
    }
    if (cut_selection_ && cut_selection_->IsContainCell(ACol, ARow)) {
      back = 0x5D5D5D;
      font.Color = clWhite;
      font.Italic = true;
    }
    if (row->Selected()) {
      back = ResolveThemeColor(ResolveGridColor(3, SelectedRowColor));
      font.Color = ContrastFontColor(font.Color, back, back);
    }
    if (!ForExport && tint && !hover) {
      bool whole_rows = Options.Contains(goRowSelect);
      bool is_current = whole_rows ? ARow == row_ : (ARow == row_ && ACol == col_);
      bool in_selection = !SerializerRectDown && selection_->Count() > 1 && selection_->IsContainCell(ACol, ARow);
      if (is_current || in_selection) {
        if (detail_grid_paint::IsSystemColor(back)) back = ResolveThemeColor(FoucsedRowColor);
        back = DarkenColor(back, is_current ? 85 : 90);
        font.Bold = true;
        if (is_current && ACol == col_) green_rect_ = Rect;
      }
    }
  }
  if (ACol == GroupNumCol && ARow >= fixed_rows_) {
    PaintGroupCell(Canvas, ACol, ARow, Rect, font);
    return;
  }
  Canvas.FillRect(Rect, back);
  if (OnSetCellFont) OnSetCellFont(ACol, ARow, font);
  // Whatever chose the colours, the text stays readable on the cell's background.
  font.Color = ContrastFontColor(font.Color, back, back);
  bool handled = false;
  if (!fixed_look && col->ShowProgress) egrid_->DrawCellProgressOn(Canvas, col, row, Rect);
  if (!fixed_look) col->DrawCellContent(Canvas, Rect, handled, ARow);
  std::string display = cell->DisplayValue();
  bool check_box = !fixed && (col->DataType() == dtBoolean || col->DataType() == dtMultiState);
  // A child row in the fixed look shows no text: its parent row carries it.
  const bool no_text = fixed_look && row->IsChildRow();
  if (!handled && !check_box && !no_text) {
    switch (cell->FontSize()) {
      case fsSmall: font.Size -= 1; break;
      case fsLarge: font.Size += 2; break;
      case fsLargest: font.Size += 4; break;
      default: break;
    }
    Canvas.SetFont(font);
    DrawCellText(Canvas, ACol, ARow, display, Rect, ForExport);
  }
  if (check_box) {
    const TGridBitmap* bmp = nullptr;
    if (col->DataType() == dtBoolean) {
      bool value = cell->AsBoolean();
      bmp = GridIcon(value ? (col->BooleanTrueDrawIcon ? col->BooleanTrueIcon : pngNone)
                           : (col->BooleanFalseDrawIcon ? col->BooleanFalseIcon : pngNone),
                     24);
      // The host may give the cell a picture of its own.
      if (OnDrawBooleanCell) OnDrawBooleanCell(*this, ACol, ARow, value, bmp);
    } else {
      TColMultiState state = cell->AsMultiState();
      bmp = GridIcon(state == msOk ? col->MultiStateOkIcon : state == msCancel ? col->MultiStateCancelIcon : pngNone, 24);
    }
    if (bmp && !bmp->Empty()) {
      int x = Rect.Left + (Rect.Width() - bmp->Width) / 2, y = Rect.Top + (Rect.Height() - bmp->Height) / 2;
      Canvas.DrawBitmap({x, y, x + bmp->Width, y + bmp->Height}, *bmp);
    }
  }
  if (GroupOptions.DrawChildsRect && row->IsChildRow()) DrawChildFrame(Canvas, ACol, ARow, Rect);
  egrid_->DrawCellOn(Canvas, ACol, ARow, Rect);
  if (ShowChangeFlag && !fixed) egrid_->DrawCellFlagOn(Canvas, ACol, ARow, Rect);
  if (OnAdvanceDrawCell) OnAdvanceDrawCell(*this, Canvas, ACol, ARow, Rect);
  if (!display.empty() && IsTextCut(ACol, ARow))
    detail_grid_paint::DrawRemainDots(Canvas, Rect, RemainElippsColor, RightToLeft && !ForExport,
                                      RightToLeft && ForExport);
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
  using namespace detail_grid_paint;
  TMarluxGridCol* col = GetColObject(ACol);
  TMarluxGridCell* cell = CellAt(ACol, ARow);
  const bool number = IsNumberColumn(col) && ARow >= fixed_rows_;
  // The cell's alignment, else its column's, else the grid's; a set side names where texts are
  // read from (left) or end (right).
  TAlignment align = ColsAlignment;
  if (cell && cell->TextAlign() != gtaParent)
    align = OfTextAlign(cell->TextAlign());
  else if (col && col->TextAlign != gtaParent)
    align = OfTextAlign(col->TextAlign);
  bool wrap = col && col->WrapText;
  std::string text = Text;
  if (OnTextDraw) OnTextDraw(*this, ACol, ARow, text, align, wrap);
  if (ForExport && RightToLeft && align != taCenter) align = Swapped(align);
  if (ARow < fixed_rows_ || ACol < fixed_cols_) align = taCenter;
  text_cut_.erase(CutKey(ACol, ARow));
  if (text.empty()) return;
  // A row number stands centred in the whole cell: a wider one widens the row-number column to it.
  const bool row_number = ACol == row_num_col_ && ARow >= fixed_rows_;
  int margin = row_number ? 0 : col && col->TextMargin > 0 ? col->TextMargin : TextMargin;
  int pad_left = cell ? cell->IconsWidth(isLeft) : 0, pad_right = cell ? cell->IconsWidth(isRight) : 0;
  // A group row of a tree keeps room for its open or closed icon where its text starts.
  if (IsShowByTree && GridTreeHooks().TextOffset && !ForExport)
    (RightToLeft ? pad_right : pad_left) += GridTreeHooks().TextOffset(*this, ACol, ARow);
  TRect box{Rect.Left + margin + pad_left, Rect.Top, Rect.Right - margin - pad_right, Rect.Bottom};
  bool wrapped = wrap || (ARow < fixed_rows_ && WordWarpTitle);
  // Numbers are one left-to-right run, so that a minus sign stays before the digits; the side
  // they stand at is kept by mirroring the alignment the painter would mirror.
  bool rtl = RightToLeft && !ForExport;
  if (rtl && (number || TextReadsAsNumber(text))) {
    align = Swapped(align);
    rtl = false;
  }
  const int text_width = Canvas.TextWidth(text);
  bool cut = !wrapped && text_width > box.Width();
  if (cut) {
    text_cut_.insert(CutKey(ACol, ARow));
    RemainElippsColor = 0x2D2DFD;  // red dots; a search hit beyond the visible part turns them
    if (row_number && !ForExport) {
      RowNumWidth = std::max(RowNumWidth, text_width + 5);
      row_num_widened_ = true;  // laid out again once the paint ends
    }
  }
  if (!QuickSearchText().empty() && !wrapped && ARow >= fixed_rows_) {
    int text_height = Canvas.DrawText(text, box, align, false, true, rtl);
    int top = std::max(Rect.Top + 1, Rect.Top + (Rect.Height() - text_height) / 2);
    for (const TRect& hit : QuickSearchRects(ACol, ARow, text, box.Left, box.Right, top, text_height))
      Canvas.FillRect(hit, QuickSearchColor);
  }
  // A cut text shows its beginning, ended by an ellipsis.
  if (cut) text = Canvas.ElidedText(text, box.Width());
  if (ARow < fixed_rows_ && wrapped) box = {box.Left + 4 - margin, box.Top, box.Right - 4 + margin, box.Bottom - 1};
  if (wrapped && cell) {
    // Room for the second text: a text at the bottom raises the bottom, one at the top lowers the top.
    int offset = egrid_->CalcSecoundTextHeightOffset(cell);
    if (offset < 0)
      box.Bottom += offset;
    else
      box.Top += offset;
  }
  int height = Canvas.DrawText(text, box, align, wrapped, true, rtl);
  box.Top = std::max(Rect.Top + 1, Rect.Top + (Rect.Height() - height) / 2);
  Canvas.DrawText(text, box, align, wrapped, false, rtl);
  if (wrapped && !ForExport) rows_to_fit_.insert(ARow);
}

void TMarluxStringGrid::PaintGroupCell(TGridCanvas& Canvas, int ACol, int ARow, const TRect& Rect, TGridFont Font) {
  TMarluxGridRow* row = GetRowObject(ARow);
  Canvas.FillRect(Rect, ResolveThemeColor(ResolveGridColor(2, FixedColor)));
  Canvas.SetFont(Font);
  DrawCellText(Canvas, ACol, ARow, GetDisplayCell(ACol, ARow), Rect, false);
  const TGridImage* image = nullptr;
  if (row->RowType == grtParent) image = row->ExpandRows ? &GroupOptions.CloppseImage : &GroupOptions.ExpandImage;
  if (row->RowType == grtChild || row->RowType == grtFirstChild) image = &GroupOptions.ChildImage;
  if (row->RowType == grtLastChild) image = &GroupOptions.LastChildImage;
  if (!image || image->Empty()) return;
  TGridBitmap bmp{image->Width, image->Height, image->Pixels};
  int x = Rect.Left + (Rect.Width() - image->Width) / 2, y = Rect.Top + (Rect.Height() - image->Height) / 2;
  Canvas.DrawBitmap({x, y, x + image->Width, y + image->Height}, bmp);
}

void TMarluxStringGrid::DrawChildFrame(TGridCanvas& Canvas, int ACol, int ARow, const TRect& Rect) {
  TMarluxGridRow* row = GetRowObject(ARow);
  TColor c = GroupOptions.ChildsRectColor;
  int first = GetFirstVisibleCol(std::max(fixed_cols_, GroupNumCol + 1), -1), last = GetLastVisibleCol(0);
  const int start_x = RightToLeft ? Rect.Right - 1 : Rect.Left + 1, end_x = RightToLeft ? Rect.Left + 1 : Rect.Right - 1;
  if (ACol == first) Canvas.Line({start_x, Rect.Top}, {start_x, Rect.Bottom}, c, 2);
  if (ACol == last) Canvas.Line({end_x, Rect.Top}, {end_x, Rect.Bottom}, c, 2);
  TMarluxGridRow* parent = row->ParentRow();
  bool only = parent && parent->ChildRows().size() == 1;
  if (row->RowType == grtFirstChild || only) Canvas.Line({Rect.Left, Rect.Top + 1}, {Rect.Right, Rect.Top + 1}, c, 2);
  if (row->RowType == grtLastChild || only) Canvas.Line({Rect.Left, Rect.Bottom - 1}, {Rect.Right, Rect.Bottom - 1}, c, 2);
}

int TMarluxStringGrid::CalcRowHeight(TGridCanvas& Canvas, int ARow) {
  int need = DefaultRowHeight;
  for (int c = 0; c < ColCount(); ++c) {
    TMarluxGridCol* col = GetColObject(c);
    int width = GetColWidths(c);
    if (!col || width <= 10) continue;
    std::string text = GetDisplayCell(c, ARow);
    int h = 0;
    if (col->WrapText || ARow < fixed_rows_) {
      int margin = col->TextMargin > 0 ? col->TextMargin : TextMargin;
      TMarluxGridCell* cell = CellAt(c, ARow);
      int pads = cell ? cell->IconsWidth(isLeft) + cell->IconsWidth(isRight) : 0;
      int box = std::max(9, width - 2 * margin - pads);
      h = text.empty() ? 0 : Canvas.DrawText(text, {0, 0, box, 10000}, taLeftJustify, true, true, false) + 9;
    } else if (!text.empty()) {
      h = Canvas.DrawText(text, {0, 0, 100000, 10000}, taLeftJustify, false, true, false);
    }
    int second = egrid_->CalcSecoundTextHeight(CellAt(c, ARow));
    if (second > 0) h += second + 2;
    need = std::max(need, h);
  }
  return need;
}

TGridCoord TMarluxStringGrid::MouseCoord(int X, int Y) const {
  auto find = [&](int pos, int count, int fixed, int first, auto size_of) {
    int at = 0;
    for (int i = 0; i < count; ++i) {
      if (i >= fixed && i < first) continue;
      int size = std::max(0, size_of(i));
      if (pos >= at && pos < at + size) return i;
      at += GridLineExtent(size, GridLineWidth);
    }
    return -1;
  };
  if (RightToLeft && ClientWidth > 0) X = ClientWidth - 1 - X;
  return {find(X, ColCount(), fixed_cols_, std::max(LeftCol, fixed_cols_), [&](int i) { return GetColWidths(i); }),
          find(Y, RowCount(), fixed_rows_, std::max(TopRow, fixed_rows_), [&](int i) { return GetRowHeights(i); })};
}

}  // namespace quenda
