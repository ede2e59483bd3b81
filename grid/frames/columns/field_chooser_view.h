// The field chooser on screen: the tree of the tables the target grid's rows refer to (each
// opened on demand), the search box over the field captions and the grid of the selected table's
// fields. It shows a Tframe_DataBuilderColsList it does not own, which must outlive it.
#pragma once

#include <QWidget>

#include "grid/dynamic/field_chooser.h"

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace quenda {

class TMarluxGridWidget;

class TDataBuilderColsView : public QWidget {
 public:
  TDataBuilderColsView(Tframe_DataBuilderColsList& Chooser, QWidget* Parent = nullptr);
  ~TDataBuilderColsView() override;
  // Shows the chooser's top tables again (after InitFrame).
  void FillTree();

  QTreeWidget* tvTreeTables = nullptr;
  QLineEdit* edtFieldsSearch = nullptr;
  TMarluxGridWidget* grdFields = nullptr;

 private:
  void AddNode(Tframe_DataBuilderColsList::TTableTreeNode& Node, QTreeWidgetItem* Parent);
  Tframe_DataBuilderColsList& chooser_;
};

}  // namespace quenda
