// The grid as a user drives it: a framed grid on a form between two other controls, sent real
// Qt events (mouse, keys, context menus, focus), checked by what the user sees.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QChart>
#include <QPieSeries>
#include <QPieSlice>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/lang/shipped_terms.h"
#include "grid/control/filters.h"
#include "grid/control/grid_exception.h"
#include "grid/control/forms/inplace_editor.h"
#include "grid/control/forms/parent_frame.h"
#include "grid/control/grid_cell.h"
#include "grid/control/grid_col.h"
#include "grid/control/grid_row.h"
#include "grid/control/widget/grid_widget.h"
#include "grid/frames/columns/column_popup.h"
#include "grid/frames/columns/column_tools.h"
#include "grid/frames/columns/field_chooser_view.h"
#include "grid/frames/columns/picker_editors.h"
#include "grid/frames/columns/column_snap.h"
#include "grid/frames/columns/user_col_editor.h"
#include "grid/frames/columns/user_col_model.h"
#include "grid/frames/dialogs/advance_input.h"
#include "grid/frames/dialogs/grid_compare.h"
#include "grid/dynamic/tests/dynamic_fixture.h"
#include "grid/frames/parent_frame.h"
#include "grid/frames/views/chart_frame.h"
#include "grid/frames/views/chart_parent.h"
#include "grid/frames/views/pivot_form.h"
#include "grid/frames/tests/frames_app.h"
#include "testsupport/qt_input.h"

namespace quenda {
namespace {

using test::TestOwner;

QPoint Middle(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// The open menu's entries as the user reads them (separators left out).
std::vector<std::string> Entries(const QMenu* Menu) {
  std::vector<std::string> texts;
  for (QAction* a : Menu->actions())
    if (!a->isSeparator() && a->isVisible()) texts.push_back(a->text().toStdString());
  return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

QMenu* ActiveMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// Clicks an entry of the open menu (in its submenu when one is named) as the user does.
void Choose(QMenu* Menu, const std::string& Text, const std::string& Submenu = "") {
  ASSERT_NE(Menu, nullptr);
  for (QAction* a : Menu->actions()) {
    if (a->text().toStdString() != (Submenu.empty() ? Text : Submenu)) continue;
    if (!Submenu.empty()) {
      ASSERT_NE(a->menu(), nullptr);
      Menu->setActiveAction(a);
      QTest::keyClick(Menu, Qt::Key_Right);  // opens the submenu as the user's arrow does
      ASSERT_TRUE(a->menu()->isVisible());
      return Choose(a->menu(), Text);
    }
    QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(a).center());
    QApplication::processEvents();
    return;
  }
  FAIL() << "no entry " << Text;
}

class GridEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::FramesApp();
    Show(false);
  }
  // The form with the framed grid, in a session that reads left to right or right to left.
  void Show(bool RightToLeft) {
    form_.reset();
    grid_ = std::make_unique<TMarluxStringGrid>(&owner_, "grdItems");
    grid_->RightToLeft = RightToLeft;
    grid_->Options.Include(goEditing);
    grid_->Options.Include(goColSizing);
    grid_->SetColCount(1);
    grid_->AddCol("name", "Name", 120, dtString, false, false);
    grid_->AddCol("qty", "Qty", 80, dtFloat, false, false);
    grid_->AddCol("day", "Day", 110, dtDate, false, false);
    grid_->AddCol("note", "Note", 90, dtString, false, false);
    grid_->SetRowCount(5);
    const char* names[] = {"pen", "ink", "paper", "pen"};
    const char* qty[] = {"3", "12", "500", "7"};
    for (int r = 1; r <= 4; ++r) {
      grid_->SetCellsA("name", r, names[r - 1]);
      grid_->SetCellsA("qty", r, qty[r - 1]);
    }
    name_ = grid_->GetColIndex("name");
    qty_ = grid_->GetColIndex("qty");
    day_ = grid_->GetColIndex("day");
    note_ = grid_->GetColIndex("note");

    form_ = std::make_unique<QWidget>();
    form_->setLayoutDirection(RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    auto* layout = new QVBoxLayout(form_.get());
    before_ = new QLineEdit(form_.get());
    layout->addWidget(before_);
    widget_ = new TMarluxGridWidget(*grid_, form_.get());
    layout->addWidget(widget_, 3);
    after_ = new QPushButton("OK", form_.get());
    layout->addWidget(after_);
    form_->resize(720, 460);
    form_->show();  // the first show puts the grid in its frame
    for (int i = 0; i < 3; ++i) {
      QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QApplication::processEvents();
    }
    frame_ = dynamic_cast<TMGParentFrame*>(grid_->ParentFrame);
    ASSERT_NE(frame_, nullptr);
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    widget_->setFocus();
    grid_->FocusCell(name_, 1);
  }
  void TearDown() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    QApplication::processEvents();
    form_.reset();
  }

  QWidget* Vp() const { return widget_->viewport(); }
  void Send(QEvent::Type Type, QPoint At, Qt::MouseButton Button, Qt::MouseButtons Buttons) {
    QMouseEvent e(Type, QPointF(At), Vp()->mapToGlobal(QPointF(At)), Button, Buttons, Qt::NoModifier);
    QApplication::sendEvent(Vp(), &e);
  }
  void MoveTo(QPoint At) { Send(QEvent::MouseMove, At, Qt::NoButton, Qt::NoButton); }
  // Move, press and release, as a click reaches the grid.
  void Click(QPoint At, Qt::MouseButton Button = Qt::LeftButton) {
    MoveTo(At);
    Send(QEvent::MouseButtonPress, At, Button, Button);
    Send(QEvent::MouseButtonRelease, At, Button, Qt::NoButton);
  }
  // A right click on a cell: the press, then the context menu the platform sends.
  void RightClick(QPoint At) {
    MoveTo(At);
    Send(QEvent::MouseButtonPress, At, Qt::RightButton, Qt::RightButton);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, At, Vp()->mapToGlobal(At));
    QApplication::sendEvent(Vp(), &menu);
    Send(QEvent::MouseButtonRelease, At, Qt::RightButton, Qt::NoButton);
  }
  void MenuKey() {
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(5, 5), Vp()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(Vp(), &menu);
  }
  QPoint Cell(int Col, int Row) const { return Middle(grid_->CellRect(Col, Row)); }
  QPoint Title(int Col) const { return Cell(Col, grid_->FixedRows() - 1); }
  std::vector<std::string> Column(int Col) const {
    std::vector<std::string> texts;
    for (int r = grid_->FirstDataRow(); r <= grid_->LastDataRow(); ++r)
      if (grid_->IsRowVisible(r)) texts.push_back(grid_->GetCells(Col, r));
    return texts;
  }

  TestOwner owner_;
  std::unique_ptr<TMarluxStringGrid> grid_;  // outlives the form
  std::unique_ptr<QWidget> form_;
  QLineEdit* before_ = nullptr;
  QPushButton* after_ = nullptr;
  TMarluxGridWidget* widget_ = nullptr;
  TMGParentFrame* frame_ = nullptr;
  int name_ = 0, qty_ = 0, day_ = 0, note_ = 0;
};

