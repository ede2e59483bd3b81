// TMGUserColEditor: the modal dialog in which a user adds a column of his own to a grid or edits
// one. It shows a TMGUserColEditorModel: five pages (expression, boolean, multi-case, dynamic
// data, user input), the variables panel, the multi-case and pick-list grids, and the OK button
// the model enables. AddUserCol and EditCol run it modally.
#pragma once

#include <QDialog>
#include <memory>

#include "grid/frames/columns/user_col_model.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace quenda {

class TDataBuilderColsView;

class TMarluxGridWidget;
class Tframe_NumColsList;

class TMGUserColEditor : public QDialog {
 public:
  explicit TMGUserColEditor(QWidget* Parent = nullptr);
  ~TMGUserColEditor() override;

  // Run the dialog modally; true when it ended with OK.
  static bool AddUserCol(TMarluxStringGrid& AGrid);
  static bool EditCol(TMarluxGridCol& ACol);

  TMGUserColEditorModel& Model() { return *model_; }
  // Prepares for adding or editing and shows the model.
  void PrepareAdd(TMarluxStringGrid& AGrid);
  void PrepareEdit(TMarluxGridCol& ACol);
  // OK: writes the column (the model's add or edit).
  void ApplyChanges();
  void SetFmCaptions();
  // Shows the model's state in the controls.
  void LoadFromModel();

  QLabel* lblHeader = nullptr;
  QTabWidget* PagesMain = nullptr;
  QWidget* pnlControls = nullptr;
  QLineEdit* edtColumnTitle = nullptr;
  QPlainTextEdit* edtExper = nullptr;
  QLineEdit* edtResult = nullptr;
  Tframe_NumColsList* frame_NumColsList = nullptr;
  QComboBox *cboMultiCaseLookupCols = nullptr, *cboMultiCaseResultType = nullptr, *cboUserInputColType = nullptr;
  TMarluxGridWidget *grdMultiCaseGrid = nullptr, *grdUserInputPickList = nullptr, *grdDynamicFields = nullptr;
  QTreeWidget* TreeDynamicFields = nullptr;
  TDataBuilderColsView* dynamic_view_ = nullptr;  // the tables tree, the field search and grid
  QWidget* pnlPickList = nullptr;
  QPushButton *btnApplyFilter = nullptr, *btnCancel = nullptr;
  QCheckBox* chkAllUsersColumn = nullptr;

 protected:
  // The frameless dialog is dragged by its header.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void BuildPages();
  void PageChanged(int Index);
  void ShowResult();
  void FillDynamicTree();
  std::unique_ptr<TMGUserColEditorModel> model_;
  bool loading_ = false;
  QPoint drag_from_;
};

}  // namespace quenda
