// The host frame's tools that put the grid's data elsewhere or show it another way: clone
// windows, copying rows, additional-data windows, the dynamic-data tree menu, and the
// application's extra buttons.
#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QTimer>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>

#include "catalogue/data_builder_tables.h"
#include "grid/control/forms/icons.h"
#include "grid/control/forms/term_text.h"
#include "grid/control/global_procs.h"
#include "grid/control/widget/grid_widget.h"
#include "core/db/query.h"
#include "grid/dynamic/dynamic_data_procs.h"
#include "grid/dynamic/field_chooser.h"
#include "grid/dynamic/tree_struct.h"
#include "grid/frames/columns/field_chooser_view.h"
#include "grid/frames/frame_buttons.h"
#include "grid/frames/parent_frame.h"
#include "grid/frames/views/fast_charts.h"

namespace quenda {

namespace detail_frame_tools {

// A window that owns the grid it shows.
class TGridWindow : public QWidget {
 public:
  TGridWindow(QWidget* Owner, Qt::WindowFlags Flags, std::unique_ptr<TMarluxStringGrid> AGrid)
      : QWidget(Owner, Flags), Grid(std::move(AGrid)) {
    // Closing the window frees the grid too, so a grid pointer handed out by CloneGrid or
    // CloneSelectedRows is good only until then.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    Widget = new TMarluxGridWidget(*Grid, this);
    l->addWidget(Widget);
  }
  // Without the explicit delete, the QWidget base would delete Widget as a child only after the
  // Grid member was already destroyed.
  ~TGridWindow() override {
    delete Widget;  // the widget lets go of the grid before the grid goes
    Widget = nullptr;
  }
  std::unique_ptr<TMarluxStringGrid> Grid;
  TMarluxGridWidget* Widget;
};

bool HasTreeTable(const TMarluxDataBuliderTreeNode* Node) { return Node && Node->Table && Node->Table->HaveTreeTable(); }

// Compares addresses and never reads Node, so a pointer whose node may be gone, or null, can be
// asked about.
bool ListOwns(const TMarluxGridDataBuliderTreeNodeList* List, const TMarluxDataBuliderTreeNode* Node) {
  return List && std::any_of(List->Items.begin(), List->Items.end(), [Node](const auto& n) { return n.get() == Node; });
}

// The items of a menu model as Qt menu entries; the model lives while the menu does.
void AddGridMenuItems(QMenu* Menu, std::vector<std::unique_ptr<TGridMenuItem>>& Items,
                      const std::shared_ptr<TGridPopupMenu>& Holder, const std::function<QIcon(int)>& Icons) {
  for (auto& item : Items) {
    if (!item->Visible) continue;
    if (item->IsSeparator()) {
      Menu->addSeparator();
      continue;
    }
    const QString caption = QString::fromStdString(item->Caption);
    const QIcon icon = Icons && item->ImageIndex >= 0 ? Icons(item->ImageIndex) : QIcon();
    // An item with children becomes a submenu and skips the connection below, so its own OnClick
    // is not called.
    if (!item->Items.empty()) {
      QMenu* sub = Menu->addMenu(icon, caption);
      sub->menuAction()->setObjectName(QString::fromStdString(item->Name));
      AddGridMenuItems(sub, item->Items, Holder, Icons);
      continue;
    }
    QAction* a = Menu->addAction(icon, caption);
    a->setObjectName(QString::fromStdString(item->Name));
    // Qt ignores setChecked on an action that is not checkable, so this comes first. Radio items
    // are checkable even while unchecked.
    a->setCheckable(item->Checked || item->RadioItem);
    a->setChecked(item->Checked);
    a->setEnabled(item->Enabled);
    if (item->Default) Menu->setDefaultAction(a);
    TGridMenuItem* model = item.get();
    // model is a bare pointer into the menu model; the captured Holder keeps that model alive as
    // long as the connection exists.
    QObject::connect(a, &QAction::triggered, Menu, [model, Holder] {
      if (model->OnClick) model->OnClick(*model);
    });
  }
}

}  // namespace detail_frame_tools

using namespace detail_frame_tools;

void TMGParentFrame::FillGridMenu(QMenu* Menu, TGridPopupMenu Model, std::function<QIcon(int)> Icons) {
  Menu->clear();
  // The model moves to shared storage because the click handlers run long after this call has
  // returned.
  auto holder = std::make_shared<TGridPopupMenu>(std::move(Model));
  AddGridMenuItems(Menu, holder->Items, holder, Icons);
}

QMenu* TMGParentFrame::PopupGridMenu(QWidget* At, TGridPopupMenu Menu) {
  auto* menu = new QMenu(At);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  FillGridMenu(menu, std::move(Menu));
  // popup returns at once and the menu deletes itself when closed, so the returned pointer is good
  // only while the menu is open.
  menu->popup(At->mapToGlobal(At->rect().bottomLeft()));
  return menu;
}

// ---- clone and copy ------------------------------------------------------------------------------------------

QWidget* TMGParentFrame::NewSideWindow(QWidget* Owner, const QString& Caption, int Width, int Height) {
  QWidget* w = Owner;
  w->setWindowTitle(Caption);
  w->setLayoutDirection(layoutDirection());
  w->resize(Width, Height);
  w->move(mapToGlobal(QPoint(0, 0)) + QPoint(20, 20));
  return w;
}

// Needs DataGrid, which both callers check. The window is left hidden so that the callers can fill
// the grid before showing it.
TMarluxStringGrid* TMGParentFrame::NewCloneWindow(bool SimpleMode) {
  auto grid = std::make_unique<TMarluxStringGrid>(nullptr, DataGrid->Name() + "_Clone");
  if (SimpleMode) grid->SetSimpleMode();
  // The window has no parent, so a clone stays open when this frame goes. The local grid pointer
  // is empty after the move; the grid is reached through window->Grid from here on.
  auto* window = new TGridWindow(nullptr, Qt::Window, std::move(grid));
  NewSideWindow(window, this->window()->windowTitle(), width(), height());
  TMarluxStringGrid& g = *window->Grid;
  g.Options.Include(goColSizing);
  g.Font = DataGrid->Font;
  return &g;
}

TMarluxStringGrid* TMGParentFrame::CloneGrid() {
  if (!DataGrid) return nullptr;
  TMarluxStringGrid* g = NewCloneWindow(true);
  g->Assign(*DataGrid);
  g->Font = DataGrid->Font;
  static_cast<TMarluxGridWidget*>(g->View)->window()->show();
  return g;
}

TMarluxStringGrid* TMGParentFrame::CloneSelectedRows() {
  if (!DataGrid || DataGrid->SelectedRows().Count() == 0) return nullptr;
  TMarluxStringGrid* g = NewCloneWindow(false);
  // The columns come first, so that the pasted rows have columns to land in.
  g->AssignCols(*DataGrid);
  g->DoOtherGridPaste(*DataGrid);
  // Deletes only when more than one row follows the fixed ones: with 1 fixed row, 4 rows lose row
  // 3, while 2 rows stay as they are.
  if (g->RowCount() > g->FixedRows() + 1) g->DeleteRow(g->RowCount() - 1);  // the empty row the paste leaves
  DataGrid->UnSelectAllRows();
  static_cast<TMarluxGridWidget*>(g->View)->window()->show();
  return g;
}

void TMGParentFrame::CloneClick() {
  if (DataGrid && DataGrid->SelectedRows().Count() > 0)
    CloneSelectedRows();
  else
    CloneGrid();
}

void TMGParentFrame::CopyRowsToClipboard() {
  if (!DataGrid) return;
  // No selection means all rows. The selection is cleared afterwards in either case, including one
  // the user made.
  if (DataGrid->SelectedRows().Count() == 0) DataGrid->SelectAllRows();
  DataGrid->SelectionList().CopyToClipboard(true, false);
  DataGrid->UnSelectAllRows();
}

// ---- additional data -------------------------------------------------------------------------------------------

void TMGParentFrame::AddionalDataState(int ARow) {
  if (!DataGrid) return;
  TMarluxGridRow* row = DataGrid->GetRowObject(ARow);
  if (!row) return;
  // The button is offered only for a row that has references.
  btnAddionalData->setVisible(RowReferances(*row).Count() > 0);
  // Frames whose window was closed are gone with it.
  for (size_t i = addional_data_frames_.size(); i-- > 0;)
    if (!addional_data_windows_[i]) {
      // Both vectors are matched by index and must be erased together. Walking from the end keeps
      // the indexes still to be visited unchanged.
      addional_data_frames_.erase(addional_data_frames_.begin() + static_cast<long>(i));
      addional_data_windows_.erase(addional_data_windows_.begin() + static_cast<long>(i));
    }
  // Windows that are still open follow the grid to the new row.
  for (auto& f : addional_data_frames_) f->RefreshData(ARow);
}

// The chooser belongs to this frame and its view to the window. After the window closes, the
// chooser stays until the next AddionalDataState drops it, so it outlives the view that refers to
// it.
Tframe_DataBuilderColsList* TMGParentFrame::OpenAddionalData() {
  if (!DataGrid) return nullptr;
  auto chooser = std::make_unique<Tframe_DataBuilderColsList>();
  chooser->SetDataGrid(DataGrid);
  chooser->InitFrame(true);
  QWidget* owner = window();
  auto* w = new QWidget(owner, Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  w->setAttribute(Qt::WA_DeleteOnClose);
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(new TDataBuilderColsView(*chooser, w));
  const QString caption = owner->windowTitle() + " " +
                          QString::fromStdString(TMGGlobalProcs::TranslateLang(1400, "")) + " ";
  NewSideWindow(w, caption, 540, 300);
  // Taken before the move below, which leaves chooser empty.
  Tframe_DataBuilderColsList* result = chooser.get();
  addional_data_frames_.push_back(std::move(chooser));
  addional_data_windows_.emplace_back(w);
  w->show();
  return result;
}

// ---- tree tables and the tree menu ------------------------------------------------------------------------------

void TMGParentFrame::OnGridEndUpdate() {
  // A queued call runs from the event loop of the frame's thread, after the caller has finished,
  // and is dropped if the frame is destroyed first. DataGrid may have changed by then, so it is
  // tested inside.
  QMetaObject::invokeMethod(
      this,
      [this] {
        HideCancelProgressBtn();
        RefreshTreeTables();
        if (DataGrid) DataGrid->LayoutHorzScrollBar();  // new columns and widths
      },
      Qt::QueuedConnection);
}

void TMGParentFrame::RefreshTreeTables() {
  // Hidden first, so that the early return leaves no button for a grid without table trees.
  btnShowTree->hide();
  if (!DataGrid || !DataGrid->CheckFrameSpecification(fsTablesTreeView)) return;
  // The entries hold bare node pointers, so they go before the list that owns those nodes is
  // replaced.
  cboDynamicTreeFields->clear();
  // The node of a shown tree stays valid while it is shown.
  if (ListOwns(dynamic_data_tree_list_.get(), curr_data_tree_table_))
    shown_tree_list_ = std::move(dynamic_data_tree_list_);
  // This frees the previous list unless it was just moved to shown_tree_list_, which happens when
  // it owns the node on show. A list already kept there is left alone.
  dynamic_data_tree_list_ = std::make_unique<TMarluxGridDataBuliderTreeNodeList>();
  dynamic_data_tree_list_->FillFromGridDataProc(*DataGrid);
  for (const auto& node : dynamic_data_tree_list_->Items)
    if (HasTreeTable(node.get()))
      cboDynamicTreeFields->addItem(QString::fromStdString(node->Caption), QVariant::fromValue<void*>(node.get()));
  btnShowTree->setVisible(cboDynamicTreeFields->count() > 0);
}

// Null means that no table tree is shown. Passing the node already on show rebuilds nothing and
// only restores the focus and the button's state.
void TMGParentFrame::ShowTableTree(TMarluxDataBuliderTreeNode* Node) {
  if (DataGrid && Node != curr_data_tree_table_) {
    curr_data_tree_table_ = Node;
    TMG_DynamicTreeStruc tree(DataGrid, false);
    tree.AddTreeRows(Node);
    // The old list is dropped only after AddTreeRows has run for the new node, and is kept if that
    // node comes from it too.
    if (!ListOwns(shown_tree_list_.get(), Node)) shown_tree_list_.reset();
  }
  if (grid_widget_) grid_widget_->setFocus();
  // Set even when nothing changed, since a click may have toggled the button on its own.
  btnShowTree->setChecked(curr_data_tree_table_ != nullptr);
}

// Rebuilt from scratch on each call. RefreshTreeTables must have made dynamic_data_tree_list_
// before, because it is read here without a test.
void TMGParentFrame::BuildTreeMenu() {
  mnuQuickShowTree->clear();
  if (!DataGrid) return;
  std::vector<TMarluxDataBuliderTreeNode*> nodes;
  for (const auto& n : dynamic_data_tree_list_->Items)
    if (HasTreeTable(n.get())) nodes.push_back(n.get());
  // The same table reached over the same field from parents of one table is offered once (the
  // later node stays).
  for (size_t i = nodes.size(); i-- > 0;) {
    TMarluxDataBuliderTreeNode* node = nodes[i];
    for (size_t j = i; j-- > 0;) {
      TMarluxDataBuliderTreeNode* e = nodes[j];
      if (e->ParentNode && node->ParentNode && e->ParentNode != node->ParentNode &&
          e->ParentNode->Table == node->ParentNode->Table && e->ParentField == node->ParentField) {
        nodes.erase(nodes.begin() + static_cast<long>(j));
        // Erasing an earlier entry moves node down one place, and i has to follow. With A, B, C
        // and i at 2, erasing A leaves C at 1, so the outer loop goes on with B at 0.
        --i;
      }
    }
  }
  // Returns the item so that the caller can add Col or DataTreeObject; Click reads them only when
  // the entry is triggered.
  auto add_item = [this](QMenu* Menu, const QString& Caption, TMenuType Type) {
    QAction* a = Menu->addAction(Caption);
    auto* item = new TDynamicDataTreeMenu(this, a);
    item->MenuType = Type;
    connect(a, &QAction::triggered, item, [item] { item->Click(); });
    return item;
  };
  TMarluxStringGrid& g = *DataGrid;
  if (g.IsShowByTree) {
    add_item(mnuQuickShowTree, GridTerm(9979, "إلغاء التجميع"), mtCancelGrouping);
    add_item(mnuQuickShowTree, GridTerm(9980, "فتح الكل"), mtExpandAll);
    add_item(mnuQuickShowTree, GridTerm(9981, "إغلاق الكل"), mtClopaseAll);
    mnuQuickShowTree->addSeparator();
  }
  if (g.CheckFrameSpecification(fsColumnsTreeView)) {
    bool any = false;
    for (int c = 0; c < g.ColCount(); ++c) {
      TMarluxGridCol* col = g.GetColObject(c);
      // Negative for a column the tree does not use, otherwise its level from 0.
      const int used = TMG_DynamicTreeStruc::IsColUsedByTree(col);
      // A hidden column is still offered while the tree uses it, so that it can be taken out
      // again.
      if (!col->IsDataCol() || (col->Hidden() && used < 0) || col->DataType() != dtString) continue;
      // The level as shown to the user, or 0 for none: used at 1 in a grid shown as a tree gives
      // 2, and the caption ends in "(2)" with a check mark.
      const int tag = g.IsShowByTree ? used + 1 : 0;
      QString caption = QString::fromStdString(col->Title());
      if (tag > 0) caption += QString(" (%1)").arg(tag);
      TDynamicDataTreeMenu* item = add_item(mnuQuickShowTree, caption, mtNormal);
      item->Col = col;
      item->Item->setData(tag);
      item->Item->setCheckable(tag > 0);
      item->Item->setChecked(tag > 0);
      any = true;
    }
    if (any) mnuQuickShowTree->addSeparator();
  }
  // One submenu per table, in the order the tables first appear. This pass registers the table of
  // every node, so the lookup in the next pass always finds one.
  std::vector<std::pair<TMarluxDataBuliderTable*, QMenu*>> tables;
  for (TMarluxDataBuliderTreeNode* n : nodes)
    if (std::none_of(tables.begin(), tables.end(), [n](const auto& t) { return t.first == n->Table; })) {
      QMenu* sub = mnuQuickShowTree->addMenu(QString::fromStdString(n->Table->Caption()));
      sub->menuAction()->setData(QVariant::fromValue<void*>(n->Table));
      tables.emplace_back(n->Table, sub);
    }
  for (TMarluxDataBuliderTreeNode* n : nodes) {
    QMenu* sub = std::find_if(tables.begin(), tables.end(), [n](const auto& t) { return t.first == n->Table; })->second;
    add_item(sub, QString::fromStdString(n->Caption), mtNormal)->DataTreeObject = n;
  }
}

void TDynamicDataTreeMenu::Click() {
  TMGParentFrame& f = *ParentForm;
  if (!f.DataGrid) return;
  switch (MenuType) {
    case TMGParentFrame::mtNormal:
      // Closing the shown table tree first also clears the current node; otherwise ShowTableTree
      // would take a second choice of the same node as no change.
      if (f.CurrDataTreeTable()) f.ShowTableTree(nullptr);
      // A column item is recognised by Col, which takes precedence over DataTreeObject.
      if (Col) {
        TMG_DynamicTreeStruc::DoAddRemoveColToTree(*f.DataGrid, Col, true);
        if (f.DataGridWidget()) f.DataGridWidget()->setFocus();
      } else if (DataTreeObject) {
        f.ShowTableTree(DataTreeObject);
      }
      break;
    case TMGParentFrame::mtCancelGrouping:
      // The table tree is closed before the grouping itself is cancelled, so curr_data_tree_table_
      // does not keep naming a tree that is gone.
      f.ShowTableTree(nullptr);
      TMG_DynamicTreeStruc::DoCancelTree(*f.DataGrid);
      break;
    case TMGParentFrame::mtExpandAll: TMG_DynamicTreeStruc::DoOpenAllTree(*f.DataGrid); break;
    case TMGParentFrame::mtClopaseAll: TMG_DynamicTreeStruc::DoCloseAllTree(*f.DataGrid); break;
    case TMGParentFrame::mtNone: break;
  }
}

// ---- the application's buttons -------------------------------------------------------------------------------------

void TMGParentFrame::BuildCustomBtns() {
  TMarluxGridFrameBtnList* list = GridFrameBtnList(*DataGrid);
  if (!list) return;
  pnlLeftCustomBtns->setVisible(!list->LeftBtns().empty());
  pnlRightCustomBtns->setVisible(!list->RightBtns().empty());
  // The extra buttons are square and as wide as the full screen button would like to be, but at
  // least 24 pixels.
  const int size = std::max(btnFullScreen->sizeHint().width(), 24);
  for (int i = 0; i < list->Count(); ++i) {
    TMarluxGridFrameBtn* b = (*list)[i];
    QWidget* panel = b->Align() == taRightJustify ? pnlRightCustomBtns : pnlLeftCustomBtns;
    auto* tb = new QToolButton(panel);
    tb->setFixedSize(size, size);
    tb->setToolButtonStyle(btnFullScreen->toolButtonStyle());
    tb->setAutoRaise(btnFullScreen->autoRaise());
    // A repeated name, or one that is no identifier, names a button like any other.
    tb->setObjectName(QString::fromStdString("btn_" + b->Name));
    tb->setText(QString::fromStdString(b->Caption));
    tb->setToolTip(QString::fromStdString(b->Caption));
    if (!b->IconName.empty()) {
      try {
        TSVGIconsList::SetColorImage(tb, b->IconName, 30);
      } catch (const std::exception&) {
        // an icon missing from the collection leaves the caption alone
      }
    }
    // b belongs to the grid's list, so the tool button may be clicked only while that grid exists.
    connect(tb, &QToolButton::clicked, this, [b] { b->DoClick(); });
    panel->layout()->addWidget(tb);
    // Lets the application reach the widget through RelatedBtn.
    b->SetRelatedBtn(tb);
    CustomBtns.push_back(tb);
  }
}

}  // namespace quenda

namespace quenda {

// ---- quick charts ---------------------------------------------------------------------------------------------------

TMGParentFrame::TQuickChartKind TMGParentFrame::QuickChartKind(TColDataType DataType) {
  switch (DataType) {
    case dtDefualt:
    case dtString:
    case dtPickList:
    case dtMultiState:
    case dtMultiSelection: return qckText;
    case dtFloat: return qckNumber;
    default: return qckNone;
  }
}

bool TMGParentFrame::QuickChartKeyDown(TShiftState Shift) {
  // Alt must be held alone: Ctrl+Alt or Shift+Alt is refused. While a check is pending, repeated
  // key events start no second timer.
  if ((Shift & (ssShift | ssAlt | ssCtrl)) != ssAlt || wait_for_alt_) return false;
  wait_for_alt_ = true;
  QTimer::singleShot(400, this, [this] {
    // The keyboard is asked again after 400 ms, so a short tap on Alt opens nothing.
    QuickChartDue(QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier);
  });
  return true;
}

void TMGParentFrame::QuickChartDue(bool AltDown) {
  // Cleared before any return, or later Alt presses would be ignored for good.
  wait_for_alt_ = false;
  if (!DataGrid || !DataGrid->CheckFrameSpecification(fsChart) || !AltDown || !window()->isActiveWindow() ||
      (grid_widget_ && grid_widget_->EditorMode()))
    return;
  TMarluxGridCol* col = DataGrid->CurrColObj();
  const TQuickChartKind kind = col ? QuickChartKind(col->DataType()) : qckNone;
  // A chart of the same kind that is already open is not opened again; a chart of the other kind
  // does not prevent it.
  if (kind == qckNone || open_quick_chart_ == kind) return;
  ShowQuickChart(kind);
}

void TMGParentFrame::ShowQuickChart(TQuickChartKind Kind) {
  TMarluxGridCell* cell = DataGrid ? DataGrid->CurrCellObj() : nullptr;
  if (!cell) return;
  TMGFlowForm* chart = nullptr;
  if (Kind == qckText)
    chart = TMG_FastStringColChart::ShowFastChartForCol(FlowChart_String, cell);
  else
    chart = TMG_FastFloatColChart::ShowFastChartForCol(FlowChart_Float, cell);
  // Without a chart the recorded kind stays as it was.
  if (!chart) return;
  // Closing either chart closes both.
  chart->OnCloseEvent = [this](TMGFlowForm&) { QMetaObject::invokeMethod(this, [this] { CloseQuickCharts(); }, Qt::QueuedConnection); };
  open_quick_chart_ = Kind;
}

void TMGParentFrame::QuickChartFollowCell() {
  if ((!FlowChart_String && !FlowChart_Float) || !DataGrid) return;
  TMarluxGridCol* col = DataGrid->CurrColObj();
  // No current column counts as dtDate, which falls to the last branch and closes the charts.
  const TColDataType type = col ? col->DataType() : dtDate;
  // Each chart follows a column of its own kind; any other kind of column closes both.
  if (type == dtString) {
    // If only the number chart is open, a string column leaves it untouched.
    if (FlowChart_String) ShowQuickChart(qckText);
  } else if (type == dtFloat) {
    if (FlowChart_Float) ShowQuickChart(qckNumber);
  } else {
    CloseQuickCharts();
  }
}

// Deletes the chart forms, so it must not run inside a chart's own close event; ShowQuickChart
// queues it for that reason. Either pointer may be null. Resetting the kind lets QuickChartDue
// open the same chart again.
void TMGParentFrame::CloseQuickCharts() {
  open_quick_chart_ = qckNone;
  delete FlowChart_Float;
  FlowChart_Float = nullptr;
  delete FlowChart_String;
  FlowChart_String = nullptr;
}

}  // namespace quenda
