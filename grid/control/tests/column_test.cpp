/*
 * Exercises single columns of a grid: their names, widths, types, moves and legends, the figures
 * computed over their cells, and the expressions and filters that read them. Column objects come
 * from the grid and act back on it, so a change made through a column is often checked through the
 * grid and the other way round. Most expected figures can be worked out by hand from the few rows
 * filled in at the top of each test.
 */
#include <gtest/gtest.h>

#include "grid/control/exper_obj.h"
#include "grid/control/filters.h"
#include "grid/control/grid_exception.h"
#include "grid/control/grid_startup.h"
#include "grid/control/tests/grid_fixture.h"

namespace quenda {
namespace {

using test::Fill;
using test::MakeGrid;

TEST(GridColumn, DuplicateNamesAreRefusedOrFixed) {
  auto g = MakeGrid({{"Qty"}, {"Price"}}, 1);
  TMarluxGridCol* price = g->GetColObject(1);
  try {
    // The clash is found without regard to case, and the message quotes the name as it was passed
    // in. The failed rename leaves the old name in place.
    price->SetName("qty");
    FAIL() << "no error for a duplicate name";
  } catch (const EStringGrid& e) {
    EXPECT_STREQ(e.what(), "Col name \"qty\" already exists");
  }
  EXPECT_EQ(price->Name(), "Price");
  // With this switch on, a clash is settled by appending an underscore instead of raising an
  // error.
  g->AutoFixDuplcateColName = true;
  price->SetName("Qty");
  EXPECT_EQ(price->Name(), "Qty_");
  price->SetName("Price");  // renaming to a free name is plain
  EXPECT_EQ(g->ColByName("PRICE"), price);
}

TEST(GridColumn, WidthAndVisibilityRules) {
  auto g = MakeGrid({{"a"}, {"b"}}, 1);
  TMarluxGridCol* c = g->GetColObject(0);
  c->SetWidth(150);
  c->SetWidth(2500);  // above the cap: the remembered width stays
  EXPECT_EQ(c->Width(), 150);
  // A width of -1 hides the column but does not overwrite the remembered 150, which Show() brings
  // back.
  c->SetWidth(-1);
  EXPECT_FALSE(c->Visible());
  c->Show();
  EXPECT_EQ(c->Width(), 150);
  c->SetHidden(true);
  c->SetVisible(true);  // a hidden column stays hidden
  EXPECT_FALSE(c->Visible());
  c->SetHidden(false);
  EXPECT_EQ(c->Width(), 150);
  // Through the grid a width that is too large is cut to 2000, whereas the column's own SetWidth
  // above ignores it.
  g->SetColWidths(1, 5000);
  EXPECT_EQ(g->GetColWidths(1), 2000);

  // Created hidden, this column has no earlier width to return to, so Show() gives it 100.
  TMarluxGridCol* hidden = g->AddCol("h", "H", -1);
  EXPECT_FALSE(hidden->Visible());
  hidden->Show();
  EXPECT_EQ(hidden->Width(), 100);
}

TEST(GridColumn, DataTypeSetsUpFormatsAndEditors) {
  auto g = MakeGrid({{"ItemNum"}, {"i", dtInteger}, {"d", dtDate}}, 1);
  // No type is given for "ItemNum", yet it gets the same format as the integer column.
  EXPECT_EQ(g->GetColObject(0)->DisplayFormat(), "0");
  EXPECT_EQ(g->GetColObject(1)->DisplayFormat(), "0");
  EXPECT_EQ(g->GetColObject(2)->CustomEditorClass, "TMG_DatePickerEditor");
  struct Case {
    TColDataType type;
    const char* name;
    int width;
  };
  // The type's number is appended to each name because three of the cases share the name "x".
  for (const Case& c : {Case{dtString, "Notes", 180}, Case{dtString, "Name", 120}, Case{dtDatetime, "x", 130},
                        Case{dtBoolean, "x", 70}, Case{dtPic, "x", 100}})
    EXPECT_EQ(g->AddCol(std::string(c.name) + std::to_string(c.type), "", c.type, false, false, "")->Width(), c.width)
        << c.name;
}

TEST(GridColumn, MoveToSkipsColumnsThatStay) {
  auto g = MakeGrid({{"a"}, {"b"}, {"c"}, {"d"}}, 1);
  Fill(*g, {{"A", "B", "C", "D"}});
  g->GetColObject(0)->AllowMove = false;
  // MoveTo returns the index where the column ends up, so a refused move answers with the old one.
  EXPECT_EQ(g->GetColObject(0)->MoveTo(3), 0);
  g->GetColObject(2)->AllowMove = false;
  TMarluxGridCol* d = g->GetColObject(3);
  // b beyond c may move: d takes c's place, just before it, and goes no further.
  EXPECT_EQ(d->MoveTo(2), 2);
  EXPECT_EQ(g->GetCells(1, 1), "B");
  EXPECT_EQ(g->GetCells(2, 1), "D");
  EXPECT_EQ(g->GetCells(3, 1), "C");
  // The cell objects move together with the texts.
  EXPECT_EQ(g->GetCellObj(2, 1)->AsString(), "D");
  // Nothing but blocked columns beyond: b stays where it is.
  d->AllowMove = false;
  EXPECT_EQ(g->GetColObject(1)->MoveTo(2), 1);
  EXPECT_EQ(g->GetCells(1, 1), "B");
}

TEST(GridColumn, LegendBinding) {
  auto g = MakeGrid({{"a"}}, 1);
  g->AddLegend("Late", "", clRed, clBlack, false, 0, "");
  TMarluxGridCol* c = g->GetColObject(0);
  // One legend exists, at index 0, so index 1 is out of range and raises an error.
  EXPECT_THROW(c->SetLegend(1), EStringGrid);
  try {
    c->SetLegend("early");
  } catch (const EStringGrid& e) {
    EXPECT_STREQ(e.what(), "there is no legend named \"early\"");
  }
  c->SetLegend("LATE");
  // The name matches without regard to case, and the column refers to the grid's own legend
  // object.
  EXPECT_EQ(c->Legend(), &g->Legends().Get(0));
}

TEST(GridColumn, FiguresOverTheCells) {
  auto g = MakeGrid({{"n", dtFloat}, {"k"}, {"i", dtInteger}}, 4);
  Fill(*g, {{"5", "a", "50"}, {"0", "b", "200"}, {"3", "a", "300"}, {"12", "", "400"}});
  TMarluxGridCol* n = g->GetColObject(0);
  TMarluxGridCol* k = g->GetColObject(1);
  EXPECT_DOUBLE_EQ(n->TotalValues(), 20);
  // The zero counts here: 20 over four rows is 5.
  EXPECT_DOUBLE_EQ(n->AvgValues(), 5);
  EXPECT_EQ(k->Count(), 3);
  EXPECT_DOUBLE_EQ(n->MinValue(), 3);  // a zero in between counts as no value
  EXPECT_DOUBLE_EQ(n->MaxValue(), 12);
  EXPECT_TRUE(g->GetColObject(2)->HasZeroValue());  // 50 is not above 100
  EXPECT_EQ(n->CountIF(k, eoEqual, std::string("a")), 2);
  // Rows 1 and 4 have n above 4, but k is empty in row 4, so only row 1 is counted.
  EXPECT_EQ(k->CountIF(n, eoGreater, 4.0), 1);
  // Rows 1 and 2 have i below 250, which gives 5 + 0.
  EXPECT_DOUBLE_EQ(n->SumIF(g->GetColObject(2), eoSmaller, 250.0), 5);
  EXPECT_EQ(k->RowIndex("b"), 2);
  EXPECT_EQ(k->CellByData("B"), nullptr);  // exact match only

  // FindFirstCell starts from the top and FindCell goes on from the last hit: row 1, then row 4,
  // then null.
  EXPECT_EQ(n->FindFirstCell(eoGreater, 4)->Row(), 1);
  EXPECT_EQ(n->FindCell(eoGreater, 4)->Row(), 4);
  EXPECT_EQ(n->FindCell(eoGreater, 4), nullptr);

  Fill(*g, {{"-2"}, {"-5"}, {"-7"}, {"-3"}});
  EXPECT_DOUBLE_EQ(n->MaxValue(), -2);  // the largest of negative values, not 0

  auto empty = MakeGrid({{"n", dtFloat}}, 0);
  // Without rows the average is 0 and no division takes place.
  EXPECT_DOUBLE_EQ(empty->GetColObject(0)->AvgValues(), 0);
}

TEST(GridColumn, StatisticsOfAColumn) {
  auto g = MakeGrid({{"n", dtFloat}}, 4);
  Fill(*g, {{"4"}, {"-1"}, {"6"}, {""}});
  // The current row splits the column: the top part is the rows above it, 4 - 1 = 3, and the
  // bottom part starts with the row itself, 6. The empty fourth cell is not counted, so the
  // average is 9 / 3.
  g->SetRow(3);
  TMarluxGridCol::Statistics s = g->GetColObject(0)->GetStatistics();
  EXPECT_EQ(s.CountAll, 3);
  EXPECT_DOUBLE_EQ(s.TotalAll, 9);
  EXPECT_DOUBLE_EQ(s.AvgAll, 3);
  EXPECT_DOUBLE_EQ(s.TotalTopValues, 3);
  EXPECT_DOUBLE_EQ(s.TotalBottomValues, 6);
  EXPECT_DOUBLE_EQ(s.GroupTotal, 0);  // no change flags: no groups
  EXPECT_EQ(s.GroupCount, 0);
  EXPECT_EQ(s.CountFilterd, 0);
}

TEST(GridColumn, SumConditionsAndDependantsUseExpressions) {
  auto g = MakeGrid({{"Price", dtFloat}, {"Qty", dtFloat}, {"Due", dtDate}}, 3);
  Fill(*g, {{"2.5", "4", "05/03/2024"}, {"1", "0", ""}, {"3", "2", ""}});
  TMarluxGridExperObj e(g.get());
  struct Case {
    const char* text;
    int row;
    double value;
  };
  // Names may stand in double quotes or backquotes. _PRE_ reads the row above and gives 0 in row
  // 1, and _SUM_ is the total of the whole column, 4 + 0 + 2, whatever the row. #DAY and #MONTH
  // take parts of a date, here adding up to 8. An unknown column makes the whole result 0, and so
  // do a division by zero and an empty expression.
  const Case cases[] = {
      {"\"Price\" * \"Qty\"", 1, 10},          {"`Price` * `Qty`", 3, 6},
      {"\"_PRE_Price\" + 1", 1, 1},            {"\"_PRE_Price\" + 1", 2, 3.5},
      {"\"_SUM_Qty\"", 2, 6},                  {"IF(\"Qty\" > 1, 1, 0)", 2, 0},
      {"\"Due#DAY\" + \"Due#MONTH\"", 1, 8},   {"\"Nothing\" + \"Price\"", 1, 0},
      {"\"Price\" / \"Qty\"", 2, 0},           {"", 1, 0},
  };
  for (const Case& c : cases) {
    e.SetExper(c.text);
    EXPECT_DOUBLE_EQ(e.CalcExper(c.row), c.value) << c.text << " on row " << c.row;
  }
  // Evaluating an expression marks the columns it reads.
  EXPECT_TRUE(g->GetColObject(0)->IsConnectedToExper);

  TMarluxGridCol* qty = g->GetColObject(1);
  qty->SetSumCondtion("\"Qty\" > 1");
  // The condition is evaluated row by row: Qty is 4 in row 1 and 0 in row 2.
  EXPECT_TRUE(qty->CheckSumCondtion(1));
  EXPECT_FALSE(qty->CheckSumCondtion(2));

  // A row legend chosen by an expression follows the cells it reads.
  TMarluxGridLegend& big = g->AddLegend("Big", "", clRed, clBlack, false, 0, "\"Qty\" > 3");
  // Qty is 2 in row 3, so no legend applies yet. Raising the cell to 5 below sets the legend
  // without a second refresh call.
  g->GetRowObject(3)->RefreshAutoLegend();
  EXPECT_EQ(g->GetRowObject(3)->Legend(), nullptr);
  g->SetCells(1, 3, "5");
  EXPECT_EQ(g->GetRowObject(3)->Legend(), &big);
}

TEST(GridColumn, QuickFilterOfOneColumn) {
  auto g = MakeGrid({{"name"}, {"qty", dtInteger}}, 3);
  Fill(*g, {{"Apple", "1"}, {"pineapple", "2"}, {"Pear", "2"}});
  // Text filters match anywhere in the cell and ignore case, so "pineapple" stays and "Pear" goes.
  g->GetColObject(0)->SetQuickFilterText("APP");
  EXPECT_TRUE(g->IsRowVisible(1));
  EXPECT_TRUE(g->IsRowVisible(2));
  EXPECT_FALSE(g->IsRowVisible(3));
  // An empty text takes the name filter off; otherwise "Pear" in row 3 would still be hidden
  // below.
  g->GetColObject(0)->SetQuickFilterText("");
  g->GetColObject(1)->SetQuickFilterText("2");  // a number filters by equality
  EXPECT_FALSE(g->IsRowVisible(1));
  EXPECT_TRUE(g->IsRowVisible(3));
  EXPECT_EQ(g->GetColObject(1)->FilterList().Get(0).Oper, eoEqual);
}

}  // namespace
}  // namespace quenda
