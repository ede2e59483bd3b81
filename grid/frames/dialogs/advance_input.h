// The advance input popup: beside a cell of a grid in advance input mode, it shows the column's
// title, the cell's text before the edit and the new text, and writes the new text into this
// cell only, into the column's cells that had the same old text, into its empty cells or into
// all of them.
#pragma once

#include <string>

#include "grid/control/forms/popup_forms.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSizeGrip;

namespace quenda {

class TMarluxGridCol;

// How the new text spreads: this cell, cells with the same old text, empty cells, all cells.
enum TAdvanceInputApply { aiaSelected = 0, aiaSameText = 1, aiaEmpty = 2, aiaAll = 3 };

// Writes NewText into the cell and spreads it down the column; false (nothing spread) when the
// written text clears a cell that had a text: then only that cell changed.
bool ApplyAdvanceInput(TMarluxStringGrid& Grid, int ACol, int ARow, const std::string& OldText,
                       const std::string& NewText, TAdvanceInputApply How);

class TMGAdvanceInput : public TMGFlowForm {
 public:
  // Makes the popup on first use (kept in ResultForm, owned by the caller), fills it from the
  // cell and shows it beside the cell with the caret after the new text.
  static void ShowAdvanceInput(TMGAdvanceInput*& ResultForm, TMarluxGridCell* ACell, QWidget* Parent = nullptr);
  explicit TMGAdvanceInput(TMarluxStringGrid* Grid, QWidget* Parent = nullptr);
  // The buttons' work; closes the popup when the text was applied.
  void Apply(TAdvanceInputApply How);
  TMarluxGridCol* Col() const { return col_; }

  QLabel* pnlHeader = nullptr;
  QLabel* lblVal = nullptr;
  QLabel* lblChangeTo = nullptr;
  QLineEdit* edtTextOldVal = nullptr;
  QLineEdit* edtTextNewVal = nullptr;
  QPushButton* btnApplySelected = nullptr;
  QPushButton* btnApplySameText = nullptr;
  QPushButton* btnApplyEmpty = nullptr;
  QPushButton* btnApplyAll = nullptr;
  QSizeGrip* pbSizeGrip = nullptr;

 private:
  TMarluxGridCol* col_ = nullptr;
};

}  // namespace quenda
