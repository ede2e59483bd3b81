// The grid's own geometry and the small windows over it: column widths fitted to texts or to
// the client width, zoom, overlay text, hints and the balloon, progress forwarding and the
// per-module re-initialisation marks.
#include <cmath>
#include <sstream>

#include "grid/control/global_procs.h"
#include "grid/control/grid_exception.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"

namespace quenda {

namespace detail_grid_sizing {

// Computes pixel sizes for columns, fonts and hint windows and leaves measuring and showing to
// View, without which texts measure 0 wide. Widths live in col_widths_; while
// auto_size_cols_to_width_ is on, ColWidthsChanged and RefitAfterResize send changes to
// AutoSizeColsToGridWidth, and cols_in_sizing_ keeps that fit from starting itself again. Zooming
// rescales the same widths between StartInitlize and EndInitlize. The hint functions first compute
// a rectangle from the cell and the text, then pass it to View.
int TextWidthOf(TMarluxStringGrid& g, const TGridFont& font, const std::string& text) {
  return g.View ? g.View->TextWidth(font, text) : 0;
}

// The font size change for a zoom factor (the factor × 100, truncated); 0 outside the table.
int ZoomFontDelta(double factor) {
  // The small addition keeps a product such as 1.15 * 100, which floating point puts just under
  // 115, from being cut to 114.
  int t = static_cast<int>(factor * 100 + 1e-9);
  struct Step {
    int from, to, delta;
  };
  // Both ends of a step belong to it and the steps leave no gap between whole percents: a factor
  // of 1.25 gives 125 and so +1. The limits SetZoom clamps to, 50 and 250, both fall inside the
  // table.
  static constexpr Step kSteps[] = {{50, 60, -4},   {61, 70, -3},   {71, 80, -2},   {81, 94, -1},
                                    {95, 110, 0},   {111, 135, 1},  {136, 160, 2},  {161, 185, 3},
                                    {186, 210, 4},  {211, 235, 5},  {236, 260, 6}};
  for (const Step& s : kSteps)
    if (t >= s.from && t <= s.to) return s.delta;
  return 0;
}

// Never returns an empty list, which lets HintSize take lines.front(). "a\r\nb\n" gives "a" and
// "b": a final line break adds no line, while an empty text gives one empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  if (out.empty()) out.emplace_back();
  return out;
}

}  // namespace detail_grid_sizing

// ---- column widths -----------------------------------------------------------------------------

void TMarluxStringGrid::AutoSizeCol(int ACol, int MinWidth, int MaxWidth, bool FastAutoSize) {
  if (ACol < 0 || ACol >= ColCount() || ACol == GroupNumCol) return;
  TMarluxGridCol* col = GetColObject(ACol);
  if (!col || !col->Visible()) return;
  TGridFont bold = Font;
  bold.Bold = true;
  if (FastAutoSize && IsShowByTree && ACol == GetFirstVisibleCol(fixed_cols_, -1)) FastAutoSize = false;
  // The fast way takes the column's own MaxStringWidth instead of walking the rows.
  if (FastAutoSize) {
    MinWidth = std::max(MinWidth, col->MaxStringWidth() + 40);
  } else {
    // With wrapping titles the column can grow but not fall below its present width, unless
    // MaxWidth forces it.
    if (WordWarpTitle) MinWidth = std::max(MinWidth, GetColWidths(ACol));
    for (int r = 0; r < RowCount(); ++r) {
      TMarluxGridRow* row = GetRowObject(r);
      if (!row || !row->Visible()) continue;
      int w = detail_grid_sizing::TextWidthOf(*this, bold, GetDisplayCell(ACol, r));
      // The 40 pixels are added only when a text passes the width so far: from 50, a text of 60
      // gives 100, and a later one of 90 changes nothing.
      if (w > MinWidth) MinWidth = w + 40;
    }
  }
  // MaxWidth has the last word: a title word of 120 with a MaxWidth of 100 gives 100. Zero or less
  // means no limit.
  int width = std::max(col->TitleWidestWordWidth(), MinWidth);
  if (MaxWidth > 0) width = std::min(width, MaxWidth);
  SetColWidths(ACol, width);
}

void TMarluxStringGrid::AutoSizeAllCols(int MinWidth, int MaxWidth, bool Fast) {
  if (!View) return;
  bool fit = auto_size_cols_to_width_;
  // Switched off during the loop, as ColWidthsChanged would otherwise refit the whole grid and
  // alter widths just measured.
  auto_size_cols_to_width_ = false;
  for (int c = 0; c < ColCount(); ++c)
    AutoSizeCol(c, MinWidth != 0 ? MinWidth : cols_[static_cast<size_t>(c)]->OrginalWidth, MaxWidth, Fast);
  if (fit) {
    // The measured widths become the new proportions. The flag is set again afterwards because the
    // fit can return early without setting it.
    AutoSizeColsToGridWidth(true);
    auto_size_cols_to_width_ = true;
  }
}

