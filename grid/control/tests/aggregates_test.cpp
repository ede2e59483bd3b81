/*
 * Exercises the figures a grid derives from a column: running aggregates, aggregates the grid
 * recalculates itself, and lists of distinct values with the rows that hold them. The first test
 * feeds an aggregate by hand in the order BeginCalc, Accumulate, EndCalc; the later ones write
 * cells and read the derived objects back. Columns count from 0 and data rows from 1.
 */
#include <gtest/gtest.h>

#include "grid/control/aggregates.h"
#include "grid/control/tests/grid_fixture.h"

namespace quenda {
namespace {

using test::Fill;
using test::MakeGrid;

TEST(GridAggregates, RunningFigures) {
  auto g = MakeGrid({{"n", dtFloat}}, 1);
  struct Case {
    TGridAggregateType type;
    std::vector<double> values;
    double value;
    int min_max_row;
  };
  // Zeros do not take part in the count or the average: {0, 0, 5} counts 1 and averages 5 / 1 = 5.
  // The all-negative pair would expose a maximum that started from 0 instead of the first value.
  const Case cases[] = {
      {atCount, {0, 0, 5}, 1, 0},    {atSum, {0, 0, 5}, 5, 0},     {atAvg, {0, 0, 5}, 5, 0},
      {atMin, {3, -2, 7}, -2, 2},    {atMax, {3, -2, 7}, 7, 3},    {atMax, {-4, -1}, -1, 2},
      {atMin, {-4, -1}, -4, 1},      {atAvg, {}, 0, 0},            {atAbsMax, {3, 9}, 0, 0},
  };
  for (const Case& c : cases) {
    TMarluxGridAggregate a(g->GetColObject(0));
    a.AggregateType = c.type;
    a.BeginCalc();
    for (size_t i = 0; i < c.values.size(); ++i) a.Accumulate(static_cast<int>(i + 1), c.values[i]);
    a.EndCalc();
    EXPECT_DOUBLE_EQ(a.Value(), c.value) << c.type;
    // The row is compared for atMin and atMax alone; the 0 in the other cases is a filler.
    if (c.type == atMin || c.type == atMax) {
      EXPECT_EQ(a.MinMaxRow(), c.min_max_row) << c.type;
    }
  }
}

TEST(GridAggregates, TheGridKeepsThemCurrent) {
  auto g = MakeGrid({{"n", dtFloat}}, 3);
  Fill(*g, {{"4"}, {"7"}, {"2"}});
  int before = 0, after = 0;
  g->OnBeforeAggregateCalc = [&](TMarluxStringGrid&, TMarluxGridCol*, TMarluxGridAggregate*) { ++before; };
  g->OnAfterAggregateCalc = [&](TMarluxStringGrid&, TMarluxGridCol*, TMarluxGridAggregate*) { ++after; };
  TMarluxGridCol* n = g->GetColObject(0);
  TMarluxGridAggregate* sum = g->AddAggregate("Sum", "Total", n, atSum);
  EXPECT_DOUBLE_EQ(sum->Value(), 13);
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(n->AggregateByType(atSum), sum);
  n->Values();  // changes reach the aggregates once the distinct values are kept
  // Row 2 goes from 7 to 10, so the sum becomes 4 + 10 + 2 = 16.
  g->SetCells(0, 2, "10");
  EXPECT_DOUBLE_EQ(sum->Value(), 16);
  g->DeleteAggregate(sum);
  EXPECT_EQ(n->AggregateByType(atSum), nullptr);
  auto other = MakeGrid({{"n", dtFloat}}, 1);
  TMarluxGridAggregate* foreign = other->AddAggregate("Sum", "", other->GetColObject(0), atSum);
  g->DeleteAggregate(foreign);  // not this grid's
  EXPECT_EQ(other->Aggergates().Count(), 1);
}

TEST(GridDistinctValues, NumbersAreComparedAsNumbers) {
  auto g = MakeGrid({{"f", dtFloat}, {"s"}}, 4);
  Fill(*g, {{"1.50", "b"}, {"1.5", "a"}, {"2", "B"}, {"", "c"}});
  TMarluxGridColValues& f = g->GetColObject(0)->Values();
  // "1.50" and "1.5" share one entry, 2 is the other, and the empty cell adds none.
  ASSERT_EQ(f.Count(), 2);
  EXPECT_EQ(f.GetVal(0)->Count, 2);
  EXPECT_EQ(f.GetVal(0)->RowsList.Count(), 2);
  TMarluxGridColValues& s = g->GetColObject(1)->Values();
  EXPECT_EQ(s.Count(), 3);  // "b" and "B" are one value
  EXPECT_EQ(s.FindValue("B")->Count, 2);

  g->SetCells(1, 2, "d");  // the row moves from "a" to "d", and "a" goes
  EXPECT_EQ(s.FindValue("a"), nullptr);
  EXPECT_EQ(s.FindValue("d")->Count, 1);
  g->SetCells(1, 1, "B");  // only the case differs: another row still holds the value's text
  EXPECT_EQ(s.FindValue("b")->Value, "b");
  g->SetCells(1, 2, "D");  // the only row of "d": the value is made anew
  EXPECT_EQ(s.FindValue("d")->Value, "D");
  s.GoFirst();
  std::vector<std::string> loop;
  // The fourth call wraps round to the first value.
  for (int i = 0; i < 4; ++i) loop.push_back(s.GetLoopVal());
  EXPECT_EQ(loop, (std::vector<std::string>{"b", "c", "D", "b"}));
}

}  // namespace
}  // namespace quenda
