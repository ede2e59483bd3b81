// The report object and the report-unit frame, driven through a small unit of the tests' own.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <atomic>
#include <condition_variable>
#include <thread>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/main_thread.h"
#include "core/db/db_error.h"
#include "core/db/sql_thread.h"
#include "core/json/json_keys.h"
#include "core/types/term_text.h"
#include "reports/framework/report.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_list.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/framework/stock_filters.h"
#include "reports/framework/tests/report_fixture.h"
#include "admin/menus/menu.h"

namespace quenda {
namespace {

namespace bj = boost::json;
using namespace std::chrono_literals;

// The tests' unit answers report 11. Its script builds the work table "work_t" and selects
// from it; "edt_sleep" makes the final SELECT wait, "tail" replaces its last line, "bad" makes it
// fail, "extra" has the unit add a row of its own after the fill.
constexpr int kUnitId = 11;

// Tests steer a run through these controls, and the defaults matter to them: A starts at 7 and
// frm_period at 5, so setting 8 and 0 makes both count as filled in, while an untouched form lists
// nothing.
void TestForm(Tu_session& s, TJsonHelper& json, const TReportCall&) {
  TReportForm f(s, json);
  f.Category("TabSheet1", 133);
  f.Int({.name = "edt_sleep", .caption = 1, .def = 0});
  f.Int({.name = "A", .caption = 2, .def = 7});
  f.Group("GroupBox1", 24, 4);
  f.Date({.name = "DFrom", .caption = 25, .level = 10, .def = TDateTime::FromDate(2026, 1, 1)});
  f.Period("frm_period", 5);
  f.EndGroup();
  // These three sit in the same json as the controls, so a test sets them with SetControlValue and
  // TestDo reads them through TReportParams.
  json.AddStringVariable("tail");
  json.AddBooleanVariable("bad");
  json.AddBooleanVariable("extra");
}

// Shared by the registered unit and by TestDo, so the header asked for alone and the header of a
// result describe the same columns. The last number of each column is its level: 5, 6 and 100 let
// a test cut between y and the others.
void TestHeader(Tu_session&, bj::object& header, TJsonHelper&, const TReportCall&) {
  AddRefColumns(header, {"x"});
  AddReportColumns(header, {{"y", 1, 2, true, 5}, {"z", 2, 2, true, 6}, {"w", 3, 2, true, 100}});
}

// Order matters here: the work table is opened, filled and closed with ");" before ResultHead
// starts the final SELECT, and the line added just before ResultTail is the one that decides
// whether paging may be appended.
void TestDo(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  bj::object header;
  TestHeader(run.Session, header, run.Json, {});
  TReportFill fill(run, std::move(header));
  // The two rows hold y=2 and y=3, so the total comes to 5.
  fill.Sum("y").Total("y", 1, [](const TRepTotals& s) { return SumOf(s, "y"); });
  // The fill is captured by value, so the wrapper does not depend on this function's local still
  // existing when a threaded run delivers its rows. It must call the fill first, because the extra
  // row is appended to the DATA array the fill leaves behind.
  const auto extra = [fill](TQuery& q, bj::object& res) {
    fill(q, res);
    res["DATA"].as_array().push_back(bj::object{{"x", "3"}, {"y", 9}});
  };
  TReportScript script(run.Qry, p.Bool("extra") ? OpenWithFill(run, TFillPro(extra)) : OpenWithFill(run, fill));
  script.MemoryTable("work_t");
  script.Add("select 1 as x, 2 as y, 3 as z, 4 as w union all select 2, 3, 4, 5");
  script.Add(");");
  script.ResultHead();
  script.Add("select x, y, z, w from work_t" + std::string(p.Bool("bad") ? " where nosuchcolumn=1" : ""));
  const int sleep = p.Int("edt_sleep");
  // SLEEP returns 0 when it runs its full time, so with the default of 0 the filter is true and
  // both rows stay. A non-empty tail takes the place of this whole line, including the wait.
  script.Add(p.Text("tail").empty() ? "where sleep(" + std::to_string(sleep) + ")=0" : p.Text("tail"));
  script.ResultTail();
  script.Run();
}

// Waits for end procedures that run on workers.
struct Ends {
  // Guards count and errors, which workers write while the test thread waits. The procedures
  // handed out capture this object's address, so it has to outlive the runs they are given to.
  std::mutex m;
  std::condition_variable cv;
  int count = 0;
  std::vector<std::pair<int, std::string>> errors;
  TOnEndPro End() {
    return [this](const std::string&) {
      std::lock_guard l(m);
      ++count;
      cv.notify_all();
    };
  }
  // Records the error without waking the waiter, since WaitFor looks at count alone. A test that
  // reads errors after WaitFor therefore relies on the error procedure having run before the end
  // procedure.
  TReportErrorPro Error() {
    return [this](int code, const std::string& msg) {
      std::lock_guard l(m);
      errors.emplace_back(code, msg);
    };
  }
  // The count is checked under the lock before sleeping, so an end that came earlier is not
  // missed. Returns false when fewer than n ends have arrived within 20 seconds.
  bool WaitFor(int n) {
    std::unique_lock l(m);
    return cv.wait_for(l, 20s, [&] { return count >= n; });
  }
};

class Report : public test::ReportSuite {
 protected:
  // The database is made once and shared, so rows a test inserts stay there for the tests that run
  // after it; the session is new for each test.
  static void SetUpTestSuite() {
    RegisterReportUnit(kUnitId, {TestDo, TestHeader, TestForm, nullptr});
    StartSuite(test::kNoRightsUser);
  }
  // Some tests start threaded runs; waiting here keeps their workers from going on after the suite
  // has ended.
  static void TearDownTestSuite() { TSQLThread::WaitForAll(); }