TEST_F(GridEventsTest, TheContextMenuOpensFromTheMouseAndTheKeyboardWithTheRowsActions) {
  struct Case {
    const char* what;
    std::function<void()> open;
    int col, row;  // the cell current once it is open
  } cases[] = {
      {"right click", [&] { RightClick(Cell(qty_, 3)); }, qty_, 3},
      {"menu key", [&] { MenuKey(); }, qty_, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.open();
    QMenu* menu = ActiveMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> entries = Entries(menu);
    for (const char* term : {"T8562", "T1187", "T8127", "T2856"}) EXPECT_TRUE(Has(entries, term)) << term;
    EXPECT_FALSE(Has(entries, "T8563"));  // nothing filtered yet
    EXPECT_EQ(grid_->Col(), c.col);
    EXPECT_EQ(grid_->Row(), c.row);
    menu->close();
  }
  // A right click on a title opens no row menu.
  RightClick(Title(qty_));
  ASSERT_NE(ActiveMenu(), nullptr);
  EXPECT_FALSE(Has(Entries(ActiveMenu()), "T8562"));
}

TEST_F(GridEventsTest, ARightClickOnTheTotalsStripOpensNoRowMenu) {
  grid_->AddAggregate("sumQty", "Sum", grid_->ColByName("qty"), atSum);
  grid_->CalcAllAggregates();
  QApplication::processEvents();
  auto* strip = frame_->findChild<TMarluxGridWidget*>("grdAggregates");
  ASSERT_NE(strip, nullptr);
  ASSERT_TRUE(strip->isVisible());
  TMarluxStringGrid& a = frame_->AggregatesGrid();
  const QPoint at = Middle(a.CellRect(qty_, 0));
  testing_qt::RightClickAt(strip->viewport(), at);
  EXPECT_EQ(ActiveMenu(), nullptr);
  // The data grid's own cells still open it.
  RightClick(Cell(qty_, 2));
  EXPECT_NE(ActiveMenu(), nullptr);
}

TEST_F(GridEventsTest, EachEntryOfTheRowMenuDoesItsWork) {
  struct Case {
    const char* entry;
    const char* submenu;
    QPoint at;
    std::function<void()> check;
  } cases[] = {
      {"T8562", "", Cell(name_, 1), [&] { EXPECT_EQ(Column(name_), (std::vector<std::string>{"pen", "pen"})); }},
      {"T8563", "", Cell(name_, 1), [&] { EXPECT_EQ(Column(name_).size(), 4u); }},
      {"T1187", "", Cell(name_, 2), [&] { EXPECT_EQ(QApplication::clipboard()->text().trimmed(), "ink"); }},
      {"T6688", "T2856", Cell(qty_, 2),
       [&] { EXPECT_NE(grid_->GetColObject(qty_)->AggregateByType(atSum), nullptr); }},
      {"T6688", "T2856", Cell(qty_, 2),
       [&] { EXPECT_EQ(grid_->GetColObject(qty_)->AggregateByType(atSum), nullptr); }},  // the second click drops it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    RightClick(c.at);
    Choose(ActiveMenu(), c.entry, c.submenu);
    c.check();
    EXPECT_EQ(ActiveMenu(), nullptr);
  }
}

TEST_F(GridEventsTest, OneCopiedColumnPastesAtTheCurrentCellAndForeignTextOffersTheWizard) {
  grid_->SelectionList().StartMouseSelection(name_, 1);
  grid_->SelectionList().ExtendMouseSelection(name_, 2);
  grid_->SelectionList().EndMouseSelection(name_, 2);
  QTest::keyClick(widget_, Qt::Key_C, Qt::ControlModifier);
  Click(Cell(note_, 2));
  QTest::keyClick(widget_, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Column(note_), (std::vector<std::string>{"", "pen", "ink", ""}));
  EXPECT_EQ(Column(name_), (std::vector<std::string>{"pen", "ink", "paper", "pen"}));

  // The grid's own copy offers no wizard; text from elsewhere does, when the grid allows it.
  grid_->ClipboardOptions.EnableAdvancePaste = true;
  RightClick(Cell(note_, 1));
  EXPECT_TRUE(Has(Entries(ActiveMenu()), "T1320"));
  EXPECT_FALSE(Has(Entries(ActiveMenu()), "T9962"));
  ActiveMenu()->close();
  QApplication::clipboard()->setText("code,name\r\nA1,pen\r\n");
  RightClick(Cell(note_, 1));
  std::string wizard;
  QTimer poll;  // the wizard is modal: note it and leave it
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      wizard = dialog->windowTitle().toStdString();
      dialog->reject();
    }
  });
  poll.start(5);
  Choose(ActiveMenu(), "T9962");
  EXPECT_EQ(wizard, "T9962");
}

TEST_F(GridEventsTest, TheFramesFilterOverAllColumnsReadsTextColumnsOnly) {
  // An untyped column, as a data set's decimal field fills it.
  const int price = grid_->AddCol("price", "Price", 60, dtDefualt, false, false)->ColIndex();
  grid_->SetCells(price, 2, "12");
  grid_->SetCellsA("note", 3, "12");
  frame_->SetQuickSearchType(TMGParentFrame::qstFilterAll);
  QTest::keyClicks(frame_->edtSearchText, "12");
  EXPECT_EQ(Column(name_), (std::vector<std::string>{"paper"}));
}

