/*
 * Mirrors the chooser's table nodes as tree items and hands what the user does to the chooser.
 * Selecting an item passes its node on, expanding one lets the chooser work out the nested nodes
 * first, and typing sets the search text. The field grid shows the chooser's own grid, so it is
 * invalidated after a selection or a search.
 */
#include "grid/frames/columns/field_chooser_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "grid/control/forms/term_text.h"
#include "grid/control/widget/grid_widget.h"

namespace quenda {

namespace {

// An item holds the bare address of its node, so the tree must be filled again before its items
// are used whenever the chooser's nodes are replaced.
Tframe_DataBuilderColsList::TTableTreeNode* NodeOf(QTreeWidgetItem* Item) {
  return Item ? static_cast<Tframe_DataBuilderColsList::TTableTreeNode*>(Item->data(0, Qt::UserRole).value<void*>())
              : nullptr;
}

}  // namespace

TDataBuilderColsView::TDataBuilderColsView(Tframe_DataBuilderColsList& Chooser, QWidget* Parent)
    : QWidget(Parent), chooser_(Chooser) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* tables = new QVBoxLayout;
  tables->addWidget(new QLabel(GridTerm(10650, "الجداول المتوفرة"), this));
  tvTreeTables = new QTreeWidget(this);
  tvTreeTables->setObjectName("tvTreeTables");
  tvTreeTables->setHeaderHidden(true);
  tvTreeTables->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tables->addWidget(tvTreeTables, 1);
  auto* fields = new QVBoxLayout;
  fields->addWidget(new QLabel(GridTerm(10651, "حقول الجدول المحدد"), this));
  edtFieldsSearch = new QLineEdit(this);
  edtFieldsSearch->setObjectName("edtFieldsSearch");
  edtFieldsSearch->setPlaceholderText(GridTerm(482, "بحث") + "....");
  fields->addWidget(edtFieldsSearch);
  grdFields = new TMarluxGridWidget(Chooser.grdFields, this);
  fields->addWidget(grdFields, 1);
  layout->addLayout(tables);
  layout->addLayout(fields, 1);
  connect(tvTreeTables, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* Item) {
    // Without a current item, as after the tree is cleared, the chooser keeps its selection.
    if (auto* node = NodeOf(Item)) chooser_.SelectNode(node);
    grdFields->InvalidateGrid();
  });
  connect(tvTreeTables, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* Item) {
    auto* node = NodeOf(Item);
    if (!node || !node->CalcNestedNodes) return;
    chooser_.ExpandNode(node);
    // AddNode has already made items for children the node had before; they go first, or they
    // would show twice.
    qDeleteAll(Item->takeChildren());
    for (auto& c : node->Children) AddNode(*c, Item);
  });
  connect(edtFieldsSearch, &QLineEdit::textChanged, this, [this](const QString& Text) {
    chooser_.SetSearchText(Text.toStdString());
    grdFields->InvalidateGrid();
  });
  FillTree();
}

TDataBuilderColsView::~TDataBuilderColsView() { delete grdFields; }  // before the chooser's grid it shows

void TDataBuilderColsView::FillTree() {
  tvTreeTables->clear();
  for (auto& n : chooser_.Nodes) AddNode(*n, nullptr);
}

// Adds the node and, by recursion, the children it holds at this moment. A null Parent makes a top
// item.
void TDataBuilderColsView::AddNode(Tframe_DataBuilderColsList::TTableTreeNode& Node, QTreeWidgetItem* Parent) {
  auto* item = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(tvTreeTables);
  item->setText(0, QString::fromStdString(Node.Text));
  item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(&Node)));
  for (auto& c : Node.Children) AddNode(*c, item);
}

}  // namespace quenda