  // Loads the form as well, because the tests set and read controls by name straight afterwards.
  // At the default colsLevel of 100 all three of the unit's value columns are shown.
  std::unique_ptr<TBC_Report> Make(int repid = kUnitId, int colsLevel = 100) {
    auto r = std::make_unique<TBC_Report>(*session_, repid, true, 100, colsLevel);
    r->get_param_search(false, true, false);
    return r;
  }
  static const bj::array& Columns(const bj::object& o) { return o.at("columns").as_array(); }
  // One flag per column in header order, so a whole header can be compared with a single list.
  static std::vector<bool> Hidden(const bj::object& o) {
    std::vector<bool> out;
    for (const auto& c : Columns(o)) out.push_back(json::GetBool(c.as_object(), "HIDDEN"));
    return out;
  }

};

// A run that cannot start must still finish towards its caller: one error, one end, no rows, and
// no call of the after-open procedure.
TEST_F(Report, RunsWithoutRightOrUnitStillCallBack) {
  struct Case {
    const char* name;
    // User 2 is the clerk from kNoRightsUser and user 1 the administrator, so the first case fails
    // on rights and the other two on the report id.
    int user, repid, code;
    bool reportinfo;
  } cases[] = {
      {"no privilege", 2, kUnitId, kReportRefused, false},
      {"id without a unit yet", 1, 13, kReportNotAvailable, true},
      {"id outside the table", 1, 12, kReportNotAvailable, true},
  };
  for (const Case& c : cases) {
    auto s = test::ReportSession(db_, c.user);
    TBC_Report report(*s, c.repid);
    Ends ends;
    bool after = false;
    bj::object res;
    auto q = s->Connection().CreateQuery();
    // Threading is asked for, yet the counts are read below without WaitFor: these refusals have
    // to be delivered before DoSearch returns.
    report.DoSearch(*q, &res, nullptr, nullptr, [&](TQuery&, const std::string&) { after = true; }, ends.End(), true,
                    true, ends.Error());
    EXPECT_EQ(ends.count, 1) << c.name;
    ASSERT_EQ(ends.errors.size(), 1u) << c.name;
    EXPECT_EQ(ends.errors[0].first, c.code) << c.name;
    EXPECT_FALSE(after) << c.name;
    // A refused user gets no reportinfo, while a report that is merely not available still carries
    // it.
    EXPECT_EQ(res.contains("reportinfo"), c.reportinfo) << c.name;
    EXPECT_FALSE(res.contains("DATA")) << c.name;
  }
  auto clerk = test::ReportSession(db_, 2);
  // The single-value call has no error procedure, so its answer is the only signal: the clerk gets
  // the refusal text, while the administrator gets "0" both for the tests' unit and for an id that
  // is not available.
  EXPECT_EQ(TBC_Report(*clerk, kUnitId).DoSearchOneResult(), TermText(3966));
  EXPECT_EQ(TBC_Report(*session_, 11).DoSearchOneResult(), "0");
  EXPECT_EQ(TBC_Report(*session_, 12).DoSearchOneResult(), "0");
}

TEST_F(Report, ColumnLevelHidesDeeperColumnsInHeaderAndResult) {
  for (int level : {5, 100}) {
    auto report = Make(kUnitId, level);
    // Fills ColHeader apart from the run below, so the two paths that apply the level can be
    // compared.
    report->get_column_header();
    bj::object res;
    auto q = session_->Connection().CreateQuery();
    report->DoSearch(*q, &res, nullptr, nullptr, nullptr, nullptr, false, true);
    // the reference column, then levels 5, 6 and 100
    const std::vector<bool> want = level == 5 ? std::vector<bool>{true, false, true, true}
                                              : std::vector<bool>{true, false, false, false};
    // A column is hidden when its level is above the report's. At 5, y (5) stays while z (6) and w
    // (100) go; at 100 nothing is above the limit. The reference column x is hidden at both.
    EXPECT_EQ(Hidden(report->ColHeader), want) << level;
    EXPECT_EQ(Hidden(res), want) << level;
    // Hiding columns changes neither the number of rows nor the total on y.
    EXPECT_EQ(res.at("DATA").as_array().size(), 2u);
    EXPECT_EQ(json::GetStr(res.at("totals").as_array()[0].as_object(), "controlname"), "y");
  }
}

TEST_F(Report, ReportInfoCarriesTheViewAndChart) {
  auto report = Make();
  report->ViewType = 3;
  report->ChartOptions = "{}";
  bj::object res;
  auto q = session_->Connection().CreateQuery();
  report->DoSearch(*q, &res, nullptr, nullptr, nullptr, nullptr, false, true);
  // The chart options are text on the report but appear here as a nested JSON object, not as a
  // quoted string. Without options the member is left out, as the run with viewtype 0 further down
  // shows.
  EXPECT_EQ(bj::serialize(res.at("reportinfo")), R"({"viewtype":3,"charproperties":{}})");
}

TEST_F(Report, DispatchTableFacts) {
  EXPECT_EQ(TBC_Report::RepTypeToRepId(30), 870);
  // A type with no report behind it gives 0, not an error.
  EXPECT_EQ(TBC_Report::RepTypeToRepId(29), 0);
  EXPECT_EQ(TBC_Report::RepTypeToRepId(3), 25);
  TBC_Report branches(*session_, 704);
  EXPECT_TRUE(branches.HaveQryAllData());
  EXPECT_FALSE(branches.HaveSaveResultsToTempTable());
  EXPECT_FALSE(TBC_Report(*session_, 14).HaveQryAllData());
  EXPECT_FALSE(TBC_Report(*session_, 12).HaveQryAllData());
  // A view follows its base report.
  session_->Connection().RunCommand(
      "insert into cust_reports (rep_id,rep_repid,rep_subrepid,auto_params) values (901,14,0,'{}'),(902,25,0,'{}')");
  // Both lines ask for 497, so the different answers come from the cust_reports row alone: 901
  // points at report 14, which answers false above, and 902 points at report 25.
  EXPECT_FALSE(TBC_Report(*session_, 497, true, 100, 100, 901).HaveQryAllData());
  EXPECT_TRUE(TBC_Report(*session_, 497, true, 100, 100, 902).HaveQryAllData());
}

TEST_F(Report, ResultTableScriptOnlyRunsNothing) {
  auto report = Make();
  report->AddResultsToTempTable = "X";
  // DoSearch then only writes the script into the query's SQL. The after-open procedure stays
  // uncalled, and no table exists on the connection afterwards.
  report->JustFillSql = true;
  auto q = session_->Connection().CreateQuery();
  bool after = false;
  report->DoSearch(*q, nullptr, nullptr, nullptr, [&](TQuery&, const std::string&) { after = true; }, nullptr, false,
                   true);
  const auto& lines = q->SQL().Lines();
  auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has("drop temporary table   IF  EXISTS  X  ;"));
  EXPECT_TRUE(has("CREATE Temporary TABLE  IF NOT EXISTS X  AS ("));
  // The work table is dropped last because the result table is selected from it.
  EXPECT_EQ(lines.back(), "drop temporary table   IF  EXISTS  work_t;");
  EXPECT_FALSE(after);
  // Asked on the query's own connection, since a temporary table can be seen only by the
  // connection that made it; on another one this would throw even if the script had run.
  EXPECT_THROW(q->Connection()->RunSelect("select count(*) from work_t"), EDatabaseError);
  // Executed, the result table holds the rows and the work table is gone.
  report->JustFillSql = false;
  // The same query object is used again, now with execution on. X outlives the run so a caller can
  // read it, while work_t is dropped by the script's last line.
  report->DoSearch(*q, nullptr, nullptr, nullptr, nullptr, nullptr, false, true);
  EXPECT_EQ(test::FirstValue(*q->Connection(), "select group_concat(x order by x) from X"), "1,2");
  EXPECT_THROW(q->Connection()->RunSelect("select count(*) from work_t"), EDatabaseError);
}

// A limit can be appended only to an open last line. After a closing semicolon it would fall
// outside the statement, and after the unit's own LIMIT it would be a second one.
TEST_F(Report, PagingOnlyWhenTheLastLineAllowsIt) {
  struct Case {
    const char* tail;
    size_t rows;
    bool limited;
  } cases[] = {{"", 1, true}, {"order by x;", 2, false}, {"order by x LIMIT 5", 2, false}};
  for (const Case& c : cases) {
    auto report = Make();
    // "limit 1,3" skips one row and takes up to three, so of the two rows one is left. Where the
    // limit is not applied both come back, which makes the row count tell the cases apart.
    report->LimitFrom = 1;
    report->LimitCount = 3;
    report->json.SetControlValue("tail", c.tail);
    bj::object res;
    auto q = session_->Connection().CreateQuery();
    report->DoSearch(*q, &res, nullptr, nullptr, nullptr, nullptr, false, true);
    EXPECT_EQ(res.at("DATA").as_array().size(), c.rows) << c.tail;
    EXPECT_EQ(q->PreparedText().find("/**/limit 1,3") != std::string::npos, c.limited) << c.tail;
  }
}

TEST_F(Report, TextResultIsTheSerialisedResult) {
  for (int level : {5, 100})
    for (bool extra : {false, true}) {
      // A null res picks the text path and a non-null one the object path. Each call makes its own
      // report and query, so nothing carries over from one path to the other.
      const auto run = [&](bj::object* res) {
        auto report = Make(kUnitId, level);
        report->json.SetControlValue("extra", extra);
        auto q = session_->Connection().CreateQuery();
        if (!res) return report->DoSearchJson(*q, nullptr, nullptr, true);
        report->DoSearch(*q, res, nullptr, nullptr, nullptr, nullptr, false, true);
        return bj::serialize(*res);
      };
      bj::object res;
      const std::string objects = run(&res), text = run(nullptr);
      // The comparison is on the exact text, so member order and number format must agree too.
      // With extra set it also covers a unit that changes the result after the fill, which the
      // text path has to show as well.
      EXPECT_EQ(text, objects) << level << extra;
      EXPECT_EQ(res.at("DATA").as_array().size(), extra ? 3u : 2u);
    }
}

TEST_F(Report, ResultObjectAndDataFlags) {
  auto report = Make();
  auto q = session_->Connection().CreateQuery();
  int after = 0;
  // With no result object the statement still runs and the after-open procedure is called once, so
  // a caller can read the query itself.
  report->DoSearch(*q, nullptr, nullptr, nullptr, [&](TQuery&, const std::string&) { ++after; }, nullptr, false, true);
  EXPECT_EQ(after, 1);
  bj::object res;
  // The last argument, false here, leaves out the rows only: columns and totals are still filled,
  // and the total still counts both rows (2 + 3).
  report->DoSearch(*q, &res, nullptr, nullptr, nullptr, nullptr, false, false);
  EXPECT_EQ(Columns(res).size(), 4u);
  EXPECT_TRUE(res.at("DATA").as_array().empty());
  // Only the first character is compared, which leaves the number of decimals open.
  EXPECT_EQ(json::GetStr(res.at("totals").as_array()[0].as_object(), "val").substr(0, 1), "5");
}

// Two runs of one report object overlap: the first sleeps in the server, the second starts
// meanwhile. Both must end, but only the newer may deliver.
TEST_F(Report, NewerThreadedRunOfOneReportSupersedesTheOlder) {
  auto report = Make();
  Tconnection& conn = session_->Connection();
  // This counter is global to the server, so the test compares it before and after and asks for
  // growth, not for an exact number.
  auto kills = [&] {
    return std::stoi(test::FirstValue(conn, "select variable_value from information_schema.global_status "
                                            "where variable_name='COM_KILL'"));
  };
  const int killsBefore = kills();
  Ends ends;
  bj::object older, newer;
  // Atomic because the after-open procedures of both runs may raise it from worker threads.
  std::atomic<int> delivered{0};
  // Each run has its own query, as the older one is still busy when the newer starts.
  auto q1 = conn.CreateQuery(), q2 = conn.CreateQuery();
  report->json.SetControlValue("edt_sleep", 20);
  report->DoSearch(*q1, &older, nullptr, nullptr, [&](TQuery&, const std::string&) { ++delivered; }, ends.End(), true,
                   true, ends.Error());
  // Let the older statement reach the server.
  for (auto until = std::chrono::steady_clock::now() + 20s;
       test::FirstValue(conn, "select count(*) from information_schema.processlist where db=database() and "
                              "info like '%sleep(20)%' and id<>connection_id()") == "0" &&
       std::chrono::steady_clock::now() < until;)
    std::this_thread::sleep_for(10ms);
  // Reached once the sleeping statement shows in the process list, or after 20 seconds. That query
  // leaves out its own connection, because its own text also contains "sleep(20)" and would match
  // itself.
  report->json.SetControlValue("edt_sleep", 0);
  report->DoSearch(*q2, &newer, nullptr, nullptr, [&](TQuery&, const std::string&) { ++delivered; }, ends.End(), true,
                   true, ends.Error());
  // The superseded run calls its end procedure too, so two ends are expected though one result is
  // delivered.
  ASSERT_TRUE(ends.WaitFor(2));
  EXPECT_EQ(delivered, 1);
  EXPECT_FALSE(older.contains("DATA"));
  EXPECT_EQ(newer.at("DATA").as_array().size(), 2u);
  EXPECT_EQ(bj::serialize(newer.at("reportinfo")), R"({"viewtype":0})");
  // Being superseded is not reported as a failure: the older run ends with no error and no DATA.
  EXPECT_TRUE(ends.errors.empty());
  // Shows that the older statement was stopped in the server and not merely ignored when it came
  // back.
  EXPECT_GT(kills(), killsBefore);
}

TEST_F(Report, ThreadedFailureReachesTheErrorProcedure) {
  auto report = Make();
  report->json.SetControlValue("bad", true);
  Ends ends;
  bj::object res;
  auto q = session_->Connection().CreateQuery();
  report->DoSearch(*q, &res, nullptr, nullptr, nullptr, ends.End(), true, true, ends.Error());
  // The end procedure is called after a failure as well, so a caller waiting on it does not hang.
  ASSERT_TRUE(ends.WaitFor(1));
  ASSERT_EQ(ends.errors.size(), 1u);
  EXPECT_EQ(ends.errors[0].first, kReportFailed);
  EXPECT_FALSE(res.contains("DATA"));
}

// A worker hands a step to the caller's thread and waits for it; unthreaded, the step runs at
// once; what the step raises reaches the worker; a threaded step without a main loop is refused.
// Custom-field conditions moved onto the point-of-sale bill table: only the columns of "bill"
// move, never a value the user typed nor another table whose name ends in "bill".
TEST(ConditionsOnTable, MovesTheTablesColumnsAndLeavesValuesAsTyped) {
  // Quoted text has to be skipped correctly: a doubled quote stays inside the value, and the four
  // backslashes are two in the SQL, an escaped backslash, so the quote after them closes the value
  // and the next bill. is moved again. Case is ignored for the table name, and neither bill_detail
  // nor pos_bill counts as bill.
  const std::pair<const char*, const char*> cases[] = {
      {" and ((bill.CustomField_1='North') )", " and ((pos_bill.CustomField_1='North') )"},
      {" and ((Bill.CustomField_1>=2) )", " and ((pos_bill.CustomField_1>=2) )"},
      {" and bill.CustomField_2 in (1,2)", " and pos_bill.CustomField_2 in (1,2)"},
      {" and ((bill.CustomField_1='bill.x') )", " and ((pos_bill.CustomField_1='bill.x') )"},
      {" and ((bill.CustomField_1='it''s bill.x\\\\') ) and bill.CustomField_2=1",
       " and ((pos_bill.CustomField_1='it''s bill.x\\\\') ) and pos_bill.CustomField_2=1"},
      {" and ((bill_detail.CustomField_1=1) ) and ((pos_bill.x=1) )",
       " and ((bill_detail.CustomField_1=1) ) and ((pos_bill.x=1) )"},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(ConditionsOnTable(text, "bill", "pos_bill"), want) << text;
}

TEST(CallerThreadStep, RunsOnTheCallersThreadWhileTheWorkerWaits) {
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id ranOn;
  RunOnCallerThread(false, [&] { ranOn = std::this_thread::get_id(); });
  EXPECT_EQ(ranOn, caller);

  SimpleMainLoop loop;
  // From here until the queue is set back to null, a threaded step has a loop to be posted to.
  SetMainThreadQueue(&loop);
  EXPECT_TRUE(CallerThreadReachable());
  std::vector<std::string> order;  // written by one thread at a time: the worker waits
  std::string failure;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    RunOnCallerThread(true, [&] {
      ranOn = std::this_thread::get_id();
      order.push_back("step");
    });
    order.push_back("worker goes on");
    try {
      // The exception is thrown on the caller's thread but must come out of this call on the
      // worker, with its type and message kept.
      RunOnCallerThread(true, [] { throw std::runtime_error("step failed"); });
    } catch (const std::runtime_error& e) {
      failure = e.what();
    }
    done = true;
  });
  // Nothing runs until the caller turns its loop.
  std::this_thread::sleep_for(50ms);
  // Reading order here without a lock relies on the worker still being blocked in its first step.
  EXPECT_TRUE(order.empty());
  // The loop checks after each task; the worker's last words post none.
  for (int i = 0; i < 250 && !done; ++i) loop.RunUntil([&] { return done.load(); }, 20ms);
  EXPECT_TRUE(done);
  // Joined before failure is read, since that string is written by the worker and has no lock of
  // its own.
  worker.join();
  // The loop is a local object, so the queue pointer is cleared before it goes out of scope.
  SetMainThreadQueue(nullptr);
  EXPECT_EQ(ranOn, caller);
  EXPECT_EQ(order, (std::vector<std::string>{"step", "worker goes on"}));
  EXPECT_EQ(failure, "step failed");

