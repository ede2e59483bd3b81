// Reads through a real replica: bills saved on the primary reach the session's slave connection,
// which a lookup and the reports read from; the read-only account comes from the upgrade.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "catalogue/lookup/find.h"
#include "common/secret_box.h"
#include "helpers/company/company.h"
#include "maintenance/upgrade/testing/company_session.h"
#include "maintenance/upgrade/testing/template_db.h"
#include "reports/bills/bill_details_report.h"
#include "reports/accounts/account_reports.h"
#include "reports/accounts/teacher_report.h"
#include "reports/bills/find_bill_report.h"
#include "reports/sales/material_movement_report.h"
#include "reports/sales/sales_reports.h"
#include "reports/bills/tests/bill_list_fixture.h"
#include "reports/bills/tests/rules_report_fixture.h"
#include "session/base/ini_option.h"
#include "testsupport/mariadb_client.h"
#include "testsupport/services.h"

namespace quenda {
namespace {

namespace fs = std::filesystem;
using test::RawSql;

constexpr const char* kSlavePassword = "replica-test-pw";

class ReplicaTest : public test::BillRulesReportTest {
 protected:
  // The rules' company moves into the one database the primary logs for the replica; the
  // master is an upgraded one, whose options hold the slave server.
  static void SetUpTestSuite() {
    BillRulesReportTest::SetUpTestSuite();
    RegisterCompanySessionPart();
    RegisterSalesReports();
    RegisterAccountReports();
    const std::string replicated = test::ReplicatedDatabase();
    test::DropDatabaseWhole(replicated);
    RawSql().Exec("CREATE DATABASE `" + replicated +
                  "` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci");
    test::CloneDatabase(CompanyDb(), replicated);
    CompanyDb() = replicated;
    MasterDb() = test::MasterDatabase("master");
    test::SeedReplica(replicated);
  }
  static void TearDownTestSuite() {
    RawSql(test::ReplicatedDatabase()).Exec("DROP USER IF EXISTS 'slave'@'%'");
    test::DropDatabaseWhole(test::ReplicatedDatabase());
  }
  void SetUp() override {
    appdata_ = fs::temp_directory_path() / ("quenda-replica-" + std::to_string(::getpid()));
    fs::create_directories(appdata_);
    setenv("QUENDA_COMMON_APPDATA", appdata_.c_str(), 1);
    BillRulesReportTest::SetUp();
  }
  void TearDown() override {
    BillRulesReportTest::TearDown();
    unsetenv("QUENDA_COMMON_APPDATA");
    fs::remove_all(appdata_);
  }

  // The upgrade's replication account, made on the primary inside the company database so that
  // it reaches the replica through the log, as it does for a replica set up before the upgrade.
  void MakeSlaveAccount() {
    RawSql(CompanyDb()).Exec("DROP USER IF EXISTS 'slave'@'%'");
    TIni_option::SaveVal("Account", "ReplicationPassword", kSlavePassword);
    test::RunCompanyStep(db(), 944);
    // The session logs in to the replica as this account: it must have arrived there.
    ASSERT_TRUE(test::WaitForReplica());
  }
  // The company row of the replicated database and the option naming the replica, its password
  // in clear or sealed with the company's option key.
  int CompanyWithSlave(bool sealed = false) {
    const std::string password =
        sealed ? session->ini_option().OptionSecrets().Protect(kSlavePassword) : std::string(kSlavePassword);
    TBC_company& c = *session->company();
    c.Comp_Name = "replicated";
    c.Comp_DataBase = CompanyDb();
    EXPECT_TRUE(c.SaveData());
    RawSql(MasterDb()).Exec("delete from company_options where op_var='SlaveServer';"
                            "insert into company_options (op_var, op_value) values ('SlaveServer', '" +
                            test::RequireReplica().host + ":" + std::to_string(test::RequireReplica().port) + "#" +
                            password + "')");
    return c.Comp_Id;
  }
  int SaleOfItemOne(double amount) {
    auto bill = Sale(sale_type, {{1, amount, 10}});
    EXPECT_TRUE(SaveChecked(*bill));
    return bill->bill_id;
  }
  int BillsOfItemOne() {
    TBC_Find find(*session, 132);
    find.Set_STag_BillsbyMaT_Params(false, false, false, {}, 0, 1, false);
    find.find("", "");
    EXPECT_EQ(find.QFind->Connection(), &session->SlaveConnection());
    return static_cast<int>(find.QFind->RecordCount());
  }

