// bench grid_fill: one SELECT of 200,000 rows (2,000 in the test suite) (integer, texts, decimal, date) is opened once;
// the grid builds its columns from it and fills its rows (typed by the columns), against a walk
// of the same open result that reads every field's value (typed by the field) into a
// std::vector of rows. Five runs of both; the ratio is the median of the runs' ratios; the last
// row of each is shown.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "grid/control/string_grid.h"
#include "testsupport/bench_size.h"
#include "testsupport/scratch_db.h"
#include "testsupport/services.h"

namespace {

using Clock = std::chrono::steady_clock;
const int kRows = quenda::test::BenchSize(200000, 2000);

void CreateTable(const std::string& db) {
  quenda::test::RawSql sql(db);
  sql.Exec(
      "create table digits (n int) engine=InnoDB;"
      "insert into digits values (0),(1),(2),(3),(4),(5),(6),(7),(8),(9);"
      "create table items (id int primary key, code varchar(20), name varchar(60), qty int, "
      "price decimal(12,2), day date) engine=InnoDB;"
      "insert into items select n, concat('C', n), concat('Item number ', n, ' of the catalogue'), n % 1000, "
      "(n % 10000) / 100, '2024-01-01' + interval (n % 1000) day from "
      "(select a.n + 10*b.n + 100*c.n + 1000*d.n + 10000*e.n + 100000*f.n as n "
      "from digits a, digits b, digits c, digits d, digits e, digits f where f.n < 2) s where n < " +
      std::to_string(kRows));
}

double Seconds(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

double Ours(quenda::TQuery& q, std::vector<std::string>& last_row) {
  auto t0 = Clock::now();
  quenda::TMarluxStringGrid grid;
  grid.InitFromDataTable(q, false);
  grid.FillFromDataTable(q);
  double s = Seconds(t0);
  last_row.clear();
  for (int c = 0; c < grid.ColCount(); ++c) last_row.push_back(grid.GetCells(c, grid.LastDataRow()));
  if (grid.DataRowsCount() != kRows) std::fprintf(stderr, "bench_grid_fill: %d rows\n", grid.DataRowsCount());
  return s;
}

double Reference(quenda::TQuery& q, std::vector<std::string>& last_row) {
  auto t0 = Clock::now();
  std::vector<std::vector<quenda::Variant>> rows;
  rows.reserve(q.RecordCount());
  for (q.First(); !q.Eof(); q.Next()) {
    std::vector<quenda::Variant>& row = rows.emplace_back();
    row.reserve(static_cast<size_t>(q.FieldCount()));
    for (int f = 0; f < q.FieldCount(); ++f) row.push_back(q.Fields(f).Value());
  }
  double s = Seconds(t0);
  last_row.clear();
  for (const quenda::Variant& v : rows.back()) last_row.push_back(v.AsString());
  return s;
}

}  // namespace

int main() {
  const std::string db = quenda::test::ScratchDatabase("bench_grid_fill");
  CreateTable(db);
  const quenda::test::DbServer& s = quenda::test::RequireDb();
  quenda::ConnectionSettings cs;
  cs.host = s.host;
  cs.port = s.port;
  cs.user = s.user;
  cs.password = s.password;
  cs.database = db;
  quenda::Tconnection conn(cs);
  quenda::TQuery q(&conn);
  q.SQL().Add("select id, code, name, qty, price, day from items order by id");
  q.Open();
  // Five runs, each the grid then the reference; the ratio of each run, so that a burst of load
  // on a shared machine shows as a spread instead of moving one side only.
  std::vector<double> ours, reference, ratios;
  std::vector<std::string> ours_row, reference_row;
  const int runs = quenda::test::BenchSize(5, 1);
  for (int i = 0; i < runs; ++i) {
    ours.push_back(Ours(q, ours_row));
    reference.push_back(Reference(q, reference_row));
    ratios.push_back(ours.back() / reference.back());
  }
  for (auto* v : {&ours, &reference, &ratios}) std::sort(v->begin(), v->end());
  std::printf("grid fill: %.3f / %.3f / %.3f s; vector of rows: %.3f / %.3f / %.3f s (minimum / median / maximum, "
              "%d rows x %d fields)\n",
              ours.front(), ours[runs / 2], ours.back(), reference.front(), reference[runs / 2], reference.back(), kRows,
              q.FieldCount());
  std::printf("ratio of each run: minimum %.2f, median %.2f, maximum %.2f\n", ratios.front(), ratios[runs / 2],
              ratios.back());
  std::printf("last row, grid: %s | %s | %s | %s | %s | %s\n", ours_row[0].c_str(), ours_row[1].c_str(),
              ours_row[2].c_str(), ours_row[3].c_str(), ours_row[4].c_str(), ours_row[5].c_str());
  std::printf("last row, read: %s | %s | %s | %s | %s | %s\n", reference_row[0].c_str(), reference_row[1].c_str(),
              reference_row[2].c_str(), reference_row[3].c_str(), reference_row[4].c_str(), reference_row[5].c_str());
  std::printf("bench grid_fill ratio %.2f\n", ratios[runs / 2]);
  return 0;
}