  EXPECT_FALSE(CallerThreadReachable());
  bool ran = false;
  // With no loop to run the step, waiting would never end, so the call throws at once and the step
  // is not run.
  EXPECT_THROW(RunOnCallerThread(true, [&] { ran = true; }), std::logic_error);
  EXPECT_FALSE(ran);
}

// A run given up before its step started drops the step: the worker goes on with an error, and
// a later turn of the loop does not run the step on objects that may be gone.
TEST(CallerThreadStep, AGivenUpRunDropsItsStep) {
  // The loop is deliberately not turned while the worker waits, so the step stays queued and
  // cannot have started when the run is given up.
  SimpleMainLoop loop;
  SetMainThreadQueue(&loop);
  std::atomic<bool> givenUp{false}, ran{false};
  std::string failure;
  std::thread worker([&] {
    try {
      RunOnCallerThread(true, [&] { ran = true; }, [&] { return givenUp.load(); });
    } catch (const std::runtime_error& e) {
      failure = e.what();
    }
  });
  std::this_thread::sleep_for(30ms);
  givenUp = true;
  // The join returns only because the waiting worker looks at the give-up check itself; no turn of
  // the loop wakes it.
  worker.join();
  // Turning the loop now would run a step left in the queue, so ran staying false proves it was
  // dropped.
  loop.RunPending();
  SetMainThreadQueue(nullptr);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(failure.empty());
}

