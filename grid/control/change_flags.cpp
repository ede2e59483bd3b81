/*
 * Works out a change flag's column calculations, colours, legend and line position, and runs the
 * lists that own the flags and the error codes. Adding a flag marks the titles of its watched
 * columns; removing one takes the marks off and makes the grid forget the pointer before the flag
 * is freed, because rows hold plain pointers to flags. The flag list finds names without regard to
 * case, while error codes are looked up by number or by exact name.
 */
#include "grid/control/change_flags.h"

#include <algorithm>

#include "common/text_util.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_canvas.h"
#include "grid/control/string_grid.h"

namespace quenda {

namespace {

constexpr TColor kFlagLineColors[6] = {0x000000FF, 0x00FF0000, 0x00008000, 0x00008080, 0x00000000, 0x00FFFFFF};
constexpr TColor kFlagFooterColors[6] = {0x0084C781, 0x007373E5, 0x0091ABFF, 0x00AEA490, 0x00C8CCD7, 0x00C868BA};

}  // namespace

TMarluxGridChangeFlag::TMarluxGridChangeFlag(TMarluxStringGrid* Owner, bool AutoDestroy, std::string Name)
    : TMarluxGridObject(Owner, AutoDestroy), name_(std::move(Name)) {}

TGroupColCalcType TMarluxGridChangeFlag::GetColCalcType(const TMarluxGridCol* ACol) const {
  if (!ACol) return gctNone;
  // Finding the entry, rather than testing its value, lets a stored gctNone on a number column win
  // over the default sum.
  auto it = calc_types_.find(ACol->Name());
  if (it != calc_types_.end()) return it->second;
  return ACol->DataType() == dtInteger || ACol->DataType() == dtFloat ? gctSum : gctNone;
}

void TMarluxGridChangeFlag::SetColCalcType(const TMarluxGridCol* ACol, TGroupColCalcType Value) {
  if (!ACol) return;
  calc_types_[ACol->Name()] = Value;
  Grid().ResetGroupFooters();
}

void TMarluxGridChangeFlag::SetColorIndex(int Index) {
  // Keeps the index inside both colour tables: -1 takes the first pair and 9 the sixth. A change
  // in the length of either table has to be matched here.
  Index = std::clamp(Index, 0, 5);
  LineColor = kFlagLineColors[Index];
  FooterGroupColor = kFlagFooterColors[Index];
}

TMarluxGridLegend& TMarluxGridChangeFlag::GroupLegend() {
  // The legend is looked up or built once; later calls return the stored pointer without reading
  // CheckCols or FooterGroupColor again.
  if (group_legend_) return *group_legend_;
  TMarluxStringGrid& grid = Grid();
  // The name is the key for sharing: flags watching City and Year, in that order, both arrive at
  // "GroupingFooter_City_Year" and use one legend, which takes the caption and colour of the flag
  // that asked last. Watched names with no column in the grid are left out of both strings.
  std::string name = "GroupingFooter", caption = TMGGlobalProcs::TranslateLang(9099, "");
  for (const std::string& c : CheckCols)
    if (TMarluxGridCol* col = grid.ColByName(c)) {
      name += "_" + col->Name();
      caption += " " + col->Title();
    }
  if (TMarluxGridLegend* existing = grid.Legends().LegendByName(name)) {
    existing->Caption = caption;
    existing->SetColor(FooterGroupColor);
    group_legend_ = existing;
  } else {
    group_legend_ = &grid.AddLegend(name, caption, FooterGroupColor, clDefault, false, 0, "");
  }
  return *group_legend_;
}

int TMarluxGridChangeFlag::FlagLineY(const TRect& Rect, int Index, const TMarluxGridRow* RowObj) const {
  TMarluxStringGrid& grid = Grid();
  // Steps back over group footers at the end, so that last is the row whose lines must stack
  // upwards.
  int last = grid.LastDataRow();
  while (last > 0 && grid.GetRowObject(last) && grid.GetRowObject(last)->RowType == grtGroupFooter) --last;
  int offset;
  // With a cell height of 20 and LineWidth 2, indexes 0 and 1 give offsets 0 and 2 on an ordinary
  // row, but 18 and 16 on the last one. A footer row gives 18 whatever the index.
  if (RowObj->RowType == grtGroupFooter) offset = Rect.Height() - LineWidth;
  else if (RowObj->Row() == last) offset = Rect.Height() - Index * LineWidth - LineWidth;
  else offset = Index * LineWidth;
  return Rect.Top + offset + RowObj->Height() + LineWidth - 2;
}

void TMarluxGridChangeFlag::DrawFlagLine(TGridCanvas& Canvas, const TRect& Rect, int Index, TMarluxGridRow* RowObj,
                                         TMarluxGridCol*) {
  // FlagLineY reads RowObj without a test of its own, so a null row has to stop here.
  if (!ShowGroupLine || !RowObj) return;
  int y = FlagLineY(Rect, Index, RowObj);
  Canvas.Line({Rect.Left, y}, {Rect.Right, y}, LineColor, LineWidth);
}

// ---- the grid's list ------------------------------------------------------------------------------

void TMarluxGridChangeFlagList::SetTitleIcons(TMarluxGridChangeFlag& Flag, bool On) {
  if (grid_->FixedRows() < 1) return;
  for (const std::string& name : Flag.CheckCols)
    if (TMarluxGridCol* col = grid_->ColByName(name); col && !col->Title().empty()) {
      if (On) col->AddTitleIcon("ChangeFlagIcon", pngBookmark2);
      else col->RemoveTitleIcon("ChangeFlagIcon");
    }
}

TMarluxGridChangeFlag* TMarluxGridChangeFlagList::Add(std::unique_ptr<TMarluxGridChangeFlag> Flag) {
  // Flag is empty after the move, so the following steps reach the object through list_.
  list_.push_back(std::move(Flag));
  SetTitleIcons(*list_.back(), true);
  return list_.back().get();
}

TMarluxGridChangeFlag* TMarluxGridChangeFlagList::GetByName(const std::string& AName) const {
  for (const auto& f : list_)
    if (SameText(f->Name(), AName)) return f.get();
  return nullptr;
}

bool TMarluxGridChangeFlagList::GetContainCol(const std::string& ColName) const {
  for (const auto& f : list_)
    for (const std::string& c : f->CheckCols)
      if (SameText(c, ColName)) return true;
  return false;
}

int TMarluxGridChangeFlagList::IndexOf(const TMarluxGridChangeFlag* Flag) const {
  for (size_t i = 0; i < list_.size(); ++i)
    if (list_[i].get() == Flag) return static_cast<int>(i);
  return -1;
}

int TMarluxGridChangeFlagList::Remove(TMarluxGridChangeFlag* Value) {
  // IndexOf compares addresses only, so a pointer that is not in the list ends here with -1 before
  // anything reads through it.
  int index = IndexOf(Value);
  if (index < 0) return -1;
  SetTitleIcons(*Value, false);
  // Must come before the erase, which destroys the flag and leaves Value dangling.
  grid_->ForgetChangeFlag(Value);
  list_.erase(list_.begin() + index);
  return index;
}

int TMarluxGridChangeFlagList::Remove(const std::string& AName) {
  if (TMarluxGridChangeFlag* f = GetByName(AName)) Remove(f);
  grid_->ReNumberRows(1);
  grid_->Invalidate();
  return 0;
}

void TMarluxGridChangeFlagList::DeleteUserFlags() {
  // Walks from the end because Remove closes the gap: the positions still to be visited keep their
  // numbers.
  for (int i = Count() - 1; i >= 0; --i)
    if (list_[static_cast<size_t>(i)]->IsUserAdded) Remove(list_[static_cast<size_t>(i)].get());
}

void TMarluxGridChangeFlagList::CreateAndAssignTo(std::vector<TMarluxGridChangeFlag*>& AList) const {
  AList.clear();
  for (const auto& f : list_) AList.push_back(f.get());
}

// ---- error codes ----------------------------------------------------------------------------------

TMarluxGridErrorCode& TMarluxGridErrorCodeList::RegisterErrorCode(int Code, const std::string& Name,
                                                                  const std::string& Title, TMarluxPNGIcon Icon,
                                                                  bool ClearOnClick) {
  // A match by code wins over a match by name, and the existing entry comes back unchanged.
  // Registering code 5 as "A" and then 5 as "B" returns the "A" entry and drops the second title,
  // icon and click setting.
  if (TMarluxGridErrorCode* e = GetByCode(Code)) return *e;
  if (TMarluxGridErrorCode* e = GetByName(Name)) return *e;
  auto e = std::make_unique<TMarluxGridErrorCode>();
  e->Code = Code;
  e->Name = Name;
  e->Title = Title;
  e->Icon = Icon;
  e->ClearOnClick = ClearOnClick;
  list_.push_back(std::move(e));
  return *list_.back();
}

TMarluxGridErrorCode* TMarluxGridErrorCodeList::GetByCode(int ACode) const {
  for (const auto& e : list_)
    if (e->Code == ACode) return e.get();
  return nullptr;
}

TMarluxGridErrorCode* TMarluxGridErrorCodeList::GetByName(const std::string& AName) const {
  for (const auto& e : list_)
    if (e->Name == AName) return e.get();
  return nullptr;
}

}  // namespace quenda
