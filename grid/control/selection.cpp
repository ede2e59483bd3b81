/*
 * Keeps a grid selection as committed rectangles, whole rows and two open rectangles, one for the
 * mouse and one for the keyboard, and derives from them a flat list of cells without duplicates. A
 * gesture starts an open rectangle, extends it and ends by committing or dropping it. After the
 * sources change, Rebuild has to run, since filling and copying read the derived cells and their
 * bounds. The same class also serves as the grid's copy and cut lists, which receive a snapshot of
 * the selection.
 */
#include "grid/control/selection.h"

#include <algorithm>

#include "common/text_util.h"
#include "grid/control/grid_clipboard.h"
#include "grid/control/grid_rects.h"
#include "grid/control/string_grid.h"

namespace quenda {

namespace {

// Packs the column into the high half and the row into the low half: column 2, row 5 gives
// 0x0000000200000005. The casts to 32 bits keep a negative row from spilling into the column's
// half.
uint64_t CellKey(int col, int row) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(col)) << 32) | static_cast<uint32_t>(row);
}

// Splits at line feeds and drops a carriage return before them, so "a\r\nb\r\n" gives a and b. The
// result has at least one line even for empty text, which FillText needs for its modulo.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();  // a final line break ends the last line
  return lines;
}

}  // namespace

TMarluxGridSelectionList::TMarluxGridSelectionList(TMarluxStringGrid* Owner, bool AutoDestroy)
    : TMarluxGridObject(Owner, AutoDestroy) {}

// Counts rectangles, with each open one that is not empty as one more; whole rows in rows_ are not
// included.
int TMarluxGridSelectionList::ListsCount() const {
  return static_cast<int>(list_.size()) + (GridRectIsEmpty(mouse_) ? 0 : 1) + (GridRectIsEmpty(key_) ? 0 : 1);
}

// Tests the source areas and not the derived cells, so a hidden cell inside a rectangle counts as
// contained although cells_ leaves it out. A row in rows_ contains every column.
bool TMarluxGridSelectionList::IsContainCell(int ACol, int ARow) const {
  TMarluxGridRow* row = Grid().GetRowObject(ARow);
  if (row && rows_.IsExists(row)) return true;
  if (!GridRectIsEmpty(mouse_) && GridRectContains(mouse_, ACol, ARow)) return true;
  if (!GridRectIsEmpty(key_) && GridRectContains(key_, ACol, ARow)) return true;
  return std::any_of(list_.begin(), list_.end(), [&](const TGridRect& r) { return GridRectContains(r, ACol, ARow); });
}

void TMarluxGridSelectionList::Assign(const TMarluxGridSelectionList& Source) {
  CopyWithHeaders = Source.CopyWithHeaders;
  list_ = Source.list_;
  mouse_ = Source.mouse_;
  key_ = Source.key_;
  rows_.Assign(Source.rows_);
  // The derived cells are not copied but worked out again from the copied areas.
  Rebuild();
}

std::string TMarluxGridSelectionList::AsText(bool WithHeader, int LimitRows) const {
  return TMGClipBrdUtils::SelectionAsText(*this, WithHeader, LimitRows);
}

std::string TMarluxGridSelectionList::AsHTML(bool WithHeaders) const {
  return TMGClipBrdUtils::SelectionAsHTML(*this, WithHeaders);
}

std::string TMarluxGridSelectionList::AsJSON(bool IsCut) const {
  return TMGClipBrdUtils::SelectionAsJSON(*this, IsCut);
}

// ---- rebuilding --------------------------------------------------------------------------------

void TMarluxGridSelectionList::AddArea(const TGridRect& area) {
  if (GridRectIsEmpty(area)) return;
  TMarluxStringGrid& g = Grid();
  // A drag up or to the left leaves Right below Left or Bottom below Top; without this the loops
  // would skip such an area.
  TGridRect r = GridRectNormalized(area);
  for (int row = r.Top; row <= r.Bottom; ++row) {
    // Leaves out rows outside the data range and rows with height -1; the column loop does the
    // same with width -1.
    if (row < g.FirstDataRow() || row > g.LastDataRow() || g.GetRowHeights(row) == -1) continue;
    for (int col = r.Left; col <= r.Right; ++col) {
      if (col < 0 || col >= g.ColCount() || g.GetColWidths(col) == -1) continue;
      // Overlapping areas add a cell once. Columns 1 to 2 by rows 1 to 2 and columns 2 to 3 by
      // rows 2 to 3 share one cell, so they give 7 cells and not 8 when all are visible.
      if (!cell_keys_.insert(CellKey(col, row)).second) continue;
      cells_.push_back({col, row});
      GridCoordMin(min_, col, row);
      GridCoordMax(max_, col, row);
    }
  }
}

