/*
 * Checks the model that gives a grid's numeric and date columns short variable names, translates
 * expressions between those names and quoted column names, and computes each variable's values for
 * a row. The fixture builds a grid of three data rows. Its tests call Init first, because Init
 * hands over the grid and the edited column before it builds the variable list that encoding,
 * decoding and row values work on.
 */
#include <gtest/gtest.h>

#include "common/datetime.h"
#include "grid/control/calc_cols.h"
#include "grid/frames/columns/num_cols_model.h"
#include "grid/frames/columns/tests/columns_fixture.h"

namespace quenda {
namespace {

using NumModel = TNumColsListModel;

TEST(NumCols, VariableNamesRunLikeSpreadsheetColumns) {
  struct Case {
    int index;
    const char* name;
  };
  // The letters have no zero digit, so AA follows Z. With A as 1 in the leading place, 51 = 1 * 26
  // + 25 gives AZ and 701 = 26 * 26 + 25 gives ZZ, the last name of two letters.
  for (Case c : {Case{0, "A"}, Case{25, "Z"}, Case{26, "AA"}, Case{51, "AZ"}, Case{52, "BA"}, Case{701, "ZZ"}})
    EXPECT_EQ(NumModel::VarName(c.index), c.name);
}

struct NumColsFrame : ::testing::Test {
  test::TermTexts terms;
  std::unique_ptr<TMarluxStringGrid> g =
      test::MakeGrid({{"Qty", dtFloat}, {"Note"}, {"Price", dtInteger}, {"Date", dtDate}},
                     {{"2", "a", "10", "01/02/2024"}, {"3", "b", "20", ""}, {"5", "c", "30", "15/03/2024"}});
  NumModel m;
  void Init(TMarluxGridCol* Editing = nullptr, std::vector<NumModel::TExternalElement> Elements = {}) {
    m.DataGrid = g.get();
    m.EditingCol = Editing;
    m.InitFrame(Elements);
  }
};

TEST_F(NumColsFrame, ListsNumericAndDateColumnsWithDateParts) {
  Init({}, {{"Discount", "edtDiscount", "4"}});
  ASSERT_EQ(m.VarsCount(), 7);  // Qty, Price, Date and its four parts
  EXPECT_TRUE(m.GroupingVisible);
  // Note is a text column and takes no letter, so Price is B and Date is C.
  EXPECT_EQ(m.Vars()[1].Names[NumModel::dctMaxValue], "MAX_B");
  EXPECT_EQ(m.Vars()[2].VarType, NumModel::vtParentDate);
  EXPECT_EQ(m.Vars()[3].Names[NumModel::dctCurrValue], "C_DAY");
  EXPECT_EQ(m.Vars()[3].ColTitle, "T3778");
  EXPECT_EQ(m.Vars()[6].GetReleatedColName(), "Date#COUNT");
  EXPECT_EQ(m.GetNumVar(0, NumModel::dctTextBoxVal).Name, "BOX_A");
  EXPECT_EQ(m.GetNumVar(0, NumModel::dctTextBoxVal).Value, 4);

  // Whole words only: MIN_A and A_DAY are not the variable A.
  EXPECT_EQ(m.EncodeExper("  A * B + MAX_A  "), "\"Qty\" * \"Price\" + \"_MAX_Qty\"");
  EXPECT_EQ(m.EncodeExper("C_DAY + PRE_C_MONTH"), "\"Date#DAY\" + \"_PRE_Date#MONTH\"");
  EXPECT_EQ(m.EncodeExper("BOX_A * 2"), "\"_BOX_edtDiscount\" * 2");
  EXPECT_EQ(m.EncodeExper("  12 / 4 "), "12 / 4");
  for (const char* typed : {"A * B + MAX_A", "AVG_B - C_YEAR + BOX_A", "IF(A = 2, SUM_A, MIN_B)"})
    EXPECT_EQ(m.DecodeExper(m.EncodeExper(typed)), typed);
}

TEST_F(NumColsFrame, AColumnUsingTheEditedColumnKeepsItsLetterButNoVariable) {
  auto* total = g->AddExperCol("Total", "Total", "\"Qty\" * 2");
  auto* later = g->AddExperCol("Later", "Later", "1");
  // Qty is being edited and is left out, so Price becomes A and Date B. Total refers to Qty: it
  // uses up the letter C but gets an empty name, and Later still becomes D.
  Init(g->ColByName("Qty"));
  ASSERT_EQ(m.Vars()[0].ReleatedCol, g->ColByName("Price"));
  const NumModel::TColVarRow& circular = m.Vars()[6];
  ASSERT_EQ(circular.ReleatedCol, total);
  EXPECT_TRUE(circular.CircleRef);
  EXPECT_EQ(circular.Names[NumModel::dctCurrValue], "");
  EXPECT_EQ(circular.Names[NumModel::dctSumValue], "SUM_");
  ASSERT_EQ(m.Vars()[7].ReleatedCol, later);
  EXPECT_EQ(m.Vars()[7].Names[NumModel::dctCurrValue], "D");
}

TEST_F(NumColsFrame, ValuesOnARow) {
  // The day count runs from the cell's date to today, so today is fixed: 1 February to 20 March
  // 2024 is 48 days, 15 March to 20 March is 5.
  SetClock([] { return TDateTime::FromDate(2024, 3, 20); });
  Init();
  m.FillNumVarValues(2);
  const auto& qty = m.Vars()[0].Values;
  EXPECT_EQ(qty[NumModel::dctCurrValue], 3);
  EXPECT_EQ(qty[NumModel::dctPrivValue], 2);
  EXPECT_EQ(qty[NumModel::dctMaxValue], 5);
  EXPECT_EQ(qty[NumModel::dctMinValue], 2);
  EXPECT_EQ(qty[NumModel::dctSumValue], 10);
  // Row 2 has no date: its parts are 0, the previous row's parts count.
  for (int part = 3; part <= 6; ++part) EXPECT_EQ(m.Vars()[static_cast<size_t>(part)].Values[NumModel::dctCurrValue], 0);
  EXPECT_EQ(m.Vars()[3].Values[NumModel::dctPrivValue], 1);
  EXPECT_EQ(m.Vars()[4].Values[NumModel::dctPrivValue], 2);
  EXPECT_EQ(m.Vars()[6].Values[NumModel::dctPrivValue], 48);
  EXPECT_EQ(m.Vars()[5].Values[NumModel::dctMaxValue], 2024);
  m.FillNumVarValues(3);
  EXPECT_EQ(m.Vars()[6].Values[NumModel::dctCurrValue], 5);
  SetClock(nullptr);
}

}  // namespace
}  // namespace quenda
