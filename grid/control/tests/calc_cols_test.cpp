/*
 * Tests columns whose cells are computed or looked up: expressions over other columns, the first
 * matching case of a list, and records found from typed text. The column tests fill a small grid,
 * add the column, refresh it or type into a cell, and then read values, colours or ids back
 * through the column's ColIndex. Expressions name columns in quotes, while case results and the
 * string builder put names in angle brackets and titles in braces.
 */
#include "grid/control/calc_cols.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "grid/control/cell_icons.h"
#include "grid/control/exper_obj.h"
#include "grid/control/tests/grid_fixture.h"

namespace quenda {
namespace {

using test::Fill;
using test::MakeGrid;
using test::Type;

TEST(GridCalculatedCols, ExpressionsFollowTheColumnsTheyRead) {
  auto g = MakeGrid({{"Price", dtFloat}, {"Qty", dtFloat}, {"Due", dtDate}}, 3);
  Fill(*g, {{"2.5", "4", "15/06/2024"}, {"1", "1", ""}, {"3", "2", ""}});
  TMarluxGridExpressionCol* total = g->AddExperCol("Total", "Total", "\"Price\" * `Qty`");
  EXPECT_DOUBLE_EQ(g->GetFloatCell(total->ColIndex(), 1), 10);
  EXPECT_TRUE(total->ReadOnly);
  Type(*g, 1, 2, "5");  // a change of a used column recalculates the row
  EXPECT_DOUBLE_EQ(g->GetFloatCell(total->ColIndex(), 2), 5);

  struct Case {
    const char* expression;
    std::vector<double> rows;
  };
  // A condition of 2 does not count as true, so IF(2, 7, 9) gives 9. "_PRE_Price" reads the row
  // above: row 1 has none and gives 0 + 100, row 2 gives 2.5 + 100, row 3 gives 1 + 100.
  // "_SUM_Qty" is the column total in each row, 4 + 5 + 2 = 11 after the typed 5. The date parts
  // of 15/06/2024 add up to 15 + 6 = 21, and an empty date yields 0.
  for (const Case& c : {Case{"IF(2, 7, 9)", {9, 9, 9}}, Case{"IF(\"Qty\" = 4, 1, 0)", {1, 0, 0}},
                        Case{"\"_PRE_Price\" + 100", {100, 102.5, 101}}, Case{"\"_SUM_Qty\"", {11, 11, 11}},
                        Case{"\"Due#DAY\" + \"Due#MONTH\"", {21, 0, 0}},
                        Case{"\"Price\" + \"Nowhere\"", {0, 0, 0}},  // a missing column spoils it all
                        Case{"\"Price\" / 0", {0, 0, 0}}}) {
    total->SetExper(c.expression);
    total->RefreshAllValues();
    for (int r = 0; r < 3; ++r)
      EXPECT_DOUBLE_EQ(g->GetFloatCell(total->ColIndex(), r + 1), c.rows[static_cast<size_t>(r)])
          << c.expression << " row " << r + 1;
  }
  total->SetExper("\"Price\" - 2");
  g->GetRowObject(2)->Hide();  // "_PRE_" skips hidden rows
  total->SetExper("\"_PRE_Price\"");
  total->RefreshAllValues();
  // With row 2 hidden, row 3 reads the 2.5 of row 1 and not the 1 just above.
  EXPECT_DOUBLE_EQ(g->GetFloatCell(total->ColIndex(), 3), 2.5);

  TMarluxGridBooleanExperCol* positive =
      g->AddBoolExperCol("Pos", "Pos", "\"Price\" - 2", pngCheckmark, pngDelete, true);
  // A result of 0.5 in row 1 is enough for true; row 2 gives 1 - 2 = -1.
  EXPECT_TRUE(g->GetBooleanCell(positive->ColIndex(), 1));
  EXPECT_FALSE(g->GetBooleanCell(positive->ColIndex(), 2));  // negative
  EXPECT_EQ(positive->BooleanTrueIcon, pngCheckmark);
  EXPECT_EQ(g->ExpersColsList().Count(), 2);
}

TEST(GridCalculatedCols, TheFirstMatchingCaseWins) {
  auto g = MakeGrid({{"Status"}, {"Amount", dtFloat}}, 4);
  Fill(*g, {{"open", "10"}, {"closed", "3"}, {"open-late", "1"}, {"", "abc"}});
  TMarluxGridMultiCaseCol* c = g->AddMultiCaseCol("Mark", "Mark", "");
  c->ResultType = dtFloat;
  c->SetLookupCol(g->ColByName("Amount"));
  // Order matters: 10 satisfies both comparisons. <Amount> is replaced by the row's value and the
  // result calculated, 10 * 2 = 20. The 3 in row 2 reaches only the second case, which still
  // colours the cell though its result is not a number.
  c->AddCase(TMarluxGridMultiCaseCol::ctLargerEqual, "5", pngCheckmark, isLeft, clGreen, "<Amount> * 2");
  c->AddCase(TMarluxGridMultiCaseCol::ctLarger, "0", pngDelete, isRight, clRed, "abc");
  c->RefreshAllValues();
  int col = c->ColIndex();
  EXPECT_DOUBLE_EQ(g->GetFloatCell(col, 1), 20);  // both cases match: only the first applies
  EXPECT_EQ(g->GetCellObj(col, 1)->Color(), clGreen);
  EXPECT_EQ(g->GetCellObj(col, 1)->IconStatus(), isLeft);
  EXPECT_EQ(g->GetCells(col, 2), "");  // "abc" is no number: the cell stays
  EXPECT_EQ(g->GetCellObj(col, 2)->Color(), clRed);
  EXPECT_EQ(g->GetCellObj(col, 4)->Color(), clDefault);  // no case: cleared

  c->SetLookupCol(g->ColByName("Status"));
  c->ResultType = dtString;
  c->ClearCases();
  c->AddCase(TMarluxGridMultiCaseCol::ctContain, "open", pngPlus, isNone, clYellow, "is <Status>");
  c->AddCase(TMarluxGridMultiCaseCol::ctStrEqual, "closed", pngPlus, isNone, clBlue, "done");
  c->RefreshAllValues();
  EXPECT_EQ(g->GetCells(col, 3), "is open-late");
  EXPECT_EQ(g->GetCells(col, 2), "done");

  // The stored form gives the same column back.
  boost::json::object json = c->AsJSON();
  EXPECT_EQ(json["ResultType"], "dtString");
  EXPECT_EQ(json["LookupCol"], "Status");
  EXPECT_EQ(json["ColCasses"].as_array()[1].as_object()["CompareType"], "ctStrEqual");
  // The new column is set up from the JSON text, cases included, and finds its lookup column by
  // name in this grid.
  TMarluxGridMultiCaseCol* copy = g->AddMultiCaseCol("Copy", "Copy", boost::json::serialize(json));
  EXPECT_EQ(copy->ColCases().size(), 2u);
  EXPECT_EQ(copy->LookupCol(), g->ColByName("Status"));
  EXPECT_EQ(g->GetCells(copy->ColIndex(), 1), "is open");
  EXPECT_EQ(copy->ColCases()[0]->CompareTypeChar(), "=");
}

TEST(GridCalculatedCols, ReferencesByTitleAndByName) {
  auto g = MakeGrid({{"p", dtFloat}, {"q"}}, 1);
  g->GetColObject(0)->SetTitle("Price");
  g->GetColObject(1)->SetTitle("Label");
  Fill(*g, {{"2.5", "box"}});
  using B = TMarluxGridStringBuilder;
  // A title with no column is dropped and the text around it kept, hence the trailing plus sign.
  EXPECT_EQ(B::ConvertColTitleToName(*g, "{Price} + {Price} + {Gone}"), "<p> + <p> + ");
  EXPECT_EQ(B::ConvertColNameToTitle(*g, "<q>: <p>"), "{Label}: {Price}");
  EXPECT_EQ(B::GetStringByRow(*g, 1, "<q> at <p> (<none>)"), "box at 2.5 ()");
  TMarluxGridColList list(g.get());
  B::AddColsFromString(*g, "<q> <p> <q>", list);
  // A column named twice is added once, at the place of its first mention.
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], g->GetColObject(1));
  EXPECT_EQ(B::GenerateColNameFromString("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(GridCalculatedCols, SearchColumnsKeepTheFoundRecord) {
  auto g = MakeGrid({{"a"}}, 2);
  TMarluxGridSearchCol* s = g->AddSearchCol("Client", "ClientID", "Client", 12);
  EXPECT_EQ(s->Width(), 120);
  int col = s->ColIndex();
  // The lookup hook is reached without a grid and outlives this one, so it has to be cleared at
  // the end or later tests would still call it.
  GridSearchColLookup() = [](TMarluxStringGrid&, int tag, bool& found, std::string& text, int& id,
                             const std::string& typed) {
    if (tag == 12 && typed == "ali") {
      found = true;
      text = "Ali Hassan";
      id = 7;
    }
  };
  Type(*g, col, 1, "ali");
  EXPECT_EQ(g->GetCells(col, 1), "Ali Hassan");
  EXPECT_EQ(g->GetIntegerCell(col, 1), 7);  // the key read gives the id
  Type(*g, col, 1, "nobody");               // nothing found: the text stays, the id too
  EXPECT_EQ(g->GetCells(col, 1), "nobody");
  EXPECT_EQ(s->GetID(1), 7);
  Type(*g, col, 1, "");  // emptied: the id goes
  EXPECT_EQ(s->GetID(1), 0);
  GridSearchColLookup() = nullptr;
}

}  // namespace
}  // namespace quenda
