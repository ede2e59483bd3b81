/*
 * Wraps a string grid in a frame of bars, pages and an aggregates strip, and keeps grid and frame
 * in step. The constructor builds the controls with no grid; AttachChild then adopts the grid
 * widget, puts its own handlers in front of the grid's events, and sets the tools from the grid's
 * specifications and the user's rights. Afterwards grid events update the bars, while buttons and
 * menus act on the grid through DataGrid, which is null before wrapping and after UnwrapGrid, so
 * their handlers test it. Pivot, grouping and chart views are made when first shown. UnwrapGrid
 * hands the events back and cuts the grid's links to the frame.
 */
#include "grid/frames/parent_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "grid/control/forms/icons.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_bitmap.h"
#include "grid/control/grid_canvas.h"
#include "grid/control/grid_colors.h"
#include "grid/control/grid_startup.h"
#include "grid/control/widget/grid_widget.h"
#include "grid/dynamic/field_chooser.h"
#include "grid/frames/dialogs/advance_input.h"
#include "grid/frames/dialogs/advance_replace.h"
#include "grid/frames/dialogs/grid_compare.h"
#include "grid/frames/dialogs/paste_wizard.h"
#include "grid/frames/dialogs/privileges_dialog.h"
#include "grid/frames/dialogs/grid_share.h"
#include "grid/frames/dialogs/share_dialog.h"
#include "grid/frames/dialogs/template_dialogs.h"
#include "grid/dynamic/tree_struct.h"
#include "grid/frames/columns/column_snap_model.h"
#include "grid/frames/columns/column_tools.h"
#include "grid/frames/frame_buttons.h"
#include "grid/frames/views/chart_parent.h"
#include "grid/frames/views/fast_charts.h"
#include "grid/frames/views/grouping_form.h"
#include "grid/frames/views/pivot_form.h"
#include "grid/frames/parent_frame_p.h"
#include "grid/save/privileges.h"
#include "grid/save/save_parts.h"
#include "grid/save/templates.h"
#include "grid/save/work_modes.h"

namespace quenda {

namespace detail_frame_widgets {

QString Term(int Id) { return QString::fromStdString(TMGGlobalProcs::TranslateLang(Id, "")); }

// W lets the caller bring its own widget, as BuildSearchBar does with a QFrame; it must not have a
// layout yet. The layout is a QBoxLayout in both directions, which MoveInto and the stretch calls
// rely on when they cast. The panel is not placed in the parent's layout; the caller does that.
QWidget* FramePanel(QWidget* Parent, const char* Name, bool Horizontal, QWidget* W) {
  if (!W) W = new QWidget(Parent);
  W->setObjectName(Name);
  // The cast gives both arms of the conditional one type, since the two layout classes do not
  // convert to each other.
  QBoxLayout* l = Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(W)) : new QVBoxLayout(W);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(1);
  return W;
}

// The button goes to the end of the panel's layout, so the order of the calls is the order on
// screen. A panel without a layout just gets the button as a child.
QToolButton* ToolBtn(QWidget* Panel, const char* Name, const QString& Text) {
  auto* b = new QToolButton(Panel);
  b->setObjectName(Name);
  b->setText(Text);
  if (Panel->layout()) Panel->layout()->addWidget(b);
  return b;
}

}  // namespace detail_frame_widgets

namespace detail_parent_frame {

// Panel must already have a layout, as those from FramePanel do.
void AddTo(QWidget* Panel, QWidget* W) { Panel->layout()->addWidget(W); }

// Moves a control into a panel's layout at a position (-1: the end).
void MoveInto(QWidget* W, QWidget* Panel, int Index) {
  // The old layout is reached through parentWidget(), so the control has to leave it before
  // setParent names the new panel.
  if (W->parentWidget() && W->parentWidget()->layout()) W->parentWidget()->layout()->removeWidget(W);
  W->setParent(Panel);
  // insertWidget appends on a negative index. The cast holds for panels made by FramePanel.
  static_cast<QBoxLayout*>(Panel->layout())->insertWidget(Index, W);
}

// The menu owns the action. The object name matters for the share items, which are looked up by it
// when clicked.
QAction* MenuItem(QMenu* Menu, const char* Name, const QString& Caption) {
  QAction* a = Menu->addAction(Caption);
  a->setObjectName(Name);
  return a;
}

}  // namespace detail_parent_frame

using namespace detail_parent_frame;
using namespace detail_frame_widgets;

// ---- save element -------------------------------------------------------------------------------------

TMGParentFrame::TParentFrameSaveElement::TParentFrameSaveElement(TMarluxStringGrid* Grid, TMGParentFrame* Frame)
    : TMarluxGridSaveElement(Grid, "ParentFrame"), FFrameParent(Frame) {
  // stored_ carries the page between the grid's storage and the frame: Save fills it before the
  // base class writes, and EndLoad reads it after the base class has finished loading.
  DeclareEnum("ParentFrameType", stored_, {"pftData", "pftPivot", "pftChart", "pftGroup"});
}

// Read from the page on top rather than from a kept value, so it cannot drift from what is shown.
// A page that is none of the three views counts as data.
TMGParentFrame::TParentFrameType TMGParentFrame::TParentFrameSaveElement::ParentFrameType() const {
  QWidget* page = FFrameParent->PagesMain->currentWidget();
  if (page == FFrameParent->tabPivotTable) return pftPivot;
  if (page == FFrameParent->tabGrouping) return pftGroup;
  if (page == FFrameParent->tabCharts) return pftChart;
  return pftData;
}

// Goes through the same methods as the buttons, so their checks hold for a stored page too: a
// stored pftPivot for a user without the ShowPivot right returns early and leaves the current page
// on top.
void TMGParentFrame::TParentFrameSaveElement::SetParentFrameType(TParentFrameType Value) {
  switch (Value) {
    case pftData: FFrameParent->ShowDataPage(); break;
    case pftPivot: FFrameParent->ShowPivotPage(); break;
    case pftGroup: FFrameParent->ShowGroupingPage(); break;
    case pftChart: FFrameParent->ShowChartsPage(); break;
  }
}

// The base class must finish first, since stored_ is used right after it.
void TMGParentFrame::TParentFrameSaveElement::EndLoad() {
  TMarluxGridSaveElement::EndLoad();
  SetParentFrameType(static_cast<TParentFrameType>(stored_));
}

// The current page is taken at the moment of saving; nothing updates stored_ while the user
// changes pages.
void TMGParentFrame::TParentFrameSaveElement::Save() {
  stored_ = ParentFrameType();
  TMarluxGridSaveElement::Save();
}

// ---- creation -------------------------------------------------------------------------------------------

TMGParentFrame::TMGParentFrame(QWidget* AOwner) : Tfram_Parent(AOwner) {
  setObjectName("MGParentFrame");
  BuildControls();
  // A new frame starts with the clone or copy choice last made in any frame. This has to follow
  // BuildControls, because SetCloneBtnType uses the menu items and the button.
  clone_btn_type_ = LastCloneBtnType();
  SetCloneBtnType(clone_btn_type_);
  error_btns_.ParentControl = pnlErrorBtns;
  dynamic_data_tree_list_ = std::make_unique<TMarluxGridDataBuliderTreeNodeList>();
  // The strip is a grid of its own, held by the frame, with a separate widget that shows it. The
  // widget refers to the grid, which fixes the order of their destruction.
  grd_aggregates_ = std::make_unique<TMarluxStringGrid>(nullptr, "grdAggregates");
  grd_aggregates_->ParentFrameClass.clear();  // the strip never wraps itself
  grd_aggregates_widget_ = new TMarluxGridWidget(*grd_aggregates_, pnlAggregates);
  grd_aggregates_widget_->setObjectName("grdAggregates");
  grd_aggregates_widget_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grd_aggregates_widget_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grd_aggregates_widget_->setFrameShape(QFrame::NoFrame);  // framed like the data grid: not at all
  AddTo(pnlAggregates, grd_aggregates_widget_);
  // With no fixed rows or columns, the strip's single row is row 0 and its first column is column
  // 0.
  grd_aggregates_->SetFixedRows(0);
  grd_aggregates_->SetFixedCols(0);
  grd_aggregates_->SetRowCount(1);
  grd_aggregates_->OnAfterSelectCol = [this](TMarluxStringGrid&, int ACol, TMarluxGridCol*) {
    AggregatesSelectCell(ACol);
  };
  grd_aggregates_->OnDblClickCell = [this](TMarluxStringGrid&, TMouseButton, int ACol, int ARow) {
    AggregatesDblClick(ACol, ARow);
  };
}

// The factory that RegisterGridFrames enters under the class name. It clears the object name that
// the constructor has set.
Tfram_Parent* TMGParentFrame::CreateFrameClass(QWidget* AOwner) {
  auto* frame = new TMGParentFrame(AOwner);
  frame->setObjectName(QString());  // several frames may share one owner
  return frame;
}

// One value shared by all frames for the life of the program. It is returned by reference so that
// SetCloneBtnType can write it.
TMGParentFrame::TCloneBtnType& TMGParentFrame::LastCloneBtnType() {
  static TCloneBtnType last = cbtClone;
  return last;
}

