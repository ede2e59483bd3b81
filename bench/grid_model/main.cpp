// Fills a grid of 100,000 rows (2,000 in the test suite) by 10 columns cell by cell and sums one column, against the same
// work on a plain table of texts (one std::vector<std::string> per column) in the same run. Both
// write the same generated texts and read the sum by parsing them. Also reports the bytes the
// grid holds per cell and, for information, the same fill into a typed number column and sorts
// of the filled grid by a number column, a text column and a column of equal keys.
#include <malloc.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "grid/control/string_grid.h"
#include "testsupport/bench_size.h"

using namespace quenda;

namespace {

const int kRows = quenda::test::BenchSize(100000, 2000);
constexpr int kCols = 10;

// The text of a cell: a number with one decimal, different in every cell.
std::string CellText(int r, int c) {
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, r * 10 + c + 0.5);
  return std::string(buf, p);
}

size_t HeapInUse() { return mallinfo2().uordblks; }

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::unique_ptr<TMarluxStringGrid> MakeGrid(TColDataType first_type) {
  auto g = std::make_unique<TMarluxStringGrid>();
  g->SetFixedCols(0);
  g->SetColCount(kCols);
  g->GetColObject(0)->SetDataType(first_type);
  g->SetRowCount(kRows + 1);
  return g;
}

double Ours(double& sum, size_t& bytes) {
  size_t before = HeapInUse();
  auto t0 = std::chrono::steady_clock::now();
  auto g = MakeGrid(dtDefualt);
  for (int r = 1; r <= kRows; ++r)
    for (int c = 0; c < kCols; ++c) g->SetCells(c, r, CellText(r, c));
  sum = g->GetColObject(0)->TotalValues();
  double s = Seconds(t0);
  bytes = HeapInUse() - before;
  return s;
}

double Plain(double& sum, size_t& bytes) {
  size_t before = HeapInUse();
  auto t0 = std::chrono::steady_clock::now();
  std::vector<std::vector<std::string>> table(kCols, std::vector<std::string>(kRows + 1));
  for (int r = 1; r <= kRows; ++r)
    for (int c = 0; c < kCols; ++c) table[static_cast<size_t>(c)][static_cast<size_t>(r)] = CellText(r, c);
  sum = 0;
  for (int r = 1; r <= kRows; ++r) {
    const std::string& t = table[0][static_cast<size_t>(r)];
    double v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    sum += v;
  }
  double s = Seconds(t0);
  bytes = HeapInUse() - before;
  return s;
}

double TypedFill() {
  auto t0 = std::chrono::steady_clock::now();
  auto g = MakeGrid(dtFloat);
  for (int r = 1; r <= kRows; ++r) g->SetCells(0, r, CellText(r, 0));
  return Seconds(t0);
}

// Sorts a filled grid by column `col` of type `type`, best of three.
double SortBy(int col, TColDataType type) {
  auto g = MakeGrid(dtDefualt);
  for (int r = 1; r <= kRows; ++r) {
    // Numbers in a scattered order, texts that share long prefixes, and a column of ten keys.
    g->SetCells(0, r, CellText((r * 7919) % kRows, 0));
    g->SetCells(1, r, "item " + std::to_string((int64_t{r} * 104729) % kRows));
    g->SetCells(2, r, std::to_string(r % 10));
  }
  g->GetColObject(col)->SetDataType(type);
  double best = 1e9;
  for (int i = 0; i < 3; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    g->SetSortedCol(g->GetColObject(col));
    best = std::min(best, Seconds(t0));
    g->CancelSort();
  }
  return best;
}

}  // namespace

int main() {
  double best_ours = 1e9, best_plain = 1e9, sum_ours = 0, sum_plain = 0;
  size_t bytes_ours = 0, bytes_plain = 0;
  for (int i = 0, tries = quenda::test::BenchSize(5, 1); i < tries; ++i) {
    best_ours = std::min(best_ours, Ours(sum_ours, bytes_ours));
    best_plain = std::min(best_plain, Plain(sum_plain, bytes_plain));
  }
  if (sum_ours != sum_plain) {
    std::fprintf(stderr, "bench_grid_model: sums differ (%.1f, %.1f)\n", sum_ours, sum_plain);
    return 1;
  }
  const double cells = static_cast<double>(kRows) * kCols;
  std::printf("grid: %.3f s, %.0f bytes per cell; plain table: %.3f s, %.0f bytes per cell\n", best_ours,
              bytes_ours / cells, best_plain, bytes_plain / cells);
  std::printf("typed number column, %d cells: %.3f s\n", kRows, TypedFill());
  std::printf("sort of %d rows: by numbers %.3f s, by texts %.3f s, by ten equal keys %.3f s\n", kRows,
              SortBy(0, dtFloat), SortBy(1, dtString), SortBy(2, dtInteger));
  std::printf("bench grid_model ratio %.2f\n", best_ours / best_plain);
  return 0;
}