// Derives cells, keys and bounds from scratch. Cells come in the order of their sources: committed
// areas, whole rows, mouse, keyboard.
void TMarluxGridSelectionList::Rebuild() {
  cells_.clear();
  cell_keys_.clear();
  GridCoordReset(min_);
  GridCoordReset(max_);
  TMarluxStringGrid& g = Grid();
  for (const TGridRect& r : list_) AddArea(r);
  int first = g.GetFirstVisibleCol(0, -1), last = g.GetLastVisibleCol(0);
  // Each row object becomes a strip at its present index, so a row that has moved is only followed
  // at the next Rebuild.
  for (TMarluxGridRow* row : rows_)
    if (first >= 0) AddArea({first, row->Row(), last, row->Row()});
  AddArea(mouse_);
  AddArea(key_);
  // Copy and cut lists rebuild through here too, and only the grid's main selection may report a
  // change.
  if (this == &g.SelectionList()) {
    if (g.OnUpdateCellsSelection) g.OnUpdateCellsSelection(g);
    g.EGrid().DoUpdateSelection(this);
  }
}

// Closes an open rectangle. A single cell is kept only when other areas exist, so a plain click on
// an empty selection leaves nothing committed. The rectangle is reset in either case.
bool TMarluxGridSelectionList::Commit(TGridRect& open) {
  bool committed = false;
  if (!GridRectIsEmpty(open) && (GridRectCellCount(open) > 1 || !list_.empty())) {
    list_.push_back(open);
    committed = true;
  }
  GridRectReset(open);
  return committed;
}

// Repaints the whole grid whatever range is passed.
void TMarluxGridSelectionList::RepaintRange(const TGridRect&) const { Grid().Invalidate(); }

// ---- mouse and keyboard ---------------------------------------------------------------------------

void TMarluxGridSelectionList::StartMouseSelection(int ACol, int ARow) {
  mouse_ = {ACol, ARow, ACol, ARow};
  Rebuild();
  status_ = ssMouseSelection;
}

void TMarluxGridSelectionList::ExtendMouseSelection(int ACol, int ARow) {
  TGridRect old = mouse_;
  TMarluxStringGrid& g = Grid();
  if (g.SerializerRectDown && g.SerializerRect()) {
    // While the serializer rectangle is dragged, the selection stays in the column where it began
    // and grows only by rows.
    ACol = mouse_.Left;
    g.SerializerRect()->SetCurrCell(ACol, ARow);
  }
  // Left and Top stay as the anchor, so the rectangle may be inverted until AddArea normalizes it.
  mouse_.Right = ACol;
  mouse_.Bottom = ARow;
  RepaintRange(old);
  RepaintRange(mouse_);
  Rebuild();
}

void TMarluxGridSelectionList::StartRowSelection(int ARow) {
  TMarluxStringGrid& g = Grid();
  if (g.IsUpdateing()) return;
  mouse_ = {g.GetFirstVisibleCol(0, 0), ARow, g.GetLastVisibleCol(0), ARow};
  Rebuild();
  status_ = ssMouseSelection;
}

void TMarluxGridSelectionList::ExtendRowSelection(int ARow) {
  mouse_.Bottom = ARow;
  RepaintRange(mouse_);
  Rebuild();
}

void TMarluxGridSelectionList::EndMouseSelection(int ACol, int ARow) {
  // Must come before Rebuild, which would otherwise still count the open rectangle, even a single
  // cell that is about to be dropped.
  Commit(mouse_);
  Rebuild();
  TMarluxStringGrid& g = Grid();
  g.EGrid().DoEndSelection(this);
  UpdateStatus();
  g.DoAfterSelectRow(ARow, false);
  if (g.SerializerRect()) g.SerializerRect()->SetStopCell(ACol, ARow);
}

void TMarluxGridSelectionList::EndRowSelection(int ARow) {
  // Taken before Commit, which resets mouse_; the row span is needed below to report only drags
  // over more than one row.
  TGridRect r = GridRectNormalized(mouse_);
  if (Commit(mouse_)) {
    Rebuild();
    if (r.Bottom > r.Top) Grid().EGrid().DoEndSelection(this);
  }
  UpdateStatus();
  Grid().FocusCell(Grid().Col(), ARow);  // the row the drag ended on, reported as a move
}

void TMarluxGridSelectionList::StartKeySelection(int ACol, int ARow) {
  // Repeated start calls keep the first anchor until EndKeySelection or Clear lowers the flag.
  if (key_started_) return;
  key_ = {ACol, ARow, ACol, ARow};
  Rebuild();
  key_started_ = true;
  status_ = ssKeySelection;
}

void TMarluxGridSelectionList::ExtendKeySelection(int ACol, int ARow) {
  key_.Right = ACol;
  key_.Bottom = ARow;
  RepaintRange(key_);
  Rebuild();
}

