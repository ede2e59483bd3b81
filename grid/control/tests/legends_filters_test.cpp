/*
 * Checks the two rule systems of a grid: legends, whose conditions or expressions pick a style,
 * and filters, which decide the rows shown. Single conditions are tried on plain values first,
 * then lists of them, then a filled grid where several columns work together. The last test makes
 * number reading fail and looks at the state the grid is left in. It swaps a program-wide function
 * and puts it back after each case.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "grid/control/filters.h"
#include "grid/control/global_procs.h"
#include "grid/control/tests/grid_fixture.h"

namespace quenda {
namespace {

using test::Fill;
using test::MakeGrid;

TEST(GridConditions, TheKindOfTheValueDecidesTheTest) {
  auto g = MakeGrid({{"a"}}, 1);
  TMarluxGridCondation& c = g->Legends().New("L").Condations().New("big", "", eoGreater, 100, clRed, clDefault, gbTrue);
  EXPECT_TRUE(c.IsTrue(Variant(101)));
  EXPECT_FALSE(c.IsTrue(Variant(100)));
  EXPECT_TRUE(c.IsTrue(Variant(100.5)));
  EXPECT_FALSE(c.IsTrue(Variant("101")));  // ordering never holds on texts
  // A boolean is not treated as the number 1 or 0, so a numeric condition fails on it.
  EXPECT_FALSE(c.IsTrue(Variant(true)));
  c.EquationOperation = eoLike;
  c.EquationValue = "ab";
  // Like ignores case and finds the text anywhere inside; on a number it does not hold.
  EXPECT_TRUE(c.IsTrue(Variant(" xABy ")));
  EXPECT_FALSE(c.IsTrue(Variant(101)));
}

TEST(GridConditions, TheFirstTrueConditionStylesTheCell) {
  auto g = MakeGrid({{"a"}}, 1);
  TMarluxGridLegend& l = g->Legends().New("L", "", clBlue, clBlue, true);
  EXPECT_EQ(l.Font.Color, clDefault);  // a font colour equal to the back colour is dropped
  l.SetFoucsedColor(clYellow);
  // The value 5 meets both conditions, > 1 and > 0, so the order of adding decides: the red style
  // wins over the green one.
  l.Condations().New("one", "", eoGreater, 1, clRed, clWhite, gbFalse);
  l.Condations().New("two", "", eoGreater, 0, clGreen, clDefault, gbTrue);
  TMarluxGridCellsStyle& s = l.GetStyle(5);
  EXPECT_EQ(s.Color, clRed);
  EXPECT_EQ(s.Font.Color, clWhite);
  EXPECT_EQ(s.FontBold, gbFalse);
  EXPECT_EQ(s.FoucsedColor, clNone);  // the condition's "no colour" clears the focused colour
  // -1 meets neither condition, so the legend's own colours and bold setting apply.
  TMarluxGridCellsStyle& none = l.GetStyle(-1);
  EXPECT_EQ(none.Color, clBlue);
  EXPECT_EQ(none.FontBold, gbTrue);
  EXPECT_EQ(none.FoucsedColor, clYellow);
}

TEST(GridConditions, RowLegendsByExpressionUntilSetExplicitly) {
  auto g = MakeGrid({{"n", dtFloat}}, 1);
  Fill(*g, {{"5"}});
  // With the value 5, A's test > 10 fails and B's test > 1 holds.
  g->AddLegend("A", "", clRed, clBlack, false, 0, "\"n\" > 10");
  TMarluxGridLegend& b = g->AddLegend("B", "", clGreen, clBlack, false, 12, "\"n\" > 1");
  EXPECT_EQ(b.Font.Size, 12);
  TMarluxGridRow* row = g->GetRowObject(1);
  row->RefreshAutoLegend();
  EXPECT_EQ(row->Legend(), &b);
  // The name is matched without regard to case. The value 3 still satisfies B, but a legend set by
  // hand is not replaced by a refresh.
  row->SetLegend("a");
  g->SetCells(0, 1, "3");
  row->RefreshAutoLegend();
  EXPECT_EQ(row->Legend()->Name, "A");
}

TEST(GridFilters, OneCondition) {
  struct Case {
    TEquationOperation op;
    Variant filter;
    Variant tested;
    bool passes;
  };
  // The less obvious rows: equality of texts trims blanks and ignores case, yet the accented pair
  // differs. Ordering fails on texts, like on numbers is not a search in digits (5 does not match
  // 51), and the number 1 does not equal true.
  const Case cases[] = {
      {eoLike, "ab", "xABy", true},      {eoLike, "ab", "ab", true},     {eoEqual, "ab", "  AB ", true},
      {eoEqual, "ab", "abc", false},     {eoNotLike, "ab", "xy", true},  {eoGreater, "a", "b", false},
      {eoEqual, "é", "É", false},        {eoLike, 5, 51, false},         {eoGreaterEqual, 5, 5, true},
      {eoSmaller, 2.5, 2.4, true},       {eoEqual, 1, true, false},
  };
  for (const Case& c : cases) {
    TMarluxGridFilterObj f;
    f.Oper = c.op;
    f.FilterValue = c.filter;
    EXPECT_EQ(f.IsTrue(c.tested), c.passes) << c.filter.ToString() << " " << c.op << " " << c.tested.ToString();
  }
}

TEST(GridFilters, TwoConditionsAndTheList) {
  TMarluxGridFilterObj f;
  f.Oper = eoGreater;
  f.FilterValue = 1;
  f.ApplySecVal = true;
  f.SecOper = eoSmaller;
  f.SecFilterValue = 10;
  EXPECT_TRUE(f.IsTrue(5));
  // 5 > 1 holds and 5 < 3 does not: joined by "and" the filter fails, by "or" it passes.
  f.SecFilterValue = 3;
  EXPECT_FALSE(f.IsTrue(5));
  f.SecIsOr = true;
  EXPECT_TRUE(f.IsTrue(5));
  f.SetIsQuickFilter(true);  // a quick filter has no second condition
  // With "and" the failing 5 < 3 would reject the value; it passes because only 5 > 1 is tested
  // now.
  f.SecIsOr = false;
  EXPECT_TRUE(f.IsTrue(5));

  TMarluxGridFilterList list(nullptr);
  // A list without filters passes nothing, so callers have to treat an unfiltered column apart.
  EXPECT_FALSE(list.IsTrue("x"));
  TMarluxGridFilterObj* a = list.AddValue("x", eoEqual, false);
  // Adding the same value and operator again returns the existing object, not a twin.
  EXPECT_EQ(list.AddValue("x", eoEqual, false), a);
  a->ApplySecVal = true;
  a->SecIsOr = true;
  a->SecOper = eoEqual;
  a->SecFilterValue = "y";
  EXPECT_TRUE(list.IsTrue("y"));
  // The first toggle adds the filter and the second removes it, which leaves only the "x" entry.
  list.ToggleValue(3, eoGreater);
  list.ToggleValue(3, eoGreater);
  EXPECT_EQ(list.Count(), 1);
  list.NewValue()->FilterName = "QuickFilter";
  EXPECT_NE(list.FilterByName("quickfilter"), nullptr);
}

TEST(GridFilters, TheGridShowsRowsThatPassEveryFilteredColumn) {
  auto g = MakeGrid({{"name"}, {"qty", dtInteger}, {"day", dtDate}}, 4);
  Fill(*g, {{"tea", "5", "01/01/2024"}, {"coffee", "5", "02/01/2024"}, {"tea", "1", ""}, {"milk", "9", ""}});
  // Two values in one column are alternatives, while columns must all pass: tea or milk, and a
  // quantity above 2. Coffee fails the first, the second tea (1) fails the other.
  g->GetColObject(0)->FilterList().AddValue("tea", eoEqual, false);
  g->GetColObject(0)->FilterList().AddValue("milk", eoEqual, false);
  g->GetColObject(1)->FilterList().AddValue(2, eoGreater, false);
  g->RefreshFilter();
  std::vector<bool> shown;
  for (int r = 1; r <= 4; ++r) shown.push_back(g->IsRowVisible(r));
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true}));
  // Row numbers count shown rows only, so the fourth row is numbered 2.
  EXPECT_EQ(g->GetRowObject(4)->RowNum(), 2);
  EXPECT_TRUE(g->IsFilterd());

  g->CancelFilter();
  EXPECT_FALSE(g->IsFilterd());
  for (int r = 1; r <= 4; ++r) EXPECT_TRUE(g->IsRowVisible(r));

  g->SetQuickFilterText("ee");  // any string column may pass a quick filter
  EXPECT_FALSE(g->IsRowVisible(1));
  EXPECT_TRUE(g->IsRowVisible(2));
  g->SetQuickFilterText("");
  EXPECT_TRUE(g->IsRowVisible(1));

  g->AddQuickFilter(2, 1, eoEqual);  // dates are compared as numbers
  EXPECT_TRUE(g->IsRowVisible(1));
  EXPECT_FALSE(g->IsRowVisible(2));
}

// A value the program cannot read (its number reading raises) stops a filter or a sort, but the
// grid is not left inside their update: it paints and renumbers again.
TEST(GridFilters, AValueThatCannotBeReadLeavesNoUpdateOpen) {
  auto g = MakeGrid({{"qty", dtFloat}}, 3);
  Fill(*g, {{"5"}, {"1"}, {"9"}});
  struct Case {
    const char* what;
    std::function<void()> run;
  } cases[] = {
      {"filter", [&] { g->AddFilter(0, Variant(2.0), eoGreater); }},
      {"sort", [&] { g->SetSortedCol(g->GetColObject(0)); }},
  };
  // A reference to the program-wide reading function, so assigning to it changes what the grid
  // calls.
  auto& read = GridProgramOptions().StrToFloat;
  const auto saved = read;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    read = [](const std::string&, double) -> double { throw std::runtime_error("unreadable"); };
    // A non-fatal check on purpose: the restore below must run even if the case does not throw.
    EXPECT_THROW(c.run(), std::runtime_error);
    read = saved;
    // Both calls raise midway; a grid still marked as updating would no longer repaint or
    // renumber.
    EXPECT_FALSE(g->IsUpdateing());
    EXPECT_FALSE(g->DisableControl());
  }
}

}  // namespace
}  // namespace quenda