// The rest of what a user does with the mouse on the cells, each from its real event.
TEST_F(GridEventsTest, DoubleClicksBooleanCellsTheWheelAndCutTexts) {
  const int done = grid_->AddCol("done", "Done", 50, dtBoolean, false, false)->ColIndex();
  grid_->SetCellsA("name", 2, "a name much too long for the width of its column, cut");
  grid_->SetColWidths(name_, 60);
  auto double_click = [&](QPoint At) {
    Click(At);
    Send(QEvent::MouseButtonDblClick, At, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, At, Qt::LeftButton, Qt::NoButton);
  };
  std::vector<int> double_clicked;
  grid_->OnDblClickCell = [&](TMarluxStringGrid&, TMouseButton, int, int Row) { double_clicked.push_back(Row); };
  int control_double_clicks = 0;  // the host's handler of the control as a whole hears it too
  grid_->OnDblClick = [&](TMarluxStringGrid&) { ++control_double_clicks; };
  struct Case {
    const char* what;
    std::function<void()> act;
    std::function<bool()> seen;
  } cases[] = {
      {"double click", [&] { double_click(Cell(qty_, 3)); },
       [&] { return double_clicked == std::vector<int>{3} && control_double_clicks == 1; }},
      {"check box cell", [&] { Click(Cell(done, 2)); }, [&] { return grid_->GetBooleanCell(done, 2); }},
      {"Ctrl+wheel zooms",
       [&] {
         QWheelEvent wheel(QPointF(Cell(qty_, 2)), Vp()->mapToGlobal(QPointF(Cell(qty_, 2))), {}, {0, 120},
                           Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
         QApplication::sendEvent(Vp(), &wheel);
       },
       [&] { return grid_->Zoom > 1.0; }},
      {"a cut text shows whole over its cell",
       [&] {
         widget_->RenderToImage();  // the painting finds the text cut
         MoveTo(Cell(name_, 2));
       },
       [&] {
         QLabel* hint = widget_->HintWindow(false);
         return hint && hint->isVisible() && hint->text().startsWith("a name much");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_TRUE(c.seen());
  }
}

TEST_F(GridEventsTest, TitleClicksSortAscendingDescendingThenLoadedOrder) {
  const std::vector<std::string> loaded{"3", "12", "500", "7"};
  Click(Title(qty_));
  EXPECT_EQ(Column(qty_), (std::vector<std::string>{"3", "7", "12", "500"}));
  Click(Title(qty_));
  EXPECT_EQ(Column(qty_), (std::vector<std::string>{"500", "12", "7", "3"}));
  Click(Title(qty_));
  EXPECT_EQ(Column(qty_), loaded);
  // The row-number title sorts nothing.
  Click(Title(grid_->RowNumCol() >= 0 ? grid_->RowNumCol() : 0));
  EXPECT_EQ(Column(qty_), loaded);
}

// A sort by a title opens every group for the sort and, when the grid has a group column, closes
// every group after it.
TEST_F(GridEventsTest, ASortOpensTheGroupsAndWithAGroupColumnClosesThem) {
  TMarluxGridRow* parent = grid_->GetRowObject(1);  // pen 3, with pen 7 as its child
  grid_->GetRowObject(4)->SetParentRow(parent);
  ASSERT_EQ(Column(qty_), (std::vector<std::string>{"3", "12", "500"}));  // a new group starts closed
  Click(Title(qty_));
  EXPECT_EQ(Column(qty_), (std::vector<std::string>{"3", "7", "12", "500"}));
  EXPECT_FALSE(parent->ExpandRows);
  grid_->AddGroupCol("grp");
  Click(Title(qty_));  // descending now; the group column closes the open group
  EXPECT_EQ(Column(qty_), (std::vector<std::string>{"500", "12", "3"}));
  EXPECT_TRUE(parent->ExpandRows);
}

// The frame takes its grid's visibility: a hidden grid leaves no bars around an empty page.
TEST_F(GridEventsTest, HidingTheGridHidesItsFrameWithItsBars) {
  ASSERT_TRUE(frame_->isVisible() && frame_->pnlSearch->isVisible() && frame_->pnlStatus->isVisible());
  widget_->hide();
  EXPECT_FALSE(frame_->isVisible());
  EXPECT_FALSE(frame_->pnlSearch->isVisible());
  EXPECT_FALSE(frame_->pnlStatus->isVisible());
  widget_->show();
  EXPECT_TRUE(frame_->isVisible() && widget_->isVisible());
  EXPECT_TRUE(frame_->pnlSearch->isVisible() && frame_->pnlStatus->isVisible());
}

// While the grid works (an update open, or the veil over the form) Tab moves the focus nowhere.
TEST_F(GridEventsTest, TabLeavesNoControlWhileTheGridWorks) {
  struct Case {
    const char* what;
    std::function<void(bool)> working;
    bool stays;
  } cases[] = {
      {"idle", [](bool) {}, false},
      {"an update open", [&](bool on) { on ? grid_->BeginUpdate() : grid_->EndUpdate(); }, true},
      {"the veil", [&](bool on) { grid_->SetOverlayParentForm(on); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    before_->setFocus();
    ASSERT_TRUE(before_->hasFocus());
    c.working(true);
    QTest::keyClick(before_, Qt::Key_Tab);
    EXPECT_EQ(before_->hasFocus(), c.stays);
    if (c.stays) {
      QTest::keyClick(before_, Qt::Key_Backtab);
      EXPECT_TRUE(before_->hasFocus());
    }
    c.working(false);
  }
  before_->setFocus();
  QTest::keyClick(before_, Qt::Key_Tab);  // done working: Tab moves on again
  EXPECT_FALSE(before_->hasFocus());
}

// The veil over the form covers it whole also after the form changed its size.
TEST_F(GridEventsTest, TheVeilFollowsTheFormsSize) {
  auto veil = [&]() -> QWidget* {
    for (QWidget* w : form_->findChildren<QWidget*>())
      if (dynamic_cast<TMGOverlayFrame*>(w) && w->isVisible()) return w;
    return nullptr;
  };
  grid_->SetOverlayParentForm(true);
  ASSERT_NE(veil(), nullptr);
  EXPECT_EQ(veil()->geometry(), form_->rect());
  form_->resize(900, 600);
  QApplication::processEvents();
  ASSERT_NE(veil(), nullptr);
  EXPECT_EQ(veil()->geometry(), form_->rect());
  grid_->SetOverlayParentForm(false);
  EXPECT_EQ(veil(), nullptr);
}

// A balloon over a cell out of view: the cell becomes current as a move makes it (scrolled in,
// the host's row handlers told), the balloon stands at its bottom-right corner, stays while the
// mouse moves over the cells and goes after its 4 seconds, or when the form moves.
TEST_F(GridEventsTest, ABalloonMakesItsCellCurrentAndStaysItsTime) {
  grid_->SetRowCount(80);
  for (int r = 5; r < 80; ++r) grid_->SetCellsA("name", r, "item " + std::to_string(r));
  std::vector<int> reported;
  const auto frames = grid_->OnAfterSelectRow;
  grid_->OnAfterSelectRow = [&](TMarluxStringGrid& g, int ARow, TMarluxGridRow* Row) {
    reported.push_back(ARow);
    if (frames) frames(g, ARow, Row);
  };
  auto show = [&] { EXPECT_THROW(grid_->ShowCellBallon("qty", 70, "Required"), EGridSilentAbort); };
  show();
  EXPECT_EQ(grid_->Row(), 70);
  EXPECT_EQ(grid_->Col(), qty_);
  EXPECT_EQ(reported, std::vector<int>{70});
  EXPECT_EQ(frame_->CurrRow(), 70);  // the frame's line box follows
  const TRect cell = grid_->CellRect(qty_, 70);
  EXPECT_TRUE(Vp()->rect().contains(QRect(cell.Left, cell.Top, cell.Width(), cell.Height())));
  QLabel* balloon = widget_->Balloon();
  ASSERT_NE(balloon, nullptr);
  EXPECT_TRUE(balloon->isVisible());
  EXPECT_EQ(balloon->text(), "Required");
  EXPECT_EQ(balloon->pos(), Vp()->mapToGlobal(QPoint(cell.Right, cell.Bottom)));
  MoveTo(Cell(name_, grid_->TopRow));
  MoveTo(Cell(name_, grid_->TopRow + 1));
  QTest::qWait(3500);
  EXPECT_TRUE(balloon->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return balloon->isHidden(); }, 1500));
  show();
  EXPECT_TRUE(balloon->isVisible());
  form_->move(form_->pos() + QPoint(40, 30));
  QApplication::processEvents();
  EXPECT_FALSE(balloon->isVisible());
  grid_->OnAfterSelectRow = frames;
}

TEST_F(GridEventsTest, TheHoverBarAndTheFilterButtonOpenTheColumnPopup) {
  const TRect title = grid_->CellRect(name_, grid_->FixedRows() - 1);
  const QRgb bar = qRgb(0xF0, 0x9B, 0x14);  // the hot-track colour
  auto bar_shown = [&] {
    QImage image = widget_->RenderToImage();
    return image.pixel((title.Left + title.Right) / 2, title.Bottom - 2) == bar;
  };
  EXPECT_FALSE(bar_shown());
  MoveTo(Middle(title));
  EXPECT_TRUE(bar_shown());
  EXPECT_FALSE(grid_->ColHeader().IsMouseOverFilterBtn);
  MoveTo(Cell(name_, 2));
  EXPECT_FALSE(bar_shown());
  // The funnel's zone: the last 15 pixels of the title.
  const QPoint funnel(title.Right - 7, (title.Top + title.Bottom) / 2);
  Click(funnel);
  EXPECT_TRUE(ColumnPopupOf(*grid_).isVisible());
  EXPECT_EQ(Column(name_), (std::vector<std::string>{"pen", "ink", "paper", "pen"}));  // no sort
  ColumnPopupOf(*grid_).hide();
}

// The funnel's popup, opened by a click on the funnel, driven by clicks and keys on its controls.
TEST_F(GridEventsTest, EachControlOfTheFilterPopupDoesItsWork) {
  auto open = [&](int Col) -> TMGColumnPopup& {
    const TRect title = grid_->CellRect(Col, grid_->FixedRows() - 1);
    Click({title.Right - 7, (title.Top + title.Bottom) / 2});
    TMGColumnPopup& popup = ColumnPopupOf(*grid_);
    EXPECT_TRUE(popup.isVisible());
    return popup;
  };
  auto node = [](TMGColumnPopup& Popup, const QString& Text) -> QTreeWidgetItem* {
    auto found = Popup.TreeFilterItems->findItems(Text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
  };
  // A click on a value's text selects it; Space ticks it.
  auto tick = [&](TMGColumnPopup& Popup, const QString& Text) {
    QTreeWidgetItem* item = node(Popup, Text);
    ASSERT_NE(item, nullptr) << Text.toStdString();
    QTreeWidget* tree = Popup.TreeFilterItems;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    EXPECT_NE(item->checkState(0), Qt::Checked);
    QTest::keyClick(tree, Qt::Key_Space);
    EXPECT_EQ(item->checkState(0), Qt::Checked);
  };
  auto statistics = [](TMGColumnPopup& Popup) {
    QTabBar* tabs = Popup.PagesMain->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(Popup.PagesMain->indexOf(Popup.tabStatistics)).center());
  };
  const std::vector<std::string> loaded{"3", "12", "500", "7"};
  struct Case {
    const char* what;
    int col;
    std::function<void(TMGColumnPopup&)> act;
    std::function<void()> check;
  } cases[] = {
      {"a value ticked, then Apply", name_,
       [&](TMGColumnPopup& p) {
         p.edtTextOper1->clear();  // no text condition: only the ticked value filters
         tick(p, "pen");
         QTest::mouseClick(p.btnApplyFilter, Qt::LeftButton);
       },
       [&] { EXPECT_EQ(Column(name_), (std::vector<std::string>{"pen", "pen"})); }},
      {"the search box lists what matches under its own node", name_,
       [&](TMGColumnPopup& p) {
         p.edtTextOper1->clear();
         QTest::keyClicks(p.edtFilterSearch, "PE");
         ASSERT_EQ(p.TreeFilterItems->topLevelItemCount(), 1);
         QTreeWidgetItem* found = p.TreeFilterItems->topLevelItem(0);
         EXPECT_EQ(found->childCount(), 2);  // paper and pen
         tick(p, found->text(0));
         EXPECT_EQ(node(p, "pen")->checkState(0), Qt::Checked);
         QTest::mouseClick(p.btnApplyFilter, Qt::LeftButton);
       },
       [&] { EXPECT_EQ(Column(name_), (std::vector<std::string>{"pen", "paper", "pen"})); }},
      {"an operator from its menu and Enter in its text", name_,
       [&](TMGColumnPopup& p) {
         QTest::mouseClick(p.btnClearFilter, Qt::LeftButton);
         open(name_);
         QTest::mouseClick(p.btnTextOper1, Qt::LeftButton);
         QMenu* opers = ActiveMenu();
         ASSERT_EQ(opers, p.popOpers);
         QAction* equal = opers->findChild<QAction*>("mnuOperTypeEqual");
         QTest::mouseClick(opers, Qt::LeftButton, {}, opers->actionGeometry(equal).center());
         EXPECT_TRUE(p.edtTextOper1->isEnabled());
         QTest::keyClicks(p.edtTextOper1, "ink");
         QTest::keyClick(p.edtTextOper1, Qt::Key_Return);
       },
       [&] { EXPECT_EQ(Column(name_), (std::vector<std::string>{"ink"})); }},
      {"the clear-filter button", name_, [&](TMGColumnPopup& p) { QTest::mouseClick(p.btnClearFilter, Qt::LeftButton); },
       [&] { EXPECT_EQ(Column(name_).size(), 4u); }},
      {"a text column opens with its contains condition taking the keys", name_,
       [&](TMGColumnPopup& p) {
         ASSERT_EQ(p.focusWidget(), p.edtTextOper1);
         QTest::keyClicks(p.focusWidget(), "IN");
         QTest::keyClick(p.focusWidget(), Qt::Key_Return);
       },
       [&] {
         EXPECT_EQ(Column(name_), (std::vector<std::string>{"ink"}));
         grid_->GetColObject(name_)->CancelFilter();
         grid_->RefreshFilter();
       }},
      {"and or chosen from its menu", qty_,
       [&](TMGColumnPopup& p) {
         QTimer::singleShot(0, [&] {
           if (QMenu* m = ActiveMenu()) QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(m->findChild<QAction*>("N9")).center());
         });
         QTest::mouseClick(p.btnNumricSecOperIsOr, Qt::LeftButton);
         EXPECT_EQ(p.btnNumricSecOperIsOr->text(), "T8571");
         QTest::mouseClick(p.btnCancel, Qt::LeftButton);
       },
       [&] { EXPECT_FALSE(ColumnPopupOf(*grid_).isVisible()); }},
      {"sort descending", qty_, [&](TMGColumnPopup& p) { QTest::mouseClick(p.btnSortDes, Qt::LeftButton); },
       [&] { EXPECT_EQ(Column(qty_), (std::vector<std::string>{"500", "12", "7", "3"})); }},
      {"cancel the sort", qty_, [&](TMGColumnPopup& p) { QTest::mouseClick(p.btnCancelSort, Qt::LeftButton); },
       [&] { EXPECT_EQ(Column(qty_), loaded); }},
      {"sort ascending", qty_, [&](TMGColumnPopup& p) { QTest::mouseClick(p.btnSortAsc, Qt::LeftButton); },
       [&] { EXPECT_EQ(Column(qty_), (std::vector<std::string>{"3", "7", "12", "500"})); }},
      {"the statistics page and its copy", qty_,
       [&](TMGColumnPopup& p) {
         statistics(p);
         EXPECT_EQ(p.StatEdits[1][0]->text(), "522");
         QTest::mouseClick(p.btnCopyStats, Qt::LeftButton);
         EXPECT_TRUE(QApplication::clipboard()->text().startsWith("Qty\r"));
         QTest::mouseClick(p.tabStatistics->findChild<QToolButton*>("RzToolButton2"), Qt::LeftButton);
       },
       [&] {
         EXPECT_EQ(grid_->GetCells(qty_, grid_->Row()), "500");  // the row of the maximum
         EXPECT_EQ(form_->focusWidget(), widget_);  // the grid holds the focus of its form
       }},
      {"a date range's end ticked", day_,
       [&](TMGColumnPopup& p) {
         // on its box: the label beside it is a control of its own
         QTest::mouseClick(p.chkDateTo, Qt::LeftButton, {}, QPoint(p.chkDateTo->height() / 2, p.chkDateTo->height() / 2));
         EXPECT_TRUE(p.btnApplyFilter->isEnabled());
         QTest::mouseClick(p.btnApplyFilter, Qt::LeftButton);
       },
       [&] {
         EXPECT_EQ(grid_->GetColObject(day_)->FilterList().Count(), 1);
         grid_->GetColObject(day_)->CancelFilter();
         grid_->RefreshFilter();
       }},
      {"an operator chosen for a number takes the keys for its value", qty_,
       [&](TMGColumnPopup& p) {
         QTest::mouseClick(p.btnNumOper1, Qt::LeftButton);
         QMenu* opers = ActiveMenu();
         ASSERT_EQ(opers, p.popOpers);
         QAction* larger = opers->findChild<QAction*>("mnuOperTypeLarger");
         QTest::mouseClick(opers, Qt::LeftButton, {}, opers->actionGeometry(larger).center());
         ASSERT_EQ(p.focusWidget(), p.edtNumOper1);
         QTest::keyClicks(p.focusWidget(), "10");
         QTest::mouseClick(p.btnApplyFilter, Qt::LeftButton);
       },
       [&] { EXPECT_EQ(Column(qty_), (std::vector<std::string>{"12", "500"})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act(open(c.col));
    QApplication::processEvents();
    EXPECT_FALSE(ColumnPopupOf(*grid_).isVisible());
    c.check();
  }
}

// An item of a check list ticked as the user does: a click on its text, then Space.
void TickItem(QListWidget* List, const QString& Name) {
  for (int i = 0; i < List->count(); ++i) {
    QListWidgetItem* item = List->item(i);
    if (item->data(Qt::UserRole).toString() != Name) continue;
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, List->visualItemRect(item).center());
    QTest::keyClick(List, Qt::Key_Space);
    ASSERT_EQ(item->checkState(), Qt::Checked) << Name.toStdString();
    return;
  }
  FAIL() << "no item " << Name.toStdString();
}

// A box's item picked as the user does, with the arrow key until it shows.
void Pick(QComboBox* Box, const QString& Name) {
  Box->setFocus();
  for (int i = 0; i < Box->count() && Box->currentData().toString() != Name; ++i) QTest::keyClick(Box, Qt::Key_Down);
  ASSERT_EQ(Box->currentData().toString(), Name);
}

TEST_F(GridEventsTest, ThePivotPagesChoicesAreMadeWithClicksAndKeys) {
  QTest::mouseClick(frame_->btnPivot, Qt::LeftButton);
  TMG_PivotForm* pivot = frame_->PivotForm();
  ASSERT_NE(pivot, nullptr);
  ASSERT_TRUE(pivot->isVisible());
  Pick(pivot->cboCols, "name");
  TickItem(pivot->cboRows, "name");
  EXPECT_FALSE(pivot->grdPivotView->isVisible());  // no value field yet
  TickItem(pivot->cboValues, "qty");
  ASSERT_TRUE(pivot->grdPivotView->isVisible());
  TMarluxStringGrid& table = pivot->grdPivot();
  auto cell = [&](const char* Row, const char* Col) {
    const int col = table.ColByTitle(Col) ? table.ColByTitle(Col)->ColIndex() : -1;
    for (int r = table.FixedRows(); r < table.RowCount(); ++r)
      if (table.GetCells(0, r) == Row) return col >= 0 ? table.GetCells(col, r) : std::string("no column");
    return std::string("no row");
  };
  EXPECT_EQ(cell("pen", "pen"), "10");
  EXPECT_EQ(table.ColByName("GrandColTotal"), nullptr);
  QTest::mouseClick(pivot->chkColTotal, Qt::LeftButton, {}, QPoint(pivot->chkColTotal->height() / 2, pivot->chkColTotal->height() / 2));
  EXPECT_NE(table.ColByName("GrandColTotal"), nullptr);
  QTest::mouseClick(pivot->Button1, Qt::LeftButton);
  EXPECT_TRUE(QApplication::clipboard()->text().contains("paper"));
  pivot->cboDateGrouping->setFocus();
  QTest::keyClick(pivot->cboDateGrouping, Qt::Key_Down);  // from monthly
  EXPECT_EQ(pivot->FGroupingDateType, dgtDaily);
  // The swap exchanges the column field with the row list's current item.
  QListWidgetItem* note = pivot->cboRows->findItems("Note", Qt::MatchExactly).value(0);
  ASSERT_NE(note, nullptr);
  QTest::mouseClick(pivot->cboRows->viewport(), Qt::LeftButton, {}, pivot->cboRows->visualItemRect(note).center());
  QTest::mouseClick(pivot->btnSwipeAxis, Qt::LeftButton);
  EXPECT_EQ(pivot->cboCols->currentData().toString(), "note");
  EXPECT_EQ(pivot->FXAxisColName, "note");
}

TEST_F(GridEventsTest, TheChartPagesChoicesAreMadeWithClicksAndKeys) {
  QTest::mouseClick(frame_->btnShowChart, Qt::LeftButton);
  TMG_ChartParentForm* charts = frame_->ChartForm();
  ASSERT_NE(charts, nullptr);
  ASSERT_TRUE(charts->isVisible());
  TMG_ChartFrame* chart = charts->ChartFrame(1);
  QTest::mouseClick(chart->btnColumns, Qt::LeftButton);
  EXPECT_EQ(chart->ChartType(), TMG_ChartFrame::ctColumns);
  Pick(chart->cboXAxies, "name");
  TickItem(chart->cboMultiValues, "qty");
  EXPECT_TRUE(chart->ChartShown());
  // Over a ticked value the sort buttons show; one orders the bars.
  QWidget* list = chart->cboMultiValues->viewport();
  const QPoint over = chart->cboMultiValues->visualItemRect(chart->cboMultiValues->item(0)).center();
  QMouseEvent move(QEvent::MouseMove, QPointF(over), list->mapToGlobal(QPointF(over)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(list, &move);
  ASSERT_TRUE(chart->pnlSortIcons->isVisible());
  QTest::mouseClick(chart->btnSortAsc, Qt::LeftButton);  // ascending, as its hint says
  EXPECT_EQ(chart->SeriesOf(grid_->GetColObject(qty_), 3)->YValues, (std::vector<double>{10, 12, 500}));
  QEvent leave(QEvent::Leave);  // the mouse leaves the list: the buttons go
  QApplication::sendEvent(list, &leave);
  EXPECT_FALSE(chart->pnlSortIcons->isVisible());
  QTest::keyClick(chart->ZoomBar, Qt::Key_Right);
  EXPECT_FALSE(chart->AxisAutomatic);
  const double from = chart->AxisMin;
  chart->ScrollBar->setFocus();
  QTest::keyClick(chart->ScrollBar, Qt::Key_End);
  EXPECT_GT(chart->AxisMin, from);
  // The pie groups its slices under 2 percent when asked (pen is 10 of 522).
  QTest::mouseClick(chart->btnPie, Qt::LeftButton);
  Pick(chart->cboSingleValues, "qty");
  auto slices = [&] { return qobject_cast<QPieSeries*>(chart->Chart->series().value(0))->count(); };
  ASSERT_EQ(slices(), 3);
  QTest::mouseClick(chart->chkGroupSlice, Qt::LeftButton, {}, QPoint(chart->chkGroupSlice->height() / 2, chart->chkGroupSlice->height() / 2));
  EXPECT_EQ(slices(), 3);  // ink and paper, and the small ones together
  EXPECT_EQ(qobject_cast<QPieSeries*>(chart->Chart->series().value(0))->slices().last()->value(), 10);
  // A row of the legend pulls its slice out.
  TMarluxGridWidget* legend = chart->grdPieView;
  const int paper = 2;  // the slices in their legend: pen, ink, paper
  ASSERT_EQ(chart->grdPie().GetCells(1, paper), "paper");
  QTest::mouseClick(legend->viewport(), Qt::LeftButton, {}, Middle(chart->grdPie().CellRect(1, paper)));
  const QString pulled = "paper";
  int exploded = 0;
  for (QPieSlice* slice : qobject_cast<QPieSeries*>(chart->Chart->series().value(0))->slices()) {
    EXPECT_EQ(slice->isExploded(), slice->label() == pulled) << slice->label().toStdString();
    exploded += slice->isExploded();
  }
  EXPECT_EQ(exploded, 1);
  // The layouts' menu drops from its button.
  QTimer::singleShot(0, [&] {
    if (QMenu* m = ActiveMenu()) QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(m->actions().value(2)).center());
  });
  QTest::mouseClick(charts->btnChartType, Qt::LeftButton);
  EXPECT_EQ(charts->ChartFormType(), TMG_ChartParentForm::cft2LeftRight);
}

TEST_F(GridEventsTest, TheTitlePopupSortsAndFitsTheColumn) {
  RightClick(Title(qty_));
  QMenu* menu = ActiveMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Entries(menu), (std::vector<std::string>{"T5071", "T5072", "T1184", "T5073"}));
  EXPECT_FALSE(menu->isRightToLeft());
  Choose(menu, "T5072");
  EXPECT_EQ(Column(qty_), (std::vector<std::string>{"500", "12", "7", "3"}));
  RightClick(Title(qty_));
  Choose(ActiveMenu(), "T5071");
  EXPECT_EQ(Column(qty_), (std::vector<std::string>{"3", "7", "12", "500"}));
  grid_->RightToLeft = true;  // an Arabic session's menus read from the right
  RightClick(Title(qty_));
  ASSERT_NE(ActiveMenu(), nullptr);
  EXPECT_TRUE(ActiveMenu()->isRightToLeft());
  ActiveMenu()->close();
  grid_->RightToLeft = false;
  grid_->SetColWidths(name_, 12);
  grid_->SetCellsA("name", 1, "a rather long name of a pen");
  RightClick(Title(name_));
  Choose(ActiveMenu(), "T1184");
  EXPECT_GT(grid_->GetColWidths(name_), 120);
  grid_->SetColWidths(name_, 12);
  grid_->SetColWidths(note_, 300);
  RightClick(Title(qty_));
  Choose(ActiveMenu(), "T5073");  // every column fits its texts
  EXPECT_GT(grid_->GetColWidths(name_), 120);
  EXPECT_LT(grid_->GetColWidths(note_), 300);
}

// Where the first entry's text stands in a menu as drawn: true at its right side.
bool TextAtRight(QMenu* Menu) {
  const QImage image = Menu->grab().toImage();
  const QRect entry = Menu->actionGeometry(Menu->actions().first());
  int first = -1, last = -1;
  for (int x = entry.left(); x <= entry.right(); ++x)
    for (int y = entry.top(); y <= entry.bottom(); ++y)
      if (qGray(image.pixel(x, y)) < 100) {
        if (first < 0) first = x;
        last = x;
      }
  return first >= 0 && entry.right() - last < first - entry.left();
}

TEST_F(GridEventsTest, MenusReadFromTheSideOfTheGridsDirection) {
  for (bool rtl : {false, true}) {
    SCOPED_TRACE(rtl ? "right to left" : "left to right");
    Show(rtl);
    RightClick(Title(qty_));
    ASSERT_NE(ActiveMenu(), nullptr);
    EXPECT_EQ(TextAtRight(ActiveMenu()), rtl);
    ActiveMenu()->close();
    // The frame's own menus drop from their buttons and read as the frame does.
    int at_right = -1;
    QTimer::singleShot(0, [&] {
      if (QMenu* menu = ActiveMenu()) {
        at_right = TextAtRight(menu);
        menu->close();
      }
    });
    QToolButton* copy = frame_->btnCloneGrid;
    QTest::mouseClick(copy, Qt::LeftButton, {}, QPoint(rtl ? 3 : copy->width() - 3, copy->height() / 2));
    EXPECT_EQ(at_right, int(rtl));
  }
}

TEST_F(GridEventsTest, TitleBordersShowTheSizingCursorAndAGroupsOuterBorderScalesItsColumns) {
  const TRect title = grid_->CellRect(name_, grid_->FixedRows() - 1);
  MoveTo({title.Right, (title.Top + title.Bottom) / 2});
  EXPECT_EQ(Vp()->cursor().shape(), Qt::SplitHCursor);
  MoveTo(Middle(title));
  EXPECT_NE(Vp()->cursor().shape(), Qt::SplitHCursor);

  grid_->GetColObject(name_)->SetColGroupTitle("Item");
  grid_->GetColObject(qty_)->SetColGroupTitle("Item");
  ASSERT_EQ(grid_->FixedRows(), 2);
  auto drag = [&](int Col, int Row, int By) {
    const TRect r = grid_->CellRect(Col, Row);
    const QPoint from(r.Right, (r.Top + r.Bottom) / 2), to(r.Right + By, from.y());
    MoveTo(from);
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  };
  const int width = grid_->GetColWidths(name_);
  drag(name_, 0, 30);  // inside the group's merged title
  EXPECT_EQ(grid_->GetColWidths(name_), width);
  drag(name_, 1, 30);  // on the column's own title
  EXPECT_EQ(grid_->GetColWidths(name_), width + 30);
  // The group's outer border: 150 and 80 pixels share 23 more by their widths.
  ASSERT_EQ(grid_->GetColWidths(name_), 150);
  ASSERT_EQ(grid_->GetColWidths(qty_), 80);
  drag(qty_, 0, 23);
  EXPECT_EQ(grid_->GetColWidths(name_), 165);
  EXPECT_EQ(grid_->GetColWidths(qty_), 88);
  drag(qty_, 0, -46);  // and give them back narrower
  EXPECT_EQ(grid_->GetColWidths(name_), 135);
  EXPECT_EQ(grid_->GetColWidths(qty_), 72);
  // A column outside the group sizes alone on the group's row.
  const int day = grid_->GetColWidths(day_);
  drag(day_, 0, 10);
  EXPECT_EQ(grid_->GetColWidths(day_), day + 10);
  EXPECT_EQ(grid_->GetColWidths(qty_), 72);
}

// Leaving a cell being typed into commits it: for another control that takes the focus and for
// the columns button, which takes none.
TEST_F(GridEventsTest, TextTypedIntoACellIsKeptWhenTheUserTurnsToAnotherControl) {
  std::vector<std::string> changes;
  grid_->OnUserChangeCell = [&](int, int, const std::string&, std::string& value) { changes.push_back(value); };
  // The form's own leave handler reads the cell the user just typed into.
  std::vector<std::string> read_on_exit;
  const auto frames = grid_->OnExit;
  grid_->OnExit = [&](void* Sender) {
    read_on_exit.push_back(grid_->GetCells(grid_->Col(), grid_->Row()));
    if (frames) frames(Sender);
  };
  struct Case {
    const char* what;
    int row;
    std::function<void()> leave;
    std::function<bool()> seen;
  } cases[] = {
      {"another control", 2, [&] { QTest::mouseClick(before_, Qt::LeftButton); }, [&] { return before_->hasFocus(); }},
      {"the columns button", 3, [&] { QTest::mouseClick(frame_->btnSnapColumns, Qt::LeftButton); },
       [&] { return ColumnSnapOf(*grid_).isVisible(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    changes.clear();
    read_on_exit.clear();
    Click(Cell(name_, c.row));
    QTest::keyClicks(widget_, "q");
    ASSERT_TRUE(widget_->EditorMode());
    QTest::keyClicks(widget_->Editor(), "uill");
    c.leave();
    EXPECT_TRUE(c.seen());
    EXPECT_FALSE(widget_->EditorMode());
    EXPECT_EQ(grid_->GetCells(name_, c.row), "quill");
    EXPECT_EQ(changes, (std::vector<std::string>{"quill"}));
    EXPECT_TRUE(grid_->GetRowObject(c.row)->Changed());
    EXPECT_EQ(read_on_exit, (std::vector<std::string>{"quill"}));
  }
  // A sum typed into a number cell is worked out when committed: the leave handler reads the result.
  read_on_exit.clear();
  Click(Cell(qty_, 2));
  QTest::keyClicks(widget_, "4");
  ASSERT_TRUE(widget_->EditorMode());
  QTest::keyClicks(widget_->Editor(), "0+2");
  QTest::mouseClick(before_, Qt::LeftButton);
  EXPECT_EQ(grid_->GetCells(qty_, 2), "42");
  EXPECT_EQ(read_on_exit, (std::vector<std::string>{"42"}));
  grid_->OnExit = frames;
  ColumnSnapOf(*grid_).hide();
}

TEST_F(GridEventsTest, TheOpenEditorPassesDoubleClicksToTheGridAndKeepsAScannersGroupSeparator) {
  TMarluxGridCol* kind = grid_->AddCol("kind", "Kind", 90, dtPickList, false, false);
  for (const char* t : {"cash", "card"}) kind->PickList().Add(t);
  const int kind_col = kind->ColIndex();
  grid_->SetCellsA("kind", 2, "cash");
  std::vector<std::pair<int, int>> double_clicked;
  grid_->OnDblClickCell = [&](TMarluxStringGrid&, TMouseButton, int Col, int Row) {
    double_clicked.emplace_back(Col, Row);
  };
  auto double_click_editor = [&] {
    QLineEdit* e = widget_->Editor();
    QTest::mouseDClick(e, Qt::LeftButton, {}, e->rect().center());
  };

  Click(Cell(note_, 2));
  QTest::keyClicks(widget_, "x");
  ASSERT_TRUE(widget_->EditorMode());
  double_click_editor();
  EXPECT_EQ(double_clicked, (std::vector<std::pair<int, int>>{{note_, 2}}));

  // A pick-list cell: the grid's handler takes the double click and the value stays.
  Click(Cell(kind_col, 2));
  QTest::keyClick(widget_, Qt::Key_F2);
  ASSERT_TRUE(widget_->EditorMode());
  ASSERT_EQ(widget_->Editor()->EditStyle(), esPickList);
  double_click_editor();
  EXPECT_EQ(double_clicked, (std::vector<std::pair<int, int>>{{note_, 2}, {kind_col, 2}}));
  EXPECT_EQ(widget_->Editor()->text().toStdString(), "cash");
  grid_->OnDblClickCell = nullptr;  // without one the double click moves to the next item
  double_click_editor();
  EXPECT_EQ(grid_->GetCells(kind_col, 2), "card");

  // A GS1 barcode read into a cell keeps its group separator.
  Click(Cell(note_, 3));
  QTest::keyClicks(widget_, "0");
  ASSERT_TRUE(widget_->EditorMode());
  QTest::keyClicks(widget_->Editor(), "1");
  QKeyEvent gs(QEvent::KeyPress, Qt::Key_BracketRight, Qt::ControlModifier, QString(QChar(29)));
  QApplication::sendEvent(widget_->Editor(), &gs);
  QTest::keyClicks(widget_->Editor(), "17");
  QTest::keyClick(widget_->Editor(), Qt::Key_Return);
  EXPECT_EQ(grid_->GetCells(note_, 3), "01\x1d" "17");
}

TEST_F(GridEventsTest, PageKeysAndTheFramesMoveButtonsScrollCommitAndReport) {
  grid_->SetRowCount(61);
  for (int r = 5; r <= 60; ++r) grid_->SetCellsA("name", r, "row " + std::to_string(r));
  std::vector<int> selected;
  grid_->OnAfterSelectRow = [&](TMarluxStringGrid&, int Row, TMarluxGridRow*) { selected.push_back(Row); };
  widget_->setFocus();
  QTest::keyClick(widget_, Qt::Key_PageDown);
  EXPECT_GT(grid_->Row(), 4);
  EXPECT_GT(grid_->TopRow, grid_->FixedRows());
  EXPECT_LT(grid_->Row(), grid_->TopRow + grid_->VisibleRowCount());
  QTest::keyClick(widget_, Qt::Key_PageUp);
  EXPECT_EQ(grid_->Row(), 1);
  EXPECT_EQ(grid_->TopRow, grid_->FixedRows());

  // An edit open on the first row goes in before the Next button moves on.
  QTest::keyClicks(widget_, "n");
  QTest::keyClicks(widget_->Editor(), "ib");
  selected.clear();
  QTest::mouseClick(frame_->btnNextRow, Qt::LeftButton);
  EXPECT_EQ(grid_->GetCells(name_, 1), "nib");
  EXPECT_TRUE(grid_->GetRowObject(1)->Changed());
  EXPECT_FALSE(widget_->EditorMode());
  EXPECT_EQ(grid_->Row(), 2);
  QTest::mouseClick(frame_->btnLastRow, Qt::LeftButton);
  EXPECT_EQ(grid_->Row(), 60);
  EXPECT_GE(60, grid_->TopRow);
  EXPECT_LT(60, grid_->TopRow + grid_->VisibleRowCount());
  QTest::mouseClick(frame_->btnPrivRow, Qt::LeftButton);
  QTest::mouseClick(frame_->btnFirstRow, Qt::LeftButton);
  EXPECT_EQ(grid_->Row(), 1);
  EXPECT_EQ(grid_->TopRow, grid_->FixedRows());
  EXPECT_EQ(selected, (std::vector<int>{2, 60, 59, 1}));
}

TEST_F(GridEventsTest, ADateCellsButtonOpensThePicker) {
  Click(Cell(day_, 1));
  QTest::keyClick(widget_, Qt::Key_F2);
  ASSERT_TRUE(widget_->EditorMode());
  TMarluxInplaceEditList* editor = widget_->Editor();
  ASSERT_EQ(editor->EditStyle(), esCustomEditor);
  const QRect button = editor->ButtonRect();
  QTest::mouseClick(editor, Qt::LeftButton, {}, button.center());
  auto* picker = dynamic_cast<TMG_DatePickerEditor*>(editor->ActiveControl());
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->isVisible());
  // A click on a day writes it into the cell at once; a double click closes the picker.
  auto* days = picker->calCalender->findChild<QTableView*>("qt_calendar_calendarview");
  ASSERT_NE(days, nullptr);
  const QDate shown = picker->calCalender->selectedDate();
  QModelIndex twentieth;
  for (int r = 1; r < days->model()->rowCount() && !twentieth.isValid(); ++r)
    for (int c = 0; c < days->model()->columnCount(); ++c)
      if (days->model()->index(r, c).data().toInt() == 20) twentieth = days->model()->index(r, c);
  ASSERT_TRUE(twentieth.isValid());
  EXPECT_EQ(shown, QDate::currentDate());  // an empty cell opens on today and stays empty
  EXPECT_EQ(grid_->GetCells(day_, 1), "");
  const QPoint at = days->visualRect(twentieth).center();
  QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, at);
  const DateParts d = grid_->GetDateCell(day_, 1).Date();
  EXPECT_EQ(QDate(d.year, d.month, d.day), QDate(shown.year(), shown.month(), 20));
  QTest::mouseDClick(days->viewport(), Qt::LeftButton, {}, at);
  QApplication::processEvents();
  EXPECT_FALSE(picker->isVisible());
  if (picker->isVisible()) editor->CloseUp(false);
}

// A time cell's picker writes the halves of the day in the session's language, with the digits
// the grid writes: "ص" and "م" in Arabic, AM and PM in English.
TEST_F(GridEventsTest, ATimeCellsPickerShowsTheHalvesOfTheDayInTheSessionsLanguage) {
  const auto kept = GridProgramOptions().TranslateByTag;
  for (const bool arabic : {true, false}) {
    GridProgramOptions().TranslateByTag = [arabic](int Tag) { return ShippedTermTexts().Text(Tag, arabic); };
    Show(arabic);
    const int at = grid_->AddCol("at", "At", 90, dtTime, false, false)->ColIndex();
    grid_->SetCellsA("at", 1, "13:05:07");
    Click(Cell(at, 1));
    QTest::keyClick(widget_, Qt::Key_F2);
    ASSERT_TRUE(widget_->EditorMode()) << arabic;
    TMarluxInplaceEditList* editor = widget_->Editor();
    ASSERT_EQ(editor->EditStyle(), esCustomEditor) << arabic;
    QTest::mouseClick(editor, Qt::LeftButton, {}, editor->ButtonRect().center());
    auto* picker = dynamic_cast<TMG_TimePickerEditor*>(editor->ActiveControl());
    ASSERT_NE(picker, nullptr) << arabic;
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->TimePicker->text(), arabic ? "01:05:07 م" : "01:05:07 PM");
    EXPECT_EQ(picker->SetButton->text(), arabic ? "تم" : "Done");
    // Each change of the time reaches the cell at once; the set button closes the picker.
    QTest::keyClick(picker->TimePicker, Qt::Key_Up);
    EXPECT_EQ(grid_->GetCellObj(at, 1)->AsTime().Time().hour, 14) << arabic;
    QTest::mouseClick(picker->SetButton, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(picker->isVisible()) << arabic;
    if (picker->isVisible()) editor->CloseUp(false);
  }
  GridProgramOptions().TranslateByTag = kept;
}

TEST_F(GridEventsTest, TheAdvanceInputKnowsTheCellsOldTextAndSpreadsOverTheSameText) {
  TGridAdvanceOptions mask = GridSettings().GridAdvanceOptionsMask;
  GridSettings().GridAdvanceOptionsMask.Include(gaoAdvanceInputMode);
  grid_->AdvanceOptions.Include(gaoAdvanceInputMode);
  grid_->SetCellsA("name", 3, "");
  Click(Cell(name_, 1));
  QTest::keyClick(widget_, Qt::Key_F2);
  ASSERT_TRUE(widget_->EditorMode());
  TMarluxInplaceEditList* editor = widget_->Editor();
  ASSERT_EQ(editor->EditStyle(), esEllipsis);
  QTest::mouseClick(editor, Qt::LeftButton, {}, editor->ButtonRect().center());
  QPointer<TMGAdvanceInput> input = frame_->AdvanceInput_Dialog;
  ASSERT_NE(input, nullptr);
  ASSERT_TRUE(input->isVisible());
  EXPECT_EQ(input->edtTextOldVal->text(), "pen");
  input->edtTextNewVal->setText("nib");
  QTest::mouseClick(input->btnApplySameText, Qt::LeftButton);
  EXPECT_EQ(Column(name_), (std::vector<std::string>{"nib", "ink", "", "nib"}));  // the empty cell stays empty
  QApplication::processEvents();
  EXPECT_TRUE(!input || !input->isVisible());
  GridSettings().GridAdvanceOptionsMask = mask;
}

TEST_F(GridEventsTest, LeavingFullScreenPutsTheFrameBackInItsPlace) {
  auto* layout = qobject_cast<QBoxLayout*>(form_->layout());
  const int index = layout->indexOf(frame_);
  ASSERT_EQ(index, 1);
  bool shown_apart = false;
  QTimer::singleShot(0, [&] {
    shown_apart = frame_->window() != form_.get() && frame_->window()->isVisible();
    frame_->SetFullScreen(false);
  });
  frame_->SetFullScreen(true);
  EXPECT_TRUE(shown_apart);
  EXPECT_EQ(frame_->parentWidget(), form_.get());
  EXPECT_EQ(layout->indexOf(frame_), index);
  EXPECT_EQ(layout->stretch(index), 3);
}

TEST_F(GridEventsTest, TheAdditionalDataWindowHasTheTablesTreeAndTheFieldSearch) {
  Tframe_DataBuilderColsList* chooser = frame_->OpenAddionalData();
  ASSERT_NE(chooser, nullptr);
  TDataBuilderColsView* view = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    for (QWidget* c : w->findChildren<QWidget*>())
      if (auto* v = dynamic_cast<TDataBuilderColsView*>(c); v && v->isVisible()) view = v;
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->tvTreeTables->isVisible());
  TMarluxStringGrid& fields = chooser->grdFields;
  fields.SetRowCount(fields.FixedRows() + 2);
  fields.SetCellsA("FieldCaption", fields.FirstDataRow(), "Name");
  fields.SetCellsA("FieldCaption", fields.FirstDataRow() + 1, "Phone");
  QTest::keyClicks(view->edtFieldsSearch, "pho");
  std::vector<std::string> shown;
  for (int r = fields.FirstDataRow(); r <= fields.LastDataRow(); ++r)
    if (fields.IsRowVisible(r)) shown.push_back(fields.GetCellsA("FieldCaption", r));
  EXPECT_EQ(shown, (std::vector<std::string>{"Phone"}));
  view->window()->close();
}

// A framed grid of bills over the suite's catalogue: its rows refer to clients, so the frame offers
// the additional data of the current row, driven by clicks and keys.
class FieldChooserEventsTest : public test::DynamicGridTest {
 protected:
  void SetUp() override {
    test::DynamicGridTest::SetUp();
    test::FramesApp();
    grid_ = std::make_unique<TMarluxStringGrid>(&owner_, "grdBills");  // a grid on a form: a frame
    grid_->MyConnection = &DB();
    Fill(*grid_, "select Bill_ID as RowID, Client_ID from bill order by Bill_ID");
    form_ = std::make_unique<QWidget>();
    widget_ = new TMarluxGridWidget(*grid_, form_.get());
    (new QVBoxLayout(form_.get()))->addWidget(widget_);
    form_->resize(600, 400);
    form_->show();
    for (int i = 0; i < 3; ++i) {
      QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QApplication::processEvents();
    }
    frame_ = dynamic_cast<TMGParentFrame*>(grid_->ParentFrame);
    ASSERT_NE(frame_, nullptr);
  }
  void TearDown() override {
    form_.reset();
    test::DynamicGridTest::TearDown();
  }
  TestOwner owner_;
  std::unique_ptr<TMarluxStringGrid> grid_;  // outlives the form
  std::unique_ptr<QWidget> form_;
  TMarluxGridWidget* widget_ = nullptr;
  TMGParentFrame* frame_ = nullptr;
};

using TTableNode = Tframe_DataBuilderColsList::TTableTreeNode;
TTableNode* NodeOf(QTreeWidgetItem* Item) { return static_cast<TTableNode*>(Item->data(0, Qt::UserRole).value<void*>()); }

// The tables tree's top item of a catalogue table.
QTreeWidgetItem* TopTable(QTreeWidget* Tree, const std::string& Name) {
  for (int i = 0; i < Tree->topLevelItemCount(); ++i)
    if (NodeOf(Tree->topLevelItem(i))->DataTreeNode->Table->Name() == Name) return Tree->topLevelItem(i);
  return nullptr;
}

TEST_F(FieldChooserEventsTest, TheTablesTreeTheFieldSearchAndTheRowFollowTheUser) {
  auto click_row = [&](int Row) {
    const TRect r = grid_->CellRect(grid_->GetColIndex("Client_ID"), Row);
    QTest::mouseClick(widget_->viewport(), Qt::LeftButton, {}, Middle(r));
  };
  click_row(1);
  ASSERT_TRUE(frame_->btnAddionalData->isVisible());
  QTest::mouseClick(frame_->btnAddionalData, Qt::LeftButton);
  TDataBuilderColsView* view = nullptr;  // a class without its own meta object: found by its type
  for (QWidget* w : form_->findChildren<QWidget*>())
    if (auto* v = dynamic_cast<TDataBuilderColsView*>(w); v && v->isVisible()) view = v;
  ASSERT_NE(view, nullptr);
  QTreeWidget* tree = view->tvTreeTables;
  QTreeWidgetItem* client = TopTable(tree, "client");
  ASSERT_NE(client, nullptr);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(client).center());
  TMarluxStringGrid& fields = view->grdFields->Grid();
  auto shown = [&](int Col) {
    std::vector<std::string> texts;
    for (int r = fields.FirstDataRow(); r <= fields.LastDataRow(); ++r)
      if (fields.IsRowVisible(r)) texts.push_back(fields.GetCells(Col, r));
    return texts;
  };
  const int caption = fields.GetColIndex("FieldCaption"), value = fields.GetColIndex("FieldCurrVal");
  std::vector<std::string> values = shown(value);
  ASSERT_TRUE(Has(values, "Nour"));
  std::string name_caption;
  for (int r = fields.FirstDataRow(); r <= fields.LastDataRow(); ++r)
    if (fields.GetCells(value, r) == "Nour") name_caption = fields.GetCells(caption, r);

  // The field search keeps the captions that hold the text.
  const size_t all = shown(caption).size();
  QTest::keyClicks(view->edtFieldsSearch, QString::fromStdString(name_caption));
  EXPECT_LT(shown(caption).size(), all);
  EXPECT_TRUE(Has(shown(caption), name_caption));
  view->edtFieldsSearch->clear();
  EXPECT_EQ(shown(caption).size(), all);

  // A linked table waits for its first opening, by the arrow key, to list its own links.
  QTreeWidgetItem* account = nullptr;
  for (int i = 0; i < client->childCount(); ++i)
    if (NodeOf(client->child(i))->CalcNestedNodes) account = client->child(i);
  ASSERT_NE(account, nullptr);
  ASSERT_FALSE(NodeOf(account)->Children.empty());
  ASSERT_TRUE(NodeOf(account)->Children.front()->TempNode);
  const Qt::Key open = tree->isRightToLeft() ? Qt::Key_Left : Qt::Key_Right;
  QTest::keyClick(tree, open);  // the client's table, current since its click
  ASSERT_TRUE(client->isExpanded());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(account).center());
  QTest::keyClick(tree, open);
  EXPECT_TRUE(account->isExpanded());
  EXPECT_FALSE(NodeOf(account)->CalcNestedNodes);
  for (int i = 0; i < account->childCount(); ++i) EXPECT_FALSE(NodeOf(account->child(i))->TempNode);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(client).center());

  // Another row of the grid: the window shows its values.
  click_row(2);
  EXPECT_FALSE(Has(shown(value), "Nour"));
  click_row(3);
  EXPECT_TRUE(Has(shown(value), "Nour"));
  // The form closed with the window open takes the window, and what it shows, with it.
  QPointer<QWidget> window = view->window();
  form_.reset();
  EXPECT_TRUE(window.isNull());
}

// The column chooser's new columns, of data from the tables the rows refer to: a table clicked,
// a field's box ticked, another field's caption edited, confirmed.
TEST_F(FieldChooserEventsTest, AFieldTickedInTheColumnEditorBecomesAColumnOfTheGrid) {
  grid_->FocusCell(grid_->GetColIndex("Client_ID"), 1);
  QTest::mouseClick(frame_->btnSnapColumns, Qt::LeftButton);
  TMGColumnSnap& snap = ColumnSnapOf(*grid_);
  ASSERT_TRUE(snap.isVisible());
  ASSERT_TRUE(snap.btnAddCol->isVisible());
  bool confirmed = false;
  QTimer::singleShot(0, [&] {
    auto* editor = dynamic_cast<TMGUserColEditor*>(QApplication::activeModalWidget());
    if (!editor) return;
    QTabBar* tabs = editor->PagesMain->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(TMGUserColEditorModel::pgDynamicData).center());
    for (int i = 0; i < 3; ++i) {  // the page takes its place before the user's next click
      QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QApplication::processEvents();
    }
    QTreeWidget* tree = editor->TreeDynamicFields;
    if (QTreeWidgetItem* client = TopTable(tree, "client"))
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(client).center());
    TMarluxStringGrid& fields = editor->grdDynamicFields->Grid();
    const int select = fields.GetColIndex("FieldSelect"), value = fields.GetColIndex("FieldCurrVal");
    const int caption = fields.GetColIndex("FieldCaption");
    const int ticked = fields.FirstDataRow() + 1;  // the field after the client's name
    // One field by its box, the client's name by a caption of the user's own, which ticks it.
    QWidget* cells = editor->grdDynamicFields->viewport();
    QTest::mouseClick(cells, Qt::LeftButton, {}, Middle(fields.CellRect(select, ticked)));
    for (int r = fields.FirstDataRow(); r <= fields.LastDataRow(); ++r)
      if (fields.GetCells(value, r) == "Nour") {
        QTest::mouseClick(cells, Qt::LeftButton, {}, Middle(fields.CellRect(caption, r)));
        QTest::keyClick(editor->grdDynamicFields, Qt::Key_F2);
        QTest::keySequence(editor->grdDynamicFields->Editor(), QKeySequence::SelectAll);
        QTest::keyClicks(editor->grdDynamicFields->Editor(), "Client name");
        QTest::keyClick(editor->grdDynamicFields->Editor(), Qt::Key_Return);
      }
    confirmed = editor->btnApplyFilter->isEnabled();
    if (confirmed) QTest::mouseClick(editor->btnApplyFilter, Qt::LeftButton);
    else editor->reject();
  });
  QTest::mouseClick(snap.btnAddCol, Qt::LeftButton);
  ASSERT_TRUE(confirmed);
  int added = 0;
  for (int c = 0; c < grid_->ColCount(); ++c) added += dynamic_cast<TMarluxGridDynamicDataCol*>(grid_->GetColObject(c)) != nullptr;
  EXPECT_EQ(added, 2);
  auto* name = dynamic_cast<TMarluxGridDynamicDataCol*>(grid_->ColByTitle("Client name"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->FieldDomain, "client.v_name");
  EXPECT_EQ(grid_->GetCells(name->ColIndex(), 1), "Nour");
}

