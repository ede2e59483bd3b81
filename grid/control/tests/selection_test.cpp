/*
 * Exercises the cell selection and what acts on it: filling, clearing, copying and cutting. A
 * selection is a list of rectangles, drawn by mouse or keyboard as start, extend and end, and
 * flattened into a list of distinct visible cells. The editing and clipboard calls work on that
 * list, subject to the grid's read-only state, its paste events and the user's rights. Cells are
 * given as column, then row, with the title in row 0.
 */
#include <gtest/gtest.h>

#include "grid/control/grid_clipboard.h"
#include "grid/control/tests/grid_fixture.h"

namespace quenda {
namespace {

using test::Fill;
using test::MakeGrid;

// A committed mouse selection from one corner to the other.
void Select(TMarluxGridSelectionList& s, int col1, int row1, int col2, int row2) {
  s.StartMouseSelection(col1, row1);
  s.ExtendMouseSelection(col2, row2);
  s.EndMouseSelection(col2, row2);
}

// The grid's rights as a list of refused names.
class RefusedRights : public TGridPrivileges {
 public:
  explicit RefusedRights(std::vector<std::string> refused) : refused_(std::move(refused)) {}
  bool GetPrivilageStatus(const std::string& Name) override {
    // The name must match exactly, and a right that is not listed is granted.
    return std::find(refused_.begin(), refused_.end(), Name) == refused_.end();
  }

