/*
 * Exercises single grid rows: their parent and child types, emptiness, visibility, heights,
 * legends, change flags, group footers, copying and deletion. Each test builds a small grid with
 * MakeGrid, whose row count leaves out the title row 0, so data rows start at 1 while columns
 * start at 0. The tests then change rows through the row object or the grid and read the effect
 * back from both sides. Row indexes are positions, not identities: footers, copies and deletions
 * shift them.
 */
#include <gtest/gtest.h>

#include "grid/control/change_flags.h"
#include "grid/control/grid_exception.h"
#include "grid/control/tests/grid_fixture.h"

namespace quenda {
namespace {

using test::Fill;
using test::MakeGrid;

TEST(GridRow, ParentAndChildTypes) {
  auto g = MakeGrid({{"a"}}, 5);
  TMarluxGridRow* parent = g->GetRowObject(1);
  // Row 4 joins before rows 2 and 3 on purpose. Child types go by position in the grid, not by the
  // order of joining, so row 4 is the first child while alone and becomes the last one once rows 2
  // and 3 stand before it.
  g->GetRowObject(4)->SetParentRow(parent);
  EXPECT_EQ(parent->RowType, grtParent);
  EXPECT_EQ(g->GetRowObject(4)->RowType, grtFirstChild);
  EXPECT_FALSE(g->GetRowObject(4)->Visible());  // the first child collapses its parent
  EXPECT_TRUE(parent->ExpandRows);
  g->GetRowObject(2)->SetParentRow(parent);
  g->GetRowObject(3)->SetParentRow(parent);
  EXPECT_EQ(g->GetRowObject(2)->RowType, grtFirstChild);
  EXPECT_EQ(g->GetRowObject(3)->RowType, grtChild);
  EXPECT_EQ(g->GetRowObject(4)->RowType, grtLastChild);
  parent->ToggleChilds();
  EXPECT_TRUE(g->GetRowObject(3)->Visible());

  try {
    // Row 3 is already a child, so it cannot take children itself: the tree has one level.
    g->GetRowObject(5)->SetParentRow(g->GetRowObject(3));
    FAIL();
  } catch (const EStringGrid& e) {
    EXPECT_STREQ(e.what(), "Parent row is child row");
  }
  EXPECT_THROW(parent->SetParentRow(parent), EStringGrid);
  EXPECT_THROW(parent->AddChild(nullptr), EStringGrid);
  // Leaving the group makes row 3 normal where it stands. Row 4 stays the last child although a
  // normal row now lies between it and row 2.
  g->GetRowObject(3)->SetParentRow(nullptr);
  EXPECT_EQ(g->GetRowObject(3)->RowType, grtNormal);
  EXPECT_EQ(g->GetRowObject(4)->RowType, grtLastChild);
}

TEST(GridRow, EmptinessVisibilityAndNumbers) {
  auto g = MakeGrid({{"f", dtFloat}, {"s"}}, 5);
  Fill(*g, {{"0", ""}, {"1", ""}, {"", "x"}, {"", ""}, {"", ""}});
  // A number column holding 0 counts as empty, one holding 1 does not. An ID alone also makes a
  // row not empty, as row 4 shows. With false instead of true the same row 2 is empty in spite of
  // its 1.
  EXPECT_TRUE(g->GetRowObject(1)->IsEmpty(true));
  EXPECT_FALSE(g->GetRowObject(2)->IsEmpty(true));
  g->GetRowObject(4)->ID = 9;
  EXPECT_FALSE(g->GetRowObject(4)->IsEmpty(true));
  EXPECT_TRUE(g->GetRowObject(2)->IsEmpty(false));

  TMarluxGridRow* r3 = g->GetRowObject(3);
  r3->SetHeight(40);
  // Hiding makes the grid report a height of -1, while the row remembers its 40 for Show to bring
  // back.
  r3->Hide();
  EXPECT_EQ(g->GetRowHeights(3), -1);
  std::vector<int> numbers;
  for (TMarluxGridRow* row : *g) numbers.push_back(row->RowNum());
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 0, 3, 4}));  // hidden rows are visited, unnumbered
  r3->Show();
  EXPECT_EQ(r3->Height(), 40);
  // The height is clamped to the largest signed 16-bit number. Plain narrowing would give 70000 -
  // 65536 = 4464 instead.
  r3->SetHeight(70000);  // heights are kept in 16 bits
  EXPECT_EQ(r3->Height(), 32767);
}

