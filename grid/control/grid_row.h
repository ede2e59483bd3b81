// TMarluxGridRow: the object behind one row of a grid, fixed rows included. It carries the
// row's identity in the data (ID, RefID), its visibility and height, its place in a two-level
// parent/child structure, its role in change-flag grouping (header and footer rows with their
// values), its change status, error cells, filter matches, change-flag marks and legend.
// Rarely used fields live in a part made on first write, so large grids stay small.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/control/grid_types.h"

namespace quenda {

class TMarluxGridColList;
class TMarluxGridRowSubObject;

class TMarluxGridRow {
 public:
  TMarluxGridRow(TMarluxStringGrid* Owner, int ARow);
  virtual ~TMarluxGridRow();
  TMarluxGridRow(const TMarluxGridRow&) = delete;
  TMarluxGridRow& operator=(const TMarluxGridRow&) = delete;

  TMarluxStringGrid& Grid() const { return *grid_; }
  // The current index (found again when the cached one is stale).
  int Row() const;
  void SetRowCache(int ARow) const { row_ = ARow; }

  // ---- virtual slots -------------------------------------------------------------------------
  virtual void Assign(const TMarluxGridRow& Orgin);
  // A row with an ID or RefID is never empty; with AllRowEmpty every data column must be blank
  // (or "0" in number, date and time columns).
  virtual bool IsEmpty(bool AllRowEmpty);
  virtual void AddRowActions(TMarluxGridActionList& Actions);
  virtual void ExecuteDefaultAction();

  // ---- identity, visibility, flags -------------------------------------------------------------
  int ID = 0;
  int RefID = 0;
  TGroupRowType RowType = grtNormal;
  bool ReadOnly = false;
  int SortWeight = 0;
  int GroupSortID = 0;
  int GroupID = 0;
  int BeforeGroupRowIndex = 0;
  int VisibleNum = 0;  // the number shown in the row-number column
  int VisibleRow = -1;
  int OrginalRow = -1;
  bool DeleteFlag = false;
  bool ExpandRows = false;  // the children are collapsed
  bool AddedByKeyDown = false;
  bool HasInitinalData = false;
  bool IsGroupFooterCalced = false;
  bool IsGroupCFCalced = false;
  bool DrawGroupFlagBottom = false;
  bool ParamBoolean1 = false;
  TGridRowChangeStatus GridRowChangeStatus = grcsNoChange;

  int RowNum() const { return VisibleNum; }
  bool Visible() const;
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  int Height() const;
  void SetHeight(int Value);
  bool Changed() const { return changed_; }
  void SetChanged(bool Value);
  void SetChangedNoSideEffects(bool Value) { changed_ = Value; }
  bool Selected() const { return selected_; }
  // Asks the grid to select or unselect the row; the grid sets the flag.
  void SetSelected(bool Value);
  void SetSelectedFlag(bool Value) { selected_ = Value; }
  bool IsAllowSelected();
  bool ShowPermisson() const;
  void SetShowPermisson(bool Value);
  std::string NoPermissonStr() const;
  void SetNoPermissonStr(const std::string& Value);
  std::string Name() const;
  void SetName(const std::string& Value);
  TColor Color() const;
  void SetColor(TColor Value);
  TColor FontColor() const;
  void SetFontColor(TColor Value);
  std::string TagStr() const;
  void SetTagStr(const std::string& Value);
  void* TagObject() const;
  void SetTagObject(void* Value);

  // ---- navigation and structure ----------------------------------------------------------------
  TMarluxGridRow* GetNextRow();
  TMarluxGridRow* GetPriorRow();
  bool IsFirstDataRow() const;
  bool IsLastDataRow() const;
  bool IsChildRow() const { return RowType == grtChild || RowType == grtLastChild || RowType == grtFirstChild; }
  bool IsChild(const TMarluxGridRow* Value) const;
  TMarluxGridCell* GetCellObject(const std::string& ColName);
  std::string GetRowAsClipboardText(bool ContainHiddenCols);
  void CopyFromRow(TMarluxGridRow& SrcRow);
  bool CompareChangeFlagList(TMarluxGridRow& BRow);
  TMarluxGridRow* ParentRow() const { return parent_; }
  void SetParentRow(TMarluxGridRow* Value);
  TMarluxGridRow* RelatedRow() const;
  void SetRelatedRow(TMarluxGridRow* Value);
  void SetRelatedRowNoRenumber(TMarluxGridRow* Value);
  void DetachFromParent() { parent_ = nullptr; }
  const std::vector<TMarluxGridRow*>& ChildRows() const;
  void AddChild(TMarluxGridRow* Value);
  void DeleteChild(TMarluxGridRow* Value);
  void ClearChildren();
  void UpdateRowTypes();
  void CollapseChilds();
  void ExpendChilds();
  void ToggleChilds();

