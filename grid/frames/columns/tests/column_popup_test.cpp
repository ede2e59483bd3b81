/*
 * Tests the column popup model on small grids. Each test binds the model to a column, sets its
 * public state as the popup's controls would, applies it and then checks the column's filter list,
 * the visible rows or the sort order. After Apply the tests bind again, which also shows that the
 * model reloads its state from the filters stored in the column. The TermTexts object has to live
 * as long as the test, since captions are compared as T and the term number.
 */
#include <gtest/gtest.h>

#include "grid/control/filters.h"
#include "grid/frames/columns/column_popup_model.h"
#include "grid/frames/columns/tests/columns_fixture.h"

namespace quenda {
namespace {

using PopupModel = TMGColumnPopupModel;

std::vector<std::string> Captions(const std::vector<std::unique_ptr<PopupModel::TFilterTreeNode>>& nodes) {
  std::vector<std::string> out;
  for (const auto& n : nodes) out.push_back(n->Caption);
  return out;
}

int VisibleDataRows(TMarluxStringGrid& g) {
  int n = 0;
  for (int r = g.FirstDataRow(); r <= g.LastDataRow(); ++r) n += g.IsRowVisible(r) ? 1 : 0;
  return n;
}

TEST(ColumnPopup, ValueTreeSearchKeepsCheckedEntriesAndFiltersByCheckedValues) {
  test::TermTexts terms;
  // Five rows give four values: Green and green fold into one entry, and the blank row adds the
  // empty one at the end.
  auto g = test::MakeGrid({{"Colour"}}, {{"Red"}, {"Green"}, {"Blue"}, {"green"}, {""}});
  PopupModel m;
  bool closed = false;
  m.OnClose = [&] { closed = true; };
  m.Bind(g->GetColObject(1));
  EXPECT_FALSE(m.ClearFilterVisible);
  EXPECT_FALSE(m.ApplyEnabled());
  // Distinct values by text, then the entry that stands for the empty value.
  ASSERT_EQ(m.QuickFilterList().Count(), 4);
  EXPECT_EQ(m.QuickFilterList()[3].Text, "");

  m.BuildTree("");
  ASSERT_EQ(m.Tree().size(), 4u);
  m.ToggleNode(*m.Tree()[0]);  // Blue
  EXPECT_TRUE(m.ApplyEnabled());

  // Matching entries gather under the search node whatever their case; a checked entry that does
  // not match stays as a root node; an unchecked one is not listed.
  m.BuildTree(" RE ");
  // The search word is trimmed first: with its blanks it would match nothing, while RE is found
  // inside both Green and Red.
  EXPECT_EQ(Captions(m.Tree()), (std::vector<std::string>{"T2697 : RE", "Blue"}));
  EXPECT_EQ(Captions(m.Tree()[0]->Children), (std::vector<std::string>{"Green", "Red"}));
  // The checked Blue is a root of its own, so it does not count towards the state of the search
  // node.
  EXPECT_EQ(m.Tree()[0]->State, PopupModel::nsUnchecked);
  m.ToggleNode(*m.Tree()[0]->Children[0]);
  EXPECT_EQ(m.Tree()[0]->State, PopupModel::nsPartly);

  m.Apply();
  EXPECT_TRUE(closed);
  // Blue was checked before the search and Green during it; both arrive as quick filters, so a
  // search does not lose earlier choices.
  ASSERT_EQ(g->GetColObject(1)->FilterList().Count(), 2);
  EXPECT_TRUE(g->GetColObject(1)->FilterList().Get(0).IsQuickFilter());
  EXPECT_EQ(VisibleDataRows(*g), 3);  // Green, Blue, green

  // Opening again marks what is filtered and offers to clear it.
  m.Bind(g->GetColObject(1));
  EXPECT_TRUE(m.ClearFilterVisible);
  EXPECT_EQ(m.ClearFilterCaption, "T8570 \"Colour \"");
  // The list keeps its order Blue, Green, Red, so the first two entries are the filtered ones.
  EXPECT_TRUE(m.QuickFilterList()[0].IsFilterd);
  EXPECT_TRUE(m.QuickFilterList()[1].IsFilterd);
  EXPECT_FALSE(m.QuickFilterList()[2].IsFilterd);
  m.ClearFilter();
  EXPECT_EQ(VisibleDataRows(*g), 5);
}

TEST(ColumnPopup, TextConditionDefaultsToContainsAndReloads) {
  test::TermTexts terms;
  auto g = test::MakeGrid({{"Name"}}, {{"alpha"}, {"beta"}, {"gamma"}});
  PopupModel m;
  m.Bind(g->GetColObject(1));
  EXPECT_EQ(m.CustomPage, PopupModel::cpText);
  EXPECT_TRUE(m.OperVisible(eoLike));
  EXPECT_FALSE(m.OperVisible(eoGreater));
  m.DefaultTextOperator();
  EXPECT_EQ(m.TextFilterEditGroup.Oper, eoLike);
  EXPECT_EQ(m.TextFilterEditGroup.Image, 6);
  // An operator alone enables Apply; whether the text can be used is decided only inside Apply.
  EXPECT_TRUE(m.ApplyEnabled());
  // An operator with a blank text adds nothing.
  m.TextFilterEditGroup.Text = "  ";
  m.Apply();
  EXPECT_EQ(g->GetColObject(1)->FilterList().Count(), 0);

  m.Bind(g->GetColObject(1));
  m.ChooseOperator(m.TextFilterEditGroup, eoLike);
  m.TextFilterEditGroup.Text = "ta";
  m.Apply();
  // Of the three names only beta contains "ta".
  EXPECT_EQ(VisibleDataRows(*g), 1);

  m.Bind(g->GetColObject(1));
  EXPECT_EQ(m.TextFilterEditGroup.Oper, eoLike);
  EXPECT_EQ(m.TextFilterEditGroup.Text, "ta");
  EXPECT_TRUE(m.TextFilterEditGroup.EditEnabled);
  // Here -1 means no operator: it empties the text, disables the edit and brings the hint back.
  m.ChooseOperator(m.TextFilterEditGroup, -1);
  EXPECT_EQ(m.TextFilterEditGroup.Text, "");
  EXPECT_EQ(m.TextFilterEditGroup.TextHint, "T7937");
  EXPECT_FALSE(m.TextFilterEditGroup.EditEnabled);
}

TEST(ColumnPopup, NumericConditionsNeedTheFirstOperator) {
  test::TermTexts terms;
  auto g = test::MakeGrid({{"Qty", dtFloat}}, {{"1"}, {"5"}, {"10"}, {"20"}});
  PopupModel m;
  m.Bind(g->GetColObject(1));
  EXPECT_EQ(m.CustomPage, PopupModel::cpNumeric);
  EXPECT_TRUE(m.StatisticsVisible);
  EXPECT_EQ(m.SortAscImage, 2);
  EXPECT_FALSE(m.OperVisible(eoLike));

  // Only the second condition is filled in. As the first has no operator, Apply stays disabled,
  // and calling it anyway adds no filter.
  m.ChooseOperator(m.NumricFilterEditGroup2, eoSmaller);
  m.NumricFilterEditGroup2.Text = "8";
  EXPECT_FALSE(m.ApplyEnabled());
  m.Apply();
  EXPECT_EQ(g->GetColObject(1)->FilterList().Count(), 0);

  m.Bind(g->GetColObject(1));
  m.ChooseOperator(m.NumricFilterEditGroup1, eoSmaller);
  m.NumricFilterEditGroup1.Text = "2";
  m.ChooseOperator(m.NumricFilterEditGroup2, eoGreater);
  m.NumricFilterEditGroup2.Text = "15";
  // The value 1 joins the conditions with Or: below 2 or above 15 keeps the rows 1 and 20, where
  // And would keep none.
  m.ChooseAndOr(1);
  m.Apply();
  // Both conditions share one filter object, the second in its Sec fields, so the count is 1 and
  // not 2.
  ASSERT_EQ(g->GetColObject(1)->FilterList().Count(), 1);
  const TMarluxGridFilterObj& f = g->GetColObject(1)->FilterList().Get(0);
  EXPECT_TRUE(f.ApplySecVal);
  EXPECT_TRUE(f.SecIsOr);
  EXPECT_EQ(f.SecOper, eoGreater);
  EXPECT_EQ(VisibleDataRows(*g), 2);  // 1 and 20

  m.Bind(g->GetColObject(1));
  EXPECT_EQ(m.NumricFilterEditGroup2.Oper, eoGreater);
  EXPECT_EQ(m.AndOrTag, 1);
  EXPECT_EQ(m.AndOrCaption, "T8571");
}

TEST(ColumnPopup, DateTreePropagatesChecksAndRangesFilterWholeDays) {
  test::TermTexts terms;
  // The texts are read day first: 05/03/2024 is 5 March, which the checks of DateFrom and DateTo
  // below rely on.
  auto g = test::MakeGrid({{"Day", dtDate}}, {{"05/03/2024"}, {"09/03/2024"}, {""}});
  PopupModel m;
  m.LongMonthName = [](int month) { return "M" + std::to_string(month); };
  m.Bind(g->GetColObject(1));
  EXPECT_FALSE(m.SearchVisible);
  EXPECT_EQ(m.CustomPage, PopupModel::cpDate);
  m.BuildTree("");
  // The empty value sits under 1899, December, day 30.
  ASSERT_EQ(Captions(m.Tree()), (std::vector<std::string>{"1899", "2024"}));
  EXPECT_EQ(m.Tree()[0]->Children[0]->Caption, "M12");
  EXPECT_EQ(m.Tree()[0]->Children[0]->Children[0]->Caption, "30");
  // The tree owns its nodes, so these references are good only while it is not rebuilt; ToggleNode
  // changes the states in place.
  PopupModel::TFilterTreeNode& year = *m.Tree()[1];
  PopupModel::TFilterTreeNode& month = *year.Children[0];
  ASSERT_EQ(month.Children.size(), 2u);
  m.ToggleNode(*month.Children[0]);
  EXPECT_EQ(month.State, PopupModel::nsPartly);
  EXPECT_EQ(year.State, PopupModel::nsPartly);
  m.ToggleNode(*month.Children[1]);
  EXPECT_EQ(month.State, PopupModel::nsChecked);
  EXPECT_EQ(year.State, PopupModel::nsChecked);
  m.ToggleNode(year);  // a group node passes its state down
  EXPECT_EQ(month.Children[0]->State, PopupModel::nsUnchecked);
  // The 1899 branch was never checked, so clearing 2024 leaves nothing to apply.
  EXPECT_FALSE(m.ApplyEnabled());

  // The pickers open on the column's first and last date, unchecked.
  EXPECT_EQ(m.DateFrom, TDateTime::FromDate(2024, 3, 5));
  EXPECT_EQ(m.DateTo, TDateTime::FromDate(2024, 3, 9));
  // The time of day is dropped: 13:00 on 6 March must be stored as the plain date, as the check of
  // FilterValue shows.
  m.DateTo = TDateTime::FromDateTime(2024, 3, 6, 13, 0, 0);
  m.DateToChecked = true;
  EXPECT_TRUE(m.ApplyEnabled());
  m.Apply();
  ASSERT_EQ(g->GetColObject(1)->FilterList().Count(), 1);
  // With only the end date checked, it takes the first place in the filter and there is no second
  // condition.
  EXPECT_EQ(g->GetColObject(1)->FilterList().Get(0).Oper, eoSmallerEqual);
  EXPECT_DOUBLE_EQ(g->GetColObject(1)->FilterList().Get(0).FilterValue.AsFloat(),
                   TDateTime::FromDate(2024, 3, 6).Value());
  EXPECT_FALSE(g->GetColObject(1)->FilterList().Get(0).ApplySecVal);

  m.Bind(g->GetColObject(1));
  // With both dates checked the start takes the first place and the end moves to the second,
  // joined by And.
  m.DateFromChecked = m.DateToChecked = true;
  m.Apply();
  ASSERT_EQ(g->GetColObject(1)->FilterList().Count(), 1);
  const TMarluxGridFilterObj& f = g->GetColObject(1)->FilterList().Get(0);
  EXPECT_EQ(f.Oper, eoGreaterEqual);
  EXPECT_TRUE(f.ApplySecVal);
  EXPECT_FALSE(f.SecIsOr);
  EXPECT_EQ(f.SecOper, eoSmallerEqual);
}

TEST(ColumnPopup, SortingAndStatistics) {
  test::TermTexts terms;
  auto g = test::MakeGrid({{"Name"}, {"Qty", dtInteger}}, {{"a", "4"}, {"b", "9"}, {"c", "2"}});
  PopupModel m;
  int closes = 0;
  m.OnClose = [&] { ++closes; };
  m.Bind(g->GetColObject(2));
  EXPECT_FALSE(m.CancelSortVisible);
  m.SortDes();
  EXPECT_EQ(g->SortedCol(), g->GetColObject(2));
  // Row 0 holds the titles, so row 1 is the first data row and shows the largest value after a
  // descending sort.
  EXPECT_EQ(g->GetCells(2, 1), "9");
  m.Bind(g->GetColObject(2));
  EXPECT_TRUE(m.CancelSortVisible);
  EXPECT_TRUE(m.SortDesDown);
  EXPECT_FALSE(m.SortAscDown);

  m.CalcStatistics();
  EXPECT_EQ(m.StatsFieldName, "Qty");
  // The slots checked here are the count (3), the sum (4 + 9 + 2 = 15), the maximum (9) and the
  // minimum (2).
  EXPECT_EQ(m.Stats[0].First, 3);
  EXPECT_EQ(m.Stats[1].First, 15);
  EXPECT_EQ(m.Stats[3].First, 9);
  EXPECT_EQ(m.Stats[4].First, 2);
  // Without a filter the second figures stay 0; the copy uses lone CRs and tabs.
  std::string text = m.StatisticsText();
  // The 18 characters cover the title, the whole count line and the first four characters of the
  // line after it.
  EXPECT_EQ(text.substr(0, 18), "Qty\rT6743\t3\t0\rT303");
  EXPECT_EQ(text.find('\n'), std::string::npos);

  m.CancelSort();
  EXPECT_EQ(g->SortedCol(), nullptr);
  // The two closes belong to SortDes and CancelSort; binding and working out the statistics must
  // not close the popup.
  EXPECT_EQ(closes, 2);
}

}  // namespace
}  // namespace quenda