 private:
  std::vector<std::string> refused_;
};

TEST(GridSelection, RectanglesFlattenIntoDistinctVisibleCells) {
  auto g = MakeGrid({{"a"}, {"b"}, {"c"}, {"d"}}, 5);
  TMarluxGridSelectionList& s = g->SelectionList();
  s.StartMouseSelection(1, 1);
  EXPECT_EQ(s.ListsCount(), 1);
  EXPECT_EQ(s.Count(), 1);
  s.EndMouseSelection(1, 1);  // a single click keeps nothing
  EXPECT_EQ(s.ListsCount(), 0);
  EXPECT_EQ(s.Count(), 0);
  EXPECT_EQ(s.SelectionStatus(), ssSelectionNone);

  Select(s, 0, 1, 1, 3);
  // The first rectangle spans columns 0 to 1 and rows 1 to 3, the second columns 1 to 2 and rows 2
  // to 4. They share column 1 in rows 2 and 3, which leaves 10 cells.
  s.StartKeySelection(2, 4);  // corners may come in any order
  s.ExtendKeySelection(1, 2);
  s.EndKeySelection(2);
  EXPECT_EQ(s.SelectionStatus(), ssSelected);
  EXPECT_EQ(s.Count(), 6 + 6 - 2);  // the shared cells count once
  EXPECT_EQ(s.MinCoord(), (TGridCoord{0, 1}));
  EXPECT_EQ(s.MaxCoord(), (TGridCoord{2, 4}));

  g->GetRowObject(2)->Hide();
  g->GetColObject(0)->Hide();
  // Hiding alone is not what the count is checked on: this click rebuilds the flat list, and being
  // a single click it adds no rectangle. Column 1 then gives rows 1 and 3, the second rectangle
  // gives columns 1 and 2 in rows 3 and 4, and the shared cell (1, 3) counts once: 2 + 4 - 1 = 5.
  s.StartMouseSelection(0, 1);
  s.EndMouseSelection(0, 1);  // rebuilds
  EXPECT_FALSE(s.IsContainCell(0, 5));
  EXPECT_EQ(s.Count(), 5);  // hidden row 2 and column 0 are not counted
  s.Clear();
  EXPECT_EQ(s.Count(), 0);
}

TEST(GridSelection, FillTextRepeatsTheLinesDownEachColumn) {
  auto g = MakeGrid({{"a"}, {"b"}}, 6);
  TMarluxGridSelectionList& s = g->SelectionList();
  Select(s, 0, 1, 0, 5);
  // The line break at the end closes the second line and starts no third one, so the two lines
  // alternate over the five cells without a gap.
  s.FillText("x\ny\n", true);
  std::vector<std::string> col;
  for (int r = 1; r <= 5; ++r) col.push_back(g->GetCells(0, r));
  EXPECT_EQ(col, (std::vector<std::string>{"x", "y", "x", "y", "x"}));
  EXPECT_TRUE(g->GetCellObj(0, 1)->Changed());  // pasted as user input

  int after = 0;
  // The handler can refuse a cell and can change the value on its way in, since both come by
  // reference. Row 2 is refused and keeps its "y".
  g->OnPasteCell = [](TMarluxGridSelectionList&, int, int r, const std::string&, std::string& v, bool& allow, bool&) {
    allow = r != 2;
    v += "!";
  };
  // This event comes for cells that were really written: five selected less the refused one gives
  // 4.
  g->OnAfterPaste = [&](TMarluxGridSelectionList&, int, int, const std::string&, const std::string&) { ++after; };
  s.FillText("z", true);
  EXPECT_EQ(g->GetCells(0, 1), "z!");
  EXPECT_EQ(g->GetCells(0, 2), "y");
  EXPECT_EQ(after, 4);
  s.ClearData();
  EXPECT_EQ(g->GetCells(0, 3), "");

  g->SetReadOnly(true);
  s.FillText("q", false);
  EXPECT_EQ(g->GetCells(0, 1), "");
}

TEST(GridSelection, ClearDataWithWholeRowsDeletesThem) {
  auto g = MakeGrid({{"a"}}, 3);
  Fill(*g, {{"1"}, {"2"}, {"3"}});
  // A row in SelectionRows is selected as a whole, so ClearData removes it rather than emptying
  // its cells, and the row below moves up to index 2.
  g->SelectionList().SelectionRows().Add(g->GetRowObject(2));
  g->SelectionList().ClearData();
  EXPECT_EQ(g->RowCount(), 3);
  EXPECT_EQ(g->GetCells(0, 2), "3");
}

TEST(GridSelection, CopyNeedsTheCopyRight) {
  auto g = MakeGrid({{"a"}, {"b"}}, 3);
  TMarluxGridSelectionList& s = g->SelectionList();
  Select(s, 0, 1, 1, 2);
  // The first argument asks for the column titles, the second makes it a cut. Copy and cut fill
  // separate lists of the grid, and CutMode tells which of them the clipboard stands for.
  s.CopyToClipboard(true, false);
  EXPECT_EQ(g->CopySelectionList().Count(), 4);
  EXPECT_TRUE(g->CopySelectionList().CopyWithHeaders);
  ASSERT_NE(GridClipboard().CopySelection(), nullptr);
  EXPECT_FALSE(GridClipboard().CutMode);

  RefusedRights no_copy({"Copy"});
  g->UsersPrivilagesList = &no_copy;
  s.StartMouseSelection(0, 3);
  s.EndMouseSelection(0, 3);
  // A cut needs the "Copy" right as well. A refusal must leave both lists as they were, so the
  // four cells of the earlier copy remain.
  s.CopyToClipboard(false, true);
  EXPECT_EQ(g->CopySelectionList().Count(), 4);  // the earlier copy stays untouched
  EXPECT_EQ(g->CutSelectionList().Count(), 0);
  // The grid keeps a plain pointer to no_copy, which goes out of scope before the grid does. The
  // cut below also needs the right back.
  g->UsersPrivilagesList = nullptr;

  s.Clear();
  g->SetCol(1);
  g->SetRow(3);
  s.CopyToClipboard(false, true);  // nothing selected: the current cell
  EXPECT_EQ(g->CutSelectionList().Count(), 1);
  EXPECT_TRUE(g->CutSelectionList().IsContainCell(1, 3));
  EXPECT_TRUE(GridClipboard().CutMode);
}

}  // namespace
}  // namespace quenda