// A form with the grid on the first page of a tab widget: the busy veil follows the page shown.
TEST(GridOnATabSheet, ThePageChangeShowsAndHidesTheVeil) {
  test::FramesApp();
  TestOwner owner;
  TMarluxStringGrid grid(&owner, "grdPaged");
  grid.SetColCount(1);
  grid.AddCol("name", "Name", 100, dtString, false, false);
  grid.SetRowCount(3);
  QWidget form;
  auto* pages = new QTabWidget(&form);
  (new QVBoxLayout(&form))->addWidget(pages);
  auto* page = new QWidget;
  (new QVBoxLayout(page))->addWidget(new TMarluxGridWidget(grid, page));
  pages->addTab(page, "Items");
  pages->addTab(new QWidget, "Other");
  form.resize(500, 300);
  form.show();
  QApplication::processEvents();
  ASSERT_TRUE(GridsOnTabSheets().Contains(&grid));
  EXPECT_EQ(grid.ParentPageControl, pages);
  auto veiled = [&] {
    for (QWidget* w : form.findChildren<QWidget*>())
      if (dynamic_cast<TMGOverlayFrame*>(w) && w->isVisible()) return true;
    return false;
  };
  grid.SetOverlayParentForm(true);
  EXPECT_TRUE(veiled());
  pages->setCurrentIndex(1);
  EXPECT_FALSE(veiled());
  pages->setCurrentIndex(0);
  EXPECT_TRUE(veiled());
  grid.SetOverlayParentForm(false);
  EXPECT_FALSE(veiled());
}

