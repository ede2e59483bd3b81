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

#include "bills/model/bill_detail.h"
#include "bills/model/bill_payments.h"
#include "common/main_thread.h"
#include "core/db/query.h"
#include "masterdata/addresses/address.h"
#include "masterdata/custom_fields/custom_field.h"
#include "masterdata/custom_fields/custom_field_definition.h"
#include "core/json/json_helper.h"
#include "reports/framework/report.h"
#include "reports/framework/tests/report_documents.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/sales/tests/sales_test_util.h"
#include "reports/sales/sales_report.h"
#include "reports/sales/sales_reports.h"
#include "session/base/options.h"

namespace quenda {
namespace {

namespace bj = boost::json;
using sales_test::TotalOf;

// Accounts 50 cash, 51 sales, 52 purchases, 53 Amal, 54 Badr, 55 card clearing.
const char* kSales = R"(
insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level) values
 (1,'Food',0,0), (2,'Tea kinds',1,0);
insert into material (Material_id, Material_code, Material_aname, Material_ename, cur_id, Material_Class_ID, per_level,
 mat_isfrez, Material_expired_Date, material_hassn, material_uuid) values
 (1,'T1','Tea','Tea',1,2,0,'N','N','N',uuid()), (2,'C1','Cake','Cake',1,1,0,'N','N','N',uuid());
insert into material_class_relations (material_id, class_id) values (1,2), (2,1);
insert into units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, UT_order, UT_count, ut_def, ut_barcode, ut_uuid) values
 (11,'bag',1,1,1,1,3,'',uuid()), (21,'pc',2,1,1,1,3,'',uuid());
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (50,'50','Cash',0,'50',0,1,1,0,uuid()),(51,'51','Sales',0,'51',0,1,1,0,uuid()),(52,'52','Purchases',0,'52',0,1,1,0,uuid()),
 (53,'53','Amal',0,'53',0,2,1,0,uuid()),(54,'54','Badr',0,'54',0,2,1,0,uuid()),(55,'55','Card',0,'55',0,1,1,0,uuid());
insert into client (Client_ID, Client_Name, Client_TEL, Client_Acc_ID, Cur_Id, per_level, pr_type, client_uuid) values
 (1,'Amal','1',53,1,0,-1,uuid()), (2,'Badr','2',54,1,0,-1,uuid());
insert into client_accs (Client_accId, acc_id, client_acc_type, client_id, client_accs_uuid) values
 (1,53,'main',1,uuid()), (2,54,'main',2,uuid());
insert into storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) values
 (1,'Main',0,0,uuid());
alter table bill add cf_area varchar(20) not null default '';
delete from custom_fields;
insert into custom_fields (CustomFields_ID,CustomFields_Name,CustomFields_EName,CustomFields_FieldName,CustomFields_CardID,
 CustomFields_Type,CustomFields_ShowInRep) values (1,'Area','Area','cf_area',2,1,'Y');
insert into driver (driver_id, driver_name, driver_acc_id, driver_Cur_id, driver_uuid) values (1,'Omar',50,1,uuid());
insert into paytype (pt_id, pt_name, pt_accid, pt_type, pt_isactive, pt_uuid) values (9,'Card',55,1,'Y',uuid());
)";

// Ids handed on to the tests: sale and back are the two bill types the report is asked for, while
// cash, deferred and returned are bills.
struct Saved {
  int sale = 0, back = 0;
  int cash = 0, deferred = 0, returned = 0;
};

