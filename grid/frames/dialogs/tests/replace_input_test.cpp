/*
 * Replacing values down a column is checked at two levels: the plain functions that change a grid,
 * and the dialog and popup that call them. AdvanceReplaceWalk takes number codes, which the dialog
 * derives from its list positions, and returns how many cells it counted or changed. The replace
 * dialog is a single shared instance that follows the selected cell of whichever grid reports one,
 * so each test that opens it deletes it at the end. The advance input popup instead belongs to the
 * caller's pointer and is reused while that is set. MessageRecorder answers the questions, so no
 * test waits for a user.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSizeGrip>
#include <QTest>

#include "grid/control/forms/value_edits.h"
#include "grid/control/forms/tests/english_session.h"
#include "grid/control/grid_col.h"
#include "grid/control/grid_row.h"
#include "grid/frames/dialogs/advance_input.h"
#include "grid/frames/dialogs/advance_replace.h"
#include "grid/frames/dialogs/tests/dialogs_fixture.h"

namespace quenda {
namespace {

using test::ColumnTexts;
using test::MakeDialogGrid;

// Takes a column index, where 1 is the first data column. The codes are, in order, the range of
// rows, the change and the condition, and 0 means all rows, replace and no condition. With
// count_only the cells stay as they are and only the number of matches is returned.
int Walk(TMarluxStringGrid& g, int col, bool count_only, TAdvanceReplaceCodes codes, const std::string& cond,
         const std::string& value, bool empty_rows = false) {
  return AdvanceReplaceWalk(g, *g.GetColObject(col), count_only, empty_rows, codes, cond, value);
}

TEST(AdvanceReplace, NumberConditionsAndChanges) {
  auto g = MakeDialogGrid({{"N", dtFloat}}, {{"9"}, {"10"}, {"11"}});
  struct Case {
    int list_index, count;
  } conditions[] = {{4, 2}, {6, 1}, {5, 2}, {7, 1}, {2, 1}, {3, 2}, {0, 3}};  // >=, >, <=, <, =, <>, none
  // The walk needs codes and not list positions, hence the conversion. The cells 9, 10 and 11 are
  // compared with 10 as numbers: position 4 (>=) finds 10 and 11 and gives 2. Compared as text,
  // "9" would also count as greater than "10".
  for (const Case& c : conditions)
    EXPECT_EQ(Walk(*g, 1, true, {0, 0, ReplaceNumConditionCode(c.list_index)}, "10", ""), c.count) << c.list_index;

  // Positions 3 and 4 change by a percentage: 200 with 10 gives 220 or 180. Positions 1 and 2 add
  // and subtract the step. Positions 5, 6 and 7 round to a multiple of the step: up (12 to 15,
  // while 10 stays), down (12 to 10, and -12 to -15, away from zero), and to the nearest, where
  // the half of 12.5 goes up to 15. Position 0 puts the step in as the new value.
  struct Change {
    int list_index;
    std::string value, step, expected;
  } changes[] = {{3, "200", "10", "220"}, {4, "200", "10", "180"}, {1, "200", "5", "205"}, {2, "200", "5", "195"},
                 {6, "12", "5", "10"},    {7, "12", "5", "10"},    {7, "13", "5", "15"},   {5, "12", "5", "15"},
                 {5, "10", "5", "10"},    {6, "-12", "5", "-15"},  {7, "12.5", "5", "15"}, {0, "7", "3", "3"}};
  for (const Change& c : changes) {
    // A new grid for each case, since a change overwrites the cell that the next case would start
    // from.
    auto one = MakeDialogGrid({{"N", dtFloat}}, {{c.value}});
    one->GetColObject(1)->SetMinLimit(kGridNaN);  // a column that takes negative numbers
    EXPECT_EQ(Walk(*one, 1, false, {0, ReplaceNumChangeCode(c.list_index), 0}, "", c.step), 1);
    EXPECT_DOUBLE_EQ(one->GetFloatCell(1, 1), std::stod(c.expected)) << c.list_index << " " << c.value;
  }
}

TEST(AdvanceReplace, TextChangesRangesAndSkippedRows) {
  auto g = MakeDialogGrid({{"T"}, {"K"}}, {{"B", "k"}, {"b", "k"}, {"xBy", "k"}, {"c", "k"}, {"B", "k"}, {"", ""}});
  EXPECT_EQ(Walk(*g, 1, true, {0, 0, 2}, " b ", ""), 3);  // equal ignores case and blanks
  // Code 4 looks for the text anywhere in the cell, so "xBy" counts along with both "B" cells and
  // "b".
  EXPECT_EQ(Walk(*g, 1, true, {0, 0, 4}, "B", ""), 4);
  EXPECT_EQ(Walk(*g, 1, true, {0, 0, 1}, "", ""), 0);       // the empty row does not take part
  EXPECT_EQ(Walk(*g, 1, true, {0, 0, 1}, "", "", true), 1);  // unless asked
  g->GetRowObject(2)->ReadOnly = true;
  g->SetRowHeights(4, -1);  // hidden by a filter
  // Change code 1 puts the new text and a blank in front of the old one. Rows 1, 3 and 5 change;
  // row 2 is read only, row 4 is hidden and row 6 is empty, so the result is 3.
  EXPECT_EQ(Walk(*g, 1, false, {0, 1, 0}, "", "A"), 3);
  EXPECT_EQ(ColumnTexts(*g, 1), (std::vector<std::string>{"A B", "b", "A xBy", "c", "A B", ""}));
  EXPECT_EQ(g->Row(), 5);  // the last changed row becomes current

  auto up = MakeDialogGrid({{"T"}}, {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}});
  up->SetRow(5);
  // Range 2 runs from the first row to the current one, row 5 included, and change 2 appends: five
  // cells get " z".
  EXPECT_EQ(Walk(*up, 1, false, {2, 2, 0}, "", "z"), 5);
  // A walk moves the current row, so it is set again before the next one. Range 1 runs from the
  // current row to the last, which is rows 6 and 7.
  up->SetRow(6);
  EXPECT_EQ(Walk(*up, 1, false, {1, 0, 0}, "", "y"), 2);
  EXPECT_EQ(ColumnTexts(*up, 1), (std::vector<std::string>{"1 z", "2 z", "3 z", "4 z", "5 z", "y", "y"}));
}

TEST(AdvanceReplace, DialogPagesApplyStateAndConfirmation) {
  test::DialogsApp();
  auto g = MakeDialogGrid({{"Name"}, {"Qty", dtInteger}, {"When", dtDate}}, {{"a", "1"}, {"b", "2"}});
  Tfrm_MGAdvanceReplace::ShowAdvanceReplace(g.get(), 2, 1);
  Tfrm_MGAdvanceReplace& d = *Tfrm_MGAdvanceReplace::Instance();
  EXPECT_EQ(d.cboColumns->count(), 3);
  EXPECT_EQ(d.Page(), rpNumber);
  EXPECT_TRUE(d.edtNumNewValue->IntegersOnly);
  EXPECT_TRUE(d.btnOK->isEnabled());
  // The dialog follows whatever cell any grid selects.
  g->NotifyClassSelectEvents(3, 1);
  EXPECT_EQ(d.Page(), rpNone);
  EXPECT_FALSE(d.btnOK->isEnabled());
  g->NotifyClassSelectEvents(1, 2);
  EXPECT_EQ(d.Page(), rpString);
  EXPECT_EQ(d.edtStrNewValue->currentText().toStdString(), "b");
  EXPECT_EQ(d.edtStrNewValue->count(), 2);  // the column's distinct values
  {
    // The recorder answers No. Both cells match, as the question says, but Apply returns 0 because
    // nothing was changed. The braces end this recorder before the next one takes over.
    test::MessageRecorder no(mrNo);
    d.edtStrNewValue->setEditText("x");
    EXPECT_EQ(d.Apply(), 0);
    ASSERT_EQ(no.texts.size(), 1u);
    EXPECT_EQ(no.texts[0], "سيتم إستبدال \"2\" خلية");
    EXPECT_EQ(g->GetCells(1, 1), "a");
  }
  {
    test::MessageRecorder yes;
    d.edtStrNewValue->setEditText("x");
    EXPECT_EQ(d.Apply(), 2);
    EXPECT_EQ(ColumnTexts(*g, 1), (std::vector<std::string>{"x", "x"}));
    // Both cells now hold "x", so no cell equals "nothing" and a message takes the place of the
    // question.
    d.cboStrCondtionType->setCurrentIndex(2);
    d.edtStrNewCondtion->setEditText("nothing");
    EXPECT_EQ(d.Apply(), 0);
    EXPECT_EQ(yes.texts.back(), "لا يوجد تطابق");
  }
  g->SetReadOnly(true);
  // The dialog looks at the read-only state when a cell is selected, so the event has to follow
  // SetReadOnly. OK stays off although the Qty column had it enabled before.
  g->NotifyClassSelectEvents(2, 1);
  EXPECT_FALSE(d.btnOK->isEnabled());
  auto other = MakeDialogGrid({{"Only"}}, {{"v"}});
  // An event from another grid moves the dialog to that grid and fills the column list from it.
  other->NotifyClassSelectEvents(1, 1);
  EXPECT_EQ(d.Grid(), other.get());
  EXPECT_EQ(d.cboColumns->count(), 1);
  delete &d;  // the grids go before the dialog in this test
}

// A column the user hid stays on the list and shows again when chosen; one the program hid
// for good is never offered.
TEST(AdvanceReplace, AColumnTheUserHidIsOfferedAndShownWhenChosen) {
  test::DialogsApp();
  auto g = MakeDialogGrid({{"Name"}, {"Qty", dtInteger}, {"Key"}}, {{"a", "1", "k"}});
  g->GetColObject(2)->Hide();
  g->GetColObject(3)->SetHidden(true);
  Tfrm_MGAdvanceReplace::ShowAdvanceReplace(g.get(), 1, 1);
  Tfrm_MGAdvanceReplace& d = *Tfrm_MGAdvanceReplace::Instance();
  // Name and Qty are offered and Key is not, so Qty is at index 1, one Down key away from Name.
  ASSERT_EQ(d.cboColumns->count(), 2);
  EXPECT_EQ(d.cboColumns->itemText(1).toStdString(), "Qty");
  d.cboColumns->setFocus();
  QTest::keyClick(d.cboColumns, Qt::Key_Down);
  EXPECT_TRUE(g->GetColObject(2)->Visible());
  EXPECT_EQ(d.Page(), rpNumber);
  delete &d;
}

// The arrow keys step the text condition list through all its conditions; the value field
// shows only for a comparison.
TEST(AdvanceReplace, TheConditionListStepsByKeysAndShowsItsValueOnlyForAComparison) {
  test::DialogsApp();
  auto g = MakeDialogGrid({{"Name"}}, {{"a"}, {"b"}});
  Tfrm_MGAdvanceReplace::ShowAdvanceReplace(g.get(), 1, 1);
  Tfrm_MGAdvanceReplace& d = *Tfrm_MGAdvanceReplace::Instance();
  d.activateWindow();
  // focusWidget() is null while no window of the application is active, so the key clicks below
  // need an active dialog.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  d.cboStrCondtionType->setFocus();
  // Each key goes to whichever widget has the focus at that moment, not to the list by name. If a
  // step moved the focus away, for instance to the value field that appears, the index would not
  // reach 5.
  for (int i = 0; i < 5; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(d.cboStrCondtionType->currentIndex(), 5);  // does not contain
  EXPECT_TRUE(d.edtStrNewCondtion->isVisible());
  for (int i = 0; i < 4; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  EXPECT_EQ(d.cboStrCondtionType->currentIndex(), 1);  // empty cells: nothing to compare with
  EXPECT_FALSE(d.edtStrNewCondtion->isVisible());
  delete &d;
}

// In an English session the dialog's lists, buttons and questions show no Arabic, left to right.
TEST(AdvanceReplace, ShowsOnlyEnglishInAnEnglishSession) {
  test::DialogsApp();
  test::EnglishTerms session;
  auto g = MakeDialogGrid({{"Name"}, {"Qty", dtInteger}}, {{"a", "1"}, {"b", "2"}});
  Tfrm_MGAdvanceReplace::ShowAdvanceReplace(g.get(), 1, 1);
  Tfrm_MGAdvanceReplace& d = *Tfrm_MGAdvanceReplace::Instance();
  EXPECT_EQ(test::ArabicTextsShown(d), std::vector<std::string>{});
  EXPECT_EQ(d.layoutDirection(), Qt::LeftToRight);  // as its grid reads
  // The answer No leaves the cells alone; the test is only after the wording of the question.
  test::MessageRecorder no(mrNo);
  d.edtStrNewValue->setEditText("x");
  d.Apply();
  EXPECT_EQ(no.texts, std::vector<std::string>{"About to replace \"2\" cells"});
  delete &d;
}

TEST(AdvanceReplace, MovesOffTheCell) {
  QRect cell(100, 100, 50, 20);
  EXPECT_EQ(ReplaceMoveOffCell({300, 300, 200, 100}, cell, 1000), QRect(300, 300, 200, 100));
  // The dialog would cover the cell, so it moves to the cell's right edge: 100 + 50 = 150.
  EXPECT_EQ(ReplaceMoveOffCell({80, 90, 200, 100}, cell, 1000).left(), 150);
  // To the right of this cell the dialog would end beyond 1000 (950 + 200), so it goes to the left
  // instead. Its last pixel is 899, just before the cell's 900.
  EXPECT_EQ(ReplaceMoveOffCell({880, 90, 200, 100}, QRect(900, 100, 50, 20), 1000).right(), 899);
}

TEST(AdvanceInput, SpreadsTheNewTextDownTheColumn) {
  // Builds the same six rows for every case, as each one changes them. Row 2 differs from row 1
  // only in case, row 3 is empty in the first column only, and row 6 is empty altogether.
  auto rows = [] {
    return MakeDialogGrid({{"T"}, {"K"}}, {{"X", "k"}, {"x", "k"}, {"", "k"}, {"Y", "k"}, {"X", "k"}, {"", ""}});
  };
  struct Case {
    TAdvanceInputApply how;
    std::vector<std::string> expected;
  } cases[] = {
      {aiaSelected, {"N", "x", "", "Y", "X", ""}},
      {aiaSameText, {"N", "N", "", "Y", "X", ""}},  // row 5 is read only
      {aiaEmpty, {"N", "x", "N", "Y", "X", ""}},    // the empty row takes no part
      {aiaAll, {"N", "N", "N", "N", "X", ""}},
  };
  for (const Case& c : cases) {
    auto g = rows();
    g->GetRowObject(5)->ReadOnly = true;
    EXPECT_TRUE(ApplyAdvanceInput(*g, 1, 1, "X", "N", c.how));
    EXPECT_EQ(ColumnTexts(*g, 1), c.expected) << c.how;
  }
  auto hidden = rows();
  hidden->SetRowHeights(2, -1);
  ApplyAdvanceInput(*hidden, 1, 1, "X", "N", aiaAll);
  EXPECT_EQ(hidden->GetCells(1, 2), "x");

  // Clearing a cell that had a text clears only that cell.
  auto g = rows();
  // False says that nothing was spread, although the selected cell itself was cleared.
  EXPECT_FALSE(ApplyAdvanceInput(*g, 1, 1, "X", "", aiaAll));
  EXPECT_EQ(ColumnTexts(*g, 1), (std::vector<std::string>{"", "x", "", "Y", "X", ""}));

  // A number column spreads the value as it stores it.
  auto n = MakeDialogGrid({{"N", dtInteger}}, {{"1"}, {"1"}, {"2"}});
  // "007" is stored as 7, and the other cell that held 1 receives 7 as well, not the typed text.
  EXPECT_TRUE(ApplyAdvanceInput(*n, 1, 1, "1", "007", aiaSameText));
  EXPECT_EQ(ColumnTexts(*n, 1), (std::vector<std::string>{"7", "7", "2"}));
}

TEST(AdvanceInput, PopupFillsFromTheCellAndAppliesByButton) {
  test::DialogsApp();
  auto g = MakeDialogGrid({{"T", dtString, "Title"}}, {{"old"}, {"old"}});
  // The popup takes its old value from the grid's EditorOrginalText and its new value from the
  // cell, so the two must differ here.
  g->EditorOrginalText = "old";
  g->SetCells(1, 1, "new");
  TMGAdvanceInput* popup = nullptr;
  // The pointer is passed by reference: a null one is filled with a new popup, and one already set
  // is shown again for the given cell.
  TMGAdvanceInput::ShowAdvanceInput(popup, g->GetCellObj(1, 1));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->pnlHeader->text().toStdString(), "Title");
  EXPECT_EQ(popup->edtTextOldVal->text().toStdString(), "old");
  EXPECT_EQ(popup->edtTextNewVal->text().toStdString(), "new");
  EXPECT_EQ(popup->edtTextNewVal->cursorPosition(), 3);
  TMGAdvanceInput* again = popup;
  TMGAdvanceInput::ShowAdvanceInput(again, g->GetCellObj(1, 2));
  EXPECT_EQ(again, popup);  // reused
  // Back to row 1, whose "new" is the text to spread. Row 2 still holds the old text "old", so it
  // is the one that changes.
  TMGAdvanceInput::ShowAdvanceInput(popup, g->GetCellObj(1, 1));
  popup->btnApplySameText->click();
  EXPECT_EQ(ColumnTexts(*g, 1), (std::vector<std::string>{"new", "new"}));
  EXPECT_FALSE(popup->isVisible());
  // Applying only hides the popup, so its owner still has to delete it.
  delete popup;
}

// The size grip sits in the bottom corner the popup grows from: the left one in a
// right-to-left grid, the right one otherwise.
TEST(AdvanceInput, TheSizeGripSitsInTheCornerOfTheGridsDirection) {
  test::DialogsApp();
  for (bool rtl : {true, false}) {
    auto g = MakeDialogGrid({{"T", dtString, "Title"}}, {{"old"}});
    g->RightToLeft = rtl;
    TMGAdvanceInput* popup = nullptr;
    TMGAdvanceInput::ShowAdvanceInput(popup, g->GetCellObj(1, 1));
    ASSERT_NE(popup, nullptr);
    popup->resize(300, popup->sizeHint().height());
    // Qt lays widgets out on posted events. Without delivering them here, the grip's geometry
    // could still be the one from before the resize.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect grip = popup->pbSizeGrip->geometry();
    // The comparison yields a bool that must equal rtl: the grip is in the left half exactly when
    // the grid runs right to left.
    EXPECT_EQ(grip.center().x() < popup->width() / 2, rtl) << rtl;
    EXPECT_GT(grip.center().y(), popup->height() / 2) << rtl;
    delete popup;
  }
}

}  // namespace
}  // namespace quenda
