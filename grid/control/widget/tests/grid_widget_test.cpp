#include "grid/control/widget/grid_widget.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/db/dataset.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_colors.h"
#include "grid/control/grid_extension.h"
#include "grid/control/grid_startup.h"
#include "grid/control/merge_cells.h"
#include "grid/control/calc_cols.h"
#include "grid/control/forms/icons.h"
#include "grid/control/forms/inplace_editor.h"
#include "grid/control/grid_bitmap.h"
#include "grid/control/grid_icons.h"
#include "grid/control/paint/qimage_canvas.h"
#include "grid/control/forms/value_edits.h"
#include "testsupport/qt_app.h"

namespace quenda {
namespace {

QApplication& WidgetApp() { return testing_qt::TestApp<QApplication>(); }

QRgb Rgb(TColor c) {
  TColor v = ColorToRGB(c);
  return qRgb(ColorRed(v), ColorGreen(v), ColorBlue(v));
}

int Count(const QImage& image, const TRect& r, const std::function<bool(QRgb)>& match) {
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) n += match(image.pixel(x, y));
  return n;
}

void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QMouseEvent e(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, mods);
  QApplication::sendEvent(target, &e);
}

QPoint Middle(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

class GridWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WidgetApp();
    ASSERT_TRUE(dir_.isValid());
    GridSettings().GridPicturesFolder = dir_.path().toStdString();
    QImage green(40, 20, QImage::Format_RGB32);
    green.fill(QColor(0, 200, 0));
    ASSERT_TRUE(green.save(dir_.filePath("leaf.png")));

    TClientDataSet ds;
    ds.CreateDataSet({{"name", TFieldType::String}, {"qty", TFieldType::Integer}, {"pic", TFieldType::String}});
    ds.AppendRecord({Variant("pen"), Variant(3), Variant("leaf.png")});
    ds.AppendRecord({Variant("ink bottle"), Variant(12), Variant("")});
    ds.AppendRecord({Variant("paper"), Variant(500), Variant("")});
    grid_.InitAndFillDataTable(ds, true, false, false, false);
    TMarluxGridCol* pic = grid_.ColByName("pic");
    pic->SetDataType(dtPic);
    pic->ChangeColHeightByColWidth = false;
  }
  void TearDown() override { GridSettings().GridPicturesFolder.clear(); }

  QTemporaryDir dir_;
  TMarluxStringGrid grid_;
};

// A captioned frame whose text value is its edit's text.
class RateFrame : public TMarluxFrame {
 public:
  explicit RateFrame(QWidget* Parent) : TMarluxFrame(Parent), edit_(new QLineEdit(this)) { edit_->setObjectName("edt"); }
  std::string TXTValue() override { return edit_->text().toStdString(); }
  void Type(const char* text) {
    edit_->setText(text);
    Changed();
  }

 private:
  QLineEdit* edit_;
};

TEST(GridExpressionBoxes, AFrameOfTheFormFeedsTheExpressionAndItsChangesRecalculate) {
  WidgetApp();
  QWidget form;
  auto* rate = new RateFrame(&form);
  rate->setObjectName("edtRate");
  rate->Type("2");
  TMarluxStringGrid grid;
  grid.SetFixedCols(0);
  grid.SetColCount(0);
  grid.AddCol("Price", "Price", dtFloat, false, false, "");
  grid.SetRowCount(3);
  grid.SetCells(0, 1, "10");
  grid.SetCells(0, 2, "2.5");
  TMarluxGridWidget widget(grid, &form);
  TMarluxGridExpressionCol* total = grid.AddExperCol("Total", "Total", "\"Price\" * \"_BOX_edtRate\"");
  const auto totals = [&] { return std::vector<double>{grid.GetFloatCell(total->ColIndex(), 1), grid.GetFloatCell(total->ColIndex(), 2)}; };
  EXPECT_EQ(totals(), (std::vector<double>{20, 5}));
  rate->Type("3");
  EXPECT_EQ(totals(), (std::vector<double>{30, 7.5}));
  total->SetExper("\"Price\" * \"_BOX_edtNowhere\"");  // no such frame: a missing name
  total->RefreshAllValues();
  EXPECT_EQ(totals(), (std::vector<double>{0, 0}));
  total->SetExper("\"Price\" * `_BOX_edtRate`");
  delete rate;  // a frame that goes reads empty
  total->RefreshAllValues();
  EXPECT_EQ(totals(), (std::vector<double>{0, 0}));
}

TEST_F(GridWidgetTest, TheRenderedPictureShowsTheFilledCells) {
  TMarluxGridWidget widget(grid_);
  widget.resize(420, 200);
  widget.show();
  grid_.GetCellObj(grid_.GetColIndex("qty"), 2)->SetColor(clRed);
  QString file = dir_.filePath("grid.png");
  ASSERT_TRUE(widget.RenderToImage().save(file));
  QImage image(file);
  ASSERT_FALSE(image.isNull());

  // The coloured cell, the texts and the picture show where the grid puts them.
  TRect red = grid_.CellRect(grid_.GetColIndex("qty"), 2);
  EXPECT_GT(Count(image, red, [](QRgb p) { return p == Rgb(RGBColor(0xF4511E)); }), red.Width() * red.Height() / 2);
  for (int row = 1; row <= 3; ++row) {
    TRect name = grid_.CellRect(grid_.GetColIndex("name"), row);
    EXPECT_GT(Count(image, name, [](QRgb p) { return qGray(p) < 110; }), 10) << "row " << row;
  }
  TRect title = grid_.CellRect(grid_.GetColIndex("name"), 0);
  EXPECT_GT(Count(image, title, [](QRgb p) { return qGray(p) < 110; }), 10);
  TRect picture = grid_.CellRect(grid_.GetColIndex("pic"), 1);
  EXPECT_GT(Count(image, picture, [](QRgb p) { return qGreen(p) > 150 && qRed(p) < 60 && qBlue(p) < 60; }), 200);
  TRect empty = grid_.CellRect(grid_.GetColIndex("pic"), 2);
  EXPECT_EQ(Count(image, empty, [](QRgb p) { return qGray(p) < 110; }), 0);
}

TEST_F(GridWidgetTest, TheGridsQuestionsAreAskedInAMessageBoxWhereTheHostGivesNone) {
  TMarluxGridWidget widget(grid_);
  widget.show();
  struct Case {
    int buttons;
    QMessageBox::StandardButton pressed;
    int answer;
  } cases[] = {{2, QMessageBox::No, mrNo}, {2, QMessageBox::Yes, mrYes}, {3, QMessageBox::Cancel, mrCancel}};
  for (const Case& c : cases) {
    std::vector<std::string> seen;
    QTimer poll;  // answers the box once it is up, as the user would
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      for (QAbstractButton* b : box->buttons()) seen.push_back(b->text().toStdString());
      box->button(c.pressed)->click();
    });
    poll.start(5);
    EXPECT_EQ(TMGGlobalProcs::message_disp(TMsgDlgType::mtConfirmation, c.buttons, true, "Replace 3 cells?"), c.answer);
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.buttons));
  }
}

TEST_F(GridWidgetTest, ClicksAndKeysMoveTheCurrentCell) {
  TMarluxGridWidget widget(grid_);
  widget.resize(420, 200);
  widget.show();
  std::vector<int> reported, columns;
  grid_.OnAfterSelectRow = [&](TMarluxStringGrid&, int ARow, TMarluxGridRow*) { reported.push_back(ARow); };
  grid_.OnAfterSelectCol = [&](TMarluxStringGrid&, int ACol, TMarluxGridCol*) { columns.push_back(ACol); };
  TRect cell = grid_.CellRect(grid_.GetColIndex("qty"), 3);
  QPointF at(cell.Left + 3, cell.Top + 3);
  QMouseEvent press(QEvent::MouseButtonPress, at, widget.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget.viewport(), &press);  // a scroll area gets its mouse through the viewport
  EXPECT_EQ(grid_.Row(), 3);
  EXPECT_EQ(grid_.Col(), grid_.GetColIndex("qty"));
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(&widget, &up);
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  QApplication::sendEvent(&widget, &left);
  EXPECT_EQ(grid_.Row(), 2);
  EXPECT_EQ(grid_.Col(), grid_.GetColIndex("name"));
  EXPECT_EQ(reported, (std::vector<int>{3, 2}));
  EXPECT_EQ(columns, (std::vector<int>{grid_.GetColIndex("qty"), grid_.GetColIndex("name")}));
}