TEST_F(Report, TemplatesAndFilledControls) {
  auto report = Make();
  // Controls at their defaults are not listed, but the single AllControls category is still
  // written, with an empty list.
  EXPECT_EQ(report->JsonFilledControls(false),
            R"({"cat":[{"catname":"AllControls","catcaption":"AllControls","ControlReportVisibility":true,)"
            R"("CatGroupID":0,"CatGroupName":"","controls":[]}]})");
  // A changed period carries its dates: the edited from date is not listed.
  report->json.SetControlValue("frm_period", 0);
  report->json.SetControlValue("DFrom", TDateTime::FromDate(2026, 5, 1));
  report->json.SetControlValue("A", 8);
  bj::value filled = bj::parse(report->JsonFilledControls(false));
  std::vector<std::string> names;
  for (const auto& c : filled.at("cat").as_array()[0].at("controls").as_array())
    names.push_back(json::GetStr(c.as_object(), "controlname"));
  // The period is listed in upper case although the form adds it as "frm_period".
  EXPECT_EQ(names, (std::vector<std::string>{"A", "FRM_PERIOD"}));
  // The list laid over a fresh report; a control the form lacks is skipped.
  auto again = Make();
  // The template names A in the same form JsonFilledControls writes, and its 8 replaces the
  // default of 7 on a report that has not been touched.
  again->LoadTemplate(kUnitId, 0,
                      R"({"cat":[{"controls":[{"controlname":"A","ControlType":6,"IntVal":8},)"
                      R"({"controlname":"NOPE","ControlType":6,"IntVal":1}]}]})",
                      false);
  EXPECT_EQ(again->json.GetControlValue("A").ToInt64(), 8);
  EXPECT_EQ(again->json.GetControl("NOPE"), nullptr);
}

