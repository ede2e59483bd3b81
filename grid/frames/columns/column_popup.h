// TMGColumnPopup: the drop-down under a column's header (sort buttons, the quick-filter tree, the
// custom filter and the statistics page). It shows a TMGColumnPopupModel and hands the user's
// actions to it; the grid makes one per grid on first use (see column_tools.h).
#pragma once

#include <map>

#include "grid/control/forms/popup_forms.h"
#include "grid/frames/columns/column_popup_model.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quenda {

class TMGColumnPopup : public TMarluxPopupForm {
 public:
  explicit TMGColumnPopup(QWidget* Parent = nullptr);
  ~TMGColumnPopup() override;

  void ShowColPopup(TMarluxGridCol* ACol);
  void SetFmCaptions();
  TMGColumnPopupModel& Model() { return model_; }
  // Shows the model's content (after Bind or a change made outside the controls).
  void LoadContent();
  void RebuildTree();

  QToolButton *btnSortAsc = nullptr, *btnSortDes = nullptr, *btnCancelSort = nullptr;
  QTabWidget* PagesMain = nullptr;
  QWidget *tabFilter = nullptr, *tabStatistics = nullptr;
  QLineEdit* edtFilterSearch = nullptr;
  QTreeWidget* TreeFilterItems = nullptr;
  QPushButton* btnClearFilter = nullptr;
  QStackedWidget* PagesCustomFilter = nullptr;
  QToolButton *btnNumOper1 = nullptr, *btnNumOper2 = nullptr, *btnTextOper1 = nullptr,
              *btnNumricSecOperIsOr = nullptr;
  QLineEdit *edtNumOper1 = nullptr, *edtNumOper2 = nullptr, *edtTextOper1 = nullptr;
  QCheckBox *chkDateFrom = nullptr, *chkDateTo = nullptr;
  QDateEdit *edtDateFilterFrom = nullptr, *edtDateFilterTo = nullptr;
  QPushButton *btnApplyFilter = nullptr, *btnCancel = nullptr, *btnCopyStats = nullptr;
  QLabel* lblFieldName = nullptr;
  QLineEdit* StatEdits[5][2] = {};
  QMenu *popOpers = nullptr, *popOperType = nullptr;

 protected:
  // A date picker's open calendar must not close the popup.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void BuildFilterPage();
  void BuildStatisticsPage();
  void ShowGroup(const TMGColumnPopupModel::TNumricFilterEditGroup& Group, QToolButton* Btn, QLineEdit* Edit);
  void ShowGroups();
  void OpenOperMenu(TMGColumnPopupModel::TNumricFilterEditGroup* Group);
  QLineEdit* EditOf(const TMGColumnPopupModel::TNumricFilterEditGroup& Group) const;
  void SyncTreeStates();
  void UpdateApply();
  void ShowStatistics();
  void ReadEdits();
  TMGColumnPopupModel model_;
  TMGColumnPopupModel::TNumricFilterEditGroup* FCurrFilterGroup = nullptr;
  std::map<QTreeWidgetItem*, TMGColumnPopupModel::TFilterTreeNode*> nodes_;
  bool loading_ = false;
};

}  // namespace quenda
