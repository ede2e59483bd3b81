/*
 * Adds, inserts, copies and replaces columns, then reads and writes cells by column name, by flat
 * index and through an open editor. The column tests compare the resulting order of names and
 * widths; the cell tests compare typed values and the flags the grid sets along the way. Grids are
 * built small and in memory, and a minimal view stands in where the grid needs to know whether an
 * editor is open.
 */
#include <gtest/gtest.h>

#include "grid/control/tests/grid_fixture.h"

namespace quenda {
namespace {

using test::Fill;
using test::MakeGrid;
using test::Type;

std::vector<std::string> ColOpsNames(TMarluxStringGrid& g) {
  std::vector<std::string> out;
  for (int c = 0; c < g.ColCount(); ++c) out.push_back(g.GetColName(c));
  return out;
}

TEST(GridColumnOperations, ReferenceColumnsFollowTheRowNumbersAndStayFixed) {
  TMarluxStringGrid g;
  // Starts from no columns, so that the order checked below comes from the adds alone.
  g.SetColCount(0);
  g.AddRowNumCell();
  g.AddCol("name");
  // Reference columns go behind the row numbers and ahead of "name", although "name" was added
  // first. Each one also raises the fixed count: one row-number column and two references make 3.
  g.AddRefCol("ref1");
  g.AddRefCol("ref2");
  g.AddCol("qty");
  EXPECT_EQ(ColOpsNames(g), (std::vector<std::string>{"RowNum#", "ref1", "ref2", "name", "qty"}));
  EXPECT_EQ(g.FixedCols(), 3);
  EXPECT_EQ(g.RefColCount(), 2);
  EXPECT_FALSE(g.ColByName("ref1")->Visible());
  EXPECT_EQ(g.RowNumCol(), 0);
  g.SetColCount(0);  // the row-number column goes with its column
  EXPECT_EQ(g.RowNumCol(), -1);
  EXPECT_EQ(g.LastFixedCol(), nullptr);
  // After everything was removed the next column starts again at index 0.
  EXPECT_EQ(g.AddCol()->ColIndex(), 0);
  EXPECT_EQ(g.ColCount(), 1);
}

TEST(GridColumnOperations, InsertedColumnsTakeTheirPlaceAndTypeWidths) {
  auto g = MakeGrid({{"a"}, {"b"}}, 1);
  // The returned pointers are read after later inserts have shifted the columns, so a column
  // object must keep its address. The order grows as a, ItemNote, b, then When in front, then Flag
  // at the end.
  TMarluxGridCol* note = g->InsertCol(1, "ItemNote", "Note", dtString, false, false);
  TMarluxGridCol* when = g->InsertCol(0, "When", "When", dtDatetime, false, false);
  TMarluxGridCol* flag = g->InsertCol(9, "Flag", "Flag", dtBoolean, false, false);  // beyond: the last place
  EXPECT_EQ(ColOpsNames(*g), (std::vector<std::string>{"When", "a", "ItemNote", "b", "Flag"}));
  EXPECT_EQ(note->Width(), 180);
  EXPECT_EQ(when->Width(), 130);
  EXPECT_EQ(flag->Width(), 70);
  // Another string column, but 120 wide where "ItemNote" got 180: the name counts as well as the
  // type.
  EXPECT_EQ(g->InsertCol(1, "Name", "N", dtString, false, false)->Width(), 120);
}

TEST(GridColumnOperations, CopiesOfAnotherGrid) {
  auto src = MakeGrid({{"a"}, {"v", dtFloat}}, 2);
  Fill(*src, {{"x", "1.5"}, {"y", "2"}});
  src->GetColObject(1)->SetWidth(77);
  src->GetRowObject(2)->ID = 5;
  int changes = 0;

  TMarluxStringGrid all;
  // Set before the copy, so any change event fired by Assign would be counted.
  all.OnChangeCell = [&](int, int, const std::string&, std::string&) { ++changes; };
  all.Assign(*src);
  EXPECT_EQ(all.GetCells(0, 2), "y");
  EXPECT_EQ(all.GetColObject(1)->DataType(), dtFloat);
  EXPECT_EQ(all.GetColWidths(1), 77);
  EXPECT_EQ(all.GetRowObject(2)->ID, 5);
  EXPECT_EQ(changes, 0);  // copied texts fire no change events

  TMarluxStringGrid data;
  data.AssignData(*src);
  EXPECT_EQ(data.GetCells(1, 1), "1.5");
  EXPECT_EQ(data.GetColObject(0)->Name(), "a");

  auto cols = MakeGrid({{"old"}}, 3);
  Fill(*cols, {{"gone"}});
  // Takes over the columns with their names and widths but not the cells. The three rows of the
  // target shrink to one empty row.
  cols->AssignCols(*src);
  EXPECT_EQ(ColOpsNames(*cols), (std::vector<std::string>{"a", "v"}));
  EXPECT_EQ(cols->GetColWidths(1), 77);
  EXPECT_EQ(cols->DataRowsCount(), 1);
  EXPECT_EQ(cols->GetCells(0, 1), "");
}

TEST(GridColumnOperations, AReplacedColumnObjectStaysValidUntilTheGridGoes) {
  auto g = MakeGrid({{"a"}, {"b"}}, 1);
  TMarluxGridCol* old = g->GetColObject(1);
  // The grid takes ownership of the new object. Raw pointers to the old one may still be held
  // elsewhere, so it is kept instead of being destroyed.
  g->SetColObject(1, std::make_unique<TMarluxGridCol>(g.get(), 1));
  EXPECT_NE(g->GetColObject(1), old);
  EXPECT_EQ(old->Name(), "b");  // kept, not freed
  EXPECT_EQ(g->GetColObject(1)->ColIndex(), 1);
}

TEST(GridCellAccess, ByNameAndByTableIndex) {
  auto g = MakeGrid({{"s"}, {"f", dtFloat}, {"d", dtDate}, {"i", dtInteger}, {"b", dtBoolean}}, 2);
  // "F" finds the column "f": names are looked up without regard to case.
  g->SetFloatCellA("F", 1, 2.5);
  g->SetDateCellA("d", 1, TDateTime::FromDate(2024, 3, 7));
  g->SetIntegerCellA("i", 1, 42);
  g->SetBooleanCellA("b", 1, true);
  g->SetCellsB("missing", 1, "x");  // ignored
  EXPECT_DOUBLE_EQ(g->GetFloatCellA("f", 1), 2.5);
  EXPECT_EQ(g->GetDateCellA("d", 1), TDateTime::FromDate(2024, 3, 7));
  EXPECT_EQ(g->GetIntegerCellA("i", 1), 42);
  EXPECT_TRUE(g->GetBooleanCellA("b", 1));
  // Reading an unknown column gives an empty text or 0 and raises no error.
  EXPECT_EQ(g->GetCellsB("missing", 1), "");
  EXPECT_DOUBLE_EQ(g->GetFloatCellB("missing", 1), 0);
  // The cell in "s" is empty, so the caller's default of -1 comes back and not 0.
  EXPECT_DOUBLE_EQ(g->GetFloatCellDefA("s", 1, -1), -1);
  // Going from cell to index and back must return the same cell throughout the table, header row
  // included.
  for (int r = 0; r < g->RowCount(); ++r)
    for (int c = 0; c < g->ColCount(); ++c) {
      int index = g->CellToIndex(c, r);
      EXPECT_EQ(g->CellIndexToCol(index), c);
      EXPECT_EQ(g->CellIndexToRow(index), r);
    }
  EXPECT_EQ(g->IndexToCell(g->CellToIndex(3, 1))->AsInteger(), 42);
}

// A view without a window: the test itself decides whether the editor counts as open.
struct EditorView : TGridView {
  bool open = false;
  std::string text;
  bool EditorMode() const override { return open; }
  std::string EditorText() const override { return text; }
};

TEST(GridCellAccess, CommittingTheCurrentCellComputesTypedNumbers) {
  auto g = MakeGrid({{"s"}, {"n", dtFloat}}, 2);
  EditorView view;
  g->View = &view;
  g->SetCol(1);
  g->SetRow(1);
  view.open = true;
  g->SetEditText(1, 1, "2+3*4");  // the editor's text goes to the store while it is open
  EXPECT_EQ(g->GetCells(1, 1), "2+3*4");
  // Typing alone stores the raw text; the row counts as changed only after the commit.
  EXPECT_FALSE(g->GetRowObject(1)->Changed());
  g->CommitCurrentCell();
  // The commit computes the typed text with the usual precedence: 2 + 3 * 4 is 14, not 20.
  EXPECT_DOUBLE_EQ(g->GetFloatCell(1, 1), 14);
  EXPECT_TRUE(g->GetRowObject(1)->Changed());

  // A handler's answer takes the place of the grid's own computing, so the typed 7 is stored as
  // 70.
  g->OnCalcExperCell = [](TMarluxStringGrid&, int, int, const std::string& Value, std::string& NewValue) {
    NewValue = Value == "7" ? "70" : "";
  };
  g->SetEditText(1, 1, "7");
  g->CommitCurrentCell();
  EXPECT_DOUBLE_EQ(g->GetFloatCell(1, 1), 70);
  // The view is declared after the grid and is destroyed before it, so the grid must let go of it
  // first.
  g->View = nullptr;
}

TEST(GridCellAccess, WhetherTheCurrentCellMayBeEdited) {
  auto g = MakeGrid({{"s"}, {"ro"}, {"b", dtBoolean}}, 2);
  Type(*g, 0, 1, "first");  // the first change fixes the edit mode
  g->GetColObject(1)->ReadOnly = true;
  struct Case {
    int col, row;
    bool row_read_only, handler_says_read_only, editable;
  };
  // In order: a plain cell, a read-only column, a boolean column, a read-only row, and a handler
  // that refuses. Only the first may be edited.
  for (const Case& c :
       {Case{0, 1, false, false, true}, Case{1, 1, false, false, false}, Case{2, 1, false, false, false},
        Case{0, 2, true, false, false}, Case{0, 1, false, true, false}}) {
    g->GetRowObject(c.row)->ReadOnly = c.row_read_only;
    // The handler only ever turns read-only on, so in the other cases the grid's own verdict
    // stands.
    g->OnSetCellReadOnly = [&](TMarluxStringGrid&, int, int, bool& ReadOnly) {
      if (c.handler_says_read_only) ReadOnly = true;
    };
    g->UpdateCellEditable(c.col, c.row);
    // The verdict is left in the grid's options, so it holds for the cell last passed to
    // UpdateCellEditable.
    EXPECT_EQ(g->Options.Contains(goEditing), c.editable) << c.col << "," << c.row;
    g->GetRowObject(c.row)->ReadOnly = false;
  }
}

}  // namespace
}  // namespace quenda