// Sale 1 (area North, delivered to post code 31000 in the North region), cash to Amal: tea 5 x 4, cake 2 + 1 gift
// x 3 noted "fair", 26. Sale 2 (area South), deferred to Badr: tea 1 x 4, paid by card. A cash
// purchase of 20 tea at 2 before them; Amal's cash return of a tea at 4.
Saved SaveSales(Tu_session& s) {
  using L = test::ReportDocuments::Line;
  const auto d = [](int m, int day) { return TDateTime::FromDate(2024, m, day); };
  test::ReportDocuments docs(s);
  Saved ids;
  // The purchase type stays a local and is not kept in Saved, so Types() can't name it and the 20
  // teas bought stay out of the expected figures.
  const int purchase = docs.BillType(52, 50, [](TDC_bill_type& t) {
    t.BType_Name = "Purchase";
    t.BType_iO = 1;
  });
  ids.sale = docs.BillType(50, 51, [](TDC_bill_type& t) {
    t.BType_Name = "Sale";
    // The "1" is the CustomFields_ID of the Area field that kSales inserts; the return type below
    // carries the same field, so its bill can be counted under an area too.
    t.BType_customfields = "1";
  });
  // The sale's two accounts in swapped order, with BType_iO = 1 because the goods come back in.
  // The report then subtracts these bills from the sales: 6 teas out and 1 in leave a net of 5.
  ids.back = docs.BillType(51, 50, [](TDC_bill_type& t) {
    t.BType_Name = "Sale return";
    t.BType_customfields = "1";
    t.BType_iO = 1;
    t.WorkasResturn = true;
  });
  const auto area = [](TBC_bill& b, const char* name) {
    // A new bill may have no slot for the field yet, so the list is grown to one before index 0 is
    // written.
    if (b.BillCustomFieldsVal().Count() < 1) b.BillCustomFieldsVal().SetLength(1);
    b.BillCustomFieldsVal()[0].SetValues(name, "");
  };
  test::ReportDocuments::Save(*docs.Bill(purchase, d(2, 1), {{1, 11, 20, 2}}));
  // The named initialisers need the L type spelled out. The bill itself comes to 5 x 4 + 2 x 3 =
  // 26, but the analysis also values the gift cake at 3 and so shows 29 for it.
  auto cash = docs.Bill(ids.sale, d(3, 1), {L{1, 11, 5, 4}, L{.item = 2, .unit = 21, .amount = 2, .price = 3, .gift = 1}});
  // Index 1 is the cake line, counted from zero. The note filter case in Groupings has this note
  // as the start of its text.
  cash->bill_detailsList().GetItem(1).SetAcc_Notes("fair");
  // The second number is the client's account row in client_accs, which kSales gives the same id
  // as the client.
  cash->SetClient(1, 1, false, false);
  area(*cash, "North");
  // The address text comes from GetAddressAsString rather than being typed here, so the region and
  // post code tests read what the writer really produces. The last argument names the two parts
  // that are filled.
  cash->DelivryRec.Bdel_clientaddress = TDC_Address::GetAddressAsString("", "", "31000", "", "", "North", "", "", "", "", "",
                                                                      "", "", {"postcode", "region"});
  cash->DelivryRec.Bdel_DriverId = 1;
  ids.cash = test::ReportDocuments::Save(*cash);
  auto deferred = docs.Bill(ids.sale, d(3, 2), {{1, 11, 1, 4}});
  deferred->Setpay_type(false);
  deferred->SetClient(2, 2, false, false);
  area(*deferred, "South");
  // Pay type 9 is the Card row of kSales. The payment of 4 covers the whole bill, yet the bill
  // still counts as deferred in the pay type filter.
  deferred->banklpayinfo().AddingPayTypePayment(9, 1, 1, "", 4, "", TDateTime(), "");
  ids.deferred = test::ReportDocuments::Save(*deferred);
  // One tea at the sale price of 4, for the same client and area as the cash bill, so both Amal
  // and North net to 29 - 4 = 25.
  auto back = docs.Bill(ids.back, d(3, 5), {{1, 11, 1, 4}});
  back->SetClient(1, 1, false, false);
  area(*back, "North");
  ids.returned = test::ReportDocuments::Save(*back);
  return ids;
}

using Controls = std::map<std::string, Variant>;

// Turns the loop until `ended` holds: the loop checks only after a task, and the run's last
// steps on its worker post none.
bool TurnLoopUntil(SimpleMainLoop& loop, const std::atomic<bool>& ended) {
  // Turning in slices of 50 ms lets the flag be read again even when no task arrives. The limit of
  // 400 slices, about 20 seconds of waiting, makes a run that never ends fail the test instead of
  // hanging it.
  for (int i = 0; i < 400 && !ended; ++i) loop.RunUntil([&] { return ended.load(); }, std::chrono::milliseconds(50));
  return ended;
}
using Rows = std::vector<std::string>;

// Fixture whose company and documents are made once and shared by its tests, so a test that saved
// or changed a bill would shift the figures the others expect.
class SalesAnalysis : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterSalesReports();
    test::RegisterDocumentParts();
    StartSuite(kSales);
    auto s = test::ReportSession(db_);
    // Clients carry a field "Job", which none of them fills.
    test::SaveTextField(*s, "Job", 1);
    ids_ = SaveSales(*s);
  }
  static inline Saved ids_;
  // The list has no brackets, as the Frm_Bills control takes it; a caller that fills
  // TSalesReportArgs itself must add them.
  static std::string Types() { return std::to_string(ids_.sale) + "," + std::to_string(ids_.back); }
  // Runs the report with defaults for what the test leaves out. The map is taken by value and
  // emplace leaves an existing key alone, so a test's own value wins: an empty Frm_Bills stays
  // empty, and a DTP_From of 26 February is not replaced by 1 January.
  bj::object Run(Controls controls) {
    controls.emplace("DTP_From", TDateTime::FromDate(2024, 1, 1));
    controls.emplace("DTP_To", TDateTime::FromDate(2024, 12, 31));
    controls.emplace("frm_period", 9);
    controls.emplace("Frm_Bills", Types());
    controls.emplace("Ch_MatCostPR", false);
    controls.emplace("ch_GroupBy", "");
    controls.emplace("CB_Ut", 1);
    return test::RunReport(*session_, kSalesReportId, controls);
  }
};