  fs::path appdata_;
};

// Connected to the company with the replica in use and two sales of item one replicated to it.
class ReplicaReportsTest : public ReplicaTest {
 protected:
  void SetUp() override {
    ReplicaTest::SetUp();
    MakeSlaveAccount();
    ASSERT_TRUE(session->ConnectToCompany(CompanyWithSlave()));
    session->user().UserID = 1;
    ASSERT_TRUE(session->UseSlaveConnection());
    SaleOfItemOne(2);
    SaleOfItemOne(3);
    ASSERT_TRUE(test::WaitForReplica());
  }
};

TEST_F(ReplicaTest, BillsSavedOnThePrimaryAreReadFromTheReplica) {
  MakeSlaveAccount();
  ASSERT_TRUE(session->ConnectToCompany(CompanyWithSlave(true)));
  session->user().UserID = 1;
  ASSERT_TRUE(session->UseSlaveConnection());
  const int stocked = BillsOfItemOne();  // the purchases that stocked the company
  const int first = SaleOfItemOne(2);
  SaleOfItemOne(3);
  ASSERT_TRUE(test::WaitForReplica());

  Tconnection& slave = session->SlaveConnection();
  ASSERT_NE(&slave, &session->Connection());
  EXPECT_EQ(slave.RunSelect("select @@server_id", Variant(0)).ToInt64(), 2);
  EXPECT_EQ(slave.RunSelect("select current_user()", Variant("")).ToString(), "slave@%");
  EXPECT_EQ(BillsOfItemOne(), stocked + 2);
  // The account reads and writes nothing.
  EXPECT_FALSE(slave.RunCommand("delete from bill where Bill_ID=" + std::to_string(first)));

  // With replication held, a new bill is on the primary only: the reads really go to the replica.
  RawSql(test::RequireReplica(), "").Exec("STOP SLAVE SQL_THREAD");
  SaleOfItemOne(4);
  EXPECT_EQ(BillsOfItemOne(), stocked + 2);
  RawSql(test::RequireReplica(), "").Exec("START SLAVE SQL_THREAD");
  ASSERT_TRUE(test::WaitForReplica());
  EXPECT_EQ(BillsOfItemOne(), stocked + 3);

  const auto res = test::RunBillReport(*session, kFindBillReportId,
                                       {{"Frm_Bill", Variant(std::to_string(sale_type))}}, false, true, &slave);
  EXPECT_EQ(test::RowTexts(res, {"Bill_ID"}).size(), 3u);
}

// Reports that build work tables drop only temporary ones: on the replica a plain drop of a work
// table not made yet is refused (read-only server, an account without DROP).
TEST_F(ReplicaReportsTest, ReportsWithWorkTablesRunOnTheReplica) {
  const TDateTime from = Now().DateOnly().AddDays(-20), to = Now().DateOnly().AddDays(20);
  const struct {
    int repid;
    std::map<std::string, Variant> controls;
  } runs[] = {
      {kMaterialMovementReportId,
       {{"DTP_From", Variant(from)}, {"DTP_To", Variant(to)}, {"frm_period", Variant(9)}, {"CB_Ut", Variant(1)}}},
      {kBillDetailsReportId, {}},
      {kTeacherReportId,
       {{"Frame_Acc1", Variant(10)}, {"Frm_Currency", Variant(1)}, {"frm_period", Variant(9)}, {"DFrom", Variant(from)},
        {"DTo", Variant(to)}}},
      {kCashFlowReportId, {{"MutilIncomeAccs", Variant("1")}, {"DT_Frm", Variant(from)}, {"DT_To", Variant(to)}}},
  };
  Tconnection& slave = session->SlaveConnection();
  for (const auto& r : runs) {
    SCOPED_TRACE(r.repid);
    const auto primary = test::RunBillReport(*session, r.repid, r.controls, false, false);
    const auto replica = test::RunBillReport(*session, r.repid, r.controls, false, false, &slave);
    ASSERT_TRUE(primary.contains("DATA"));
    ASSERT_TRUE(replica.contains("DATA"));
    EXPECT_EQ(replica.at("DATA"), primary.at("DATA"));
  }
  // The lines report reads both sales there.
  EXPECT_FALSE(test::RunBillReport(*session, kBillDetailsReportId, {}, false, false, &slave).at("DATA").as_array().empty());
}

}  // namespace
}  // namespace quenda
