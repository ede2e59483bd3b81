// The two device reports run through the report object on a small fixture: scheduled clients
// against the visits of the same device, and the visit log listed per visit or totalled.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "core/json/json_helper.h"
#include "reports/devices/device_reports.h"
#include "reports/framework/report.h"
#include "reports/framework/tests/report_fixture.h"
#include "session/base/options.h"

namespace quenda {
namespace {

namespace bj = boost::json;

// Devices 1 and 2; the route plan of device 1 schedules Ali (11) and Bob (12) every day.
const char* kDevices = R"(
delete from tbl_pockets; delete from tbl_delways; delete from tbl_delwaysdet; delete from client;
insert into tbl_pockets (id, pocket_id, pocket_name) values (1,'D1','van one'), (2,'D2','van two');
insert into client (Client_ID, Client_Name, client_uuid) values (11,'Ali',uuid()), (12,'Bob',uuid());
insert into tbl_delways (id, dev_id, mdate, repeatationmode) values (1,1,'2024-01-01',0);
insert into tbl_delwaysdet (delways_id, delwaysdet_orgin, delwaysdet_orginid) values (1,0,11), (1,0,12);
insert into user_permissions (User_Permissions_ID, Name) values (5,'Rep');
insert into bill_type (BType_ID, WorkasResturn, per_level) values (901,'N',0), (902,'Y',0);
insert into bill (Bill_ID, bill_uuid, Bill_Type_ID, total, cur_id, Cur_Equal) values
 (101,uuid(),901,80,1,1), (102,uuid(),902,30,1,1);
)";

using Controls = std::map<std::string, Variant>;

class DeviceReports : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterDeviceReports();
    StartSuite(kDevices);
  }
  void SetUp() override {
    test::ReportSuite::SetUp();
    session_->Connection().execute_script("delete from salesdelegate_visits; delete from salesdelegate_events");
  }
  void Visit(int id, int dev, int client, const std::string& note = "", const std::string& reasons = "") {
    session_->Connection().execute_script(
        "insert into salesdelegate_visits (vst_id, dev_id, cli_id, usr_id, vst_indate, vst_outdate, vst_note, "
        "vst_notsalereasons) values (" + std::to_string(id) + "," + std::to_string(dev) + "," +
        std::to_string(client) + ",5,now(),now(),'" + note + "','" + reasons + "')");
  }
  bj::object Run(int repid, const Controls& controls) { return test::RunReport(*session_, repid, controls); }
  static std::vector<std::string> Rows(const bj::object& res, std::initializer_list<const char*> fields) {
    return test::RowTexts(res, fields);
  }
};

TEST_F(DeviceReports, OnlyAVisitOfTheSameDeviceMarksAScheduledClient) {
  Visit(1, 1, 11);
  Visit(2, 1, 11);  // two visits of one day give one row
  Visit(3, 2, 12);  // another device's visit
  EXPECT_EQ(Rows(Run(kDevPathsReportId, {}), {"Client_Name", "visit_done", "pocket_name"}),
            (std::vector<std::string>{"Client_Name=Ali visit_done=Y pocket_name=van one",
                                      "Client_Name=Bob visit_done=N pocket_name=van one"}));
  EXPECT_EQ(Rows(Run(kDevPathsReportId, {{"cb_SchStat", 1}}), {"Client_Name"}),
            (std::vector<std::string>{"Client_Name=Bob"}));
  EXPECT_EQ(Rows(Run(kDevPathsReportId, {{"cb_SchStat", 2}}), {"Client_Name"}),
            (std::vector<std::string>{"Client_Name=Ali"}));
  EXPECT_EQ(Rows(Run(kDevPathsReportId, {{"Frm_Dev", 2}}), {"Client_Name"}).size(), 0u);  // no plan of device 2
  EXPECT_EQ(test::FirstValue(session_->Connection(),
                             "select count(*) from information_schema.tables where table_name='PathClient_TEMP'"),
            "0");
}