// Two framed grids on forms of their own: a compare dialog over them outlives the first one's form.
TEST(GridCompareSources, ASideWhoseSourceWentLetsGoOfItAndTimesAreCompared) {
  test::FramesApp();
  TestOwner owner;
  auto make = [&](const char* Name, const char* Time) {
    auto g = std::make_unique<TMarluxStringGrid>(&owner, Name);
    g->SetColCount(1);
    g->AddCol("name", "Name", 100, dtString, false, false);
    g->AddCol("at", "At", 80, dtTime, false, false);
    g->SetRowCount(2);
    g->SetCellsA("name", 1, "pen");
    g->SetCellsA("at", 1, Time);
    return g;
  };
  auto a = make("grdA", "10:30"), b = make("grdB", "09:15");
  auto form_a = std::make_unique<QWidget>(), form_b = std::make_unique<QWidget>();
  for (auto [form, grid] : {std::pair{form_a.get(), a.get()}, std::pair{form_b.get(), b.get()}}) {
    auto* w = new TMarluxGridWidget(*grid, form);
    new QVBoxLayout(form);
    form->layout()->addWidget(w);
    form->show();
  }
  QApplication::processEvents();
  ASSERT_TRUE(FramedGrids().Contains(a.get()) && FramedGrids().Contains(b.get()));
  int steps = 0;
  a->NavNextEvent = [&] { ++steps; };
  TfrmMGCompare::CompareTwoGrids(a.get(), b.get());
  TfrmMGCompare* dialog = TfrmMGCompare::Instance();
  ASSERT_NE(dialog, nullptr);
  TMarluxStringGrid& side_a = dialog->DataFrame1->grdData();
  const int at = side_a.GetColIndex("at");
  EXPECT_EQ(side_a.GetCellObj(at, 1)->IconType(), pngDownRed);  // 10:30 is later than 09:15
  TMarluxStringGrid& side_b = dialog->DataFrame2->grdData();
  EXPECT_EQ(side_b.GetCellObj(side_b.GetColIndex("at"), 1)->IconType(), pngUpGreen);
  QTest::mouseClick(dialog->DataFrame1->btnNextRecord, Qt::LeftButton);
  EXPECT_EQ(steps, 1);

  TMarluxStringGrid* gone = a.get();
  form_a.reset();
  a.reset();
  EXPECT_EQ(dialog->DataFrame1->SourceGrid(), nullptr);
  EXPECT_FALSE(dialog->DataFrame1->btnNextRecord->isVisible());
  dialog->DataFrame1->GoRecord(true);        // the button's work reads nothing freed
  dialog->DataFrame2->LoadFromMenu(gone);    // nor a menu filled before the form went
  EXPECT_EQ(dialog->DataFrame2->SourceGrid(), b.get());
  TfrmMGCompare::Release();
  form_b.reset();
}

}  // namespace
}  // namespace quenda
