/*
 * Checks the action lists behind the grid's popup menus, and the popups themselves. In most tests
 * a row adds its actions to a list, the test looks them up by name, and then runs some through the
 * row to see the grid change. What a row offers depends on the current column, the selection, and
 * the flags and calculations already set. The list is therefore cleared and filled again before a
 * new state is checked.
 */
#include <gtest/gtest.h>

#include "grid/control/change_flags.h"
#include "grid/control/grid_startup.h"
#include "grid/control/tests/grid_fixture.h"

namespace quenda {
namespace {

using test::Fill;
using test::MakeGrid;

// Actions with an empty name are skipped, so comparing the result says nothing about them.
std::vector<std::string> Names(const TMarluxGridActionList& a) {
  std::vector<std::string> names;
  for (int i = 0; i < a.Count(); ++i)
    if (!a[i].Name.empty()) names.push_back(a[i].Name);
  return names;
}

bool Has(const TMarluxGridActionList& a, const std::string& name) { return a.ByName(name) != nullptr; }

// Neighbours with the same group title share one submenu. "one" and "two" make the first A with 2
// entries; "three" has no title and ends the run, so "four" opens a second A with 1 entry.
TEST(GridActions, GroupTitlesMakeSubmenusOnlyForNeighbours) {
  auto g = MakeGrid({{"a"}}, 1);
  g->OnAddRowActions = [](TMarluxStringGrid&, TMarluxGridRow*, TMarluxGridActionList& a) {
    a.Add("one", "One", nullptr, "A", false, true);
    a.Add("two", "Two", nullptr, "A", false, true);
    a.Add("three", "Three", nullptr, "", false, true);
    a.Add("four", "Four", nullptr, "A", false, true);
  };
  g->SetCol(0);
  g->RowPopup()->DoRowPopup(g->GetRowObject(1));
  std::vector<std::string> top;
  for (const auto& item : g->PopupMenu()->Items) top.push_back(item->Caption);
  // Asserted before the comparison, which takes a range of four items and would run past the end
  // of a shorter menu. At least one more item follows those four, so the whole list is not
  // compared.
  ASSERT_GE(top.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(top.begin(), top.begin() + 4), (std::vector<std::string>{"-", "A", "Three", "A"}));
  EXPECT_EQ(g->PopupMenu()->Items[1]->Items.size(), 2u);
  EXPECT_EQ(g->PopupMenu()->Items[3]->Items.size(), 1u);
  g->RowPopup()->DoRowPopup(g->GetRowObject(1));  // a rebuild replaces the earlier items
  EXPECT_EQ(g->PopupMenu()->Items.size(), top.size());
}

TEST(GridActions, TheMostWeightedActionRunsByDefault) {
  auto g = MakeGrid({{"a"}}, 1);
  std::string ran;
  auto run = [&](void*, const std::string& n, TMarluxStringGrid*, int, int, TMarluxGridRow*) { ran = n; };
  TMarluxGridActionList list(g.get());
  list.AddObjected("w0", "", "", run, nullptr, nullptr, "RowReferance", 0, true);
  list.AddObjected("w3a", "", "", run, nullptr, nullptr, "RowReferance", 3, true);
  list.AddObjected("w3b", "", "", run, nullptr, nullptr, "RowReferance", 3, true);
  // The number before the last argument is the weight. The highest one wins and, among equals, the
  // action added first: w3a and w3b both weigh 3, and w3a runs.
  EXPECT_TRUE(list.ExecuteMostWeighted());
  EXPECT_EQ(ran, "w3a");

  TMarluxGridActionList zero(g.get());
  zero.AddObjected("w0", "", "", run, nullptr, nullptr, "x", 0, true);
  // An action of weight 0 does not qualify as the default, so with nothing heavier in the list the
  // call reports false.
  EXPECT_FALSE(zero.ExecuteMostWeighted());

  int asked = 0;
  g->OnAddRowAction = [&](TMarluxStringGrid&, int, int, const std::string& name, const std::string&, std::string& caption,
                          const std::string&, bool& allow) {
    ++asked;
    // The caption comes in by reference, so the text set here is the one the list stores.
    caption = "Renamed";
    allow = name != "refused";
  };
  TMarluxGridActionList typed(g.get());
  // Once a type is listed, an action needs that type, compared without regard to case, and then
  // the handler's consent. "ok" gets in although its type is written in lower case.
  typed.AllowAddedActionType = {"SearchReferance"};
  typed.AddObjected("other", "", "", run, nullptr, nullptr, "Elsewhere", 1, true);
  typed.AddObjected("ok", "", "", run, nullptr, nullptr, "searchreferance", 1, true);
  typed.AddObjected("refused", "", "", run, nullptr, nullptr, "SearchReferance", 1, true);
  typed.Add("plain", "", run, "", false, true);  // plain actions need an open list
  EXPECT_EQ(Names(typed), (std::vector<std::string>{"ok"}));
  EXPECT_EQ(typed[0].Caption, "Renamed");
  // The handler is asked about "ok" and "refused" alone. "other" and "plain" drop out earlier, on
  // their type.
  EXPECT_EQ(asked, 2);
}

TEST(GridActions, WhatARowOffers) {
  test::TestOwner owner;
  auto g = MakeGrid({{"k"}, {"v", dtFloat}, {"d", dtDate}}, 3, &owner, false);
  Fill(*g, {{"a", "1", "01/01/2024"}, {"a", "2", ""}, {"b", "3", ""}});
  g->AdvanceOptions.Include(gaoMarkOnChange);
  g->HasParentFrame = true;
  g->SetCol(0);
  TMarluxGridActionList a(g.get());
  g->GetRowObject(1)->AddRowActions(a);
  EXPECT_TRUE(Has(a, "actQuickFilterEqual"));
  EXPECT_FALSE(Has(a, "actCutSelected"));  // off until the program allows it
  EXPECT_TRUE(Has(a, "actAddChangeFlag"));
  EXPECT_FALSE(Has(a, "actAddChangeFlagGroup"));

  // Run with column 0 and row 1, the cell the action was offered for. The flag it sets turns the
  // offer into its opposite, and removing that flag leaves the list of flags empty again.
  g->GetRowObject(1)->ExecuteRowAction(nullptr, "actAddChangeFlag", g.get(), 0, 1, nullptr);
  a.Clear();
  g->GetRowObject(1)->AddRowActions(a);
  EXPECT_TRUE(Has(a, "actRemoveChangeFlag"));
  g->GetRowObject(1)->ExecuteRowAction(nullptr, "actRemoveChangeFlag", g.get(), 0, 1, nullptr);
  EXPECT_EQ(g->ChangeFlagList()->Count(), 0);
  g->AddChangeFlag("program", {g->GetColObject(0)}, gcBlue);  // the program's own flag offers nothing
  a.Clear();
  g->GetRowObject(1)->AddRowActions(a);
  EXPECT_FALSE(Has(a, "actAddChangeFlag") || Has(a, "actRemoveChangeFlag"));

  g->SetCol(1);
  a.Clear();
  g->GetRowObject(1)->AddRowActions(a);
  EXPECT_TRUE(Has(a, "actAggAvg"));
  // The action works as a switch: the first run adds the sum to column 1, and the same run again
  // takes it away.
  g->GetRowObject(1)->ExecuteRowAction(nullptr, "actAggSum", g.get(), 1, 1, nullptr);
  EXPECT_NE(g->GetColObject(1)->AggregateByType(atSum), nullptr);
  g->GetRowObject(1)->ExecuteRowAction(nullptr, "actAggSum", g.get(), 1, 1, nullptr);
  EXPECT_EQ(g->GetColObject(1)->AggregateByType(atSum), nullptr);
  // A date column can offer a minimum but no sum, unlike the float column before it.
  g->SetCol(2);
  a.Clear();
  g->GetRowObject(1)->AddRowActions(a);
  EXPECT_TRUE(Has(a, "actAggMin"));
  EXPECT_FALSE(Has(a, "actAggSum"));

  // With a block of cells selected, columns 0 to 1 and rows 1 to 2, the copy actions replace the
  // named offers for the current cell. Cutting stays out here too, since the program has not
  // allowed it.
  g->SelectionList().StartMouseSelection(0, 1);
  g->SelectionList().ExtendMouseSelection(1, 2);
  g->SelectionList().EndMouseSelection(1, 2);
  a.Clear();
  g->GetRowObject(1)->AddRowActions(a);
  EXPECT_EQ(Names(a), (std::vector<std::string>{"actCopySelected", "actCopySelectedWithHeader"}));
}

TEST(GridActions, GroupCalculationsOnGroupRows) {
  test::TestOwner owner;
  auto g = MakeGrid({{"k"}, {"v", dtFloat}}, 2, &owner, false);
  Fill(*g, {{"a", "1"}, {"b", "2"}});
  TMarluxGridChangeFlag* flag = g->AddGroupChangeFlag("byK", {g->GetColObject(0)}, gcDefualt);
  // Rows 1 and 2 held "a" and "b". The group flag puts a footer where the value of column 0
  // changes, which makes the footer row 2.
  TMarluxGridRow* footer = g->GetRowObject(2);
  ASSERT_EQ(footer->RowType, grtGroupFooter);
  g->SetCol(1);
  TMarluxGridActionList a(g.get());
  footer->AddRowActions(a);
  // A numeric column is summed by default, so the sum is ticked before any action has run.
  EXPECT_TRUE(a.ByName("actGrpSum")->Checked);
  EXPECT_TRUE(Has(a, "actGrpNone"));
  // Taking the calculation away is offered while the column has one. After this run its type is
  // gctNone, and the offer is gone from the next list.
  footer->ExecuteGroupCalcAction(nullptr, "actGrpNone", g.get(), 1, 2, footer);
  EXPECT_EQ(flag->GetColCalcType(g->GetColObject(1)), gctNone);
  a.Clear();
  footer->AddRowActions(a);
  EXPECT_FALSE(Has(a, "actGrpNone"));
  g->SetCol(0);  // a text column offers no calculations
  a.Clear();
  footer->AddRowActions(a);
  EXPECT_FALSE(Has(a, "actGrpSum"));
}

TEST(GridPopups, TitlePopupAndOverlay) {
  auto g = MakeGrid({{"a"}}, 1);
  EXPECT_NE(g->HeaderPopup()->SortAscMnu, nullptr);
  g->GetColObject(0)->ShowPermisson = false;
  g->HeaderPopup()->DoColPopup(g->GetColObject(0));
  // The item still exists but is hidden: DoColPopup sets its visibility for the column it is
  // given.
  EXPECT_FALSE(g->HeaderPopup()->SortAscMnu->Visible);
  // The setting counts at the moment a grid is made. It is back to true before the second grid's
  // popup is looked at, and that popup still has no sort item. Restoring it matters, as it is
  // global.
  GridSettings().GridSortEnabled = false;
  auto unsorted = MakeGrid({{"a"}}, 1);
  GridSettings().GridSortEnabled = true;
  EXPECT_EQ(unsorted->HeaderPopup()->SortAscMnu, nullptr);
  EXPECT_EQ(unsorted->HeaderPopup()->Popup().Items.size(), 2u);

  // A text of nothing but spaces counts as no text.
  g->Overlay().SetText("   ");
  EXPECT_EQ(g->Overlay().Text(), "");
}

}  // namespace
}  // namespace quenda
