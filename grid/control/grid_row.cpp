#include "grid/control/grid_row.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "common/text_util.h"
#include "grid/control/change_flags.h"
#include "grid/control/grid_exception.h"
#include "grid/control/string_grid.h"

namespace quenda {

struct TMarluxGridRow::Extra {
  TMarluxGridRow* parent = nullptr;
  TMarluxGridLegend* legend = nullptr;  // a legend that is not one of the grid's
  int sort_weight = 0, group_id = 0, visible_row = -1;
  std::string name;
  bool show_permission = true;
  std::string no_permission = "*";
  TColor color = clDefault, font_color = clDefault;
  std::string tag_str;
  void* tag_object = nullptr;
  std::vector<TMarluxGridRow*> children;
  TMarluxGridRow* related = nullptr;
  std::unique_ptr<TMarluxGridColList> error_cells;
  std::unique_ptr<TMarluxGridColList> filter_cols;
  std::vector<TMarluxGridChangeFlag*> change_flags, grouping_flags;
  TMarluxGridChangeFlag* group_flag = nullptr;
  std::string group_title;
  std::map<std::string, std::unique_ptr<TMarluxGridRowSubObject>> subs;
};

// The row pool hands out 64-byte blocks; a row that outgrows one costs every large grid.
static_assert(sizeof(TMarluxGridRow) <= 64);

namespace {

constexpr uint16_t kOtherLegend = UINT16_MAX;

const TMarluxGridRow::Extra& RowDefaults() {
  static const TMarluxGridRow::Extra defaults;
  return defaults;
}

std::mutex& SubObjectMutex() {
  static std::mutex m;
  return m;
}

std::map<std::string, TGridRowSubObjectFactory>& SubObjectFactories() {
  static std::map<std::string, TGridRowSubObjectFactory> factories;
  return factories;
}

bool IsNumberOrDateType(TColDataType t) {
  return t == dtInteger || t == dtFloat || t == dtDatetime || t == dtDate || t == dtTime;
}

}  // namespace

void RegisterGridRowSubObject(const std::string& Kind, TGridRowSubObjectFactory Factory) {
  std::lock_guard lock(SubObjectMutex());
  SubObjectFactories()[Kind] = std::move(Factory);
}

std::function<void(TMarluxGridRow*, const std::string&, int)>& GridReferenceSetHook() {
  static std::function<void(TMarluxGridRow*, const std::string&, int)> hook;
  return hook;
}

void TMarluxGridRow::ReferanceSetVal(const std::string& RefName, int Value) {
  if (GridReferenceSetHook()) GridReferenceSetHook()(this, RefName, Value);
}

TMarluxGridRow::TMarluxGridRow(TMarluxStringGrid* Owner, int ARow) : grid_(Owner) {
  if (!Owner) EStringGrid::RaiseExp(kOwnerMustBeGrid);
  VisibleNum = ARow;
  height_ = NarrowRowHeight(Owner->DefaultRowHeight);
}

TMarluxGridRow::~TMarluxGridRow() {
  if (x_ && x_->error_cells) grid_->RemoveErrorRow(this);
}

TMarluxGridRow::Extra& TMarluxGridRow::X() {
  if (!x_) x_ = std::make_unique<Extra>();
  return *x_;
}

int TMarluxGridRow::Row() const {
  const auto& rows = grid_->rows_;
  if (row_ >= 0 && static_cast<size_t>(row_) < rows.size() && rows[static_cast<size_t>(row_)].get() == this)
    return row_;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].get() == this) return row_ = static_cast<int>(i);
  return row_ = -1;
}

// ---- plain properties ----------------------------------------------------------------------------