TEST(GridRow, GroupFooterCalculations) {
  // The owner is declared before the grid so that it outlives it. A grid without an owner has no
  // change flag list.
  test::TestOwner owner;
  auto g = MakeGrid({{"k"}, {"v", dtFloat}}, 4, &owner);
  Fill(*g, {{"a", "4"}, {"a", "7"}, {"a", "2"}, {"b", "1"}});
  // Two groups add two footers to the four data rows: rows 1 to 3 are group "a", row 4 its footer,
  // row 5 is "b" and row 6 its footer. With the title row that makes the 7 rows expected below.
  TMarluxGridChangeFlag* flag = g->AddGroupChangeFlag("byK", {g->GetColObject(0)}, gcDefualt);
  TMarluxGridCol* v = g->GetColObject(1);
  // The footer of group "a" follows its last row.
  ASSERT_EQ(g->GetRowObject(4)->RowType, grtGroupFooter);
  struct Case {
    TGroupColCalcType type;
    const char* shown;
  };
  // Group "a" holds 4, 7 and 2 in this order: the sum is 13, the smallest 2, the largest 7, the
  // first 4 and the last 2. The footer shows the new result as soon as the type is set, without an
  // update around it.
  for (const Case& c : {Case{gctSum, "13"}, Case{gctMin, "2"}, Case{gctMax, "7"}, Case{gctFirst, "4"},
                        Case{gctLast, "2"}}) {
    flag->SetColCalcType(v, c.type);
    EXPECT_EQ(g->GetDisplayCell(1, 4), c.shown) << c.type;
  }
  EXPECT_EQ(g->GetDisplayCell(0, 4), "a");  // the watched text of the group
  EXPECT_EQ(flag->GetColCalcType(g->GetColObject(0)), gctNone);
  EXPECT_EQ(g->GroupingRows().Count(), 2);
  EXPECT_EQ(g->RowCount(), 7);
  // Opening the update takes both footers out, 7 - 2 = 5, so a row index taken before it may point
  // at another row until EndUpdate builds them again.
  g->BeginUpdate();  // the group rows exist only between updates
  EXPECT_EQ(g->RowCount(), 5);
  g->EndUpdate();
  EXPECT_EQ(g->RowCount(), 7);
  EXPECT_EQ(g->GetRowObject(4)->RowType, grtGroupFooter);
}

TEST(GridRow, CopyFromRowOfAnotherGrid) {
  auto src = MakeGrid({{"a"}, {"b"}}, 3);
  auto dst = MakeGrid({{"b"}, {"c"}}, 1);
  Fill(*src, {{"p", "q"}, {"c1", "x"}, {"c2", "y"}});
  src->GetRowObject(1)->ID = 11;
  src->GetRowObject(2)->SetParentRow(src->GetRowObject(1));
  src->GetRowObject(3)->SetParentRow(src->GetRowObject(1));
  // Cells are matched by column name, not by index: "b" is column 1 in the source and column 0
  // here. The two children come along and are inserted below, so one data row becomes three, and
  // their parent is the row of this grid, not the source row.
  dst->GetRowObject(1)->CopyFromRow(*src->GetRowObject(1));
  EXPECT_EQ(dst->RowCount(), 4);
  EXPECT_EQ(dst->GetCells(0, 1), "q");
  EXPECT_EQ(dst->GetCells(0, 3), "y");
  EXPECT_EQ(dst->GetRowObject(1)->ID, 11);
  EXPECT_EQ(dst->GetRowObject(3)->ParentRow(), dst->GetRowObject(1));
  EXPECT_EQ(dst->GetRowObject(1)->GetRowAsClipboardText(false), "q\t");
}

