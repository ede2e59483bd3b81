// The two device reports run through the report object on a small fixture: scheduled clients
// against the visits of the same device, and the visit log listed per visit or totalled.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/json/json_helper.h"
#include "reports/devices/device_reports.h"
#include "reports/framework/report.h"
#include "masterdata/clients/client.h"
#include "masterdata/pockets/pocket.h"
#include "reports/accounts/tests/account_documents.h"
#include "reports/framework/tests/report_documents.h"
#include "reports/framework/tests/report_fixture.h"
#include "session/base/options.h"

namespace quenda {
namespace {

namespace bj = boost::json;

// Master rows: the user who makes the visits, accounts 49 clients, 50 cash and 51 sales, an item
// in a store.
const char* kDevices = R"(
delete from tbl_pockets; delete from tbl_delways; delete from tbl_delwaysdet; delete from client;
insert into user_permissions (User_Permissions_ID, Name) values (5,'Rep');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (49,'49','Clients',0,'49',0,0,1,0,uuid()),(50,'50','Cash',0,'50',0,1,1,0,uuid()),(51,'51','Sales',0,'51',0,1,1,0,uuid());
insert into material (Material_id, Material_code, Material_aname, cur_id, Material_Class_ID, per_level, mat_isfrez,
 material_uuid) values (1,'T1','Tea',1,1,0,'N',uuid());
insert into material_class_relations (material_id, class_id) values (1,1);
insert into units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, UT_order, UT_count, ut_def, ut_barcode, ut_uuid) values
 (11,'bag',1,1,1,1,3,'',uuid());
)";

// Devices (vans one and two), the clients Ali and Bob, and a sale of 80 and a return of 30 saved
// through their cards and bills; the route plan of van one schedules Ali and Bob every day.
struct Fixture {
  int van1 = 0, van2 = 0, ali = 0, bob = 0, sale = 0, back = 0;
};

Fixture SaveFixture(Tu_session& s) {
  Fixture f;
  test::ReportDocuments docs(s);
  const int sale = docs.BillType(50, 51);
  const int back = docs.BillType(51, 50, [](TDC_bill_type& t) {
    t.BType_iO = 1;
    t.WorkasResturn = true;
  });
  // Order-taking devices: a sale type is all their card asks for.
  const auto device = [&](const char* id, const char* name) {
    TDC_Pocket p(s);
    p.Pocket_id = id;
    p.Pocket_name = name;
    p.OrderDev = true;
    p.Bill_type_id = sale;
    if (!p.Save(true, false, "")) throw std::runtime_error("device not saved");
    return p.Id();
  };
  const auto client = [&](const char* name) {
    TDC_Client c(s);
    c.Client_Name = name;
    c.FatherAccId = 49;
    if (!c.SaveData(true)) throw std::runtime_error("client not saved");
    return c.Client_ID;
  };
  f.van1 = device("D1", "van one");
  f.van2 = device("D2", "van two");
  f.ali = client("Ali");
  f.bob = client("Bob");
  f.sale = test::ReportDocuments::Save(*docs.Bill(sale, Today(), {{1, 11, 8, 10}}));
  f.back = test::ReportDocuments::Save(*docs.Bill(back, Today(), {{1, 11, 3, 10}}));
  // Route plans have no card: the planning screen of the devices' server writes them.
  const std::string van1 = std::to_string(f.van1);
  s.Connection().execute_script(
      "insert into tbl_delways (id, dev_id, mdate, repeatationmode) values (1," + van1 + ",'2024-01-01',0);"
      "insert into tbl_delwaysdet (delways_id, delwaysdet_orgin, delwaysdet_orginid) values (1,0," +
      std::to_string(f.ali) + "), (1,0," + std::to_string(f.bob) + ");");
  return f;
}

using Controls = std::map<std::string, Variant>;

class DeviceReports : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterDeviceReports();
    test::RegisterDocumentParts();
    StartSuite(std::string(test::kStoreAndClass) + kDevices);
    f_ = SaveFixture(*test::ReportSession(db_));
  }
  void SetUp() override {
    test::ReportSuite::SetUp();
    session_->Connection().execute_script("delete from salesdelegate_visits; delete from salesdelegate_events");
  }
  // Visits and their events come in from the devices, which write them themselves.
  void Visit(int id, int dev, int client, const std::string& note = "", const std::string& reasons = "") {
    session_->Connection().execute_script(
        "insert into salesdelegate_visits (vst_id, dev_id, cli_id, usr_id, vst_indate, vst_outdate, vst_note, "
        "vst_notsalereasons) values (" + std::to_string(id) + "," + std::to_string(dev) + "," +
        std::to_string(client) + ",5,now(),now(),'" + note + "','" + reasons + "')");
  }
  static inline Fixture f_;
  bj::object Run(int repid, const Controls& controls) { return test::RunReport(*session_, repid, controls); }
  static std::vector<std::string> Rows(const bj::object& res, std::initializer_list<const char*> fields) {
    return test::RowTexts(res, fields);
  }
  static const bj::object* Column(const bj::object& res, const char* field) {
    for (const bj::value& v : res.at("columns").as_array())
      if (v.as_object().at("datafield").as_string() == field) return &v.as_object();
    return nullptr;
  }
};