namespace detail_grid_sizing {

// One pass of the fit to the client width (RecalcPercents R, temporary T).
struct TFitPass {
  TMarluxStringGrid& g;
  int W(int i) const { return std::max(10, g.GetColWidths(i)); }
  // A column with a width of zero or less counts as hidden even if its Visible() is true.
  bool Shown(int i) const {
    TMarluxGridCol* c = g.GetColObject(i);
    return c && c->Visible() && g.GetColWidths(i) > 0;
  }
  // The right edge of the last visible column when every column is laid out.
  int RightEdge() const {
    int e = 0;
    for (int i = 0; i < g.ColCount(); ++i)
      if (g.GetColWidths(i) > 0) e += g.GetColWidths(i) + g.GridLineWidth;
    return e;
  }
};

}  // namespace detail_grid_sizing

void TMarluxStringGrid::AutoSizeColsToGridWidth(bool RecalcPercents) {
  // The lambda receives itself so that it can run a second pass. R stores new percents from the
  // present widths; T marks that second pass, which works with temporary percents only.
  auto fit = [this](auto& self, bool R, bool T) -> void {
    // Calls from outside are refused while a fit runs; the second pass gets through because the
    // first still holds cols_in_sizing_.
    if ((cols_in_sizing_ && !T) || IsInitlizing()) return;
    detail_grid_sizing::TFitPass pass{*this};
    bool was_running = cols_in_sizing_;
    cols_in_sizing_ = true;
    if (R || T) {
      double sum = 0;
      for (int i = fixed_cols_; i < ColCount(); ++i)
        if (pass.Shown(i)) sum += pass.W(i);
      for (int i = fixed_cols_; i < ColCount() && sum > 0; ++i) {
        if (!pass.Shown(i)) continue;
        TMarluxGridCol* c = GetColObject(i);
        // WidthPercent is left alone in the second pass, so the stored proportions survive a fit
        // in which some columns could not follow them.
        if (!T) c->WidthPercent = pass.W(i) / sum;
        c->TempWidthPercent = pass.W(i) / sum;
      }
      auto_size_cols_to_width_ = true;
    }
    int fixed_width = 0;
    for (int i = 0; i < fixed_cols_ && i < ColCount(); ++i)
      if (GetColWidths(i) > 0) fixed_width += GetColWidths(i) + GridLineWidth;
    int available = ClientWidth - fixed_width;
    bool kept = false;
    int last = -1;
    for (int i = fixed_cols_; i < ColCount(); ++i) {
      if (!pass.Shown(i)) continue;
      TMarluxGridCol* c = GetColObject(i);
      double p = T ? c->TempWidthPercent : c->WidthPercent;
      int w = static_cast<int>(available * p);
      // Such columns keep their width: fixed ones, those up to and including the one being
      // dragged, and those whose share would be 10 pixels or less.
      if (c->FixedWidth || (SizingCol >= 0 && i <= SizingCol) || w <= 10)
        kept = true;
      else
        col_widths_[static_cast<size_t>(i)] = w;
      last = i;
    }
    // The last column takes up truncation and grid lines. With a client width of 500, a fixed
    // column of 49, lines of 1 and shares of 0.25 and 0.75, the 450 left give 112 and 337; the
    // right edge is 501, so the last becomes 336.
    if ((!kept || T) && last >= 0) {
      int adjustable = last;
      // Passes over hidden and fixed-width columns to the left, but stops at the first non-fixed
      // column whatever it is.
      while (adjustable > fixed_cols_ && (!pass.Shown(adjustable) || GetColObject(adjustable)->FixedWidth))
        --adjustable;
      int e = pass.RightEdge();
      col_widths_[static_cast<size_t>(adjustable)] = pass.W(adjustable) + (ClientWidth - e);
    }
    // Kept columns upset the proportions, so the shares are taken anew from the present widths.
    // This happens at most once, since T is true in that pass.
    if (kept && !T) self(self, false, true);
    cols_in_sizing_ = was_running;
  };
  fit(fit, RecalcPercents, false);
  visible_cols_.FillByVisibleCols();
  Invalidate();
}

void TMarluxStringGrid::ColWidthsChanged() {
  if (cols_in_sizing_) return;
  if (auto_size_cols_to_width_) AutoSizeColsToGridWidth(false);
  LayoutHorzScrollBar();  // the host's bar shows only while some column does not fit
}

void TMarluxStringGrid::RefitAfterResize() {
  // Not while a column is being dragged.
  if (auto_size_cols_to_width_ && SizingCol < 0) AutoSizeColsToGridWidth(false);
}

// ---- zoom --------------------------------------------------------------------------------------