void TMarluxGridSelectionList::EndKeySelection(int ARow) {
  key_started_ = false;
  Commit(key_);
  Rebuild();
  Grid().EGrid().DoEndSelection(this);
  UpdateStatus();
  Grid().DoAfterSelectRow(ARow, false);
}

// Replaces all rectangles with one that spans the visible columns and rows; does nothing when the
// grid allows no multiple selection.
void TMarluxGridSelectionList::SelectAllGrid() {
  TMarluxStringGrid& g = Grid();
  if (!g.CanMultiSelect()) return;
  list_.clear();
  GridRectReset(mouse_);
  GridRectReset(key_);
  list_.push_back({g.GetFirstVisibleCol(0, 0), g.FirstVisableRow(), g.GetLastVisibleCol(0), g.LastVisableRow()});
  Rebuild();
  g.EGrid().DoEndSelection(this);
  g.Invalidate();
}

void TMarluxGridSelectionList::Clear() {
  if (cells_.empty()) return;
  list_.clear();
  GridRectReset(mouse_);
  GridRectReset(key_);
  key_started_ = false;
  rows_.Clear();
  Rebuild();
  Grid().Invalidate();
}

// With whole rows selected the rows themselves are deleted; otherwise the selected cells are only
// blanked, without the paste events.
void TMarluxGridSelectionList::ClearData() {
  if (rows_.Count() == 0) {
    FillText("", false);
    return;
  }
  std::vector<int> rows;
  for (TMarluxGridRow* r : rows_) rows.push_back(r->Row());
  Grid().DeleteRows(rows);
}

// ---- fill, copy and cut ---------------------------------------------------------------------------

void TMarluxGridSelectionList::FillText(const std::string& Str, bool AsPaste) {
  TMarluxStringGrid& g = Grid();
  if (g.ReadOnly() || cells_.empty()) return;
  std::vector<std::string> lines = Str.empty() ? std::vector<std::string>{""} : SplitLines(Str);
  // Cells and bounds are copied because a cell change or an event handler may rebuild the
  // selection during the loop.
  std::vector<TGridCoord> cells = cells_;
  TGridCoord lo = min_, hi = max_;
  for (int col = lo.X; col <= hi.X; ++col) {
    TMarluxGridCol* c = g.GetColObject(col);
    if (!c || !c->Visible() || !IsContainCell(col, lo.Y)) continue;
    std::vector<TMarluxGridRow*> rows;
    for (const TGridCoord& cell : cells)
      if (cell.X == col && g.IsRowVisible(cell.Y)) rows.push_back(g.GetRowObject(cell.Y));
    // Cells are stored in selection order, so rows are sorted to hand out the lines from top to
    // bottom.
    std::sort(rows.begin(), rows.end(), [](TMarluxGridRow* a, TMarluxGridRow* b) { return a->Row() < b->Row(); });
    size_t line = 0;
    for (TMarluxGridRow* row : rows) {
      std::string value = lines[line];
      // Lines wrap around: a and b over five rows give a, b, a, b, a. The step comes before the
      // veto test, so a refused cell uses up its line and the rows below keep theirs. Each column
      // starts again at the first line.
      line = (line + 1) % lines.size();
      bool allow = true, add_row = false;
      std::string old = g.GetCells(col, row->Row());
      if (AsPaste && g.OnPasteCell) g.OnPasteCell(*this, col, row->Row(), old, value, allow, add_row);
      if (!allow) continue;
      // The index is asked from the row object each time, so a row that moves during the fill is
      // still hit.
      g.ChangeCell(col, row->Row(), true, value);
      if (AsPaste && g.OnAfterPaste) g.OnAfterPaste(*this, col, row->Row(), old, value);
    }
  }
}

void TMarluxGridSelectionList::CopyToClipboard(bool WithHeaders, bool Cut) {
  TMarluxStringGrid& g = Grid();
  if (g.UsersPrivilagesList && !g.UsersPrivilagesList->GetPrivilageStatus("Copy")) return;
  // Both lists are emptied first, so a new copy also ends an earlier cut that is still pending.
  g.CopySelectionList().Clear();
  g.CutSelectionList().Clear();
  // With nothing selected the current cell becomes the selection.
  if (cells_.empty() && g.SelectedRows().Count() == 0) {
    mouse_ = {g.Col(), g.Row(), g.Col(), g.Row()};
    Rebuild();
  }
  if (Count() <= 1 && g.SelectedRows().Count() > 0) rows_.Assign(g.SelectedRows()), Rebuild();
  TMarluxGridSelectionList& target = Cut ? g.CutSelectionList() : g.CopySelectionList();
  target.Assign(*this);
  CopyWithHeaders = WithHeaders;
  // Has to follow Assign, which copies the header choice from the source.
  target.CopyWithHeaders = WithHeaders;
  GridClipboard().CutMode = Cut;
  GridClipboard().SetCopySelectionList(*this);
}

}  // namespace quenda

