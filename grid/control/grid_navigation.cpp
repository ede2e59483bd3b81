// The grid's filters by column, quick search highlight, row groups, change tracking, legend
// styles, merge clearing, row selection, movement of the current cell and cell search.
#include <algorithm>
#include <cmath>

#include "common/text_util.h"
#include "grid/control/filters.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_colors.h"
#include "grid/control/grid_keys.h"
#include "grid/control/grid_rects.h"
#include "grid/control/string_grid.h"

namespace quenda {

namespace detail_nav {

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

bool ContainsNoCase(const std::string& text, const std::string& lowered_part) {
  return Lower(text).find(lowered_part) != std::string::npos;
}

// The quick search's plain set: space to '9', 'A' to 'Z', '_' and 'a' to 'z'.
bool IsPlain(char ch) {
  return (ch >= ' ' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || ch == '_' || (ch >= 'a' && ch <= 'z');
}
bool HasSpecial(std::string_view s) { return std::any_of(s.begin(), s.end(), [](char c) { return !IsPlain(c); }); }
bool HasAsciiLetter(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}
bool IsLatin(std::string_view s) { return HasAsciiLetter(s) && !HasSpecial(s); }
std::string Keep(std::string_view s, bool plain) {
  std::string r;
  for (char c : s)
    if (IsPlain(c) == plain) r += c;
  return r;
}
bool DigitsOnly(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || c == ',' || c == '.'; });
}

// The search text, and for a non-zero number its plain spelling when that differs.
std::vector<std::string> SearchSpellings(const std::string& text, bool number_first) {
  std::vector<std::string> r;
  double n = TMGGlobalProcs::StrToFloat(text, 0);
  std::string plain = n != 0 ? TMGGlobalProcs::FloatToStr(ftNormal, n) : std::string();
  if (!plain.empty() && plain != text && number_first) r.push_back(plain);
  r.push_back(text);
  if (!plain.empty() && plain != text && !number_first) r.push_back(plain);
  return r;
}

}  // namespace detail_nav

// ---- filters by column ---------------------------------------------------------------------

TMarluxGridFilterObj* TMarluxStringGrid::AddFilter(TMarluxGridCol* ACol, const Variant& AValue,
                                                   TEquationOperation Oper) {
  if (!ACol) return nullptr;
  TMarluxGridFilterObj* f = ACol->FilterList().AddValue(AValue, Oper, false);
  RefreshFilter();
  return f;
}

TMarluxGridFilterObj* TMarluxStringGrid::AddFilter(int ColIndex, const Variant& AValue, TEquationOperation Oper) {
  return AddFilter(GetColObject(ColIndex), AValue, Oper);
}

void TMarluxStringGrid::DeleteFilter(TMarluxGridCol* ACol, const Variant& AValue, TEquationOperation Oper) {
  if (!ACol) return;
  ACol->FilterList().DeleteValue(AValue, Oper);
  RefreshFilter();
}

void TMarluxStringGrid::DeleteFilter(int ColIndex, const Variant& AValue, TEquationOperation Oper) {
  DeleteFilter(GetColObject(ColIndex), AValue, Oper);
}

// ---- quick search ---------------------------------------------------------------------------

void TMarluxStringGrid::SetQuickSearchText(const std::string& Value) {
  if (Value == quick_search_text_) return;
  quick_search_text_ = Value;
  Invalidate();
}