// Cake goes out as 2 sold + 1 gift = 3, worth 9. Tea goes out as 5 + 1 = 6, worth 24, and 1 comes
// back worth 4, which leaves 20. The rows show outgoing figures as negative and the net as
// positive.
TEST_F(SalesAnalysis, ByItemWithTotals) {
  const bj::object res = Run({{"ch_GroupBy", "0"}});
  // The return comes back in; the cake's gift is valued at the line's price like its quantity.
  EXPECT_EQ(test::RowTexts(res, {"Mat_NAme", "outAmount", "inAmount", "netAmount", "OutPrice", "inPrice", "netPrice"}),
            (Rows{"Mat_NAme=Cake outAmount=-3 inAmount=0 netAmount=3 OutPrice=-9 inPrice=0 netPrice=9",
                  "Mat_NAme=Tea outAmount=-6 inAmount=1 netAmount=5 OutPrice=-24 inPrice=4 netPrice=20"}));
  // The totals drop the minus sign that the rows give outgoing figures: 3 + 6 = 9 out, 9 + 24 = 33
  // in value, and 33 - 4 = 29 net.
  const std::vector<std::pair<const char*, const char*>> totals = {
      {"OutQaunt", "9"}, {"EnterQaunt", "1"}, {"OutVal", "33"}, {"EnterVal", "4"}, {"total", "29"}};
  for (const auto& [name, value] : totals) EXPECT_EQ(TotalOf(res, name), value) << name;
  EXPECT_EQ(TotalOf(res, "vat"), "missing");
  // The second data section comes with the grouping by bill type, key 3, and must stay away from
  // this one.
  EXPECT_FALSE(res.contains("SECDATA"));
}

TEST_F(SalesAnalysis, Groupings) {
  struct Case {
    const char* what;
    Controls controls;
    std::vector<const char*> fields;  // a list of its own: the cases are copied
    Rows want;
  };
  // With an item key a search that finds nothing gives no rows, but without a key it still gives
  // one row of sums, hence netPrice=0 for the note case. Tea kinds lies under Food, so at level 1
  // their 20 and 9 merge into 29. The five-day periods count both end days, and February 2024 has
  // 29: the first runs from 26/02 to 01/03 and holds the cash sale, 5 + 3 = 8; the second holds
  // the deferred sale and the return, 1 - 1 = 0. Later periods without bills give no row.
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
       {"bill_id=" + std::to_string(ids_.cash) + " netAmount=5", "bill_id=" + std::to_string(ids_.deferred) + " netAmount=1",
        "bill_id=" + std::to_string(ids_.returned) + " netAmount=-1"}},
      {"no bill type chosen: no rows", {{"Frm_Bills", ""}, {"ch_GroupBy", "0"}}, {"Mat_NAme"}, {}},
      {"gift lines only", {{"Cb_GiftMat", 2}, {"ch_GroupBy", "0"}}, {"Mat_NAme", "netAmount"},
       {"Mat_NAme=Cake netAmount=1"}},
      {"deferred bills only", {{"Cb_BillPayType", 2}}, {"netPrice"}, {"netPrice=4"}},
      {"an unknown pay type counts as all", {{"Cb_BillPayType", 7}}, {"netPrice"}, {"netPrice=29"}},
      {"note text is data", {{"ENote", "fair' or '1'='1"}}, {"netPrice"}, {"netPrice=0"}},
      {"repeating periods of five days",
       {{"ch_GroupByPeriod", true}, {"cboEvery", 0}, {"edtEvery", 5}, {"DTP_From", TDateTime::FromDate(2024, 2, 26)},
        {"DTP_To", TDateTime::FromDate(2024, 3, 31)}},
       {"frmdate", "Todate", "netAmount"},
       {"frmdate=26/02/2024 Todate=01/03/2024 netAmount=8", "frmdate=02/03/2024 Todate=06/03/2024 netAmount=0"}},
  };
  for (const Case& c : cases) {
    Controls controls = c.controls;
    if (!controls.count("Frm_Bills")) controls.emplace("Frm_Bills", Types());
    EXPECT_EQ(test::RowTexts(Run(controls), c.fields), c.want) << c.what;
  }
}

