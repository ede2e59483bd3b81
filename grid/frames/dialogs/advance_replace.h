// The advanced replace of one grid column: writes, prepends or appends a text, or sets, adds,
// subtracts, changes by a percentage or rounds a number, in the rows of the whole column or of
// the part below or above the current row, optionally only where a condition on the cell holds.
// The walk first counts, the user confirms the count, then the same walk changes the cells.
// One dialog serves every grid and follows the cell the user selects in any of them.
#pragma once

#include <QDialog>
#include <QRect>
#include <string>
#include <vector>

#include "grid/control/grid_types.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace quenda {

class TMarluxStringGrid;
class TMarluxGridCol;
class TMarluxNumEdit;

// Range: 0 whole column, 1 current row down, 2 current row up. Change: 0 set, 1 prepend,
// 2 append, 3 add, 4 subtract, 5 add percentage, 6 subtract percentage, 7 round up, 8 round
// down, 9 round to nearest. Condition: 0 none, 1 empty, 2 equal, 3 not equal, 4 contains,
// 5 does not contain, 6 greater, 7 less, 8 greater or equal, 9 less or equal.
struct TAdvanceReplaceCodes {
  int Range = 0, Change = 0, Condition = 0;
};

// The codes of the number page's lists (their item indexes).
int ReplaceNumChangeCode(int ListIndex);
int ReplaceNumConditionCode(int ListIndex);

// The page a column's type gets.
enum TReplacePage { rpString, rpNumber, rpNone };
TReplacePage ReplacePageOf(TColDataType DataType);

// A number rounded up, down or to the nearest multiple of Step (Kind: the change codes 7 to 9).
double ReplaceRoundToStep(int Kind, double Value, double Step);

// Counts the cells of the column the codes would change; with CountOnly false it changes them
// too, inside one update, and makes the last changed row current.
int AdvanceReplaceWalk(TMarluxStringGrid& Grid, TMarluxGridCol& Col, bool CountOnly, bool IncludeEmpty,
                       const TAdvanceReplaceCodes& Codes, const std::string& ConditionText,
                       const std::string& ValueText);

// The columns the dialog offers: data columns after the fixed ones, shown and not the user's.
std::vector<TMarluxGridCol*> ReplaceColumns(TMarluxStringGrid& Grid);
// Whether a change may be applied to the column on that page.
bool ReplaceCanApply(TMarluxStringGrid& Grid, TMarluxGridCol* Col, TReplacePage Page);
// Where the dialog goes so that it does not cover the cell (screen coordinates).
QRect ReplaceMoveOffCell(QRect Dialog, const QRect& Cell, int ScreenWidth);

class Tfrm_MGAdvanceReplace : public QDialog {
 public:
  // Makes the dialog on first use (it then follows every grid's cell selection), follows the
  // grid's column and shows it.
  static void ShowAdvanceReplace(TMarluxStringGrid* AGrid, int ACol, int ARow);
  // The one dialog, none before first use.
  static Tfrm_MGAdvanceReplace* Instance();
  ~Tfrm_MGAdvanceReplace() override;

  // The handler of every grid's cell selection.
  void FollowGrid(TMarluxStringGrid& Grid, int ACol, int ARow);
  // Counts, asks, then changes; the count of changed cells (0 when nothing changed).
  int Apply();

  TMarluxStringGrid* Grid() const { return grid_; }
  TMarluxGridCol* Col() const { return col_; }
  TReplacePage Page() const { return page_; }

  QComboBox* cboColumns = nullptr;
  QComboBox* cboApplyType = nullptr;
  QStackedWidget* Pages = nullptr;
  QComboBox* cboStrReplaceType = nullptr;
  QComboBox* edtStrNewValue = nullptr;
  QComboBox* cboStrCondtionType = nullptr;
  QComboBox* edtStrNewCondtion = nullptr;
  QComboBox* cboNumReplaceType = nullptr;
  TMarluxNumEdit* edtNumNewValue = nullptr;
  QComboBox* cboNumCondtionType = nullptr;
  TMarluxNumEdit* edtNumNewCondtion = nullptr;
  QCheckBox* chkContainEmptyRows = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnClose = nullptr;

 protected:
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;

 private:
  Tfrm_MGAdvanceReplace();
  void FillColumns();
  void SetDialogCol(TMarluxGridCol* Col, bool Force);
  void ShowPage(bool TypeChanged);
  void UpdateApplyState();
  void MoveOffCell();
  TAdvanceReplaceCodes ReadCodes() const;
  // The row of the cell last followed (the grid's current row when that is gone).
  int CurrentRow() const;
  TMarluxStringGrid* grid_ = nullptr;
  TMarluxGridCol* col_ = nullptr;
  int row_ = -1;
  TColDataType col_type_ = dtDefualt;
  TReplacePage page_ = rpNone;
  bool filling_ = false;
};

}  // namespace quenda
