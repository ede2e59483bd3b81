// TMGColumnSnapModel: the column chooser of a grid without widgets. It lists the grid's data
// columns (a search text narrows the list) and changes the column objects at once: visibility,
// order, title, header group, width, pinning, skipping by Enter, the grid's default layout, and
// deleting user columns. It keeps no copy of the columns and has no apply step; storing the
// layout is the grid's business.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "grid/control/grid_types.h"

namespace quenda {

class TMGColumnSnapModel {
 public:
  struct TItem {
    std::string Text;
    TMarluxGridCol* Col = nullptr;
    bool Checked = false;
  };
  enum TPanel { pnButtons, pnRename, pnGroup };

  TMarluxStringGrid* Grid() const { return grid_; }
  // Binds to the grid: clears the search, fills the list and the groups, shows the buttons.
  void Bind(TMarluxStringGrid* AGrid);

  std::vector<TItem> Items;
  int ItemIndex = -1;
  TMarluxGridCol* SelectedCol() const;
  const std::string& SearchText() const { return search_; }
  void SetSearchText(const std::string& Value);
  void FillList();
  int TrackMin = 35, TrackMax = 0;  // the width track bar's range

  // Button states for the selected item.
  bool AddColVisible = false, EditColVisible = false, DeleteColVisible = false, MoveEnabled = false,
       StickVisible = false, SkipVisible = false, PrivilegesVisible = false;
  void UpdateButtons();

  // Selecting an item: the column becomes current when visible; rename text and group follow.
  void SelectItem(int Index);
  // Up and Down from the search or rename edit: the neighbouring item, staying on the ends.
  void StepSelection(bool Down);
  void SetChecked(int Index, bool Checked);
  void CheckAll(bool Checked);
  void MoveUp() { Move(-1); }
  void MoveDown() { Move(1); }

  TPanel Panel = pnButtons;
  std::string RenameText;
  void StartRename();
  void ApplyRename(const std::string& Text);
  void DefaultTitle();
  void CancelPanel() { Panel = pnButtons; }

  // The group combo box: "{no group}" first, then the grid's header groups.
  std::vector<std::string> GroupItems;
  int GroupIndex = 0;
  void FillGroups();
  void StartGroup();
  void ApplyGroup(const std::string& Text, int SelectedIndex);

  void SetColWidth(TMarluxGridCol* Col, int Width);
  void TogglePin();
  void ToggleSkip();
  void DeleteCol();
  // Every column back to its original width, title, position and visibility; closes.
  void SetDefaults();

  // The dialogs the chooser opens (the widget layer sets them).
  std::function<void(TMarluxStringGrid&)> OnAddUserCol;
  std::function<void(TMarluxGridCol*)> OnEditCol;
  std::function<void()> OnClose;

 private:
  void Move(int Step);
  TMarluxStringGrid* grid_ = nullptr;
  std::string search_;
};

// The table privileges dialog for a grid (set by the dialogs library; unset: the button does nothing).
std::function<int(TMarluxStringGrid& Grid)>& ColumnChooserPrivilegesDialog();

}  // namespace quenda