// The order counts. The search and status bars come before BuildMenus, which attaches actions and
// menus to their buttons, and SetButtonIcons comes after both, because ButtonFaces reads the
// finished pointers. Nothing here may use DataGrid, which is not set yet.
void TMGParentFrame::BuildControls() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  pnlTitle = FramePanel(this, "pnlTitle");
  lblTitle = new QLabel(pnlTitle);
  lblTitle->setObjectName("lblTitle");
  AddTo(pnlTitle, lblTitle);
  // The stretch keeps the title at the start of the bar. LayoutTitleBar later appends the view
  // buttons after it, which pushes them to the far end.
  static_cast<QBoxLayout*>(pnlTitle->layout())->addStretch();
  pnlTitle->hide();
  root->addWidget(pnlTitle);
  BuildSearchBar();
  root->addWidget(pnlSearch);

  // The pages are told apart by pointer throughout this code, not by index, so their order in the
  // stack carries no meaning here.
  PagesMain = new QStackedWidget(this);
  PagesMain->setObjectName("PagesMain");
  tabDataGrid = FramePanel(PagesMain, "tabDataGrid", false);
  tabCharts = FramePanel(PagesMain, "tabCharts", false);
  tabPivotTable = FramePanel(PagesMain, "tabPivotTable", false);
  tabGrouping = FramePanel(PagesMain, "tabGrouping", false);
  for (QWidget* tab : {tabDataGrid, tabCharts, tabPivotTable, tabGrouping}) PagesMain->addWidget(tab);
  PagesMain->setCurrentWidget(tabDataGrid);
  root->addWidget(PagesMain, 1);

  pnlMain = FramePanel(tabDataGrid, "pnlMain", false);
  AddTo(tabDataGrid, pnlMain);
  pnlTreeProp = FramePanel(pnlMain, "pnlTreeProp");
  cboDynamicTreeFields = new QComboBox(pnlTreeProp);
  cboDynamicTreeFields->setObjectName("cboDynamicTreeFields");
  AddTo(pnlTreeProp, cboDynamicTreeFields);
  btnApplyTree = ToolBtn(pnlTreeProp, "btnApplyTree");
  btnLevelCount = ToolBtn(pnlTreeProp, "btnLevelCount");
  btnCloseTree = ToolBtn(pnlTreeProp, "btnCloseTree");
  btnTreeRowClose = ToolBtn(pnlTreeProp, "btnTreeRowClose");
  btnTreeRowOpen = ToolBtn(pnlTreeProp, "btnTreeRowOpen");
  btnTreeRowUp = ToolBtn(pnlTreeProp, "btnTreeRowUp");
  btnTreeRowDown = ToolBtn(pnlTreeProp, "btnTreeRowDown");
  pnlTreeProp->hide();  // nothing shows the tree panel
  AddTo(pnlMain, pnlTreeProp);
  pnlGrid = FramePanel(pnlMain, "pnlGrid", false);
  // The stretch factor gives the grid the spare height; the tree panel, scroll bar, strip and
  // status bar keep the height they ask for.
  static_cast<QBoxLayout*>(pnlMain->layout())->addWidget(pnlGrid, 1);
  ScrollHorz = new QScrollBar(Qt::Horizontal, pnlMain);
  ScrollHorz->setObjectName("ScrollHorz");
  ScrollHorz->hide();
  AddTo(pnlMain, ScrollHorz);
  pnlAggregates = FramePanel(pnlMain, "pnlAggregates", false);
  pnlAggregates->hide();
  AddTo(pnlMain, pnlAggregates);
  BuildStatusBar();
  AddTo(pnlMain, pnlStatus);

  // A child of the grid's panel but left out of its layout, so that it takes no room from the
  // grid.
  btnCancelProgress = new QPushButton(pnlGrid);
  btnCancelProgress->setObjectName("btnCancelProgress");
  btnCancelProgress->hide();
  pnlIndector = new QWidget(btnCancelProgress);
  pnlIndector->setObjectName("pnlIndector");
  pnlIndector->setGeometry(4, 0, 30, 30);
  pnlIndector->hide();
  // The indicator lies on top of the button, so a mouse release on it is caught in eventFilter and
  // cancels like a click on the button.
  pnlIndector->installEventFilter(this);
  connect(btnCancelProgress, &QPushButton::clicked, this, [this] { CancelProgressClick(); });
  BuildMenus();
  SetButtonIcons();
  // eventFilter watches these bars for the mouse entering them, to tell the grid that the mouse
  // has left it.
  for (QWidget* bar : {pnlSearch, pnlTitle, pnlTreeProp}) bar->installEventFilter(this);
}

// Controls stand in the order in which they are made here. LayoutTitleBar counts on the first
// positions of this bar when it brings the view buttons back, so a control added near the start
// changes the index it needs.
void TMGParentFrame::BuildSearchBar() {
  pnlSearch = FramePanel(this, "pnlSearch", true, new QFrame(this));
  pnlLeftButtons = FramePanel(pnlSearch, "pnlLeftButtons");
  AddTo(pnlSearch, pnlLeftButtons);
  pnlWorkModeView = FramePanel(pnlLeftButtons, "pnlWorkModeView");
  AddTo(pnlLeftButtons, pnlWorkModeView);
  pnlLeftCustomBtns = FramePanel(pnlLeftButtons, "pnlLeftCustomBtns");
  pnlLeftCustomBtns->hide();
  AddTo(pnlLeftButtons, pnlLeftCustomBtns);
  btnSnapColumns = ToolBtn(pnlLeftButtons, "btnSnapColumns");
  btnQuickFilter = ToolBtn(pnlSearch, "btnQuickFilter");
  btnQuickFilter->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);  // it names the filtered column
  edtSearchText = new QLineEdit(pnlSearch);
  edtSearchText->setObjectName("edtSearchText");
  AddTo(pnlSearch, edtSearchText);
  // Lets eventFilter see the Return and Enter keys, which are handled on release.
  edtSearchText->installEventFilter(this);
  btnClearSearch = ToolBtn(pnlSearch, "btnClearSearch", "x");
  btnGoPrivSearch = ToolBtn(pnlSearch, "btnGoPrivSearch");
  btnGoNextSearch = ToolBtn(pnlSearch, "btnGoNextSearch");
  pnlTitleButtons = FramePanel(pnlSearch, "pnlTitleButtons");
  AddTo(pnlSearch, pnlTitleButtons);
  btnShowChart = ToolBtn(pnlTitleButtons, "btnShowChart");
  btnFullScreen = ToolBtn(pnlTitleButtons, "btnFullScreen");
  btnPivot = ToolBtn(pnlTitleButtons, "btnPivot");
  btnDataGrid = ToolBtn(pnlTitleButtons, "btnDataGrid");
  btnGrouping = ToolBtn(pnlTitleButtons, "btnGrouping");
  btnHotHoverSelection = ToolBtn(pnlSearch, "btnHotHoverSelection");
  btnHotHoverSelection->setCheckable(true);
  btnShowTree = ToolBtn(pnlSearch, "btnShowTree");
  btnShowTree->setCheckable(true);
  btnShowTree->hide();
  btnAddionalData = ToolBtn(pnlSearch, "btnAddionalData");
  btnAddionalData->hide();
  btnShare = ToolBtn(pnlSearch, "btnShare");
  btnCloneGrid = ToolBtn(pnlSearch, "btnCloneGrid");
  btnCompare = ToolBtn(pnlSearch, "btnCompare");
  static_cast<QBoxLayout*>(pnlSearch->layout())->addStretch();
  pnlRightButtons = FramePanel(pnlSearch, "pnlRightButtons");
  AddTo(pnlSearch, pnlRightButtons);
  pnlRightCustomBtns = FramePanel(pnlRightButtons, "pnlRightCustomBtns");
  pnlRightCustomBtns->hide();
  AddTo(pnlRightButtons, pnlRightCustomBtns);
  pnlTemplates = FramePanel(pnlRightButtons, "pnlTemplates");
  pnlTemplates->hide();
  AddTo(pnlRightButtons, pnlTemplates);

  // Runs on typing and on changes made by code alike; AttachChild blocks the signal when it
  // empties the box.
  connect(edtSearchText, &QLineEdit::textChanged, this, [this] { ApplySearchText(); });
  // clear() signals only when there was text to remove, so the direct call also covers a box that
  // is already empty. Focus then goes back to the grid, if one is wrapped.
  connect(btnClearSearch, &QToolButton::clicked, this, [this] {
    edtSearchText->clear();
    ApplySearchText();
    if (grid_widget_) grid_widget_->setFocus();
  });
  connect(btnGoNextSearch, &QToolButton::clicked, this, [this] { SearchNext(false); });
  connect(btnGoPrivSearch, &QToolButton::clicked, this, [this] { SearchNext(true); });
  // toggled also fires when code changes the check mark. AttachChild copies the grid's setting
  // into the button, and this writes the same value back to the grid.
  connect(btnHotHoverSelection, &QToolButton::toggled, this, [this](bool down) {
    if (DataGrid) DataGrid->SetHotHoverSelection(down);
  });
  connect(btnAddionalData, &QToolButton::clicked, this, [this] { OpenAddionalData(); });
  // A click flips a checkable button by itself, so the mark is set again from whether a table tree
  // is in use. The menu is filled by BuildTreeMenu just before it opens.
  connect(btnShowTree, &QToolButton::clicked, this, [this] {
    btnShowTree->setChecked(curr_data_tree_table_ != nullptr);
    mnuQuickShowTree->popup(btnShowTree->mapToGlobal(btnShowTree->rect().bottomLeft()));
  });
}