bool TMarluxGridRow::ShowPermisson() const { return (x_ ? *x_ : RowDefaults()).show_permission; }
void TMarluxGridRow::SetShowPermisson(bool Value) { X().show_permission = Value; }
std::string TMarluxGridRow::NoPermissonStr() const { return (x_ ? *x_ : RowDefaults()).no_permission; }
void TMarluxGridRow::SetNoPermissonStr(const std::string& Value) { X().no_permission = Value; }
std::string TMarluxGridRow::Name() const { return (x_ ? *x_ : RowDefaults()).name; }
void TMarluxGridRow::SetName(const std::string& Value) { X().name = Value; }
TColor TMarluxGridRow::Color() const { return (x_ ? *x_ : RowDefaults()).color; }
void TMarluxGridRow::SetColor(TColor Value) { X().color = Value; }
TColor TMarluxGridRow::FontColor() const { return (x_ ? *x_ : RowDefaults()).font_color; }
void TMarluxGridRow::SetFontColor(TColor Value) { X().font_color = Value; }
std::string TMarluxGridRow::TagStr() const { return (x_ ? *x_ : RowDefaults()).tag_str; }
void TMarluxGridRow::SetTagStr(const std::string& Value) { X().tag_str = Value; }
void* TMarluxGridRow::TagObject() const { return x_ ? x_->tag_object : nullptr; }
void TMarluxGridRow::SetTagObject(void* Value) { X().tag_object = Value; }
int TMarluxGridRow::SortWeight() const { return x_ ? x_->sort_weight : 0; }
void TMarluxGridRow::SetSortWeight(int Value) {
  if (x_ || Value != 0) X().sort_weight = Value;
}
int TMarluxGridRow::GroupID() const { return x_ ? x_->group_id : 0; }
void TMarluxGridRow::SetGroupID(int Value) {
  if (x_ || Value != 0) X().group_id = Value;
}
int TMarluxGridRow::VisibleRow() const { return x_ ? x_->visible_row : -1; }
void TMarluxGridRow::SetVisibleRow(int Value) {
  if (x_ || Value != -1) X().visible_row = Value;
}

bool TMarluxGridRow::Visible() const { return grid_->GetRowHeights(Row()) != -1; }

void TMarluxGridRow::SetVisible(bool Value) {
  int idx = Row();
  if (Value) {
    grid_->SetRowHeights(idx, height_);
  } else {
    if (Visible()) height_ = NarrowRowHeight(Height());
    grid_->SetRowHeights(idx, -1);
  }
  if (!grid_->IsApplyingFilter() && grid_->AutoRefresh()) grid_->ReNumberRows(1);
}

int TMarluxGridRow::Height() const { return grid_->GetRowHeights(Row()); }
void TMarluxGridRow::SetHeight(int Value) { grid_->SetRowHeights(Row(), Value); }

void TMarluxGridRow::SetChanged(bool Value) {
  changed_ = Value;
  if (Value) grid_->SetChanged(true);
}

void TMarluxGridRow::SetSelected(bool Value) {
  if (Value == selected_) return;
  if (Value) grid_->SelectRow(Row(), true);
  else grid_->UnSelectRow(Row());
}

bool TMarluxGridRow::IsAllowSelected() {
  TMarluxGridRow* parent = ParentRow();
  bool allow = !IsEmpty(true) && !(parent && grid_->SelectedRows().IsExists(parent));
  if (grid_->OnSelectRow) grid_->OnSelectRow(*grid_, Row(), this, allow);
  return allow;
}

// ---- navigation and structure --------------------------------------------------------------------

TMarluxGridRow* TMarluxGridRow::GetNextRow() {
  int next = grid_->GetNextVisibleRow(Row(), -1);
  return next >= 0 ? grid_->GetRowObject(next) : this;
}

TMarluxGridRow* TMarluxGridRow::GetPriorRow() {
  int prior = grid_->GetPrivVisibleRow(Row(), -1);
  return prior >= 0 ? grid_->GetRowObject(prior) : this;
}

bool TMarluxGridRow::IsFirstDataRow() const { return Row() == grid_->FirstDataRow(); }
bool TMarluxGridRow::IsLastDataRow() const { return Row() == grid_->LastDataRow(); }

bool TMarluxGridRow::IsChild(const TMarluxGridRow* Value) const {
  const auto& c = ChildRows();
  return std::find(c.begin(), c.end(), Value) != c.end();
}

const std::vector<TMarluxGridRow*>& TMarluxGridRow::ChildRows() const { return (x_ ? *x_ : RowDefaults()).children; }