// The sale type shows 29 cash, with the gift cake valued, and 4 deferred, both negative as goods
// going out; the return shows its 4 as positive cash.
TEST_F(SalesAnalysis, BillTypeRowsAddCashAndDeferredValues) {
  const bj::object res = Run({{"ch_GroupBy", "3"}});
  // A fatal check, because at() below would throw if the section were absent.
  ASSERT_TRUE(res.contains("SECDATA"));
  std::vector<std::string> sec;
  for (const bj::value& v : res.at("SECDATA").as_array())
    sec.push_back(bj::serialize(v));
  // The comparison is of exact text, so it also fixes the member order and the number type:
  // Boost.JSON writes a double with an exponent, where an integer 4 would come out as plain 4.
  EXPECT_EQ(sec, (std::vector<std::string>{R"({"BType_Name":"Sale","CashVal":-2.9E1,"LaterVal":-4E0})",
                                           R"({"BType_Name":"Sale return","CashVal":4E0,"LaterVal":0E0})"}));
}

TEST_F(SalesAnalysis, RegionFromTheDeliveryAddress) {
  session_->Options().IsThereDelivary = true;
  // The deferred sale and the return have no delivery address and share the empty region, where 4
  // - 4 = 0. The cash sale alone makes up North.
  EXPECT_EQ(test::RowTexts(Run({{"ch_GroupBy", "6"}}), {"Client_region", "netPrice"}),
            (Rows{"Client_region= netPrice=0", "Client_region=North netPrice=29"}));
}

TEST_F(SalesAnalysis, ZipCodeFromTheDeliveryAddressTheWriterMade) {
  session_->Options().IsThereDelivary = true;
  // The start of a post code is enough: 310 finds 31000 and so the cash sale's 29. The 9 below
  // finds no bill, and the ungrouped row shows 0.
  EXPECT_EQ(test::RowTexts(Run({{"edt_zipcode", "310"}}), {"netPrice"}), (Rows{"netPrice=29"}));
  EXPECT_EQ(test::RowTexts(Run({{"edt_zipcode", "9"}}), {"netPrice"}), (Rows{"netPrice=0"}));
}

TEST_F(SalesAnalysis, BillCustomFieldAsKey) {
  // The bill card's first custom field is offered as key 200.
  EXPECT_EQ(test::RowTexts(Run({{"ch_GroupBy", "200"}}), {"billcf_area", "netPrice"}),
            (Rows{"billcf_area=North netPrice=25", "billcf_area=South netPrice=4"}));
}

// The bill and client custom fields are named with the "Bill" and "Client" prefixes, so that a
// caller or a saved template naming them so sets the filter: the North bills come to 25, and no
// client is a baker.
TEST_F(SalesAnalysis, BillAndClientCustomFieldFiltersAreNamedWithTheirPrefixes) {
  struct Case {
    const char* page;
    const char* prefix;
    const char* value;
    Rows want;
  };
  const Case cases[] = {
      {"PageCustomFieldsBill", "Bill", "North", {"netPrice=25"}},
      {"PageCustomFieldsClient", "Client", "Baker", {"netPrice=0"}},
  };
  // The unfiltered 29 is checked first, so that the 25 and 0 below can be put down to the filters.
  EXPECT_EQ(test::RowTexts(Run({}), {"netPrice"}), Rows{"netPrice=29"});
  for (const Case& c : cases) {
    const std::vector<std::string> names = test::CustomFieldControlNames(*session_, kSalesReportId, c.page);
    // Must be fatal, since names[0] is read next. Each page is expected to offer exactly one
    // control, for Area or for Job.
    ASSERT_EQ(names.size(), 1u) << c.page;
    // rfind with position 0 can match only at the start, so a result of 0 means the name begins
    // with the prefix.
    EXPECT_EQ(names[0].rfind(c.prefix, 0), 0u) << names[0];
    EXPECT_EQ(test::RowTexts(Run({{names[0], c.value}}), {"netPrice"}), c.want) << c.page;
  }
}

// Drives TBC_Report directly instead of through Run: the search form first, then the control
// values, then the search. The answer is text and equals the net total of ByItemWithTotals, 33 -
// 4.
TEST_F(SalesAnalysis, SingleValueIsTheNetSalesValue) {
  TBC_Report report(*session_, kSalesReportId);
  report.get_param_search(false, true, true);
  const Controls controls = {{"DTP_From", TDateTime::FromDate(2024, 1, 1)}, {"DTP_To", TDateTime::FromDate(2024, 12, 31)},
                             {"frm_period", 9}, {"Frm_Bills", Types()}, {"Ch_MatCostPR", false}};
  for (const auto& [name, value] : controls) report.json.SetControlValue(name, value);
  EXPECT_EQ(report.DoSearchOneResult(), "29");
}

