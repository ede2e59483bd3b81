#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "common/main_thread.h"
#include "core/db/query.h"
#include "core/db/sql_thread.h"
#include "core/db/tests/db_fixture.h"
#include "core/db/dataset.h"
#include "grid/control/aggregates.h"
#include "grid/control/grid_extension.h"
#include "grid/control/grid_startup.h"
#include "grid/control/tests/grid_fixture.h"
#include "grid/control/tests/progress_log.h"

namespace quenda {
namespace {

using test::MakeGrid;

class ClosingView : public TGridView {
 public:
  void CloseParentForm() override { ++closed; }
  int closed = 0;
};

// A grid shown on a visible form inside a host frame, with the main-thread queue installed.
class GridBackground : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMainThreadQueue(&loop_);
    g_ = MakeGrid({{"name"}, {"qty", dtInteger}}, 0, &owner_);
    g_->ParentForm = &form_;
    g_->HasParentFrame = true;
    dynamic_cast<exMarluxStringGrid1&>(g_->EGrid()).Host.Progress = &progress_;
    ds_.CreateDataSet({{"name", TFieldType::String}, {"qty", TFieldType::Integer}});
    for (int i = 0; i < 50; ++i) ds_.AppendRecord({Variant(i % 2 ? "pen" : "ink"), Variant(i % 5)});
  }
  void TearDown() override {
    g_.reset();
    loop_.RunPending();
    SetMainThreadQueue(nullptr);
  }
  std::vector<std::string> Values(int col) {
    std::vector<std::string> out;
    TMarluxGridColValues& v = g_->GetColObject(col)->ValuesList();
    for (int i = 0; i < v.Count(); ++i) out.push_back(v.Strings(i));
    return out;
  }

  SimpleMainLoop loop_;
  test::TestOwner owner_;
  TGridForm form_;
  test::ProgressLog progress_;
  TClientDataSet ds_;
  std::unique_ptr<TMarluxStringGrid> g_;
};

TEST_F(GridBackground, ColumnValuesAreBuiltFromACopyAndFollowLaterEdits) {
  g_->FillFromDataTable(ds_);
  EXPECT_TRUE(g_->ThreadCalcingColValues);
  g_->ThreadCalcAllColValues(false);  // a second start while it runs does nothing
  // The user edits a cell while the worker works on its copy: the column is rebuilt.
  std::string v = "paper";
  g_->ChangeCell(0, 1, true, v);
  g_->WaitForGridThread();
  EXPECT_FALSE(g_->ThreadCalcingColValues);
  EXPECT_EQ(Values(0), (std::vector<std::string>{"ink", "paper", "pen"}));
  EXPECT_EQ(Values(1), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  ASSERT_FALSE(progress_.log.empty());
  EXPECT_EQ(progress_.log.back(), "close");
}

TEST_F(GridBackground, ReadingAColumnsValuesWaitsForTheWorker) {
  g_->FillFromDataTable(ds_);
  ASSERT_TRUE(g_->ThreadCalcingColValues);
  EXPECT_EQ(g_->GetColObject(1)->Values().Count(), 5);
  EXPECT_FALSE(g_->ThreadCalcingColValues);  // the worker's lists were taken, not built twice
  ASSERT_FALSE(progress_.log.empty());
  EXPECT_EQ(progress_.log.back(), "close");
}

TEST_F(GridBackground, ClosingTheFormStopsTheWorkerFirst) {
  g_->FillFromDataTable(ds_);
  ASSERT_TRUE(g_->ThreadCalcingColValues);
  EXPECT_TRUE(g_->CloseQueryHandler());  // no fill open: the worker is stopped and waited for
  EXPECT_FALSE(g_->ThreadCalcingColValues);
  loop_.RunPending();  // what it queued is dropped
}

TEST_F(GridBackground, NoWorkerForAHiddenFormOrWithoutAHostFrame) {
  for (int variant = 0; variant < 2; ++variant) {
    g_->ParentFormVisible = variant != 0;
    g_->HasParentFrame = variant == 0;
    g_->FillFromDataTable(ds_);
    EXPECT_FALSE(g_->ThreadCalcingColValues) << variant;
  }
}

TEST_F(GridBackground, CancelledFillLeavesAnEmptyGridAtFullProgress) {
  std::pair<int, int> last{0, 0};
  g_->OnFillDataTableProgress = [&](TMarluxStringGrid& g, TDataSet*, int count, int value) {
    last = {count, value};
    g.KillingThread = true;  // the user cancelled while rows arrive
  };
  g_->FillFromDataTable(ds_);
  EXPECT_EQ(last, (std::pair{100, 100}));
  EXPECT_TRUE(g_->IsEmpty(true));
  EXPECT_FALSE(g_->KillingThread);
}

TEST_F(GridBackground, ClosingTheFormDuringAFillWaitsForItsEnd) {
  ClosingView view;
  g_->View = &view;
  bool asked = false;
  int rows_seen = 0;
  g_->OnFillRow = [&](TMarluxStringGrid& g, TMarluxGridRow*) {
    ++rows_seen;
    if (!asked) {
      asked = true;
      EXPECT_FALSE(g.CloseQueryHandler());  // kept open while the fill runs
      EXPECT_EQ(view.closed, 0);
    }
  };
  g_->FillFromDataTable(ds_);
  EXPECT_LT(rows_seen, 50);  // the fill stopped at its next row
  EXPECT_EQ(view.closed, 1);  // and the end of the fill closed the form
  EXPECT_FALSE(g_->ParentFormClosing);

  // Without a fill the form closes at once, unless its own handler refuses.
  g_->OnFormCloseQuery = [] { return false; };
  EXPECT_FALSE(g_->CloseQueryHandler());
  EXPECT_FALSE(g_->ParentFormClosing);
  g_->View = nullptr;
}

}  // namespace
}  // namespace quenda