// A Shift selection stretched by the keys reports the row it ends on once, when Shift goes up;
// the mouse reports each cell it enters with the one it left.
TEST_F(GridWidgetTest, AShiftSelectionReportsItsRowWhenShiftIsReleased) {
  TMarluxGridWidget widget(grid_);
  widget.resize(420, 200);
  widget.show();
  grid_.FocusCell(grid_.GetColIndex("qty"), 1);
  std::vector<int> reported;
  grid_.OnAfterSelectRow = [&](TMarluxStringGrid&, int ARow, TMarluxGridRow*) { reported.push_back(ARow); };
  for (int i = 0; i < 2; ++i) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
    QApplication::sendEvent(&widget, &down);
  }
  EXPECT_EQ(grid_.Row(), 3);
  EXPECT_TRUE(reported.empty());
  QKeyEvent shift_up(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
  QApplication::sendEvent(&widget, &shift_up);
  EXPECT_EQ(reported, (std::vector<int>{3}));
  // Shift let go where the grid did not hear it: the next plain key ends the selection.
  QKeyEvent shift_down(QEvent::KeyPress, Qt::Key_Up, Qt::ShiftModifier);
  QApplication::sendEvent(&widget, &shift_down);
  QKeyEvent plain_up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(&widget, &plain_up);
  EXPECT_EQ(grid_.Row(), 1);
  EXPECT_EQ(reported, (std::vector<int>{3, 2, 1}));

  std::vector<std::array<int, 4>> entered;
  grid_.OnMouseOverCell = [&](TMarluxStringGrid&, int c, int r, int lc, int lr) { entered.push_back({c, r, lc, lr}); };
  const int qty = grid_.GetColIndex("qty"), name = grid_.GetColIndex("name");
  for (auto [col, row] : {std::pair{name, 1}, std::pair{qty, 2}}) {
    const TRect r = grid_.CellRect(col, row);
    const QPointF at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    QMouseEvent move(QEvent::MouseMove, at, widget.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget.viewport(), &move);
  }
  ASSERT_EQ(entered.size(), 2u);
  EXPECT_EQ(entered[1], (std::array<int, 4>{qty, 2, name, 1}));
}


// A small editable grid on screen: a row-number column, then code, name and qty.
class GridInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WidgetApp();
    grid_.Options.Include(goEditing);  // before the first write, which decides the edit mode
    grid_.SetFixedCols(0);
    grid_.SetColCount(0);
    grid_.AddRowNumCell();
    for (const char* name : {"code", "name", "qty"}) grid_.AddCol(name, name, dtString, false, false, "");
    grid_.SetRowCount(5);
    widget_ = std::make_unique<TMarluxGridWidget>(grid_);
    widget_->resize(500, 220);
    widget_->show();
    code_ = grid_.GetColIndex("code");
    name_ = grid_.GetColIndex("name");
    qty_ = grid_.GetColIndex("qty");
  }
  void TearDown() override { widget_.reset(); }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(widget_.get(), key, mods); }
  void Go(int col, int row) {
    grid_.SetCol(col);
    grid_.SetRow(row);
  }

  TMarluxStringGrid grid_;
  std::unique_ptr<TMarluxGridWidget> widget_;
  int code_ = 0, name_ = 0, qty_ = 0;
};

TEST_F(GridInputTest, EnterWrapsToTheNextRowOnlyWhenTheWrapCellIsFilled) {
  grid_.KeyEvents.DefualtCol = code_;
  Go(qty_, 1);
  Key(Qt::Key_Return);  // the row's code is empty: stays on the row, at the wrap column
  EXPECT_EQ(grid_.Row(), 1);
  EXPECT_EQ(grid_.Col(), code_);
  grid_.SetCells(code_, 1, "A1");
  Go(qty_, 1);
  Key(Qt::Key_Return);
  EXPECT_EQ(grid_.Row(), 2);
  EXPECT_EQ(grid_.Col(), code_);
  Key(Qt::Key_Return);  // inside a row Enter moves to the next column
  EXPECT_EQ(grid_.Col(), name_);
}

TEST_F(GridInputTest, TypingOpensTheEditorAndEnterCommits) {
  Go(name_, 2);
  QTest::keyClicks(widget_.get(), "p");
  ASSERT_TRUE(widget_->EditorMode());
  QTest::keyClicks(widget_->Editor(), "en");
  QTest::keyClick(widget_->Editor(), Qt::Key_Return);
  EXPECT_FALSE(widget_->EditorMode());
  EXPECT_EQ(grid_.GetCells(name_, 2), "pen");
  EXPECT_EQ(grid_.Col(), qty_);
}

// A program's display write shows at once where the user looks: the open editor on that cell
// takes the new text (one on another cell keeps its own), Redraw paints the cell now while
// Repaint waits for the next paint, and the cell's screen rectangle follows the window.
TEST_F(GridInputTest, AProgramsWriteReachesTheOpenEditorAndRedrawPaintsAtOnce) {
  grid_.SetVirtualData(true);
  grid_.SetCells(name_, 2, "ink");
  grid_.SetCells(name_, 3, "pen");
  Go(name_, 2);
  Key(Qt::Key_F2);
  ASSERT_TRUE(widget_->EditorMode());
  ASSERT_EQ(widget_->Editor()->text(), "ink");
  grid_.GetCellObj(name_, 3)->SetDisplayValue("paper");
  EXPECT_EQ(widget_->Editor()->text(), "ink");
  grid_.GetCellObj(name_, 2)->SetDisplayValue("ink bottle");
  EXPECT_EQ(widget_->Editor()->text(), "ink bottle");
  EXPECT_EQ(grid_.GetCells(name_, 2), "ink bottle");
  Key(Qt::Key_Escape);

  struct PaintLog : QObject {
    std::vector<QRect> rects;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent*>(e)->rect());
      return false;
    }
  } log;
  std::vector<QRect>& painted = log.rects;
  widget_->viewport()->installEventFilter(&log);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(widget_.get()));
  QApplication::processEvents();
  painted.clear();
  TMarluxGridCell* cell = grid_.GetCellObj(qty_, 3);
  const TRect r = cell->GetCellRectClient();
  cell->Redraw();
  ASSERT_EQ(painted.size(), 1u);
  EXPECT_TRUE(painted[0].contains(QRect(r.Left, r.Top, r.Width(), r.Height())));
  painted.clear();
  grid_.BeginUpdate();
  cell->Redraw();  // the open update paints nothing
  grid_.EndUpdate();
  EXPECT_TRUE(painted.empty());
  QApplication::processEvents();
  painted.clear();
  cell->Repaint();
  EXPECT_TRUE(painted.empty());
  QApplication::processEvents();
  EXPECT_FALSE(painted.empty());
  widget_->viewport()->removeEventFilter(&log);

  for (QPoint at : {QPoint(40, 30), QPoint(140, 90)}) {
    widget_->move(at);
    const QPoint origin = widget_->viewport()->mapToGlobal(QPoint(r.Left, r.Top));
    const TRect screen = cell->GetCellRectScreen();
    EXPECT_EQ(QRect(screen.Left, screen.Top, screen.Width(), screen.Height()),
              QRect(origin, QSize(r.Width(), r.Height())));
  }
}