TEST_F(SalesAnalysis, PaymentBreakdownsOpenOnTheCallersThreadBeforeTheCallerIsTold) {
  TSalesReportArgs a;
  a.From = TDateTime::FromDate(2024, 1, 1);
  a.To = TDateTime::FromDate(2024, 12, 31);
  a.Period = 9;
  // Here the bill types are a bracketed list, unlike the Frm_Bills control, so the brackets are
  // added to Types().
  a.BillTypes = "(" + Types() + ")";
  a.Payments = true;
  // With a main loop a threaded run stays threaded and hands the payment queries to the caller's
  // thread; without one it runs on the caller's thread.
  for (const bool withLoop : {true, false}) {
    SCOPED_TRACE(withLoop ? "main loop" : "no main loop");
    SimpleMainLoop loop;
    // The queue pointer outlives this pass while the loop is a local, so it is set back to null
    // below before the loop goes out of scope.
    SetMainThreadQueue(withLoop ? &loop : nullptr);
    auto q = session_->Connection().CreateQuery();
    auto credit = session_->Connection().CreateQuery();
    auto cash = session_->Connection().CreateQuery();
    const std::thread::id caller = std::this_thread::get_id();
    // Atomic because a worker may set it while this thread polls it. The plain seen and
    // filledOnWorker rely on being written before it is set, so that this thread sees them once it
    // reads true.
    std::atomic<bool> ended{false};
    std::string seen;
    bool filledOnWorker = false;
    TReportOpen open;
    // Asked for in both passes; whether the run really uses a worker depends on the main loop
    // alone.
    open.RunThreaded = true;
    open.AAfterExecutePro = [&](TQuery&, const std::string&) {
      filledOnWorker = std::this_thread::get_id() != caller;
      // Reading the fields inside the callback is the point of the test: both payment queries must
      // already be open and on a row when the caller is told.
      seen = "credit " + credit->FieldByName("pt_name").AsString() + " " + credit->FieldByName("bp_val").AsString() +
             ", cash " + cash->FieldByName("t2").AsString();
    };
    open.AOnEndPro = [&](const std::string&) { ended = true; };
    GetSalesReport(*q, credit.get(), cash.get(), *session_, a, open);
    // Without a loop the run has finished by the time GetSalesReport returns, so there is nothing
    // to turn and ended must already be true.
    if (withLoop) {
      EXPECT_TRUE(TurnLoopUntil(loop, ended));
    }
    SetMainThreadQueue(nullptr);
    EXPECT_TRUE(ended);
    EXPECT_EQ(filledOnWorker, withLoop);
    // Cash: the cash bills without payments, 26 - 4 for the return.
    EXPECT_EQ(seen, "credit Card 4, cash 22");
  }
}

TEST_F(SalesAnalysis, FailingPaymentQueryOfAThreadedRunIsTheRunsError) {
  TBC_Report report(*session_, kSalesReportId);
  report.get_param_search(false, true, false);
  // ch_showpayments brings in the payment queries, one of which is made to fail below.
  const Controls controls = {{"DTP_From", TDateTime::FromDate(2024, 1, 1)}, {"DTP_To", TDateTime::FromDate(2024, 12, 31)},
                             {"frm_period", 9}, {"Frm_Bills", Types()}, {"ch_showpayments", true}};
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
  // The end callback is expected after a failure as well; a caller waiting on it would otherwise
  // never be released.
  EXPECT_TRUE(TurnLoopUntil(loop, ended));
  // Cleared before the fatal check below, which could leave the test early with the queue still
  // pointing at a destroyed loop.
  SetMainThreadQueue(nullptr);
  EXPECT_FALSE(delivered);
  // One failure must be reported once, and errors[0] is read next.
  ASSERT_EQ(errors.size(), 1u);
  // Five characters are the code and the space the callback puts after it, so this counts on
  // kReportFailed having four digits.
  EXPECT_EQ(errors[0].substr(0, 5), std::to_string(kReportFailed) + " ");
  EXPECT_NE(errors[0].find("no_such_column"), std::string::npos) << errors[0];
  // The main query itself was sound, but its rows must not reach the result of a run that failed.
  EXPECT_FALSE(res.contains("DATA"));
}

}  // namespace
}  // namespace quenda
