/*
 * Implements one column of the grid: its title, width, data type, filters, legend, group and cell
 * objects. Cell texts, widths and title merges are held by the grid, so most methods first find
 * the column's present index through ColIndex and then act on the grid, keeping local copies such
 * as width_ and title_ for later restoring. The pick list, cell objects, value list and side procs
 * are created or filled on first use. A changed cell value passes through ValueChanged, which
 * brings the aggregates and the value list up to date.
 */
#include "grid/control/grid_col.h"

#include <boost/json.hpp>
#include <cmath>

#include "common/comma_text.h"
#include "common/text_util.h"
#include "grid/control/aggregates.h"
#include "grid/control/exper_obj.h"
#include "grid/control/filters.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_exception.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"

namespace quenda {

namespace {

// The size test must come first: it keeps the substr start from wrapping around when the tail is
// longer than the text.
bool EndsWithNoCase(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() && SameText(std::string_view(text).substr(text.size() - tail.size()), tail);
}

}  // namespace

// Owner is used right after the null check, so RaiseExp must not return. A column the grid already
// counts takes its present width, one beyond ColCount the default width.
TMarluxGridCol::TMarluxGridCol(TMarluxStringGrid* Owner, int ACol) : grid_(Owner), col_(ACol) {
  if (!Owner) EStringGrid::RaiseExp(kOwnerMustBeGrid);
  BooleanTrueText = TMGGlobalProcs::TranslateLang(9158, "True");
  BooleanFalseText = TMGGlobalProcs::TranslateLang(9159, "False");
  filters_ = std::make_unique<TMarluxGridFilterList>(this);
  values_ = std::make_unique<TMarluxGridColValues>(this);
  title_mls_ = std::make_unique<TMultiLangString>();
  width_ = ACol < Owner->ColCount() ? Owner->GetColWidths(ACol) : Owner->DefaultColWidth;
}

TMarluxGridCol::~TMarluxGridCol() = default;

// col_ is only a cached guess. It is trusted when the grid's slot at that index still holds this
// object; otherwise the columns are searched and the cache is corrected. Gives -1 when the grid
// does not hold the column, so callers test for a negative index.
int TMarluxGridCol::ColIndex() const {
  if (col_ >= 0 && col_ < grid_->ColCount() && grid_->cols_[static_cast<size_t>(col_)].get() == this) return col_;
  for (int i = 0; i < grid_->ColCount(); ++i)
    if (grid_->cols_[static_cast<size_t>(i)].get() == this) return col_ = i, i;
  return -1;
}

// ---- name and title ----------------------------------------------------------------------------

void TMarluxGridCol::SetName(const std::string& Value) {
  // An empty name skips the duplicate check, so several columns may be unnamed. With
  // AutoFixDuplcateColName a taken name gets one underscore, so a second "Qty" becomes "Qty_";
  // without it the call raises and the old name stays.
  if (Value == name_) return;
  std::string name = Value;
  if (!name.empty()) {
    TMarluxGridCol* other = grid_->ColByName(name);
    if (other && other != this) {
      if (!grid_->AutoFixDuplcateColName) EStringGrid::RaiseExp("Col name \"" + name + "\" already exists");
      name += "_";
    }
  }
  name_ = name;
}

// The title is in the lowest fixed row: row 1 with two fixed rows, and row 0 with one or none.
static int TitleRowOf(const TMarluxStringGrid& g) { return g.FixedRows() > 0 ? g.FixedRows() - 1 : 0; }

// The cell text is the master, so reading also refreshes title_, the text for the current language
// and, if still empty, the original title. Without a place in the grid or without rows the last
// known title is returned.
std::string TMarluxGridCol::Title() {
  int idx = ColIndex();
  if (idx < 0 || grid_->RowCount() == 0) return title_;
  title_ = grid_->GetCells(idx, TitleRowOf(*grid_));
  title_mls_->SetStr(GridProgramOptions().LangID, title_);
  if (orginal_title_.empty() && !title_.empty()) orginal_title_ = title_;
  return title_;
}

// Writes the title to every place that shows or remembers it: the cell, the merged title block if
// there is one, title_ and the current language's text.
void TMarluxGridCol::SetTitle(const std::string& Value) {
  title_changed_ = true;
  int idx = ColIndex();
  if (idx >= 0 && grid_->RowCount() > 0) grid_->SetCells(idx, TitleRowOf(*grid_), Value);
  if (title_cells_) title_cells_->Text = Value;
  title_ = Value;
  title_mls_->SetStr(GridProgramOptions().LangID, Value);
  // The first title set becomes the original. Setting the original text again clears the changed
  // flag, so "Name", then "Client", then "Name" ends as unchanged.
  if (orginal_title_.empty() || Value == orginal_title_) {
    orginal_title_ = Value;
    title_changed_ = false;
  }
}

// A language without a text of its own falls back to the original title.
void TMarluxGridCol::RefreshTitleFromLanguage() {
  std::string t = title_mls_->GetStr(GridProgramOptions().LangID);
  SetTitle(t.empty() ? orginal_title_ : t);
}

// ---- width and visibility ------------------------------------------------------------------------

int TMarluxGridCol::Width() const { return grid_->GetColWidths(ColIndex()); }
bool TMarluxGridCol::Visible() const { return Width() > 0; }

// A width above 2000 is replaced by the remembered one. -1 hides the column in the grid but is not
// remembered, so that SetVisible can bring the former width back.
void TMarluxGridCol::SetWidth(int Value) {
  if (Value > 2000) Value = width_;
  if (Value != -1) width_ = Value;
  grid_->SetColWidths(ColIndex(), Value);
  if (grid_->View) grid_->View->UpdateEditor();
}

// A hidden column cannot be shown from here; SetHidden(false) has to lift the flag first.
void TMarluxGridCol::SetVisible(bool Value) {
  if (Value && hidden_) return;
  int idx = ColIndex();
  if (Value) {
    int w = width_ > 0 ? width_ : (OrginalWidth > 0 ? OrginalWidth : grid_->DefaultColWidth);
    grid_->SetColWidths(idx, w);
  } else {
    // The width is saved only while the column is visible, so hiding twice does not lose it. A
    // column 80 wide leaves 80 in width_ and -1 in the grid, and showing it again restores 80.
    if (Visible()) width_ = Width();
    grid_->SetColWidths(idx, -1);
  }
}

// hidden_ must change before SetVisible runs, because SetVisible(true) returns at once while the
// flag is set.
void TMarluxGridCol::SetHidden(bool Value) {
  if (Value == hidden_) return;
  hidden_ = Value;
  SetVisible(!Value);
}

// The column is marked and hidden but stays in the grid, so indexes do not shift and the object
// remains usable.
void TMarluxGridCol::DeleteCol() {
  IsDeleted = true;
  SetHidden(true);
}

// Zero, empty or negative originals count as not recorded and are skipped. Visibility comes last
// because SetWidth with a positive width would show the column again.
void TMarluxGridCol::SetDefualts() {
  if (hidden_) return;
  if (OrginalWidth != 0) SetWidth(OrginalWidth);
  if (!orginal_title_.empty()) SetTitle(orginal_title_);
  if (OrginalIndex >= 0 && OrginalIndex != ColIndex()) MoveTo(OrginalIndex);
  SetVisible(OrginalVisible);
}

// Returns the index where the column ends up, which is its own index when the move is refused.
// With a move from 1 to 3 where 3 is blocked: if visible column 4 is movable, the column lands on
// 3; if 4 is blocked too and 5 is movable, it lands on 4; if nothing visible lies beyond, it stays
// at 1.
int TMarluxGridCol::MoveTo(int ToIndex) {
  int own = ColIndex();
  if (!AllowMove) return own;
  for (;;) {
    TMarluxGridCol* target = grid_->GetColObject(ToIndex);
    if (!target || target->AllowMove) break;
    // The next visible non-fixed column beyond the blocked one, in the direction of the move.
    int step = ToIndex > own ? 1 : -1;
    int next = -1;
    for (int i = ToIndex + step; i >= grid_->FixedCols() && i < grid_->ColCount(); i += step)
      if (grid_->GetColWidths(i) > 0) {
        next = i;
        break;
      }
    if (next < 0 || next == own) return own;
    // A movable column beyond lets the move land on the blocked place; another blocked one
    // carries it further.
    if (grid_->GetColObject(next)->AllowMove) break;
    ToIndex = next;
  }
  grid_->MoveColumn(own, ToIndex);
  return ToIndex;
}

// ---- data type and conversions ---------------------------------------------------------------

void TMarluxGridCol::SetDataType(TColDataType Value) {
  data_type_ = Value;
  // A display format that is already set ends the call here, so the type's default format, editor
  // and side procs are applied only to a column without one.
  if (!display_format_.empty()) return;
  const TGridProgramSettings& s = GridSettings();
  switch (Value) {
    case dtInteger: display_format_ = "0"; break;
    case dtDate: CustomEditorClass = s.GridDateEditorClass; break;
    case dtTime: CustomEditorClass = s.GridTimeEditorClass; break;
    case dtPic:
      if (s.GridPictureSideProcsClass) SideProcsClass = s.GridPictureSideProcsClass;
      break;
    default: break;
  }
}

// Without a format of its own, a column whose name ends in "num" in any letter case, such as
// "RowNum", is shown with "0".
std::string TMarluxGridCol::DisplayFormat() const {
  if (display_format_.empty() && EndsWithNoCase(name_, "num")) return "0";
  return display_format_;
}

// NaN stands for no limit. With limits 0 and 100, 150 gives 100 and -5 gives 0. The minimum is
// applied last and so wins if the two cross; a NaN value passes through unchanged.
double TMarluxGridCol::ClampToLimits(double Value) const {
  if (!std::isnan(max_limit_) && Value > max_limit_) Value = max_limit_;
  if (!std::isnan(min_limit_) && Value < min_limit_) Value = min_limit_;
  return Value;
}

// Each call gives items after the first that have the value 0 their index as value. The first item
// is left alone, since 0 is already its index. An item at position 3 therefore cannot keep 0 as
// its value.
TGridStrings& TMarluxGridCol::PickList() {
  if (!pick_list_) pick_list_ = std::make_unique<TGridStrings>();
  for (int i = 1; i < pick_list_->Count(); ++i)
    if (pick_list_->Objects(i) == 0) pick_list_->SetObjects(i, i);
  return *pick_list_;
}

void TMarluxGridCol::AddToPickList(const std::string& Text, intptr_t Value) {
  AddValueObject(PickList(), std::string(TrimView(Text)), Value);
}

// Replaces the whole list and numbers the items by position: {"Open", " Closed "} becomes "Open"
// with 0 and "Closed" with 1.
void TMarluxGridCol::AddToPickList(const std::vector<std::string>& Values) {
  TGridStrings& list = PickList();
  list.Clear();
  for (size_t i = 0; i < Values.size(); ++i) list.Add(std::string(TrimView(Values[i])), static_cast<intptr_t>(i));
}

void TMarluxGridCol::ClearPickList() {
  if (pick_list_) pick_list_->Clear();
}

void TMarluxGridCol::SetMultiStateStrings(const std::string& NormalStr, const std::string& OkStr,
                                          const std::string& CancelStr) {
  multi_state_strings_ = TGridStrings{NormalStr, OkStr, CancelStr};
}

// Fills both directions so that a shown text can be turned back into the stored one. If "1" and
// "2" are both shown as "Yes", the inverse of "Yes" is the one added last.
void TMarluxGridCol::AddDisplayValue(const std::string& AVal, const std::string& DisplayAs) {
  cover_[AVal] = DisplayAs;
  cover_invert_[DisplayAs] = AVal;
  Repaint();
}

// Null means that there is no replacement for the stored text. The result points into the map and
// is not a copy.
const std::string* TMarluxGridCol::CoverValue(const std::string& Stored) const {
  if (cover_.empty()) return nullptr;
  auto it = cover_.find(Stored);
  return it == cover_.end() ? nullptr : &it->second;
}

const std::string* TMarluxGridCol::CoverValueInvert(const std::string& Shown) const {
  if (cover_invert_.empty()) return nullptr;
  auto it = cover_invert_.find(Shown);
  return it == cover_invert_.end() ? nullptr : &it->second;
}

// A missing key and a value that is not a JSON string both give an empty text.
std::string TMarluxGridCol::GetAddionalVal(const std::string& AKey) const {
  if (!addional_values_) return {};
  auto it = addional_values_->find(AKey);
  return it != addional_values_->end() && it->value().is_string() ? std::string(it->value().as_string()) : "";
}

void TMarluxGridCol::SetAddionalVal(const std::string& AKey, const std::string& Value) {
  if (!addional_values_) addional_values_ = std::make_unique<boost::json::object>();
  (*addional_values_)[AKey] = Value;
}

void TMarluxGridCol::SetAddionalValues(const boost::json::object& Values) {
  addional_values_ = std::make_unique<boost::json::object>(Values);
}

// ---- filters, legends, groups ----------------------------------------------------------------

void TMarluxGridCol::CancelFilter() { filters_->Clear(); }

// The filter is found by its name, so a second call changes the same filter instead of adding one,
// and blank text removes it. The grid is not refiltered here; the caller does that.
void TMarluxGridCol::SetNamedQuickFilter(const std::string& FilterName, const std::string& Text) {
  TMarluxGridFilterObj* f = filters_->FilterByName(FilterName);
  if (TrimView(Text).empty()) {
    if (f) filters_->Remove(f);
    return;
  }
  if (!f) {
    f = filters_->NewValue();
    f->FilterName = FilterName;
  }
  f->SetIsQuickFilter(true);
  // NaN marks text that is not a number. In a string or default column "ab" becomes a like filter,
  // while "12" is compared as the number 12 even there.
  double number = TMGGlobalProcs::StrToFloat(Text, kGridNaN);
  if (std::isnan(number) && (data_type_ == dtDefualt || data_type_ == dtString)) {
    f->Oper = eoLike;
    f->FilterValue = Text;
  } else {
    f->Oper = eoEqual;
    f->FilterValue = number;
  }
}

void TMarluxGridCol::SetQuickFilterText(const std::string& Value) {
  quick_filter_text_ = Value;
  SetNamedQuickFilter("QuickFilter", Value);
  grid_->RefreshFilter();
}

// The legend records the column under the name it has now, so name the column first. Null only
// unlinks the column's side.
void TMarluxGridCol::SetLegend(TMarluxGridLegend* Value) {
  legend_ = Value;
  if (Value) Value->AddReleatedCol(name_);
}

void TMarluxGridCol::SetLegend(int LegendIndex) {
  if (LegendIndex < 0 || LegendIndex > grid_->Legends().Count() - 1) EStringGrid::RaiseExp("Legend index out of range");
  SetLegend(&grid_->Legends().Get(LegendIndex));
}

// Letter case is ignored. The loop runs on after a match, so among legends with the same name the
// last one stays linked.
void TMarluxGridCol::SetLegend(const std::string& LegendName) {
  bool found = false;
  for (int i = 0; i < grid_->Legends().Count(); ++i)
    if (SameText(grid_->Legends().Get(i).Name, LegendName)) {
      SetLegend(&grid_->Legends().Get(i));
      found = true;
    }
  if (!found) EStringGrid::RaiseExp("there is no legend named \"" + LegendName + "\"");
}

std::string TMarluxGridCol::ColGroupTitle() const { return col_group_ ? col_group_->Title() : ""; }

// Titles are compared exactly, letter case included. An unknown title creates a group; a blank one
// that matches no group takes the column out of its group.
void TMarluxGridCol::SetColGroupTitle(const std::string& Value) {
  TMarluxGridColGroup* group = nullptr;
  for (auto& g : grid_->ColGroupList())
    if (g->Title() == Value) {
      group = g.get();
      break;
    }
  if (!group && !TrimView(Value).empty()) {
    group = new TMarluxGridColGroup(grid_);
    group->SetTitle(Value);
  }
  SetColGroup(group);
}

// The title merges depend on group membership, so they are removed before the change and rebuilt
// after it. col_group_ already holds the new group when the old and the new one are told.
void TMarluxGridCol::SetColGroup(TMarluxGridColGroup* Value) {
  if (Value == col_group_) return;
  grid_->DeleteTitleMerges();
  TMarluxGridColGroup* old = col_group_;
  col_group_ = Value;
  if (old) old->RemoveCol(this);
  if (Value) Value->AddCol(this);
  grid_->RebuildTitleMerges();
}

// The pointer is cleared along with the merge because SetTitle writes through it whenever it is
// set.
void TMarluxGridCol::DeleteTitleMerge() {
  if (!title_cells_) return;
  grid_->MergeCellsList().Delete(title_cells_);
  title_cells_ = nullptr;
}

// Joins all fixed rows of the column into one title block. This is done only for a column outside
// any group, with at least two fixed rows, and when none of those cells already belongs to a
// merge.
void TMarluxGridCol::RebuildTitleMerge() {
  DeleteTitleMerge();
  int idx = ColIndex();
  if (col_group_ || grid_->FixedRows() < 2 || idx < 0) return;
  for (int r = 0; r < grid_->FixedRows(); ++r)
    if (grid_->GetCellMergeObj(idx, r)) return;
  title_cells_ = grid_->MergeCells(idx, idx, 0, grid_->FixedRows() - 1);
  title_cells_->Text = Title();
  title_cells_->IsColTitle = true;
}

void TMarluxGridCol::AddTitleIcon(const std::string& IconName, TMarluxPNGIcon IconType) {
  if (Title().empty() || grid_->FixedRows() == 0) return;
  if (TMarluxGridCell* cell = GetCellObject(TitleRowOf(*grid_)))
    cell->AddCellIcon(IconName, isLeft, IconType, size16, "");
}

void TMarluxGridCol::RemoveTitleIcon(const std::string& IconName) {
  if (Title().empty() || grid_->FixedRows() == 0) return;
  if (TMarluxGridCell* cell = GetCellObject(TitleRowOf(*grid_))) cell->ClearCellIcon(IconName);
}

void TMarluxGridCol::SetStickyCol(bool Value) {
  sticky_ = Value;
  if (Value) AddTitleIcon("StickyCol", pngPIN);
  else RemoveTitleIcon("StickyCol");
}

TMarluxGridAggregate* TMarluxGridCol::AggregateByType(TGridAggregateType Type) const {
  for (TMarluxGridAggregate* a : aggregates_)
    if (a->AggregateType == Type) return a;
  return nullptr;
}

// Waits for the grid's thread before touching the list. An empty list is taken as not built yet,
// so a column without data rows is scanned again on every call.
TMarluxGridColValues& TMarluxGridCol::Values() {
  grid_->WaitForGridThread();
  if (values_->Count() == 0) RefreshValuesList();
  return *values_;
}

void TMarluxGridCol::RefreshValuesList() {
  int idx = ColIndex();
  std::vector<std::pair<std::string, TMarluxGridRow*>> rows;
  // A negative row count would turn into a huge size_t, hence the lower bound of 0.
  rows.reserve(static_cast<size_t>(std::max(0, grid_->DataRowsCount())));
  for (int r = grid_->FirstDataRow(); r <= grid_->LastDataRow(); ++r) {
    // When the form closes or the thread is being stopped, the scan ends early and the list is
    // built from the rows read so far.
    if (grid_->ParentFormClosing || grid_->KillingThread) break;
    rows.emplace_back(grid_->GetCells(idx, r), grid_->GetRowObject(r));
  }
  values_->Build(std::move(rows), true);
}

int TMarluxGridCol::MaxStringWidth() {
  int w = 0;
  TMarluxGridColValues& v = Values();
  for (int i = 0; i < v.Count(); ++i) w = std::max(w, v.ValueTextWidth(i));
  return w;
}

int TMarluxGridCol::MaxStringLength() {
  int w = 0;
  TMarluxGridColValues& v = Values();
  for (int i = 0; i < v.Count(); ++i) w = std::max(w, v.ValueTextLength(i));
  return w;
}

// A value that cannot be read as a number comes back as the NaN default; the first such value ends
// the search.
bool TMarluxGridCol::IsThereTextVal() {
  TMarluxGridColValues& v = Values();
  for (int i = 0; i < v.Count(); ++i)
    if (std::isnan(TMGGlobalProcs::StrToFloat(v.Strings(i), kGridNaN))) return true;
  return false;
}

// Returns the first flag whose checked columns include this name, or null if there is none or the
// grid has no flag list.
TMarluxGridChangeFlag* TMarluxGridCol::ChangeFlagObj() const {
  TMarluxGridChangeFlagList* flags = grid_->ChangeFlagList();
  if (!flags) return nullptr;
  for (int i = 0; i < flags->Count(); ++i)
    for (const std::string& c : (*flags)[i]->CheckCols)
      if (SameText(c, name_)) return (*flags)[i];
  return nullptr;
}

std::string TMarluxGridCol::SumCondtion() const { return sum_condition_ ? sum_condition_->Exper() : ""; }

// An empty condition creates no object, but it does empty an existing one.
void TMarluxGridCol::SetSumCondtion(const std::string& Value) {
  if (!sum_condition_ && Value.empty()) return;
  if (!sum_condition_) sum_condition_ = std::make_unique<TMarluxGridExperObj>(grid_);
  sum_condition_->SetExper(Value);
}

// Without a condition every row counts. With one, only a result above 0 does, so 0, negative
// numbers and NaN leave the row out.
bool TMarluxGridCol::CheckSumCondtion(int ARow) const {
  return !sum_condition_ || sum_condition_->CalcExper(ARow) > 0;
}

void TMarluxGridCol::RefreshExpers() {
  if (sum_condition_) sum_condition_->SetExper(sum_condition_->Exper());
}

// IsConnectedToExper spares the search for columns that no expression uses; it must be set for
// dependent columns and the automatic legend to follow a change.
void TMarluxGridCol::RefreshDependants(int ARow) {
  if (!IsConnectedToExper) return;
  for (TMarluxGridCol* c : grid_->ExpersColsList())
    if (c->ExperObj() && c->ExperObj()->VarCols().IsContain(this)) c->RefreshRowValue(ARow);
  if (grid_->Legends().ExpersUseCol(this))
    if (TMarluxGridRow* row = grid_->GetRowObject(ARow)) row->RefreshAutoLegend();
}

// ---- hooks ---------------------------------------------------------------------------------

void TMarluxGridCol::ValueChanged(int ARow, const std::string& OldText, const std::string& NewText) {
  Changed = true;
  // During a grid update the aggregates are not recalculated per cell, but the value list below
  // still follows each change.
  if (!grid_->IsUpdateing()) grid_->CalcColAggregates(this);
  values_->ChangeRowValue(OldText, NewText, grid_->GetRowObject(ARow));
}

// Created once from SideProcsClass and then kept, so a class set after the first use has no effect
// on the existing object. Null when no class is set.
TMarluxGridColSideProcs* TMarluxGridCol::SideProcs() {
  if (!side_procs_ && SideProcsClass) side_procs_ = SideProcsClass(this);
  return side_procs_.get();
}

void TMarluxGridCol::UserValueChanged(int ARow, const std::string& OldText, const std::string& NewText) {
  if (TMarluxGridColSideProcs* p = SideProcs()) p->CellValueChanged(ARow, OldText, NewText);
}

void TMarluxGridCol::DrawCellContent(TGridCanvas& Canvas, const TRect& Rect, bool& Handled, int ARow) {
  // Reset first, so that a column without side procs reports the cell as not drawn.
  Handled = false;
  if (TMarluxGridColSideProcs* p = SideProcs()) p->DrawCellContent(Canvas, Rect, Handled, ARow);
}

// Copies settings only; filters, aggregates, display values and the group stay as they are. The
// copied col_ may be wrong for this object, which ColIndex detects and corrects. An existing
// legend is kept, and pick list items are copied only when both columns already have a list.
void TMarluxGridCol::Assign(const TMarluxGridCol& Orgin) {
  col_ = Orgin.col_;
  hidden_ = Orgin.hidden_;
  width_ = Orgin.width_;
  name_ = Orgin.name_;
  title_ = Orgin.title_;
  data_type_ = Orgin.data_type_;
  ReadOnly = Orgin.ReadOnly;
  NextFindRow = Orgin.NextFindRow;
  Field = Orgin.Field;
  SetTitle(Orgin.title_);
  max_limit_ = Orgin.max_limit_;
  min_limit_ = Orgin.min_limit_;
  AllowSave = Orgin.AllowSave;
  if (!legend_) legend_ = Orgin.legend_;
  if (pick_list_ && Orgin.pick_list_) *pick_list_ = *Orgin.pick_list_;
  TagObject = Orgin.TagObject;
  SideProcsClass = Orgin.SideProcsClass;
  MaxPicWidth = Orgin.MaxPicWidth;
  DefualtAggregateType = Orgin.DefualtAggregateType;
}

// ---- cells ------------------------------------------------------------------------------------

TMarluxGridCell* TMarluxGridCol::GetCellObject(int Index) {
  // Cell objects are made on first request and stored in the column's list; a row or column out of
  // range gives null.
  int idx = ColIndex();
  if (Index < 0 || Index >= grid_->RowCount() || idx < 0 || static_cast<size_t>(idx) >= grid_->cells_.size())
    return nullptr;
  TMarluxGridCellsList& list = *grid_->cells_[static_cast<size_t>(idx)];
  if (Index >= list.Count()) return nullptr;
  TMarluxGridCell* cell = list.Item(Index);
  if (!cell) {
    cell = grid_->NewCell(idx, Index);
    // A cell may have been written before it had an object. The list remembers that, and the mark
    // is passed on before the new object is stored.
    if (list.Written(Index)) cell->SetWrittenState();
    list.SetItem(Index, cell);
  }
  // Set on every call, not just on creation, so the cell's position matches the indexes it was
  // fetched by.
  cell->SetPosition(idx, Index);
  return cell;
}

TMarluxGridCell* TMarluxGridCol::FirstCell() { return GetCellObject(grid_->FirstDataRow()); }
TMarluxGridCell* TMarluxGridCol::LastCell() { return GetCellObject(grid_->LastDataRow()); }
TMarluxGridCell* TMarluxGridCol::CurrCell() { return GetCellObject(grid_->Row()); }

// Fixed columns are excluded only when the grid has a row number column. With that at 0 and two
// fixed columns, column 1 is not data; with no row number column (-1) it is, unless it is the
// group number column.
bool TMarluxGridCol::IsDataCol() const {
  int idx = ColIndex();
  if (idx == grid_->GroupNumCol || idx == grid_->RowNumCol()) return false;
  return !(grid_->RowNumCol() >= 0 && idx < grid_->FixedCols());
}

// Measuring text needs the view, so without one the result is 0. Otherwise the widest single word
// decides, not the whole title, and 13 is added to it.
int TMarluxGridCol::TitleWidestWordWidth() {
  std::string t = Title();
  if (t.empty() || !grid_->View) return 0;
  TGridFont font = grid_->Font;
  int widest = 0;
  std::vector<std::string> words;
  SplitToStrArray(t, " ", words, true, false);
  for (const std::string& w : words) widest = std::max(widest, grid_->View->TextWidth(font, w));
  return widest + 13;
}

void TMarluxGridCol::Repaint() { grid_->Invalidate(); }

}  // namespace quenda
