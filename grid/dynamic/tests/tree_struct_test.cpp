// Trees over grid rows: groups by columns, the unknown group, the tree order, opening and
// closing, moving groups and group totals.
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "grid/dynamic/tests/dynamic_fixture.h"

namespace quenda::test {
namespace {

using Tree = TMG_DynamicTreeStruc;

class TreeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterGridDynamicData(); }

  // One fixed row; columns "k1", "k2" (texts) and "amount" (float).
  std::unique_ptr<TMarluxStringGrid> Grid(const std::vector<std::vector<std::string>>& rows) {
    auto g = std::make_unique<TMarluxStringGrid>(nullptr, "TreeGrid");
    g->SetFixedCols(0);
    g->SetColCount(0);
    g->AddCol("title", "title", dtString, false, false, "");
    g->AddCol("k1", "k1", dtString, false, false, "");
    g->AddCol("k2", "k2", dtString, false, false, "");
    g->AddCol("amount", "amount", dtFloat, false, false, "");
    g->SetRowCount(1 + static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c) g->SetCells(static_cast<int>(c), static_cast<int>(r) + 1, rows[r][c]);
    return g;
  }
  static TMarluxGridRow* RowTitled(TMarluxStringGrid& g, const std::string& title) {
    for (int r = g.FirstDataRow(); r <= g.LastDataRow(); ++r)
      if (g.GetCells(0, r) == title) return g.GetRowObject(r);
    return nullptr;
  }
};

TEST_F(TreeTest, GroupsByTwoColumnsMatchCaptionsWithoutRegardToCase) {
  auto g = Grid({{"r1", "A", "x", "1"}, {"r2", "a", "y", "2"}, {"r3", "B", "x", "4"}});
  Tree::DoTreeByCols(*g, {g->ColByName("k1"), g->ColByName("k2")}, false);
  EXPECT_TRUE(g->IsShowByTree);
  EXPECT_TRUE(g->ColByName("k1")->Hidden());
  EXPECT_EQ(TreeShape(*g), (std::vector<std::string>{"0:A", "1:x", "2:r1", "1:y", "2:r2", "0:B", "1:x", "2:r3"}));
  // Group rows carry the totals of the float columns below them.
  EXPECT_EQ(g->GetFloatCellA("amount", RowTitled(*g, "A")->Row()), 3);
  EXPECT_EQ(g->GetFloatCellA("amount", RowTitled(*g, "B")->Row()), 4);

  // A typed change of 2 to 5 adds 3 to every group above the row.
  TMarluxGridRow* r2 = RowTitled(*g, "r2");
  g->Options.Include(goEditing);
  std::string typed = "5";
  g->ChangeCell(g->GetColIndex("amount"), r2->Row(), true, typed);
  EXPECT_EQ(g->GetFloatCellA("amount", RowTitled(*g, "A")->Row()), 6);
  EXPECT_EQ(g->GetFloatCellA("amount", RowTitled(*g, "y")->Row()), 5);

  // A sort by a column keeps the tree: the rows follow the new order inside their groups (the
  // first spelling in that order names the group).
  g->ColByName("amount")->SortMode = smDescending;
  g->SetSortedCol(g->ColByName("amount"));
  EXPECT_TRUE(g->IsShowByTree);
  Tree::DoOpenAllTree(*g);
  EXPECT_EQ(TreeShape(*g), (std::vector<std::string>{"0:a", "1:y", "2:r2", "1:x", "2:r1", "0:B", "1:x", "2:r3"}));

  Tree::DoCancelTree(*g);
  EXPECT_FALSE(g->IsShowByTree);
  EXPECT_FALSE(g->ColByName("k1")->Hidden());
  EXPECT_EQ(g->DataRowsCount(), 3);
  EXPECT_EQ(g->GetCells(0, 1) + g->GetCells(0, 2) + g->GetCells(0, 3), "r1r2r3");
}

TEST_F(TreeTest, ASortThatRaisesStillPutsTheTreeUpAgain) {
  auto g = Grid({{"r1", "A", "x", "1"}, {"r2", "B", "x", "2"}});
  Tree::DoTreeByCols(*g, {g->ColByName("k1")}, false);
  g->AddFilter(g->ColByName("amount"), Variant(0.0), eoGreater);  // the sort filters again
  const std::vector<std::string> shape = TreeShape(*g);
  // The host refuses a value once the tree is down: the sort's filter refresh raises.
  bool refuse = true;
  g->OnGetFloatValue = [&](TMarluxGridCell* Cell, const std::string&, double&) {
    if (!Cell->Grid().IsShowByTree && std::exchange(refuse, false)) throw std::runtime_error("refused");
  };
  g->ColByName("amount")->SortMode = smAscending;
  EXPECT_THROW(g->SetSortedCol(g->ColByName("amount")), std::runtime_error);
  EXPECT_FALSE(refuse);
  EXPECT_TRUE(g->IsShowByTree);
  EXPECT_EQ(TreeShape(*g), shape);
}

