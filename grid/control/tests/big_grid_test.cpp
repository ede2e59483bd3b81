// A grid of 100,000 rows and 10 columns built, filled and queried with no GUI library linked.
#include <gtest/gtest.h>

#include "grid/control/filters.h"
#include "grid/control/tests/grid_fixture.h"

namespace quenda {
namespace {

TEST(GridAtScale, HundredThousandRowsByTenColumns) {
  constexpr int kRows = 100000, kCols = 10;
  std::vector<test::ColSpec> cols;
  for (int c = 0; c < kCols; ++c) cols.push_back({"c" + std::to_string(c), c == 0 ? dtInteger : dtString});
  auto g = test::MakeGrid(cols, kRows);
  for (int r = 1; r <= kRows; ++r)
    for (int c = 0; c < kCols; ++c) g->SetCells(c, r, c == 0 ? std::to_string(r % 100) : "r" + std::to_string(r));
  EXPECT_EQ(g->DataRowsCount(), kRows);
  // Column 0 holds r % 100, so each of 0 to 99 occurs 1,000 times, and 0 + 1 + ... + 99 = 4,950.
  EXPECT_DOUBLE_EQ(g->GetColObject(0)->TotalValues(), 1000.0 * 4950);
  EXPECT_EQ(g->GetColObject(5)->RowIndex("r99999"), 99999);
  EXPECT_EQ(g->GetColObject(0)->Values().Count(), 100);
  g->GetColObject(0)->FilterList().AddValue(42, eoEqual, false);
  g->RefreshFilter();
  int shown = 0;
  // The value 42 sits in rows 42, 142 and so on up to 99,942, which makes 1,000 visible rows.
  for (int r = 1; r <= kRows; ++r) shown += g->IsRowVisible(r);
  EXPECT_EQ(shown, 1000);
  g->CancelFilter();
  // Sorting reorders the rows themselves, so rows 1 and kRows now hold the smallest and the
  // largest value.
  g->SetSortedCol(g->GetColObject(0));
  EXPECT_EQ(g->GetCells(0, 1), "0");
  EXPECT_EQ(g->GetCells(0, kRows), "99");
}

}  // namespace
}  // namespace quenda