// Makes the actions and menus and ties them to buttons that must exist already. What depends on
// the grid's state is worked out when a menu opens, not here, since no grid is wrapped yet.
void TMGParentFrame::BuildMenus() {
  actFullScreen = new QAction(this);
  actFullScreen->setObjectName("actFullScreen");
  actFullScreen->setProperty("ImageIndex", 3);
  // From here on the button takes its text, icon and tooltip from the action, which is why
  // ButtonFaces lists the action and not the button.
  btnFullScreen->setDefaultAction(actFullScreen);
  connect(actFullScreen, &QAction::triggered, this, [this] { DoFullScreen(); });
  actViews = new QActionGroup(this);  // one view checked at a time
  // The page methods check their own action with setChecked, which does not emit triggered, so a
  // page opened from code does not call its method a second time.
  auto view_action = [this](const char* Name, QToolButton* Btn, void (TMGParentFrame::*Show)()) {
    auto* a = new QAction(this);
    a->setObjectName(Name);
    a->setCheckable(true);
    actViews->addAction(a);
    Btn->setDefaultAction(a);
    connect(a, &QAction::triggered, this, [this, Show] { (this->*Show)(); });
    return a;
  };
  actShowChart = view_action("actShowChart", btnShowChart, &TMGParentFrame::ShowChartsPage);
  actPivot = view_action("actPivot", btnPivot, &TMGParentFrame::ShowPivotPage);
  actDataGrid = view_action("actDataGrid", btnDataGrid, &TMGParentFrame::ShowDataPage);
  actGrouping = view_action("actGrouping", btnGrouping, &TMGParentFrame::ShowGroupingPage);

  mnuQuickFilter = new QMenu(this);
  mnuQuickFind = MenuItem(mnuQuickFilter, "mnuQuickFind", QString());
  mnuQuickFind->setShortcut(QKeySequence(Qt::Key_F3));
  mnuFilterSelected = MenuItem(mnuQuickFilter, "mnuFilterSelected", QString());
  mnuFilterSelected->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F3));
  mnuFilterAll = MenuItem(mnuQuickFilter, "mnuFilterAll", QString());
  btnQuickFilter->setMenu(mnuQuickFilter);
  btnQuickFilter->setPopupMode(QToolButton::InstantPopup);
  // Returns a handler with the search type stored inside it. Focus moves to the box so that the
  // user can type at once.
  auto search_mode = [this](TQuickSearchType Type) {
    return [this, Type] {
      SetQuickSearchType(Type);
      edtSearchText->setFocus();
    };
  };
  connect(mnuQuickFind, &QAction::triggered, this, search_mode(qstQuickSearch));
  connect(mnuFilterSelected, &QAction::triggered, this, search_mode(qstFilterSelected));
  connect(mnuFilterAll, &QAction::triggered, this, search_mode(qstFilterAll));
  // The two actions are also added to the frame itself, so that F3 and Ctrl+F3 work while the menu
  // is closed.
  addActions({mnuQuickFind, mnuFilterSelected});

  pmCopyOptions = new QMenu(this);
  mnuClone = MenuItem(pmCopyOptions, "mnuClone", QString());
  mnuCopyClipboard = MenuItem(pmCopyOptions, "mnuCopyClipboard", QString());
  mnuReplace = MenuItem(pmCopyOptions, "mnuReplace", QString());
  mnuSavePDF = MenuItem(pmCopyOptions, "mnuSavePDF", "PDF");
  mnuSavePDF->setVisible(false);
  mnuSaveExcel = MenuItem(pmCopyOptions, "mnuSaveExcel", "Excel");
  mnuSaveExcel->setVisible(false);
  btnCloneGrid->setMenu(pmCopyOptions);
  // The arrow opens the menu, and the rest of the button is left for a click of its own.
  btnCloneGrid->setPopupMode(QToolButton::MenuButtonPopup);
  // Picking an item also makes it the button's type, here and for frames created later.
  connect(mnuClone, &QAction::triggered, this, [this] {
    SetCloneBtnType(cbtClone);
    CloneClick();
  });
  connect(mnuCopyClipboard, &QAction::triggered, this, [this] {
    SetCloneBtnType(cbtCopy);
    CopyRowsToClipboard();
  });
  // Checked each time the menu opens, because read-only state and options can change after the
  // grid is wrapped.
  connect(pmCopyOptions, &QMenu::aboutToShow, this, [this] {
    mnuReplace->setVisible(DataGrid && !DataGrid->ReadOnly() && DataGrid->Options.Contains(goEditing) &&
                           DataGrid->CheckAdvanceOptions(gaoAdvanceReplace, true) &&
                           DataGrid->CheckFrameSpecification(fsSnapButton));
  });

  pmShareOptions = new QMenu(this);
  btnShare->setMenu(pmShareOptions);
  btnShare->setPopupMode(QToolButton::InstantPopup);
  // The order is a contract: AttachChild numbers the items 1 to 10 in this order, the first five
  // share the table and the last five the PDF, and the ways repeat within each half. ShareByOfTag,
  // ShareItemClick, SetToolsVisibility and the captions in SetMenuCaptions all depend on it.
  const char* share_names[] = {"mnuShareTableLink", "mnuShareTableWhatsapp", "mnuShareTableTelegram",
                               "mnuShareTableEmail", "mnuShareTableCustom", "mnuSharePDFLink",
                               "mnuSharePDFWhatsapp", "mnuSharePDFTelegram", "mnuSharePDFEMail",
                               "mnuSharePDFCustom"};
  for (const char* name : share_names)
    connect(MenuItem(pmShareOptions, name, QString()), &QAction::triggered, this, [this, name] {
      // The tag is read at the click because AttachChild sets it later than this connection. An
      // item without a tag gives 0, which ShareItemClick turns away.
      if (QAction* a = pmShareOptions->findChild<QAction*>(name)) ShareItemClick(a->data().toInt());
    });
  // Preparation runs before the items can be clicked.
  connect(pmShareOptions, &QMenu::aboutToShow, this, [this] {
    if (DataGrid) GridShareOf(*DataGrid).PrepareSharing();
  });

  pmCompare = new QMenu(this);
  mnuCompareGridA = MenuItem(pmCompare, "mnuCompareGridA", QString());
  mnuCompareGridB = MenuItem(pmCompare, "mnuCompareGridB", QString());
  mnuCompareClipboard = MenuItem(pmCompare, "mnuCompareClipboard", QString());
  mnuCompareClipboard->setVisible(false);
  mnuCompareExcel = MenuItem(pmCompare, "mnuCompareExcel", QString());
  mnuCompareExcel->setVisible(false);
  mnuCompareWithOther = pmCompare->addMenu(QString());
  mnuCompareWithOther->setObjectName("mnuCompareWithOther");
  // A submenu's entry in its parent is its menuAction, so that is what has to be hidden.
  mnuCompareWithOther->menuAction()->setVisible(false);
  btnCompare->setMenu(pmCompare);
  btnCompare->setPopupMode(QToolButton::InstantPopup);
  connect(pmCompare, &QMenu::aboutToShow, this, [this] { PrepareCompareMenu(); });
  // The captions must be in place before the constructor calls SetCloneBtnType, which copies an
  // item's text to the button as its hint. The share menu has to exist by then as well.
  SetMenuCaptions();
  // Index 0 fills side A and index 1 side B, the same numbers that PrepareCompareMenu uses for the
  // titles.
  auto compare_side = [this](int Index) {
    return [this, Index] {
      if (DataGrid) TfrmMGCompare::FillDataFromGrid(Index, DataGrid);
    };
  };
  connect(mnuCompareGridA, &QAction::triggered, this, compare_side(0));
  connect(mnuCompareGridB, &QAction::triggered, this, compare_side(1));
  connect(mnuCompareClipboard, &QAction::triggered, this, [this] {
    if (DataGrid) TfrmMGCompare::CompareWithClipboard(DataGrid);
  });
  connect(mnuCompareExcel, &QAction::triggered, this, [this] {
    if (DataGrid) TfrmMGCompare::CompareWithExcel(DataGrid);
  });
  connect(mnuReplace, &QAction::triggered, this, [this] {
    if (DataGrid) Tfrm_MGAdvanceReplace::ShowAdvanceReplace(DataGrid, DataGrid->Col(), DataGrid->Row());
  });

  mnuQuickShowTree = new QMenu(this);
  mnuQuickShowTree->setObjectName("mnuQuickShowTree");
  connect(mnuQuickShowTree, &QMenu::aboutToShow, this, [this] { BuildTreeMenu(); });
  mnuLevelsCount = new QMenu(this);
  // Captions count from 1 and the stored value from 0: the item reading 3 is named mnuLevel2 and
  // sets ImageIndex to 2. The property holds the chosen level count.
  for (int i = 0; i < 9; ++i) {
    QAction* a = mnuLevelsCount->addAction(QString::number(i + 1));
    a->setObjectName(QString("mnuLevel%1").arg(i));
    connect(a, &QAction::triggered, this, [this, i] { btnLevelCount->setProperty("ImageIndex", i); });
  }
  btnLevelCount->setMenu(mnuLevelsCount);
  connect(btnCloseTree, &QToolButton::clicked, this, [this] { ShowTableTree(nullptr); });
  // Each item of the box carries its tree node as a plain pointer. An index of -1 means that
  // nothing is chosen, and then nothing happens.
  auto apply_tree = [this] {
    int i = cboDynamicTreeFields->currentIndex();
    if (i >= 0) ShowTableTree(static_cast<TMarluxDataBuliderTreeNode*>(cboDynamicTreeFields->itemData(i).value<void*>()));
  };
  connect(btnApplyTree, &QToolButton::clicked, this, apply_tree);
  connect(btnLevelCount, &QToolButton::clicked, this, apply_tree);
  // Takes a plain function pointer, so the lambdas passed for the move buttons must not capture
  // anything. The current row is looked up at the click, and without one the button does nothing.
  auto on_row = [this](void (*Proc)(TMarluxGridRow*)) {
    return [this, Proc] {
      if (DataGrid && DataGrid->CurrRowObj()) Proc(DataGrid->CurrRowObj());
    };
  };
  connect(btnTreeRowClose, &QToolButton::clicked, this, on_row(&TMG_DynamicTreeStruc::CloseTreeStrctRow));
  connect(btnTreeRowOpen, &QToolButton::clicked, this, on_row(&TMG_DynamicTreeStruc::OpenTreeStrctRow));
  connect(btnTreeRowUp, &QToolButton::clicked, this, on_row([](TMarluxGridRow* r) {
            TMG_DynamicTreeStruc::MoveOrderTreeStrctRow(r, true);
          }));
  connect(btnTreeRowDown, &QToolButton::clicked, this, on_row([](TMarluxGridRow* r) {
            TMG_DynamicTreeStruc::MoveOrderTreeStrctRow(r, false);
          }));
}