TEST(GridRow, LegendsAndSortWeightSurviveCopiesAndNewLegends) {
  auto src = MakeGrid({{"a"}}, 2);
  auto dst = MakeGrid({{"a"}}, 1);
  src->AddLegend("first", "", clRed, clBlack, false, 0, "");
  // The test keeps the address of this legend while more are added to the same grid, so the legend
  // list must not move its entries when it grows.
  TMarluxGridLegend& own = src->AddLegend("own", "", clGreen, clBlack, false, 0, "");
  TMarluxGridRow* row = src->GetRowObject(1);
  row->SetLegend(&own);
  row->SetSortWeight(3);
  dst->GetRowObject(1)->CopyFromRow(*row);
  TMarluxGridRow* copy = dst->GetRowObject(1);
  EXPECT_EQ(copy->Legend(), &own);  // a legend of another grid stays that legend
  EXPECT_EQ(copy->SortWeight(), 3);
  src->AddLegend("later", "", clBlue, clBlack, false, 0, "");
  dst->AddLegend("own", "", clBlue, clBlack, false, 0, "");
  EXPECT_EQ(row->Legend(), &own);
  EXPECT_EQ(copy->Legend(), &own);
  // A name is looked up in the row's own grid, so the copy now leaves the source's legend for the
  // one of the same name in dst.
  copy->SetLegend("own");
  EXPECT_EQ(copy->Legend(), &dst->Legends().Get(0));
  row->SetLegend(nullptr);
  // Setting no legend is a choice too, and the automatic legend must not override it.
  row->RefreshAutoLegend();  // set explicitly, also to none
  EXPECT_EQ(row->Legend(), nullptr);
  EXPECT_EQ(src->GetRowObject(2)->SortWeight(), 0);
}

TEST(GridRow, ChangeFlagsMarkTheRowBeforeAChange) {
  test::TestOwner owner;
  auto g = MakeGrid({{"k"}}, 5, &owner);
  Fill(*g, {{"a"}, {"a"}, {"b"}, {"b"}, {"c"}});
  TMarluxGridChangeFlag* flag = g->AddChangeFlag("k", {g->GetColObject(0)}, gcDefualt);
  std::vector<int> marked;
  // The values a, a, b, b, c change after rows 2 and 4. The mark sits on the last row before a
  // change, and row 5 has none because nothing follows it.
  for (TMarluxGridRow* r : g->RowsWithChangeFlags()) marked.push_back(r->Row());
  EXPECT_EQ(marked, (std::vector<int>{2, 4}));
  EXPECT_EQ(g->GetRowObject(2)->ChangeFlagList().front(), flag);
  EXPECT_EQ(g->GetColObject(0)->ChangeFlagObj(), flag);
  // The comparison goes by the watched values, not by the marks: rows 1 and 3 are both unmarked,
  // yet row 2 matches row 1 and differs from row 3.
  EXPECT_TRUE(g->GetRowObject(2)->CompareChangeFlagList(*g->GetRowObject(1)));
  EXPECT_FALSE(g->GetRowObject(2)->CompareChangeFlagList(*g->GetRowObject(3)));
  // Flag names are found whatever their case, and removing the flag takes its marks off the rows
  // at once.
  g->ChangeFlagList()->Remove("K");
  EXPECT_EQ(g->RowsWithChangeFlags().Count(), 0);
  EXPECT_TRUE(g->GetRowObject(2)->ChangeFlagList().empty());
}

TEST(GridRow, DeletingRowsKeepsListsAndIDs) {
  auto g = MakeGrid({{"a"}}, 4);
  Fill(*g, {{"1"}, {"2"}, {"3"}, {"4"}});
  g->GetRowObject(2)->ID = 17;
  g->SelectRow(2);
  g->GetRowObject(3)->SetParentRow(g->GetRowObject(2));
  EXPECT_EQ(g->DeleteRow(2), 2);  // a parent goes with its children
  // Only the parent was given an ID, so the child that went with it adds nothing to the list.
  EXPECT_EQ(g->DeletedIDs(), (std::vector<int>{17}));
  EXPECT_EQ(g->SelectedRows().Count(), 0);
  EXPECT_EQ(g->GetCells(0, 2), "4");
  // Both remaining data rows count as deleted even though one row stays in the grid.
  EXPECT_EQ(g->DeleteRows({1, 2}), 2);
  EXPECT_EQ(g->RowCount(), 2);  // the grid keeps one data row
}

}  // namespace
}  // namespace quenda
