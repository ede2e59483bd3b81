/*
 * Drives a grid's column header through clicks, mouse moves and group titles, then reads back row
 * order, fixed rows and merged cells. Sorting tests click the header and compare a whole column's
 * texts through one helper. Group tests set titles on column objects and look at the runs of
 * merged cells the grid builds from them. One switch used here is program-wide rather than per
 * grid, so it is put back within the test.
 */
#include <gtest/gtest.h>

#include "grid/control/grid_startup.h"
#include "grid/control/tests/grid_fixture.h"

namespace quenda {
namespace {

using test::Fill;
using test::MakeGrid;

std::vector<std::string> Column(TMarluxStringGrid& g, int col) {
  std::vector<std::string> out;
  for (int r = g.FirstDataRow(); r <= g.LastDataRow(); ++r) out.push_back(g.GetCells(col, r));
  return out;
}

// Three clicks on one title walk through ascending, descending and unsorted. The third restores
// the filled order b, "", c, a, which proves the grid remembers it. The empty text stays last in
// both directions.
TEST(GridHeader, ClicksSortAscendingDescendingThenBack) {
  auto g = MakeGrid({{"name"}, {"n", dtInteger}}, 4);
  Fill(*g, {{"b", "2"}, {"", "10"}, {"c", "9"}, {"a", "100"}});
  TMarluxColHeader& h = g->ColHeader();
  h.HeaderClick(0);
  EXPECT_EQ(Column(*g, 0), (std::vector<std::string>{"a", "b", "c", ""}));  // empty last
  h.HeaderClick(0);
  EXPECT_EQ(Column(*g, 0), (std::vector<std::string>{"c", "b", "a", ""}));
  h.HeaderClick(0);
  EXPECT_EQ(Column(*g, 0), (std::vector<std::string>{"b", "", "c", "a"}));
  EXPECT_EQ(g->SortedColList().Count(), 0);
  h.HeaderClick(1);
  // An integer column sorts by value: as texts, "10" and "100" would come before "2".
  EXPECT_EQ(Column(*g, 1), (std::vector<std::string>{"2", "9", "10", "100"}));
  EXPECT_EQ(g->GetCellObj(1, 1)->Row(), 1);
  EXPECT_EQ(g->GetCellObj(0, 4)->AsString(), "a");  // cells move with their rows
  // Cancelling has the same effect as the third click: the rows return to 2, 10, 9, 100.
  g->CancelSort();
  EXPECT_EQ(Column(*g, 1), (std::vector<std::string>{"2", "10", "9", "100"}));
}

TEST(GridHeader, SwitchesDecideWhatAClickDoes) {
  auto g = MakeGrid({{"name"}}, 2);
  Fill(*g, {{"b"}, {"a"}});
  int popups = 0;
  struct View : TGridView {
    int* count;
    void OpenColumnPopup(TMarluxGridCol*) override { ++*count; }
  } view;
  view.count = &popups;
  g->View = &view;
  TMarluxColHeader& h = g->ColHeader();
  g->ClientWidth = 400;
  TRect cell = g->CellRect(0, 0);
  // Five pixels from the right edge lies in the filter zone. The move must precede the click,
  // because HeaderClick gets only a column and relies on the last hover position.
  h.HeaderMouseMove(0, 0, {cell.Right - 5, cell.Top + 5});
  EXPECT_TRUE(h.IsMouseOverFilterBtn);
  h.HeaderClick(0);
  EXPECT_EQ(popups, 1);
  g->AllowFilter = false;
  h.HeaderClick(0);  // the filter zone of a grid without filtering does nothing
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(Column(*g, 0), (std::vector<std::string>{"b", "a"}));
  // Moves the pointer out of the filter zone, so the next clicks are about sorting again.
  h.HeaderMouseMove(0, 0, {cell.Left + 5, cell.Top + 5});
  GridSettings().GridSortEnabled = false;
  h.HeaderClick(0);
  // The switch is shared by the grids of the whole process; left off, it would break later sorting
  // tests.
  GridSettings().GridSortEnabled = true;
  EXPECT_EQ(Column(*g, 0), (std::vector<std::string>{"b", "a"}));
  h.HeaderClick(0);
  EXPECT_EQ(Column(*g, 0), (std::vector<std::string>{"a", "b"}));
  // The view is declared after the grid and is destroyed first, so the grid must let go of it
  // here.
  g->View = nullptr;
}

TEST(GridHeader, GroupsShareOneHeaderRowAndMergeRuns) {
  auto g = MakeGrid({{"c0"}, {"c1"}, {"c2"}, {"c3"}, {"c4"}, {"c5"}}, 1);
  // Columns 2, 3 and 5 share a title but only 2 and 3 are neighbours, so one group gets two merged
  // runs: 2 to 3, and 5 alone.
  for (int c : {2, 3, 5}) g->GetColObject(c)->SetColGroupTitle("Money");
  ASSERT_EQ(g->ColGroupList().size(), 1u);
  TMarluxGridColGroup* money = g->ColGroupList()[0].get();
  EXPECT_EQ(g->FixedRows(), 2);
  EXPECT_EQ(money->Row(), 0);
  ASSERT_EQ(money->MergedCells().size(), 2u);
  EXPECT_EQ(money->MergedCells()[0]->Cells(), (TGridRect{2, 0, 3, 0}));
  EXPECT_EQ(money->MergedCells()[1]->Cells(), (TGridRect{5, 0, 5, 0}));
  EXPECT_EQ(money->MergedCells()[1]->Text, "Money");
  EXPECT_EQ(g->GetColObject(2)->Title(), "c2");  // titles moved down with the new row
  EXPECT_TRUE(money->IsInGroupCell(3, 0));
  EXPECT_NE(g->GetColObject(0)->TitleCells(), nullptr);  // the others' titles span both rows

  g->GetColObject(1)->SetColGroupTitle("Dates");
  EXPECT_EQ(g->FixedRows(), 2);  // a second group shares the row
  g->GetColObject(1)->SetColGroupTitle("");
  EXPECT_EQ(g->ColGroupList().size(), 1u);
  EXPECT_EQ(g->FixedRows(), 2);
  // The group lives as long as one column carries its title; clearing the third one removes it.
  for (int c : {2, 3, 5}) g->GetColObject(c)->SetColGroupTitle("");
  EXPECT_TRUE(g->ColGroupList().empty());
  EXPECT_EQ(g->FixedRows(), 1);  // the last group gives its row back
  EXPECT_EQ(g->GetColObject(2)->Title(), "c2");
}

TEST(GridHeader, MovingAColumnBetweenGroupsKeepsEveryGroupsTitle) {
  auto g = MakeGrid({{"c0"}, {"c1"}, {"c2"}, {"c3"}, {"c4"}}, 1);
  for (int c : {1, 2}) g->GetColObject(c)->SetColGroupTitle("Money");
  g->GetColObject(3)->SetColGroupTitle("Dates");
  ASSERT_EQ(g->ColGroupList().size(), 2u);
  TMarluxGridColGroup* money = g->ColGroupList()[0].get();
  TMarluxGridColGroup* dates = g->ColGroupList()[1].get();
  // "Dates" moves in front of "Money" (as the column chooser or a saved layout moves it): the
  // money titles now stand where the dates title stood.
  g->GetColObject(3)->MoveTo(1);
  // Reads the title through the grid's merge lookup, so the checks below compare what the grid
  // finds with what each group holds.
  auto title_at = [&](int col) {
    TMarluxMergeCells* m = g->GetCellMergeObj(col, 0);
    return m ? m->Text : std::string("(none)");
  };
  // The order is now c0, c3, c1, c2, c4: Dates covers column 1 and Money columns 2 and 3.
  EXPECT_EQ(title_at(1), "Dates");
  EXPECT_EQ(title_at(2), "Money");
  EXPECT_EQ(title_at(3), "Money");
  ASSERT_EQ(money->MergedCells().size(), 1u);
  // Compares pointers, not texts: the group must hold the very merge object the grid finds, or a
  // later title change would reach the wrong cells.
  EXPECT_EQ(money->MergedCells()[0], g->GetCellMergeObj(2, 0));
  ASSERT_EQ(dates->MergedCells().size(), 1u);
  EXPECT_EQ(dates->MergedCells()[0], g->GetCellMergeObj(1, 0));
  money->SetTitle("Amounts");
  EXPECT_EQ(title_at(3), "Amounts");
  EXPECT_EQ(title_at(1), "Dates");
}

}  // namespace
}  // namespace quenda
