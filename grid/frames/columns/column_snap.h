// TMGColumnSnap: the drop-down column chooser of a grid. It shows a TMGColumnSnapModel (a check
// list of the columns, a search edit, the rename and group panels and a width track bar floating
// over the row under the mouse) and hands the user's actions to it.
#pragma once

#include "grid/control/forms/popup_forms.h"
#include "grid/frames/columns/column_snap_model.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QStackedWidget;
class QToolButton;

namespace quenda {

class TMGColumnSnap : public TMarluxPopupForm {
 public:
  explicit TMGColumnSnap(QWidget* Parent = nullptr);

  void ShowColSnap(TMarluxStringGrid* AGrid, QWidget* SenderControl);
  TMGColumnSnapModel& Model() { return model_; }
  // Shows the model's list, selection and buttons.
  void LoadList();
  void UpdateButtons();
  // Places the width track bar over a list row (-1 hides it).
  void PlaceWidthTrack(int Row);

  QToolButton *btnCheckAll = nullptr, *btnUnCheckAll = nullptr, *btnAddCol = nullptr, *btnDeleteCol = nullptr,
              *btnEditCol = nullptr, *btnStickColumn = nullptr, *btnSkipple = nullptr;
  QLineEdit* edtSearchCol = nullptr;
  QListWidget* chkColumns = nullptr;
  QSlider* WidthTrack = nullptr;
  QStackedWidget* Panels = nullptr;  // buttons, rename, group
  QToolButton *btnSetDefualts = nullptr, *btnMoveUp = nullptr, *btnMoveDown = nullptr, *btnRename = nullptr,
              *btnGroup = nullptr, *btnPrivileges = nullptr;
  QLineEdit* edtRename = nullptr;
  QToolButton *btnApplyText = nullptr, *btnCancelText = nullptr, *btnDefTitle = nullptr;
  QComboBox* edtGroupName = nullptr;
  QToolButton *btnApplyGroup = nullptr, *btnCancelGroup = nullptr;
  TMarluxGridCol* FChangeCol = nullptr;
  int FOldItemIndex = -1;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void SelectItem(int Index);
  void ShowPanel();
  void FillGroupCombo();
  TMGColumnSnapModel model_;
  bool loading_ = false;
};

}  // namespace quenda
