#include "admin/extensions/schedule_task.h"

#include <cmath>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "session/base/user.h"
#include "admin/extensions/tests/extensions_fixture.h"

namespace quenda {
namespace {

class ScheduleTaskTest : public test::ExtensionsTest {
 protected:
  void SetUp() override {
    ExtensionsTest::SetUp();
    c().execute_script("delete from ScheduleTask_tbl");
  }
  TDC_ScheduleTask Task(int type, const std::string& name = "nightly") {
    TDC_ScheduleTask t(*session_, nullptr, "ScheduleTask_tbl");
    t.sch_TypeId = type;
    t.sch_Name = name;
    return t;
  }
};

TEST_F(ScheduleTaskTest, PacksParametersByTypeAndReadsThemBack) {
  TDC_ScheduleTask backup = Task(0);
  backup.BackUpPath1 = " C:\\Backup ";
  backup.BackupPath2 = "D:\\Copy";
  EXPECT_EQ(backup.PackParams(), "C:/Backup$$$D:/Copy$$$0$$$$$$$$$$$$");
  TDC_ScheduleTask read = Task(0);
  read.UnpackParams(backup.PackParams());
  EXPECT_EQ(read.BackUpPath1, "C:\\Backup");
  EXPECT_EQ(read.BackupPath2, "D:\\Copy");
  EXPECT_FALSE(read.BackUpToFtp);

  backup.BackUpToFtp = true;
  backup.BackUpFtpServer = "ftp.example";
  backup.BackUpFtpUserName = "up";
  backup.BackUpFtpPwd = "s3cret";
  const std::string packed = backup.PackParams();
  EXPECT_EQ(packed.find("s3cret"), std::string::npos);  // the table never holds it in clear
  read.UnpackParams(packed);
  EXPECT_TRUE(read.BackUpToFtp);
  EXPECT_EQ(read.BackUpFtpUserName, "up");
  EXPECT_EQ(read.BackUpFtpPwd, "s3cret");
  read.UnpackParams("a$$$b$$$1$$$ftp$$$up$$$plain$$$");  // a row written in clear still reads
  EXPECT_EQ(read.BackUpFtpPwd, "plain");

  TDC_ScheduleTask cost = Task(4);
  cost.ReCalcCostItems = {5, 7};
  cost.ReCalcCostPeriodId = 3;
  cost.ReCalcCostPeriodSdate = TDateTime::FromDate(2024, 1, 1);
  EXPECT_EQ(cost.PackParams(), "5,7$$$3$$$0$$$0$$$");
  cost.ReCalcCostPeriodId = 9;
  cost.ReCalcCostPeriodSdate = TDateTime(45000.75);
  TDC_ScheduleTask read_cost = Task(4);
  read_cost.UnpackParams(cost.PackParams());
  EXPECT_EQ(read_cost.ReCalcCostItems, (IntArray{5, 7}));
  EXPECT_EQ(read_cost.ReCalcCostPeriodSdate.Value(), 45000);

  TDC_ScheduleTask import = Task(5);
  import.UnpackParams("/in$$$1,2,x,4,5$$$");
  EXPECT_EQ(import.ImportBondFields.size(), 5u);
  EXPECT_EQ(import.ImportStarRow, 1);
}

TEST_F(ScheduleTaskTest, SavesLoadsAndRefusesIncompleteDefinitions) {
  TDC_ScheduleTask t = Task(7);
  t.PostBillBrId = 3;
  t.sch_Time = TDateTime::FromDateTime(1899, 12, 30, 3, 0, 0);
  t.scheduletask_count = 4;  // only kept for cost and voucher tasks
  ASSERT_TRUE(t.insupd_ScheduleTask(1));
  TDC_ScheduleTask loaded = Task(0, "");
  loaded.LoadRecord(t.sch_id);
  EXPECT_EQ(loaded.sch_Name, "nightly");
  EXPECT_EQ(loaded.PostBillBrId, 3);
  EXPECT_EQ(loaded.scheduletask_count, 0);
  EXPECT_TRUE(loaded.insupd_ScheduleTask(2));  // its own name again

  const std::string folder = folder_.string();
  struct Case {
    int type;
    std::string name, folder, fields;
    int code;
  } cases[] = {{7, " ", "", "", 1170},
               {7, "nightly", "", "", 1171},
               {0, "backup", "", "", 1172},
               {5, "import", folder + "/none", "1,2,3,4,5", 1176},
               {5, "import", folder, "x,2,3,4,5", 1177},
               {5, "import", folder, "1,2,3,x,5", 1180},
               {5, "import", folder, "1,2,x,4,5", 0}};
  for (const Case& k : cases) {
    TDC_ScheduleTask n = Task(k.type, k.name);
    n.ImportBondFolder = k.folder;
    n.UnpackParams(k.folder + "$$$" + k.fields + "$$$1");
    EXPECT_EQ(test::ErrCodeOf([&] { n.insupd_ScheduleTask(1); }), k.code) << k.name << " " << k.fields;
  }
  EXPECT_THROW(TDC_ScheduleTask(*session_, nullptr, "t; drop table x"), std::invalid_argument);
  // A voucher task is never saved unchecked: its template needs the voucher library.
  EXPECT_THROW(Task(6, "voucher").insupd_ScheduleTask(1), std::logic_error);
}

TEST_F(ScheduleTaskTest, RecordsRunsAndErrors) {
  TDC_ScheduleTask t = Task(4);
  t.scheduletask_count = 2;
  t.insupd_ScheduleTask(1);
  t.SetLastExcute(TDateTime::FromDateTime(2024, 5, 1, 3, 0, 0));
  t.SetLastErrorMsg(TDateTime::FromDateTime(2024, 5, 2, 3, 0, 0), "disk full");
  TDC_ScheduleTask loaded = Task(0, "");
  loaded.LoadRecord(t.sch_id);
  EXPECT_EQ(loaded.scheduletask_executedcount, 1);
  EXPECT_EQ(SqlDateTimeStr(loaded.sch_LastExcute, false), "2024-05-01 03:00:00");
  EXPECT_NE(loaded.sch_LastErrorMsg.find(": disk full"), std::string::npos);
  TDC_ScheduleTask unsaved = Task(4);
  unsaved.SetLastExcute(TDateTime::FromDate(2024, 1, 1));
  EXPECT_EQ(c().RunSelect("select count(*) from ScheduleTask_tbl").ToInt64(), 1);
}

TEST_F(ScheduleTaskTest, ALateTaskMovesToItsNextPeriodAndRunsOnlyInItsHour) {
  const double now = c().NowServer().Value();
  const double seven_hours_ago = now - 7.0 / 24;
  TDC_ScheduleTask t = Task(2);
  t.sch_RepeatType = 0;
  t.sch_PeriodLength = 1;
  t.sch_Time = TDateTime(seven_hours_ago - std::floor(seven_hours_ago));
  t.sch_LastExcute = TDateTime(seven_hours_ago - 1);  // yesterday at that time
  t.CalcNextExecutTime();
  EXPECT_NEAR(t.sch_NextExcute.Value(), seven_hours_ago + 1, 1e-6);  // today's run is too long past

  const double next = t.sch_NextExcute.Value();
  const double minute = 1.0 / 1440;
  struct Case {
    double at;
    bool runs;
  } cases[] = {{next - minute, false}, {next, true}, {next + 30 * minute, true}, {next + 60 * minute, false}};
  for (const Case& k : cases) EXPECT_EQ(t.CanExecuted(TDateTime(k.at), true), k.runs) << (k.at - next) / minute;

  t.scheduletask_count = 1;
  t.scheduletask_executedcount = 1;
  EXPECT_FALSE(t.CanExecuted(TDateTime(next), true));
  t.scheduletask_count = 0;
  t.scheduletask_UserId = session_->user().UserID + 1;
  EXPECT_FALSE(t.CanExecuted(TDateTime(next), true));
  EXPECT_TRUE(t.CanExecuted(TDateTime(next), false));
}

}  // namespace
}  // namespace quenda
