/*
 * Checks the grid's operations on whole rows: deleting, clearing, duplicating, exchanging, finding
 * and adding them. Most tests fill column 0 with telling texts, run an operation and read the
 * column back, which shows the rows that are left and their order. They also check what has to go
 * along with a row, such as its ID, its children, its colours and its place in the selection, and
 * the events sent on the way. Row 0 is the title row unless a test turns fixed rows off, so data
 * rows count from 1.
 */
#include <gtest/gtest.h>

#include "grid/control/grid_exception.h"
#include "grid/control/tests/grid_fixture.h"

namespace quenda {
namespace {

using test::Fill;
using test::MakeGrid;

// Reads the data rows alone, so titles stay out of the result, and takes its bounds from the
// grid's present size.
std::vector<std::string> RowOpsColumn(TMarluxStringGrid& g, int col) {
  std::vector<std::string> out;
  for (int r = g.FirstDataRow(); r <= g.LastDataRow(); ++r) out.push_back(g.GetCells(col, r));
  return out;
}

TEST(GridRowOperations, DeletionsAskRowByRowAndKeepTheirIDs) {
  auto g = MakeGrid({{"a"}}, 10);
  for (int r = 1; r <= 10; ++r) {
    g->SetCells(0, r, std::to_string(r));
    // Ten times the row number, so that a recorded ID cannot be mistaken for a row position.
    g->GetRowObject(r)->ID = r * 10;
  }
  struct Ask {
    int row, count, position;
    TGridRowDeleteMode mode;
  };
  std::vector<Ask> asked;
  g->OnBeforeDeleteRow = [&](TMarluxStringGrid&, int ARow, TMarluxGridRow*, TGridRowDeleteMode Mode, int Count,
                             int Index, bool&, bool&) {
    asked.push_back({ARow, Count, Index, Mode});
  };
  EXPECT_EQ(g->DeleteRangeRows(2, 4), 3);
  ASSERT_EQ(asked.size(), 3u);
  // Each deletion pulls the next row up, so the former rows 2, 3 and 4 are all announced as row 2.
  // The count stays at the full 3, while the position runs 0, 1, 2.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(asked[static_cast<size_t>(i)].row, 2);
    EXPECT_EQ(asked[static_cast<size_t>(i)].count, 3);
    EXPECT_EQ(asked[static_cast<size_t>(i)].position, i);
    EXPECT_EQ(asked[static_cast<size_t>(i)].mode, drmRangeDelete);
  }
  EXPECT_EQ(RowOpsColumn(*g, 0), (std::vector<std::string>{"1", "5", "6", "7", "8", "9", "10"}));
  EXPECT_EQ(g->DeletedIDs(), (std::vector<int>{20, 30, 40}));

  asked.clear();
  // The numbers mean rows as they stand before the call. Going down from the highest, rows 7, 5
  // and 2 with the texts "10", "8" and "5" are deleted, and no deletion shifts a row still to
  // come.
  g->DeleteRows(std::vector<int>{5, 2, 7});  // the highest first
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0].row, 7);
  EXPECT_EQ(asked[1].row, 5);
  EXPECT_EQ(asked[2].row, 2);
  EXPECT_EQ(RowOpsColumn(*g, 0), (std::vector<std::string>{"1", "6", "7", "9"}));

  // The handler stops a multi-row deletion; the rows deleted before stay deleted.
  g->OnBeforeDeleteRow = [&](TMarluxStringGrid&, int, TMarluxGridRow*, TGridRowDeleteMode, int, int Position, bool&,
                             bool& IgnoreAll) { IgnoreAll = Position == 1; };
  // Position 0 passes and the row "1" goes. At position 1 the handler sets IgnoreAll, which also
  // spares the row being asked about, so the result is 1.
  EXPECT_EQ(g->DeleteRangeRows(1, 3), 1);
  EXPECT_EQ(RowOpsColumn(*g, 0), (std::vector<std::string>{"6", "7", "9"}));
  g->OnBeforeDeleteRow = nullptr;
  g->ClearData(2, false);
  // Clearing the data also empties the record of deleted IDs.
  EXPECT_TRUE(g->DeletedIDs().empty());
}

