// The grid's rows as a collapsible tree, without changing the data rows: group rows are
// appended to the grid, every data row is attached to one group, and the grid is sorted so
// that each group row precedes its sub-groups and rows (sort kind stTreeSort). Two kinds:
// - by a catalogue tree table: rows are grouped by the group (and parent groups) of the
//   record a reference points to, read from the catalogue's tree views;
// - by columns: rows are grouped by the shown values of one or more columns, the first column
//   giving the top level.
// Rows whose group is unknown go under the group "unknown" (in the session's language), which
// sorts after every other.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/base/dynamic_data.h"
#include "catalogue/data_builder_query.h"
#include "grid/control/grid_object.h"
#include "grid/control/row_lists.h"

namespace quenda {

class TGridCanvas;

// The caption of that group.
std::string UnknownTreeGroup();
// The colour of a tree level (levels beyond the table repeat its last colour).
TColor TreeLevelColor(int Level);

// A table a tree can be shown by, reached from a reference's table through foreign keys.
struct TMarluxDataBuliderTreeNode {
  TMarluxDataBuliderTable* Table = nullptr;
  TMG_DynamicData::TReferance* Ref = nullptr;
  std::string ParentField;  // the foreign key of the parent node's table that leads here
  TMarluxDataBuliderTreeNode* ParentNode = nullptr;
  bool CalcNestedNodes = false;
  std::string Caption;
  void* RelatedObject = nullptr;
};

// Adds the node's chain to a query: from the top node (the reference's own table) down, each
// table inner-joined through its leading foreign key; the node's table shows Shown (a top node
// alone shows them directly). Answers the top and the node's select tables.
std::pair<TMarluxDataBuliderQuery::TSelectTable*, TMarluxDataBuliderQuery::TSelectTable*> AddTreeNodeChain(
    TMarluxDataBuliderQuery& Query, const TMarluxDataBuliderTreeNode* Node, const std::vector<std::string>& Shown);

class TMarluxGridDataBuliderTreeNodeList {
 public:
  // The nodes of every used reference of the grid whose catalogue table is known.
  void FillFromGridDataProc(TMarluxStringGrid& AGrid);
  std::vector<std::unique_ptr<TMarluxDataBuliderTreeNode>> Items;

 private:
  void AddTableNodes(TMarluxDataBuliderTable* Table, TMG_DynamicData::TReferance* Ref, const std::string& Field, int Depth,
                     const std::string& Caption, TMarluxDataBuliderTreeNode* Parent);
};

// The tree part of a grid row (its "TreeStruct").
class TMarluxGridTreeStructRowSubObject : public TMarluxGridRowSubObject {
 public:
  using TMarluxGridRowSubObject::TMarluxGridRowSubObject;
  TMarluxGridRowList SubRowsList;
  TRect FIconRect;
  int CurrGroupID = 0;
  std::string CurrGroupName;
  int FatherGroupID = 0;
  std::string FatherGroupName;
  bool IsGroupRow = false;
  TMarluxGridRow* FatherRow = nullptr;
  int TreeLevel = 0;
  std::string OrderStr, OrignOrderStr;
  int OrderID = 0;
  bool UserOpenStatus = true;
  bool IsUnknownGroup = false;
  void* ReleatedGroup = nullptr;  // the group of a tree by columns
  // Back to a row outside any tree.
  void Reset();
};
TMarluxGridTreeStructRowSubObject& RowTreeStruct(TMarluxGridRow& Row);

class TMG_DynamicTreeStruc : public TMarluxGridObject {
 public:
  struct TRefKeyValue {
    int Key = 0;
    int Value = 0;
    std::string ValueStr;
    std::string GroupIDs;
  };
  // Sorted by Key descending.
  class TRefKeyValueList {
   public:
    void Sort();
    const TRefKeyValue* SearchByKey(int Key) const;
    std::string GetKeysAsListStr() const;
    // Every id of every entry's GroupIDs, once, sorted as text.
    std::string GetGroupIDsAsListStr() const;
    std::vector<TRefKeyValue> Items;
  };
  struct TRefGroup;
  using TRefGroupList = std::vector<std::unique_ptr<TRefGroup>>;
  struct TRefGroup {
    TRefGroup* Parent = nullptr;
    TRefGroupList Sons;
    int KeyID = 0, FatherKeyID = 0;
    std::string Value, FatherValue, OrderGroupIDs;
    int TreeLevel = 0;
    TMarluxGridRow* ReleatedRow = nullptr;
    int TotalCount() const;
  };