TEST_F(DeviceReports, OnlyAVisitOfTheSameDeviceMarksAScheduledClient) {
  Visit(1, f_.van1, f_.ali);
  Visit(2, f_.van1, f_.ali);  // two visits of one day give one row
  Visit(3, f_.van2, f_.bob);  // another device's visit
  EXPECT_EQ(Rows(Run(kDevPathsReportId, {}), {"Client_Name", "visit_done", "pocket_name"}),
            (std::vector<std::string>{"Client_Name=Ali visit_done=Y pocket_name=van one",
                                      "Client_Name=Bob visit_done=N pocket_name=van one"}));
  EXPECT_EQ(Rows(Run(kDevPathsReportId, {{"cb_SchStat", 1}}), {"Client_Name"}),
            (std::vector<std::string>{"Client_Name=Bob"}));
  EXPECT_EQ(Rows(Run(kDevPathsReportId, {{"cb_SchStat", 2}}), {"Client_Name"}),
            (std::vector<std::string>{"Client_Name=Ali"}));
  EXPECT_EQ(Rows(Run(kDevPathsReportId, {{"Frm_Dev", f_.van2}}), {"Client_Name"}).size(), 0u);  // no plan of device 2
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

// Which card columns the report opens with, and which only wait to be shown, filterable or not.
TEST_F(DeviceReports, TheRouteClientColumnsOpenShownOrHiddenAsListed) {
  const bj::object res = Run(kDevPathsReportId, {});
  const struct {
    const char* field;
    bool hidden;
    const char* filtertype;
  } cases[] = {{"Client_Mobile", false, "textbox"}, {"Client_email", true, "textbox"},
               {"Client_fax", true, ""},            {"Client_city", true, "checkedlist"}};
  for (const auto& c : cases) {
    const bj::object* column = Column(res, c.field);
    ASSERT_NE(column, nullptr) << c.field;
    EXPECT_EQ(column->at("HIDDEN").as_bool(), c.hidden) << c.field;
    EXPECT_EQ(column->at("filtertype").as_string(), c.filtertype) << c.field;
  }
}

// Per visit the visit's dates and times open hidden; the other columns open with their own
// minimum width (0 stands for the default of 80).
TEST_F(DeviceReports, TheVisitLogColumnsOpenWithTheirWidths) {
  const bj::object res = Run(kPocketReportId, {{"ch_GroupBy", "1"}});
  const struct {
    const char* field;
    bool hidden;
    int minwidth;
  } cases[] = {{"pocket_name", false, 80}, {"indate", true, 80}, {"outtime", true, 80},
               {"period", false, 5},       {"BillTotal", false, 5}, {"vst_note", false, 5}};
  for (const auto& c : cases) {
    const bj::object* column = Column(res, c.field);
    ASSERT_NE(column, nullptr) << c.field;
    EXPECT_EQ(column->at("HIDDEN").as_bool(), c.hidden) << c.field;
    EXPECT_EQ(column->at("minwidth").to_number<int>(), c.minwidth) << c.field;
  }
}

TEST_F(DeviceReports, VisitsAreListedWithTheirDocumentsOrTotalledInOneRow) {
  Visit(1, f_.van1, f_.ali, "", "closed shop");
  Visit(2, f_.van2, f_.bob, "ring twice");
  session_->Connection().execute_script(
      "insert into salesdelegate_events (vst_id, eve_type, eve_orgin_id, eve_note) values (1,1," + std::to_string(f_.sale) +
      ",'paid^cash'), (1,1," + std::to_string(f_.back) + ",'')");
  const Controls every_kind = {{"cb_OPType", ""}};  // also visits without events
  Controls per_visit = every_kind;
  per_visit["ch_GroupBy"] = "1";
  EXPECT_EQ(Rows(Run(kPocketReportId, per_visit),
                 {"Client_Name", "bill_id", "rbill_id", "BillTotal", "ReturnBillTotal", "note"}),
            (std::vector<std::string>{
                "Client_Name=Ali bill_id=" + std::to_string(f_.sale) + " rbill_id=" + std::to_string(f_.back) +
                    " BillTotal=80 ReturnBillTotal=30 note=paid,cash",
                "Client_Name=Bob bill_id= rbill_id=0 BillTotal=0 ReturnBillTotal=0 note="}));  // no events
  Controls totals = every_kind;
  totals["ch_GroupBy"] = "";
  EXPECT_EQ(Rows(Run(kPocketReportId, totals), {"BillTotal", "ReturnBillTotal"}),
            (std::vector<std::string>{"BillTotal=80 ReturnBillTotal=30"}));
}

TEST_F(DeviceReports, FiltersOfTheVisitLog) {
  Visit(1, f_.van1, f_.ali, "", "closed shop");
  Visit(2, f_.van2, f_.bob, "ring twice");
  const struct {
    const char* what;
    Controls controls;
    std::vector<std::string> want;
  } cases[] = {
      {"only a reason for not selling", {{"cb_OPType", "6"}}, {"Client_Name=Ali"}},
      {"notes anywhere in note or reasons", {{"cb_OPType", ""}, {"EAcc_Notes", "twice"}}, {"Client_Name=Bob"}},
      {"a quote stays inside its literal", {{"cb_OPType", ""}, {"EAcc_Notes", "it's"}}, {}},
      {"one device", {{"cb_OPType", ""}, {"frm_pocket", f_.van1}}, {"Client_Name=Ali"}},
  };
  for (const auto& c : cases) {
    Controls controls = c.controls;
    controls["ch_GroupBy"] = "1";
    EXPECT_EQ(Rows(Run(kPocketReportId, controls), {"Client_Name"}), c.want) << c.what;
  }
}

TEST_F(DeviceReports, AResultTableIsFilledByTheScriptOrOnlyWritten) {
  Visit(1, f_.van1, f_.ali);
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
