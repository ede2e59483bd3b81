// The sales analysis on a small company: two sales (one cash, one deferred) to two clients, a
// cash sale return and a purchase, of tea (in a sub-class) and cake; one deferred sale paid by
// card.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <string>
#include <vector>

#include "common/main_thread.h"
#include "common/sql_text.h"
#include "core/db/query.h"
#include "masterdata/addresses/address.h"
#include "core/json/json_helper.h"
#include "reports/framework/report.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/sales/tests/sales_test_util.h"
#include "reports/sales/sales_report.h"
#include "reports/sales/sales_reports.h"
#include "session/base/options.h"

namespace quenda {
namespace {

namespace bj = boost::json;
using sales_test::TotalOf;

const char* kSales = R"(
insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level) values
 (1,'Food',0,0), (2,'Tea kinds',1,0);
insert into material (Material_id, Material_code, Material_aname, Material_Class_ID, per_level, mat_isfrez,
 material_uuid) values (1,'T1','Tea',2,0,'N',uuid()), (2,'C1','Cake',1,0,'N',uuid());
insert into material_class_relations (material_id, class_id) values (1,2), (2,1);
insert into units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, UT_order, UT_count, ut_def, ut_barcode, ut_uuid) values
 (11,'bag',1,1,1,1,3,'',uuid()), (21,'pc',2,1,1,1,3,'',uuid());
insert into client (Client_ID, Client_Name, Client_TEL, client_uuid) values (1,'Amal','1',uuid()), (2,'Badr','2',uuid());
insert into bill_type (BType_ID, BType_Name, BType_iO, WorkasResturn, per_level, BType_Has_Bond) values
 (1,'Purchase',1,'N',0,1), (2,'Sale',-1,'N',0,1), (3,'Sale return',1,'Y',0,1);
insert into storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) values
 (1,'Main',0,0,uuid());
insert into bill (Bill_ID, bill_tid, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, Client_ID, per_level, total,
 Pay_Type, Bill_Bonds_ID, Payment_Val, bill_uuid) values
 (601,1,2,'2024-03-01',1,1,1,0,26,'Y',1,0,uuid()), (602,2,2,'2024-03-02',1,1,2,0,4,'N',2,0,uuid()),
 (603,1,1,'2024-02-01',1,1,0,0,40,'N',3,0,uuid()), (604,1,3,'2024-03-05',1,1,1,0,4,'Y',0,0,uuid());
insert into bill_detail (Bill_ID, Process_Material_ID, Unit_ID, Amount, Mat_Gift, Price, costprice, per_level,
 Process_Id, Store_From_ID, Store_To_ID, Acc_Notes) values
 (601,1,11,5,0,4,2,0,0,1,0,''), (601,2,21,2,1,3,1,0,0,1,0,'fair'), (602,1,11,1,0,4,2,0,0,1,0,''),
 (603,1,11,20,0,2,2,0,0,0,1,''), (604,1,11,1,0,4,2,0,0,0,1,'');
alter table bill add cf_area varchar(20) not null default '';
update bill set cf_area = if(bill_id=602,'South','North');
delete from custom_fields;
insert into custom_fields (CustomFields_ID,CustomFields_Name,CustomFields_EName,CustomFields_FieldName,CustomFields_CardID,
 CustomFields_Type,CustomFields_ShowInRep) values (1,'Area','Area','cf_area',2,1,'Y');
insert into bill_delivery (bdel_Billid, Bdel_clientaddress) values (601,'{"region":"North"}');
insert into paytype (pt_id, pt_name) values (9,'Card');
insert into bill_paymentsdet (bp_bill_id, bp_type, bp_val, bp_curid, bp_cur_equal) values (602,9,4,1,1);
)";

using Controls = std::map<std::string, Variant>;

// Turns the loop until `ended` holds: the loop checks only after a task, and the run's last
// steps on its worker post none.
bool TurnLoopUntil(SimpleMainLoop& loop, const std::atomic<bool>& ended) {
  for (int i = 0; i < 400 && !ended; ++i) loop.RunUntil([&] { return ended.load(); }, std::chrono::milliseconds(50));
  return ended;
}
using Rows = std::vector<std::string>;

class SalesAnalysis : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterSalesReports();
    StartSuite(kSales);
  }
  bj::object Run(Controls controls) {
    controls.emplace("DTP_From", TDateTime::FromDate(2024, 1, 1));
    controls.emplace("DTP_To", TDateTime::FromDate(2024, 12, 31));
    controls.emplace("frm_period", 9);
    controls.emplace("Frm_Bills", "2,3");
    controls.emplace("Ch_MatCostPR", false);
    controls.emplace("ch_GroupBy", "");
    controls.emplace("CB_Ut", 1);
    return test::RunReport(*session_, kSalesReportId, controls);
  }
};

