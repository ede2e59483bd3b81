/*
 * Draws the extras of a grid cell (icons, second text, gradient line, progress bar, change flag)
 * and runs the grid's interactive helpers: popups, row check boxes, wait caption, auto-scroll and
 * sort keeping. The grid calls in with its events, and popups, captions and the fallback progress
 * bar go out through optional Host callbacks, tested before use. Between events the code remembers
 * cells as coordinates. The mouse-over handlers choose the watched and hint cells, and MouseMove
 * then opens their popups. Range selection runs DoUpdateSelection repeatedly and DoEndSelection
 * once to settle it.
 */
#include "grid/control/grid_extension.h"

#include <algorithm>
#include <cmath>

#include "grid/control/cell_icons.h"
#include "grid/control/change_flags.h"
#include "grid/control/grid_canvas.h"
#include "grid/control/grid_cell.h"
#include "grid/control/grid_colors.h"
#include "grid/control/grid_icons.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"

namespace quenda {

// ---- caption changer -------------------------------------------------------------------------------

std::string TFormCaptionChanger::Tick() {
  // Steps the animation by one dot and returns the whole caption. The dots are padded to seven
  // characters so the caption keeps its length: with two dots, "Report" comes out as five spaces,
  // "..", a space and "Report".
  ++dot_count_;
  std::string dots(static_cast<size_t>(dot_count_), '.');
  bool after = on_tab_sheet_;
  for (unsigned char c : orginal_) {
    // A byte outside these ranges, such as any byte of a non-ASCII UTF-8 letter, moves the dots
    // behind the caption. A form on a tab sheet has them there from the start.
    bool latin = (c >= ' ' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z');
    if (!latin) after = true;
  }
  if (dot_count_ <= 6) {
    std::string pad(static_cast<size_t>(7 - dot_count_), ' ');
    dots = after ? dots + pad : pad + dots;
  }
  // Reset after the string is built, so five dots are still shown and the next tick starts again
  // with one.
  if (dot_count_ > 4) dot_count_ = 0;
  return after ? orginal_ + " " + dots : dots + " " + orginal_;
}

// ---- extension -------------------------------------------------------------------------------------

exMarluxStringGrid1::exMarluxStringGrid1(TMarluxStringGrid* Owner) : exMarluxStringGrid(Owner) {}

exMarluxStringGrid1::~exMarluxStringGrid1() = default;

// Remembered coordinates may lie outside the grid by the time they are used, because rows or
// columns can go away between events. Those, and the negative ones that mean no cell, give null.
TMarluxGridCell* exMarluxStringGrid1::CellAt(TGridCoord At) const {
  TMarluxStringGrid& g = *Grid();
  if (At.X < 0 || At.Y < 0 || At.X >= g.ColCount() || At.Y >= g.RowCount()) return nullptr;
  return g.GetCellObj(At.X, At.Y);
}

void exMarluxStringGrid1::DrawCellOn(TGridCanvas& Canvas, int ACol, int ARow, const TRect& ARect) {
  TMarluxStringGrid& g = *Grid();
  TMarluxGridCell* cell = g.GetCellObj(ACol, ARow);
  if (!cell) return;
  // Icons: left ones from the left edge, right ones from the right edge, a top one centred.
  if (TMarluxGridCellIcons* icons = cell->Icons()) {
    int used_left = 0, used_right = 0;
    int raise = 0;
    // A second text at the bottom left or right takes room there, so side icons move up by half
    // its height. A top icon ignores this.
    if (!cell->SecondText().empty() &&
        (cell->SecondTextPos() == stpBottomLeft || cell->SecondTextPos() == stpBottomRight))
      raise = CalcSecoundTextHeight(cell) / 2;
    for (int i = 0; i < icons->Count(); ++i) {
      const TMarluxGridCellIcon& icon = (*icons)[i];
      // A skipped icon takes no room. One that passes here still advances used_left or used_right
      // even if GridIcon finds no bitmap.
      if (icon.Status == isNone || icon.IconType == pngNone) continue;
      int size = icon.GetSizeInt();
      int top = ARect.Top + static_cast<int>((ARect.Height() - size) / 2.0) - raise;
      int x = 0;
      if (icon.Status == isLeft) {
        // Icons of one side stack inwards: with Left at 0, two 16-pixel icons stand at x = 3 and x
        // = 20.
        x = ARect.Left + used_left + 3;
        used_left += size + 1;
      } else if (icon.Status == isRight) {
        x = ARect.Right - size - used_right - 3;
        used_right += size + 1;
      } else {
        x = ARect.Left + (std::abs(ARect.Right - ARect.Left) - size) / 2;
        top = ARect.Top + 2;
      }
      if (const TGridBitmap* bmp = GridIcon(icon.IconType, size)) Canvas.DrawBitmap({x, top, x + size, top + size}, *bmp);
    }
  }
  if (!cell->SecondText().empty() && cell->GetSecoundTextPos() != stpHide) DrawSecondText(Canvas, *cell, ARect);
  // A one-pixel gradient along the bottom.
  TColor c1 = cell->GradientBottomLineColor1();
  if (c1 != clDefault) {
    TColor c2 = cell->GradientBottomLineColor2() == clDefault ? clWhite : cell->GradientBottomLineColor2();
    // System colours are negative values, so they must become plain RGB before their red, green
    // and blue bytes are taken apart.
    c1 = ColorToRGB(c1);
    c2 = ColorToRGB(c2);
    // The line ends 10 pixels short of the cell's width. In a cell of 10 pixels or less the loop
    // does not run, so mix does not divide by zero.
    int n = ARect.Width() - 10;
    for (int i = 0; i < n; ++i) {
      // Linear step from a to b, rounded up: from 0 to 255 over 100 pixels, pixel 50 gets 128.
      // Pixel 0 has exactly the first colour.
      auto mix = [&](int a, int b) { return a + static_cast<int>(std::ceil((b - a) / static_cast<double>(n) * i)); };
      TColor c = static_cast<TColor>(mix(ColorRed(c1), ColorRed(c2)) | (mix(ColorGreen(c1), ColorGreen(c2)) << 8) |
                                     (mix(ColorBlue(c1), ColorBlue(c2)) << 16));
      Canvas.FillRect({ARect.Left + i, ARect.Bottom - 1, ARect.Left + i + 1, ARect.Bottom}, c);
    }
  }
}

// Wrapped text is laid out in a box by alignment. Unwrapped text is measured and placed by its
// left corner, then clipped to the cell.
void exMarluxStringGrid1::DrawSecondText(TGridCanvas& Canvas, TMarluxGridCell& Cell, const TRect& ARect) {
  TMarluxStringGrid& g = *Grid();
  TGridFont font = g.SecoundTextFont;
  TGridSecondTextPos pos = Cell.GetSecoundTextPos();
  bool current = Cell.Row() == g.Row() && (Cell.Col() == g.Col() || g.Options.Contains(goRowSelect));
  TMarluxGridCol* col = Cell.ColObj();
  bool wrapped = col && col->SecoundTextWarped();
  // Grey text would be hard to read on the focused cell or row, so it turns white there. Another
  // font colour is kept.
  if (current && font.Color == clGray && (wrapped || g.FoucsedRowColor != clNone)) font.Color = clWhite;
  Canvas.SetFont(font);
  const std::string& text = Cell.SecondText();
  if (wrapped) {
    TAlignment align = pos == stpTopCenter || pos == stpBottomCenter ? taCenter
                       : pos == stpTopLeft || pos == stpBottomLeft   ? taLeftJustify
                                                                     : taRightJustify;
    bool top = pos == stpTopLeft || pos == stpTopRight || pos == stpTopCenter;
    // The box is 2 pixels in from both sides, which is the column width minus 4 that
    // CalcSecoundTextHeight wraps at. If one changes, the other must too, or the measured height
    // will not fit the drawn lines.
    TRect box{ARect.Left + 2, top ? ARect.Top + 1 : ARect.Bottom - CalcSecoundTextHeight(&Cell) - 1, ARect.Right - 2,
              ARect.Bottom};
    Canvas.DrawText(text, box, align, true, false, g.RightToLeft);
    return;
  }
  int h = CalcSecoundTextHeight(&Cell), w = Canvas.TextWidth(text);
  // A changed cell moves the text 5 pixels in from its side. In a cell from 0 to 100, a right-hand
  // text 30 wide starts at 67, or at 62 with the change flag.
  int m = Cell.OrginalValue() != "~" && g.ShowChangeFlag ? 5 : 0;
  int x = ARect.Left + m + 1, y = ARect.Top;
  switch (pos) {
    case stpTopRight: x = ARect.Right - w - m - 3; break;
    case stpBottomLeft: y = ARect.Bottom - h; break;
    case stpBottomRight: x = ARect.Right - w - m - 3, y = ARect.Bottom - h; break;
    case stpTopCenter: x = ARect.Left + (std::abs(ARect.Width()) - w) / 2; break;
    case stpBottomCenter: x = ARect.Left + (std::abs(ARect.Width()) - w) / 2, y = ARect.Bottom - h; break;
    default: break;
  }
  // A text wider than the cell is cut at the cell's edges where its position puts it: a text at
  // the right shows its end.
  TGridCanvasClip clip(Canvas, ARect);
  // The rectangle is widened to the text's own width so that DrawText has room for all of it; the
  // clip above does the cutting.
  Canvas.DrawText(text, {x, y, std::max(ARect.Right, x + w), ARect.Bottom}, taLeftJustify, false, false, false);
}

int exMarluxStringGrid1::CalcSecoundTextHeight(TMarluxGridCell* ACell) {
  if (!ACell || ACell->SecondText().empty()) return 0;
  TMarluxStringGrid& g = *Grid();
  TMarluxGridCol* col = ACell->ColObj();
  // 0 asks for an unwrapped measure, so a wrapping column passes at least 1 even when it is
  // narrower than 4 pixels.
  const int wrap = col && col->SecoundTextWarped() ? std::max(1, g.GetColWidths(ACell->Col()) - 4) : 0;
  const int measured = g.View ? g.View->TextHeight(g.SecoundTextFont, ACell->SecondText(), wrap) : 0;
  // A grid without a view to measure with takes twice the font's size for the text's height.
  return measured > 0 ? measured : g.SecoundTextFont.Size * 2;
}

// The same height with a sign: negative when the column puts second texts at the bottom, positive
// otherwise, 0 without a text. The position comes from the column here, not from the cell.
int exMarluxStringGrid1::CalcSecoundTextHeightOffset(TMarluxGridCell* ACell) {
  int h = CalcSecoundTextHeight(ACell);
  TMarluxGridCol* col = ACell ? ACell->ColObj() : nullptr;
  if (col && (col->SecondTextPos == stpBottomLeft || col->SecondTextPos == stpBottomRight ||
              col->SecondTextPos == stpBottomCenter))
    return -h;
  return h;
}

// Fills the cell from the left by the share of ProgressMaxValue: 30 of 120 in a cell 200 wide
// gives a bar of 50 pixels. A maximum of 0 means no bar and also guards the division.
void exMarluxStringGrid1::DrawCellProgressOn(TGridCanvas& Canvas, TMarluxGridCol* ColObj, TMarluxGridRow* RowObj,
                                            const TRect& ARect) {
  if (!ColObj || !RowObj) return;
  TMarluxGridCell* cell = Grid()->GetCellObj(ColObj->ColIndex(), RowObj->Row());
  if (!cell) return;
  double f = 0;
  double max = ColObj->ProgressMaxValue;
  if (max == 0) return;
  if (ColObj->ProgressValueSource == cpsCurrentCellValue) f = cell->AsFloat() / max;
  if (ColObj->ProgressValueSource == cpsConstValue) f = cell->ProgressValue() / max;
  // Written as a negation so that NaN is turned away along with zero and negative shares. A value
  // source other than the two above leaves f at 0 and ends here too.
  if (!(f > 0)) return;
  TRect bar{ARect.Left, ARect.Top, ARect.Left + static_cast<int>(f * ARect.Width()), ARect.Bottom};
  Canvas.RoundRect(bar, 2, 2, GridColorToRGB(ColObj->ProgressColor, true), 1,
                   GridColorToRGB(ColObj->ProgressColor, false));
}

void exMarluxStringGrid1::DrawCellFlagOn(TGridCanvas& Canvas, int ACol, int ARow, const TRect& ARect) {
  TMarluxStringGrid& g = *Grid();
  TMarluxGridCell* cell = g.GetCellObj(ACol, ARow);
  // "~" is the mark for a cell without an original value, so such a cell has no flag.
  if (!cell || !g.DrawChangeTriangle || cell->OrginalValue() == "~") return;
  // On the current cell the triangle moves one pixel inwards from the top and right edges.
  int in = ACol == g.Col() && ARow == g.Row() ? 1 : 0;
  int right = ARect.Right - in, top = ARect.Top + in;
  std::vector<TPoint> tri{{right - 7, top}, {right, top}, {right, top + 7}};
  constexpr TColor kTeal = 0x889600;  // #009688
  Canvas.FillPolygon(tri, kTeal);
  // The outline needs the first point again to draw its third side; the fill before it works with
  // the three corners.
  tri.push_back(tri.front());
  Canvas.Polyline(tri, DarkenColor(kTeal, 70), 1);
}

// ---- original-value and icon-hint popups -------------------------------------------------------

void exMarluxStringGrid1::MouseOverCellFlag(TMarluxGridCell* ACell) {
  // Nothing is opened here. During an update, or without a cell, the watched state stays as it is.
  TMarluxStringGrid& g = *Grid();
  if (g.IsUpdateing() || !ACell) return;
  auto close = [&] {
    if (orginal_popup_open_ && Host.CloseOrginalText) Host.CloseOrginalText();
    orginal_popup_open_ = false;
  };
  if (orginal_popup_open_) {
    // An open popup survives while the mouse stays in the watched column or the next one and at
    // most one row away, which leaves room to move towards it.
    bool near = ACell->Col() >= watched_cell_.X && ACell->Col() <= watched_cell_.X + 1 &&
                std::abs(ACell->Row() - watched_cell_.Y) <= 1;
    if (!near) close();
  }
  TGridCoord at{ACell->Col(), ACell->Row()};
  // Another changed cell closes the popup even when it is near, so that the new cell can be
  // watched below.
  if (watched_cell_.X >= 0 && !(at == watched_cell_) && ACell->OrginalValue() != "~") close();
  if (!orginal_popup_open_) {
    // A cell without an original value clears the watch, and an empty hit_triangle_ makes
    // InTriangle answer false.
    watched_cell_ = ACell->OrginalValue() != "~" ? at : TGridCoord{};
    hit_triangle_.clear();
    if (watched_cell_.X >= 0) {
      TRect r = g.CellRect(at.X, at.Y);
      if (g.RightToLeft)
        hit_triangle_ = {{r.Left, r.Top}, {r.Left + 9, r.Top}, {r.Left, r.Top + 9}};
      else
        hit_triangle_ = {{r.Right - 9, r.Top}, {r.Right, r.Top}, {r.Right, r.Top + 9}};
    }
  }
}

namespace detail_grid_extension {

// The point is inside when it lies on the same side of all three edges; a zero, meaning on an
// edge, counts as inside. For corners (91,0), (100,0), (100,9) the point (98,3) gives 27, 18 and
// 36, so it is in, while (92,8) gives 72, 72 and -63 and is out.
bool InTriangle(const std::vector<TPoint>& t, int x, int y) {
  if (t.size() != 3) return false;
  auto side = [&](TPoint a, TPoint b) {
    return static_cast<long>(b.X - a.X) * (y - a.Y) - static_cast<long>(b.Y - a.Y) * (x - a.X);
  };
  long d1 = side(t[0], t[1]), d2 = side(t[1], t[2]), d3 = side(t[2], t[0]);
  bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

}  // namespace detail_grid_extension

// Opens the popups for the cells picked by the mouse-over handlers. The open flags keep further
// moves from asking the host again.
void exMarluxStringGrid1::MouseMove(TShiftState, int X, int Y) {
  TMarluxGridCell* watched = CellAt(watched_cell_);
  if (watched && !orginal_popup_open_ && detail_grid_extension::InTriangle(hit_triangle_, X, Y)) {
    if (Host.ShowOrginalText) Host.ShowOrginalText(watched);
    orginal_popup_open_ = true;
  }
  if (TMarluxGridCell* hint = CellAt(hint_cell_); hint && !hint_popup_open_) DoShowCellIconHint(hint, 0);
}

void exMarluxStringGrid1::DoShowCellIconHint(TMarluxGridCell* ACell, int Timeout) {
  if (!ACell || !Host.ShowHintText) return;
  // A hint with a timeout is not recorded as open, so the key, selection and mouse-over handlers
  // do not close it.
  if (Timeout != 0) {
    Host.ShowHintText(ACell, Timeout);
    return;
  }
  if (hint_popup_open_ && Host.CloseHintText) Host.CloseHintText();
  Host.ShowHintText(ACell, 0);
  hint_popup_open_ = true;
  hint_popup_cell_ = {ACell->Col(), ACell->Row()};
}

void exMarluxStringGrid1::DoKeyUP(uint16_t&, TShiftState) {
  if (hint_popup_open_ && hint_popup_cell_.Y == Grid()->Row()) {
    if (Host.CloseHintText) Host.CloseHintText();
    hint_popup_open_ = false;
  }
}

void exMarluxStringGrid1::DoSelectCell(int, int ARow) {
  if (hint_popup_open_ && hint_popup_cell_.Y == ARow) {
    if (Host.CloseHintText) Host.CloseHintText();
    hint_popup_open_ = false;
  }
}

// ---- row check boxes ---------------------------------------------------------------------------

void exMarluxStringGrid1::ClearBox(TGridCoord At) {
  TMarluxStringGrid& g = *Grid();
  // Coordinates outside the row-number column are ignored, which lets callers pass any remembered
  // cell, including the empty one.
  if (At.X < 0 || At.X != g.RowNumCol() || At.Y >= g.RowCount() || At.Y < 0) return;
  TMarluxGridCell* cell = g.GetCellObj(At.X, At.Y);
  TMarluxGridRow* row = g.GetRowObject(At.Y);
  if (!cell || !row) return;
  bool data = At.Y >= g.FirstDataRow();
  // The box of a selected data row is its selection mark and stays. Boxes that merely follow the
  // mouse, and the one in the header, are removed.
  if (cell->GetCellIconType(kRowBoxIcon) == pngCheckedCheckbox && row->Selected() && data) return;
  cell->ClearCellIcon(kRowBoxIcon);
}

// The header box stands in the row just above the first data row and is checked as soon as at
// least one row is selected.
void exMarluxStringGrid1::SetHeaderBox() {
  TMarluxStringGrid& g = *Grid();
  if (g.RowNumCol() < 0 || g.FirstDataRow() < 1) return;
  TMarluxGridCell* header = g.GetCellObj(g.RowNumCol(), g.FirstDataRow() - 1);
  if (!header) return;
  header->SetCellIconStatus(kRowBoxIcon, isLeft);
  header->SetCellIconType(kRowBoxIcon, g.SelectedRows().Count() == 0 ? pngUncheckedCheckbox : pngCheckedCheckbox);
}

// Shows an empty check box in the row under the mouse and takes it from the row just left, and
// notes the cell whose icon hint MouseMove should open.
void exMarluxStringGrid1::MouseOverCell(TMarluxGridCell* ACell) {
  TMarluxStringGrid& g = *Grid();
  if (!ACell || g.IsUpdateing()) {
    last_mouse_cell_ = {};
    return;
  }
  if (hint_popup_open_ && Host.CloseHintText) Host.CloseHintText();
  hint_popup_open_ = false;
  TMarluxGridCellIcons* icons = ACell->Icons();
  hint_cell_ = icons && icons->HintsExsist() ? TGridCoord{ACell->Col(), ACell->Row()} : TGridCoord{};
  if (g.AllowMultiSelect && ACell->Col() == g.RowNumCol()) {
    if (ACell->Row() >= g.FirstDataRow()) {
      // A checked box is left alone, since it marks a selected or previewed row, and empty rows
      // get no box.
      if (ACell->GetCellIconType(kRowBoxIcon) != pngCheckedCheckbox && !g.IsRowEmpty(ACell->Row(), true)) {
        ACell->SetCellIconStatus(kRowBoxIcon, isLeft);
        ACell->SetCellIconType(kRowBoxIcon, pngUncheckedCheckbox);
      }
    } else if (ACell->Row() == g.FirstDataRow() - 1) {
      SetHeaderBox();
    }
  }
  TGridCoord at{ACell->Col(), ACell->Row()};
  // Compared first because a repeated event for the same cell would otherwise remove the box set a
  // few lines above.
  if (!(last_mouse_cell_ == at)) ClearBox(last_mouse_cell_);
  last_mouse_cell_ = at;
}

void exMarluxStringGrid1::DoMouseLeave() { ClearBox(last_mouse_cell_); }

void exMarluxStringGrid1::DoClickCell(TMouseButton, TMarluxGridCell* ACell) {
  if (!ACell) return;
  TMarluxStringGrid& g = *Grid();
  int row = ACell->Row();
  if (g.AllowMultiSelect && row >= g.FirstDataRow() && GridSettings().GridRowCheckSelectEnabled) {
    // Once rows are selected, a click in the row-number column toggles its row and a click
    // elsewhere changes no row. With none selected, the click settles a pending range through
    // DoEndSelection.
    if (g.SelectedRows().Count() > 0) {
      if (ACell->Col() == g.RowNumCol()) {
        if (ACell->GetCellIconType(kRowBoxIcon) == pngCheckedCheckbox) {
          ACell->SetCellIconType(kRowBoxIcon, pngUncheckedCheckbox);
          g.UnSelectRow(row);
        } else {
          ACell->SetCellIconStatus(kRowBoxIcon, isLeft);
          ACell->SetCellIconType(kRowBoxIcon, pngCheckedCheckbox);
          g.SelectRow(row, true);
          g.Invalidate();
        }
      }
    } else {
      DoEndSelection(nullptr);
    }
  }
  for (int code : ACell->ErrorCodesList()) {
    TMarluxGridErrorCode* def = g.GetErrorCode(code);
    // Codes without a definition in the grid, and those not marked ClearOnClick, stay on the cell.
    // This part runs whether or not multi-select is on.
    if (!def || !def->ClearOnClick) continue;
    if (hint_popup_open_ && Host.CloseHintText) Host.CloseHintText();
    hint_popup_open_ = false;
    ACell->RemoveErrorCode(code);
  }
}

void exMarluxStringGrid1::DoChangeSelectedRows(void*, int ARow, TMarluxGridRow*, bool IsSelect) {
  TMarluxStringGrid& g = *Grid();
  if (g.RowNumCol() < 0) return;
  // The grid itself tells its host once per change of the selected rows, with a row-number
  // column or without: telling it here as well would report every change twice.
  if (IsSelect) {
    // Selecting a row drops the current cell range. This and the boxes below are skipped in a grid
    // without a row-number column.
    g.SelectionList().Clear();
    if (g.AllowMultiSelect)
      if (TMarluxGridCell* cell = g.GetCellObj(g.RowNumCol(), ARow)) {
        cell->SetCellIconStatus(kRowBoxIcon, isLeft);
        cell->SetCellIconType(kRowBoxIcon, pngCheckedCheckbox);
      }
  } else {
    // ClearBox keeps the checked box of a row that still counts as selected, so the row must
    // already be unselected for its box to go.
    ClearBox({g.RowNumCol(), ARow});
  }
  if (g.MouseOverRow >= 0 && g.MouseOverRow < g.FirstDataRow()) SetHeaderBox();
}

// Previews row selection while a cell range is being drawn: boxes appear as soon as the range
// covers whole rows, but no row is selected until DoEndSelection.
void exMarluxStringGrid1::DoUpdateSelection(void*) {
  TMarluxStringGrid& g = *Grid();
  TMarluxGridSelectionList& s = g.SelectionList();
  // Rows are picked by their boxes in the row-number column: without one a cell range stays cells.
  if (!GridSettings().GridRowCheckSelectEnabled) return;
  if (s.Count() == 0 || g.GetLastVisibleCol(0) < 0 || g.RowNumCol() < 0) return;
  int f = s.MinCoord().Y, last = std::min(s.MaxCoord().Y, g.LastVisableRow());
  int d = s.MinCoord().X, e = s.MaxCoord().X;
  if (preview_first_ < 0) {
    preview_first_ = f;
    preview_last_ = last;
  }
  // The former preview is cleared before the new one is drawn. When a range shrinks from rows 3 to
  // 8 to rows 3 to 5, rows 6 to 8 lose their boxes and 3 to 5 get theirs again. Rows selected
  // earlier keep theirs through ClearBox.
  for (int r = preview_first_; r <= preview_last_; ++r) ClearBox({g.RowNumCol(), r});
  // Whole rows means from the first visible column after the fixed ones, or further left, to the
  // last visible column.
  if (d <= g.GetFirstVisibleCol(g.FixedCols(), -1) && e >= g.GetLastVisibleCol(0)) {
    for (int r = f; r <= last; ++r)
      if (TMarluxGridCell* cell = g.GetCellObj(g.RowNumCol(), r)) {
        cell->SetCellIconStatus(kRowBoxIcon, isLeft);
        cell->SetCellIconType(kRowBoxIcon, pngCheckedCheckbox);
      }
    preview_whole_rows_ = true;
  }
  preview_first_ = f;
  preview_last_ = last;
}

void exMarluxStringGrid1::DoEndSelection(void*) {
  TMarluxStringGrid& g = *Grid();
  if (!GridSettings().GridRowCheckSelectEnabled) return;
  if (preview_first_ >= 0 && preview_whole_rows_) {
    for (int r = preview_first_; r <= preview_last_; ++r)
      if (g.IsRowVisible(r)) {
        g.SelectRow(r, false);
        // Takes the preview box away again where the row did not end up selected.
        ClearBox({g.RowNumCol(), r});
      }
  }
  // -1 means no preview; the next DoUpdateSelection then starts from its own range.
  preview_first_ = -1;
  preview_whole_rows_ = false;
}

// ---- progress, caption, auto-scroll, sort across a fill ---------------------------------------------

// The host frame's second bar when the grid stands in one, else the host's own.
void exMarluxStringGrid1::InitGridProgress(int TotalParts) {
  if (TGridHostFrame* f = Grid()->MGParentFrame())
    f->Init2Progress(TotalParts);
  else if (Host.Progress)
    Host.Progress->Init(TotalParts);
}

void exMarluxStringGrid1::IncGridProgress() {
  if (TGridHostFrame* f = Grid()->MGParentFrame())
    f->Inc2Progress();
  else if (Host.Progress)
    Host.Progress->Step();
}

void exMarluxStringGrid1::CloseGridProgress() {
  if (TGridHostFrame* f = Grid()->MGParentFrame())
    f->Close2Progress();
  else if (Host.Progress)
    Host.Progress->Close();
}

// Turns a progress report into one of three calls: (100, 0) starts the bar, (100, 100) or a total
// of 0 closes it, and anything between advances it. An advance is one step whatever Complete says,
// so reports should come once per part.
void exMarluxStringGrid1::DoGridProgress(int TotalParts, int Complete) {
  if (TotalParts > 0 && Complete == 0)
    InitGridProgress(TotalParts);
  else if (TotalParts <= 0 || Complete >= TotalParts)
    CloseGridProgress();
  else
    IncGridProgress();
}

void exMarluxStringGrid1::DoFormWaitCaption() {
  // Only a grid that stands in its own frame animates: the views inside that frame (pivot,
  // grouping, chart, totals) update with it and would take its dots for the form's caption.
  if (Grid()->ParentFrameClass.empty()) return;
  // A second start must not read the caption again: it would take a caption with dots as the
  // original, and DoCancelWaitCaption would put that back.
  if (caption_changer_ || !Host.GetFormCaption || !Host.SetFormCaption) return;
  caption_changer_ = std::make_unique<TFormCaptionChanger>(Host.GetFormCaption(), Host.FormOnTabSheet);
  if (Host.CaptionStarted) Host.CaptionStarted();
}

void exMarluxStringGrid1::DoCancelWaitCaption() {
  if (!caption_changer_) return;
  if (Host.SetFormCaption) Host.SetFormCaption(caption_changer_->OrginalCaption());
  caption_changer_.reset();
}

void exMarluxStringGrid1::CaptionTick() {
  if (caption_changer_ && Host.SetFormCaption) Host.SetFormCaption(caption_changer_->Tick());
}

void exMarluxStringGrid1::SetSelectAutoScroll(TSelectAutoScroll Value, std::function<void()> CallProc) {
  // Setting the direction that is already active changes nothing, so a new CallProc passed with it
  // is dropped and the earlier one stays.
  if (Value == auto_scroll_) return;
  auto_scroll_proc_ = std::move(CallProc);
  auto_scroll_ = Value;
}

void exMarluxStringGrid1::AutoScrollTick() {
  TMarluxStringGrid& g = *Grid();
  switch (auto_scroll_) {
    case sasNone: return;
    case sasUp: g.TopRow = std::max(g.FixedRows(), g.TopRow - 1); break;
    // Not past the rows and columns that fill the grid's last page.
    case sasDown: g.TopRow = std::min(std::max(g.FixedRows(), g.MaxTopRow()), g.TopRow + 1); break;
    case sasLeft: g.LeftCol = std::max(g.FixedCols(), g.LeftCol - 1); break;
    case sasRight: g.LeftCol = std::min(std::max(g.FixedCols(), g.MaxLeftCol()), g.LeftCol + 1); break;
  }
  g.Invalidate();
  // Called after the scroll, so the callback sees the new TopRow and LeftCol. With sasNone it is
  // not reached.
  if (auto_scroll_proc_) auto_scroll_proc_();
}

void exMarluxStringGrid1::DoBeforeFillGrid(TDataSet*, const boost::json::object*) {
  TMarluxStringGrid& g = *Grid();
  g.CancelFilterWhenClear = false;
  // Cleared first, so a grid that is unsorted now does not get back the sort of an earlier fill.
  has_saved_sort_ = false;
  if (TMarluxGridCol* sorted = g.SortedCol()) {
    // The name is kept instead of the pointer because the fill may replace the column objects.
    // DoAfterFillGrid looks the name up again and drops the sort if no such column exists.
    saved_sort_col_ = sorted->Name();
    saved_sort_mode_ = sorted->SortMode;
    has_saved_sort_ = true;
  }
}

void exMarluxStringGrid1::DoAfterFillGrid(TDataSet*, const boost::json::object*) {
  TMarluxStringGrid& g = *Grid();
  if (has_saved_sort_)
    if (TMarluxGridCol* col = g.ColByName(saved_sort_col_)) {
      // The mode is put on the column first, so SetSortedCol already finds the restored direction
      // there.
      col->SortMode = static_cast<TColSortMode>(saved_sort_mode_);
      g.SetSortedCol(col);
    }
  has_saved_sort_ = false;
}

// Puts row indexes back into the order of OrginalRow. Equal keys keep their order, and a row
// without an object counts as 0. Rows 4, 2 and 7 with original rows 3, 9 and 3 become 4, 7, 2.
void exMarluxStringGrid1::MergeSortByOrginalRow(TMarluxStringGrid& Grid, std::vector<int>& Vals) {
  auto key = [&](int r) { return Grid.GetRowObject(r) ? Grid.GetRowObject(r)->OrginalRow : 0; };
  std::stable_sort(Vals.begin(), Vals.end(), [&](int a, int b) { return key(a) < key(b); });
}

}  // namespace quenda
