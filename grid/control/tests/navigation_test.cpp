#include <gtest/gtest.h>

#include "grid/control/filters.h"
#include "grid/control/global_procs.h"
#include "grid/control/grid_colors.h"
#include "grid/control/popups.h"
#include "grid/control/tests/grid_fixture.h"

namespace quenda {
namespace {

using test::Fill;
using test::MakeGrid;

std::vector<std::string> NavColumn(const TMarluxStringGrid& g, int col) {
  std::vector<std::string> r;
  for (int row = g.FirstDataRow(); row <= g.LastDataRow(); ++row) r.push_back(g.GetCells(col, row));
  return r;
}

std::vector<int> ShownRows(const TMarluxStringGrid& g) {
  std::vector<int> r;
  for (int row = g.FirstDataRow(); row <= g.LastDataRow(); ++row)
    if (g.IsRowVisible(row)) r.push_back(row);
  return r;
}

// Every text a program writes shows in the program's plain number format with two decimals.
struct TwoDecimalNumbers {
  // The hook belongs to the whole program, so the object must live as long as the test formats
  // numbers; its destructor clears the hook for the next test.
  TwoDecimalNumbers() {
    GridProgramOptions().FloatToStr = [](double v, Floattype) {
      char buf[64];
      snprintf(buf, sizeof buf, "%.2f", v);
      return std::string(buf);
    };
  }
  ~TwoDecimalNumbers() { GridProgramOptions().FloatToStr = nullptr; }
};

TEST(GridQuickFilter, ANumberMatchesWholeTextsAndClearingCancelsEveryFilter) {
  auto g = MakeGrid({{"code"}, {"qty", dtInteger}}, 4);
  Fill(*g, {{"12", "1"}, {"123", "2"}, {" 12 ", "3"}, {"x12y", "4"}});
  // The largest quantity is 4, so this filter alone would hide every row.
  g->AddFilter(1, 10, eoGreater);  // no row passes it
  g->SetQuickFilterText("12");
  // With a quick filter text, passing any filtered column is enough: the qty filter no longer counts.
  EXPECT_EQ(ShownRows(*g), (std::vector<int>{1, 3}));
  // "2y" is not a number, so it is searched inside the texts and finds "x12y".
  g->SetQuickFilterText("2y");
  EXPECT_EQ(ShownRows(*g), (std::vector<int>{4}));
  g->SetQuickFilterText("");
  EXPECT_FALSE(g->IsFilterd());
  EXPECT_EQ(ShownRows(*g), (std::vector<int>{1, 2, 3, 4}));
}

TEST(GridFilterByColumn, AddDeleteAndTheCurrentRowFollowsTheShownRows) {
  auto g = MakeGrid({{"name"}, {"qty", dtInteger}}, 4);
  Fill(*g, {{"a", "1"}, {"b", "5"}, {"c", "1"}, {"d", "9"}});
  g->SetRow(4);
  TMarluxGridFilterObj* f = g->AddFilter(1, 1, eoEqual);
  // Asking for the same filter twice returns the first object and leaves one entry in the column.
  EXPECT_EQ(g->AddFilter(1, 1, eoEqual), f);
  EXPECT_EQ(g->GetColObject(1)->FilterList().Count(), 1);
  EXPECT_EQ(ShownRows(*g), (std::vector<int>{1, 3}));
  EXPECT_EQ(g->Row(), 3);  // nothing follows row 4, so the previous shown row
  g->SetRow(1);
  g->AddFilter(0, "c", eoEqual);  // row 1 hidden, row 3 follows it
  EXPECT_EQ(g->Row(), 3);
  // Only the name filter goes; the quantity filter still holds and shows rows 1 and 3.
  g->DeleteFilter(0, "c", eoEqual);
  EXPECT_EQ(ShownRows(*g), (std::vector<int>{1, 3}));
}

TEST(GridFilterByColumn, CancelShowsRowsThatPassedOnlySomeColumns) {
  auto g = MakeGrid({{"name"}, {"qty", dtInteger}}, 3);
  Fill(*g, {{"a", "1"}, {"a", "5"}, {"b", "5"}});
  // Row 1 passes only the name filter and row 3 only the quantity filter; cancelling must bring
  // both back, not just rows that failed everywhere.
  g->GetColObject(0)->FilterList().AddValue("a", eoEqual, false);
  g->AddFilter(1, 5, eoEqual);
  EXPECT_EQ(ShownRows(*g), (std::vector<int>{2}));
  g->CancelFilter();
  EXPECT_EQ(ShownRows(*g), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(g->GetRowObject(3)->RowNum(), 3);
}

TEST(GridSorting, NumbersAsNumbersEmptiesLastEqualKeysReversed) {
  auto g = MakeGrid({{"key"}, {"tag"}}, 6);
  // The column is a string column, yet its numeric texts sort by value: as texts "10" and "100"
  // would precede "9". A cell holding one blank counts as empty.
  Fill(*g, {{"10", "a"}, {"", "b"}, {"9", "c"}, {"100", "d"}, {"9", "e"}, {" ", "f"}});
  TMarluxGridCol* key = g->GetColObject(0);
  g->SetRow(1);
  g->SetSortedCol(key);
  // The two 9s come out in the reverse of their order; blank cells keep theirs, last.
  EXPECT_EQ(NavColumn(*g, 1), (std::vector<std::string>{"e", "c", "a", "d", "b", "f"}));
  EXPECT_EQ(g->Row(), 3);  // the current cell stays on its row
  key->SortMode = smDescending;
  g->DoSort(stNormalSort);
  // The rows with keys come in exactly the reverse of the ascending result, while the blank ones
  // stay at the end.
  EXPECT_EQ(NavColumn(*g, 1), (std::vector<std::string>{"d", "a", "c", "e", "b", "f"}));
  // The filled order returns even after two sorts in a row.
  g->CancelSort();
  EXPECT_EQ(NavColumn(*g, 1), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
}

// Texts sort as their readers expect, through the title popup: accented and hamza letters with
// their plain letter, case aside; descending reverses it.
TEST(GridSorting, TextsSortByTheirLanguageWhateverTheirCase) {
  // The letters are chosen so that plain code order would be wrong: the accented words would come
  // after Zed, and the word starting with a bare alef after those starting with a hamza alef.
  auto g = MakeGrid({{"name"}}, 7);
  Fill(*g, {{"Zed"}, {"\u00e9mile"}, {"apple"}, {"\u00c9clair"}, {"\u0623\u064a\u0645\u0646"},
            {"\u0627\u0628\u0631\u0627\u0647\u064a\u0645"}, {"\u0623\u062d\u0645\u062f"}});
  TMarluxHeaderPopup& popup = *g->HeaderPopup();
  // The popup gets its column here; the menu handler below receives only the menu item, so this
  // call has to come first each time.
  popup.DoColPopup(g->GetColObject(0));
  popup.SortAscMnu->OnClick(*popup.SortAscMnu);
  const std::vector<std::string> ascending = {"apple", "\u00c9clair", "\u00e9mile", "Zed",
                                              "\u0627\u0628\u0631\u0627\u0647\u064a\u0645",
                                              "\u0623\u062d\u0645\u062f", "\u0623\u064a\u0645\u0646"};
  EXPECT_EQ(NavColumn(*g, 0), ascending);
  popup.DoColPopup(g->GetColObject(0));
  popup.SortDesMnu->OnClick(*popup.SortDesMnu);
  EXPECT_EQ(NavColumn(*g, 0), std::vector<std::string>(ascending.rbegin(), ascending.rend()));
}

TEST(GridSorting, ALaterSortColumnDecidesWhatTheFirstLeavesEqual) {
  auto g = MakeGrid({{"key", dtInteger}, {"tag"}}, 4);
  Fill(*g, {{"2", "x"}, {"1", "b"}, {"2", "a"}, {"1", "c"}});
  g->SetSortedCol(g->GetColObject(0));
  // SetSortedCol handles the first key. A further key needs its direction set, its column added to
  // the list and then a sort; the rows become 1b, 1c, 2a, 2x.
  g->GetColObject(1)->SortMode = smAscending;
  g->SortedColList().Add(g->GetColObject(1));
  g->DoSort(stNormalSort);
  EXPECT_EQ(NavColumn(*g, 1), (std::vector<std::string>{"b", "c", "a", "x"}));
}

TEST(GridSorting, ChildrenStayUnderTheirParent) {
  auto g = MakeGrid({{"k"}}, 4);
  Fill(*g, {{"3"}, {"1"}, {"z"}, {"y"}});
  TMarluxGridRow* parent = g->GetRowObject(1);
  // Rows "z" and "y" become children of the row "3". When "1" moves ahead of it they travel along,
  // and keep their own order although y would sort before z.
  g->GetRowObject(3)->SetParentRow(parent);
  g->GetRowObject(4)->SetParentRow(parent);
  g->SetSortedCol(g->GetColObject(0));
  EXPECT_EQ(NavColumn(*g, 0), (std::vector<std::string>{"1", "3", "z", "y"}));
}

TEST(GridChanges, ChangedRowsAndCellsFollowTheGridsFlag) {
  auto g = MakeGrid({{"a"}, {"b"}}, 3);
  Fill(*g, {{"1", "2"}, {"3", "4"}, {"5", "6"}});
  // Sets a clean starting point, so that only the typed cell below can count as changed.
  g->SetChanged(false);
  test::Type(*g, 1, 2, "x");
  EXPECT_TRUE(g->IsCellChanged(1, 2));
  EXPECT_TRUE(g->IsCellChangedA("b", 2));
  // An unknown column name answers false and raises nothing.
  EXPECT_FALSE(g->IsCellChangedA("nope", 2));
  EXPECT_FALSE(g->IsCellChanged(0, 2));
  ASSERT_EQ(g->ChangedRows().size(), 1u);
  EXPECT_EQ(g->ChangedRows()[0], g->GetRowObject(2));
  g->SetChanged(false);
  EXPECT_TRUE(g->ChangedRows().empty());
}

TEST(GridLegendStyle, RowLegendFirstAndTheFocusedColourOnTheCurrentRow) {
  auto g = MakeGrid({{"n", dtInteger}}, 2);
  Fill(*g, {{"5"}, {"50"}});
  TMarluxGridLegend& col_legend = g->AddLegend("C", "", clBlue, clWhite, true, 0, "");
  // The two legends differ in what they leave open: the column's has size 0, the row's has the
  // default font colour. An open setting must keep the value passed in.
  g->GetColObject(0)->SetLegend(&col_legend);
  TMarluxGridLegend& row_legend = g->AddLegend("R", "", clRed, clDefault, false, 14, "");
  row_legend.SetFoucsedColor(clYellow);
  g->GetRowObject(2)->SetLegend(&row_legend);
  g->SetRow(2);
  struct Case {
    int row;
    bool focused;
    TColor back, font;
    bool bold;
    int size;
  };
  // Row 1 has only the column legend: blue, with the size left at 8. Row 2 takes the row legend
  // instead, red with size 14 and the black font kept. When focused, yellow replaces the red.
  for (const Case& c : {Case{1, true, clBlue, clWhite, true, 8}, Case{2, false, clRed, clBlack, false, 14},
                        Case{2, true, clYellow, clBlack, false, 14}}) {
    // These are in-out values: they start as the grid's normal style and are changed only where a
    // legend has something to say.
    int size = 8;
    bool bold = false;
    TColor font = clBlack, back = clWindow;
    EXPECT_TRUE(g->ApplyCellLegend(0, c.row, size, bold, font, back, c.focused));
    EXPECT_EQ(back, ResolveThemeColor(c.back)) << c.row << c.focused;
    EXPECT_EQ(font, c.font);
    EXPECT_EQ(bold, c.bold);
    EXPECT_EQ(size, c.size);
  }
  row_legend.SetFoucsedColor(static_cast<TColor>(0x1FFFFFFF));  // no colour: no tint
  int size = 8;
  // Fresh starting values, since the call changes its arguments.
  bool bold = false;
  TColor font = clBlack, back = clWindow;
  g->ApplyCellLegend(0, 2, size, bold, font, back, true);
  EXPECT_EQ(back, ResolveThemeColor(clRed));
}

TEST(GridMerges, ClearingByArea) {
  auto g = MakeGrid({{"a"}, {"b"}, {"c"}}, 3);
  g->SetFixedCols(1);
  // Column 0 over rows 0 and 1, so it reaches into both fixed areas. The three clearing calls
  // below each remove a different one of these areas.
  g->MergeCells(0, 0, 0, 1);  // fixed row, fixed column
  g->MergeCells(1, 2, 0, 0);  // fixed row
  g->MergeCells(1, 2, 1, 2);  // data
  g->ClearUnFixedMergedCells();
  EXPECT_EQ(g->MergeCellsList().Count(), 2);
  // Takes the area in the fixed column and leaves the one that lies only in the fixed row.
  g->ClearFixedMergedCells();
  EXPECT_EQ(g->GetCellMergeObj(0, 0), nullptr);
  EXPECT_NE(g->GetCellMergeObj(2, 0), nullptr);
  g->ClearFixedRowsMergedCells();
  EXPECT_EQ(g->MergeCellsList().Count(), 0);
}

TEST(GridRowSelection, RefusalsAreKept) {
  auto g = MakeGrid({{"a"}}, 4);
  Fill(*g, {{"1"}, {""}, {"3"}, {"4"}});
  g->SelectAllRows();
  EXPECT_EQ(g->SelectedRows().Count(), 3);  // the empty row is not selected
  EXPECT_FALSE(g->GetRowObject(2)->Selected());
  // Refuses to unselect row 3, so after unselecting all it must remain both in the list and in its
  // own flag.
  g->OnUnSelectRow = [](TMarluxStringGrid&, int ARow, TMarluxGridRow*, bool& Allow) { Allow = ARow != 3; };
  g->UnSelectAllRows();
  ASSERT_EQ(g->SelectedRows().Count(), 1);
  EXPECT_EQ(g->SelectedRows()[0], g->GetRowObject(3));
  EXPECT_TRUE(g->GetRowObject(3)->Selected());
  // Without this the next click could not clear row 3 either.
  g->OnUnSelectRow = nullptr;
  g->RowNumTitleClicked();  // rows are selected: the click unselects them
  EXPECT_EQ(g->SelectedRows().Count(), 0);
  g->RowNumTitleClicked();  // none are: it selects every cell
  // One column by four rows gives four cells; the empty row counts here, unlike in row selection.
  EXPECT_EQ(g->SelectionList().Count(), 4);
  g->ToggleSelectRow(3);
  g->ToggleSelectRow(4);
  // The second toggle of row 3 undoes the first and does not touch row 4.
  g->ToggleSelectRow(3);
  EXPECT_FALSE(g->GetRowObject(3)->Selected());
  EXPECT_TRUE(g->GetRowObject(4)->Selected());
}

TEST(GridNavigation, TheRowTheDownKeyAddedGoesWhenLeftEmpty) {
  auto g = MakeGrid({{"a"}, {"b"}}, 2);
  Fill(*g, {{"1", "x"}, {"2", "y"}});
  g->KeyEvents.AddOnKeyDown = true;
  std::vector<int> reported;
  g->OnAfterSelectRow = [&](TMarluxStringGrid&, int ARow, TMarluxGridRow*) { reported.push_back(ARow); };
  // The last data row: pressing down from here has no row to go to, so the grid adds one.
  g->FocusCell(0, 2);
  const auto press = [&](uint16_t key) {
    uint16_t k = key;
    g->KeyDown(k, 0);
  };
  press(VK_DOWN);
  EXPECT_EQ(g->DataRowsCount(), 3);
  EXPECT_EQ(g->Row(), 3);
  // Forgets the reports of the way down, so that only those of the up key are counted.
  reported.clear();
  press(VK_UP);
  EXPECT_EQ(g->DataRowsCount(), 2);  // left empty: gone
  EXPECT_EQ(g->Row(), 2);
  EXPECT_EQ(reported, std::vector<int>{2});  // the row reached is reported once

  press(VK_DOWN);
  Type(*g, 0, 3, "3");
  press(VK_UP);
  EXPECT_EQ(g->DataRowsCount(), 3);  // it holds a value now: kept
  g->SetRow(1);
  g->DoAfterSelectRow(9, true);  // past the rows: the last visible row becomes current
  EXPECT_EQ(g->Row(), 3);
  reported.clear();
  // The start and end calls form a pair; between them the grid is in its structure-changing state.
  g->StartInitlize();  // a structure change still reports the row
  g->DoAfterSelectRow(1, true);
  g->EndInitlize();
  EXPECT_EQ(reported, std::vector<int>{1});
}

TEST(GridRowSelection, AClickOnTheRowNumberHeaderSelectsTheGridOrUnselectsTheRows) {
  auto g = MakeGrid({{"a"}, {"b"}}, 3);
  Fill(*g, {{"1", "x"}, {"2", "y"}, {"3", "z"}});
  // Adds the row-number column whose header is clicked; its position is then asked for through
  // RowNumCol.
  g->AddRowNumCell();
  // Set before the cell rectangle is read, because the layout depends on the client area.
  g->ClientWidth = 400, g->ClientHeight = 200;
  const TRect header = g->CellRect(g->RowNumCol(), 0);
  const int x = (header.Left + header.Right) / 2, y = (header.Top + header.Bottom) / 2;
  // A click needs both the press and the release at the same point.
  const auto click = [&] {
    g->MouseDown(mbLeft, ssLeft, x, y);
    g->MouseUp(mbLeft, 0, x, y);
  };
  click();  // the whole grid, which the row-number column's boxes turn into all rows
  EXPECT_EQ(g->SelectedRows().Count(), 3);
  click();
  EXPECT_EQ(g->SelectedRows().Count(), 0);
  // Nothing is selected at this point, so a right click handled like a left one would select all
  // three rows and show up.
  g->MouseDown(mbRight, ssRight, x, y);
  g->MouseUp(mbRight, 0, x, y);
  EXPECT_EQ(g->SelectedRows().Count(), 0);  // the left button only
}

TEST(GridNavigation, VisibleRowsColumnsAndTheEnterKey) {
  auto g = MakeGrid({{"a"}, {"b"}, {"c"}, {"d"}}, 4);
  // A width of -1 hides the column. With row 2 hidden as well, each move below has something to
  // skip.
  g->SetColWidths(2, -1);
  g->SetRowVisible(2, false);
  // The two directions end differently: past the last row the same row comes back, before the
  // first one -1 does. A loop can't use one end test for both.
  EXPECT_EQ(g->GetNextVisibleRow(4, 0), 4);
  EXPECT_EQ(g->GetPrivVisibleRow(1, 0), -1);
  // With -1 for both bounds the whole grid is counted: rows 1, 3 and 4.
  EXPECT_EQ(g->GetVisibleRowsCountByRows(-1, -1), 3);
  g->SetCol(1);
  g->SetRow(1);
  g->NextCol();  // skips the hidden column
  EXPECT_EQ(g->Col(), 3);
  // The column where the next row starts, so after the last column the path leads to column 1 and
  // not 0.
  g->KeyEvents.DefualtCol = 1;
  int next_row = 0;
  // Only tells where Enter would lead and moves nothing: NextCol below still starts from column 3
  // and makes the same step.
  EXPECT_EQ(g->NextEnterCol(next_row, false), 1);
  EXPECT_EQ(next_row, 3);  // row 2 is hidden
  g->NextCol();
  EXPECT_EQ(g->Col(), 1);
  EXPECT_EQ(g->Row(), 3);
  g->SetRowVisible(3, false);  // hiding the current row moves to the next shown one
  EXPECT_EQ(g->Row(), 4);
  // Without the step to the next row, the last column answers with itself and the row with -1.
  g->KeyEvents.NextRowWhenLastCol = false;
  g->SetCol(3);
  EXPECT_EQ(g->NextEnterCol(next_row, false), 3);
  EXPECT_EQ(next_row, -1);
  g->FirstCell();
  EXPECT_EQ(g->Col(), 0);
  EXPECT_EQ(g->Row(), 1);
  g->LastRow();
  EXPECT_EQ(g->Row(), 4);
}

TEST(GridNavigation, MovingTheCurrentRowUpAndDown) {
  auto g = MakeGrid({{"a"}}, 3);
  Fill(*g, {{"x"}, {"y"}, {"z"}});
  g->SetRow(3);
  // The row and the current cell move together: z goes to row 2 and stays current.
  g->MoveSelectedRowUp();
  EXPECT_EQ(g->Row(), 2);
  EXPECT_EQ(NavColumn(*g, 0), (std::vector<std::string>{"x", "z", "y"}));
  // A read-only grid ignores the move, so the order is the same as before.
  g->SetReadOnly(true);
  g->MoveSelectedRowUp();
  EXPECT_EQ(NavColumn(*g, 0), (std::vector<std::string>{"x", "z", "y"}));
}

TEST(GridCellSearch, ColumnThenRowWithThePlainNumberFirst) {
  // Declared first, so that it outlives the grid and the spelling "5.00" is in force through every
  // search.
  TwoDecimalNumbers numbers;
  auto g = MakeGrid({{"a"}, {"b"}, {"c"}}, 3);
  Fill(*g, {{"15", "x", "q"}, {"", "Abc", "5.00"}, {"zz", "", "abc"}});
  int col = -1, row = -1;
  // "5" reads as a number: its plain spelling "5.00" is looked for first, although "15" comes earlier.
  ASSERT_TRUE(g->SearchCell("5", 0, 0, spColThenRow, sdForward, col, row));
  EXPECT_EQ(std::pair(col, row), std::pair(2, 2));
  // Case is ignored: the first match is "Abc" in row 2.
  ASSERT_TRUE(g->SearchCell("ABC", 0, 0, spColThenRow, sdForward, col, row));
  EXPECT_EQ(std::pair(col, row), std::pair(1, 2));
  ASSERT_TRUE(g->SearchCell("abc", 1, 2, spColThenRow, sdForward, col, row));  // after the start row
  EXPECT_EQ(std::pair(col, row), std::pair(2, 3));
  // Going backward from the match in row 3 finds the one in row 2 again.
  ASSERT_TRUE(g->SearchCell("abc", 2, 3, spColThenRow, sdBackward, col, row));
  EXPECT_EQ(std::pair(col, row), std::pair(1, 2));
  // The last argument limits the columns; without column 1 the match in row 2 is passed over for
  // the one in row 3.
  EXPECT_TRUE(g->SearchCell("abc", 0, 0, spColThenRow, sdForward, col, row, {0, 2}));
  EXPECT_EQ(col, 2);
  // In this order the search stays in the start column, and column 0 holds no such text. A failed
  // search sets the row to -1.
  EXPECT_FALSE(g->SearchCell("abc", 0, 0, spRowThenCol, sdForward, col, row));
  EXPECT_EQ(row, -1);
  EXPECT_FALSE(g->SelectNearestCell("abc", spNearsetCell, sdForward, true));
  // Unlike SearchCell this moves the current cell, here to the only "zz" at column 0, row 3.
  EXPECT_TRUE(g->SelectNearestCell("zz", spColThenRow, sdForward, true));
  EXPECT_EQ(std::pair(g->Col(), g->Row()), std::pair(0, 3));
}

TEST(GridCellSearch, SeekTheNextSameOrDifferentValue) {
  auto g = MakeGrid({{"a"}}, 5);
  Fill(*g, {{"x"}, {"x"}, {"y"}, {"x"}, {"y"}});
  g->SetCol(0);
  g->SetRow(2);
  // The calls leave the current row alone: each starts from row 2, which holds x. The next y is in
  // row 3, the next x in row 4 and the previous x in row 1.
  EXPECT_EQ(g->SeekDiffrentCellValue(true, true), (TGridCoord{0, 3}));
  EXPECT_EQ(g->SeekSameCellValue(true, true), (TGridCoord{0, 4}));
  EXPECT_EQ(g->SeekSameCellValue(true, false), (TGridCoord{0, 1}));
  // Nothing lies above the first data row, and a failed seek returns -1 for both parts.
  g->SetRow(1);
  EXPECT_EQ(g->SeekDiffrentCellValue(true, false), (TGridCoord{-1, -1}));
}

// Every character is 10 pixels wide, so the rectangles show where each match sits.
struct TenPixelView : TGridView {
  int TextWidth(const TGridFont&, const std::string& Text) override { return 10 * static_cast<int>(Text.size()); }
};

TEST(GridQuickSearch, HighlightsEveryMatchAndTheNumbersPlainSpelling) {
  TwoDecimalNumbers numbers;
  auto g = MakeGrid({{"a"}}, 1);
  TenPixelView view;
  g->View = &view;
  g->SetQuickSearchText("ab");
  // The text starts at 100 and "ab" begins at its second character, so it covers 110 to 130; one
  // pixel on either side gives 109 to 131. The second match, in capitals, covers 130 to 150 and
  // gives 129 to 151.
  auto rects = g->QuickSearchRects(0, 1, "xabAB", 100, 150, 10, 12);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0], (TRect{109, 8, 131, 24}));
  EXPECT_EQ(rects[1], (TRect{129, 8, 151, 24}));
  EXPECT_EQ(g->RemainElippsColor, g->QuickSearchColor);  // the last one runs past the text's end
  EXPECT_TRUE(g->QuickSearchRects(0, 0, "ab", 0, 20, 0, 10).empty());  // titles are not searched
  g->SetQuickSearchText("5");
  rects = g->QuickSearchRects(0, 1, "5.00", 0, 40, 0, 10);
  ASSERT_EQ(rects.size(), 2u);  // "5" and "5.00"
  // Four characters are 40 pixels, and one pixel on each side makes 42.
  EXPECT_EQ(rects[1].Right - rects[1].Left, 42);
  // The view is destroyed before the grid, so it is taken off first.
  g->View = nullptr;
}

}  // namespace
}  // namespace quenda