std::vector<TRect> TMarluxStringGrid::QuickSearchRects(int ACol, int ARow, const std::string& CellText, int Left,
                                                       int Right, int Top, int Height) {
  using namespace detail_nav;
  std::vector<TRect> rects;
  std::string search(TrimView(quick_search_text_));
  if (search.empty() || ARow < fixed_rows_ || ACol < fixed_cols_) return rects;
  auto width = [&](const std::string& s) { return View ? View->TextWidth(Font, s) : 0; };
  const std::string lowered = Lower(CellText);
  for (const std::string& spelling : SearchSpellings(search, false)) {
    const std::string part = Lower(spelling);
    const int w = width(spelling);
    for (size_t at = lowered.find(part); at != std::string::npos && !part.empty();
         at = lowered.find(part, at + 1)) {
      std::string before = CellText.substr(0, at), after = CellText.substr(at + part.size());
      int start;
      if (RightToLeft) {
        if (HasSpecial(CellText)) {
          if (((HasSpecial(spelling) || HasSpecial(after)) && HasSpecial(before)) || HasSpecial(spelling))
            start = Right - width(after) - w;
          else if (HasSpecial(before))
            start = Left + width(Keep(CellText, true)) + width(after);
          else
            start = Left + width(std::string(TrimView(Keep(CellText, true)))) - width(before) - w;
        } else if (DigitsOnly(CellText)) {
          start = Left + width(after);
        } else {
          start = Left - width(before) - w;
        }
      } else if (!HasSpecial(CellText) || HasAsciiLetter(CellText)) {
        // A plain text (digits too) runs left to right as drawn: the hit stands where it is read.
        if (IsLatin(spelling) || IsLatin(after) || !HasSpecial(CellText))
          start = Right - width(after) - w;
        else if (HasAsciiLetter(spelling))
          start = Left + width(after);
        else if (HasAsciiLetter(before))
          start = Left + width(Keep(CellText, false)) + width(after);
        else
          start = Left + width(after) - width(Keep(CellText, false));
      } else {
        start = Left + width(after);
      }
      TRect r{start - 1, Top - 2, start + w + 1, Top + Height + 2};
      if (r.Right > Right) RemainElippsColor = QuickSearchColor;
      rects.push_back(r);
    }
  }
  return rects;
}

// ---- row groups, changes, legends, merges ------------------------------------------------------

void TMarluxStringGrid::ExpandAll() {
  for (int r = FirstDataRow(); r <= LastDataRow(); ++r) GetRowObject(r)->ExpendChilds();
}

void TMarluxStringGrid::CollopseAll() {
  if (GroupNumCol == -1) return;
  for (int r = FirstDataRow(); r <= LastDataRow(); ++r) GetRowObject(r)->CollapseChilds();
}

std::vector<TMarluxGridRow*> TMarluxStringGrid::ChangedRows() const {
  std::vector<TMarluxGridRow*> rows;
  if (!changed_) return rows;
  for (int r = FirstDataRow(); r <= LastDataRow(); ++r)
    if (GetRowObject(r)->Changed()) rows.push_back(GetRowObject(r));
  return rows;
}

bool TMarluxStringGrid::IsCellChanged(int ACol, int ARow) const {
  TMarluxGridCell* cell = CellAt(ACol, ARow);
  return cell && cell->Changed();
}

bool TMarluxStringGrid::IsCellChangedA(const std::string& ColName, int ARow) const {
  int c = GetColIndex(ColName);
  return c >= 0 && IsCellChanged(c, ARow);
}

bool TMarluxStringGrid::CurrCellChanged() const {
  if (!changed_) return false;
  TMarluxGridCell* cell = CellAt(col_, row_);
  return cell && cell->PriorVal() != GetCells(col_, row_);
}

bool TMarluxStringGrid::ApplyCellLegend(int ACol, int ARow, int& FontSize, bool& Bold, TColor& FontColor,
                                        TColor& Background, bool FocusedRow) {
  TMarluxGridRow* row = GetRowObject(ARow);
  TMarluxGridCol* col = GetColObject(ACol);
  TMarluxGridLegend* legend = row && row->Legend() ? row->Legend() : (col ? col->Legend() : nullptr);
  if (!legend) return false;
  Variant value;
  switch (col ? col->DataType() : dtDefualt) {
    case dtInteger: value = Variant(GetIntegerCell(ACol, ARow)); break;
    case dtFloat:
    case dtDatetime:
    case dtDate:
    case dtTime: value = FilterValueOf(ACol, ARow); break;
    default: value = Variant(GetCells(ACol, ARow)); break;
  }
  if (col && col->DataType() == dtDatetime) value = Variant(GridStrToDateTime(GetCells(ACol, ARow), TDateTime(0)).Value());
  const TMarluxGridCellsStyle& style = legend->GetStyle(value);
  if (style.Color != clDefault) Background = style.Color;
  if (style.Font.Color != clDefault) FontColor = style.Font.Color;
  if (style.FontBold == gbTrue) Bold = true;
  else if (style.FontBold != gbDefualt) Bold = false;
  if (style.Font.Size != FontSize) FontSize = style.Font.Size;
  if (FocusedRow && ARow == row_ && style.Color != clDefault && style.FoucsedColor != clDefault &&
      style.FoucsedColor != clNone)
    Background = style.FoucsedColor;
  Background = ResolveThemeColor(Background);
  return true;
}