TMarluxGridCell* TMarluxGridRow::GetCellObject(const std::string& ColName) {
  return grid_->GetCellObjA(ColName, Row());
}

std::string TMarluxGridRow::GetRowAsClipboardText(bool ContainHiddenCols) {
  std::string out;
  bool first = true;
  int r = Row();
  for (int c = grid_->FixedCols(); c < grid_->ColCount(); ++c) {
    TMarluxGridCol* col = grid_->GetColObject(c);
    if (!col || (!ContainHiddenCols && !col->Visible())) continue;
    TMarluxGridCell* cell = grid_->GetCellObj(c, r);
    if (!first) out += '\t';
    out += cell ? cell->DisplayValue() : "";
    first = false;
  }
  return out;
}

void TMarluxGridRow::CopyFromRow(TMarluxGridRow& SrcRow) {
  Assign(SrcRow);
  if (selected_) grid_->UnSelectRow(Row());
  selected_ = false;
  TMarluxStringGrid& src = SrcRow.Grid();
  int dst_row = Row(), src_row = SrcRow.Row();
  for (int c = 0; c < src.ColCount(); ++c) {
    TMarluxGridCol* scol = src.GetColObject(c);
    if (!scol || !scol->IsDataCol()) continue;
    int dc = grid_->GetColIndex(scol->Name());
    if (dc >= 0) grid_->SetCells(dc, dst_row, src.GetCells(c, src_row));
  }
  if (SrcRow.RowType != grtParent) return;
  ClearChildren();
  std::vector<TMarluxGridRow*> src_children = SrcRow.ChildRows();
  int n = static_cast<int>(src_children.size());
  if (n == 0) return;
  grid_->DoInsertRows(dst_row + 1, irmMultiInsert, n);
  for (int k = 0; k < n; ++k) {
    TMarluxGridRow* child = grid_->GetRowObject(Row() + 1 + k);
    child->CopyFromRow(*src_children[static_cast<size_t>(k)]);
    child->SetParentRow(this);
  }
}

bool TMarluxGridRow::CompareChangeFlagList(TMarluxGridRow& BRow) {
  TMarluxGridChangeFlagList* flags = grid_->ChangeFlagList();
  if (!flags) return true;
  int a = Row(), b = BRow.Row();
  for (int i = 0; i < flags->Count(); ++i)
    for (const std::string& name : (*flags)[i]->CheckCols) {
      int c = grid_->GetColIndex(name);
      if (c >= 0 && grid_->GetCells(c, a) != grid_->GetCells(c, b)) return false;
    }
  return true;
}

void TMarluxGridRow::MakeChildOf(TMarluxGridRow* Value, bool related) {
  if (Value == this) EStringGrid::RaiseExp("Parent row is same row");
  if (Value->IsChildRow()) EStringGrid::RaiseExp("Parent row is child row");
  (void)related;
  if (!Value->IsChild(this)) Value->AddChild(this);
}

TMarluxGridRow* TMarluxGridRow::ParentRow() const { return x_ ? x_->parent : nullptr; }
void TMarluxGridRow::DetachFromParent() {
  if (x_) x_->parent = nullptr;
}

void TMarluxGridRow::SetParentRow(TMarluxGridRow* Value) {
  if (Value == ParentRow()) return;
  if (Value) {
    if (Value == this) EStringGrid::RaiseExp("Parent row is same row");
    if (Value->IsChildRow()) EStringGrid::RaiseExp("Parent row is child row");
  }
  if (TMarluxGridRow* old = ParentRow()) old->DeleteChild(this);
  if (x_ || Value) X().parent = Value;
  if (Value) MakeChildOf(Value, false);
  grid_->ReNumberRows(1);
}

TMarluxGridRow* TMarluxGridRow::RelatedRow() const { return x_ ? x_->related : nullptr; }

void TMarluxGridRow::SetRelatedRow(TMarluxGridRow* Value) {
  if (Value == RelatedRow()) return;
  if (Value) {
    MakeChildOf(Value, true);
  } else if (RelatedRow()) {
    RelatedRow()->DeleteChild(this);
  }
  X().related = Value;
  grid_->ReNumberRows(1);
}

