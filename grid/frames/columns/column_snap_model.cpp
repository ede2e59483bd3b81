/*
 * Carries out the chooser's operations on the grid's columns and keeps what the widget shows: the
 * listed columns, the selected one, the button flags and the group names. Bind comes first, since
 * most operations use grid_ without testing it. ItemIndex counts within Items, not within the
 * grid, and the two differ as soon as a search or a hidden column leaves something out. Items
 * holds plain column pointers, so it has to be filled again after columns are added or deleted.
 */
#include "grid/frames/columns/column_snap_model.h"

#include <algorithm>
#include <cmath>

#include "grid/control/col_header.h"
#include "grid/control/grid_startup.h"
#include "grid/control/string_grid.h"
#include "core/db/query.h"
#include "grid/dynamic/dynamic_data_procs.h"
#include "grid/frames/columns/columns_text.h"
#include "grid/save/privileges.h"

namespace quenda {

// One shared function object, created on the first call and empty until someone assigns it, so
// callers test it before use.
std::function<int(TMarluxStringGrid&)>& ColumnChooserPrivilegesDialog() {
  static std::function<int(TMarluxStringGrid&)> dialog;
  return dialog;
}

void TMGColumnSnapModel::Bind(TMarluxStringGrid* AGrid) {
  grid_ = AGrid;
  search_.clear();
  Panel = pnButtons;
  // The rights dialog opens for an administrator only: nobody else is shown its button.
  PrivilegesVisible = GridSettings().GridColumnPrivilegesButton && CurrentGridUserIsAdmin();
  FillList();
  FillGroups();
}

TMarluxGridCol* TMGColumnSnapModel::SelectedCol() const {
  return ItemIndex >= 0 && ItemIndex < static_cast<int>(Items.size()) ? Items[static_cast<size_t>(ItemIndex)].Col
                                                                       : nullptr;
}

void TMGColumnSnapModel::SetSearchText(const std::string& Value) {
  search_ = Value;
  FillList();
}

// Rebuilds the list from the grid. ItemIndex ends at the grid's current column, or at -1 when that
// column is not listed.
void TMGColumnSnapModel::FillList() {
  Items.clear();
  ItemIndex = -1;
  // Both sides are upper-cased and the search text is trimmed, so " na " finds "Name".
  std::string search = LocaleUpper(Trimmed(search_));
  int widest = 0;
  for (int c = grid_->FixedCols(); c < grid_->ColCount(); ++c) {
    TMarluxGridCol* col = grid_->GetColObject(c);
    // Hidden() columns are left out altogether, while those merely not Visible() stay listed so
    // that they can be checked again.
    if (!col->IsDataCol() || col->Hidden()) continue;
    std::string title = col->Title();
    if (!search.empty() && LocaleUpper(title).find(search) == std::string::npos) continue;
    if (c == grid_->Col()) ItemIndex = static_cast<int>(Items.size());
    Items.push_back({title, col, col->Visible()});
    widest = std::max(widest, col->Width());
  }
  // The slider reaches 1.6 times the widest listed column: a widest of 100 gives 160.
  TrackMax = static_cast<int>(std::trunc(widest * 1.6));
  UpdateButtons();
}

void TMGColumnSnapModel::UpdateButtons() {
  TMarluxGridCol* col = SelectedCol();
  // Without a selection the flags keep their last values.
  if (!col) return;
  // A grid without a privileges list does not restrict its users here.
  bool may_edit_columns = !grid_->UsersPrivilagesList || grid_->UsersPrivilagesList->GetPrivilageStatus("EditColumns");
  AddColVisible = grid_->CheckFrameSpecification(fsCustomColumns) && may_edit_columns;
  EditColVisible = col->IsUserCol() && !dynamic_cast<TMarluxGridDynamicDataCol*>(col);
  // A user column can be deleted only by the user who created it.
  DeleteColVisible = col->IsUserCol() && col->CreatedUser == GridClassSaveOptions().UserID;
  MoveEnabled = col->AllowMove;
  StickVisible = col->Visible();
  SkipVisible = col->Visible() && grid_->KeyEvents.NextColOnKeyEnter;
}

void TMGColumnSnapModel::SelectItem(int Index) {
  if (Index < 0 || Index >= static_cast<int>(Items.size())) return;
  ItemIndex = Index;
  TMarluxGridCol* col = SelectedCol();
  // The grid's current column follows the selection, but never onto a column that is not visible.
  if (col->Visible()) grid_->SetCol(col->ColIndex());
  RenameText = Items[static_cast<size_t>(Index)].Text;
  std::string group = col->ColGroupTitle();
  // The search starts behind entry 0, the one in braces, so a real group is not confused with it.
  // With two groups A and B, a column in B gets index 2 and one without a group gets 0.
  auto it = std::find(GroupItems.begin() + (GroupItems.empty() ? 0 : 1), GroupItems.end(), group);
  GroupIndex = group.empty() || it == GroupItems.end() ? 0 : static_cast<int>(it - GroupItems.begin());
  UpdateButtons();
}

void TMGColumnSnapModel::StepSelection(bool Down) {
  if (Items.empty()) return;
  // From no selection (-1) both directions land on item 0, and at either end the same item is
  // selected again.
  int next = std::clamp(ItemIndex + (Down ? 1 : -1), 0, static_cast<int>(Items.size()) - 1);
  SelectItem(next);
}

void TMGColumnSnapModel::SetChecked(int Index, bool Checked) {
  if (Index < 0 || Index >= static_cast<int>(Items.size())) return;
  TItem& item = Items[static_cast<size_t>(Index)];
  item.Checked = Checked;
  item.Col->SetVisible(Checked);
  int visible = 0;
  // Counts over the whole grid, not just the listed items, so a search does not distort the
  // number.
  for (int c = grid_->FixedCols(); c < grid_->ColCount(); ++c)
    if (grid_->GetColObject(c)->IsDataCol() && grid_->GetColObject(c)->Visible()) ++visible;
  if (!Checked || visible == 1) grid_->NearestCol();
  UpdateButtons();
}

void TMGColumnSnapModel::CheckAll(bool Checked) {
  for (size_t i = 0; i < Items.size(); ++i) SetChecked(static_cast<int>(i), Checked);
}

void TMGColumnSnapModel::Move(int Step) {
  // The neighbour is the next listed item, so the column moves past any unlisted columns between
  // them.
  int other = ItemIndex + Step;
  if (ItemIndex < 0 || other < 0 || other >= static_cast<int>(Items.size())) return;
  TMarluxGridCol* col = SelectedCol();
  TMarluxGridCol* neighbour = Items[static_cast<size_t>(other)].Col;
  if (!col->AllowMove) return;
  col->MoveTo(neighbour->ColIndex());
  // The list follows the grid's order of the listed columns.
  std::stable_sort(Items.begin(), Items.end(),
                   [](const TItem& a, const TItem& b) { return a.Col->ColIndex() < b.Col->ColIndex(); });
  // Sorting changes the positions, so the moved column is found again by its pointer.
  auto it = std::find_if(Items.begin(), Items.end(), [&](const TItem& i) { return i.Col == col; });
  ItemIndex = static_cast<int>(it - Items.begin());
  // Read after the move, which may have shifted the neighbour. With it at 4, LeftCol at 6 and one
  // fixed column, the grid scrolls back to 3.
  int neighbour_index = neighbour->ColIndex();
  if (grid_->LeftCol >= neighbour_index) grid_->LeftCol = std::max(grid_->FixedCols(), neighbour_index - 1);
  UpdateButtons();
}

void TMGColumnSnapModel::StartRename() {
  if (!SelectedCol()) return;
  RenameText = Items[static_cast<size_t>(ItemIndex)].Text;
  Panel = pnRename;
}

void TMGColumnSnapModel::ApplyRename(const std::string& Text) {
  TMarluxGridCol* col = SelectedCol();
  // Blank text leaves the old title; trimming serves this test only, and the title is set as
  // typed.
  if (!col || Trimmed(Text).empty()) return;
  col->SetTitle(Text);
  Items[static_cast<size_t>(ItemIndex)].Text = Text;
  RenameText = Text;
}

void TMGColumnSnapModel::DefaultTitle() {
  if (TMarluxGridCol* col = SelectedCol()) RenameText = col->OrginalTitle();
}

void TMGColumnSnapModel::FillGroups() {
  GroupItems.clear();
  // Always entry 0: SelectItem and ApplyGroup take that index to mean no group.
  GroupItems.push_back("{" + Term(4392) + "}");
  for (const auto& g : grid_->ColGroupList()) GroupItems.push_back(g->Title());
}

void TMGColumnSnapModel::StartGroup() {
  if (!SelectedCol()) return;
  SelectItem(ItemIndex);
  Panel = pnGroup;
}

void TMGColumnSnapModel::ApplyGroup(const std::string& Text, int SelectedIndex) {
  TMarluxGridCol* col = SelectedCol();
  if (!col) return;
  std::string title = Trimmed(Text);
  if (SelectedIndex == 0 || title == GroupItems.front()) title.clear();
  col->SetColGroupTitle(title);
  // The group list may have changed with the title, so it is read again before SelectItem looks up
  // the column's new index.
  FillGroups();
  SelectItem(ItemIndex);
}

void TMGColumnSnapModel::SetColWidth(TMarluxGridCol* Col, int Width) {
  if (Col) Col->SetWidth(Width);
}

void TMGColumnSnapModel::TogglePin() {
  if (TMarluxGridCol* col = SelectedCol()) col->SetStickyCol(!col->StickyCol());
  UpdateButtons();
}

void TMGColumnSnapModel::ToggleSkip() {
  if (TMarluxGridCol* col = SelectedCol()) col->SkipCol = !col->SkipCol;
  UpdateButtons();
}

void TMGColumnSnapModel::DeleteCol() {
  TMarluxGridCol* col = SelectedCol();
  if (!col) return;
  // FillList resets ItemIndex, so the position is kept here. Deleting the last of five items gives
  // min(4, 3) = 3, the new last one.
  int pos = ItemIndex;
  col->DeleteCol();
  FillList();
  if (!Items.empty()) SelectItem(std::min(pos, static_cast<int>(Items.size()) - 1));
}

void TMGColumnSnapModel::SetDefaults() {
  grid_->InUpdate(true, [&] {
    // A column that cannot reach its original index (a hidden one stands in the way) would keep
    // the passes going: stop when a pass moves nothing.
    for (;;) {
      // The order is copied first: resetting a column may move it, and walking the live grid could
      // then skip one or meet it twice. The copy also shows afterwards whether the pass moved
      // anything.
      std::vector<TMarluxGridCol*> cols;
      for (int c = 0; c < grid_->ColCount(); ++c) cols.push_back(grid_->GetColObject(c));
      for (TMarluxGridCol* c : cols) c->SetDefualts();
      bool misplaced = false, moved = false;
      for (int c = 0; c < grid_->ColCount(); ++c) {
        TMarluxGridCol* col = grid_->GetColObject(c);
        // An OrginalIndex of -1 sets no target position, so such a column never asks for another
        // pass.
        misplaced = misplaced || (col->OrginalIndex != -1 && col->OrginalIndex != c);
        moved = moved || col != cols[static_cast<size_t>(c)];
      }
      if (!misplaced || !moved) break;
    }
  });
  if (OnClose) OnClose();
}

}  // namespace quenda
