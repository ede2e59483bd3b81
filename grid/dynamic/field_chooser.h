// The field chooser over the catalogue, as a model a GUI shows: on one side the catalogue
// tables the target grid's rows refer to, each with the tables reachable through foreign keys
// below it (filled on expansion); on the other a grid of the selected table's fields with
// their values for the target grid's current row. Ticked fields become dynamic-data columns of
// the target grid. In the additional-data mode it only shows fields and values.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/data_builder_sql.h"
#include "grid/control/string_grid.h"
#include "grid/dynamic/tree_struct.h"

namespace quenda {

class Tframe_DataBuilderColsList {
 public:
  struct TTableTreeNode {
    std::string Text;
    std::unique_ptr<TMarluxDataBuliderTreeNode> DataTreeNode;
    bool TempNode = false;         // the placeholder child
    bool CalcNestedNodes = false;  // children not added yet (a placeholder stands for them)
    TTableTreeNode* Parent = nullptr;
    std::vector<std::unique_ptr<TTableTreeNode>> Children;
    bool HasChildren() const { return !Children.empty(); }
  };
  class TFieldRow : public TMarluxGridRow {
   public:
    using TMarluxGridRow::TMarluxGridRow;
    TTableTreeNode* Node = nullptr;
    TMarluxDataBuliderSQL::PSQLField Field = nullptr;
  };

  Tframe_DataBuilderColsList();

  TMarluxStringGrid* DataGrid() const { return data_grid_; }
  // Takes over the target grid's row and fixed colours.
  void SetDataGrid(TMarluxStringGrid* Value);
  // True when the target grid's rows refer to at least one reference.
  bool InitFrame(bool InitForAddionalData);
  // The tree view's events: a node selected, a node about to expand.
  void SelectNode(TTableTreeNode* Node);
  void ExpandNode(TTableTreeNode* Node);
  // The search edit: filters the field captions.
  void SetSearchText(const std::string& Text);
  void RefreshData(int ARow);
  void AddColsToGrid(bool IsPublicCols);
  int SelectedCount();
  std::function<void()> OnSelectChange;

  // The texts AddColsToGrid hands on, from the selected node up to the top node.
  static void NodePaths(const TMarluxDataBuliderTreeNode& Node, std::string& TablesList, std::string& FieldsKeyList,
                        std::string& FieldsDomain);

  std::vector<std::unique_ptr<TTableTreeNode>> Nodes;  // the top nodes
  TTableTreeNode* Selected = nullptr;
  TMarluxStringGrid grdFields{nullptr, "grdFields"};
  TMarluxGridCol* Col_FieldSelect = nullptr;
  TMarluxGridCol* Col_FieldCaption = nullptr;
  TMarluxGridCol* Col_FieldCurrVal = nullptr;
  bool FAddionalDataMode = false;

 private:
  void AddChildren(TTableTreeNode& Node);
  void LoadCurrentValues(TTableTreeNode* Node, int TargetRow);
  TMarluxStringGrid* data_grid_ = nullptr;
  std::string search_text_;
};

}  // namespace quenda
