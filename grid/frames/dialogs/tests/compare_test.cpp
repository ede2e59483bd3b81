/*
 * Compares pairs of small source grids in one shared compare window and reads back the icons,
 * colours, titles and cells of its two sides. Loading a side copies its source grid, and a
 * comparison then marks the cells that differ on both copies. The window is reached through static
 * calls and outlasts each of them, so the fixture must release it after each test. Side 0 is
 * DataFrame1 and side 1 is DataFrame2; column 0 and row 0 are fixed, so data starts at cell (1,
 * 1).
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QSplitter>
#include <QTest>
#include <QToolButton>

#include "grid/control/forms/tests/english_session.h"
#include "grid/control/grid_cell.h"
#include "grid/control/grid_startup.h"
#include "grid/control/widget/grid_widget.h"
#include "grid/frames/dialogs/grid_compare.h"
#include "grid/frames/dialogs/tests/dialogs_fixture.h"

namespace quenda {
namespace {

using test::MakeDialogGrid;
using Side = TfreMGComareDialogGrid;

// Counts an icon only when it is placed at the left of the cell; with another status the cell
// reads as unmarked, whatever icon type it holds.
TMarluxPNGIcon Mark(TfrmMGCompare& d, int side, int col, int row) {
  TMarluxGridCell* cell = (side == 0 ? d.DataFrame1 : d.DataFrame2)->grdData().GetCellObj(col, row);
  return cell->IconStatus() == isLeft ? cell->IconType() : pngNone;
}

class CompareTest : public ::testing::Test {
 protected:
  // The application object must exist before a test builds its first widget.
  void SetUp() override { test::DialogsApp(); }
  // Without the release, the next test would find the sides, marks and layout of this one.
  void TearDown() override { TfrmMGCompare::Release(); }
};

TEST_F(CompareTest, MarksDifferingCellsOnBothSides) {
  // Row 1 is equal on both sides, row 2 differs in Name and Qty, and row 3 differs in Day only.
  auto a = MakeDialogGrid({{"Name"}, {"Qty", dtFloat}, {"Day", dtDate}, {"OnlyA"}},
                          {{"x", "5", "01/02/2024", "q"}, {"y", "7", "01/02/2024", "q"}, {"z", "1", "03/02/2024", "q"}});
  auto b = MakeDialogGrid({{"Name"}, {"Qty", dtFloat}, {"Day", dtDate}}, {{"x", "5", "01/02/2024"},
                                                                          {"Y", "9", "01/02/2024"},
                                                                          {"z", "1", "02/02/2024"}});
  a->GridTitle = "Stock";
  TGridForm form{"frmStock", 0, "Store"};
  // The side's title joins the form's title and the grid's own: "Store" and "Stock" give "Store
  // Stock".
  a->ParentForm = &form;
  TfrmMGCompare::CompareTwoGrids(a.get(), b.get());
  TfrmMGCompare& d = *TfrmMGCompare::Instance();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(TfrmMGCompare::GetCompareFrameTitle(0), "Store Stock");
  EXPECT_EQ(Mark(d, 0, 1, 1), pngNone);
  EXPECT_EQ(Mark(d, 0, 2, 1), pngNone);
  EXPECT_EQ(Mark(d, 0, 1, 2), pngEdit);  // texts differ by case
  EXPECT_EQ(Mark(d, 1, 1, 2), pngEdit);
  // Numbers and dates get arrows instead of the edit icon: green up on the lower side, red down on
  // the higher one.
  EXPECT_EQ(Mark(d, 0, 2, 2), pngUpGreen);  // A's 7 is below B's 9
  EXPECT_EQ(Mark(d, 1, 2, 2), pngDownRed);
  EXPECT_EQ(Mark(d, 0, 3, 3), pngDownRed);  // A's date is later
  EXPECT_EQ(Mark(d, 1, 3, 3), pngUpGreen);
  // A differing cell is coloured as well as marked.
  EXPECT_EQ(d.DataFrame1->grdData().GetCellObj(1, 2)->Color(), 8577279);
  EXPECT_EQ(Mark(d, 0, 4, 1), pngNone);  // no column of B matches
  EXPECT_EQ(Mark(d, 0, 3, 1), pngNone);

  // Reloading a side drops its marks; the copy does not follow later changes of the source.
  b->SetCells(1, 2, "y");
  // "Y" has become "y", equal to side A, but only side 1 loads here and no comparison runs.
  TfrmMGCompare::FillDataFromGrid(1, b.get());
  EXPECT_EQ(Mark(d, 1, 1, 2), pngNone);
  EXPECT_EQ(Mark(d, 0, 1, 2), pngEdit);  // kept until side A loads again
  a->SetCells(1, 1, "changed");
  EXPECT_EQ(d.DataFrame1->grdData().GetCells(1, 1), "x");
}

TEST_F(CompareTest, RowsOfTheShorterSideAndMatchingByTitle) {
  std::vector<std::vector<std::string>> ten, eight;
  for (int i = 0; i < 10; ++i) ten.push_back({std::to_string(i)});
  for (int i = 0; i < 8; ++i) eight.push_back({std::to_string(i + 100)});
  eight.push_back({});
  auto a = MakeDialogGrid({{"Code", dtString, "Item"}}, ten);
  auto b = MakeDialogGrid({{"Other", dtString, "Name"}, {"Ref", dtString, "Item code"}}, {});
  // The row count includes the title row, so 9 rows give data rows 1 to 8, against 10 data rows in
  // the other grid.
  b->SetRowCount(9);
  for (int i = 0; i < 8; ++i) b->SetCells(2, i + 1, eight[i][0]);
  TfrmMGCompare::CompareTwoGrids(a.get(), b.get());
  TfrmMGCompare& d = *TfrmMGCompare::Instance();
  // Names differ ("Code" and "Ref"), so the columns pair by title. "0" against "100" then gets the
  // edit icon and no arrow, as both columns are text.
  EXPECT_EQ(Mark(d, 1, 2, 1), pngEdit);  // "Item code" holds "Item"
  EXPECT_EQ(Mark(d, 1, 1, 1), pngNone);
  EXPECT_EQ(Mark(d, 0, 1, 8), pngEdit);
  EXPECT_EQ(Mark(d, 0, 1, 9), pngNone);  // past B's last row
}

TEST_F(CompareTest, OneSideOrAnEmptySideDoesNotShow) {
  auto a = MakeDialogGrid({{"A"}}, {{"1"}});
  // Loading one side creates the window but leaves it hidden until there are two sides to compare.
  TfrmMGCompare::FillDataFromGrid(0, a.get());
  TfrmMGCompare& d = *TfrmMGCompare::Instance();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(TfrmMGCompare::GetCompareFrameTitle(1), "");
  EXPECT_EQ(d.DataFrame2->btnTitle->text().toStdString(), "* فارغة *");
  TfrmMGCompare::CompareWithClipboard(a.get());
  EXPECT_FALSE(d.isVisible());
  // A side number other than 0 or 1 gives an empty title.
  EXPECT_EQ(TfrmMGCompare::GetCompareFrameTitle(5), "");
}

// In an English session the compare window shows no Arabic, an empty side included.
TEST_F(CompareTest, ShowsOnlyEnglishInAnEnglishSession) {
  // Lives to the end of the test body, so it covers both the window's creation and the texts read
  // below.
  test::EnglishTerms session;
  auto a = MakeDialogGrid({{"A"}}, {{"1"}});
  TfrmMGCompare::FillDataFromGrid(0, a.get());
  TfrmMGCompare& d = *TfrmMGCompare::Instance();
  EXPECT_EQ(test::ArabicTextsShown(d), std::vector<std::string>{});
  EXPECT_EQ(d.DataFrame2->btnTitle->text().toStdString(), "* empty *");
}

TEST_F(CompareTest, RecordButtonsStepTheSourceAndCompareAgain) {
  auto a = MakeDialogGrid({{"A"}}, {{"1"}});
  auto b = MakeDialogGrid({{"A"}}, {{"1"}});
  int record = 1;
  // Stands in for stepping to the next record: the first call makes record 2 and writes "2" over
  // the "1" that equals side A.
  b->NavNextEvent = [&] { b->SetCells(1, 1, std::to_string(++record)); };
  TfrmMGCompare::CompareTwoGrids(a.get(), b.get());
  TfrmMGCompare& d = *TfrmMGCompare::Instance();
  // A record button shows only on a side whose source handles that step. Grid b has a next event
  // but no prior one, and a has neither.
  EXPECT_TRUE(d.DataFrame2->btnNextRecord->isVisibleTo(d.DataFrame2));
  EXPECT_FALSE(d.DataFrame2->btnPriorRecord->isVisibleTo(d.DataFrame2));
  EXPECT_FALSE(d.DataFrame1->btnNextRecord->isVisibleTo(d.DataFrame1));
  EXPECT_EQ(Mark(d, 1, 1, 1), pngNone);
  // One click steps the source, loads the side again and compares again, so the new "2" is already
  // marked against side A's "1".
  d.DataFrame2->btnNextRecord->click();
  EXPECT_EQ(d.DataFrame2->grdData().GetCells(1, 1), "2");
  EXPECT_EQ(Mark(d, 1, 1, 1), pngEdit);
}

TEST_F(CompareTest, SidesKeepTheirCellsInStepAndLayouts) {
  auto a = MakeDialogGrid({{"A"}, {"B"}, {"C"}}, {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}});
  auto b = MakeDialogGrid({{"A"}, {"B"}}, {{"1", "2"}, {"4", "5"}});
  TfrmMGCompare::CompareTwoGrids(a.get(), b.get());
  TfrmMGCompare& d = *TfrmMGCompare::Instance();
  TMarluxStringGrid& gb = d.DataFrame2->grdData();
  // The handler is called directly here, which moves the other side without needing the focus.
  d.OnDataFrameSelectCell(*d.DataFrame1, 2, 2);
  EXPECT_EQ(gb.Col(), 2);
  EXPECT_EQ(gb.Row(), 2);
  d.OnDataFrameSelectCell(*d.DataFrame1, 3, 3);  // beyond B: B keeps its cell
  EXPECT_EQ(gb.Col(), 2);
  // A selection in a side's grid reaches the other side only while that grid has the focus.
  TMarluxStringGrid& ga = d.DataFrame1->grdData();
  ga.FocusCell(1, 1);
  EXPECT_EQ(gb.Row(), 2);
  d.activateWindow();
  d.DataFrame1->GridView()->setFocus();
  // Activation arrives through the event loop, and a widget gets the keyboard focus only in an
  // active window, so the test must wait before it selects again.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  {
    // Side B stands at (2, 2), so the change shows in its column, which goes from 2 to 1.
    ga.FocusCell(1, 2);
    EXPECT_EQ(gb.Col(), 1);
    EXPECT_EQ(gb.Row(), 2);
  }
  // Mode 2 puts the sides next to each other with the second one first; mode 0 stacks them with
  // the first on top.
  d.SetLayoutMode(2);
  EXPECT_EQ(d.Splitter()->orientation(), Qt::Horizontal);
  EXPECT_EQ(d.Splitter()->widget(0), d.DataFrame2);
  d.SetLayoutMode(0);
  EXPECT_EQ(d.Splitter()->orientation(), Qt::Vertical);
  EXPECT_EQ(d.Splitter()->widget(0), d.DataFrame1);
}

TEST_F(CompareTest, MenuListsFramedGridsButTheExcluded) {
  auto a = MakeDialogGrid({{"A"}}, {{"1"}});
  auto b = MakeDialogGrid({{"A"}}, {{"1"}});
  a->GridTitle = "First";
  b->GridTitle = "Second";
  FramedGrids().Add(a.get());
  FramedGrids().Add(b.get());
  QMenu menu;
  // Filling must clear the menu first, or this entry would remain beside "Second".
  menu.addAction("stale");
  TMarluxStringGrid* clicked = nullptr;
  TfrmMGCompare::FillGridMenuItem(&menu, a.get(), [&](TMarluxStringGrid* g) { clicked = g; });
  ASSERT_EQ(menu.actions().size(), 1);
  EXPECT_EQ(menu.actions()[0]->text().toStdString(), "Second");
  menu.actions()[0]->trigger();
  EXPECT_EQ(clicked, b.get());
  // The list holds plain pointers and is shared beyond this test, so both grids must leave it
  // before they are destroyed.
  FramedGrids().Remove(a.get());
  FramedGrids().Remove(b.get());
}

}  // namespace
}  // namespace quenda
