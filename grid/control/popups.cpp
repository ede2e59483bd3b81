/*
 * Builds the grid's menus as data, runs what is chosen in them, and paints the text overlay. The
 * title popup creates its items once and applies a click to the column last passed to DoColPopup.
 * The row popup starts afresh at each opening: the row fills the action list, BuildMenu turns that
 * list into entries of the grid's popup menu, and a click calls the action's function.
 * ExecuteDefault takes the same path without showing the menu. The view is the link to the GUI;
 * without one no menu is shown.
 */
#include "grid/control/popups.h"

#include <algorithm>

#include "common/text_util.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_canvas.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"

namespace quenda {

// The entry is allocated on its own, so the returned reference stays valid when Items grows. The
// popups rely on this when they keep pointers to entries.
TGridMenuItem& TGridMenuItem::Add(std::string caption) {
  Items.push_back(std::make_unique<TGridMenuItem>());
  Items.back()->Caption = std::move(caption);
  return *Items.back();
}

TGridMenuItem& TGridPopupMenu::Add(std::string caption) {
  Items.push_back(std::make_unique<TGridMenuItem>());
  Items.back()->Caption = std::move(caption);
  return *Items.back();
}

// ---- actions ------------------------------------------------------------------------------------

void TMarluxGridActionList::Add(const std::string& AName, const std::string& ACaption, TOnGridActionExecute ExecuteProc,
                                const std::string& AGroupTitle, bool AChecked, bool AEnabled) {
  // This form carries no type name to compare with the filter, so a set filter refuses it
  // outright.
  if (!AllowAddedActionType.empty()) return;
  auto a = std::make_unique<TMarluxGridAction>();
  a->Name = AName;
  a->Caption = ACaption;
  a->OnGridActionExecute = std::move(ExecuteProc);
  a->GroupTitle = AGroupTitle;
  a->Checked = AChecked;
  a->Enabled = AEnabled;
  list_.push_back(std::move(a));
}

void TMarluxGridActionList::AddObjected(const std::string& AName, std::string ACaption, const std::string& GroupName,
                                        TOnGridActionExecute ExecuteProc, void* ReleatedObject, void* ReleatedObject2,
                                        const std::string& RefTypeName, int ActionWeight, bool Enable) {
  // The filter comes before the grid's handler, so the handler is not asked about actions that are
  // ruled out anyway.
  if (!AllowAddedActionType.empty() &&
      std::none_of(AllowAddedActionType.begin(), AllowAddedActionType.end(),
                   [&](const std::string& t) { return SameText(t, RefTypeName); }))
    return;
  bool allow = true;
  if (grid_ && grid_->OnAddRowAction)
    grid_->OnAddRowAction(*grid_, grid_->Col(), grid_->Row(), AName, RefTypeName, ACaption, GroupName, allow);
  // The handler can keep the action out by clearing allow.
  if (!allow) return;
  auto a = std::make_unique<TMarluxGridAction>();
  a->Name = AName;
  a->Enabled = Enable;
  a->GroupTitle = GroupName;
  a->Caption = std::move(ACaption);
  a->OnGridActionExecute = std::move(ExecuteProc);
  a->RelatedObject = ReleatedObject;
  a->RelatedObject2 = ReleatedObject2;
  a->ActionWeight = ActionWeight;
  list_.push_back(std::move(a));
}

// The caption "-" is what marks a separator for BuildMenu. Its weight stays 0, so
// ExecuteMostWeighted passes over it. The type filter is not applied here.
void TMarluxGridActionList::AddSep() {
  auto a = std::make_unique<TMarluxGridAction>();
  a->Caption = "-";
  list_.push_back(std::move(a));
}

TMarluxGridAction* TMarluxGridActionList::ByName(const std::string& Name) const {
  for (const auto& a : list_)
    if (a->Name == Name) return a.get();
  return nullptr;
}

bool TMarluxGridActionList::ExecuteMostWeighted() {
  TMarluxGridAction* best = nullptr;
  for (const auto& a : list_)
    if (a->ActionWeight > 0 && (!best || a->ActionWeight > best->ActionWeight)) best = a.get();
  // If the heaviest action has no function the answer is false; the next heaviest is not tried.
  if (!best || !best->OnGridActionExecute) return false;
  TMarluxStringGrid* g = grid_;
  // Sender is the action here, while a menu click passes the TGridMenuItem, so a function must not
  // assume either type.
  best->OnGridActionExecute(best, best->Name, g, g ? g->Col() : 0, g ? g->Row() : 0, g ? g->CurrRowObj() : nullptr);
  return true;
}

// ---- title popup --------------------------------------------------------------------------------

TMarluxHeaderPopup::TMarluxHeaderPopup(TMarluxStringGrid* AGrid) : grid_(AGrid) {
  auto item = [&](int term, const char* fallback) {
    TGridMenuItem& i = popup_.Add(TMGGlobalProcs::TranslateLang(term, fallback));
    i.ImageIndex = 0;
    i.OnClick = [this](TGridMenuItem& clicked) { Click(clicked); };
    return &i;
  };
  // Asked once, at construction. For a grid that cannot sort, both sort pointers stay null, which
  // DoColPopup checks for.
  if (AGrid->CanSort()) {
    SortAscMnu = item(5071, "Sort ascending");
    SortDesMnu = item(5072, "Sort descending");
    popup_.Add("-");
  }
  BestFitMnu = item(1184, "Best fit");
  BestFitAllMnu = item(5073, "Best fit (all)");
}

void TMarluxHeaderPopup::DoColPopup(TMarluxGridCol* ColObj) {
  // Kept for Click, which is told the item but not the column. With a null column the sort items
  // are hidden and clicks do nothing.
  col_ = ColObj;
  bool sortable = ColObj && ColObj->ShowPermisson;
  if (SortAscMnu) SortAscMnu->Visible = sortable;
  if (SortDesMnu) SortDesMnu->Visible = sortable;
  if (grid_->View) grid_->View->ShowPopup(popup_);
}

void TMarluxHeaderPopup::Click(TGridMenuItem& Item) {
  if (!col_) return;
  // Items are told apart by address because their captions are translated. A sort pointer left
  // null matches no item.
  if (&Item == SortAscMnu || &Item == SortDesMnu) {
    // The direction is set first, so SetSortedCol finds it in place.
    col_->SortMode = &Item == SortAscMnu ? smAscending : smDescending;
    grid_->SetSortedCol(col_);
  } else if (&Item == BestFitMnu) {
    if (grid_->View) grid_->View->AutoSizeCol(col_, 5, 0, true);
  } else if (&Item == BestFitAllMnu) {
    grid_->AutoSizeAllCols(20, 0, true);  // keeps the columns fitted to the width when that is on
    grid_->Invalidate();
  }
}

// ---- row popup ----------------------------------------------------------------------------------

TMarluxRowPopup::TMarluxRowPopup(TMarluxStringGrid* AGrid) : grid_(AGrid), actions_(AGrid) {}

// Without a row, or with a row that adds nothing, the answer is false, but the entries of the
// previous row have been removed by then.
bool TMarluxRowPopup::BuildMenu() {
  TGridPopupMenu& menu = grid_->EnsurePopupMenu();
  // The menu belongs to the grid and may hold other entries. The IsRowAction mark tells which ones
  // to replace, so everything added at the top level below must carry it.
  std::erase_if(menu.Items, [](const auto& i) { return i->IsRowAction; });
  actions_.Clear();
  actions_.SetGrid(grid_);
  if (row_) row_->AddRowActions(actions_);
  if (actions_.Count() == 0) return false;
  TGridMenuItem& lead = menu.Add("-");
  lead.IsRowAction = true;
  TGridMenuItem* group = nullptr;
  for (int i = 0; i < actions_.Count(); ++i) {
    TMarluxGridAction& a = actions_[i];
    if (a.Caption == "-") {
      menu.Add("-").IsRowAction = true;
      continue;
    }
    TGridMenuItem* parent = nullptr;
    if (!a.GroupTitle.empty()) {
      // Neighbouring actions with the same group title share a submenu, and an action without a
      // title ends it: titles A, A, none, A give two submenus called A. A separator does not end
      // the group, but is itself placed in the main menu.
      if (!group || group->Caption != a.GroupTitle) {
        group = &menu.Add(a.GroupTitle);
        group->IsRowAction = true;
      }
      parent = group;
    } else {
      group = nullptr;
    }
    TGridMenuItem& item = parent ? parent->Add(a.Caption) : menu.Add(a.Caption);
    item.IsRowAction = true;
    item.ActionName = a.Name;
    item.OnActionExec = a.OnGridActionExecute;
    item.Checked = a.Checked;
    item.Enabled = a.Enabled;
    item.RelatedObject = a.RelatedObject;
    item.RelatedObject2 = a.RelatedObject2;
    // The entry lives in the grid's menu but calls back into this object, which must therefore
    // exist as long as the entry can be clicked.
    item.OnClick = [this](TGridMenuItem& clicked) { Click(clicked); };
  }
  return true;
}

void TMarluxRowPopup::DoRowPopup(TMarluxGridRow* RowObj) {
  row_ = RowObj;
  // ExecuteDefault leaves its type filter set; it is cleared so that the full menu appears.
  actions_.AllowAddedActionType.clear();
  if (BuildMenu() && grid_->View) grid_->View->ShowPopup(*grid_->PopupMenu());
}

// Runs the row's default action among the two reference types. The greatest positive weight wins;
// if that runs nothing, the first row entry that is not a separator is clicked, or the first such
// entry inside it when it is a group. With an empty list it stops before looking at the menu.
void TMarluxRowPopup::ExecuteDefault(TMarluxGridRow* RowObj) {
  row_ = RowObj;
  actions_.AllowAddedActionType = {"SearchReferance", "RowReferance"};
  BuildMenu();
  if (actions_.ExecuteMostWeighted() || actions_.Count() == 0) return;
  for (const auto& item : grid_->PopupMenu()->Items) {
    if (!item->IsRowAction || item->IsSeparator()) continue;
    if (item->Items.empty()) {
      Click(*item);
      return;
    }
    for (const auto& sub : item->Items)
      if (!sub->IsSeparator()) {
        Click(*sub);
        return;
      }
  }
}

// Passes on the row that the menu was built for, which need not be the grid's current one. The
// current row number is used only when there is no such row. Entries without a function, such as
// group titles, do nothing.
void TMarluxRowPopup::Click(TGridMenuItem& Item) {
  if (Item.OnActionExec)
    Item.OnActionExec(&Item, Item.ActionName, grid_, grid_->Col(), row_ ? row_->Row() : grid_->Row(), row_);
}

// ---- overlay and save options ----------------------------------------------------------------------

TMarluxGridOverlay::TMarluxGridOverlay(TMarluxStringGrid* AGrid) : grid_(AGrid) {
  TextFont.Name = AGrid->Font.Name;
  TextFont.Color = clRed;
  TextFont.Bold = true;
  TextFont.Size = 12;
}

void TMarluxGridOverlay::SetBackgroundColor(TColor Value) {
  background_ = Value;
  grid_->Invalidate();
}

void TMarluxGridOverlay::SetBackGroundOpacity(int Value) {
  // Out-of-range values are pulled to the nearest end: 300 becomes 255 and -5 becomes 0.
  opacity_ = std::clamp(Value, 0, 255);
  grid_->Invalidate();
}

void TMarluxGridOverlay::SetVisible(bool Value) {
  visible_ = Value;
  grid_->Invalidate();
}

void TMarluxGridOverlay::SetText(const std::string& Value) {
  // Trimming comes before the comparison, so added outer spaces cause no repaint. A text of blanks
  // becomes empty, which makes Paint draw nothing.
  std::string t(TrimView(Value));
  if (t == text_) return;
  text_ = t;
  grid_->Invalidate();
}

void TMarluxGridOverlay::Paint(TGridCanvas& Canvas, const TRect& ClientRect, bool RightToLeft) {
  if (text_.empty()) return;
  Canvas.FillRectAlpha(ClientRect, background_, opacity_);
  Canvas.SetFont(TextFont);
  // The first call measures the wrapped text and the second draws it. The top moves down by half
  // the free height: 20 pixels of text in a height of 120 start 50 pixels down.
  int height = Canvas.DrawText(text_, ClientRect, taCenter, true, true, RightToLeft);
  TRect box = ClientRect;
  box.Top += (ClientRect.Height() - height) / 2;
  Canvas.DrawText(text_, box, taCenter, true, false, RightToLeft);
}

void TmsSaveParameters::InitSaveParameters() {
  SaveMethod = smDatabase;
  WindowID = SubWindowID = ExtraParameter = ViewModeParameter = 0;
  IncludeParameters = {spUser, spSubWindowID, spExtraParameter, spViewModeParameter};
}

TMarluxGridSaveOptions::TMarluxGridSaveOptions()
    : AutoSave(GridSettings().GridDefaultAutoSave), AutoLoad(GridSettings().GridDefaultAutoLoad) {
  // InitSaveParameters also resets IncludeParameters, so the narrower sets below have to be
  // assigned after it.
  SaveParameters.InitSaveParameters();
  SaveParametersAllUsers.InitSaveParameters();
  // Leaves the user out, so that one layout serves everybody, while UserSaveParameters keeps the
  // user in.
  SaveParametersAllUsers.IncludeParameters = {spSubWindowID};
  SaveParametersGeneral.InitSaveParameters();
  SaveParametersGeneral.IncludeParameters = {spSubWindowID};
  UserSaveParameters.InitSaveParameters();
  UserSaveParameters.IncludeParameters = {spUser, spSubWindowID};
}

}  // namespace quenda