// The grid may outlive the frame, so its events and links are given back while the frame's members
// still exist.
TMGParentFrame::~TMGParentFrame() {
  HideCancelProgressBtn();
  UnwrapGrid();
  // Left to Qt, the widget would be deleted with the frame's other children in the base
  // destructor, when the grd_aggregates_ member is already gone.
  delete grd_aggregates_widget_;  // the widget goes before the grid it shows
}

void TMGParentFrame::FreeAdvanceInput() {
  // Later: the grid is entered or left while the popup's own apply is running.
  if (AdvanceInput_Dialog) AdvanceInput_Dialog->deleteLater();
  // Cleared at once, although the dialog itself lives until the event loop deletes it, so that
  // later code does not use a dialog on its way out.
  AdvanceInput_Dialog = nullptr;
}

// Maps a tag from either half to its way of sharing. Tag 1 gives index 0 and so does tag 6, both a
// link; tag 8 gives 7 % 5 = 2, Telegram. Tag must be at least 1, since 0 would give a negative
// index.
TGridShareBy TMGParentFrame::ShareByOfTag(int Tag) {
  static const TGridShareBy ways[] = {gsbLink, gsbWhatsapp, gsbTelegram, gsbEMail, gsbCustom};
  return ways[(Tag - 1) % 5];
}

// Tags outside 1 to 10 are ignored. Tag 7 is above 5, so the format is PDF, and ShareByOfTag turns
// it into the second way. Tags 5 and 10 are the custom items of the two halves and open the
// sharing dialog instead.
void TMGParentFrame::ShareItemClick(int Tag) {
  if (!DataGrid || Tag < 1 || Tag > 10) return;
  const TGridShareFormat format = Tag <= 5 ? gsfTable : gsfPDF;
  if (Tag == 5 || Tag == 10)
    TfrmMgSharing::DoCustomShare(DataGrid, format, nullptr);
  else
    GridShareOf(*DataGrid).DoShareLink(ShareByOfTag(Tag), format, 3, "", "");  // the link is the share's
}

// Rebuilt at each opening, since the sides can be filled from other frames. A side that has a
// title shows it in brackets after its letter; an empty title adds nothing.
void TMGParentFrame::PrepareCompareMenu() {
  QString a = Term(9978) + " A", b = Term(9978) + " B";
  if (std::string t = TfrmMGCompare::GetCompareFrameTitle(0); !t.empty()) a += " (" + QString::fromStdString(t) + ")";
  if (std::string t = TfrmMGCompare::GetCompareFrameTitle(1); !t.empty()) b += " (" + QString::fromStdString(t) + ")";
  mnuCompareGridA->setText(a);
  mnuCompareGridB->setText(b);
  // The callback runs when an item is picked, later than this call, so it tests DataGrid again.
  TfrmMGCompare::FillGridMenuItem(mnuCompareWithOther, DataGrid, [this](TMarluxStringGrid* Other) {
    if (DataGrid) TfrmMGCompare::CompareTwoGrids(DataGrid, Other);
  });
}

// Undoes AttachChild and can be called again without effect, because the second call finds
// DataGrid null. Both GridDestroyed and the destructor come through here, and the grid must still
// exist at this point.
void TMGParentFrame::UnwrapGrid() {
  if (!DataGrid) return;
  // First, because it needs both DataGrid and the kept handlers, and because the later steps
  // should not set off the frame's own handlers.
  UnchainGridEvents();
  CloseQuickCharts();
  FreeAdvanceInput();
  // The column chooser's link on the button names the grid: it goes with the grid's frame.
  for (QObject* o : btnSnapColumns->children())
    if (!o->isWidgetType()) delete o;
  FramedGrids().Remove(DataGrid);
  // The save element was made with the grid's address, so it must not stay behind.
  save_element_.reset();
  error_btns_.Grid = nullptr;
  // The additional-data windows show the frames' grids: they go first.
  for (auto& w : addional_data_windows_) delete w.data();
  addional_data_windows_.clear();
  addional_data_frames_.clear();
  // Cleared only while it still names this frame, so that a link to another frame is left alone.
  if (DataGrid->ParentFrame == this) DataGrid->ParentFrame = nullptr;
  // The grid holds a bare pointer to horz_bar_, which belongs to the frame; it has to let go of it
  // before the frame is destroyed.
  if (DataGrid->HorzScrollBar()) DataGrid->SetHorzScrollBar(nullptr);
  // Gives the widget back its own scroll bar, which AttachChild switched off, and drops the
  // callback that captured this frame.
  if (grid_widget_) {
    grid_widget_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid_widget_->OnViewportResized = nullptr;
  }
  // Last, since the steps above use it. From here on the buttons find no grid and do nothing.
  DataGrid = nullptr;
}

// Called while the grid is going but can still be used. A view that was never opened is null, and
// deleting it does nothing.
void TMGParentFrame::GridDestroyed() {
  // The views follow the grid: they go while it is still there.
  delete FPivotForm.data();
  delete FGroupingForm.data();
  delete FChartForm.data();
  UnwrapGrid();
  // Only after UnwrapGrid, which still resets the widget's scroll bar policy through this pointer.
  grid_widget_ = nullptr;
}

void TMGParentFrame::RestoreParent() {
  Tfram_Parent::RestoreParent();
}

// ---- wrapping -----------------------------------------------------------------------------------------------

namespace detail_parent_frame {
// The frame's scroll bar as the grid drives it.
class TFrameHorzBar : public TGridHorzScrollBar {
 public:
  explicit TFrameHorzBar(QScrollBar* Bar) : bar_(Bar) {}
  // Signals are blocked so that a position set by the grid does not come back to it through
  // valueChanged. The range goes first because setValue clamps to it: with an old range of 0 to 10
  // and a new one of 0 to 50, position 30 set first would end up as 10.
  void SetParams(int Position, int Min, int Max) override {
    QSignalBlocker block(bar_);
    bar_->setRange(Min, Max);
    bar_->setValue(Position);
  }
  void SetVisible(bool Value) override { bar_->setVisible(Value); }
  // isVisible would be false whenever a parent is hidden, for instance while another page is on
  // top. isHidden tells the bar's own state, which is what the grid set.
  bool Visible() const override { return !bar_->isHidden(); }

 private:
  QScrollBar* bar_;
};
}  // namespace detail_parent_frame

