/*
 * Exercises the containers a grid is built on: column, row and cell lists, merged areas and a
 * name-value store. Lists are created next to a small grid and filled with its own columns and
 * rows, so the checks concern membership, order and return values. Two tests go through the grid
 * itself, for merging and for looping over its rows.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "grid/control/grid_exception.h"
#include "grid/control/grid_options.h"
#include "grid/control/tests/grid_fixture.h"

namespace quenda {
namespace {

using test::Fill;
using test::MakeGrid;

TEST(GridLists, ColumnListAddsOnceAndAsksItsHandler) {
  auto g = MakeGrid({{"a"}, {"b"}, {"c"}}, 1);
  TMarluxGridColList list(g.get());
  // A second add of the same column and a null are both ignored without an error. The handler then
  // refuses "b", which leaves a and c.
  list.Add(g->GetColObject(0));
  list.Add(g->GetColObject(0));
  list.Add(nullptr);
  list.OnAddCOL = [](TMarluxGridColList&, TMarluxGridCol* c, bool& allow) { allow = c->Name() != "b"; };
  list.Add(g->GetColObject(1));
  list.Add(g->GetColObject(2));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.IndexOf(g->GetColObject(2)), 1);

  g->GetColObject(1)->Hide();
  // Filling replaces the old content, so the list has two columns and not four.
  list.FillByVisibleCols();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0]->Name(), "a");
  EXPECT_EQ(list[1]->Name(), "c");
}

TEST(GridLists, AdditionalDataIsANameValueStore) {
  TMarluxGridAddionalData d;
  d.WriteData("Mode", "edit");
  // Names ignore case, so this overwrites the first entry.
  d.WriteData("mode", "view");
  EXPECT_EQ(d.ReadData("MODE", "none"), "view");
  EXPECT_EQ(d.ReadData("other", "none"), "none");
  d.WriteData("Mode", "");  // an empty value removes the entry
  EXPECT_EQ(d.Count(), 0);
  d.WriteData("a b", "1,2");
  TMarluxGridAddionalData e;
  // The round trip needs quoting: the name holds a blank and the value a comma, both of which
  // could split the text.
  e.SetCommaText(d.CommaText());
  EXPECT_EQ(e.ReadData("a b", ""), "1,2");
}

TEST(GridLists, MergesContainFindAndScale) {
  auto g = MakeGrid({{"a"}, {"b"}, {"c"}, {"d"}, {"e"}}, 2);
  // The arguments are first and last column, then first and last row: columns 2 to 4 of row 1.
  TMarluxMergeCells* m = g->MergeCells(2, 4, 1, 1);
  EXPECT_TRUE(m->IsContainCell(3, 1));
  EXPECT_FALSE(m->IsContainCell(5, 1));
  try {
    // Overlaps the first area in one cell, (4,1), and the message names that cell.
    g->MergeCells(4, 4, 1, 2);
    FAIL();
  } catch (const EStringGrid& e) {
    EXPECT_STREQ(e.what(), "Cell(4,1) already merged");
  }
  EXPECT_EQ(g->GetCellMergeObj(3, 1), m);
  g->MergeCellsList().Add(std::make_unique<TMarluxMergeCells>(g.get()));  // a second one over (0,0)
  EXPECT_EQ(g->GetCellMergeObj(0, 0), g->MergeCellsList().Get(1));

  g->SetColWidths(2, 50);
  g->SetColWidths(3, 100);
  g->SetColWidths(4, 150);
  // The 30 extra pixels are shared in proportion to 50, 100 and 150, so each column grows by a
  // tenth: 5, 10 and 15.
  m->ScaleWidth(30);
  EXPECT_EQ(g->GetColWidths(2), 55);
  EXPECT_EQ(g->GetColWidths(3), 110);
  EXPECT_EQ(g->GetColWidths(4), 165);
}

TEST(GridLists, RowListsKeepOneEntryPerRow) {
  auto g = MakeGrid({{"a"}}, 3);
  TMarluxGridRow *r1 = g->GetRowObject(1), *r2 = g->GetRowObject(2), *r3 = g->GetRowObject(3);
  r1->ID = 7;
  r2->ID = 12;
  r3->ID = 3;
  TMarluxGridRowList plain;
  // A plain list keeps the order of adding and returns the new index, or -1 for a row it already
  // has.
  EXPECT_EQ(plain.Add(r1), 0);
  EXPECT_EQ(plain.Add(r2), 1);
  EXPECT_EQ(plain.Add(r1), -1);
  plain.Add(r3);
  EXPECT_EQ(plain.IDs(), "7,12,3");
  EXPECT_EQ(plain.IDsArray(), (std::vector<int>{7, 12, 3}));

  TMarluxGridRowList sorted = TMarluxGridRowList::CreatePointerComparer();
  // In the sorted list -1 does not mean refused: new rows return it as well, so the count and
  // IsExists tell what was stored.
  for (TMarluxGridRow* r : {r3, r1, r2, r1}) EXPECT_EQ(sorted.Add(r), -1);
  EXPECT_EQ(sorted.Count(), 3);
  // Order is by address, which differs from run to run; std::less gives pointers a total order
  // where a plain < need not.
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), std::less<TMarluxGridRow*>()));
  for (TMarluxGridRow* r : {r1, r2, r3}) EXPECT_TRUE(sorted.IsExists(r));
}

TEST(GridLists, CellListsKeepOneSpareSlot) {
  auto g = MakeGrid({{"a"}}, 1);
  TMarluxGridCellsList list(g.get());
  list.ResizeTo(5);
  // One slot more than asked for, on growing and on shrinking alike.
  EXPECT_EQ(list.Count(), 6);
  list.ResizeTo(2);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Item(1), nullptr);
}

TEST(GridLists, WrittenMarksFollowTheirRowsWithoutCellObjects) {
  auto g = MakeGrid({{"a"}}, 1);
  TMarluxGridCellsList list(g.get());
  list.ResizeTo(4);
  list.SetWritten(1);
  list.SetWritten(3);
  // Of the five slots the first four are reversed, which takes the marks from 1 and 3 to 2 and 0.
  // The insert at 1 pushes the mark at 2 to 3, and the delete at 2 brings it back to 2.
  list.Permute({3, 2, 1, 0});
  list.InsertEmpty(1);  // marks now at 0 and 3
  list.DelAndFreeItem(2);
  const std::vector<bool> expected = {true, false, true, false, false};
  ASSERT_EQ(list.Count(), 5);
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(list.Written(i), expected[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(list.Item(i), nullptr);
  }
  // Marks alone don't allocate the cell slots.
  EXPECT_TRUE(list.Slots().empty());
  EXPECT_FALSE(list.Untouched(0));
  EXPECT_TRUE(list.Untouched(1));
  // With five entries the last index is 4, so 5 is refused.
  EXPECT_THROW(list.SetItem(5, nullptr), std::out_of_range);
}

TEST(GridLists, ARangeForVisitsDataRowsOnly) {
  auto g = MakeGrid({{"a"}}, 3);
  g->SetFixedRows(2);
  // Hiding does not take a row out of the loop; code that wants shown rows must test for that
  // itself.
  g->GetRowObject(3)->Hide();
  std::vector<int> rows;
  for (TMarluxGridRow* r : *g) rows.push_back(r->Row());
  EXPECT_EQ(rows, (std::vector<int>{2, 3}));
}

}  // namespace
}  // namespace quenda
