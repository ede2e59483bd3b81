/*
 * Fills grids from a real database table and checks the cells, column types and row IDs that
 * result. The fixture rebuilds a three-row table before each test, and Query() opens a fresh
 * result in a fixed order, so A1, B2 and C3 land on rows 1 to 3. One test compares a fill through
 * JSON with a direct one, another lets the query define the columns, and the last runs the query
 * on a worker while the test thread pumps the main loop.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <thread>

#include "common/main_thread.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_thread.h"
#include "core/json/json_helper.h"
#include "core/json/query_dataset.h"
#include "core/json/rep_json_env.h"
#include "grid/control/global_procs.h"
#include "grid/control/tests/grid_fixture.h"
#include "testsupport/scratch_db.h"
#include "testsupport/services.h"

namespace quenda {
namespace {

// The report writer's dates as the grid writes them (a session gives both the same format).
class GridDates : public TRepJsonEnv {
 public:
  // Both ways of filling must format dates alike, or the cell-by-cell comparison would fail on the
  // day column.
  std::string DateToStr(TDateTime d) const override { return TMGGlobalProcs::DateToStr(d); }
};

class GridFillFromQuery : public ::testing::Test {
 protected:
  void SetUp() override {
    conn_ = test::ScratchConnection("gridfill");
    // Dropping first lets each test start from the same rows. Nulls in name, qty, day and active,
    // negative numbers and Arabic text exercise the conversions, and RowID values of 11 to 13
    // can't be mistaken for row numbers.
    conn_->execute_script(
        "drop table if exists stock;"
        "create table stock (code varchar(10), name varchar(40), qty int, price decimal(10,3), day date,"
        " active tinyint, RowID int) engine=InnoDB;"
        "insert into stock values ('A1','قلم',3,1.250,'2024-03-07',1,11), ('B2','ink',null,2,null,0,12),"
        " ('C3',null,-4,-0.125,'2023-12-31',null,13);");
  }
  std::unique_ptr<TQuery> Query() {
    auto q = conn_->CreateQuery();
    q->SQL().Add("select code, name, qty, price, day, active, RowID from stock order by code");
    q->Open();
    return q;
  }
  std::unique_ptr<Tconnection> conn_;
};

TEST_F(GridFillFromQuery, AReportResultFillsTheCellsOfItsQuery) {
  boost::json::object report;
  TJsonHelper::InitColHeaderArray(report);
  TJsonHelper::InitDataFieldArray(report);
  TJsonHelper::AddColumn(report, "Code", "code", 1, "center", "center", 0, 5, ftNormal);
  TJsonHelper::AddColumn(report, "Name", "name", 1, "center", "center", 0, 5, ftNormal);
  TJsonHelper::AddColumn(report, "Qty", "qty", 2, "center", "center", 0, 5, ftNormal);
  TJsonHelper::AddColumn(report, "Price", "price", 3, "right", "right", true, 0, "0", ftCurrency);
  TJsonHelper::AddColumn(report, "Day", "day", 4, "center", "center", true, 0, "0", true, "textbox");
  TJsonHelper::AddColumn(report, "Active", "active", 5, "center", "center", 0, 5, ftNormal);
  auto source = Query();
  TQueryRepDataSet rows(*source);
  TJsonHelper::QryRepToJsonByCol(GridDates(), rows, report);

  TMarluxStringGrid from_json, from_query;
  from_json.InitAndFillSuperO(&report, true, false, false);
  // The JSON writer has read through the first result, so the direct fill gets one of its own.
  auto query = Query();
  from_query.InitSuperOFillDataTable(&report, *query, true, false, false, false);

  // Three records plus the header row. The sizes are asserted first because the loop indexes both
  // grids by the bounds of one.
  ASSERT_EQ(from_json.RowCount(), 4);
  ASSERT_EQ(from_query.RowCount(), from_json.RowCount());
  ASSERT_EQ(from_query.ColCount(), from_json.ColCount());
  for (int r = 0; r < from_json.RowCount(); ++r)
    for (int c = 0; c < from_json.ColCount(); ++c)
      EXPECT_EQ(from_query.GetCells(c, r), from_json.GetCells(c, r)) << from_json.GetColName(c) << " row " << r;
  int day = from_json.GetColIndex("day"), active = from_json.GetColIndex("active");
  // Fixed values are needed too: two grids that agree could still both be wrong.
  EXPECT_EQ(from_json.GetCells(day, 1), "07/03/2024");
  EXPECT_EQ(from_json.GetCells(day, 2), "");
  EXPECT_TRUE(from_json.GetBooleanCell(active, 1));
  EXPECT_FALSE(from_json.GetBooleanCell(active, 2));
  EXPECT_EQ(from_json.GetCells(from_json.GetColIndex("name"), 1), "قلم");
  // RowID was never added to the report's columns; the ID comes straight from the query's field.
  EXPECT_EQ(from_query.GetRowObject(3)->ID, 13);  // the RowID field gives the rows their IDs
}

TEST_F(GridFillFromQuery, ColumnsOfTheQueryItself) {
  auto query = Query();
  TMarluxStringGrid g;
  g.InitAndFillDataTable(*query, false, false, false, false);
  ASSERT_EQ(g.DataRowsCount(), 3);
  EXPECT_EQ(g.ColByName("qty")->DataType(), dtInteger);
  EXPECT_EQ(g.ColByName("price")->DataType(), dtFloat);
  EXPECT_EQ(g.ColByName("day")->DataType(), dtDate);
  EXPECT_DOUBLE_EQ(g.GetFloatCellA("price", 3), -0.125);
  // The null qty of B2 reads as 0.
  EXPECT_EQ(g.GetIntegerCellA("qty", 2), 0);
  EXPECT_EQ(g.GetCellsA("day", 3), "31/12/2023");
  EXPECT_EQ(query->RecNo(), 1u);  // the data set's position is given back
}

// A query run on a worker hands its rows to the main thread, where the grid is filled.
TEST_F(GridFillFromQuery, AFillFromAWorkerRunsOnTheMainThread) {
  SimpleMainLoop loop;
  // The queue must be in place before the query opens, since the worker's rows are delivered
  // through it.
  SetMainThreadQueue(&loop);
  TMarluxStringGrid g;
  std::thread::id main_thread = std::this_thread::get_id();
  bool on_main = true;
  g.OnFillRow = [&](TMarluxStringGrid&, TMarluxGridRow*) {
    // Once false it stays false, so a single row filled on another thread is enough to fail the
    // test.
    on_main = on_main && std::this_thread::get_id() == main_thread;
  };
  TQuery q(conn_.get());
  q.SQL().Add("select code, qty from stock order by code");
  q.Open(
      true, "grid fill",
      [&](TQuery& rows, const std::string&) { g.InitAndFillDataTable(rows, false, false, false, false); }, nullptr, "",
      true);
  // The fill only happens while this loop runs the queued work. A timeout is reported without
  // leaving the test, so the cleanup below still takes place.
  EXPECT_TRUE(loop.RunUntil([&] { return g.DataRowsCount() == 3; }, std::chrono::seconds(10)));
  EXPECT_EQ(g.GetCellsA("code", 3), "C3");
  EXPECT_TRUE(on_main);
  // The worker has to finish before the queue is unset and the local query, grid and loop go out
  // of scope.
  TSQLThread::WaitForAll();
  SetMainThreadQueue(nullptr);
}

}  // namespace
}  // namespace quenda