// The numbers in the comments below follow the order of the steps, and the order matters: DataGrid
// before anything that reads it, rights before tools, tools before the stored page. A child that
// is not a grid widget gets only the base class's treatment, and DataGrid stays null.
void TMGParentFrame::AttachChild() {
  auto* widget = dynamic_cast<TMarluxGridWidget*>(ChildControl());
  if (!widget) {
    Tfram_Parent::AttachChild();
    return;
  }
  TMarluxStringGrid& grid = widget->Grid();
  // Grids without a place in a connected storage have no layout or rights to load.
  const bool stored = grid.SaveOptions() && TMarluxGridSaveEngine::Of(grid).CanStore();
  // Before the events are chained, so the layout loads with the grid's own handlers in place and
  // the frame reads the loaded state afterwards.
  if (stored) TMarluxGridSaveEngine::Of(grid).DoAutoLoad();
  // 1-2: the grid in its panel, the bars of the frame as its own
  grid_widget_ = widget;
  DataGrid = &grid;
  grid.ParentFrame = this;
  widget->setParent(pnlGrid);
  static_cast<QBoxLayout*>(pnlGrid->layout())->addWidget(widget, 1);
  widget->setFrameShape(QFrame::NoFrame);
  widget->OnViewportResized = [this] { FollowDataGridLayout(); };  // the strip keeps the same room
  // The frame's own bar under the strip scrolls the columns: the widget shows none of its own.
  widget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // setParent hides a widget, so it has to be shown again.
  widget->show();
  horz_bar_ = std::make_unique<TFrameHorzBar>(ScrollHorz);
  grid.SetHorzScrollBar(horz_bar_.get());
  // Only the user's moves of the bar arrive here; those made by the grid go through SetParams with
  // signals blocked.
  connect(ScrollHorz, &QScrollBar::valueChanged, this, [this](int v) {
    if (DataGrid) DataGrid->HorzScrollBarScrolled(v);
  });
  // 3-4: the strip's handlers replace the grid's; the other events are chained
  SetColSnapControl(grid, btnSnapColumns);
  // These four handlers are not put into kept_, so UnchainGridEvents clears them instead of
  // bringing an earlier handler back.
  grid.OnCalcHorzScrollPos = [this](TMarluxStringGrid&) { AggregatesHorzPos(); };
  grid.OnCalcHorzScrollSize = [this](TMarluxStringGrid&) { AggregatesHorzSize(); };
  grid.OnAfterAggregateCalc = [this](TMarluxStringGrid&, TMarluxGridCol* c, TMarluxGridAggregate*) {
    AfterAggregateCalc(c);
  };
  grid.OnBeforeAggregateCalc = [this](TMarluxStringGrid&, TMarluxGridCol* c, TMarluxGridAggregate* a) {
    BeforeAggregateCalc(c, a);
  };
  ChainGridEvents();
  // 5-6: colours, search text, strip
  {
    TColor c = ColorToRGB(grid.FixedColor);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)));
    setPalette(p);
  }
  {
    // Without the block, clearing a filled box would apply the search here and once more below.
    // The explicit call also covers a box that was empty.
    QSignalBlocker block(edtSearchText);
    edtSearchText->clear();
  }
  ApplySearchText();
  SetupAggregatesStrip();
  grd_aggregates_->FoucsedRowColor = clNone;
  // 7: bars by the grid's specifications
  SetShowTitleBar(grid.CheckFrameSpecification(fsTitleBar));
  SetShowSearchBar(grid.CheckFrameSpecification(fsSearchBar));
  SetShowStatusBar(grid.CheckFrameSpecification(fsStatusBar));
  actFullScreen->setVisible(grid.CheckFrameSpecification(fsFullScreen));
  // 8-9: rights and tools
  TMG_UserObject* user = GridClassSaveOptions().UserID ? GridUserList().GetUser(GridClassSaveOptions().UserID) : nullptr;
  if (stored) {
    // The user is null when no UserID is set, and the list is loaded in that case too. This has to
    // come before SetToolsVisibility, which asks for the rights.
    TMarluxGridSaveParts::Of(grid).UsersPrivilagesList().LoadList(user);
    ApplyColumnRights();
  }
  SetToolsVisibility();
  // 10: the saved page
  save_element_ = std::make_unique<TParentFrameSaveElement>(&grid, this);
  // After SetToolsVisibility, because ShowGroupingPage looks at whether its action is visible
  // before it opens the page.
  save_element_->Load();
  // 11-13
  error_btns_.Grid = &grid;
  // The chained handlers run only at the next change of row, so the current row is shown by hand
  // here, as is its additional data.
  ShowLineInfo(grid.Row());
  AddionalDataState(grid.Row());
  pnlZoomTools->setVisible(grid.CheckAdvanceOptions(gaoZoom, true));
  btnHotHoverSelection->setChecked(grid.HotHoverSelection);
  // 14: share tags
  int tag = 1;
  // Numbering starts at 1, so that 0 can stand for an item without a tag.
  for (QAction* a : pmShareOptions->actions()) a->setData(tag++);
  // 15-16: the application's buttons and the template bars; the layouts size the panels
  BuildCustomBtns();
  BuildTemplateBars();
  // 17-18
  SetCaptions();
  // Set to a mode other than the one asked for next, so that the setter meets a real change.
  quick_search_type_ = qstFilterSelected;
  SetQuickSearchType(qstQuickSearch);
  // UnwrapGrid takes the grid off this list again.
  FramedGrids().Add(&grid);
  wrapped_ = true;
}

// std::exchange moves the grid's present handler into kept_ and puts the frame's in its place.
// When an event fires, the kept handler usually runs first and the frame's part follows, so the
// application acts before the bars update. It must not run twice without UnchainGridEvents
// between: the frame's own handlers would land in kept_ and then call themselves without end.
void TMGParentFrame::ChainGridEvents() {
  TMarluxStringGrid& g = *DataGrid;
  kept_ = std::make_unique<TKeptEvents>();
  TKeptEvents& k = *kept_;
  k.OnAfterSelectRow = std::exchange(g.OnAfterSelectRow, [this](TMarluxStringGrid& s, int ARow, TMarluxGridRow* r) {
    if (kept_->OnAfterSelectRow) kept_->OnAfterSelectRow(s, ARow, r);
    ShowLineInfo(ARow);
    AddionalDataState(ARow);
  });
  k.OnEndUpdate = std::exchange(g.OnEndUpdate, [this](TMarluxStringGrid& s) {
    if (kept_->OnEndUpdate) kept_->OnEndUpdate(s);
    OnGridEndUpdate();
  });
  k.OnAfterSelectCol = std::exchange(g.OnAfterSelectCol, [this](TMarluxStringGrid& s, int ACol, TMarluxGridCol* c) {
    if (kept_->OnAfterSelectCol) kept_->OnAfterSelectCol(s, ACol, c);
    DataGridSelectedCol(ACol);
    SearchBarFollowCol();
  });
  k.OnFillDataTableProgress =
      std::exchange(g.OnFillDataTableProgress, [this](TMarluxStringGrid& s, TDataSet* d, int Count, int Value) {
        if (kept_->OnFillDataTableProgress) kept_->OnFillDataTableProgress(s, d, Count, Value);
        FillProgress(Count, Value);
      });
  k.OnFillSuperOProgress = std::exchange(
      g.OnFillSuperOProgress, [this](TMarluxStringGrid& s, const boost::json::array& a, const boost::json::value& v,
                                     int Count, int Value) {
        if (kept_->OnFillSuperOProgress) kept_->OnFillSuperOProgress(s, a, v, Count, Value);
        FillProgress(Count, Value);
      });
  k.OnSelectedRowsChanged = std::exchange(g.OnSelectedRowsChanged, [this](TMarluxStringGrid& s) {
    if (kept_->OnSelectedRowsChanged) kept_->OnSelectedRowsChanged(s);
  });
  k.OnUpdateCellsSelection = std::exchange(g.OnUpdateCellsSelection, [this](TMarluxStringGrid& s) {
    if (kept_->OnUpdateCellsSelection) kept_->OnUpdateCellsSelection(s);
    UpdateSelectionFigures();
  });
  k.OnSetErrorCell =
      std::exchange(g.OnSetErrorCell, [this](TMarluxStringGrid& s, TMarluxGridCell* c, TMarluxGridErrorCode* e) {
        if (kept_->OnSetErrorCell) kept_->OnSetErrorCell(s, c, e);
        error_btns_.AddErrorBtn(c, e);
      });
  k.OnUnSetErrorCell =
      std::exchange(g.OnUnSetErrorCell, [this](TMarluxStringGrid& s, TMarluxGridCell* c, TMarluxGridErrorCode* e) {
        if (kept_->OnUnSetErrorCell) kept_->OnUnSetErrorCell(s, c, e);
        error_btns_.DelErrorBtn(c, e);
      });
  // The kept handler has the first say. The frame opens its popup only if that left Handled false,
  // and sets Handled only when the cell exists.
  k.OnAdvanceInputClick = std::exchange(
      g.OnAdvanceInputClick, [this](TMarluxStringGrid& s, TMarluxGridCol* c, TMarluxGridRow* r, bool& Handled) {
        if (kept_->OnAdvanceInputClick) kept_->OnAdvanceInputClick(s, c, r, Handled);
        if (Handled || !c || !r) return;
        if (TMarluxGridCell* cell = s.GetCellObj(c->ColIndex(), r->Row())) {
          TMGAdvanceInput::ShowAdvanceInput(AdvanceInput_Dialog, cell);
          Handled = true;
        }
      });
  // The chart sees the key first, but the key is zeroed only after the kept handler has run, so
  // the application still gets the real key while the grid gets 0.
  k.OnKeyDown = std::exchange(g.OnKeyDown, [this](TMarluxStringGrid& s, uint16_t& Key, TShiftState Shift) {
    const bool swallow = QuickChartKeyDown(Shift);
    if (kept_->OnKeyDown) kept_->OnKeyDown(s, Key, Shift);
    if (swallow) Key = 0;
  });
  k.OnKeyUp = std::exchange(g.OnKeyUp, [this](TMarluxStringGrid& s, uint16_t& Key, TShiftState Shift) {
    // A digit picks the text chart's value column while Alt stays down.
    if (FlowChart_String && Key >= '1' && Key <= '9') FlowChart_String->DigitReleased(Key - '0');
    // Quick charts last only as long as Alt is held, so any key release without it closes them.
    // This comes after the digit has been passed on.
    if (!(Shift & ssAlt)) CloseQuickCharts();
    if (kept_->OnKeyUp) kept_->OnKeyUp(s, Key, Shift);
  });
  // Passes the event on without adding anything; whether the cell may be selected is left to the
  // kept handler.
  k.OnSelectCell = std::exchange(g.OnSelectCell, [this](TMarluxStringGrid& s, int ACol, int ARow, bool& Can) {
    if (kept_->OnSelectCell) kept_->OnSelectCell(s, ACol, ARow, Can);
  });
  // The kept focus handlers hear of the frame, as of the control the form sees.
  k.OnExit = std::exchange(g.OnExit, [this](void*) {
    if (kept_->OnExit) kept_->OnExit(this);
    CloseQuickCharts();
    FreeAdvanceInput();
  });
  // Entering and leaving both drop the quick charts and the input popup, so neither stays open
  // over a change of focus.
  k.OnEnter = std::exchange(g.OnEnter, [this](void*) {
    if (kept_->OnEnter) kept_->OnEnter(this);
    CloseQuickCharts();
    FreeAdvanceInput();
  });
  k.OnAfterSelectCell = std::exchange(g.OnAfterSelectCell, [this](TMarluxStringGrid& s, int OldCol, int OldRow) {
    if (kept_->OnAfterSelectCell) kept_->OnAfterSelectCell(s, OldCol, OldRow);
    QuickChartFollowCell();
  });
  // OnZoom is reached through a getter and a setter, so std::exchange cannot be used on it. The
  // kept handler may change z, and GridZoomed then receives the changed value.
  k.OnZoom = g.OnZoom();
  g.SetOnZoom([this](TMarluxStringGrid& s, double& z) {
    if (kept_->OnZoom) kept_->OnZoom(s, z);
    GridZoomed(z);
  });
}