void TMarluxStringGrid::ClearMergedCells() {
  merges_.Clear();
  Invalidate();
}

void TMarluxStringGrid::ClearUnFixedMergedCells() {
  merges_.RemoveIf([&](const TMarluxMergeCells& m) {
    return m.Cells().Top >= fixed_rows_ && m.Cells().Left >= fixed_cols_;
  });
}

void TMarluxStringGrid::ClearFixedMergedCells() {
  merges_.RemoveIf([&](const TMarluxMergeCells& m) {
    return m.Cells().Top < fixed_rows_ && m.Cells().Left < fixed_cols_;
  });
}

void TMarluxStringGrid::ClearFixedRowsMergedCells() {
  merges_.RemoveIf([&](const TMarluxMergeCells& m) { return m.Cells().Top < fixed_rows_; });
}

// ---- row selection -------------------------------------------------------------------------------

void TMarluxStringGrid::ToggleSelectRow(int ARow) {
  TMarluxGridRow* row = GetRowObject(ARow);
  if (!row) return;
  if (row->Selected()) UnSelectRow(ARow);
  else SelectRow(ARow, true);
}

void TMarluxStringGrid::SelectAllRows() {
  for (int r = FirstDataRow(); r <= LastDataRow(); ++r) SelectRow(r, false);
  Refresh();
}

void TMarluxStringGrid::UnSelectAllRows() {
  std::vector<TMarluxGridRow*> rows(selected_rows_.begin(), selected_rows_.end());
  for (TMarluxGridRow* row : rows) {
    bool allow = true;
    if (OnUnSelectRow) OnUnSelectRow(*this, row->Row(), row, allow);
    if (!allow) continue;
    row->SetSelectedFlag(false);
    selected_rows_.Remove(row);
    egrid_->DoChangeSelectedRows(this, row->Row(), row, false);
  }
  egrid_->DoChangeSelectedRows(this, 0, nullptr, false);
  if (OnSelectedRowsChanged) OnSelectedRowsChanged(*this);
  Refresh();
}

void TMarluxStringGrid::RowNumTitleClicked() {
  if (View && View->EditorMode()) return;
  if (selected_rows_.Count() == 0) SelectionList().SelectAllGrid();
  else UnSelectAllRows();
}

// ---- movement --------------------------------------------------------------------------------------

// Every move goes the way a click does: the cell left is committed, the new one scrolled into
// view and the after-select events fire.
void TMarluxStringGrid::GoToRow(int ARow) {
  FocusCell(IsColNavigable(col_) ? col_ : GetFirstVisibleCol(0, col_), ARow);
}

void TMarluxStringGrid::FirstRow() {
  for (int r = FirstDataRow(); r <= LastDataRow(); ++r)
    if (IsRowVisible(r)) {
      GoToRow(r);
      return;
    }
  GoToRow(LastDataRow());
}

void TMarluxStringGrid::LastRow() {
  for (int r = LastDataRow(); r >= FirstDataRow(); --r)
    if (IsRowVisible(r)) {
      GoToRow(r);
      return;
    }
  GoToRow(FirstDataRow());
}

void TMarluxStringGrid::FirstCell() {
  FirstRow();
  FirstCol();
}

void TMarluxStringGrid::FirstCol() {
  if (int c = GetFirstVisibleCol(0, -1); c >= 0) FocusCell(c, row_);
}

void TMarluxStringGrid::LastCol() {
  if (int c = GetLastVisibleCol(0); c >= 0) FocusCell(c, row_);
}

void TMarluxStringGrid::NextRow(bool AllowaddRow) {
  if (AllowaddRow && row_ == LastDataRow()) {
    // As the Down key does: a row is appended only after a filled one, and goes again when
    // the user leaves it empty.
    uint16_t down = VK_DOWN;
    KeyDown(down, 0);
    if (View) View->HideEditor();
  }
  if (int r = GetNextVisibleRow(row_, -1); r >= 0) GoToRow(r);
}

void TMarluxStringGrid::PrivRow() {
  if (int r = GetPrivVisibleRow(row_, -1); r >= 0) GoToRow(r);
}