void TMarluxGridRow::SetRelatedRowNoRenumber(TMarluxGridRow* Value) {
  if (x_ || Value) X().related = Value;
}

void TMarluxGridRow::AddChild(TMarluxGridRow* Value) {
  if (!Value) EStringGrid::RaiseExp("Child row is nil");
  X().children.push_back(Value);
  if (ExpandRows) Value->Hide();
  else Value->Show();
  UpdateRowTypes();
  if (x_->children.size() == 1 && grid_->GroupOptions.DefualtCollapse) CollapseChilds();
}

void TMarluxGridRow::DeleteChild(TMarluxGridRow* Value) {
  if (!Value || !x_) return;
  auto it = std::find(x_->children.begin(), x_->children.end(), Value);
  if (it == x_->children.end()) return;
  x_->children.erase(it);
  if (Value->IsChildRow()) Value->RowType = grtNormal;
  UpdateRowTypes();
}

void TMarluxGridRow::ClearChildren() {
  if (!x_) return;
  for (TMarluxGridRow* c : x_->children) {
    if (c->ParentRow() == this) c->DetachFromParent();
    if (c->IsChildRow()) c->RowType = grtNormal;
  }
  x_->children.clear();
  UpdateRowTypes();
}

void TMarluxGridRow::UpdateRowTypes() {
  RowType = grtNormal;
  if (!x_ || x_->parent || x_->children.empty()) return;
  RowType = grtParent;
  auto& c = x_->children;
  std::stable_sort(c.begin(), c.end(), [](TMarluxGridRow* a, TMarluxGridRow* b) { return a->Row() < b->Row(); });
  for (size_t i = 0; i < c.size(); ++i)
    c[i]->RowType = i == 0 ? grtFirstChild : (i + 1 == c.size() ? grtLastChild : grtChild);
}

void TMarluxGridRow::CollapseChilds() {
  if (RowType != grtParent) return;
  for (TMarluxGridRow* c : ChildRows()) c->Hide();
  ExpandRows = true;
  grid_->ReNumberRows(Row());
}

void TMarluxGridRow::ExpendChilds() {
  if (!grid_->GroupOptions.CanOpenGroups || RowType != grtParent) return;
  for (TMarluxGridRow* c : ChildRows()) c->Show();
  ExpandRows = false;
  grid_->ReNumberRows(Row());
}

void TMarluxGridRow::ToggleChilds() {
  if (ExpandRows) ExpendChilds();
  else CollapseChilds();
  grid_->Refresh();
}

bool TMarluxGridRow::IsEmpty(bool AllRowEmpty) {
  if (ID != 0 || RefID != 0) return false;
  if (!AllRowEmpty) return true;
  int r = Row();
  for (int c = 0; c < grid_->ColCount(); ++c) {
    TMarluxGridCol* col = grid_->GetColObject(c);
    if (!col || !col->IsDataCol()) continue;
    std::string_view text = TrimView(grid_->GetCells(c, r));
    if (text.empty() || (text == "0" && IsNumberOrDateType(col->DataType()))) continue;
    return false;
  }
  return true;
}

void TMarluxGridRow::Assign(const TMarluxGridRow& Orgin) {
  height_ = Orgin.height_;
  if (Orgin.x_ || x_) {
    const Extra& s = Orgin.x_ ? *Orgin.x_ : RowDefaults();
    Extra& d = X();
    d.name = s.name;
    d.tag_str = s.tag_str;
    d.tag_object = s.tag_object;
  }
  DeleteFlag = Orgin.DeleteFlag;
  RowType = Orgin.RowType;
  ExpandRows = Orgin.ExpandRows;
  StoreLegend(Orgin.Legend());
  ID = Orgin.ID;
  OrginalRow = Orgin.OrginalRow;
  RefID = Orgin.RefID;
  selected_ = Orgin.selected_;
  SetSortWeight(Orgin.SortWeight());
  ParamBoolean1 = Orgin.ParamBoolean1;
  HasInitinalData = Orgin.HasInitinalData;
  GridRowChangeStatus = Orgin.GridRowChangeStatus;
  TMarluxGridRow* parent = Orgin.ParentRow() ? grid_->GetRowObject(Orgin.ParentRow()->Row()) : nullptr;
  if (x_ || parent) X().parent = parent;
  if (Orgin.x_)
    for (const auto& [kind, sub] : Orgin.x_->subs)
      if (TMarluxGridRowSubObject* own = SubObject(kind)) own->Assign(*sub);
}