// With Enter kept on the cell the editor stays open and shows what the commit stored: a typed
// sum as its result, a text a handler corrected as corrected.
TEST_F(GridInputTest, AnEditorLeftOpenByEnterShowsTheCommittedValue) {
  grid_.GetColObject(qty_)->SetDataType(dtFloat);
  grid_.KeyEvents.NextColOnKeyEnter = false;
  grid_.OnUserChangeCell = [](int, int, const std::string&, std::string& value) {
    if (value == "pen") value = "PEN";
  };
  struct Case {
    int col;
    const char* typed;
    const char* shown;
  } cases[] = {{qty_, "2+3", "5"}, {name_, "pen", "PEN"}};
  grid_.SetCells(name_, 1, "ink");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Go(c.col, 1);
    Key(Qt::Key_F2);
    ASSERT_TRUE(widget_->EditorMode());
    QTest::keyClicks(widget_->Editor(), c.typed);
    QTest::keyClick(widget_->Editor(), Qt::Key_Return);
    ASSERT_TRUE(widget_->EditorMode());
    EXPECT_EQ(grid_.GetCells(c.col, 1), c.shown);
    EXPECT_EQ(widget_->Editor()->text().toStdString(), c.shown);
    widget_->HideEditor();
  }
}

// A read-only grid opens its editor on a key or F2 but takes no typing: the cell keeps its text,
// Enter commits nothing as the user's, and a pick-list cell shows no drop-down button.
TEST_F(GridInputTest, AReadOnlyGridTakesNoTyping) {
  grid_.GetColObject(code_)->SetDataType(dtPickList);
  grid_.SetCells(name_, 2, "ink");
  grid_.SetCells(code_, 2, "A1");
  grid_.SetChanged(false);
  grid_.SetReadOnly(true);
  int user_changes = 0;
  grid_.OnAfterUserCellChanged = [&](int, int, const std::string&, const std::string&) { ++user_changes; };
  struct Case {
    int col;
    std::function<void()> open;
    const char* kept;
  } cases[] = {
      {name_, [&] { QTest::keyClicks(widget_.get(), "p"); }, "ink"},
      {name_, [&] { Key(Qt::Key_F2); }, "ink"},
      {code_, [&] { QTest::keyClicks(widget_.get(), "B"); }, "A1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    Go(c.col, 2);
    c.open();
    ASSERT_TRUE(widget_->EditorMode());
    EXPECT_TRUE(widget_->Editor()->isReadOnly());
    EXPECT_EQ(widget_->Editor()->EditStyle(), esSimple);
    QTest::keyClicks(widget_->Editor(), "en");
    QTest::keyClick(widget_->Editor(), Qt::Key_Backspace);
    EXPECT_EQ(widget_->Editor()->text().toStdString(), c.kept);
    QTest::keyClick(widget_->Editor(), Qt::Key_Return);
    EXPECT_EQ(grid_.GetCells(c.col, 2), c.kept);
  }
  EXPECT_EQ(user_changes, 0);
  EXPECT_FALSE(grid_.Changed());
}

// A row number wider than its column widens the column to the number's width and 5 more, so
// that it shows whole.
TEST(GridRowNumbers, ANumberWiderThanItsColumnWidensIt) {
  WidgetApp();
  TMarluxStringGrid grid;
  grid.SetFixedCols(0);
  grid.SetColCount(0);
  grid.RowNumWidth = 12;  // room for one digit
  grid.AddRowNumCell();
  grid.AddCol("name", "Name", 100, dtString, false, false);
  grid.SetRowCount(13);
  TMarluxGridWidget widget(grid);
  widget.resize(300, 400);
  widget.show();
  const int numbers = grid.RowNumCol();
  widget.RenderToImage();
  EXPECT_GT(grid.RowNumWidth, 12);
  EXPECT_EQ(grid.GetColWidths(numbers), grid.RowNumWidth);
  widget.RenderToImage();
  for (int r : {9, 10, 12}) EXPECT_FALSE(grid.IsTextCut(numbers, r)) << r;
}

TEST_F(GridInputTest, TheProgramsSwitchesHoldTheColumnsAndTheRowBoxes) {
  auto drag_over_whole_rows = [&] {
    grid_.UnSelectAllRows();
    auto send = [&](QEvent::Type type, int col, int row, Qt::MouseButton b, Qt::MouseButtons bs) {
      const TRect r = grid_.CellRect(col, row);
      const QPointF at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
      QMouseEvent e(type, at, widget_->viewport()->mapToGlobal(at), b, bs, Qt::NoModifier);
      QApplication::sendEvent(widget_->viewport(), &e);
    };
    send(QEvent::MouseButtonPress, code_, 1, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, qty_, 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, qty_, 2, Qt::LeftButton, Qt::NoButton);
    return grid_.SelectedRows().Count();
  };
  for (int r = 1; r <= 4; ++r) grid_.SetCells(code_, r, "c" + std::to_string(r));
  EXPECT_EQ(drag_over_whole_rows(), 2);  // a drag over every column picks the rows
  GridSettings().GridRowCheckSelectEnabled = false;
  EXPECT_EQ(drag_over_whole_rows(), 0);
  GridSettings().GridRowCheckSelectEnabled = true;

  GridSettings().GridColCountEnabled = false;
  grid_.SetColCount(9);
  EXPECT_EQ(grid_.ColCount(), 4);
  GridSettings().GridColCountEnabled = true;
  grid_.SetColCount(9);
  EXPECT_EQ(grid_.ColCount(), 9);
}

TEST_F(GridInputTest, CtrlEnterAndCtrlPlusSeekDifferentAndEqualValues) {
  for (int r = 1; r <= 4; ++r) grid_.SetCells(name_, r, r == 3 ? "ink" : "pen");
  Go(name_, 1);
  Key(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(grid_.Row(), 3);
  EXPECT_EQ(grid_.Col(), name_);  // no move to the next column
  Go(name_, 1);
  Key(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(grid_.Row(), 2);
  Key(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(grid_.Row(), 4);
  Key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(grid_.Row(), 1);
}

TEST_F(GridInputTest, DownOnTheLastRowAppendsOnlyAfterAFilledRow) {
  Go(name_, 4);
  Key(Qt::Key_Down);
  EXPECT_EQ(grid_.RowCount(), 5);  // not allowed
  grid_.KeyEvents.AddOnKeyDown = true;
  Key(Qt::Key_Down);
  EXPECT_EQ(grid_.RowCount(), 5);  // the row is empty
  grid_.SetCells(name_, 4, "pen");
  Key(Qt::Key_Down);
  EXPECT_EQ(grid_.RowCount(), 6);
  EXPECT_EQ(grid_.Row(), 5);
  EXPECT_TRUE(widget_->EditorMode());
}

// A host that sends Enter to the next row, and the grid's own next-row move, append on the last
// row as the Down key does: only after a filled row, and the row goes again when left empty.
TEST_F(GridInputTest, NextRowOnTheLastRowAppendsAsTheDownKeyDoes) {
  grid_.KeyEvents.AddOnKeyDown = true;
  grid_.OnKeyEnterPressed = [](TMarluxStringGrid&, int, int, uint16_t&, TGridKeyEnterDoEvent& event) {
    event = keDoNextRow;
  };
  Go(name_, 3);
  Key(Qt::Key_Return);
  EXPECT_EQ(grid_.Row(), 4);
  Key(Qt::Key_Return);
  EXPECT_EQ(grid_.RowCount(), 5);  // the last row is empty
  grid_.NextRow(true);
  EXPECT_EQ(grid_.RowCount(), 5);
  grid_.SetCells(name_, 4, "pen");
  grid_.NextRow(true);
  ASSERT_EQ(grid_.RowCount(), 6);
  EXPECT_EQ(grid_.Row(), 5);
  EXPECT_FALSE(widget_->EditorMode());
  Key(Qt::Key_Up);  // leaving the appended row empty takes it away
  EXPECT_EQ(grid_.RowCount(), 5);
  EXPECT_EQ(grid_.Row(), 4);
  Key(Qt::Key_Return);
  ASSERT_EQ(grid_.RowCount(), 6);
  EXPECT_EQ(grid_.Row(), 5);
}

TEST_F(GridInputTest, DeleteEmptiesTheSelectedCellsOrDeletesTheRow) {
  for (int r = 1; r <= 4; ++r) grid_.SetCells(name_, r, "n" + std::to_string(r));
  grid_.SelectionList().StartMouseSelection(name_, 1);
  grid_.SelectionList().ExtendMouseSelection(name_, 2);
  grid_.SelectionList().EndMouseSelection(name_, 2);
  Go(name_, 1);
  QTest::keyRelease(widget_.get(), Qt::Key_Delete);
  EXPECT_EQ(grid_.GetCells(name_, 1), "");
  EXPECT_EQ(grid_.GetCells(name_, 2), "");
  EXPECT_EQ(grid_.RowCount(), 5);
  grid_.KeyEvents.DeleteOnKeyDelete = true;
  Go(name_, 2);
  Key(Qt::Key_Down);  // a plain move drops the cell selection
  EXPECT_EQ(grid_.SelectionList().Count(), 0);
  QTest::keyRelease(widget_.get(), Qt::Key_Delete);
  EXPECT_EQ(grid_.RowCount(), 4);
  EXPECT_EQ(grid_.GetCells(name_, 3), "n4");
}

TEST_F(GridInputTest, CtrlSpaceTogglesTheCurrentRowOnceUnderEitherOption) {
  struct Case {
    bool multi_select, select_on_ctrl;
    int selected;
  } cases[] = {{true, false, 1}, {false, true, 1}, {true, true, 1}, {false, false, 0}};
  grid_.SetCells(name_, 2, "pen");
  int reported = 0;  // the host hears of each change of the selected rows once
  grid_.OnSelectedRowsChanged = [&](TMarluxStringGrid&) { ++reported; };
  for (const Case& c : cases) {
    grid_.UnSelectAllRows();
    grid_.AllowMultiSelect = c.multi_select;
    grid_.KeyEvents.SelectRowOnCtrl = c.select_on_ctrl;
    Go(name_, 2);
    reported = 0;
    Key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(grid_.SelectedRows().Count(), c.selected) << c.multi_select << c.select_on_ctrl;
    EXPECT_EQ(reported, c.selected);
    EXPECT_FALSE(widget_->EditorMode());
    EXPECT_EQ(grid_.GetCells(name_, 2), "pen");  // no blank typed into the cell
  }
}

TEST_F(GridInputTest, NoFocusedRowTintWithTheNoColourValue) {
  for (int r = 1; r <= 4; ++r) grid_.SetCells(name_, r, "");
  Go(name_, 2);
  auto current_cell_colour = [&] {
    QImage image = widget_->RenderToImage();
    TRect r = grid_.CellRect(code_, 2);
    return image.pixel(r.Left + 2, r.Top + 2);
  };
  auto other_row_colour = [&] {
    QImage image = widget_->RenderToImage();
    TRect r = grid_.CellRect(code_, 4);
    return image.pixel(r.Left + 2, r.Top + 2);
  };
  grid_.UseOneColorForRows = true;
  EXPECT_NE(current_cell_colour(), other_row_colour());  // the default tints the current row
  grid_.FoucsedRowColor = clNone;
  EXPECT_EQ(current_cell_colour(), other_row_colour());
}

// A cell coloured dark by the program shows its text light; a hovered cell takes the hover
// colour, its row and column a darker tone of it.
TEST_F(GridInputTest, CellColoursKeepTheirTextReadableAndHoverMarksTheCell) {
  Go(name_, 1);
  grid_.SetCells(name_, 3, "WWWWWW");
  grid_.GetCellObj(name_, 3)->SetColor(0x800000);  // navy
  const TRect cell = grid_.CellRect(name_, 3);
  QImage image = widget_->RenderToImage();
  auto shade = [&](int min, int max) {
    return Count(image, cell, [&](QRgb p) { return qGray(p) >= min && qGray(p) <= max; });
  };
  EXPECT_GT(shade(200, 255), 20);  // the text, light on the dark cell
  EXPECT_EQ(shade(0, 10), 0);

  const TGridAdvanceOptions saved = GridSettings().GridAdvanceOptionsMask;
  GridSettings().GridAdvanceOptionsMask.Include(gaoHotHoverSelection);
  grid_.SetHotHoverSelection(true);
  ASSERT_TRUE(grid_.HotHoverSelection);
  SendMouse(widget_->viewport(), QEvent::MouseMove, Middle(grid_.CellRect(qty_, 2)), Qt::NoButton, Qt::NoButton);
  image = widget_->RenderToImage();
  auto colour_at = [&](int col, int row) {
    const TRect r = grid_.CellRect(col, row);
    return image.pixel(r.Left + 2, r.Top + 2);
  };
  EXPECT_EQ(colour_at(qty_, 2), qRgb(145, 200, 255));
  EXPECT_EQ(colour_at(code_, 2), Rgb(DarkenColor(0xFFC891, 90)));
  EXPECT_EQ(colour_at(qty_, 4), Rgb(DarkenColor(0xFFC891, 90)));
  grid_.SetHotHoverSelection(false);
  GridSettings().GridAdvanceOptionsMask = saved;
}

TEST_F(GridInputTest, TheMouseOverACellTakesTheCellsCursor) {
  grid_.SetCells(name_, 2, "link");
  grid_.GetCellObj(name_, 2)->SetCursor(crHandPoint);
  QWidget* vp = widget_->viewport();
  auto shape_over = [&](int col, int row) {
    SendMouse(vp, QEvent::MouseMove, Middle(grid_.CellRect(col, row)), Qt::NoButton, Qt::NoButton);
    return vp->cursor().shape();
  };
  EXPECT_EQ(shape_over(name_, 2), Qt::PointingHandCursor);
  EXPECT_EQ(shape_over(name_, 2), Qt::PointingHandCursor);  // a move inside the cell keeps it
  EXPECT_EQ(shape_over(qty_, 2), Qt::ArrowCursor);
  shape_over(name_, 2);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(widget_.get(), &leave);
  EXPECT_EQ(vp->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(GridInputTest, FixedColourForAllPaintsTheDataCellsAsTheHeader) {
  for (int r = 1; r <= 4; ++r) grid_.SetCells(name_, r, "");
  Go(name_, 1);
  auto colour_at = [&](int col, int row) {
    QImage image = widget_->RenderToImage();
    TRect r = grid_.CellRect(col, row);
    return image.pixel(r.Left + 2, r.Top + 2);
  };
  const QRgb header = colour_at(code_, 0);
  EXPECT_NE(colour_at(code_, 3), header);
  grid_.UseFixedColorForAll = true;
  EXPECT_EQ(colour_at(code_, 3), header);
  EXPECT_EQ(colour_at(qty_, 4), header);
}

// A grid on screen paints by the application's visual style: rows alternate the blue greys
// #ECEFF1 and #CFD8DC, and fixed cells take the colour of the application's buttons.
TEST_F(GridInputTest, GridsOnScreenPaintByTheApplicationsStyle) {
  ASSERT_TRUE(GridVisualStyle().Active);
  Go(code_, 4);
  const QImage image = widget_->RenderToImage();
  const auto colour_at = [&](int col, int row) {
    const TRect r = grid_.CellRect(col, row);
    return image.pixel(r.Left + 2, r.Top + 2);
  };
  EXPECT_EQ(colour_at(qty_, 1), qRgb(0xEC, 0xEF, 0xF1));
  EXPECT_EQ(colour_at(qty_, 2), qRgb(0xCF, 0xD8, 0xDC));
  EXPECT_EQ(colour_at(qty_, 0), QApplication::palette().color(QPalette::Button).rgb());
}

// A one-line second text at the bottom right that is wider than its cell shows its end, cut at
// the cell's edges, and sits on the cell's bottom by its font's own height: a text of heavy
// letters and then dots shows as many dots as dots alone, and far less ink than dots and then
// letters; nothing of it reaches the cell before it.
TEST_F(GridInputTest, AOneLineSecondTextShowsItsEndCutAtItsCellOnTheCellsBottom) {
  grid_.SecoundTextFont.Size = 20;
  TMarluxGridCol* name = grid_.GetColObject(name_);
  name->SecondTextPos = stpBottomRight;
  grid_.SetColWidths(name_, 120);
  const std::string dots(30, '.'), letters(8, 'W');
  const std::string texts[] = {letters + dots, dots, dots + letters};
  for (int r = 1; r <= 3; ++r) {
    grid_.SetRowHeights(r, 60);
    grid_.GetCellObj(name_, r)->SetSecondText(texts[r - 1]);
  }
  ASSERT_FALSE(name->SecoundTextWarped());
  Go(code_, 4);
  const QImage image = widget_->RenderToImage();
  const auto ink = [&](const TRect& r) {
    return Count(image, r, [](QRgb p) { return qGray(p) < 170; });
  };
  const auto inside = [&](int col, int row) {
    const TRect r = grid_.CellRect(col, row);
    return TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  };
  const int end_of_letters = ink(inside(name_, 1)), only_dots = ink(inside(name_, 2)),
            letters_at_end = ink(inside(name_, 3));
  EXPECT_GT(only_dots, 0);
  EXPECT_NEAR(end_of_letters, only_dots, only_dots / 4 + 2);
  EXPECT_GT(letters_at_end, 3 * only_dots);
  EXPECT_EQ(ink(inside(code_, 1)), 0);

  // The dots stand on the text's baseline: the cell's bottom less the font's height, plus its ascent.
  const QFontMetrics metrics(GridQFont(grid_.SecoundTextFont));
  const TRect cell = grid_.CellRect(name_, 2);
  int lowest = -1;
  for (int y = cell.Top; y < cell.Bottom; ++y)
    if (ink({cell.Left + 1, y, cell.Right - 1, y + 1}) > 0) lowest = y;
  const int baseline = cell.Bottom - metrics.height() + metrics.ascent();
  EXPECT_GE(lowest, baseline - 4);
  EXPECT_LE(lowest, baseline + 1);
}

// A progress bar has corners rounded by 2 pixels: the corner pixel keeps the cell's colour where
// the bar's outline runs along its edges.
TEST_F(GridInputTest, AProgressBarHasRoundedCorners) {
  TMarluxGridCol* qty = grid_.GetColObject(qty_);
  qty->SetDataType(dtFloat);
  qty->ShowProgress = true;
  qty->ProgressValueSource = cpsCurrentCellValue;
  qty->ProgressMaxValue = 100;
  grid_.SetCells(qty_, 2, "50");
  Go(code_, 4);
  const QImage image = widget_->RenderToImage();
  const TRect r = grid_.CellRect(qty_, 2);
  const QRgb outline = Rgb(GridColorToRGB(gcBlue, true));
  EXPECT_EQ(image.pixel(r.Left + 3, r.Top), outline);
  EXPECT_EQ(image.pixel(r.Left, r.Top + 3), outline);
  EXPECT_NE(image.pixel(r.Left, r.Top), outline);
  EXPECT_NE(image.pixel(r.Left, r.Bottom - 1), outline);
  const int bar_right = r.Left + r.Width() / 2 - 1;
  EXPECT_EQ(image.pixel(bar_right, r.Top + 3), outline);
  EXPECT_NE(image.pixel(bar_right, r.Top), outline);
}

TEST_F(GridInputTest, TheInsertKeyTakesTheRowObjectTheHostGives) {
  grid_.KeyEvents.InsertOnKeyInsert = true;
  grid_.SetCells(code_, 2, "B");
  bool allow = true;
  int asked = 0;
  grid_.OnBeforeInsertRow = [&](TMarluxStringGrid& g, int, TMarluxGridRow*& RowObj, TGridRowInsertMode Mode,
                                bool& AllowInsert) {
    ++asked;
    EXPECT_EQ(Mode, irmKeyInsert);
    AllowInsert = allow;
    RowObj = new TMarluxGridRow(&g, 0);
    RowObj->ID = 77;
  };
  Go(code_, 2);
  Key(Qt::Key_Insert);
  EXPECT_EQ(grid_.RowCount(), 6);
  EXPECT_EQ(grid_.GetRowObject(2)->ID, 77);
  EXPECT_EQ(grid_.GetRowObject(2)->Row(), 2);
  EXPECT_EQ(grid_.GetCells(code_, 3), "B");
  allow = false;  // refused: nothing changes, the offered object is not kept
  Key(Qt::Key_Insert);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(grid_.RowCount(), 6);
  EXPECT_EQ(grid_.GetRowObject(2)->ID, 77);
}

// The dots of a cut text stand where the text is cut, inside the cell: at its left in a
// right-to-left grid, at its right otherwise, a narrow cell included.
TEST_F(GridInputTest, TheDotsOfACutTextStayInsideTheCellAtItsEnd) {
  auto dots = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90; };
  for (bool rtl : {true, false})
    for (int width : {14, 60}) {
      grid_.RightToLeft = rtl;
      grid_.GetColObject(code_)->SetWidth(width);
      grid_.SetCells(code_, 2, "WWWWWWWWWWWWWWWW");
      Go(qty_, 1);
      QImage image = widget_->RenderToImage();
      const TRect r = grid_.CellRect(code_, 2);
      const int mid = (r.Left + r.Right) / 2;
      SCOPED_TRACE(testing::Message() << "rtl " << rtl << " width " << width);
      EXPECT_GT(Count(image, r, dots), 0);
      // Nothing beyond the cell's sides, nothing in the half where the text starts.
      EXPECT_EQ(Count(image, {r.Left - 8, r.Top, r.Left, r.Bottom}, dots), 0);
      EXPECT_EQ(Count(image, {r.Right + 1, r.Top, r.Right + 8, r.Bottom}, dots), 0);
      if (width > 40) {
        const TRect start = rtl ? TRect{mid, r.Top, r.Right, r.Bottom} : TRect{r.Left, r.Top, mid, r.Bottom};
        EXPECT_EQ(Count(image, start, dots), 0);
      }
    }
}

TEST_F(GridInputTest, FixedColourForAllLeavesChildRowsWithoutText) {
  for (int r = 1; r <= 4; ++r) grid_.SetCells(code_, r, "WWWW");
  TMarluxGridRow* parent = grid_.GetRowObject(2);
  grid_.GetRowObject(3)->SetParentRow(parent);
  grid_.GetRowObject(4)->SetParentRow(parent);
  parent->ExpendChilds();
  Go(name_, 1);
  auto text_pixels = [&](int row) {
    QImage image = widget_->RenderToImage();
    TRect r = grid_.CellRect(code_, row);
    // Inside the child frame's lines; text starts at the left, so the right end shows the background.
    const QRgb back = image.pixel(r.Right - 4, r.Top + 4);
    return Count(image, {r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3}, [&](QRgb p) { return p != back; });
  };
  EXPECT_GT(text_pixels(3), 0);
  grid_.UseFixedColorForAll = true;
  EXPECT_GT(text_pixels(2), 0);  // the parent keeps its text
  EXPECT_EQ(text_pixels(3), 0);
  EXPECT_EQ(text_pixels(4), 0);
}



// A multi-state cell shows its column's icon for its state.
TEST(GridPaintTest, AMultiStateCellShowsItsColumnsIcons) {
  WidgetApp();
  RegisterGridIcons();
  TMarluxStringGrid grid;
  grid.SetFixedCols(0);
  grid.SetColCount(0);
  TMarluxGridCol* a = grid.AddCol("a", "a", dtMultiState, false, false, "");
  TMarluxGridCol* b = grid.AddCol("b", "b", dtMultiState, false, false, "");
  grid.SetRowCount(3);
  b->MultiStateOkIcon = pngDelete;  // the cancel icon every column starts with
  grid.SetCells(0, 1, a->MultiStateStrings().Strings(msCancel));
  grid.SetCells(1, 1, b->MultiStateStrings().Strings(msOk));
  grid.SetCells(0, 2, a->MultiStateStrings().Strings(msOk));
  TMarluxGridWidget widget(grid);
  widget.resize(300, 150);
  widget.show();
  grid.DrawGreenSelectedCell = false;
  grid.FocusCell(0, 2);
  QImage image = widget.RenderToImage();
  auto icon = [&](int col, int row) {
    TRect r = grid.CellRect(col, row);
    int x = r.Left + (r.Width() - 24) / 2, y = r.Top + (r.Height() - 24) / 2;
    return image.copy(x, y, 24, 24);
  };
  const QImage cancel = icon(0, 1);
  std::set<QRgb> colours;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) colours.insert(cancel.pixel(x, y));
  ASSERT_GT(colours.size(), 2u);  // an icon is drawn
  EXPECT_EQ(cancel, icon(1, 1));
  EXPECT_NE(cancel, icon(0, 2));
  GridIconSource() = nullptr;
}

// A Boolean cell shows the picture the host gives for its value, centred.
TEST(GridPaintTest, TheHostMayGiveABooleanCellItsPicture) {
  WidgetApp();
  TMarluxStringGrid grid;
  grid.SetFixedCols(0);
  grid.SetColCount(0);
  TMarluxGridCol* done = grid.AddCol("done", "done", dtBoolean, false, false, "");
  grid.AddCol("name", "name", dtString, false, false, "");
  grid.SetRowCount(3);
  grid.SetCells(0, 1, done->BooleanTrueText);
  grid.SetCells(0, 2, done->BooleanFalseText);
  TGridBitmap blue{10, 10, std::vector<uint32_t>(100, 0xFF0000FFu)};
  std::vector<bool> asked;
  grid.OnDrawBooleanCell = [&](TMarluxStringGrid&, int, int, bool AValue, const TGridBitmap*& ABitmap) {
    asked.push_back(AValue);
    if (AValue) ABitmap = &blue;
  };
  grid.DrawGreenSelectedCell = false;
  TMarluxGridWidget widget(grid);
  widget.resize(300, 150);
  widget.show();
  grid.FocusCell(1, 2);
  QImage image = widget.RenderToImage();
  auto is_blue = [](QRgb p) { return p == qRgb(0, 0, 255); };
  const TRect r = grid.CellRect(0, 1);
  const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  EXPECT_EQ(Count(image, r, is_blue), 100);
  EXPECT_EQ(Count(image, {cx - 5, cy - 5, cx + 5, cy + 5}, is_blue), 100);
  EXPECT_EQ(Count(image, grid.CellRect(0, 2), is_blue), 0);
  EXPECT_EQ(asked, (std::vector<bool>{true, false}));
}

TEST(GridMouseTest, DraggingTheFillHandleFillsTheSeries) {
  WidgetApp();
  struct Owner : TGridOwner {} owner;
  TMarluxStringGrid grid(&owner);
  grid.Options.Include(goEditing);
  grid.SetFixedCols(0);
  grid.SetColCount(0);
  grid.AddCol("code", "code", dtString, false, false, "");
  grid.AddCol("name", "name", dtString, false, false, "");
  grid.SetRowCount(6);
  grid.SetCells(0, 1, "A009");
  grid.AdvanceOptions.Include(gaoSerilizerRect);
  TGridAdvanceOptions saved = GridSettings().GridAdvanceOptionsMask;
  GridSettings().GridAdvanceOptionsMask.Include(gaoSerilizerRect);
  {
    TMarluxGridWidget widget(grid);
    widget.resize(400, 250);
    widget.show();
    grid.FocusCell(0, 1);
    widget.RenderToImage();  // draws the selection frame with its handle
    ASSERT_TRUE(grid.SerializerRect()->Visible);
    const TRect& handle = grid.SerializerRect()->MouseRect();
    QWidget* vp = widget.viewport();
    // Over the handle the cursor shows two overlapping squares, its hot spot in the middle.
    SendMouse(vp, QEvent::MouseMove, Middle(handle), Qt::NoButton, Qt::NoButton);
    const QImage cursor = vp->cursor().pixmap().toImage();
    ASSERT_EQ(cursor.size(), QSize(12, 12));
    EXPECT_EQ(vp->cursor().hotSpot(), QPoint(6, 6));
    struct Point {
      int x, y;
      bool black;
    };
    for (const Point& p : {Point{2, 9, true}, Point{9, 2, true}, Point{6, 6, true}, Point{2, 2, false},
                           Point{9, 9, false}})
      EXPECT_EQ(cursor.pixelColor(p.x, p.y).alpha() > 0, p.black) << p.x << "," << p.y;
    std::vector<std::pair<int, int>> left;  // the cells the host hears the user leave
    grid.OnAfterSelectCell = [&](TMarluxStringGrid&, int OldCol, int OldRow) { left.emplace_back(OldCol, OldRow); };
    SendMouse(vp, QEvent::MouseButtonPress, Middle(handle), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(grid.SerializerRectDown);
    for (int row = 2; row <= 4; ++row)
      SendMouse(vp, QEvent::MouseMove, Middle(grid.CellRect(0, row)), Qt::NoButton, Qt::LeftButton);
    SendMouse(vp, QEvent::MouseButtonRelease, Middle(grid.CellRect(0, 4)), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(grid.GetCells(0, 2), "A010");
    EXPECT_EQ(grid.GetCells(0, 4), "A012");
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_EQ(left, (std::vector<std::pair<int, int>>{{0, 1}}));  // moved to the last filled cell as a move does
    grid.OnAfterSelectCell = nullptr;

    // A right click inside a selection of several cells keeps it and the current cell.
    grid.SelectionList().Clear();
    SendMouse(vp, QEvent::MouseButtonPress, Middle(grid.CellRect(1, 1)), Qt::LeftButton, Qt::LeftButton);
    SendMouse(vp, QEvent::MouseMove, Middle(grid.CellRect(1, 3)), Qt::NoButton, Qt::LeftButton);
    SendMouse(vp, QEvent::MouseButtonRelease, Middle(grid.CellRect(1, 3)), Qt::LeftButton, Qt::NoButton);
    int selected = grid.SelectionList().Count();
    EXPECT_EQ(selected, 3);
    int row = grid.Row();
    SendMouse(vp, QEvent::MouseButtonPress, Middle(grid.CellRect(1, 2)), Qt::RightButton, Qt::RightButton);
    SendMouse(vp, QEvent::MouseButtonRelease, Middle(grid.CellRect(1, 2)), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(grid.SelectionList().Count(), selected);
    EXPECT_EQ(grid.Row(), row);
  }
  GridSettings().GridAdvanceOptionsMask = saved;
}


// Rows picked by dragging over their numbers: the row the drag ends on becomes current as a move
// makes it, and the host hears of it.
TEST_F(GridInputTest, DraggingOverTheRowNumbersEndsOnTheLastRowAsAMove) {
  for (int r = 1; r <= 4; ++r) grid_.SetCells(name_, r, "item " + std::to_string(r));
  Go(name_, 2);
  std::vector<int> reported;
  grid_.OnAfterSelectRow = [&](TMarluxStringGrid&, int ARow, TMarluxGridRow*) { reported.push_back(ARow); };
  QWidget* vp = widget_->viewport();
  const int numbers = grid_.RowNumCol();
  SendMouse(vp, QEvent::MouseButtonPress, Middle(grid_.CellRect(numbers, 1)), Qt::LeftButton, Qt::LeftButton);
  SendMouse(vp, QEvent::MouseMove, Middle(grid_.CellRect(numbers, 3)), Qt::NoButton, Qt::LeftButton);
  SendMouse(vp, QEvent::MouseButtonRelease, Middle(grid_.CellRect(numbers, 3)), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(grid_.Row(), 3);
  EXPECT_EQ(reported, (std::vector<int>{3}));
  grid_.OnAfterSelectRow = nullptr;
}

// A selection dragged onto the titles scrolls back to the rows above, as one dragged below the
// last row shown scrolls on; the release stops it.
TEST_F(GridInputTest, ADragSelectionScrollsTowardsTheEdgeItReaches) {
  grid_.SetRowCount(60);
  for (int r = 1; r < 60; ++r) grid_.SetCells(code_, r, std::to_string(r));
  QWidget* vp = widget_->viewport();
  struct Case {
    const char* what;
    int top;
    std::function<QPoint()> to;
    bool up;
  } cases[] = {
      {"onto the titles", 30, [&] { return Middle(grid_.CellRect(name_, 0)); }, true},
      {"below the rows", 1, [&] { return QPoint(Middle(grid_.CellRect(name_, 1)).x(), vp->height() + 10); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    grid_.TopRow = c.top;
    const QPoint from = Middle(grid_.CellRect(name_, c.top + 2));
    SendMouse(vp, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    SendMouse(vp, QEvent::MouseMove, c.to(), Qt::NoButton, Qt::LeftButton);
    QTest::qWait(300);
    EXPECT_TRUE(c.up ? grid_.TopRow < c.top : grid_.TopRow > c.top) << grid_.TopRow;
    SendMouse(vp, QEvent::MouseButtonRelease, c.to(), Qt::LeftButton, Qt::NoButton);
    const int stopped = grid_.TopRow;
    QTest::qWait(150);
    EXPECT_EQ(grid_.TopRow, stopped);
  }
  // A grid whose rows all show does not scroll them away.
  grid_.SetRowCount(4);
  grid_.TopRow = grid_.FixedRows();
  SendMouse(vp, QEvent::MouseButtonPress, Middle(grid_.CellRect(name_, 1)), Qt::LeftButton, Qt::LeftButton);
  SendMouse(vp, QEvent::MouseMove, QPoint(Middle(grid_.CellRect(name_, 1)).x(), vp->height() - 2), Qt::NoButton,
            Qt::LeftButton);
  QTest::qWait(200);
  EXPECT_EQ(grid_.TopRow, grid_.FixedRows());
  SendMouse(vp, QEvent::MouseButtonRelease, Middle(grid_.CellRect(name_, 1)), Qt::LeftButton, Qt::NoButton);
}

TEST_F(GridWidgetTest, ClosingTheWindowDuringAFillWaitsForItsEnd) {
  QWidget window;
  auto* widget = new TMarluxGridWidget(grid_, &window);
  window.resize(420, 200);
  window.show();
  ASSERT_TRUE(window.isVisible());
  TClientDataSet ds;
  ds.CreateDataSet({{"name", TFieldType::String}});
  for (int i = 0; i < 20; ++i) ds.AppendRecord({Variant("row " + std::to_string(i))});
  bool asked = false, open_during_fill = false;
  grid_.OnFillRow = [&](TMarluxStringGrid&, TMarluxGridRow*) {
    if (asked) return;
    asked = true;
    window.close();
    open_during_fill = window.isVisible();
  };
  grid_.FillFromDataTable(ds);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(open_during_fill);
  EXPECT_FALSE(window.isVisible());  // the end of the fill closed it
  (void)widget;
}

// Coming back to the grid's form from another form of the program reports the current row
// again and tells the program-wide listeners (the replace dialog) which grid the user is on.
TEST_F(GridWidgetTest, ActivatingTheFormTellsTheListenersAndReportsTheRowAfterAnotherForm) {
  QWidget form, other;
  auto* widget = new TMarluxGridWidget(grid_, &form);
  form.resize(420, 200);
  other.resize(200, 100);
  form.show();
  other.show();
  grid_.FocusCell(1, 2);
  std::vector<std::pair<TMarluxStringGrid*, TGridCoord>> heard;
  int key = 0;
  TMarluxStringGrid::RegisterClassSelectEvent(&key, [&](TMarluxStringGrid& g, int c, int r) {
    heard.push_back({&g, {c, r}});
  });
  int reported = 0;
  grid_.OnAfterSelectRow = [&](TMarluxStringGrid&, int ARow, TMarluxGridRow*) {
    EXPECT_EQ(ARow, 2);
    ++reported;
  };
  QApplication::setActiveWindow(&form);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].first, &grid_);
  EXPECT_EQ(heard[0].second.X, 1);
  EXPECT_EQ(heard[0].second.Y, 2);
  EXPECT_EQ(reported, 1);
  QApplication::setActiveWindow(&other);
  QApplication::setActiveWindow(&form);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(reported, 2);  // back from another form of ours
  widget->setEnabled(false);
  QApplication::setActiveWindow(&other);
  QApplication::setActiveWindow(&form);
  EXPECT_EQ(heard.size(), 2u);  // a grid that cannot take the focus is not offered
  TMarluxStringGrid::UnRegisterClassSelectEvent(&key);
}

}  // namespace
}  // namespace quenda

namespace quenda {
namespace {

// A right-to-left grid on screen, as an Arabic session shows it: the row numbers, a text and a
// number column.
class RightToLeftWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WidgetApp();
    grid_.RightToLeft = true;
    grid_.DrawGreenSelectedCell = false;  // only texts are dark
    grid_.SetFixedCols(0);
    grid_.SetColCount(0);
    grid_.AddRowNumCell();
    grid_.AddCol("name", "Name", 120, dtString, false, false);
    grid_.AddCol("amount", "Amount", 110, dtFloat, false, false);
    grid_.SetRowCount(4);
    const char* names[] = {"pen", "قلم", "paper"};
    const char* amounts[] = {"-100.25", "12345.75", "7.25"};
    for (int r = 1; r <= 3; ++r) {
      grid_.SetCellsA("name", r, names[r - 1]);
      grid_.SetCellsA("amount", r, amounts[r - 1]);
    }
    widget_ = std::make_unique<TMarluxGridWidget>(grid_);
    widget_->resize(420, 200);
    widget_->show();
    name_ = grid_.GetColIndex("name");
    amount_ = grid_.GetColIndex("amount");
  }
  // The leftmost and rightmost columns of dark pixels inside a rectangle (-1 without any).
  static std::pair<int, int> DarkSpan(const QImage& image, const TRect& r) {
    int left = -1, right = -1;
    for (int x = r.Left; x < r.Right; ++x)
      for (int y = r.Top; y < r.Bottom; ++y)
        if (qGray(image.pixel(x, y)) < 110) {
          if (left < 0) left = x;
          right = x;
          break;
        }
    return {left, right};
  }

  TMarluxStringGrid grid_;
  std::unique_ptr<TMarluxGridWidget> widget_;
  int name_ = 0, amount_ = 0;
};

TEST_F(RightToLeftWidgetTest, ColumnsRunFromTheRightEdgeAndArrowKeysMoveAsDrawn) {
  EXPECT_EQ(widget_->layoutDirection(), Qt::RightToLeft);
  TRect number = grid_.CellRect(grid_.RowNumCol(), 1), name = grid_.CellRect(name_, 1),
        amount = grid_.CellRect(amount_, 1);
  EXPECT_EQ(number.Right, widget_->viewport()->width());
  EXPECT_LT(name.Right, number.Left);
  EXPECT_LT(amount.Right, name.Left);
  // A click finds the cell drawn under it.
  QPointF at(name.Left + 5, name.Top + 5);
  QMouseEvent press(QEvent::MouseButtonPress, at, widget_->viewport()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget_->viewport(), &press);
  ASSERT_EQ(grid_.Col(), name_);
  QTest::keyClick(widget_.get(), Qt::Key_Left);
  EXPECT_EQ(grid_.Col(), amount_);  // the column to the left on screen
  QTest::keyClick(widget_.get(), Qt::Key_Right);
  EXPECT_EQ(grid_.Col(), name_);
}

// Cells stand centred, as the grid's alignment starts, until their column names a side: the
// side texts are read from (left) or end at (right), mirrored with the grid; a number keeps its
// minus in front of the digits.
TEST_F(RightToLeftWidgetTest, CellsAreCentredUntilTheirColumnNamesASide) {
  EXPECT_EQ(grid_.ColsAlignment, taCenter);
  enum Side { kCentre, kRight, kLeft };
  struct Case {
    const char* what;
    TGridTextAlignment name_align, amount_align;
    Side name_side, amount_side;
  } cases[] = {
      {"grid's alignment", gtaParent, gtaParent, kCentre, kCentre},
      {"read from the start", gtaLeft, gtaLeft, kRight, kRight},
      {"to the end", gtaRight, gtaRight, kLeft, kLeft},
  };
  // The text stands at the cell's middle, or nearer one edge than the other.
  auto at = [](std::pair<int, int> span, const TRect& cell, Side side) {
    const int left_room = span.first - cell.Left, right_room = cell.Right - span.second;
    if (side == kCentre) return std::abs(left_room - right_room) <= 3;
    return side == kRight ? right_room < left_room - 3 : left_room < right_room - 3;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    grid_.GetColObject(name_)->TextAlign = c.name_align;
    grid_.GetColObject(amount_)->TextAlign = c.amount_align;
    const QImage image = widget_->RenderToImage();
    for (int r = 1; r <= 3; ++r) {
      const TRect name = grid_.CellRect(name_, r), amount = grid_.CellRect(amount_, r);
      EXPECT_TRUE(at(DarkSpan(image, name), name, c.name_side)) << "row " << r;
      EXPECT_TRUE(at(DarkSpan(image, amount), amount, c.amount_side)) << "row " << r;
    }
    // "-100.25": the first dark column from the left is the minus, a thin dash, not a tall digit.
    const TRect cell = grid_.CellRect(amount_, 1);
    int first = DarkSpan(image, cell).first, top = cell.Bottom, bottom = cell.Top;
    for (int y = cell.Top; y < cell.Bottom; ++y)
      if (qGray(image.pixel(first, y)) < 110) top = std::min(top, y), bottom = std::max(bottom, y);
    EXPECT_LE(bottom - top, 3);
  }
}

// Whatever draws a number in a right-to-left grid (the current row in bold under a set
// alignment, a merged cell, the host's own drawing), its minus stays before the digits.
TEST_F(RightToLeftWidgetTest, EveryWayOfDrawingANumberKeepsItsSignInFront) {
  // The first dark column from the left of the cell belongs to a thin dash, not to a tall digit.
  auto sign_first = [this](const TRect& Cell) {
    const QImage image = widget_->RenderToImage();
    const int first = DarkSpan(image, Cell).first;
    if (first < 0) return false;
    int top = Cell.Bottom, bottom = Cell.Top;
    for (int y = Cell.Top; y < Cell.Bottom; ++y)
      if (qGray(image.pixel(first, y)) < 110) top = std::min(top, y), bottom = std::max(bottom, y);
    return bottom - top <= 3;
  };
  grid_.SetCellsA("name", 2, "-837.16");
  struct Case {
    const char* what;
    std::function<TRect()> arrange;
  } cases[] = {
      {"current row, set alignment",
       [&] {
         grid_.GetColObject(amount_)->TextAlign = gtaLeft;
         grid_.FocusCell(amount_, 1);
         return grid_.CellRect(amount_, 1);
       }},
      {"text column", [&] { return grid_.CellRect(name_, 2); }},
      {"merged cell",
       [&] {
         TMarluxMergeCells* merged = grid_.MergeCells(name_, name_, 2, 3);
         merged->Text = "-837.16";
         return grid_.CellsRect(name_, 2, name_, 3);
       }},
      {"host drawing",
       [&] {
         grid_.OnDrawCell = [](TMarluxStringGrid&, TGridCanvas&, int, int, const TRect&) {};
         return grid_.CellRect(amount_, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(sign_first(c.arrange()));
  }
}

// The views of a host frame are grids of their own in the same window; they update while the
// frame's grid does and leave the window's caption to it.
TEST(GridWaitCaption, OnlyTheFramesGridAnimatesTheWindowCaption) {
  WidgetApp();
  struct Owner : TGridOwner {} owner;
  QWidget form;
  form.setWindowTitle("Bills");
  TMarluxStringGrid data(&owner, "data"), pivot(&owner, "pivot");
  pivot.ParentFrameClass.clear();
  new TMarluxGridWidget(data, &form);
  new TMarluxGridWidget(pivot, &form);
  auto& ext = dynamic_cast<exMarluxStringGrid1&>(data.EGrid());
  data.BeginUpdate();
  ext.CaptionTick();
  EXPECT_EQ(form.windowTitle(), "      . Bills");
  pivot.BeginUpdate();
  data.EndUpdate();
  pivot.EndUpdate();
  EXPECT_EQ(form.windowTitle(), "Bills");
}

// Code that knows a form but not its grids asks the first grid tied to a background query there.
TEST(GridParentForm, TheFormsFirstQueryGridAnswersWhetherItWorks) {
  WidgetApp();
  QWidget form, other;
  TMarluxStringGrid first, second, elsewhere;
  new TMarluxGridWidget(first, &form);
  new TMarluxGridWidget(second, &form);
  new TMarluxGridWidget(elsewhere, &other);
  for (TMarluxStringGrid* g : {&first, &second, &elsewhere}) g->SetConnectedThread("fill");
  ASSERT_NE(second.ParentForm, nullptr);
  first.BeginUpdate();
  EXPECT_TRUE(TMarluxStringGrid::IsUpdateingByParentForm(second.ParentForm));
  EXPECT_FALSE(TMarluxStringGrid::IsUpdateingByParentForm(elsewhere.ParentForm));
  first.EndUpdate();
  EXPECT_FALSE(TMarluxStringGrid::IsUpdateingByParentForm(second.ParentForm));
  for (TMarluxStringGrid* g : {&first, &second, &elsewhere}) g->SetConnectedThread("");
}

// The dots run by themselves while the grid works: the form was painted before and nothing
// paints the grid meanwhile.
TEST(GridWaitCaption, TheDotsRunEveryHalfSecondUntilTheWorkEnds) {
  WidgetApp();
  struct Owner : TGridOwner {} owner;
  QWidget form;
  form.setWindowTitle("Bills");
  TMarluxStringGrid data(&owner, "data");
  new TMarluxGridWidget(data, &form);
  form.show();
  QTest::qWait(20);
  data.BeginUpdate();
  QTest::qWait(1100);
  EXPECT_EQ(form.windowTitle(), "     .. Bills");
  data.EndUpdate();
  EXPECT_EQ(form.windowTitle(), "Bills");
}

// A form's members go in either order: a grid that goes leaves its widget showing an empty grid
// (its editor closed), and a widget that goes leaves nothing of its own in the grid.
TEST(GridWidgetLifetime, AWidgetAndItsGridMayGoInEitherOrder) {
  WidgetApp();
  struct Owner : TGridOwner {} owner;
  auto make_grid = [&] {
    auto grid = std::make_unique<TMarluxStringGrid>(&owner, "grdLines");
    grid->Options.Include(goEditing);
    grid->SetCells(1, 1, "pen");
    return grid;
  };
  {
    QWidget form;
    form.setWindowTitle("Bills");
    auto grid = make_grid();
    auto* widget = new TMarluxGridWidget(*grid, &form);
    form.show();
    grid->FocusCell(1, 1);
    widget->ShowEditor();
    ASSERT_TRUE(widget->EditorMode());
    TMarluxStringGrid* gone = grid.get();
    grid.reset();
    EXPECT_NE(&widget->Grid(), gone);
    EXPECT_FALSE(widget->EditorMode());
    widget->RenderToImage();
    QTest::keyClick(widget, Qt::Key_Down);
    QTest::keyClicks(widget, "x");
  }
  {
    QWidget form;
    form.setWindowTitle("Bills");
    auto grid = make_grid();
    auto* widget = new TMarluxGridWidget(*grid, &form);
    form.show();
    auto& ext = dynamic_cast<exMarluxStringGrid1&>(grid->EGrid());
    grid->BeginUpdate();  // the form's caption shows the wait
    ext.CaptionTick();
    const QString waiting = form.windowTitle();
    ASSERT_NE(waiting, "Bills");
    delete widget;
    EXPECT_EQ(grid->View, nullptr);
    ext.CaptionTick();
    grid->EndUpdate();  // the grid reaches no form through the widget that went
    EXPECT_EQ(form.windowTitle(), waiting);
  }
}

}  // namespace
}  // namespace quenda
