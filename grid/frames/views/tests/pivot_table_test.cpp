/*
 * Checks the pivot builder without any form: a test fills a small data grid, names the fields to
 * use, calls BuildPivotTable and reads the cells and the row and column objects of the result. The
 * type of the fields decides the layout: text against text, dates down the rows or dates across
 * the columns. The tests also pin where totals stand, how keys sort and what becomes of rows
 * without a date. PivotPeriods is tested directly as well, since the order of its steps fixes the
 * order of the date rows and their totals.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "grid/control/change_flags.h"
#include "grid/control/string_grid.h"
#include "grid/frames/views/pivot_table.h"
#include "grid/frames/views/tests/views_fixture.h"

namespace quenda {
namespace {

using ::testing::ElementsAre;
using views_test::FillGrid;
using views_test::RowTexts;

class PivotTableTest : public ::testing::Test {
 protected:
  // Month and year edges come from a function held in the global grid options, so it must be
  // installed before a test builds periods.
  void SetUp() override {
    views_test::UseCalendarDates();
    SetUpPivotGrid(pivot_);
  }
  // Names are looked up in data_, so a test has to call FillGrid first. The date grouping keeps
  // its default, which the date tests below show to be monthly.
  TPivotChoices Choose(const std::string& X, std::vector<std::string> R, std::vector<std::string> V) {
    TPivotChoices c;
    c.X = data_.ColByName(X);
    for (const std::string& r : R) c.R.push_back(data_.ColByName(r));
    for (const std::string& v : V) c.V.push_back(data_.ColByName(v));
    return c;
  }
  // The casts give null when the grid holds an object of another type, so using the result also
  // relies on the builder having made pivot columns and rows.
  TPivotCol* Col(int c) { return dynamic_cast<TPivotCol*>(pivot_.GetColObject(c)); }
  TPivotRow* Row(int r) { return dynamic_cast<TPivotRow*>(pivot_.GetRowObject(r)); }

  // Declared before the grids and therefore destroyed after them; a grid local to a test body is
  // gone earlier still.
  TGridOwner owner_;
  TMarluxStringGrid data_, pivot_;
};

// The data comes in unsorted and with a repeated key: Cairo with kind a appears twice, and 1 + 3
// gives its cell 4. A pair that never occurs, such as Alex with b, shows 0 in this layout and not
// an empty text.
TEST_F(PivotTableTest, TextByTextSumsEachRowValueAgainstEachColumnValue) {
  FillGrid(data_, {{"city", "City", dtString}, {"kind", "Kind", dtString}, {"amount", "Amount", dtFloat}},
           {{"Giza", "b", "2"}, {"Cairo", "a", "1"}, {"Cairo", "a", "3"}, {"Cairo", "b", "4"}, {"Alex", "a", "5"}});
  TPivotChoices c = Choose("kind", {"city"}, {"amount"});
  c.ColTotal = true;
  ASSERT_EQ(BuildPivotTable(data_, pivot_, c), plTextByText);

  EXPECT_THAT(RowTexts(pivot_, 0), ElementsAre("City / Kind", "a", "b", ""));
  EXPECT_EQ(Col(0)->FPivotColType, pctXValCol);
  EXPECT_EQ(Col(0)->Name(), "Col_DataCross");
  EXPECT_EQ(Col(3)->FPivotColType, pctGrandTotal);
  // one row per city in the city values' order, then the grand-total row
  ASSERT_EQ(pivot_.RowCount(), 5);
  EXPECT_THAT(RowTexts(pivot_, 1), ElementsAre("Alex", "5", "0", "5"));
  EXPECT_THAT(RowTexts(pivot_, 2), ElementsAre("Cairo", "4", "4", "8"));
  EXPECT_THAT(RowTexts(pivot_, 3), ElementsAre("Giza", "0", "2", "2"));
  // Column totals add the city rows: 5 + 4 + 0 = 9 for a, 0 + 4 + 2 = 6 for b, and 15 for both.
  EXPECT_EQ(pivot_.GetFloatCell(1, 4), 9);
  EXPECT_EQ(pivot_.GetFloatCell(2, 4), 6);
  EXPECT_EQ(pivot_.GetFloatCell(3, 4), 15);
  EXPECT_EQ(pivot_.GetRowObject(4)->SortWeight(), 1000);
  EXPECT_EQ(pivot_.GetRowObject(4)->Legend()->Name, "GrandTotal");
}

TEST_F(PivotTableTest, TwoValueFieldsGiveTwoRowsPerKeyAndTwoGrandTotalRows) {
  FillGrid(data_,
           {{"city", "City", dtString}, {"kind", "Kind", dtString}, {"qty", "Qty", dtInteger}, {"amount", "Amount", dtFloat}},
           {{"Cairo", "a", "1", "10"}, {"Giza", "a", "2", "20"}, {"Cairo", "a", "3", "30"}});
  TPivotChoices c = Choose("kind", {"city"}, {"qty", "amount"});
  ASSERT_EQ(BuildPivotTable(data_, pivot_, c), plTextByText);

  // the column after the row field names the value field
  EXPECT_EQ(Col(1)->FPivotColType, pctValCol);
  EXPECT_EQ(pivot_.FixedCols(), 2);
  // One header row, then two value rows for each of three keys: Cairo, Giza and the grand total.
  ASSERT_EQ(pivot_.RowCount(), 1 + 2 * 3);
  EXPECT_THAT(RowTexts(pivot_, 1), ElementsAre("Cairo", "Qty", "4"));
  EXPECT_THAT(RowTexts(pivot_, 2), ElementsAre("Cairo", "Amount", "40"));
  EXPECT_THAT(RowTexts(pivot_, 3), ElementsAre("Giza", "Qty", "2"));
  EXPECT_THAT(RowTexts(pivot_, 4), ElementsAre("Giza", "Amount", "20"));
  // grand totals close the table although row totals were not asked for
  EXPECT_EQ(pivot_.GetCells(2, 5), "6");
  EXPECT_EQ(pivot_.GetCells(2, 6), "60");
  EXPECT_EQ(pivot_.GetRowObject(2)->SortWeight(), 1);
}

// Alex exists in both regions and must stay two rows, since a key is the pair of fields. Tanta in
// North occurs twice and sums to 2 + 5 = 7.
TEST_F(PivotTableTest, KeysOfTwoRowFieldsSortByTheFirstFieldThenTheSecond) {
  FillGrid(data_, {{"region", "Region", dtString}, {"city", "City", dtString}, {"kind", "Kind", dtString},
                   {"amount", "Amount", dtFloat}},
           {{"South", "Aswan", "a", "1"}, {"North", "Tanta", "a", "2"}, {"North", "Alex", "a", "3"},
            {"South", "Alex", "a", "4"}, {"North", "Tanta", "a", "5"}});
  TPivotChoices c = Choose("kind", {"region", "city"}, {"amount"});
  ASSERT_EQ(BuildPivotTable(data_, pivot_, c), plTextByText);
  EXPECT_THAT(RowTexts(pivot_, 0), ElementsAre("Region", "City", "a"));
  EXPECT_THAT(RowTexts(pivot_, 1), ElementsAre("North", "Alex", "3"));
  EXPECT_THAT(RowTexts(pivot_, 2), ElementsAre("North", "Tanta", "7"));
  EXPECT_THAT(RowTexts(pivot_, 3), ElementsAre("South", "Alex", "4"));
  EXPECT_THAT(RowTexts(pivot_, 4), ElementsAre("South", "Aswan", "1"));
}

// The first call lacks a value field, the second has no choices whatever; both must report plNone.
TEST_F(PivotTableTest, MissingFieldsBuildNothing) {
  FillGrid(data_, {{"city", "City", dtString}, {"amount", "Amount", dtFloat}}, {{"Cairo", "1"}});
  EXPECT_EQ(BuildPivotTable(data_, pivot_, Choose("city", {"city"}, {})), plNone);
  TPivotChoices none;
  EXPECT_EQ(BuildPivotTable(data_, pivot_, none), plNone);
}

// Using city on both axes is allowed. A row can then meet just its own column, so Cairo holds 1 +
// 3 = 4 there and 0 under Giza.
TEST_F(PivotTableTest, SameFieldAcrossAndDownMakesADiagonal) {
  FillGrid(data_, {{"city", "City", dtString}, {"amount", "Amount", dtFloat}},
           {{"Cairo", "1"}, {"Giza", "2"}, {"Cairo", "3"}});
  ASSERT_EQ(BuildPivotTable(data_, pivot_, Choose("city", {"city"}, {"amount"})), plTextByText);
  EXPECT_THAT(RowTexts(pivot_, 1), ElementsAre("Cairo", "4", "0"));
  EXPECT_THAT(RowTexts(pivot_, 2), ElementsAre("Giza", "0", "2"));
}

// Periods: totals follow the last step of every year (and month), and the last step of the range.
TEST_F(PivotTableTest, PeriodsPlaceTotalsAfterDecemberAndAtTheEndOfTheRange) {
  struct Case {
    TDateGroupingType grouping;
    TDateTime min, max;
    std::vector<TPivotRowType> kinds;
  };
  // Mid-November to early February crosses one year end. Monthly grouping gives Nov, Dec, a total
  // for 2022, Jan, Feb and a total for 2023. Yearly grouping gives two plain rows, because a
  // year's total would repeat the row itself.
  const TDateTime nov = TDateTime::FromDate(2022, 11, 15), feb = TDateTime::FromDate(2023, 2, 3);
  const std::vector<Case> cases = {
      {dgtMonthly, nov, feb, {prtDateRow, prtDateRow, prtYearTotal, prtDateRow, prtDateRow, prtYearTotal}},
      {dgtYearly, nov, feb, {prtDateRow, prtDateRow}},
  };
  for (const Case& c : cases) {
    std::vector<TPivotRowType> kinds;
    for (const TPivotPeriod& p : PivotPeriods(c.min, c.max, c.grouping, true, false)) kinds.push_back(p.Kind);
    EXPECT_EQ(kinds, c.kinds) << c.grouping;
  }
  // daily: a month total after the last day of each month, a year total after December's
  const auto days = PivotPeriods(TDateTime::FromDate(2022, 12, 5), TDateTime::FromDate(2023, 1, 2), dgtDaily, true, false);
  // The range is widened to whole months, so 5 December to 2 January still counts 31 days in each
  // month. December fills indexes 0 to 30, its month total is 31 and the year total 32; January
  // adds 31 days and two more totals.
  ASSERT_EQ(days.size(), 31u + 2 + 31 + 2);
  EXPECT_EQ(days[31].Kind, prtMonthTotal);
  EXPECT_EQ(days[32].Kind, prtYearTotal);
  EXPECT_EQ(days[32].From, TDateTime::FromDate(2022, 12, 31));  // repeats the step before it
  EXPECT_EQ(days.back().Kind, prtYearTotal);
  EXPECT_EQ(days[days.size() - 2].Kind, prtMonthTotal);
}

// January has no data yet keeps its row between December and February, so the periods run without
// gaps.
TEST_F(PivotTableTest, DatesDownSumsIntoPeriodsAndTheirTotals) {
  FillGrid(data_, {{"day", "Day", dtDate}, {"kind", "Kind", dtString}, {"amount", "Amount", dtFloat}},
           {{"10/11/2022", "a", "1"}, {"20/12/2022", "b", "2"}, {"01/12/2022", "a", "4"}, {"03/02/2023", "a", "8"},
            {"", "a", "100"}});
  TPivotChoices c = Choose("kind", {"day"}, {"amount"});
  c.ShowDateSubTotal = c.RowTotals = c.ColTotal = true;
  ASSERT_EQ(BuildPivotTable(data_, pivot_, c), plDatesDown);
  // Nov, Dec, year 2022, Jan, Feb, year 2023, then the grand-total row
  ASSERT_EQ(pivot_.RowCount(), 1 + 6 + 1);
  std::vector<TPivotRowType> kinds;
  for (int r = 1; r <= 6; ++r) kinds.push_back(Row(r)->FPivotRowType);
  EXPECT_THAT(kinds, ElementsAre(prtDateRow, prtDateRow, prtYearTotal, prtDateRow, prtDateRow, prtYearTotal));
  // Month rows point to the total row of their own year: November to row 3, January to row 6.
  EXPECT_EQ(Row(1)->FYearTotalRow, Row(3));
  EXPECT_EQ(Row(4)->FYearTotalRow, Row(6));
  // columns: the day field, a, b, grand total
  EXPECT_THAT(RowTexts(pivot_, 2), ElementsAre(RowTexts(pivot_, 2)[0], "4", "2", "6"));
  // The 2022 total for a is 1 from November plus 4 from December. With the 2 under b the whole
  // year comes to 7, and the 8 of 2023 brings the grand total to 15; the undated 100 is in none of
  // them.
  EXPECT_EQ(pivot_.GetFloatCell(1, 3), 5);  // year 2022, a
  EXPECT_EQ(pivot_.GetFloatCell(3, 3), 7);
  EXPECT_EQ(pivot_.GetFloatCell(1, 5), 8);
  EXPECT_EQ(pivot_.GetFloatCell(3, 6), 8);
  // the row without a date adds nothing
  EXPECT_EQ(pivot_.GetFloatCell(3, 7), 15);
  EXPECT_EQ(Row(3)->Legend()->Name, "YearTotal");
}

// Without a single date there is no first or last period, so the title row is the whole table, and
// the build still reports the layout it chose.
TEST_F(PivotTableTest, DatesDownWithoutAnyDateMakesNoPeriodRows) {
  FillGrid(data_, {{"day", "Day", dtDate}, {"kind", "Kind", dtString}, {"amount", "Amount", dtFloat}},
           {{"", "a", "1"}, {"", "b", "2"}});
  ASSERT_EQ(BuildPivotTable(data_, pivot_, Choose("kind", {"day"}, {"amount"})), plDatesDown);
  EXPECT_EQ(pivot_.RowCount(), 1);
}

// Undated amounts are kept here, unlike in the layout with dates down. Cairo's undated 2 has its
// own column and counts in the grand total, 2 + 9 = 11, but not in the year total, 1 + 8 = 9.
// Cells without data are empty here and not 0.
TEST_F(PivotTableTest, DatesAcrossPutsUndatedRowsInTheirOwnColumn) {
  FillGrid(data_, {{"city", "City", dtString}, {"day", "Day", dtDate}, {"amount", "Amount", dtFloat}},
           {{"Cairo", "10/11/2022", "1"}, {"Cairo", "", "2"}, {"Giza", "20/12/2022", "4"}, {"Cairo", "21/12/2022", "8"}});
  TPivotChoices c = Choose("day", {"city"}, {"amount"});
  c.ShowDateSubTotal = c.RowTotals = c.ColTotal = true;
  ASSERT_EQ(BuildPivotTable(data_, pivot_, c), plDatesAcross);
  // city, no date, Nov, Dec, year 2022, grand total
  ASSERT_EQ(pivot_.ColCount(), 6);
  EXPECT_EQ(Col(1)->FPivotColType, pctUncertinCol);
  EXPECT_EQ(Col(4)->FPivotColType, pctYearTotal);
  EXPECT_THAT(RowTexts(pivot_, 1), ElementsAre("Cairo", "2", "1", "8", "9", "11"));
  EXPECT_THAT(RowTexts(pivot_, 2), ElementsAre("Giza", "", "", "4", "4", "4"));
  EXPECT_THAT(RowTexts(pivot_, 3), ElementsAre("", "2", "1", "12", "13", "15"));
  EXPECT_EQ(Row(3)->FPivotRowType, prtGrandTotal);
  EXPECT_EQ(Row(3)->Name(), "GrandRowTotal");
}

// Two periods and the grand total, times two value fields, make six columns after the city. Date
// subtotals are not asked for, so no year column appears, and with no undated row there is no
// column for those either.
TEST_F(PivotTableTest, DatesAcrossGiveEveryValueFieldItsColumnPerPeriod) {
  FillGrid(data_, {{"city", "City", dtString}, {"day", "Day", dtDate}, {"qty", "Qty", dtInteger},
                   {"amount", "Amount", dtFloat}},
           {{"Cairo", "10/11/2022", "1", "10"}, {"Giza", "20/11/2022", "2", "20"}, {"Cairo", "21/12/2022", "3", "30"}});
  TPivotChoices c = Choose("day", {"city"}, {"qty", "amount"});
  c.ColTotal = c.RowTotals = true;
  ASSERT_EQ(BuildPivotTable(data_, pivot_, c), plDatesAcross);
  // header row 1 names the value fields under every period and the grand total
  ASSERT_EQ(pivot_.FixedRows(), 2);
  EXPECT_THAT(RowTexts(pivot_, 1), ElementsAre("", "Qty", "Amount", "Qty", "Amount", "Qty", "Amount"));
  EXPECT_THAT(RowTexts(pivot_, 2), ElementsAre("Cairo", "1", "10", "3", "30", "4", "40"));
  EXPECT_THAT(RowTexts(pivot_, 3), ElementsAre("Giza", "2", "20", "", "", "2", "20"));
  EXPECT_THAT(RowTexts(pivot_, 4), ElementsAre("", "3", "30", "3", "30", "6", "60"));
}

// Two row fields give one flag, on region. Flagging the last field too would put a footer under
// each single row.
TEST_F(PivotTableTest, SubtotalsFlagEveryRowFieldButTheLast) {
  FillGrid(data_, {{"region", "Region", dtString}, {"city", "City", dtString}, {"kind", "Kind", dtString},
                   {"amount", "Amount", dtFloat}},
           {{"North", "Tanta", "a", "2"}, {"South", "Aswan", "a", "1"}, {"North", "Alex", "a", "3"}});
  TMarluxStringGrid owned_pivot(&owner_);
  SetUpPivotGrid(owned_pivot);
  TPivotChoices c = Choose("kind", {"region", "city"}, {"amount"});
  c.ShowSubtotals = true;
  ASSERT_EQ(BuildPivotTable(data_, owned_pivot, c), plTextByText);
  // A fatal assertion, because the lines after it dereference the list.
  ASSERT_NE(owned_pivot.ChangeFlagList(), nullptr);
  ASSERT_EQ(owned_pivot.ChangeFlagList()->Count(), 1);
  EXPECT_TRUE((*owned_pivot.ChangeFlagList())[0]->ShowGroupFooter);
  // the flag watches the first row field's column under the name that column keeps
  EXPECT_EQ(owned_pivot.GetColIndex((*owned_pivot.ChangeFlagList())[0]->CheckCols.at(0)), 0);
  // Counted over the body rows: North closes after Alex and Tanta, South after Aswan.
  int footers = 0;
  for (int r = owned_pivot.FixedRows(); r < owned_pivot.RowCount(); ++r)
    if (owned_pivot.GetRowObject(r)->RowType == grtGroupFooter) ++footers;
  EXPECT_EQ(footers, 2);  // North, South
  // a second build starts from no flags
  ASSERT_EQ(BuildPivotTable(data_, owned_pivot, c), plTextByText);
  // Flags left over from the first build would make this 2.
  EXPECT_EQ(owned_pivot.ChangeFlagList()->Count(), 1);
}

}  // namespace
}  // namespace quenda