// The mirror of ChainGridEvents: an event added there must be given back here, or the grid keeps a
// handler that points to this frame. A handler assigned to the grid after wrapping is overwritten
// by the kept one.
void TMGParentFrame::UnchainGridEvents() {
  if (!kept_ || !DataGrid) return;
  TMarluxStringGrid& g = *DataGrid;
  TKeptEvents& k = *kept_;
  g.OnAfterSelectRow = std::move(k.OnAfterSelectRow);
  g.OnEndUpdate = std::move(k.OnEndUpdate);
  g.OnAfterSelectCol = std::move(k.OnAfterSelectCol);
  g.OnFillDataTableProgress = std::move(k.OnFillDataTableProgress);
  g.OnFillSuperOProgress = std::move(k.OnFillSuperOProgress);
  g.OnSelectedRowsChanged = std::move(k.OnSelectedRowsChanged);
  g.OnUpdateCellsSelection = std::move(k.OnUpdateCellsSelection);
  g.OnSetErrorCell = std::move(k.OnSetErrorCell);
  g.OnUnSetErrorCell = std::move(k.OnUnSetErrorCell);
  g.OnAdvanceInputClick = std::move(k.OnAdvanceInputClick);
  g.OnKeyDown = std::move(k.OnKeyDown);
  g.OnKeyUp = std::move(k.OnKeyUp);
  g.OnSelectCell = std::move(k.OnSelectCell);
  g.OnExit = std::move(k.OnExit);
  g.OnEnter = std::move(k.OnEnter);
  g.OnAfterSelectCell = std::move(k.OnAfterSelectCell);
  // The strip's handlers go too: the grid must not call a frame that is gone.
  g.OnCalcHorzScrollPos = nullptr;
  g.OnCalcHorzScrollSize = nullptr;
  g.OnAfterAggregateCalc = nullptr;
  g.OnBeforeAggregateCalc = nullptr;
  // Moved out first, so that kept_ can be destroyed before the setter runs.
  auto zoom = std::move(k.OnZoom);
  kept_.reset();
  g.SetOnZoom(std::move(zoom));
}

// Allowed is the default: without a grid or a rights list the answer is true, and only a list can
// refuse.
bool TMGParentFrame::Right(const char* Name) const {
  return !DataGrid || !DataGrid->UsersPrivilagesList || DataGrid->UsersPrivilagesList->GetPrivilageStatus(Name);
}

// Without a user ID, a user list or a known user, and for an administrator, the columns stay as
// they are. This method itself only hides columns; it does not bring back one that the layout has
// hidden.
void TMGParentFrame::ApplyColumnRights() {
  const int user_id = GridClassSaveOptions().UserID;
  if (!user_id || GridUserList().Count() == 0) return;
  TMG_UserObject* user = GridUserList().GetUser(user_id);
  if (!user || user->IsAdmin) return;
  TMGUsersPrivilagesList& rights = TMarluxGridSaveParts::Of(*DataGrid).ColsPrivilagesList();
  // Loaded for this user before the loop below asks for each status.
  rights.LoadList(user);
  for (int i = 0; i < rights.Count(); ++i) {
    const std::string& name = rights.GetItem(i)->Name();
    // A right whose name matches no column in the grid is passed over.
    if (!rights.GetPrivilageStatus(name))
      if (TMarluxGridCol* col = DataGrid->ColByName(name)) col->SetHidden(true);
  }
  // A column denied only in the user's or the group's list is named by no right of the default
  // one: every column is asked as well.
  ApplyColumnsPrivileges(*DataGrid);
}

// Views, chooser and grouping need both the grid's specification and the user's right. Right()
// reads the rights list, so that has to be loaded first.
void TMGParentFrame::SetToolsVisibility() {
  TMarluxStringGrid& g = *DataGrid;
  actShowChart->setVisible(g.CheckFrameSpecification(fsChart) && Right("ShowCharts"));
  actPivot->setVisible(g.CheckFrameSpecification(fsPivot) && Right("ShowPivot"));
  actGrouping->setVisible(g.CheckFrameSpecification(fsGroup) && Right("ShowGrouping"));
  // The data button only leads back from another view, so it is shown only when at least one of
  // them can be opened.
  actDataGrid->setVisible(actShowChart->isVisible() || actPivot->isVisible() || actGrouping->isVisible());
  btnSnapColumns->setVisible(g.CheckFrameSpecification(fsSnapButton) && Right("EditColumns"));
  mnuClone->setVisible(g.CheckFrameSpecification(fsCloneBtn));
  // The button stays for the replace item of its menu even where cloning is switched off.
  btnCloneGrid->setVisible(g.CheckFrameSpecification(fsCloneBtn) || g.CheckAdvanceOptions(gaoAdvanceReplace, true));
  btnCompare->setVisible(g.CheckFrameSpecification(fsCompare));
  btnHotHoverSelection->setVisible(g.CheckAdvanceOptions(gaoHotHoverSelection, true) &&
                                   g.CheckFrameSpecification(fsSnapButton));
  TGridShare& share = GridShareOf(g);
  btnShare->setVisible(share.IsAllowShare());
  // The index runs from 0 and the tag from 1: item 6 has tag 7 and lies in the PDF half, so it is
  // shown only if that way is allowed for the PDF.
  const QList<QAction*> items = pmShareOptions->actions();
  for (int i = 0; i < items.size(); ++i)
    items[i]->setVisible(share.IsAllowBy(ShareByOfTag(i + 1), i < 5 ? gsfTable : gsfPDF));
  // Without the clone item the button must not stand for cloning, so it turns to copying.
  if (!mnuClone->isVisible()) SetCloneBtnType(cbtCopy);
}

// Each bar is made once; the tests for an existing object keep a second call from adding a second
// button.
void TMGParentFrame::BuildTemplateBars() {
  // Templates and work modes live in the layout storage.
  if (!DataGrid->SaveOptions() || !TMarluxGridSaveEngine::Of(*DataGrid).CanStore()) return;
  TMarluxGridSaveParts& parts = TMarluxGridSaveParts::Of(*DataGrid);
  if (parts.TemplateList().Visible && !frame_templates_) {
    frame_templates_ = std::make_unique<TMGFrameTemplates>();
    templates_btn_ = ToolBtn(pnlTemplates, "FFrameTemplates");
    // A click acts on the button (reloads the template, or saves the first one); the arrow
    // opens the menu, built as it opens.
    templates_btn_->setPopupMode(QToolButton::MenuButtonPopup);
    templates_menu_ = new QMenu(templates_btn_);
    connect(templates_menu_, &QMenu::aboutToShow, this,
            [this] { FillGridMenu(templates_menu_, frame_templates_->PopupMenu(), &TemplateMenuIcon); });
    // The template code works out the button's width, but only the button knows its font, so it
    // asks through this callback.
    frame_templates_->TextWidth = [this](const std::string& Text) {
      return templates_btn_->fontMetrics().horizontalAdvance(QString::fromStdString(Text));
    };
    // Set before the list is handed over, so that a change made while taking it reaches the
    // button. The direct call further down covers the case where no change is reported.
    frame_templates_->OnButtonChanged = [this] { FollowTemplatesButton(); };
    frame_templates_->SetTemplateList(&parts.TemplateList());
    FollowTemplatesButton();
    connect(templates_btn_, &QToolButton::clicked, this, [this] { frame_templates_->ButtonClick(); });
    pnlTemplates->show();
  }
  // The work-modes button needs both specifications, that of the snap button as well as its own.
  if (DataGrid->CheckFrameSpecification(fsSnapButton) && DataGrid->CheckFrameSpecification(fsWorkModeButton) &&
      !frame_work_modes_) {
    frame_work_modes_ = std::make_unique<TMGFramesWorkModes>();
    work_modes_btn_ = ToolBtn(pnlWorkModeView, "FWorkModeFrameTemplates");
    // The button shows its bar as it changes: the slot's image and name, locked by a published layout.
    frame_work_modes_->OnButtonChanged = [this] { FollowWorkModesButton(); };
    frame_work_modes_->SetGrid(DataGrid);
    FollowWorkModesButton();
    // This menu is opened by hand at the click, unlike the template menu, which hangs on the
    // button's arrow.
    connect(work_modes_btn_, &QToolButton::clicked, this,
            [this] { PopupGridMenu(work_modes_btn_, frame_work_modes_->PopupMenu()); });
  }
}