void TMarluxStringGrid::SetZoom(double Value) {
  // A return to 1.0 is allowed even when the zoom option is off.
  if (Value != 1.0 && !GridSettings().GridAdvanceOptionsMask.Contains(gaoZoom)) return;
  Value = std::clamp(Value, 0.5, 2.5);
  // The handler gets the clamped value by reference and may change it; it is called even when the
  // zoom stays the same.
  if (on_zoom_) on_zoom_(*this, Value);
  if (Value != Zoom) SetZoomValue(Zoom, Value, true, true, true);
}

void TMarluxStringGrid::SetOnZoom(std::function<void(TMarluxStringGrid&, double&)> Handler) {
  on_zoom_ = std::move(Handler);
  // Runs the new handler at once with the current zoom.
  SetZoom(Zoom);
}

void TMarluxStringGrid::SetZoomValue(double AOldZoom, double Value, bool DoColwidths, bool DoRowHeights,
                                     bool DoFonts) {
  // The size is noted only when leaving 1.0, so the changes do not add up: size 9 becomes 10 at
  // 1.25, then 11 at 1.5, and 9 again at 1.0.
  if (DoFonts && Zoom == 1.0) origin_font_size_ = Font.Size;
  Zoom = Value;
  StartInitlize();
  // Goes back to the size at zoom 1.0 before applying the new factor: 80 at 1.25 is 64, which
  // gives 96 at 1.5. Entries of -1 are not sizes to scale and stay as they are.
  auto rescale = [&](int x) { return static_cast<int>(std::lround(std::round(x / AOldZoom) * Value)); };
  if (DoColwidths)
    for (int& w : col_widths_)
      if (w != -1) w = rescale(w);
  if (DoRowHeights) {
    for (int16_t& h : row_heights_)
      if (h != -1) h = NarrowRowHeight(rescale(h));
    DefaultRowHeight = rescale(DefaultRowHeight);
  }
  if (DoFonts) Font.Size = origin_font_size_ + detail_grid_sizing::ZoomFontDelta(Value);
  EndInitlize();
  visible_cols_.FillByVisibleCols();
  Invalidate();
}

// ---- hover, thumb scrolling, overlay -----------------------------------------------------------

void TMarluxStringGrid::SetHotHoverSelection(bool Value) {
  HotHoverSelection = Value && GridSettings().GridAdvanceOptionsMask.Contains(gaoHotHoverSelection);
  Invalidate();
}

void TMarluxStringGrid::SetThumbScroll(bool Value) {
  thumb_scroll_ = Value;
  // Turning thumb scrolling off again does not bring multiple selection back.
  if (Value) AllowMultiSelect = false;
}

void TMarluxStringGrid::ShowOverlayText(const std::string& AText, TColor FontColor, int FontSize) {
  overlay_.TextFont.Color = FontColor;
  overlay_.TextFont.Size = FontSize;
  overlay_.SetText(AText);
  Invalidate();
}

void TMarluxStringGrid::ClearOverlayText() { ShowOverlayText("", clRed, 12); }

// ---- balloon and hints ---------------------------------------------------------------------------

void TMarluxStringGrid::ShowCellBallon(int ACol, int ARow, const std::string& AText) {
  if (View) {
    View->ShowBalloon({0, 0}, "", 0);
    FocusCell(ACol, ARow);  // scrolled into view, with the row and cell events of a move
    // Read after FocusCell, since scrolling the cell into view changes its rectangle.
    TRect r = CellRect(ACol, ARow);
    View->ShowBalloon({r.Right, r.Bottom}, AText, 4000);
  }
  // Thrown with or without a View, so no caller continues past this call; the work that led to the
  // balloon is abandoned.
  throw EGridSilentAbort();
}

void TMarluxStringGrid::ShowCellBallon(const std::string& ColName, int ARow, const std::string& AText) {
  ShowCellBallon(GetColIndex(ColName), ARow, AText);
}

namespace detail_grid_sizing {

// The hint's width and height for a text: a multi-line text is as wide as its widest line (at
// least the column) and as high as its first line times the lines; a single line is its width
// and the cell's height.
std::pair<int, int> HintSize(TMarluxStringGrid& g, const TGridFont& font, int ACol, const TRect& cell,
                             const std::string& text) {
  std::vector<std::string> lines = Lines(text);
  if (lines.size() > 1) {
    int widest = 0;
    for (const std::string& l : lines) widest = std::max(widest, TextWidthOf(g, font, l));
    const int line_height = g.View ? g.View->TextHeight(font, lines.front(), 0) : 0;
    // Three lines of 14 pixels give 48. Both rectangle functions take 3 off the height they get,
    // so the window is 45 high.
    return {std::max(g.GetColWidths(ACol), widest), line_height * static_cast<int>(lines.size()) + 6};
  }
  return {TextWidthOf(g, font, text), cell.Height()};
}

}  // namespace detail_grid_sizing

