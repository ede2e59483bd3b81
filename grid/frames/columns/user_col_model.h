// TMGUserColEditorModel: the dialog in which a user adds a column of his own to a grid or edits
// one, without widgets. Five kinds of column are offered, one page each: an expression over
// other columns, the same expression as a check mark, a multi-case column (ordered cases that
// compare one column and give a value and a cell style), dynamic-data columns from the catalogue
// and a column filled in by hand. The expression page previews the expression on the grid's
// current row through the program's expression evaluator; the multi-case cases and the pick list
// of a hand-filled column are edited in small grids of their own.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "grid/control/string_grid.h"
#include "grid/dynamic/field_chooser.h"
#include "grid/frames/columns/num_cols_model.h"

namespace quenda {

class TMGUserColEditorModel {
 public:
  enum TFormType { ftAddUserCol, ftEditCol };
  enum TPage { pgExper, pgBoolean, pgMultiCase, pgDynamicData, pgUserInput };
  static constexpr TColor kSuccessColor = 0x00F2FFF0, kErrorColor = 0x00CCCCFF;
  // The multi-case grid's columns.
  struct TMultiCaseGridCols {
    TMarluxGridCol* CompareType = nullptr;
    TMarluxGridCol* Exper = nullptr;
    TMarluxGridCol* ResultExper = nullptr;
  };
  static const char* const kColSearchEditor;  // the drop-down class of the case cells

  TMGUserColEditorModel();

  TMarluxStringGrid* FGrid = nullptr;
  TFormType FFormType = ftAddUserCol;
  TMarluxGridCol* FEditingCol = nullptr;
  bool FIsCreating = true;
  std::string AFormCaption;
  int FCreatedUser = 0;
  TNumColsListModel frame_NumColsList;
  Tframe_DataBuilderColsList frame_DataBuilderCols;
  TMarluxStringGrid grdMultiCaseGrid{nullptr, "grdMultiCaseGrid"};
  TMultiCaseGridCols grdMultiCaseCols;
  TMarluxStringGrid grdUserInputPickList{nullptr, "grdUserInputPickList"};

  // ---- controls ----
  std::string ColumnTitle, ExperText;
  std::string ResultText;
  TColor ResultColor = kSuccessColor;
  bool ExperValid = false;
  bool AllUsersColumn = false;
  bool OkVisible = true, OkEnabled = false;
  std::array<bool, 5> TabVisible{true, true, true, true, true};
  TPage Page = pgExper;
  std::string HeaderCaption;
  std::vector<TMarluxGridCol*> LookupCols;  // the compared-column combo box, by title
  int LookupIndex = -1;
  int ResultTypeIndex = 0;  // 0 text, 1 number
  std::vector<std::pair<std::string, TColDataType>> UserInputTypes;
  int UserInputTypeIndex = 0;
  bool PickListPanelVisible = false;

  // Opens for adding to the grid: default title, empty expression, the expression page.
  void BeginAdd(TMarluxStringGrid& AGrid);
  // OK of an add: makes the column (the dynamic-data page adds through its frame); returns the
  // new column, none for dynamic data.
  TMarluxGridCol* ApplyAdd();
  void BeginEdit(TMarluxGridCol& ACol);
  void ApplyEdit();
  // A variable double-clicked in the variables list joins the expression.
  void InsertVariable(const std::string& Var);
  void ChangePage(TPage NewPage);
  void SetExperText(const std::string& Text);
  void CheckExper();
  void UpdateOk();
  // ---- multi-case ----
  void SelectLookupCol(int Index);
  TMarluxGridCol* SelectedLookupCol() const;
  void RebuildComparePickList();
  void LoadCases(TMarluxGridMultiCaseCol& Col);
  void WriteCases(TMarluxGridMultiCaseCol& Col);
  void MultiCaseCellChanged() {
    OkEnabled = true;
    if (OnStateChanged) OnStateChanged();
  }
  // The OK button's state changed outside the dialog's own calls.
  std::function<void()> OnStateChanged;
  // Row buttons act on the grid's current row.
  void MoveCaseRow(bool Up) { MoveRow(grdMultiCaseGrid, Up); }
  void DuplicateCaseRow();
  void DeleteCaseRow();
  // ---- user input ----
  void SelectUserInputType(int Index);
  std::string PickListValues() const;
  void LoadPickList(const std::string& CommaText);
  void AddPickRow();
  void DeletePickRow() { DeleteRow(grdUserInputPickList); }
  void MovePickRow(bool Up) { MoveRow(grdUserInputPickList, Up); }

  // The proposed title of a new column; the name of a new column ("ExperCol_" and 8 hex digits).
  static std::string DefaultTitle(TMarluxStringGrid& AGrid);
  std::function<std::string()> NewColName;
  // The numeric input frames of the grid's form (the widget layer finds them; unset: none).
  std::function<std::vector<TNumColsListModel::TExternalElement>(TMarluxStringGrid& Grid)> ExternalElements;

 private:
  void Prepare();
  void BuildMultiCaseGrid();
  void BuildPickListGrid();
  void FillUserInputTypes();
  void SaveGridLayout();
  void SetResult(const std::string& Text, TColor Color);
  static void MoveRow(TMarluxStringGrid& Grid, bool Up);
  static void DeleteRow(TMarluxStringGrid& Grid);
};

}  // namespace quenda
