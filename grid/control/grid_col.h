// TMarluxGridCol: the object behind one column of a grid. It holds what the grid's store does
// not: name and title, the data type that steers conversion and display of every cell in it,
// width and visibility rules, pick list and display values, filters, limits, figures over its
// cells, its header group, legend, aggregates and distinct values, and the virtual hooks that
// column subclasses (calculated, search, picture and user columns) override. Cells of the
// column are made here.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/types/float_type.h"
#include "grid/control/grid_object.h"
#include "grid/control/grid_strings.h"
#include "grid/control/grid_types.h"

namespace boost::json {
class object;
}

namespace quenda {

class TDataSet;
class TGridCanvas;
class TMarluxGridFilterList;
class TMarluxGridColValues;
class TMarluxGridColGroup;
class TMarluxMergeCells;
class TMarluxGridExperObj;
class TMultiLangString;
class TMarluxGridFilterObj;

// The in-place editor class of a column: a name the editor layer resolves ("" for the default).
using TGridEditorClass = std::string;

class TMarluxGridCol {
 public:
  enum TCreatedBy { cbDesginCol, cbPrivateUser, cbPublicUser };

  TMarluxGridCol(TMarluxStringGrid* Owner, int ACol);
  virtual ~TMarluxGridCol();
  TMarluxGridCol(const TMarluxGridCol&) = delete;
  TMarluxGridCol& operator=(const TMarluxGridCol&) = delete;

  TMarluxStringGrid& Grid() const { return *grid_; }
  int Col() const { return col_; }
  void SetColIndexCache(int ACol) { col_ = ACol; }
  // The current index.
  int ColIndex() const;

  // ---- virtual hooks -----------------------------------------------------------------------
  virtual bool GetIntValue(int ARow, int& Value) { return false; }
  virtual bool SetIntValue(int ARow, int& Value) { return false; }
  virtual void AfterFillFromDataSet(int ARow, TDataSet* DataSet) {}
  virtual void Assign(const TMarluxGridCol& Orgin);
  virtual void ValueChanged(int ARow, const std::string& OldText, const std::string& NewText);
  virtual void UserValueChanged(int ARow, const std::string& OldText, const std::string& NewText);
  virtual void DrawCellContent(TGridCanvas& Canvas, const TRect& Rect, bool& Handled, int ARow);
  // Calculated columns: their expression, and recalculation of one row or of every row.
  virtual TMarluxGridExperObj* ExperObj() const { return nullptr; }
  virtual void RefreshRowValue(int ARow) {}
  virtual void RefreshAllValues() {}
  // User-input columns stay editable (and user edits count) in a read-only grid.
  virtual bool IsUserInputColumn() const { return false; }

  // ---- name, title, width, visibility ----------------------------------------------------------
  const std::string& Name() const { return name_; }
  // A name used by another column raises "Col name "%s" already exists" unless the grid fixes
  // duplicates, which appends "_" once.
  void SetName(const std::string& Value);
  std::string Title();
  void SetTitle(const std::string& Value);
  void RefreshTitleFromLanguage();
  TMultiLangString& TitleMLS() { return *title_mls_; }
  const std::string& OrginalTitle() const { return orginal_title_; }
  void SetOrginalTitle(const std::string& Value) { orginal_title_ = Value; }
  bool ColTitleChanged() const { return title_changed_; }
  int Width() const;
  void SetWidth(int Value);
  int RememberedWidth() const { return width_; }
  bool Visible() const;
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Hidden() const { return hidden_; }
  void SetHidden(bool Value);
  void DeleteCol();
  void SetDefualts();
  // Moves the column (skipping columns that may not move) and answers its index.
  int MoveTo(int ToIndex);

  // ---- data type and conversions ---------------------------------------------------------------
  TColDataType DataType() const { return data_type_; }
  void SetDataType(TColDataType Value);
  std::string DisplayFormat() const;
  void SetDisplayFormat(const std::string& Value) { display_format_ = Value; }
  double MaxLimit() const { return max_limit_; }
  void SetMaxLimit(double Value) { max_limit_ = Value; }
  double MinLimit() const { return min_limit_; }
  void SetMinLimit(double Value) { min_limit_ = Value; }
  // Clamps to the set limits (NaN limits are unset).
  double ClampToLimits(double Value) const;
  // Pick list, created and owned on first read; items without a value get their position.
  TGridStrings& PickList();
  bool HasPickList() const { return pick_list_ != nullptr; }
  void AddToPickList(const std::string& Text, intptr_t Value);
  void AddToPickList(const std::vector<std::string>& Values);
  void ClearPickList();
  const TGridStrings& MultiStateStrings() const { return multi_state_strings_; }
  void SetMultiStateStrings(const std::string& NormalStr, const std::string& OkStr, const std::string& CancelStr);
  // Cells show DisplayAs where the stored text is AVal; a written DisplayAs is stored as AVal.
  void AddDisplayValue(const std::string& AVal, const std::string& DisplayAs);
  const std::string* CoverValue(const std::string& Stored) const;
  const std::string* CoverValueInvert(const std::string& Shown) const;
  bool HasCoverValues() const { return !cover_.empty(); }
  std::string GetAddionalVal(const std::string& AKey) const;
  void SetAddionalVal(const std::string& AKey, const std::string& Value);
  // Saved layout: every additional value at once (none: null), the remembered width.
  const boost::json::object* AddionalValues() const { return addional_values_.get(); }
  void SetAddionalValues(const boost::json::object& Values);
  void SetRememberedWidth(int Value) { width_ = Value; }
  std::string GetStringByColType(const std::string& Value) const { return Value; }