TRect TMarluxStringGrid::HintOverCellRect(int ACol, int ARow, const std::string& AText) {
  TRect r = CellRect(ACol, ARow);
  // In a tree the text starts after the group's icon: the hint starts where the text does.
  if (IsShowByTree && GridTreeHooks().TextOffset) {
    const int offset = GridTreeHooks().TextOffset(*this, ACol, ARow) + 2;
    (RightToLeft ? r.Right : r.Left) += RightToLeft ? -offset : offset;
  }
  auto [a, c] = detail_grid_sizing::HintSize(*this, Font, ACol, r, AText);
  int top = r.Top;
  if (RightToLeft)
    r.Left = r.Right - a - 8;
  else
    r.Right = r.Left + a + 8;
  r.Top = top - 1;
  r.Bottom = top + c - 4;
  // The hint is never narrower than its column, and it grows from the same edge the text starts
  // at: right in a right-to-left grid, otherwise left.
  int cell_width = GetColWidths(ACol);
  if (r.Width() < cell_width) {
    if (RightToLeft)
      r.Left = r.Right - cell_width;
    else
      r.Right = r.Left + cell_width;
  }
  return r;
}

TRect TMarluxStringGrid::HintBesideCellRect(int ACol, int ARow, const std::string& AText) {
  TRect r = CellRect(ACol, ARow);
  // Beside the cell in reading order: to its left in a right-to-left grid.
  int w = RightToLeft ? -r.Width() : r.Width(), h = r.Height();
  // Moved one cell sideways and one down. From here the far edge is fixed: a cell from 100 to 180
  // moves to 180 to 260, and a text of 60 then puts the left edge at 192.
  r = {r.Left + w, r.Top + h, r.Right + w, r.Bottom + h};
  TGridFont small = Font;
  small.Size = 8;
  small.Bold = small.Italic = small.Underline = false;
  auto [a, c] = detail_grid_sizing::HintSize(*this, small, ACol, r, AText);
  int top = r.Top;
  if (RightToLeft)
    r.Right = r.Left + a + 8;
  else
    r.Left = r.Right - a - 8;
  r.Top = top - 1;
  r.Bottom = top + c - 4;
  return r;
}

void TMarluxStringGrid::ShowHintOverCell(int ACol, int ARow, const std::string& AText) {
  if (View) View->ShowHintWindow(false, HintOverCellRect(ACol, ARow, AText), AText, Font);
}

void TMarluxStringGrid::ShowHintBisideCell(int ACol, int ARow, const std::string& AText) {
  if (!View) return;
  // Must stay the same as the font in HintBesideCellRect, or the window would be sized for a
  // different text than it shows.
  TGridFont small = Font;
  small.Size = 8;
  small.Bold = small.Italic = small.Underline = false;
  View->ShowHintWindow(true, HintBesideCellRect(ACol, ARow, AText), AText, small);
}

void TMarluxStringGrid::HideHints() {
  if (View) View->ShowBalloon({0, 0}, "", 0);
  ReleaseCellHint();
}

void TMarluxStringGrid::ReleaseCellHint() {
  if (View) View->HideHintWindows();
}

// Sender is compared by pointer only, so grids on other page controls are left alone.
void TMarluxStringGrid::DoParentPageChange(const void* Sender) {
  TMarluxStringGridList& grids = GridsOnTabSheets();
  for (int i = 0; i < grids.Count(); ++i)
    if (grids[i]->ParentPageControl == Sender) grids[i]->RepaintOverlayParentForm();
}

// ---- progress and re-initialisation marks ------------------------------------------------------

void TMarluxStringGrid::InitGridProgress(int TotalParts) { egrid_->InitGridProgress(TotalParts); }
void TMarluxStringGrid::IncGridProgress() { egrid_->IncGridProgress(); }
void TMarluxStringGrid::CloseGridProgress() { egrid_->CloseGridProgress(); }

void TMarluxStringGrid::SetReInitMode(bool NeedToReInit) {
  // Changes only modules already marked; without a list there is nothing to do, as CheckReInitMode
  // then answers true for every module.
  if (!reinit_list_) return;
  for (auto& [name, mark] : *reinit_list_) mark = NeedToReInit;
}

// An unknown module needs initialising. After ResetReInitMode for its name the answer is false,
// until SetReInitMode(true) turns every known mark back.
bool TMarluxStringGrid::CheckReInitMode(const std::string& ModuleName) const {
  if (!reinit_list_) return true;
  auto it = reinit_list_->find(ModuleName);
  return it == reinit_list_->end() || it->second;
}

void TMarluxStringGrid::ResetReInitMode(const std::string& ModuleName) {
  if (!reinit_list_) reinit_list_ = std::make_unique<std::map<std::string, bool>>();
  (*reinit_list_)[ModuleName] = false;
}

}  // namespace quenda