TEST_F(Report, ListOfWebReports) {
  // Each entry tests one rule: 25 and 497 are reports shown on the web, 26 lacks the web flag and
  // must appear in no list, and 13 is of the other menu type and belongs to the totals list alone.
  struct Item {
    int form, sub;
    TMenuTypes types;
  } items[] = {{25, 0, {TMenuType::mtReport, TMenuType::mtShowOnWeb}},
               {26, 0, {TMenuType::mtReport}},
               {497, 4, {TMenuType::mtReport, TMenuType::mtShowOnWeb}},
               {13, 0, {TMenuType::mtRTD, TMenuType::mtShowOnWeb}}};
  for (const Item& i : items) {
    auto* m = new TBC_Menu(session_.get(), nullptr);
    m->FormId = i.form, m->IntParam = i.sub, m->MenuTypes = i.types, m->Caption = "c" + std::to_string(i.form);
    session_->Menu()->Add(m);
  }
  // Writes each entry as id/sub/caption, so 497 with sub-id 4 reads "497/4/c497". The entries keep
  // RTAll as their result type whichever type the list was asked for.
  auto ids = [&](TResultType type) {
    TBC_Reports list(*session_, 100, 100);
    list.GetList(type);
    std::vector<std::string> out;
    for (const auto& r : list.Reportlist) {
      EXPECT_EQ(r->ResType, TResultType::RTAll);
      out.push_back(std::to_string(r->ReportId()) + "/" + std::to_string(r->SubId) + "/" + r->Repcaption);
    }
    return out;
  };
  EXPECT_EQ(ids(TResultType::RTAll), (std::vector<std::string>{"25/0/c25", "497/4/c497"}));
  EXPECT_EQ(ids(TResultType::RTGrid), ids(TResultType::RTAll));
  EXPECT_EQ(ids(TResultType::RTTotal), (std::vector<std::string>{"13/0/c13"}));
  // The list was never filled here, so the text holds just the two levels.
  EXPECT_EQ(bj::serialize(TBC_Reports(*session_, 5, 7).ToJson()), R"({"SearchControlsLevel":5,"ColsLevel":7})");
}