  // ---- filters, legend, group, aggregates, values -------------------------------------------
  TMarluxGridFilterList& FilterList() { return *filters_; }
  void CancelFilter();
  const std::string& QuickFilterText() const { return quick_filter_text_; }
  void SetQuickFilterText(const std::string& Value);
  // Sets the named quick filter from a text without refreshing the grid.
  void SetNamedQuickFilter(const std::string& FilterName, const std::string& Text);
  TMarluxGridLegend* Legend() const { return legend_; }
  void SetLegend(TMarluxGridLegend* Value);
  void SetLegend(int LegendIndex);
  void SetLegend(const std::string& LegendName);
  TMarluxGridColGroup* ColGroup() const { return col_group_; }
  void SetColGroup(TMarluxGridColGroup* Value);
  std::string ColGroupTitle() const;
  void SetColGroupTitle(const std::string& Value);
  TMarluxMergeCells* TitleCells() const { return title_cells_; }
  void DeleteTitleMerge();
  void RebuildTitleMerge();
  void AddTitleIcon(const std::string& IconName, TMarluxPNGIcon IconType);
  void RemoveTitleIcon(const std::string& IconName);
  std::vector<TMarluxGridAggregate*>& Aggergates() { return aggregates_; }
  TMarluxGridAggregate* AggregateByType(TGridAggregateType Type) const;
  // The distinct values, rebuilt when empty (after the background values thread).
  TMarluxGridColValues& Values();
  TMarluxGridColValues& ValuesList() { return *values_; }
  // The column-values worker hands over a list built off the main thread.
  void AdoptValuesList(std::unique_ptr<TMarluxGridColValues> Values);
  void RefreshValuesList();
  int MaxStringWidth();
  int MaxStringLength();
  bool IsThereTextVal();
  TMarluxGridChangeFlag* ChangeFlagObj() const;
  std::string SumCondtion() const;
  void SetSumCondtion(const std::string& Value);
  bool CheckSumCondtion(int ARow) const;
  void RefreshExpers();
  // After a cell of a data row changed: calculated columns that use this column recalculate
  // the row, and the row's automatic legend is chosen again when a legend uses the column.
  void RefreshDependants(int ARow);

  // ---- cells and figures ---------------------------------------------------------------------
  TMarluxGridCell* GetCellObject(int Index);
  TMarluxGridCell* FirstCell();
  TMarluxGridCell* LastCell();
  TMarluxGridCell* CurrCell();
  bool IsDataCol() const;
  bool IsUserCol() const { return CreatedBy == cbPrivateUser || CreatedBy == cbPublicUser; }
  TMarluxGridCell* CellByData(const std::string& DataStr);
  int RowIndex(const std::string& DataStr);
  int Count();
  double TotalValues();
  double AvgValues();
  double MaxValue();
  double MinValue();
  bool HasZeroValue();
  int CountIF(TMarluxGridCol* ACol, TEquationOperation Oper, const std::string& Value);
  int CountIF(TMarluxGridCol* ACol, TEquationOperation Oper, double Value);
  double SumIF(TMarluxGridCol* ACol, TEquationOperation Oper, double Value);
  TMarluxGridCell* FindFirstCell(TEquationOperation Oper, double Value);
  TMarluxGridCell* FindCell(TEquationOperation Oper, double Value);
  struct Statistics {
    int CountFilterd = 0, CountAll = 0;
    double TotalFilterd = 0, TotalAll = 0, AvgFilterd = 0, AvgAll = 0, MaxFilterd = 0, MaxAll = 0, MinFilterd = 0,
           MinAll = 0, TotalTopValues = 0, TotalTopValuesFilterd = 0, TotalBottomValues = 0,
           TotalBottomValuesFilterd = 0, GroupTotal = 0;
    int NearstMaxRow = 0, NearstMinRow = 0, GroupCount = 0;
  };
  Statistics GetStatistics();
  int TitleWidestWordWidth();
  void Repaint();

