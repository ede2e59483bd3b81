/*
 * Drives the grid's in-place list editor with key and mouse events and checks the text it shows,
 * the cell it writes and the list it opens. The fixture builds a grid with a pick-list column 0
 * and a multi-selection column 1, gives it a view that reports an open editor, and puts the editor
 * on a plain host widget. A test fills the column's pick list first, then calls EditCell to move
 * to a cell and have the editor load it, and only then drops the list down. Items added after a
 * cell was loaded show once another cell is loaded.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include "grid/control/forms/inplace_editor.h"
#include "grid/control/forms/tests/forms_app.h"
#include "grid/control/grid_col.h"
#include "grid/control/grid_startup.h"
#include "grid/control/grid_strings.h"
#include "grid/control/string_grid.h"
#include "testsupport/qt_input.h"

namespace quenda {
namespace {

using test::FormsApp;

// The editor open on a grid's cell: the view answers that the editor is open.
class EditorView : public TGridView {
 public:
  bool EditorMode() const override { return open; }
  bool open = true;
};

class InplaceEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    grid_.SetFixedCols(0);
    // The columns are emptied first, so the two added below get the indexes 0 and 1 that the tests
    // use.
    grid_.SetColCount(0);
    grid_.AddCol("kind", "Kind", dtPickList, false, false, "");
    grid_.AddCol("tags", "Tags", dtMultiSelection, false, false, "");
    grid_.SetRowCount(3);
    grid_.Options.Include(goEditing);
    grid_.View = &view_;
    host_.resize(300, 200);
    // The host owns the editor as its Qt parent, so nothing deletes it here. grid_ is declared
    // before host_ and so is destroyed after it: the editor never outlives its grid.
    editor_ = new TMarluxInplaceEditList(grid_, &host_);
    editor_->setGeometry(10, 10, 120, 24);
    host_.show();
  }
  // Members are destroyed in reverse order, view_ before grid_, so the grid must let go of the
  // view first or it would hold a dangling pointer while it is destroyed.
  void TearDown() override { grid_.View = nullptr; }
  void EditCell(int col, int row) {
    grid_.SetCol(col);
    grid_.SetRow(row);
    // Column and row are both set before the editor reloads, so it never loads a half-moved
    // position.
    editor_->UpdateContents();
  }

  // Initialised before host_, since members are constructed in declaration order and Qt aborts
  // when a QWidget is made without a QApplication. SetUp would be too late for that.
  bool app_ = (FormsApp(), true);
  TMarluxStringGrid grid_;
  EditorView view_;
  QWidget host_;
  TMarluxInplaceEditList* editor_ = nullptr;
};

TEST_F(InplaceEditorTest, PickListIsAsHighAsItsRowsPlusFour) {
  TMarluxGridCol* kind = grid_.GetColObject(0);
  for (const char* t : {"cash", "card", "cheque"}) kind->PickList().Add(t);
  EditCell(0, 1);
  EXPECT_EQ(editor_->EditStyle(), esPickList);
  editor_->DropDown();
  ASSERT_TRUE(editor_->ListVisible());
  TPopupListbox* list = editor_->PickList();
  // The row height depends on font and style, so it is measured rather than written as a number.
  int item = list->sizeHintForRow(0);
  EXPECT_EQ(list->height(), 3 * item + 4);
  editor_->CloseUp(false);

  // Three items plus seventeen make twenty, yet the list stops growing at eight rows plus the four
  // pixels.
  for (int i = 0; i < 17; ++i) kind->PickList().Add("more " + std::to_string(i));
  EditCell(0, 2);  // a new cell loads its items again
  editor_->DropDown();
  EXPECT_EQ(editor_->PickList()->height(), 8 * item + 4);
  editor_->CloseUp(false);
}

TEST_F(InplaceEditorTest, PickingAnItemStoresItAndDoubleClickCycles) {
  TMarluxGridCol* kind = grid_.GetColObject(0);
  for (const char* t : {"cash", "card", "cheque"}) kind->PickList().Add(t);
  EditCell(0, 1);
  editor_->DropDown();
  editor_->PickList()->setCurrentRow(1);
  // The key goes to the editor, not to the list: while the list is open, Return accepts the
  // current row, closes the list and writes both the editor's text and the cell.
  QTest::keyClick(editor_, Qt::Key_Return);
  EXPECT_FALSE(editor_->ListVisible());
  EXPECT_EQ(editor_->text().toStdString(), "card");
  EXPECT_EQ(grid_.GetCells(0, 1), "card");

  editor_->PickList()->setCurrentRow(2);  // the last item: a double click goes round to the first
  QTest::mouseDClick(editor_, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(editor_->text().toStdString(), "cash");
}

TEST_F(InplaceEditorTest, ButtonTakesTheArrowAndAPressDraggedIntoTheListPicks) {
  TMarluxGridCol* kind = grid_.GetColObject(0);
  for (const char* t : {"cash", "card", "cheque"}) kind->PickList().Add(t);
  EditCell(0, 1);
  const QPoint button = editor_->ButtonRect().center(), text(5, editor_->height() / 2);
  QTest::mouseMove(editor_, button);
  EXPECT_EQ(editor_->cursor().shape(), Qt::ArrowCursor);
  QTest::mouseMove(editor_, text);
  EXPECT_EQ(editor_->cursor().shape(), Qt::IBeamCursor);
  // Pressed on the button, dragged onto the third item and released there: once the list is
  // open it takes the mouse, so the drag and the release reach it.
  QTest::mousePress(editor_, Qt::LeftButton, {}, button);
  ASSERT_TRUE(editor_->ListVisible());
  TPopupListbox* list = editor_->PickList();
  // Item rectangles are in the coordinates of the list's viewport, so the events below are sent to
  // the viewport and not to the list itself.
  const QPoint item = list->visualItemRect(list->item(2)).center();
  // A move has no button of its own but carries the held left one; the release names the left
  // button and leaves none held.
  testing_qt::MouseAt(list->viewport(), QEvent::MouseMove, item, Qt::NoButton, Qt::LeftButton);
  testing_qt::MouseAt(list->viewport(), QEvent::MouseButtonRelease, item, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(editor_->ListVisible());
  EXPECT_FALSE(editor_->Pressed());  // the button is not left drawn down
  EXPECT_EQ(grid_.GetCells(0, 1), "cheque");
}

TEST_F(InplaceEditorTest, AListCellShowsADropDownButtonBesideItsText) {
  grid_.GetColObject(0)->PickList().Add("cash");
  EditCell(0, 1);
  // Emptied so that no glyph can colour the sampled points.
  editor_->clear();
  const QImage shown = editor_->grab().toImage();
  const QRect button = editor_->ButtonRect();
  const QColor text_area = shown.pixelColor(4, 4);
  // A button face, not an arrow drawn on the text's background.
  EXPECT_NE(shown.pixelColor(button.left() + 2, button.top() + 4), text_area);
  // Two points near opposite corners of the button are compared, away from its middle, so an arrow
  // alone would not pass.
  EXPECT_NE(shown.pixelColor(button.right() - 2, button.bottom() - 4), text_area);
}

TEST_F(InplaceEditorTest, IncrementalSearchRestartsAfterTwoSeconds) {
  TMarluxGridCol* kind = grid_.GetColObject(0);
  for (const char* t : {"apple", "banana", "blue", "lemon"}) kind->PickList().Add(t);
  EditCell(0, 1);
  editor_->DropDown();
  TPopupListbox* list = editor_->PickList();
  qint64 now = 10000;
  // The list's clock is replaced, so the pause between keys is made by changing a number and the
  // test never waits.
  list->Now = [&] { return now; };
  // Both keys fall at the same moment and join into "bl", which passes over "banana" and reaches
  // "blue".
  QTest::keyClicks(list, "bl");
  EXPECT_EQ(list->currentItem()->text().toStdString(), "blue");
  // 2500 ms is past the two-second limit, so the next key starts a new search. Had the old text
  // stayed, "bll" would match nothing and "lemon" would not be reached.
  now += 2500;
  QTest::keyClicks(list, "l");
  EXPECT_EQ(list->SearchText(), "l");
  EXPECT_EQ(list->currentItem()->text().toStdString(), "lemon");
  editor_->CloseUp(false);
}

TEST_F(InplaceEditorTest, CheckListChecksTheCellsItemsIgnoringCase) {
  TMarluxGridCol* tags = grid_.GetColObject(1);
  for (const char* t : {"A", "b", "c"}) tags->PickList().Add(t);
  EditCell(1, 1);
  EXPECT_EQ(editor_->EditStyle(), esMultiSelect);
  // Neither the case nor the space after the comma matters for the match: "a" checks "A" and "B"
  // checks "b".
  editor_->setText("a, B");
  editor_->DropDown();
  TPopupCheckListbox* list = editor_->CheckList();
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(list->item(2)->checkState(), Qt::Unchecked);
  list->item(2)->setCheckState(Qt::Checked);  // each check rewrites the text at once
  // The text is rebuilt from the checked items in list order and in the list's own spelling, so
  // "a, B" with c added becomes "A,b,c" without spaces.
  EXPECT_EQ(editor_->text().toStdString(), "A,b,c");
  EXPECT_EQ(grid_.GetCells(1, 1), "A,b,c");
  // The list's menu: deselect all, invert, select all.
  const QList<QAction*> menu = list->actions();
  ASSERT_EQ(menu.size(), 3);
  EXPECT_EQ(menu[0]->text().toStdString(), "&Select all");
  // Traced by index: entry 1 takes "A,b,c" to nothing, entry 2 turns a lone b into "A,c", and
  // entry 0 checks everything again.
  menu[1]->trigger();
  EXPECT_EQ(editor_->text().toStdString(), "");
  list->item(1)->setCheckState(Qt::Checked);
  menu[2]->trigger();
  EXPECT_EQ(editor_->text().toStdString(), "A,c");
  menu[0]->trigger();
  EXPECT_EQ(editor_->text().toStdString(), "A,b,c");
  editor_->CloseUp(true);
}

TEST_F(InplaceEditorTest, EllipsisOpensTheAdvanceInputOnCtrlEnter) {
  int asked = 0;
  grid_.AddCol("note", "Note", dtString, false, false, "");
  grid_.AdvanceOptions.Include(gaoAdvanceInputMode);
  GridSettings().GridAdvanceOptionsMask.Include(gaoAdvanceInputMode);
  grid_.OnAdvanceInputClick = [&](TMarluxStringGrid&, TMarluxGridCol*, TMarluxGridRow*, bool&) { ++asked; };
  EditCell(2, 1);
  // This is a plain string column without a list; with the advance input option set in both the
  // grid and the shared mask, it gets the ellipsis style.
  EXPECT_EQ(editor_->EditStyle(), esEllipsis);
  QTest::keyClick(editor_, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(editor_->text().toStdString(), "");  // no line break typed
  // The settings are shared and outlive this test, so the flag is taken out again before later
  // tests build their grids.
  GridSettings().GridAdvanceOptionsMask.Exclude(gaoAdvanceInputMode);
}

}  // namespace
}  // namespace quenda