void TMarluxStringGrid::NextCol() {
  int next_row = -1;
  int c = NextEnterCol(next_row, false);
  FocusCell(c >= 0 ? c : col_, next_row >= 0 ? next_row : row_);
}

void TMarluxStringGrid::PrivCol() {
  for (int c = col_ - 1; c >= fixed_cols_; --c)
    if (IsColNavigable(c)) {
      FocusCell(c, row_);
      return;
    }
}

void TMarluxStringGrid::NearestCol() {
  if (GetFirstVisibleCol(0, -1) < 0) return;
  for (int c = col_ - 1; c >= 0; --c)
    if (IsColNavigable(c)) {
      FocusCell(c, row_);
      return;
    }
  for (int c = col_ + 1; c < ColCount(); ++c)
    if (IsColNavigable(c)) {
      FocusCell(c, row_);
      return;
    }
}

void TMarluxStringGrid::MoveSelectedRowUp() {
  if (ReadOnly() || row_ <= FirstDataRow()) return;
  CommitCurrentCell();
  ReplaceRows(row_, row_ - 1, true);
  GoToRow(row_ - 1);
}

void TMarluxStringGrid::MoveSelectedRowDown() {
  if (ReadOnly() || row_ >= LastDataRow() || row_ < FirstDataRow()) return;
  CommitCurrentCell();
  ReplaceRows(row_, row_ + 1, true);
  GoToRow(row_ + 1);
}

int TMarluxStringGrid::GetNextParentRow(int FromRow) const {
  for (int r = std::max(FromRow + 1, FirstDataRow()); r <= LastDataRow(); ++r) {
    TGroupRowType t = GetRowObject(r)->RowType;
    if (IsRowVisible(r) && (t == grtNormal || t == grtParent)) return r;
  }
  return FromRow;
}

int TMarluxStringGrid::GetPrivParentRow(int FromRow) const {
  for (int r = std::min(FromRow - 1, LastDataRow()); r >= FirstDataRow(); --r) {
    TGroupRowType t = GetRowObject(r)->RowType;
    if (IsRowVisible(r) && (t == grtNormal || t == grtParent)) return r;
  }
  return -1;
}

void TMarluxStringGrid::SetRowVisible(int ARow, bool Value) {
  TMarluxGridRow* row = GetRowObject(ARow);
  if (!row) return;
  row->SetVisible(Value);
  if (Value || ARow != row_) return;
  int next = GetNextVisibleRow(ARow, -1);
  if (next < 0) next = GetPrivVisibleRow(ARow, -1);
  if (next >= 0) row_ = next;
}

int TMarluxStringGrid::GetVisibleRowsCountByRows(int FromRow, int ToRow) const {
  if (FromRow == -1) FromRow = FirstDataRow();
  if (ToRow == -1) ToRow = LastDataRow();
  int n = 0;
  for (int r = FromRow; r <= ToRow; ++r)
    if (IsRowVisible(r)) ++n;
  return n;
}

int TMarluxStringGrid::NextEnterCol(int& NextRow, bool SkipCols) const {
  NextRow = -1;
  for (int c = col_ + 1; c < ColCount(); ++c) {
    TMarluxGridCol* col = GetColObject(c);
    if (IsColNavigable(c) && c >= fixed_cols_ && !(SkipCols && col->SkipCol)) return c;
  }
  int first = GetFirstVisibleCol(0, -1);
  if (col_ == GetLastVisibleCol(0) && KeyEvents.NextRowWhenLastCol) {
    NextRow = GetNextVisibleRow(row_, -1);
    return KeyEvents.DefualtCol >= first && IsColNavigable(KeyEvents.DefualtCol) ? KeyEvents.DefualtCol : first;
  }
  return GetLastVisibleCol(0);
}

int TMarluxStringGrid::NextAllowedCol(int ACol, const std::vector<int>& Cols) const {
  for (int c = ACol + 1; c < ColCount(); ++c)
    if (IsColNavigable(c) && (Cols.empty() || std::find(Cols.begin(), Cols.end(), c) != Cols.end()))
      return c >= fixed_cols_ ? c : -1;
  return -1;
}

int TMarluxStringGrid::PrivAllowedCol(int ACol, const std::vector<int>& Cols) const {
  for (int c = ACol - 1; c >= 0; --c)
    if (IsColNavigable(c) && (Cols.empty() || std::find(Cols.begin(), Cols.end(), c) != Cols.end()))
      return c >= fixed_cols_ ? c : -1;
  return -1;
}