  // ---- errors and filters ------------------------------------------------------------------------
  void AddErrorCode(const std::string& ColName, int ACode, int FlashTimeOut = 0);
  void AddErrorCell(TMarluxGridCol* ACol);
  void RemoveErrorCell(TMarluxGridCol* ACol);
  bool HasErrorsCells() const;
  TMarluxGridColList* ErrorCellsList() const;
  void ClearAllErrors();
  void AddFilterCol(TMarluxGridCol* ACol);
  void RemoveFilterCol(TMarluxGridCol* ACol);
  void ClearFilterCols();
  int FilterColsCount() const;
  bool HasFilterList() const;
  bool IsFilterd() const { return FilterColsCount() > 0; }
  bool IsNoFilterApplied() const { return FilterColsCount() == 0; }

  // ---- legends -------------------------------------------------------------------------------
  TMarluxGridLegend* Legend() const { return legend_; }
  // Binds the legend and marks it as set explicitly (also for none).
  void SetLegend(TMarluxGridLegend* Value);
  void SetLegend(int LegendIndex);
  void SetLegend(const std::string& LegendName);
  void SetAutoLegend(TMarluxGridLegend* Value) { legend_ = Value; }
  bool IsOrginalLegend() const { return orginal_legend_; }
  void RefreshAutoLegend();

  // ---- change flags and groups ---------------------------------------------------------------
  std::vector<TMarluxGridChangeFlag*>& ChangeFlagList();
  bool HasChangeFlags() const;
  std::vector<TMarluxGridChangeFlag*>& GroupingFlagList();
  TMarluxGridChangeFlag* GroupChangeFlag() const;
  void SetGroupChangeFlag(TMarluxGridChangeFlag* Value);
  void ForgetFlag(TMarluxGridChangeFlag* Flag);
  // Called by the grid's renumbering for each row from top to bottom.
  void CalcChangeFlags();
  const std::string& GroupChangeFlagTitle();
  void ResetGroupTitle();
  void CalcGroupFooter();
  void ResetGroupFooter();

  // ---- row actions -----------------------------------------------------------------------------
  void ExecuteRowAction(void* Sender, const std::string& ActionName, TMarluxStringGrid* AGrid, int ACol, int ARow,
                        TMarluxGridRow* RowObj);
  void ExecuteGroupCalcAction(void* Sender, const std::string& ActionName, TMarluxStringGrid* AGrid, int ACol,
                              int ARow, TMarluxGridRow* RowObj);

  // Stores an integer reference value of the row through the dynamic data (ParentTablesName
  // + "_" + TableName in the second form).
  void ReferanceSetVal(const std::string& RefName, int Value);
  void ReferanceSetVal(const std::string& ParentTablesName, const std::string& TableName, int Value) {
    ReferanceSetVal(ParentTablesName + "_" + TableName, Value);
  }

  // Per-row data of other features, made on first read by the factory registered for the name
  // ("UserData", "TreeStruct"); owned by the row.
  TMarluxGridRowSubObject* SubObject(const std::string& Kind);

  void Repaint() const;

  struct Extra;

 private:
  Extra& X();
  const Extra* XOrNull() const { return x_.get(); }
  void MakeChildOf(TMarluxGridRow* Value, bool related);

  friend class TMarluxStringGrid;
  TMarluxStringGrid* grid_;
  mutable int row_ = -1;
  int height_;
  bool pooled_ = false;  // made in the grid's row pool
  bool changed_ = false;
  bool selected_ = false;
  bool orginal_legend_ = false;
  TMarluxGridLegend* legend_ = nullptr;
  TMarluxGridRow* parent_ = nullptr;
  std::unique_ptr<Extra> x_;
};

using TMarluxGridRowClass = std::function<std::unique_ptr<TMarluxGridRow>(TMarluxStringGrid* Owner, int ARow)>;
// Factories of per-row and per-cell data by name, registered by the features that own them.
using TGridRowSubObjectFactory = std::function<std::unique_ptr<TMarluxGridRowSubObject>(TMarluxGridRow*)>;
void RegisterGridRowSubObject(const std::string& Kind, TGridRowSubObjectFactory Factory);
// Where the rows' reference values go (the dynamic data registers it; unset: nowhere).
std::function<void(TMarluxGridRow* Row, const std::string& RefName, int Value)>& GridReferenceSetHook();

}  // namespace quenda