TEST_F(DeviceReports, TheBalanceColumnShowsOnlyWithItsPermission) {
  const auto balance = [&] {
    bj::object header;
    TJsonHelper form;
    GetDevPathsSearchReportColumnHeader(*session_, header, form);
    for (const bj::value& c : header.at("columns").as_array())
      if (bj::serialize(c).find("\"Client_Balance\"") != std::string::npos) return bj::serialize(c);
    return std::string();
  };
  session_->Options().Permission_ShowAccBalance = false;
  const std::string hidden = balance();
  session_->Options().Permission_ShowAccBalance = true;
  EXPECT_NE(balance(), hidden);
}

TEST_F(DeviceReports, VisitsAreListedWithTheirDocumentsOrTotalledInOneRow) {
  Visit(1, 1, 11, "", "closed shop");
  Visit(2, 2, 12, "ring twice");
  session_->Connection().execute_script(
      "insert into salesdelegate_events (vst_id, eve_type, eve_orgin_id, eve_note) values (1,1,101,'paid^cash'), "
      "(1,1,102,'')");
  const Controls every_kind = {{"cb_OPType", ""}};  // also visits without events
  Controls per_visit = every_kind;
  per_visit["ch_GroupBy"] = "1";
  EXPECT_EQ(Rows(Run(kPocketReportId, per_visit),
                 {"Client_Name", "bill_id", "rbill_id", "BillTotal", "ReturnBillTotal", "note"}),
            (std::vector<std::string>{
                "Client_Name=Ali bill_id=101 rbill_id=102 BillTotal=80 ReturnBillTotal=30 note=paid,cash",
                "Client_Name=Bob bill_id= rbill_id=0 BillTotal=0 ReturnBillTotal=0 note="}));  // no events
  Controls totals = every_kind;
  totals["ch_GroupBy"] = "";
  EXPECT_EQ(Rows(Run(kPocketReportId, totals), {"BillTotal", "ReturnBillTotal"}),
            (std::vector<std::string>{"BillTotal=80 ReturnBillTotal=30"}));
}

TEST_F(DeviceReports, FiltersOfTheVisitLog) {
  Visit(1, 1, 11, "", "closed shop");
  Visit(2, 2, 12, "ring twice");
  const struct {
    const char* what;
    Controls controls;
    std::vector<std::string> want;
  } cases[] = {
      {"only a reason for not selling", {{"cb_OPType", "6"}}, {"Client_Name=Ali"}},
      {"notes anywhere in note or reasons", {{"cb_OPType", ""}, {"EAcc_Notes", "twice"}}, {"Client_Name=Bob"}},
      {"a quote stays inside its literal", {{"cb_OPType", ""}, {"EAcc_Notes", "it's"}}, {}},
      {"one device", {{"cb_OPType", ""}, {"frm_pocket", 1}}, {"Client_Name=Ali"}},
  };
  for (const auto& c : cases) {
    Controls controls = c.controls;
    controls["ch_GroupBy"] = "1";
    EXPECT_EQ(Rows(Run(kPocketReportId, controls), {"Client_Name"}), c.want) << c.what;
  }
}

TEST_F(DeviceReports, AResultTableIsFilledByTheScriptOrOnlyWritten) {
  Visit(1, 1, 11);
  TBC_Report report(*session_, kDevPathsReportId);
  report.get_param_search(false, true, false);
  auto q = session_->Connection().CreateQuery();
  report.AddResultsToTempTable = "r780_rows";
  report.JustFillSql = true;
  report.DoSearch(*q, nullptr, nullptr, nullptr, nullptr, nullptr, false, true);
  EXPECT_NE(q->SQL().Text().find("CREATE Temporary TABLE  IF NOT EXISTS r780_rows  AS ("), std::string::npos);
  report.JustFillSql = false;
  report.DoSearch(*q, nullptr, nullptr, nullptr, nullptr, nullptr, false, true);
  EXPECT_EQ(test::FirstValue(session_->Connection(), "select group_concat(visit_done order by Client_ID) from r780_rows"),
            "Y,N");
}

}  // namespace
}  // namespace quenda