TEST_F(SalesAnalysis, ByItemWithTotals) {
  const bj::object res = Run({{"ch_GroupBy", "0"}});
  // The return comes back in; the cake's gift is valued at the line's price like its quantity.
  EXPECT_EQ(test::RowTexts(res, {"Mat_NAme", "outAmount", "inAmount", "netAmount", "OutPrice", "inPrice", "netPrice"}),
            (Rows{"Mat_NAme=Cake outAmount=-3 inAmount=0 netAmount=3 OutPrice=-9 inPrice=0 netPrice=9",
                  "Mat_NAme=Tea outAmount=-6 inAmount=1 netAmount=5 OutPrice=-24 inPrice=4 netPrice=20"}));
  const std::vector<std::pair<const char*, const char*>> totals = {
      {"OutQaunt", "9"}, {"EnterQaunt", "1"}, {"OutVal", "33"}, {"EnterVal", "4"}, {"total", "29"}};
  for (const auto& [name, value] : totals) EXPECT_EQ(TotalOf(res, name), value) << name;
  EXPECT_EQ(TotalOf(res, "vat"), "missing");
  EXPECT_FALSE(res.contains("SECDATA"));
}

TEST_F(SalesAnalysis, Groupings) {
  struct Case {
    const char* what;
    Controls controls;
    std::initializer_list<const char*> fields;
    Rows want;
  };
  const std::vector<Case> cases = {
      {"no key: one row of sums", {}, {"netAmount", "netPrice"}, {"netAmount=8 netPrice=29"}},
      {"price alone groups by item and price", {{"ch_GroupBy", "1"}}, {"Mat_NAme", "MAtProPrice", "netAmount"},
       {"Mat_NAme=Cake MAtProPrice=3 netAmount=3", "Mat_NAme=Tea MAtProPrice=4 netAmount=5"}},
      {"client", {{"ch_GroupBy", "5"}}, {"Client_Name", "netPrice"},
       {"Client_Name=Amal netPrice=25", "Client_Name=Badr netPrice=4"}},
      {"class", {{"ch_GroupBy", "2"}}, {"Material_Class_Name", "netPrice"},
       {"Material_Class_Name=Food netPrice=9", "Material_Class_Name=Tea kinds netPrice=20"}},
      {"class at the top level", {{"ch_GroupBy", "2"}, {"ch_Classlevel", true}, {"Edit_Level", 1}},
       {"Material_Class_Name", "netPrice"}, {"Material_Class_Name=Food netPrice=29"}},
      {"bill", {{"ch_GroupBy", "27"}, {"F_Material", 1}}, {"bill_id", "netAmount"},
       {"bill_id=601 netAmount=5", "bill_id=602 netAmount=1", "bill_id=604 netAmount=-1"}},
      {"no bill type chosen: no rows", {{"Frm_Bills", ""}, {"ch_GroupBy", "0"}}, {"Mat_NAme"}, {}},
      {"gift lines only", {{"Cb_GiftMat", 2}, {"ch_GroupBy", "0"}}, {"Mat_NAme", "netAmount"},
       {"Mat_NAme=Cake netAmount=1"}},
      {"deferred bills only", {{"Cb_BillPayType", 2}}, {"netPrice"}, {"netPrice=4"}},
      {"an unknown pay type counts as all", {{"Cb_BillPayType", 7}}, {"netPrice"}, {"netPrice=29"}},
      {"note text is data", {{"ENote", "fair' or '1'='1"}}, {"netPrice"}, {"netPrice=0"}},
  };
  for (const Case& c : cases) {
    Controls controls = c.controls;
    if (!controls.count("Frm_Bills")) controls.emplace("Frm_Bills", "2,3");
    EXPECT_EQ(test::RowTexts(Run(controls), c.fields), c.want) << c.what;
  }
}

TEST_F(SalesAnalysis, BillTypeRowsAddCashAndDeferredValues) {
  const bj::object res = Run({{"ch_GroupBy", "3"}});
  ASSERT_TRUE(res.contains("SECDATA"));
  std::vector<std::string> sec;
  for (const bj::value& v : res.at("SECDATA").as_array())
    sec.push_back(bj::serialize(v));
  EXPECT_EQ(sec, (std::vector<std::string>{R"({"BType_Name":"Sale","CashVal":-2.9E1,"LaterVal":-4E0})",
                                           R"({"BType_Name":"Sale return","CashVal":4E0,"LaterVal":0E0})"}));
}

TEST_F(SalesAnalysis, RegionFromTheDeliveryAddress) {
  session_->Options().IsThereDelivary = true;
  EXPECT_EQ(test::RowTexts(Run({{"ch_GroupBy", "6"}}), {"Client_region", "netPrice"}),
            (Rows{"Client_region= netPrice=0", "Client_region=North netPrice=29"}));
}

TEST_F(SalesAnalysis, ZipCodeFromTheDeliveryAddressTheWriterMade) {
  session_->Options().IsThereDelivary = true;
  const std::string address =
      TDC_Address::GetAddressAsString("", "", "31000", "", "", "North", "", "", "", "", "", "", "", {"postcode", "region"});
  ASSERT_TRUE(session_->Connection().RunCommand("update bill_delivery set Bdel_clientaddress = " +
                                                SqlQuotedStr(address) + " where bdel_Billid = 601"));
  EXPECT_EQ(test::RowTexts(Run({{"edt_zipcode", "310"}}), {"netPrice"}), (Rows{"netPrice=29"}));
  EXPECT_EQ(test::RowTexts(Run({{"edt_zipcode", "9"}}), {"netPrice"}), (Rows{"netPrice=0"}));
}