// ---- errors and filter matches -----------------------------------------------------------------

void TMarluxGridRow::AddErrorCode(const std::string& ColName, int ACode, int FlashTimeOut) {
  if (TMarluxGridCell* cell = GetCellObject(ColName)) cell->AddErrorCode(ACode, FlashTimeOut);
}

void TMarluxGridRow::AddErrorCell(TMarluxGridCol* ACol) {
  if (!ACol) return;
  if (!X().error_cells) x_->error_cells = std::make_unique<TMarluxGridColList>(grid_);
  if (x_->error_cells->IsContain(ACol)) return;
  x_->error_cells->Add(ACol);
  if (x_->error_cells->Count() == 1) grid_->AddErrorRow(this);
}

void TMarluxGridRow::RemoveErrorCell(TMarluxGridCol* ACol) {
  if (!x_ || !x_->error_cells) return;
  x_->error_cells->Remove(ACol);
  if (x_->error_cells->Count() == 0) grid_->RemoveErrorRow(this);
}

bool TMarluxGridRow::HasErrorsCells() const { return x_ && x_->error_cells && x_->error_cells->Count() > 0; }
TMarluxGridColList* TMarluxGridRow::ErrorCellsList() const { return x_ ? x_->error_cells.get() : nullptr; }

void TMarluxGridRow::ClearAllErrors() {
  if (grid_->OnUnSetErrorCell && HasErrorsCells()) {
    std::vector<TMarluxGridCol*> cols = x_->error_cells->List();
    int r = Row();
    for (auto it = cols.rbegin(); it != cols.rend(); ++it)
      if (TMarluxGridCell* cell = grid_->GetCellObj((*it)->ColIndex(), r)) cell->ClearAllErrors();
  }
  grid_->RemoveErrorRow(this);
}

void TMarluxGridRow::AddFilterCol(TMarluxGridCol* ACol) {
  if (!X().filter_cols) x_->filter_cols = std::make_unique<TMarluxGridColList>(grid_);
  x_->filter_cols->Add(ACol);
}

void TMarluxGridRow::RemoveFilterCol(TMarluxGridCol* ACol) {
  if (x_ && x_->filter_cols) x_->filter_cols->Remove(ACol);
}

void TMarluxGridRow::ClearFilterCols() {
  if (x_ && x_->filter_cols) x_->filter_cols->Clear();
}

int TMarluxGridRow::FilterColsCount() const { return x_ && x_->filter_cols ? x_->filter_cols->Count() : 0; }
bool TMarluxGridRow::HasFilterList() const { return x_ && x_->filter_cols; }

// ---- legends -------------------------------------------------------------------------------

TMarluxGridLegend* TMarluxGridRow::Legend() const {
  if (legend_ == kOtherLegend) return x_->legend;
  const TMarluxGridLegends& legends = grid_->Legends();
  return legend_ > 0 && legend_ <= legends.Count() ? &legends.Get(legend_ - 1) : nullptr;
}

// Rows keep the number of one of the grid's legends; any other legend lives in the part.
void TMarluxGridRow::StoreLegend(TMarluxGridLegend* Value) {
  legend_ = 0;
  if (!Value) return;
  const TMarluxGridLegends& legends = grid_->Legends();
  for (int i = 0; i < legends.Count() && i + 1 < kOtherLegend; ++i)
    if (&legends.Get(i) == Value) {
      legend_ = static_cast<uint16_t>(i + 1);
      return;
    }
  X().legend = Value;
  legend_ = kOtherLegend;
}

void TMarluxGridRow::SetLegend(TMarluxGridLegend* Value) {
  StoreLegend(Value);
  orginal_legend_ = true;
}

void TMarluxGridRow::SetLegend(int LegendIndex) {
  if (LegendIndex < 0 || LegendIndex > grid_->Legends().Count() - 1) EStringGrid::RaiseExp("Legend index out of range");
  SetLegend(&grid_->Legends().Get(LegendIndex));
}