namespace quenda::test {
namespace {

using namespace std::chrono_literals;

class GridQueryCancel : public DbTest {
 protected:
  void TearDown() override { TSQLThread::WaitForAll(); }
};

TEST_F(GridQueryCancel, KillsARunningStatementOrStopsTheFillOfDeliveredRows) {
  auto g = MakeGrid({{"v"}}, 1);
  g->DoKillConnectedThread();  // no query tied: nothing
  g->SetConnectedThread("grid_query");
  g->SetConnectedThread("grid_query");
  EXPECT_EQ(GridsWithConnectedThread().Count(), 1);

  // The workers outlive any early return of this body: what they touch is shared, and the
  // fill below is released on every way out.
  struct Flags {
    std::atomic<int> delivered{0};
    std::atomic<bool> in_rows{false}, release{false};
  };
  auto f = std::make_shared<Flags>();
  struct Release {
    std::shared_ptr<Flags> f;
    ~Release() { f->release = true; }
  } release_on_exit{f};

  TQuery slow(&conn());
  // Far longer than the bound below: only a kill that works ends it in time. The server may
  // take a couple of seconds to deliver a kill on a loaded machine.
  slow.SQL().Add("SELECT SLEEP(60)");
  slow.Open(true, "grid_query", [f](TQuery&, const std::string&) { ++f->delivered; }, nullptr, "", false);
  std::this_thread::sleep_for(300ms);
  auto start = std::chrono::steady_clock::now();
  g->DoKillConnectedThread();  // still executing: killed on the server, and waited for
  EXPECT_LT(std::chrono::steady_clock::now() - start, 15s);
  EXPECT_FALSE(g->KillingThread);
  EXPECT_FALSE(TSQLThread::KillThread("grid_query", false));  // gone
  EXPECT_EQ(f->delivered, 0);

  TQuery fast(&conn());
  fast.SQL().Add("SELECT 1 as v");
  fast.Open(true, "grid_query",
            [f](TQuery&, const std::string&) {
              f->in_rows = true;
              while (!f->release) std::this_thread::sleep_for(5ms);
            },
            nullptr, "", false);
  for (auto until = std::chrono::steady_clock::now() + 20s; !f->in_rows && std::chrono::steady_clock::now() < until;)
    std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(f->in_rows);
  g->DoKillConnectedThread();  // rows are being delivered: the fill stops at its next row
  EXPECT_TRUE(g->KillingThread);
  f->release = true;
  g->SetConnectedThread("");
  EXPECT_EQ(GridsWithConnectedThread().Count(), 0);
}

}  // namespace
}  // namespace quenda::test