  // AutoDestroy: registered with the grid (tree by columns); else the caller frees it.
  TMG_DynamicTreeStruc(TMarluxStringGrid* AGrid, bool AutoDestroy);

  // ---- tree by columns -----------------------------------------------------------------------
  static void DoTreeByCols(TMarluxStringGrid& AGrid, const std::vector<TMarluxGridCol*>& Cols, bool AutoCloseGroups);
  static void DoAddRemoveColToTree(TMarluxStringGrid& AGrid, TMarluxGridCol* ACol, bool AutoCloseGroups);
  static void DoTreeByLastCols(TMarluxStringGrid& AGrid);
  static void DoCancelTree(TMarluxStringGrid& AGrid);
  static void DoOpenAllTree(TMarluxStringGrid& AGrid);
  static void DoCloseAllTree(TMarluxStringGrid& AGrid);
  static TMG_DynamicTreeStruc* GetGridTreeStruct(TMarluxStringGrid& AGrid);
  static int IsColUsedByTree(TMarluxGridCol* ACol);
  void CancelTree();
  // The grouping columns found again by name: a grid that builds its columns again keeps its
  // tree by the columns of the same names.
  void ResolveTreeCols();
  void SetTreeCols(const std::vector<TMarluxGridCol*>& Cols);

  // ---- tree by a table -------------------------------------------------------------------------
  // Builds the tree of the node, or removes such a tree when ATable is null.
  void AddTreeRows(TMarluxDataBuliderTreeNode* ATable);

  // ---- rows ----------------------------------------------------------------------------------
  static void OpenTreeStrctRow(TMarluxGridRow* RowObj);
  static void CloseTreeStrctRow(TMarluxGridRow* RowObj);
  static void MoveOrderTreeStrctRow(TMarluxGridRow* RowObj, bool MoveUp);
  // Hides again every row under a closed group (the rows of the tree keep their own state).
  static void RefoldClosedGroups(TMarluxStringGrid& AGrid);
  static void DoClickTreeIcon(TMarluxStringGrid& AGrid, int ACol, int ARow, int MouseX, int MouseY);
  // The order of stTreeSort.
  static bool TreeSortLess(const TMarluxGridRow* A, const TMarluxGridRow* B);
  // Keeps the group rows' totals after a cell change of a float column.
  static void SyncCellValue(TMarluxGridCol* ACol, int ARow, const std::string& OldValue, const std::string& NewValue);

  // ---- drawing -------------------------------------------------------------------------------
  static void ResolveIdentWhenTree(TMarluxGridRow* RowObj, int ARow, int ACol, TRect& ARect);
  static int GetTextOffset(TMarluxStringGrid& AGrid, int ACol, int ARow);
  static void DrawIdentWhenTree(TMarluxGridRow* RowObj, int ARow, int ACol, const TRect& CellRect,
                                const TRect& CellIdentRect, TGridCanvas& ACanvas);

  // The group rows of the grid's tree (appended last).
  static TMarluxGridRowList& TreeStructRowsList(TMarluxStringGrid& AGrid);

  TMG_DynamicData::TReferance* FRef = nullptr;
  TRefKeyValueList FRefKeyValueList;
  TRefGroupList FGroupsList;
  TMarluxGridRow* FUnknownGroupRow = nullptr;
  std::vector<TMarluxGridCol*> FFloatColList;
  TMarluxGridCol* FCol = nullptr;
  std::vector<TMarluxGridCol*> FTreeCols;

 private:
  void BuildTreeByCols(bool AutoCloseGroups);
  void LoadRefKeyValues(TMarluxDataBuliderTreeNode* Node);
  void LoadTableGroups(TMarluxDataBuliderTreeNode* Node);
  void CollectFloatCols();
  void CreateTableGroupRows();
  void BuildColGroups();
  void CreateColGroupRows();
  void AssignRowsToGroups();
  TMarluxGridRow* GetUnknownGroupRow();
  void SetUpGroupRow(TMarluxGridRow* Row, int Level);
  // Captions the group row and gives it the group's ids and names.
  TMarluxGridRow* StartGroupRow(int ARow, const TRefGroup& Group, int CaptionCol);
  void FinishTreeRows();
  void RemoveTreeRows();
  static void AddToGroupTotals(TMarluxGridCol* ACol, TMarluxGridRow* Row, double NewValue, double OldValue);
  bool by_table_ = false;
  std::vector<std::string> tree_col_names_;
};

}  // namespace quenda