namespace quenda {
namespace {

// What the grid last told the host's bar.
struct RecordingBar : TGridHorzScrollBar {
  void SetParams(int Position, int Min, int Max) override {
    position = Position;
    max = Max;
  }
  void SetVisible(bool Value) override { visible = Value; }
  bool Visible() const override { return visible; }
  // Starting at -1 shows apart a value the grid has not reported yet.
  int position = -1, max = -1;
  bool visible = false;
};

TEST(GridHorzScrollBar, ColumnsMapOnto127AndOneWideColumnScrollsInPixels) {
  auto g = test::MakeGrid({{"a"}, {"b"}, {"c"}, {"d"}, {"e"}}, 1);
  // Five columns of 99 pixels need roughly twice the client width of 250, so there is something to
  // scroll.
  for (int c = 0; c < 5; ++c) g->SetColWidths(c, 99);
  g->ClientWidth = 250;
  RecordingBar bar;
  g->SetHorzScrollBar(&bar);
  EXPECT_TRUE(bar.visible);
  EXPECT_EQ(bar.max, 127);
  // The end of the bar stands for the last useful left column, not for the last column.
  EXPECT_EQ(g->HorzScrollBarScrolled(127), 127);
  EXPECT_EQ(g->LeftCol, 3);  // the last two columns fill the client width
  g->LeftCol = 1;
  g->TopLeftChanged();
  // Left columns 0 to 3 are spread over 0 to 127, so column 1 lies at 127 / 3, cut to 42.
  EXPECT_EQ(bar.position, 42);
  g->ClientWidth = 1000;
  // Setting the client width is a plain assignment; this call makes the grid decide again whether
  // the bar is needed.
  g->LayoutHorzScrollBar();
  EXPECT_FALSE(bar.visible);

  auto one = test::MakeGrid({{"wide"}}, 1);
  one->SetColWidths(0, 400);
  one->ClientWidth = 250;
  one->SetHorzScrollBar(&bar);
  // A single column can't be scrolled by columns, so the range is the hidden part in pixels: 400 -
  // 250 = 150.
  EXPECT_EQ(bar.max, 150);
  EXPECT_EQ(one->HorzScrollBarScrolled(100), 100);
  EXPECT_EQ(one->HorzScrollOffset(), 100);
  one->SetHorzScrollBar(nullptr);
  // The bar was declared after this grid and is destroyed before it, so the grid must not keep the
  // pointer.
  g->SetHorzScrollBar(nullptr);
}

TEST(GridHorzScrollBar, StickyColumnsJoinTheRowNumberColumn) {
  auto g = test::MakeGrid({{"a"}, {"b"}, {"c"}, {"d"}}, 1);
  g->AddRowNumCell();
  // Positions are looked up by name after the row-number column has been added, since that can
  // shift them.
  int b = g->GetColIndex("b"), c = g->GetColIndex("c");
  g->GetColObject(b)->SetStickyCol(true);
  g->GetColObject(c)->SetStickyCol(true);
  g->SetColWidths(b, 70);
  g->SetColWidths(c, -1);  // a hidden column does not stick
  g->LeftCol = g->GetColIndex("d");
  // LeftCol is only assigned, so the grid has to be told; this is where the sticky columns are
  // worked out again.
  g->TopLeftChanged();
  ASSERT_EQ(g->LeftStickyCols().size(), 1u);
  EXPECT_EQ(g->LeftStickyCols()[0]->Name(), "b");
  // The row-number column widens by the 70 pixels of "b", which make room for it there.
  EXPECT_EQ(g->GetColWidths(g->RowNumCol()), g->RowNumWidth + 70);
  // With "b" itself as the left column it is in view, so it no longer sticks and the extra width
  // goes away.
  g->LeftCol = b;
  g->TopLeftChanged();
  EXPECT_TRUE(g->LeftStickyCols().empty());
  EXPECT_EQ(g->GetColWidths(g->RowNumCol()), g->RowNumWidth);
}

}  // namespace
}  // namespace quenda