  // ---- fields without behaviour of their own ---------------------------------------------------
  bool ReadOnly = false;
  int NextFindRow = 0;
  std::string Field;  // the bound data-set field's name
  int Tag = 0;
  bool Changed = false;
  bool WrapText = false;
  TGridTextAlignment TextAlign = gtaParent;
  std::string BooleanTrueText, BooleanFalseText;
  TColRoundingMode RoundingMode = crmDisplay;
  bool AllowSort = true;
  TColSortMode SortMode = smNotSorted;
  TGridBoolean ShowBlankValue = gbDefualt;
  bool ShowPermisson = true;
  std::string NoPermissonStr = "*";
  std::string SuffixText, PrefixText;
  bool OrginalVisible = true;
  bool BooleanFalseDrawIcon = false, BooleanTrueDrawIcon = true;
  bool IsDeleted = false;
  TGridSecondTextPos SecondTextPos = stpHide;
  bool FixedWidth = false;
  int TextMargin = 0;
  bool AllowSave = true;
  std::string LastVal;  // the last text seen while marking change flags
  TMarluxPNGIcon BooleanFalseIcon = pngUncheckedCheckbox, BooleanTrueIcon = pngCheckedCheckbox;
  bool SkipCol = false;
  TGridEditorClass CustomEditorClass;
  Floattype FloatType = ftNormal;
  TCreatedBy CreatedBy = cbDesginCol;
  int CreatedUser = 0;
  void* TagObject = nullptr;
  int MaxPicWidth = 400;
  bool ChangeColHeightByColWidth = true;
  TMarluxPNGIcon MultiStateCancelIcon = pngDelete, MultiStateOkIcon = pngCheckmark;
  int MaxStringlength = 0;
  bool IsRefCol = false;
  bool AllowMove = true;
  bool GetMultiSelectionAsString = false;
  std::string DefAddionalData;
  bool ShowProgress = false;
  TGridColor ProgressColor = gcBlue;
  double ProgressMaxValue = 100, ProgressMinValue = 0;
  TColProgressSource ProgressValueSource = cpsCurrentCellValue;
  int ColLevel = 0;
  TGridAggregateType DefualtAggregateType = atSum;
  bool IsShownByTree = false;
  bool DontLoadOrginalWidth = false;
  int OrginalWidth = 0;
  int OrginalIndex = -1;
  double WidthPercent = 0;
  double TempWidthPercent = 0;
  std::string TagStr;
  bool IsConnectedToExper = false;
  bool SecoundTextWarped() const { return second_text_warped_; }
  void SetSecoundTextWarped(bool Value) {
    second_text_warped_ = Value;
    if (Value) WrapText = true;
  }
  bool StickyCol() const { return sticky_; }
  void SetStickyCol(bool Value);
  // Side procedures, made on first use from their class.
  TMarluxGridColSideProcsClass SideProcsClass;
  TMarluxGridColSideProcs* SideProcs();

 private:
  friend class TMarluxStringGrid;
  TMarluxStringGrid* grid_;
  mutable int col_;
  bool hidden_ = false;
  std::string name_;
  std::string title_;
  TColDataType data_type_ = dtDefualt;
  std::unique_ptr<TGridStrings> pick_list_;
  TMarluxGridLegend* legend_ = nullptr;
  TGridStrings multi_state_strings_{"", "Ok", "Cancel"};
  std::unique_ptr<TMarluxGridFilterList> filters_;
  TMarluxGridColGroup* col_group_ = nullptr;
  TMarluxMergeCells* title_cells_ = nullptr;
  std::vector<TMarluxGridAggregate*> aggregates_;
  std::unique_ptr<TMarluxGridColValues> values_;
  double max_limit_ = kGridNaN;
  double min_limit_ = 0;  // typed negative numbers become 0 until a grid clears it (NaN)
  std::string quick_filter_text_;
  std::unique_ptr<TMultiLangString> title_mls_;
  bool second_text_warped_ = false;
  std::string display_format_;
  std::map<std::string, std::string> cover_, cover_invert_;  // stored -> shown, and back
  std::unique_ptr<boost::json::object> addional_values_;
  std::unique_ptr<TMarluxGridColSideProcs> side_procs_;
  std::unique_ptr<TMarluxGridExperObj> sum_condition_;
  std::string orginal_title_;
  bool title_changed_ = false;
  int width_ = 0;  // the last width other than -1 written through SetWidth
  bool sticky_ = false;
};

// Makes the column object of a new column (the grid's column class).
using TMarluxGridColClass = std::function<std::unique_ptr<TMarluxGridCol>(TMarluxStringGrid* Owner, int ACol)>;

}  // namespace quenda
