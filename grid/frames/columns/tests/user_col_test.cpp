/*
 * Drives the column editor's model without any widget: a test begins an add, fills in one page,
 * applies it, and mostly opens the new column in a second model to see that the same input comes
 * back. The fixture's grid has the rows a, 2, 10 and b, 4, 20, with row 1 current, so previews are
 * worked out on row 1 while the finished column is also checked on row 2.
 */
#include <gtest/gtest.h>

#include "grid/control/calc_cols.h"
#include "grid/control/grid_cell.h"
#include "grid/control/grid_startup.h"
#include "grid/dynamic/user_row_data.h"
#include "grid/frames/columns/tests/columns_fixture.h"
#include "grid/frames/columns/user_col_model.h"

namespace quenda {
namespace {

using EditorModel = TMGUserColEditorModel;

struct UserColEditor : ::testing::Test {
  test::TermTexts terms;
  std::unique_ptr<TMarluxStringGrid> g =
      test::MakeGrid({{"Name"}, {"Qty", dtFloat}, {"Price", dtFloat}}, {{"a", "2", "10"}, {"b", "4", "20"}});
  EditorModel m;
  void SetUp() override {
    // The options are shared beyond this fixture, so TearDown puts the user back to 0. User 5
    // becomes the creator of the columns added here.
    GridClassSaveOptions().UserID = 5;
    g->SetRow(1);
    g->SetCol(2);
    // A fixed name replaces the generated one, so that a test can compare it.
    m.NewColName = [] { return std::string("ExperCol_0000ABCD"); };
  }
  void TearDown() override { GridClassSaveOptions().UserID = 0; }
};

TEST_F(UserColEditor, ProposesANumberedTitleAndChecksTheExpression) {
  // Both the plain title and number 2 are taken, so the proposal must go on to 3.
  for (const char* title : {"T6869", "T6869 2"}) {
    TMarluxGridCol* c = g->AddExperCol(std::string("U") + title, title, "1");
    c->CreatedBy = TMarluxGridCol::cbPrivateUser;
  }
  m.BeginAdd(*g);
  EXPECT_EQ(m.ColumnTitle, "T6869 3");
  EXPECT_EQ(m.HeaderCaption, "T1185 - T8514");
  // Empty: term 823 in the error colour and no OK.
  EXPECT_EQ(m.ResultText, "T823");
  EXPECT_EQ(m.ResultColor, EditorModel::kErrorColor);
  EXPECT_FALSE(m.OkEnabled);

  m.SetExperText("A * B + AVG_A");  // row 1: 2 * 10 + 3
  EXPECT_TRUE(m.ExperValid);
  EXPECT_EQ(m.ResultText, "23");
  EXPECT_EQ(m.ResultColor, EditorModel::kSuccessColor);
  EXPECT_TRUE(m.OkEnabled);
  m.SetExperText("IF(A = 2, MAX_B, 0)");
  EXPECT_EQ(m.ResultText, "20");
  // One case each for an unfinished expression, an unknown variable and a division by zero: all
  // give the same error text and block OK.
  for (const char* bad : {"A *", "Z + 1", "A / 0"}) {
    m.SetExperText(bad);
    EXPECT_EQ(m.ResultText, "T4270") << bad;
    EXPECT_FALSE(m.OkEnabled) << bad;
  }
  // The variable goes to the end with a blank on both sides, so it can't run into the text before
  // it. The expression itself may still be invalid.
  m.InsertVariable("B");
  EXPECT_EQ(m.ExperText, "A / 0 B ");
}

TEST_F(UserColEditor, AddsAnExpressionColumnThatTheEditorReadsBack) {
  m.BeginAdd(*g);
  // The outer blanks are there to show that applying trims the title.
  m.ColumnTitle = "  Amount ";
  m.SetExperText("A * B");
  TMarluxGridCol* col = m.ApplyAdd();
  auto* exper = dynamic_cast<TMarluxGridExpressionCol*>(col);
  ASSERT_NE(exper, nullptr);
  EXPECT_EQ(col->Name(), "ExperCol_0000ABCD");
  EXPECT_EQ(col->Title(), "Amount");
  // The letters are only the typed form. The column keeps the quoted names, and the editor turns
  // them back into A * B when it opens the column again.
  EXPECT_EQ(exper->Exper(), "\"Qty\" * \"Price\"");
  EXPECT_EQ(col->CreatedBy, TMarluxGridCol::cbPrivateUser);
  EXPECT_EQ(col->CreatedUser, 5);
  EXPECT_EQ(g->CurrColObj(), col);
  EXPECT_EQ(g->GetFloatCell(col->ColIndex(), 2), 80);

  EditorModel edit;
  edit.BeginEdit(*col);
  EXPECT_EQ(edit.ExperText, "A * B");
  EXPECT_EQ(edit.Page, EditorModel::pgExper);
  EXPECT_FALSE(edit.TabVisible[EditorModel::pgMultiCase]);
  EXPECT_TRUE(edit.OkVisible);
  edit.SetExperText("A + B");
  edit.ColumnTitle = "Sum";
  edit.AllUsersColumn = true;
  edit.ApplyEdit();
  // Applying the edit recalculates the existing column: row 2 went from 4 * 20 = 80 to 4 + 20 =
  // 24.
  EXPECT_EQ(g->GetFloatCell(col->ColIndex(), 2), 24);
  EXPECT_EQ(col->OrginalTitle(), "Sum");
  EXPECT_EQ(col->CreatedBy, TMarluxGridCol::cbPublicUser);

  // A column of another user opens without OK.
  col->CreatedUser = 9;
  EditorModel other;
  other.BeginEdit(*col);
  EXPECT_FALSE(other.OkVisible);
}

TEST_F(UserColEditor, BooleanPageShowsTrueOrFalseAndAddsACheckColumn) {
  m.BeginAdd(*g);
  m.ChangePage(EditorModel::pgBoolean);
  // 2 > 3 is false, yet the expression is valid, so OK stays enabled: the outcome and the validity
  // are separate things.
  m.SetExperText("A > 3");  // row 1: Qty 2
  EXPECT_EQ(m.ResultText, "T9159");
  EXPECT_TRUE(m.OkEnabled);
  TMarluxGridCol* col = m.ApplyAdd();
  ASSERT_NE(dynamic_cast<TMarluxGridBooleanExperCol*>(col), nullptr);
  EXPECT_FALSE(g->GetBooleanCell(col->ColIndex(), 1));
  EXPECT_TRUE(g->GetBooleanCell(col->ColIndex(), 2));
}

TEST_F(UserColEditor, MultiCaseCasesRoundTripAndSkipRowsWithoutCondition) {
  m.BeginAdd(*g);
  m.SelectLookupCol(1);  // Qty
  ASSERT_EQ(m.SelectedLookupCol(), g->ColByName("Qty"));
  EXPECT_EQ(m.grdMultiCaseCols.CompareType->PickList().Count(), 6);
  m.ResultTypeIndex = 1;
  m.ChangePage(EditorModel::pgMultiCase);
  TMarluxStringGrid& cases = m.grdMultiCaseGrid;
  int cc = m.grdMultiCaseCols.CompareType->ColIndex(), ce = m.grdMultiCaseCols.Exper->ColIndex(),
      cr = m.grdMultiCaseCols.ResultExper->ColIndex();
  cases.SetRowCount(cases.FixedRows() + 3);
  cases.GetCellObj(cc, 1)->SetAsPickList(TMarluxGridMultiCaseCol::ctLarger);
  cases.SetCells(ce, 1, "3");
  // Braces mark a column in the case grid's cell, while the stored case has angle brackets.
  // Reading the column back must restore the braces.
  cases.SetCells(cr, 1, "{Price}");
  cases.GetCellObj(cr, 1)->SetColor(0x0000FF);
  cases.GetCellObj(cr, 1)->SetFontSize(fsLarge);
  cases.GetCellObj(cc, 2)->SetAsPickList(TMarluxGridMultiCaseCol::ctEqual);  // no condition
  cases.SetCells(cr, 2, "7");
  cases.GetCellObj(cc, 3)->SetAsPickList(TMarluxGridMultiCaseCol::ctSmallerEqual);
  cases.SetCells(ce, 3, " 3 ");
  cases.SetCells(cr, 3, "1");

  auto* col = dynamic_cast<TMarluxGridMultiCaseCol*>(m.ApplyAdd());
  ASSERT_NE(col, nullptr);
  // The second row has a comparison and a result but no condition, so it is dropped and the third
  // row becomes case 1.
  ASSERT_EQ(col->ColCases().size(), 2u);
  EXPECT_EQ(col->LookupCol(), g->ColByName("Qty"));
  EXPECT_EQ(col->ResultType, dtFloat);
  const auto& first = *col->ColCases()[0];
  EXPECT_EQ(first.CompareType, TMarluxGridMultiCaseCol::ctLarger);
  EXPECT_EQ(first.ResultExperStr, "<Price>");
  EXPECT_EQ(first.BackColor, 0x0000FFu);
  EXPECT_EQ(first.FontSize, fsLarge);
  EXPECT_EQ(col->ColCases()[1]->ExperStr, "3");
  // Qty 2 fails the first case, 2 > 3, and meets the second, 2 <= 3, whose result is 1. Qty 4
  // meets the first and takes the price of its row.
  EXPECT_EQ(g->GetFloatCell(col->ColIndex(), 1), 1);   // Qty 2
  EXPECT_EQ(g->GetFloatCell(col->ColIndex(), 2), 20);  // Qty 4: the price

  EditorModel edit;
  edit.BeginEdit(*col);
  EXPECT_EQ(edit.Page, EditorModel::pgMultiCase);
  EXPECT_EQ(edit.SelectedLookupCol(), g->ColByName("Qty"));
  EXPECT_EQ(edit.ResultTypeIndex, 1);
  EXPECT_EQ(edit.grdMultiCaseGrid.GetCells(cr, 1), "{Price}");
  // Grid rows start at 1 below the heading, so the case typed in row 3 comes back in row 2 once
  // the row without a condition is gone.
  EXPECT_EQ(edit.grdMultiCaseGrid.GetCellObj(cc, 2)->AsPickList(), TMarluxGridMultiCaseCol::ctSmallerEqual);
  EXPECT_EQ(edit.grdMultiCaseGrid.GetCellObj(cr, 1)->Color(), 0x0000FFu);
  EXPECT_TRUE(edit.OkEnabled);
}

TEST_F(UserColEditor, UserInputColumnTakesTheTypeAndPickList) {
  m.BeginAdd(*g);
  EXPECT_FALSE(m.PickListPanelVisible);
  m.SelectUserInputType(5);  // pick list
  EXPECT_TRUE(m.PickListPanelVisible);
  // The list is comma-separated text, and a value holding a blank is quoted, both on loading and
  // in PickListValues.
  m.LoadPickList("Red,\"Dark blue\"");
  m.AddPickRow();
  // AddPickRow leaves the new row current, so Row() is the place to write its value.
  m.grdUserInputPickList.SetCells(0, m.grdUserInputPickList.Row(), "Green");
  // Row 3 is the newly added Green. Moving it up swaps it with Dark blue.
  m.grdUserInputPickList.SetRow(3);
  m.MovePickRow(true);
  EXPECT_EQ(m.PickListValues(), "Red,Green,\"Dark blue\"");
  m.ChangePage(EditorModel::pgUserInput);
  EXPECT_TRUE(m.OkEnabled);
  TMarluxGridCol* col = m.ApplyAdd();
  ASSERT_NE(dynamic_cast<TMarluxGridUserInputCol*>(col), nullptr);
  EXPECT_EQ(col->DataType(), dtPickList);
  EXPECT_EQ(col->PickList().Count(), 3);

  EditorModel edit;
  edit.BeginEdit(*col);
  EXPECT_EQ(edit.Page, EditorModel::pgUserInput);
  EXPECT_EQ(edit.UserInputTypeIndex, 5);
  EXPECT_EQ(edit.PickListValues(), "Red,Green,\"Dark blue\"");
}

}  // namespace
}  // namespace quenda