TEST_F(SalesAnalysis, BillCustomFieldAsKey) {
  // The bill card's first custom field is offered as key 200.
  EXPECT_EQ(test::RowTexts(Run({{"ch_GroupBy", "200"}}), {"billcf_area", "netPrice"}),
            (Rows{"billcf_area=North netPrice=25", "billcf_area=South netPrice=4"}));
}

TEST_F(SalesAnalysis, SingleValueIsTheNetSalesValue) {
  TBC_Report report(*session_, kSalesReportId);
  report.get_param_search(false, true, true);
  const Controls controls = {{"DTP_From", TDateTime::FromDate(2024, 1, 1)}, {"DTP_To", TDateTime::FromDate(2024, 12, 31)},
                             {"frm_period", 9}, {"Frm_Bills", "2,3"}, {"Ch_MatCostPR", false}};
  for (const auto& [name, value] : controls) report.json.SetControlValue(name, value);
  EXPECT_EQ(report.DoSearchOneResult(), "29");
}

TEST_F(SalesAnalysis, PaymentBreakdownsOpenOnTheCallersThreadBeforeTheCallerIsTold) {
  TSalesReportArgs a;
  a.From = TDateTime::FromDate(2024, 1, 1);
  a.To = TDateTime::FromDate(2024, 12, 31);
  a.Period = 9;
  a.BillTypes = "(2,3)";
  a.Payments = true;
  // With a main loop a threaded run stays threaded and hands the payment queries to the caller's
  // thread; without one it runs on the caller's thread.
  for (const bool withLoop : {true, false}) {
    SCOPED_TRACE(withLoop ? "main loop" : "no main loop");
    SimpleMainLoop loop;
    SetMainThreadQueue(withLoop ? &loop : nullptr);
    auto q = session_->Connection().CreateQuery();
    auto credit = session_->Connection().CreateQuery();
    auto cash = session_->Connection().CreateQuery();
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> ended{false};
    std::string seen;
    bool filledOnWorker = false;
    TReportOpen open;
    open.RunThreaded = true;
    open.AAfterExecutePro = [&](TQuery&, const std::string&) {
      filledOnWorker = std::this_thread::get_id() != caller;
      seen = "credit " + credit->FieldByName("pt_name").AsString() + " " + credit->FieldByName("bp_val").AsString() +
             ", cash " + cash->FieldByName("t2").AsString();
    };
    open.AOnEndPro = [&](const std::string&) { ended = true; };
    GetSalesReport(*q, credit.get(), cash.get(), *session_, a, open);
    if (withLoop) EXPECT_TRUE(TurnLoopUntil(loop, ended));
    SetMainThreadQueue(nullptr);
    EXPECT_TRUE(ended);
    EXPECT_EQ(filledOnWorker, withLoop);
    EXPECT_EQ(seen, "credit Card 4, cash 26");
  }
}

TEST_F(SalesAnalysis, FailingPaymentQueryOfAThreadedRunIsTheRunsError) {
  TBC_Report report(*session_, kSalesReportId);
  report.get_param_search(false, true, false);
  const Controls controls = {{"DTP_From", TDateTime::FromDate(2024, 1, 1)}, {"DTP_To", TDateTime::FromDate(2024, 12, 31)},
                             {"frm_period", 9}, {"Frm_Bills", "2,3"}, {"ch_showpayments", true}};
  for (const auto& [name, value] : controls) report.json.SetControlValue(name, value);
  SimpleMainLoop loop;
  SetMainThreadQueue(&loop);
  auto q = session_->Connection().CreateQuery();
  auto credit = session_->Connection().CreateQuery();
  auto cash = session_->Connection().CreateQuery();
  std::atomic<bool> ended{false};
  std::vector<std::string> errors;
  bool delivered = false;
  boost::json::object res;
  report.DoSearch(*q, &res, credit.get(), cash.get(), [&](TQuery&, const std::string&) { delivered = true; },
                  [&](const std::string&) { ended = true; }, true, true,
                  [&](int code, const std::string& text) { errors.push_back(std::to_string(code) + " " + text); });
  // Break the cash query once it is built: it opens only when this thread turns its loop.
  cash->SQL().Add("and no_such_column=1");
  EXPECT_TRUE(TurnLoopUntil(loop, ended));
  SetMainThreadQueue(nullptr);
  EXPECT_FALSE(delivered);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].substr(0, 5), std::to_string(kReportFailed) + " ");
  EXPECT_NE(errors[0].find("no_such_column"), std::string::npos) << errors[0];
  EXPECT_FALSE(res.contains("DATA"));
}

}  // namespace
}  // namespace quenda