// ---- search --------------------------------------------------------------------------------------

bool TMarluxStringGrid::SearchCell(const std::string& Text, int StartCol, int StartRow, TGridSearchPriority Priority,
                                   TGridSearchDirection Direction, int& ResultCol, int& ResultRow) {
  return SearchCell(Text, StartCol, StartRow, Priority, Direction, ResultCol, ResultRow, {});
}

bool TMarluxStringGrid::SearchCell(const std::string& Text, int StartCol, int StartRow, TGridSearchPriority Priority,
                                   TGridSearchDirection Direction, int& ResultCol, int& ResultRow,
                                   const std::vector<int>& SearchInCols) {
  ResultRow = -1;
  if (Text.empty() || Priority != spColThenRow) return false;
  const bool forward = Direction == sdForward;
  for (const std::string& spelling : detail_nav::SearchSpellings(Text, true)) {
    const std::string part = detail_nav::Lower(spelling);
    int row = StartRow == 0 ? FirstDataRow() : StartRow;
    for (int col = StartCol; col >= 0 && col < ColCount();) {
      for (int r = forward ? GetNextVisibleRow(row, -1) : GetPrivVisibleRow(row, -1); r >= 0;
           r = forward ? GetNextVisibleRow(r, -1) : GetPrivVisibleRow(r, -1))
        if (detail_nav::ContainsNoCase(GetDisplayCell(col, r), part)) {
          ResultCol = col;
          ResultRow = r;
          return true;
        }
      col = forward ? NextAllowedCol(col, SearchInCols) : PrivAllowedCol(col, SearchInCols);
      row = forward ? FirstDataRow() - 1 : LastDataRow() + 1;
    }
  }
  return false;
}

bool TMarluxStringGrid::SelectNearestCell(const std::string& Text, TGridSearchPriority Priority,
                                          TGridSearchDirection Direction, bool FromStart) {
  int c = -1, r = -1;
  if (!SearchCell(Text, FromStart ? 0 : col_, FromStart ? 0 : row_, Priority, Direction, c, r)) return false;
  FocusCell(c, r);
  Invalidate();
  return true;
}

static TGridCoord SeekCellValue(const TMarluxStringGrid& g, bool forward, bool same) {
  const std::string& value = g.GetCells(g.Col(), g.Row());
  for (int r = forward ? g.GetNextVisibleRow(g.Row(), -1) : g.GetPrivVisibleRow(g.Row(), -1); r >= 0;
       r = forward ? g.GetNextVisibleRow(r, -1) : g.GetPrivVisibleRow(r, -1))
    if ((g.GetCells(g.Col(), r) == value) == same) return {g.Col(), r};
  return {-1, -1};
}

TGridCoord TMarluxStringGrid::SeekSameCellValue(bool, bool SeekForward) const {
  return SeekCellValue(*this, SeekForward, true);
}

TGridCoord TMarluxStringGrid::SeekDiffrentCellValue(bool, bool SeekForward) const {
  return SeekCellValue(*this, SeekForward, false);
}

// ---- program-wide cell-select listeners -------------------------------------------------------------

namespace detail_nav {
struct SelectListener {
  const void* key;
  std::function<void(TMarluxStringGrid&, int, int)> event;
};
std::vector<SelectListener>& SelectListeners() {
  static std::vector<SelectListener> list;
  return list;
}
}  // namespace detail_nav

void TMarluxStringGrid::RegisterClassSelectEvent(const void* Key,
                                                 std::function<void(TMarluxStringGrid&, int, int)> SelectCellEvent) {
  auto& list = detail_nav::SelectListeners();
  for (const auto& l : list)
    if (l.key == Key) return;
  list.push_back({Key, std::move(SelectCellEvent)});
}

void TMarluxStringGrid::UnRegisterClassSelectEvent(const void* Key) {
  std::erase_if(detail_nav::SelectListeners(), [&](const auto& l) { return l.key == Key; });
}

void TMarluxStringGrid::NotifyClassSelectEvents(int ACol, int ARow) {
  auto list = detail_nav::SelectListeners();  // a listener may unregister itself
  for (const auto& l : list)
    if (l.event) l.event(*this, ACol, ARow);
}

}  // namespace quenda