TEST(GridRowOperations, TheDeleteKeyTakesTheSelectedRowsFromTheLast) {
  auto g = MakeGrid({{"a"}}, 5);
  Fill(*g, {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}});
  std::vector<int> after;
  g->OnAfterDeleteRow = [&](TMarluxStringGrid&, int ARow) { after.push_back(ARow); };
  g->SelectRow(2);
  g->SelectRow(4);
  g->SetRow(1);
  // The selected rows take precedence over the current row 1, which stays. Row 4 goes before row
  // 2, so the number 2 still points at the right row.
  EXPECT_EQ(g->DelSelectedRow(), 2);
  EXPECT_EQ(after, (std::vector<int>{4, 2}));
  EXPECT_EQ(RowOpsColumn(*g, 0), (std::vector<std::string>{"1", "3", "5"}));
  EXPECT_EQ(g->SelectedRows().Count(), 0);
  // With nothing selected, the current row is the one to go. Row 1 is refused as read-only; row 2,
  // with the text "3", is then deleted.
  g->GetRowObject(1)->ReadOnly = true;  // a read-only current row stays
  EXPECT_EQ(g->DelSelectedRow(), 0);
  g->SetRow(2);
  EXPECT_EQ(g->DelSelectedRow(), 1);
  EXPECT_EQ(RowOpsColumn(*g, 0), (std::vector<std::string>{"1", "5"}));
}

TEST(GridRowOperations, ARangeOrSelectionWithAParentCountsItsChildren) {
  // Row 2 is a parent of rows 3 and 4; the plain row 5 is deleted first (from the last).
  auto make = [] {
    auto g = MakeGrid({{"a"}}, 6);
    Fill(*g, {{"1"}, {"p"}, {"c1"}, {"c2"}, {"5"}, {"6"}});
    g->GetRowObject(3)->SetParentRow(g->GetRowObject(2));
    g->GetRowObject(4)->SetParentRow(g->GetRowObject(2));
    return g;
  };
  auto range = make();
  EXPECT_EQ(range->DeleteRangeRows(1, 2), 4);  // row 1, then the parent with its two children
  EXPECT_EQ(RowOpsColumn(*range, 0), (std::vector<std::string>{"5", "6"}));
  auto keyed = make();
  keyed->SelectRow(2);
  keyed->SelectRow(5);
  keyed->SetRow(1);
  // The plain row 5 counts 1 and the parent with its two children 3. Row 1 is current but not
  // selected, so it stays.
  EXPECT_EQ(keyed->DelSelectedRow(), 4);
  EXPECT_EQ(keyed->DeletedCount(), 4);
  EXPECT_EQ(RowOpsColumn(*keyed, 0), (std::vector<std::string>{"1", "6"}));
}

TEST(GridRowOperations, ClearDataKeepsTitlesUnlessAsked) {
  auto g = MakeGrid({{"a"}, {"b"}}, 4);
  Fill(*g, {{"x", "y"}});
  g->GetColObject(0)->SetTitle("Title");
  // The first argument is the row count afterwards, title row included; the second says whether
  // the titles are cleared as well.
  g->ClearData(2, false);
  EXPECT_EQ(g->RowCount(), 2);
  EXPECT_EQ(g->GetCells(0, 0), "Title");
  EXPECT_EQ(g->GetCells(0, 1), "");
  EXPECT_FALSE(g->Changed());
  g->ClearData(10, true);
  EXPECT_EQ(g->RowCount(), 10);
  EXPECT_EQ(g->GetCells(0, 0), "");
}