// Copies the face that the template bar has worked out onto the real button. It may be called
// before both exist and then does nothing.
void TMGParentFrame::FollowTemplatesButton() {
  if (!templates_btn_ || !frame_templates_) return;
  const TMGFrameTemplates::TButton& b = frame_templates_->Button();
  templates_btn_->setToolTip(QString::fromStdString(b.Hint));
  // Detaching does not delete the menu, which is a child of the button, so it can be attached
  // again later.
  templates_btn_->setMenu(b.DropDown ? templates_menu_ : nullptr);
  templates_btn_->setProperty("ImageIndex", b.ImageIndex);
  templates_btn_->setProperty("EditedImages", b.EditedImages);
  templates_btn_->setIcon(TemplateColorIcon(b.ImageIndex, b.EditedImages));
  templates_btn_->setFixedWidth(b.Width);
}

// Index 8 takes the user sheet. The others are held to 0 to 4 and counted from 1, so index 2 takes
// data-sheet-3 and anything larger takes data-sheet-5.
void TMGParentFrame::FollowWorkModesButton() {
  if (!work_modes_btn_ || !frame_work_modes_) return;
  const TMGFramesWorkModes::TButton& b = frame_work_modes_->Button();
  work_modes_btn_->setEnabled(b.Enabled);
  work_modes_btn_->setToolTip(QString::fromStdString(b.Hint));
  work_modes_btn_->setProperty("ImageIndex", b.ImageIndex);
  // The slots' sheets 1 to 5, the shared layout's user sheet.
  const std::string icon = b.ImageIndex == 8 ? "data-sheet-user" : "data-sheet-" + std::to_string(std::clamp(b.ImageIndex, 0, 4) + 1);
  try {
    TSVGIconsList::SetMonoImage(work_modes_btn_, icon, 20);
  } catch (const ESVGIconsList&) {
    work_modes_btn_->setText(QString::number(b.ImageIndex + 1));  // without the icon theme
  }
}

// One row per control: target, icon and term for the hint. A null icon marks a button that keeps
// its own text, and term 0 one whose hint is set elsewhere, as SetCloneBtnType does for the clone
// button. The pointers are read at each call, so the controls and actions must be built before it
// is used.
std::vector<TMGParentFrame::TButtonFace> TMGParentFrame::ButtonFaces() const {
  return {{btnSnapColumns, "column-chooser", 6560}, {btnQuickFilter, "quick-filter", 8573},
          {btnClearSearch, "clear-search", 9801},   {btnGoPrivSearch, "search-previous", 9802},
          {btnGoNextSearch, "search-next", 9803},   {actShowChart, "chart", 8553},
          {actFullScreen, "full-screen", 7388},     {actPivot, "pivot", 8552},
          {actDataGrid, "data-grid", 8707},         {actGrouping, "grouping", 8554},
          {btnHotHoverSelection, "hot-hover", 9804}, {btnShowTree, "tree", 9805},
          {btnAddionalData, "additional-data", 9806}, {btnShare, "share", 9370},
          {btnCloneGrid, "clone", 0},               {btnCompare, "compare", 9807},
          {btnApplyTree, "apply", 496},             {btnLevelCount, "levels", 9818},
          {btnCloseTree, "close", 30},              {btnTreeRowClose, "collapse", 9819},
          {btnTreeRowOpen, "expand", 9820},         {btnTreeRowUp, "move-up", 9813},
          {btnTreeRowDown, "move-down", 9812},      {btnFirstRow, "first-row", 9814},
          {btnPrivRow, "previous-row", 9815},       {btnNextRow, "next-row", 9816},
          {btnLastRow, "last-row", 9817},           {btnAddRow, "add-row", 9808},
          {btnDeleteRow, "delete-row", 9809},       {btnCopySelection, "copy", 8560},
          {btnZoomOut, "zoom-out", 9810},           {btnZoomIN, "zoom-in", 9811},
          {btnZoomCaption, nullptr, 9821},          {btnMoveDown, "move-down", 9812},
          {btnMoveUp, "move-up", 9813}};
}

// The exception is caught inside the loop, so one missing icon does not stop the ones after it.
void TMGParentFrame::SetButtonIcons() {
  for (const TButtonFace& f : ButtonFaces()) {
    if (!f.Icon) continue;
    try {
      TSVGIconsList::SetMonoImage(f.Target, f.Icon, 20);
    } catch (const ESVGIconsList&) {
      // without the icon theme the hint stands on the button (SetCaptions)
    }
  }
}

// Hints go to actions and buttons by their real type, since the table holds both. Run at each
// wrapping, after the icons have been tried.
void TMGParentFrame::SetCaptions() {
  for (const TButtonFace& f : ButtonFaces()) {
    if (f.Term == 0) continue;
    if (auto* a = qobject_cast<QAction*>(f.Target)) {
      a->setToolTip(Term(f.Term));
      // The hint becomes the visible text only where no icon could be loaded.
      if (a->icon().isNull()) a->setText(a->toolTip());
    } else if (auto* b = qobject_cast<QAbstractButton*>(f.Target)) {
      b->setToolTip(Term(f.Term));
      // A row without an icon is skipped here, so that the zoom caption keeps the text it shows.
      if (f.Icon) HintAsTextWhenNoIcon(b);
    }
  }
  SetMenuCaptions();
  // Has to follow SetMenuCaptions, because the hint is copied from the menu item's text.
  SetCloneBtnType(clone_btn_type_);  // the button's hint follows its item
}

void TMGParentFrame::SetMenuCaptions() {
  mnuQuickFind->setText(Term(8573));
  mnuFilterSelected->setText(QString::fromStdString(TMGGlobalProcs::TranslateLang({8562, 5520})));
  mnuFilterAll->setText(Term(8562));
  mnuClone->setText(Term(9157));
  mnuReplace->setText(Term(9386));
  mnuCopyClipboard->setText(Term(5319));
  // In the order of the names in BuildMenus; the two lists must change together. The loop stops at
  // ten items, so a longer menu does not read past the end.
  const int share_terms[] = {9376, 9373, 9374, 9375, 9370, 9376, 9373, 9374, 9375, 9371};
  QList<QAction*> share = pmShareOptions->actions();
  for (int i = 0; i < share.size() && i < 10; ++i) share[i]->setText(Term(share_terms[i]));
}

// Sets the look of the button and remembers the choice for later frames; it does not clone or copy
// anything. The hint comes from the menu item, so the item's caption must be set first.
void TMGParentFrame::SetCloneBtnType(TCloneBtnType Value) {
  clone_btn_type_ = Value;
  LastCloneBtnType() = Value;
  QAction* item = Value == cbtClone ? mnuClone : mnuCopyClipboard;
  btnCloneGrid->setToolTip(item->text());
  btnCloneGrid->setProperty("ImageIndex", Value == cbtClone ? 0 : 1);
  try {
    TSVGIconsList::SetMonoImage(btnCloneGrid, Value == cbtClone ? "clone" : "copy", 20);
  } catch (const ESVGIconsList&) {
  }
  // Outside the try, so the button gets a readable text also when the icon has failed.
  HintAsTextWhenNoIcon(btnCloneGrid);
}

// ---- bars and pages ------------------------------------------------------------------------------------------

void TMGParentFrame::SetShowSearchBar(bool Value) {
  show_search_bar_ = Value;
  pnlSearch->setVisible(Value);
}

void TMGParentFrame::SetShowStatusBar(bool Value) {
  show_status_bar_ = Value;
  pnlStatus->setVisible(Value);
}

// The flag records what was asked for. Whether the bar really shows also depends on the grid's
// title, so LayoutTitleBar decides.
void TMGParentFrame::SetShowTitleBar(bool Value) {
  show_title_bar_ = Value;
  LayoutTitleBar();
}

// The title bar shows only when it is asked for and the grid has a title. The column chooser and
// the view buttons then move into it, and back to the search bar when it goes.
void TMGParentFrame::LayoutTitleBar() {
  const bool shown = show_title_bar_ && DataGrid && !DataGrid->GridTitle.empty();
  pnlTitle->setVisible(shown);
  QWidget* target = shown ? pnlTitle : pnlSearch;
  // The parent tells where the buttons are now, so repeated calls do not move them again.
  if (pnlTitleButtons->parentWidget() != target) {
    MoveInto(btnSnapColumns, target, 0);
    // In the title bar -1 puts them after the stretch. In the search bar the chooser has just
    // taken position 0 and the left panel stands at 1, so 2 puts them right before the quick
    // filter.
    MoveInto(pnlTitleButtons, target, shown ? -1 : 2);
  }
}