namespace quenda {

// ---- the host's horizontal scroll bar and sticky columns ------------------------------------------------

namespace detail_nav {
int MulDiv(int a, int b, int c) { return c == 0 ? 0 : static_cast<int>((static_cast<long long>(a) * b) / c); }
}  // namespace detail_nav

void TMarluxStringGrid::SetHorzScrollBar(TGridHorzScrollBar* Value) {
  if (Value == horz_bar_) return;
  horz_bar_ = Value;
  LayoutHorzScrollBar();
}

namespace detail_nav {
// The first of the last indexes that fill the room after the fixed ones (the fixed count when
// everything fits).
template <class SizeOf>
int LastPageStart(int count, int fixed, int client, int line, SizeOf size_of) {
  int fixed_size = 0;
  for (int i = 0; i < fixed && i < count; ++i) fixed_size += GridLineExtent(size_of(i), line);
  int room = client - fixed_size, i = count - 1;
  for (int used = 0; i >= fixed; --i) {
    used += GridLineExtent(size_of(i), line);
    if (used > room) return std::min(i + 1, count - 1);
  }
  return fixed;
}
}  // namespace detail_nav

int TMarluxStringGrid::MaxLeftCol() const {
  return detail_nav::LastPageStart(ColCount(), fixed_cols_, ClientWidth, GridLineWidth,
                                   [&](int i) { return GetColWidths(i); });
}

int TMarluxStringGrid::MaxTopRow() const {
  return detail_nav::LastPageStart(RowCount(), fixed_rows_, ClientHeight, GridLineWidth,
                                   [&](int i) { return GetRowHeights(i); });
}

void TMarluxStringGrid::LayoutHorzScrollBar() {
  if (!horz_bar_ || IsUpdateing()) return;
  if (OnCalcHorzScrollSize) OnCalcHorzScrollSize(*this);
  if (ClientWidth <= 0) {
    horz_max_ = 0;  // not on screen yet: nothing to scroll
  } else if (ColCount() - fixed_cols_ == 1) {
    horz_max_ = std::max(0, GetColWidths(ColCount() - 1) - ClientWidth);
  } else {
    horz_max_ = MaxLeftCol() > fixed_cols_ ? 127 : 0;
  }
  horz_bar_->SetVisible(horz_max_ > 0);
  SyncHorzScrollBar();
}

int TMarluxStringGrid::SyncHorzScrollBar() {
  if (!horz_bar_ || !horz_bar_->Visible()) return 0;
  int position = ColCount() - fixed_cols_ == 1
                     ? std::min(horz_offset_, horz_max_)
                     : detail_nav::MulDiv(LeftCol - fixed_cols_, 127, MaxLeftCol() - fixed_cols_);
  horz_bar_->SetParams(position, 0, horz_max_);
  return position;
}

int TMarluxStringGrid::HorzScrollBarScrolled(int Position) {
  if (ColCount() - fixed_cols_ == 1) {
    ScrollHorz(Position - horz_offset_);
    return SyncHorzScrollBar();
  }
  LeftCol = fixed_cols_ + detail_nav::MulDiv(std::clamp(Position, 0, 127), MaxLeftCol() - fixed_cols_, 127);
  TopLeftChanged();
  return SyncHorzScrollBar();
}

void TMarluxStringGrid::ScrollHorz(int DX) {
  int widest = 0;
  for (int c = fixed_cols_; c < ColCount(); ++c) widest += std::max(0, GetColWidths(c));
  horz_offset_ = std::clamp(horz_offset_ + DX, 0, std::max(0, widest - ClientWidth));
  Invalidate();
}

void TMarluxStringGrid::TopLeftChanged() {
  left_sticky_.clear();
  if (row_num_col_ >= 0) {
    int width = RowNumWidth;
    for (int c = LeftCol - 1; c >= GetFirstVisibleCol(0, ColCount()); --c) {
      TMarluxGridCol* col = GetColObject(c);
      if (col && col->StickyCol() && IsColNavigable(c)) {
        left_sticky_.insert(left_sticky_.begin(), col);
        width += GetColWidths(c);
      }
    }
    SetColWidths(row_num_col_, width);
  }
  if (horz_bar_) {
    if (OnCalcHorzScrollPos) OnCalcHorzScrollPos(*this);
    SyncHorzScrollBar();
  }
  Invalidate();
}

}  // namespace quenda
