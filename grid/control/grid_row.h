// TMarluxGridRow: the object behind one row of a grid, fixed rows included. It carries the
// row's identity in the data (ID, RefID), its visibility and height, its place in a two-level
// parent/child structure, its role in change-flag grouping (header and footer rows with their
// values), its change status, error cells, filter matches, change-flag marks and legend.
// Rarely used fields live in a part made on first write, so large grids stay small.
#pragma once

#include <cstdint>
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
  // A large grid holds one row object per row: the fields every row uses come first and the
  // flags are bits; fields few rows set live in the part made on first write.
  int ID = 0;
  int RefID = 0;
  int GroupSortID = 0;
  int BeforeGroupRowIndex = 0;
  int VisibleNum = 0;  // the number shown in the row-number column
  int OrginalRow = -1;
  TGroupRowType RowType : 3 = grtNormal;
  TGridRowChangeStatus GridRowChangeStatus : 2 = grcsNoChange;
  bool ReadOnly : 1 = false;
  bool DeleteFlag : 1 = false;
  bool ExpandRows : 1 = false;  // the children are collapsed
  bool AddedByKeyDown : 1 = false;
  bool HasInitinalData : 1 = false;
  bool IsGroupFooterCalced : 1 = false;
  bool IsGroupCFCalced : 1 = false;
  bool DrawGroupFlagBottom : 1 = false;
  bool ParamBoolean1 : 1 = false;

 private:
  // Beside the public flags so that they share their bytes.
  bool pooled_ : 1 = false;  // made in the grid's row pool
  bool changed_ : 1 = false;
  bool selected_ : 1 = false;
  bool orginal_legend_ : 1 = false;

 public:
  // Set on few rows (pivot totals, group rows), so kept in the part.
  int SortWeight() const;
  void SetSortWeight(int Value);
  int GroupID() const;
  void SetGroupID(int Value);
  int VisibleRow() const;
  void SetVisibleRow(int Value);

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
  TMarluxGridRow* ParentRow() const;
  void SetParentRow(TMarluxGridRow* Value);
  TMarluxGridRow* RelatedRow() const;
  void SetRelatedRow(TMarluxGridRow* Value);
  void SetRelatedRowNoRenumber(TMarluxGridRow* Value);
  void DetachFromParent();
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
  TMarluxGridLegend* Legend() const;
  // Binds the legend and marks it as set explicitly (also for none).
  void SetLegend(TMarluxGridLegend* Value);
  void SetLegend(int LegendIndex);
  void SetLegend(const std::string& LegendName);
  void SetAutoLegend(TMarluxGridLegend* Value) { StoreLegend(Value); }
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

  void StoreLegend(TMarluxGridLegend* Value);

  friend class TMarluxStringGrid;
  mutable int row_ = -1;
  int16_t height_;  // restored when the row is shown again
  // 0: none; otherwise the grid's legend of that number, or kOtherLegend: one kept in the part.
  uint16_t legend_ = 0;
  TMarluxStringGrid* grid_;
  std::unique_ptr<Extra> x_;
};

using TMarluxGridRowClass = std::function<std::unique_ptr<TMarluxGridRow>(TMarluxStringGrid* Owner, int ARow)>;
// Factories of per-row and per-cell data by name, registered by the features that own them.
using TGridRowSubObjectFactory = std::function<std::unique_ptr<TMarluxGridRowSubObject>(TMarluxGridRow*)>;
void RegisterGridRowSubObject(const std::string& Kind, TGridRowSubObjectFactory Factory);
// Where the rows' reference values go (the dynamic data registers it; unset: nowhere).
std::function<void(TMarluxGridRow* Row, const std::string& RefName, int Value)>& GridReferenceSetHook();

}  // namespace quenda