void TMarluxGridRow::SetLegend(const std::string& LegendName) {
  TMarluxGridLegend* match = nullptr;
  for (int i = 0; i < grid_->Legends().Count(); ++i)
    if (SameText(grid_->Legends().Get(i).Name, LegendName)) match = &grid_->Legends().Get(i);
  if (!match) EStringGrid::RaiseExp("there is no legend named \"" + LegendName + "\"");
  SetLegend(match);
}

void TMarluxGridRow::RefreshAutoLegend() {
  if (!orginal_legend_) StoreLegend(grid_->Legends().LegendByExperVal(Row()));
}

// ---- change flags and groups --------------------------------------------------------------------

std::vector<TMarluxGridChangeFlag*>& TMarluxGridRow::ChangeFlagList() { return X().change_flags; }
bool TMarluxGridRow::HasChangeFlags() const { return x_ && !x_->change_flags.empty(); }
std::vector<TMarluxGridChangeFlag*>& TMarluxGridRow::GroupingFlagList() { return X().grouping_flags; }
TMarluxGridChangeFlag* TMarluxGridRow::GroupChangeFlag() const { return x_ ? x_->group_flag : nullptr; }
void TMarluxGridRow::SetGroupChangeFlag(TMarluxGridChangeFlag* Value) {
  if (x_ || Value) X().group_flag = Value;
}

void TMarluxGridRow::ForgetFlag(TMarluxGridChangeFlag* Flag) {
  if (!x_) return;
  std::erase(x_->change_flags, Flag);
  std::erase(x_->grouping_flags, Flag);
  if (x_->group_flag == Flag) x_->group_flag = nullptr;
}

void TMarluxGridRow::CalcChangeFlags() {
  if (x_) x_->change_flags.clear();
  TMarluxGridChangeFlagList* flags = grid_->ChangeFlagList();
  int r = Row();
  if (!flags || flags->Count() == 0 || !grid_->GetRowObject(r - 1)) return;
  if (IsChildRow() || !Visible() || RowType == grtGroupHeader || RowType == grtGroupFooter ||
      RowType == grtDiscardRow)
    return;
  TMarluxGridRow* prev = grid_->flag_prev_row_;
  if (r > grid_->FirstDataRow() && prev) {
    for (int i = 0; i < flags->Count(); ++i) {
      TMarluxGridChangeFlag* flag = (*flags)[i];
      if (IsLastDataRow() && (flag->ShowGroupFooter || flag->ShowGroupHeader)) {
        if (SortWeight() == 0) {
          ChangeFlagList().push_back(flag);
          DrawGroupFlagBottom = flag->ShowGroupLine;
        }
        if (!prev->CompareChangeFlagList(*this)) {
          prev->ChangeFlagList().push_back(flag);
          prev->DrawGroupFlagBottom = flag->ShowGroupLine;
        }
        continue;
      }
      for (const std::string& name : flag->CheckCols) {
        TMarluxGridCol* col = grid_->ColByName(name);
        if (col && col->LastVal != grid_->GetCells(col->ColIndex(), r)) {
          prev->ChangeFlagList().push_back(flag);
          prev->DrawGroupFlagBottom = false;
        }
      }
    }
  }
  for (int i = 0; i < flags->Count(); ++i)
    for (const std::string& name : (*flags)[i]->CheckCols)
      if (TMarluxGridCol* col = grid_->ColByName(name)) col->LastVal = grid_->GetCells(col->ColIndex(), r);
  grid_->flag_prev_row_ = this;
}

const std::string& TMarluxGridRow::GroupChangeFlagTitle() {
  if (IsGroupCFCalced) return X().group_title;
  IsGroupCFCalced = true;
  X().group_title.clear();
  TMarluxGridChangeFlag* flag = GroupChangeFlag();
  if (!flag || flag->CheckCols.empty()) return x_->group_title;
  TMarluxGridCol* col = grid_->ColByName(flag->CheckCols.front());
  if (!col || !col->IsDataCol()) return x_->group_title;
  for (int r = Row(); r <= grid_->LastDataRow(); ++r) {
    TMarluxGridRow* row = grid_->GetRowObject(r);
    if (row && row->Visible() && row->RowType == grtNormal && row->GroupSortID == GroupSortID) {
      x_->group_title = col->Title() + ": " + grid_->GetCells(col->ColIndex(), r);
      break;
    }
  }
  return x_->group_title;
}