QWidget* TMGParentFrame::PageOf(TParentFrameType Type) const {
  switch (Type) {
    case pftPivot: return tabPivotTable;
    case pftGroup: return tabGrouping;
    case pftChart: return tabCharts;
    default: return tabDataGrid;
  }
}

// Null until the page has been opened for the first time, and again once GridDestroyed has deleted
// the view; callers must test it. The same goes for the two below.
TMG_PivotForm* TMGParentFrame::PivotForm() const { return FPivotForm; }
TMG_GroupingForm* TMGParentFrame::GroupingForm() const { return FGroupingForm; }
TMG_ChartParentForm* TMGParentFrame::ChartForm() const { return FChartForm; }

// Null for the charts page, which has no grid, and for a pivot or grouping page whose view does
// not exist yet.
TMarluxStringGrid* TMGParentFrame::PageGrid(QWidget* Page) const {
  if (Page == tabDataGrid) return DataGrid;
  if (Page == tabPivotTable && FPivotForm) return &FPivotForm->grdPivot();
  if (Page == tabGrouping && FGroupingForm) return &FGroupingForm->grdGrouping();
  return nullptr;
}

namespace detail_parent_frame {
// A view on its page, in the data grid's fixed colour.
void PlaceView(QWidget* View, QWidget* Page, TColor FixedColor) {
  Page->layout()->addWidget(View);
  const TColor c = ColorToRGB(FixedColor);
  // Starts from the view's own palette, so that only the window colour changes.
  QPalette p = View->palette();
  p.setColor(QPalette::Window, QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)));
  View->setPalette(p);
  View->show();
}
}  // namespace detail_parent_frame

// The one page with no rights check, as it is where the user comes back to. The column chooser
// button is pointed at the grid of the page being shown, here and in the pivot and grouping
// methods.
void TMGParentFrame::ShowDataPage() {
  if (DataGrid) SetColSnapControl(*DataGrid, btnSnapColumns);
  PagesMain->setCurrentWidget(tabDataGrid);
  actDataGrid->setChecked(true);
}

// Returns without a change when the right or the grid is missing, leaving the current page on top.
// The view is made once and kept, while Prepare runs at every call.
void TMGParentFrame::ShowPivotPage() {
  if (!Right("ShowPivot") || !DataGrid) return;
  if (!FPivotForm) {
    FPivotForm = new TMG_PivotForm(tabPivotTable);
    // The view needs its grid before Prepare is called on it.
    FPivotForm->SetDataGrid(DataGrid);
    PlaceView(FPivotForm, tabPivotTable, DataGrid->FixedColor);
  }
  FPivotForm->Prepare();
  PagesMain->setCurrentWidget(tabPivotTable);
  actPivot->setChecked(true);
  SetColSnapControl(FPivotForm->grdPivot(), btnSnapColumns);
}

void TMGParentFrame::ShowGroupingPage() {
  if (!actGrouping->isVisible() || !DataGrid || !DataGrid->CheckFrameSpecification(fsGroup) ||
      !Right("ShowGrouping"))
    return;
  if (!FGroupingForm) {
    FGroupingForm = new TMG_GroupingForm(tabGrouping);
    FGroupingForm->SetDataGrid(DataGrid);
    PlaceView(FGroupingForm, tabGrouping, DataGrid->FixedColor);
  }
  // Filled only when coming from another page, so calling this while the page is on top does not
  // build the groups again. The page is switched first and then filled.
  if (PagesMain->currentWidget() != tabGrouping) {
    PagesMain->setCurrentWidget(tabGrouping);
    FGroupingForm->FillGroupingGrid();
  }
  actGrouping->setChecked(true);
  SetColSnapControl(FGroupingForm->grdGrouping(), btnSnapColumns);
}

void TMGParentFrame::ShowChartsPage() {
  if (!Right("ShowCharts") || !DataGrid) return;
  if (!FChartForm) {
    FChartForm = new TMG_ChartParentForm(tabCharts);
    FChartForm->DataGrid = DataGrid;
    // The reading direction follows the grid's widget rather than the frame, which may differ.
    FChartForm->setLayoutDirection(grid_widget_ ? grid_widget_->layoutDirection() : layoutDirection());
    FChartForm->SetDefualts();
    if (FChartForm->btnChartType) FChartForm->btnChartType->setVisible(DataGrid->CheckFrameSpecification(fsSearchBar));
    PlaceView(FChartForm, tabCharts, DataGrid->FixedColor);
  }
  // Run at each call, also for an existing view. The column chooser is left alone, since this page
  // has no grid.
  FChartForm->Prepare();
  PagesMain->setCurrentWidget(tabCharts);
  actShowChart->setChecked(true);
}

TGridViewType TMGParentFrame::ViewType() const {
  QWidget* page = PagesMain->currentWidget();
  if (page == tabPivotTable) return gvtPivot;
  if (page == tabGrouping) return gvtGroup;
  if (page == tabCharts) return gvtChart;
  return gvtDetails;
}

// The page methods may refuse, so the view can stay as it was; ViewType tells what is really
// shown.
void TMGParentFrame::SetViewType(TGridViewType Value) {
  switch (Value) {
    case gvtDetails: ShowDataPage(); break;
    case gvtPivot: ShowPivotPage(); break;
    case gvtGroup: ShowGroupingPage(); break;
    case gvtChart: ShowChartsPage(); break;
  }
}

TMarluxStringGrid* TMGParentFrame::ViewGrid() const { return PageGrid(PagesMain->currentWidget()); }

// Draws only while the charts page is on top and its view exists; an empty or reversed rectangle
// is ignored. A rectangle from 10 to 110 across and 20 to 70 down gives a picture of 100 by 50,
// and the chart is drawn in the picture's own coordinates, from 0.
void TMGParentFrame::DrawChart(int ChartNo, TGridCanvas& Canvas, const TRect& R, int FontHeight) {
  if (PagesMain->currentWidget() != tabCharts || !FChartForm || R.Right <= R.Left || R.Bottom <= R.Top) return;
  // The chart is drawn on a picture of the rectangle's size that the canvas then takes.
  QImage image(R.Right - R.Left, R.Bottom - R.Top, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it has to be filled before anything is drawn on it.
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the picture is read for the canvas.
    QPainter painter(&image);
    FChartForm->DrawChart(ChartNo, painter, FontHeight, image.rect());
  }
  Canvas.DrawBitmap(R, GridBitmapOf(image));
}

// The image index is 18 while the frame fills the screen and 3 otherwise. It is set before the
// switch, so it is right as soon as the new state appears.
void TMGParentFrame::DoFullScreen() {
  const bool on = !FullScreen();
  actFullScreen->setProperty("ImageIndex", on ? 18 : 3);
  SetFullScreen(on);
  if (!on) actFullScreen->setProperty("ImageIndex", 3);
}

// Consumes nothing itself: each event goes on to the base class, whose answer is returned.
// Entering one of the bars counts as the mouse leaving the grid.
bool TMGParentFrame::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::Enter && DataGrid &&
      (Watched == pnlSearch || Watched == pnlTitle || Watched == pnlTreeProp))
    DataGrid->DoMouseLeave();
  if (Watched == pnlIndector && Event->type() == QEvent::MouseButtonRelease) CancelProgressClick();
  if (Watched == edtSearchText) {
    if (Event->type() == QEvent::KeyRelease) {
      // The cast is valid because the event type has been checked. Whether Ctrl was held is passed
      // on to SearchEnter.
      auto* k = static_cast<QKeyEvent*>(Event);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
        SearchEnter(k->modifiers() & Qt::ControlModifier);
    }
  }
  return Tfram_Parent::eventFilter(Watched, Event);
}

// ---- registration ----------------------------------------------------------------------------------------------

void AttachGridFrameButtons(TMarluxStringGrid& Grid);

// Has to run before grids are created that should get this frame or the extra buttons, since the
// class is found by its name and the hook is for grids created later.
void RegisterGridFrames() {
  RegisterFrameClass("TMGParentFrame", &TMGParentFrame::CreateFrameClass);
  GridColumnToolsStartup();  // the date, time and column-search editors and the title's filter popup
  InstallGridTextImport();  // the advanced paste of every grid
  // The function returns a reference to a stored function pointer, so this assignment sets the
  // dialog that the column chooser will call.
  ColumnChooserPrivilegesDialog() = &TfrmDialogsPrivileges::SetUserPrivileges;
  RegisterTemplateDialogs();  // the template button's and the work-modes menu's dialogs
  static bool hooked = false;  // once, however often the program registers
  // exchange returns the old value, false at the first call and true afterwards, so the hook is
  // added once. A second hook would attach the buttons to each new grid twice.
  if (!std::exchange(hooked, true))
    GridCreatedHooks().push_back([](TMarluxStringGrid& Grid) { AttachGridFrameButtons(Grid); });
}

}  // namespace quenda