TEST_F(Report, SharedStockFilters) {
  SqlLines unit;
  // Picks unit 3 where there are at least three units, and otherwise the last one: with UT_count 2
  // the second branch matches the row whose UT_order is 2.
  AddUnitCondition(unit, 3);
  EXPECT_EQ(unit.Text(),
            "and\n\r  (((units.UT_order=3)\n\r  and (units.UT_count>=3))\n\r or ((units.UT_order=units.UT_count)\n\r  "
            "and (units.UT_count<3)))");
  // Id lists from the form are integers only; the single item comes first.
  TJsonHelper form;
  TReportForm f(*session_, form);
  f.Category("TabSheet1", 133);
  TStockFilterForm::Items(f);
  TStockFilterForm::Classes(f);
  // The single item 4 and the list "3,x,5" merge into (4,3,5): x is not an integer and is dropped.
  form.SetControlValue("F_Material", 4);
  form.GetControl("F_MultiSelMat")->SetStrVal("3,x,5");
  form.GetControl("F_MultiSelCalsses")->SetStrVal("y");
  const TStockFilters filters = ReadStockFilters(TReportParams(*session_, form));
  EXPECT_EQ(filters.Items, "(4,3,5)");
  // A list with no valid id left gives an empty text and not "()", which would be invalid in an IN
  // condition.
  EXPECT_EQ(filters.Classes, "");
  EXPECT_EQ(filters.Period, 9);
  // FIELD returns the position in the list, so ordering by it keeps the order of choice: 4 gives
  // 1, 3 gives 2, 5 gives 3.
  EXPECT_EQ(ChosenItemsOrder("material.material_id", filters.Items), "FIELD(material.material_id,4,3,5)");
  struct Case {
    const char* types;
    bool qualifies;
    const char* sql;
  } cases[] = {{kAllBillTypes, true, ""}, {"(1,2)", true, " and Bill.Bill_Type_ID in (1,2)"}, {"", false, ""}};
  for (const Case& c : cases) {
    SqlLines sql;
    // The return value is needed because the SQL alone is ambiguous: all types and no types both
    // add nothing, but the first qualifies and the second does not.
    EXPECT_EQ(AddBillTypeCondition(sql, c.types), c.qualifies) << c.types;
    EXPECT_EQ(sql.Text(), c.sql) << c.types;
  }
}

}  // namespace
}  // namespace quenda