TEST_F(TreeTest, RowsWithoutAGroupGoUnderTheUnknownGroupWhichSortsLast) {
  auto g = Grid({{"r1", "A"}, {"r2", "B"}});
  TMG_DynamicData registry;
  TMarluxDataBuliderTreeNode node;
  node.Ref = &registry.NewReferance("Acc_item", "Items", {"Item_ID"});  // collected no values
  Tree tree(g.get(), false);
  tree.AddTreeRows(&node);
  EXPECT_EQ(TreeShape(*g), (std::vector<std::string>{"0:غير معروف", "1:r1", "1:r2"}));
  EXPECT_TRUE(RowTreeStruct(*g->GetRowObject(1)).IsUnknownGroup);
  EXPECT_EQ(RowTreeStruct(*g->GetRowObject(1)).CurrGroupID, -1);
  tree.AddTreeRows(nullptr);
  EXPECT_EQ(TreeShape(*g).size(), 2u);

  // The tree order compares order paths as text: "1,10" before "1,2", and "z" after all.
  auto s = Grid({{"z,0"}, {"1,2"}, {"z"}, {"2"}, {"1,10"}, {"1"}});
  for (int r = 1; r <= 6; ++r) RowTreeStruct(*s->GetRowObject(r)).OrderStr = s->GetCells(0, r);
  s->DoSort(stTreeSort);
  EXPECT_EQ(TreeShape(*s), (std::vector<std::string>{"0:1", "0:1,10", "0:1,2", "0:2", "0:z", "0:z,0"}));
}

TEST_F(TreeTest, CollapsingHidesEverySubGroupAndExpandingRestoresEachAsItWas) {
  auto g = Grid({{"r1", "A", "x"}, {"r2", "A", "y"}});
  Tree::DoTreeByCols(*g, {g->ColByName("k1"), g->ColByName("k2")}, false);
  TMarluxGridRow *a = RowTitled(*g, "A"), *x = RowTitled(*g, "x"), *r1 = RowTitled(*g, "r1"), *r2 = RowTitled(*g, "r2");
  Tree::CloseTreeStrctRow(r1);  // a data row closes its group
  EXPECT_FALSE(r1->Visible());
  EXPECT_TRUE(r2->Visible());
  Tree::CloseTreeStrctRow(a);
  EXPECT_FALSE(x->Visible());
  EXPECT_FALSE(r2->Visible());
  Tree::OpenTreeStrctRow(a);
  EXPECT_TRUE(x->Visible());
  EXPECT_FALSE(r1->Visible());  // x stays closed
  EXPECT_TRUE(r2->Visible());
  Tree::DoOpenAllTree(*g);
  EXPECT_TRUE(r1->Visible());
}

TEST_F(TreeTest, MovingAGroupSwapsItWithItsNeighbourOnly) {
  auto g = Grid({{"r1", "A"}, {"r2", "B"}, {"r3", "C"}});
  Tree::DoTreeByCols(*g, {g->ColByName("k1")}, false);
  const auto before = TreeShape(*g);
  Tree::MoveOrderTreeStrctRow(RowTitled(*g, "A"), true);
  EXPECT_EQ(TreeShape(*g), before);
  Tree::MoveOrderTreeStrctRow(RowTitled(*g, "r1"), false);  // a data row moves its group
  EXPECT_EQ(TreeShape(*g), (std::vector<std::string>{"0:B", "1:r2", "0:A", "1:r1", "0:C", "1:r3"}));
}

TEST_F(TreeTest, GroupingColumnsAreToggledOneByOne) {
  auto g = Grid({{"r1", "A", "x"}, {"r2", "B", "x"}});
  Tree::DoAddRemoveColToTree(*g, g->ColByName("k2"), false);
  Tree::DoAddRemoveColToTree(*g, g->ColByName("k1"), false);  // a lower level
  EXPECT_EQ(Tree::IsColUsedByTree(g->ColByName("k1")), 1);
  EXPECT_EQ(TreeShape(*g), (std::vector<std::string>{"0:x", "1:A", "2:r1", "1:B", "2:r2"}));
  Tree::DoAddRemoveColToTree(*g, g->ColByName("k2"), false);
  Tree::DoAddRemoveColToTree(*g, g->ColByName("k1"), false);
  EXPECT_FALSE(g->IsShowByTree);
  Tree::DoTreeByLastCols(*g);  // no columns left: no tree comes back
  EXPECT_FALSE(g->IsShowByTree);
  EXPECT_EQ(g->DataRowsCount(), 2);
  EXPECT_FALSE(g->ColByName("k2")->Hidden());
}

// The hint over a cut text starts where the text does: in a tree after a group's icon, on the
// side the grid is read from.
TEST_F(TreeTest, TheHintOverACellStartsWhereItsTextDoes) {
  struct HintView : TGridView {
    void ShowHintWindow(bool, const TRect& Rect, const std::string&, const TGridFont&) override { shown = Rect; }
    TRect shown;
  } view;
  auto g = Grid({{"r1", "A"}});
  g->View = &view;
  g->SetColWidths(0, 200);
  Tree::DoTreeByCols(*g, {g->ColByName("k1")}, false);
  TMarluxGridRow *group = RowTitled(*g, "A"), *line = RowTitled(*g, "r1");
  for (bool rtl : {false, true}) {
    g->RightToLeft = rtl;
    for (auto [row, inset] : {std::pair{group, 16 + 2}, std::pair{line, 2}}) {
      const TRect cell = g->CellRect(0, row->Row());
      g->ShowHintOverCell(0, row->Row(), std::string(60, 'w'));
      if (rtl)
        EXPECT_EQ(view.shown.Right, cell.Right - inset) << row->Row();
      else
        EXPECT_EQ(view.shown.Left, cell.Left + inset) << row->Row();
    }
  }
  g->View = nullptr;
}

}  // namespace
}  // namespace quenda::test