TEST(GridRowOperations, DuplicatingAParentBringsItsChildren) {
  auto g = MakeGrid({{"a"}}, 5);
  Fill(*g, {{"top"}, {"parent"}, {"child1"}, {"child2"}, {"end"}});
  TMarluxGridRow* parent = g->GetRowObject(2);
  g->GetRowObject(3)->SetParentRow(parent);
  g->GetRowObject(4)->SetParentRow(parent);
  g->GetCellObj(0, 2)->SetColor(clRed);
  // The copy of the parent overwrites row 1, so "top" is gone, and two rows are inserted for the
  // children: 5 + 2 = 7. The source moves from row 2 to row 4.
  g->DuplicateRow(2, 1);  // onto a row above the source: its children were pushed down
  EXPECT_EQ(RowOpsColumn(*g, 0),
            (std::vector<std::string>{"parent", "child1", "child2", "parent", "child1", "child2", "end"}));
  TMarluxGridRow* copy = g->GetRowObject(1);
  EXPECT_EQ(copy->ChildRows().size(), 2u);
  // The copied children belong to the copy in row 1 and not to the source parent.
  EXPECT_EQ(g->GetRowObject(3)->ParentRow(), copy);
  EXPECT_EQ(g->GetCellObj(0, 1)->Color(), clRed);
  EXPECT_EQ(g->GetCellObj(0, 1)->LastVal(), "~");

  // A row cannot be copied onto itself, the title row 0 cannot be a source, and row 99 does not
  // exist as a target.
  for (auto [from, to, message] :
       {std::tuple{1, 1, "Source row is same dest row"}, std::tuple{0, 1, "Grid index out of range"},
        std::tuple{1, 99, "Grid index out of range"}}) {
    try {
      g->DuplicateRow(from, to);
      // Reached when no exception was thrown, so a missing refusal fails the test too.
      ADD_FAILURE() << message;
    } catch (const EStringGrid& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
}

TEST(GridRowOperations, ReplacingRowsExchangesTextsStylesAndObjects) {
  auto g = MakeGrid({{"a"}}, 3);
  Fill(*g, {{"one"}, {"two"}, {"three"}});
  g->GetRowObject(1)->ID = 1;
  g->GetRowObject(3)->ID = 3;
  g->GetCellObj(0, 1)->SetColor(clRed);
  std::pair<int, int> moved;
  g->OnRowMoved = [&](TMarluxStringGrid&, int a, int b) { moved = {a, b}; };
  // Rows 1 and 3 trade their texts, IDs and cell colours, while row 2 between them stays as it is.
  g->ReplaceRows(1, 3, true);
  EXPECT_EQ(RowOpsColumn(*g, 0), (std::vector<std::string>{"three", "two", "one"}));
  EXPECT_EQ(g->GetRowObject(1)->ID, 3);
  EXPECT_EQ(g->GetCellObj(0, 3)->Color(), clRed);
  EXPECT_EQ(g->GetCellObj(0, 1)->Color(), clDefault);
  EXPECT_EQ(moved, std::make_pair(1, 3));
  // In a read-only grid the call does nothing and does not throw. Had it worked, row 1 would read
  // "one" again.
  g->SetReadOnly(true);
  g->ReplaceRows(1, 3, true);
  EXPECT_EQ(g->GetCells(0, 1), "three");
}

TEST(GridRowOperations, LookupsByEmptinessAndID) {
  auto g = MakeGrid({{"a"}}, 4);
  Fill(*g, {{""}, {"x"}, {""}, {"y"}});
  EXPECT_EQ(g->GetFirstEmptyRow(false, true), 1);
  EXPECT_EQ(g->GetLastNonEmptyRow(true), 4);
  // The first argument says whether a row may be added. Without it the answer is RowCount(), here
  // 5, one past the last row; with it a row is added there and its number 5 is returned.
  EXPECT_EQ(g->GetLastEmptyRow(false, true), g->RowCount());  // the last data row is filled
  EXPECT_EQ(g->GetLastEmptyRow(true, true), 5);               // one row added
  EXPECT_EQ(g->RowCount(), 6);
  EXPECT_EQ(g->AddRow({"a", "b"}), 6);
  g->GetRowObject(2)->ID = 7;
  g->GetRowObject(2)->RefID = 1;
  g->GetRowObject(4)->ID = 7;
  g->GetRowObject(4)->RefID = 2;
  g->GetRowObject(5)->ID = 9;
  // Rows 2 and 4 share the ID 7. The ID alone finds the first of them; adding the RefID 2 picks
  // row 4.
  EXPECT_EQ(g->GetRowByID(7), 2);
  EXPECT_EQ(g->FindRow(7, 2), 4);
  EXPECT_EQ(g->FindRowObj(8), nullptr);
  // An ID held by two rows is listed once, and rows whose ID is 0 are left out.
  EXPECT_EQ(g->GetIDsList(), (std::vector<std::string>{"7", "9"}));

  g->AddRowNumCell();
  g->ReNumberRows(1);
  g->EmptyRow(4);
  EXPECT_EQ(g->GetCells(0, 4), "");
  EXPECT_EQ(g->GetRowObject(4)->ID, 0);  // a new row object
  // Rows 1, 3 and 4 are empty with ID 0 and go; row 4 lost its 7 when EmptyRow replaced its
  // object. Row 5 is just as empty but stays because of its ID 9.
  g->DeleteEmptyRows();
  EXPECT_EQ(RowOpsColumn(*g, 0), (std::vector<std::string>{"x", "", "a"}));  // rows with an ID stay
}

TEST(GridRowOperations, ShrinkingMovesTheCurrentRowFirst) {
  auto g = MakeGrid({{"a"}}, 9);
  g->SetRow(7);
  g->SetRowCount(3);
  // Row 7 does not exist in a grid of 3 rows, so the current row becomes the last one left, 3 - 1
  // = 2.
  EXPECT_EQ(g->Row(), 2);
  // The last inserted row must follow as well, or it would refer to a row that was removed.
  EXPECT_EQ(g->LastInsertedRow(), g->GetRowObject(2));
}

TEST(GridRowOperations, GrowingFromOneRowKeepsThatRowsObject) {
  auto g = MakeGrid({{"a"}}, 1);
  g->SetFixedRows(0);
  g->SetRowCount(1);
  TMarluxGridRow* only = g->GetRowObject(0);
  only->ID = 5;
  g->AddRow();
  // Compares pointers, not contents: the row object must survive the growth, so that a pointer
  // taken earlier keeps its meaning.
  EXPECT_EQ(g->GetRowObject(0), only);
  EXPECT_EQ(g->GetRowObject(0)->ID, 5);
}

// The host's row class reaches the rows the grid holds already, not only the rows made later.
TEST(GridRowOperations, SettingTheRowClassEventMakesEveryRowAnew) {
  // Adds nothing to its base; its type alone lets the dynamic_cast below tell the host's rows from
  // the grid's own.
  struct TaggedRow : TMarluxGridRow {
    using TMarluxGridRow::TMarluxGridRow;
  };
  auto g = MakeGrid({{"a"}}, 3);
  Fill(*g, {{"x"}, {"y"}, {"z"}});
  g->SelectRow(2);
  ASSERT_EQ(g->SelectedRows().Count(), 1);
  std::vector<int> created;
  // Set before the row class event, because that call itself makes the rows again. The title row
  // is included, hence 0 to 3 for three data rows.
  g->OnAfterCreateRow = [&](TMarluxStringGrid&, TMarluxGridRow* Row) { created.push_back(Row->Row()); };
  g->SetOnCreateRowClass([](TMarluxStringGrid&, int, TMarluxGridRowClass& RowClass) {
    RowClass = [](TMarluxStringGrid* Owner, int ARow) { return std::make_unique<TaggedRow>(Owner, ARow); };
  });
  EXPECT_EQ(created, (std::vector<int>{0, 1, 2, 3}));
  for (int r = 0; r < g->RowCount(); ++r) EXPECT_NE(dynamic_cast<TaggedRow*>(g->GetRowObject(r)), nullptr) << r;
  // The texts outlive the exchange of the row objects, unlike the selection, which is emptied.
  EXPECT_EQ(RowOpsColumn(*g, 0), (std::vector<std::string>{"x", "y", "z"}));
  EXPECT_EQ(g->SelectedRows().Count(), 0);  // the old objects are gone from every list
  EXPECT_EQ(g->LastInsertedRow(), g->GetRowObject(3));
  // A row added later comes from the same class event.
  g->AddRow();
  EXPECT_NE(dynamic_cast<TaggedRow*>(g->GetRowObject(4)), nullptr);
}

}  // namespace
}  // namespace quenda