void TMarluxGridRow::ResetGroupTitle() {
  if (x_) x_->group_title.clear();
  IsGroupCFCalced = false;
}

void TMarluxGridRow::CalcGroupFooter() {
  TMarluxGridChangeFlag* flag = GroupChangeFlag();
  if (RowType != grtGroupFooter || !flag || IsGroupFooterCalced) return;
  IsGroupFooterCalced = true;
  int self = Row();
  std::vector<TMarluxGridCol*> numbers, texts;
  for (int c = 0; c < grid_->ColCount(); ++c) {
    TMarluxGridCol* col = grid_->GetColObject(c);
    if (!col || !col->IsDataCol()) continue;
    TColDataType t = col->DataType();
    if (t == dtInteger || t == dtFloat) numbers.push_back(col);
  }
  for (const std::string& name : flag->CheckCols) {
    TMarluxGridCol* col = grid_->ColByName(name);
    if (!col || !col->IsDataCol()) continue;
    TColDataType t = col->DataType();
    if (t == dtDefualt || t == dtString || t == dtDate || t == dtMultiState || t == dtMultiSelection)
      texts.push_back(col);
  }
  for (int r = self - 1; r >= grid_->FirstDataRow(); --r) {
    TMarluxGridRow* row = grid_->GetRowObject(r);
    if (!row) continue;
    if (row->RowType == grtGroupFooter && row->GroupID() == GroupID()) break;
    if (!row->Visible() || (row->RowType != grtNormal && row->RowType != grtParent)) continue;
    for (TMarluxGridCol* col : numbers) {
      TMarluxGridCell* footer = col->GetCellObject(self);
      double total = footer->VirutalFloatVal(), v = grid_->GetFloatCell(col->ColIndex(), r);
      switch (flag->GetColCalcType(col)) {
        case gctSum: total = (std::isnan(total) ? 0 : total) + v; break;
        case gctMin: total = std::isnan(total) || v < total ? v : total; break;
        case gctMax: total = std::isnan(total) || v > total ? v : total; break;
        case gctFirst: total = v; break;
        case gctLast: total = std::isnan(total) ? v : total; break;
        default: break;
      }
      footer->SetVirutalFloatVal(total);
    }
    for (TMarluxGridCol* col : texts) col->GetCellObject(self)->SetVirutalVal(grid_->GetCells(col->ColIndex(), r));
  }
}

void TMarluxGridRow::ResetGroupFooter() {
  int r = Row();
  for (int c = grid_->FixedCols(); c < grid_->ColCount(); ++c)
    if (TMarluxGridCell* cell = grid_->GetCellObj(c, r)) {
      cell->SetVirutalVal("");
      cell->SetVirutalFloatVal(kGridNaN);
    }
  IsGroupFooterCalced = false;
}

// ---- other -------------------------------------------------------------------------------------

TMarluxGridRowSubObject* TMarluxGridRow::SubObject(const std::string& Kind) {
  if (x_) {
    auto it = x_->subs.find(Kind);
    if (it != x_->subs.end()) return it->second.get();
  }
  TGridRowSubObjectFactory factory;
  {
    std::lock_guard lock(SubObjectMutex());
    auto f = SubObjectFactories().find(Kind);
    if (f == SubObjectFactories().end()) return nullptr;
    factory = f->second;
  }
  auto sub = factory(this);
  TMarluxGridRowSubObject* raw = sub.get();
  X().subs[Kind] = std::move(sub);
  return raw;
}

void TMarluxGridRow::ExecuteDefaultAction() {
  if (grid_->Col() >= grid_->FixedCols() && grid_->RowPopup()) grid_->RowPopup()->ExecuteDefault(this);
}

void TMarluxGridRow::Repaint() const { grid_->InvalidateRow(Row()); }

}  // namespace quenda
