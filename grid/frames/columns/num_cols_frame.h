// Tframe_NumColsList: the variables panel of the user-column editor. It shows a
// TNumColsListModel: kind buttons (current, previous, maximum, minimum, sum, average, external
// elements), the variables of the kind shown with their values (date parts under their date
// column) and the numeric input frames of the grid's form. A double click hands the variable's
// name to the editor.
#pragma once

#include <QFrame>
#include <functional>
#include <string>
#include <vector>

#include "grid/frames/columns/num_cols_model.h"

class QTableWidget;
class QToolButton;
class QTreeWidget;

namespace quenda {

class Tframe_NumColsList : public QFrame {
 public:
  // Shows Model, which the editor fills (it outlives the frame).
  explicit Tframe_NumColsList(TNumColsListModel& Model, QWidget* Parent = nullptr);

  TNumColsListModel& Model() { return model_; }
  // Shows the model again (after it was filled), on the current-value kind.
  void Refresh();
  void ShowKind(TNumColsListModel::TDataColsType Kind);
  // The variable of the current row in the kind shown.
  std::string SelectedVar() const;
  std::function<void(const std::string& Var)> OnInsertVar;

  QTreeWidget* grdNumuricVars = nullptr;
  QTableWidget* grdTextBoxesVars = nullptr;
  std::vector<QToolButton*> KindButtons;  // in the order of TDataColsType

 private:
  void ShowValues();
  TNumColsListModel& model_;
};

// The numeric input frames of a grid's form ("Tfram_Integer" or "Tfram_Float" in the frame's
// "FrameClass" property), in the order the form holds them.
std::vector<TNumColsListModel::TExternalElement> NumericInputFramesOf(TMarluxStringGrid& Grid);

}  // namespace quenda
