// The bill list on one small company: bill rows, summary rows, payments per payment type,
// remaining credit, totals by direction and the filters.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "core/db/query.h"
#include "core/db/sql_thread.h"
#include "reports/bills/bill_reports.h"
#include "reports/bills/find_bill_report.h"
#include "reports/bills/tests/bill_list_fixture.h"
#include "reports/framework/tests/report_fixture.h"

namespace quenda {
namespace detail_find_bill_report_test {

namespace bj = boost::json;
using Controls = std::map<std::string, Variant>;
using Strings = std::vector<std::string>;

// Bill types: 10 Sales (out, -1), 11 Purchases (in, 1), 12 Transfer (0).
// Pay types: 1 Cash, 2 Card. Currencies: 1 SAR (basic), 2 USD at 4.
// Bills (id type tid client date time pay total):
//   1 Sales 1 Ali 03-01 23:00 cash 100, no payment lines, line in store 1;
//   2 Sales 2 Omar 03-02 01:00 credit 200, paid 30 cash and 12.5 USD (50) by card (approval A1),
//     line in store 2;
//   3 Purchases 1 Ali 03-03 12:00 credit 80, Payment_Val 20 without payment lines;
//   4 Transfer 1 none 03-04 09:00 cash 10;
//   5 Sales 3 Omar 03-05 16:00 cash 10 USD at 4.
const char kCompany[] = R"(
delete from currency; delete from currency_bulletin;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y'),(2,'Dollar','USD',4,'N');
delete from paytype;
insert into paytype (pt_id,pt_name,pt_accid,pt_type) values (1,'Cash',0,0),(2,'Card',0,1);
delete from client; delete from cust_group;
insert into cust_group (ID,Group_Name,ID_PARENT) values (1,'Retail',0),(2,'Other',0);
insert into client (Client_ID,Client_Name,Client_F_Name,Client_Acc_ID,ID_GROUP,IsSuplier,client_uuid) values
 (1,'Ali','Ali Hasan',0,1,'N',uuid()),(2,'Omar','Omar Said',0,2,'N',uuid());
delete from bill; delete from bill_detail; delete from bill_paymentsdet; delete from bill_type;
insert into bill_type (BType_ID,BType_Name,BType_iO) values (10,'Sales',-1),(11,'Purchases',1),(12,'Transfer',0);
insert into bill (Bill_ID,Bill_Type_ID,bill_tid,Client_ID,Movement_Date,bill_cdatetime,Pay_Type,total,Payment_Val,cur_id,Cur_Equal,Notes,bill_uuid) values
 (1,10,1,1,'2026-03-01','2026-03-01 23:00:00','Y',100,0,1,1,'first note',uuid()),
 (2,10,2,2,'2026-03-02','2026-03-02 01:00:00','N',200,0,1,1,'',uuid()),
 (3,11,1,1,'2026-03-03','2026-03-03 12:00:00','N',80,20,1,1,'',uuid()),
 (4,12,1,0,'2026-03-04','2026-03-04 09:00:00','Y',10,0,1,1,'',uuid()),
 (5,10,3,2,'2026-03-05','2026-03-05 16:00:00','Y',10,0,2,4,'',uuid());
insert into bill_detail (Bill_Detail_ID,Bill_ID,Process_Material_ID,Amount,Price,Store_From_ID,Store_To_ID) values
 (1,1,1,1,100,1,0),(2,2,1,2,100,2,0);
insert into bill_paymentsdet (bp_bill_id,bp_type,bp_val,bp_curid,bp_cur_equal,bp_cardSn) values
 (2,1,30,1,1,null),(2,2,12.5,2,4,'A1');
)";

class FindBillReportTest : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterBillReports();
    StartSuite(kCompany);
  }
  static void TearDownTestSuite() { TSQLThread::WaitForAll(); }
  // The form's defaults overlaid by `controls`, over all bills of March; a date or time value
  // ticks its control's check box.
  bj::object Run(const Controls& controls, bool threaded = false) {
    Controls all = {{"DatetimeFrom", Variant(TDateTime::FromDate(2026, 3, 1))},
                    {"DateTimeTo", Variant(TDateTime::FromDate(2026, 3, 31))},
                    {"Frm_Bill", Variant("10,11,12")}};
    for (const auto& [k, v] : controls) all[k] = v;
    return test::RunBillReport(*session_, kFindBillReportId, all, threaded, true);
  }
  static std::string Total(const bj::object& res, const std::string& name) { return test::TotalText(res, name); }
  static Strings Ids(const bj::object& res) {
    Strings ids;
    for (const std::string& row : test::RowTexts(res, {"Bill_ID"})) ids.push_back(row.substr(8));
    return ids;
  }
};

TEST_F(FindBillReportTest, BillRowsCarryPaymentsPerTypeAndRemainingCredit) {
  const bj::object res = Run({});
  EXPECT_EQ(test::RowTexts(res, {"Bill_ID", "total", "Cnst_Pt_1", "Cnst_Pt_2", "Approval_No_2", "bill_laterval"}),
            (Strings{"Bill_ID=1 total=100 Cnst_Pt_1=100 Cnst_Pt_2=0 Approval_No_2= bill_laterval=0",
                     "Bill_ID=2 total=200 Cnst_Pt_1=30 Cnst_Pt_2=50 Approval_No_2=A1 bill_laterval=120",
                     "Bill_ID=5 total=10 Cnst_Pt_1=10 Cnst_Pt_2=0 Approval_No_2= bill_laterval=0",
                     "Bill_ID=3 total=80 Cnst_Pt_1=0 Cnst_Pt_2=0 Approval_No_2= bill_laterval=60",
                     "Bill_ID=4 total=10 Cnst_Pt_1=10 Cnst_Pt_2=0 Approval_No_2= bill_laterval=0"}));
  // Totals in the report currency (the dollar bill counts 40), sales positive, purchases negative.
  const std::pair<const char*, const char*> totals[] = {
      {"totalBill", "260"}, {"CountBill", "5"},  {"totalinBill", "-80"}, {"CountinBill", "1"},
      {"totalOutBill", "340"}, {"CountoutBill", "3"}, {"totalExBill", "10"}, {"CountexBill", "1"}};
  for (const auto& [name, want] : totals) EXPECT_EQ(Total(res, name), want) << name;
  // The first pay type has no approval column; later ones have one.
  const bj::array& cols = res.at("datafields").as_array();
  auto has = [&](const char* f) {
    for (const bj::value& c : cols)
      if (c.is_object() && c.as_object().if_contains("name") && c.at("name") == f) return true;
    return false;
  };
  EXPECT_FALSE(has("Approval_No_1"));
  EXPECT_TRUE(has("Approval_No_2"));
}

TEST_F(FindBillReportTest, SummaryRowsConvertAndSignByGrouping) {
  const struct {
    const char* name;
    const char* groupBy;
    Strings want;
  } cases[] = {
      // Grouped by bill type: unsigned sums.
      {"by type", "2",
       {"total=340 Cnst_Pt_1=170 bill_laterval=120", "total=80 Cnst_Pt_1=0 bill_laterval=60",
        "total=10 Cnst_Pt_1=10 bill_laterval=0"}},
      // Any other grouping signs by direction: a transfer counts 0, a purchase negative.
      {"by client", "3",
       {"total=0 Cnst_Pt_1=0 bill_laterval=0", "total=20 Cnst_Pt_1=100 bill_laterval=-60",
        "total=240 Cnst_Pt_1=70 bill_laterval=120"}},
      {"no key", "", {"total=260 Cnst_Pt_1=170 bill_laterval=60"}},
  };
  for (const auto& c : cases) {
    const bj::object res = Run({{"ch_GroupBy", Variant(c.groupBy)}, {"ch_OrderBy", Variant(0)}});
    Strings rows = test::RowTexts(res, {"total", "Cnst_Pt_1", "bill_laterval"});
    std::sort(rows.begin(), rows.end());
    Strings want = c.want;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(rows, want) << c.name;
  }
}

TEST_F(FindBillReportTest, Filters) {
  const auto time = [](int h) { return Variant(TDateTime::FromDateTime(2000, 1, 1, h, 0, 0)); };
  const struct {
    const char* name;
    Controls controls;
    Strings want;
  } cases[] = {
      {"no bill type", {{"Frm_Bill", Variant("")}}, {}},
      {"chosen types", {{"Frm_Bill", Variant("11,x,12")}}, {"3", "4"}},
      {"cash pay type keeps cash bills without lines", {{"cb_PayMethod", Variant(1)}}, {"1", "2", "5", "4"}},
      {"card pay type", {{"cb_PayMethod", Variant(2)}}, {"2"}},
      {"credit bills", {{"Cb_BillPayType", Variant(2)}}, {"2", "3"}},
      {"client", {{"Frame_Acc1", Variant(1)}}, {"1", "3"}},
      {"bill number range", {{"edt_FrmBillTid", Variant(2)}, {"edt_ToBillTid", Variant(3)}}, {"2", "5"}},
      {"direction", {{"BTIO", Variant(1)}}, {"3"}},
      {"reference with a quote", {{"suiNumberEdit1", Variant("x' or '1'='1")}}, {}},
      {"notes", {{"EAcc_Notes", Variant("first")}}, {"1"}},
      {"total range", {{"edt_frmVal", Variant(50.0)}, {"edt_toval", Variant(150.0)}}, {"1", "3"}},
      {"account without vouchers", {{"frm_acc", Variant(99)}}, {}},
      {"store reads the lines", {{"Frm_Stor", Variant(1)}}, {"1"}},
      {"store with client group", {{"Frm_Stor", Variant(2)}, {"Frm_CustGrp", Variant(2)}}, {"2"}},
      {"no store effect", {{"Ch_NoStorEffect", Variant(true)}}, {}},
      // One range from the first day 22:00 to the last day 02:00: bill 4 (last day, 09:00) is out.
      {"window across midnight",
       {{"Dtp_FrmTme", time(22)}, {"Dtp_Totime", time(2)}, {"DateTimeTo", Variant(TDateTime::FromDate(2026, 3, 4))}},
       {"1", "2", "3"}},
      {"window every day", {{"Dtp_FrmTme", time(8)}, {"Dtp_Totime", time(17)}}, {"5", "3", "4"}},
      // The form's extra condition is never taken from a request.
      {"extra condition ignored", {{"SpecailCondition", Variant("1=0")}}, {"1", "2", "5", "3", "4"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Ids(Run(c.controls)), c.want) << c.name;
  // A bill chosen by its cash payment keeps its card payment and its remaining credit.
  EXPECT_EQ(test::RowTexts(Run({{"cb_PayMethod", Variant(1)}}), {"Cnst_Pt_2", "bill_laterval"})[1],
            "Cnst_Pt_2=50 bill_laterval=120");
  // An extra condition from code applies.
  TFindBillArgs a;
  a.From = TDateTime::FromDate(2026, 3, 1);
  a.To = TDateTime::FromDate(2026, 3, 31);
  a.BillTypes = "(10,11,12)";
  a.SpecialCondition = "Bill.total > 50";
  auto q = session_->Connection().CreateQuery();
  GetFindBillReport(*q, nullptr, *session_, a, TReportOpen{});
  Strings ids;
  for (; !q->Eof(); q->Next()) ids.push_back(q->FieldByName("Bill_ID").AsString());
  EXPECT_EQ(ids, (Strings{"1", "2", "3"}));
}

TEST_F(FindBillReportTest, ShowInInvoicesAsNegativeSignsByDirection) {
  const bj::object res = Run({{"Ch_ShowInInvoicesAsNeg", Variant(true)}});
  EXPECT_EQ(test::RowTexts(res, {"Bill_ID", "total", "Cnst_Pt_1"}),
            (Strings{"Bill_ID=1 total=100 Cnst_Pt_1=100", "Bill_ID=2 total=200 Cnst_Pt_1=30",
                     "Bill_ID=5 total=10 Cnst_Pt_1=10", "Bill_ID=3 total=-80 Cnst_Pt_1=0",
                     "Bill_ID=4 total=0 Cnst_Pt_1=0"}));
}

// On a worker the totals read the worker's bill list before it is dropped; in result-table mode
// the script leaves the rows in the table and drops its work tables itself.
TEST_F(FindBillReportTest, WorkerThreadAndResultTable) {
  const bj::object direct = Run({{"Frm_Stor", Variant(1)}});
  const bj::object threaded = Run({{"Frm_Stor", Variant(1)}}, true);
  EXPECT_EQ(threaded.at("DATA"), direct.at("DATA"));
  EXPECT_EQ(threaded.at("totals"), direct.at("totals"));
  EXPECT_EQ(Total(threaded, "totalBill"), "100");

  TFindBillArgs a;
  a.BillTypes = "(10,11,12)";
  a.Store = 2;
  auto q = session_->Connection().CreateQuery();
  GetFindBillReport(*q, nullptr, *session_, a, {.AddResultsToTempTable = "bills_result"});
  EXPECT_EQ(test::FirstValue(session_->Connection(), "select group_concat(Bill_ID) from bills_result"), "2");
  EXPECT_FALSE(session_->Connection().RunCommand("select count(*) from billlist_TEMP"));
  EXPECT_FALSE(session_->Connection().RunCommand("select count(*) from billStrlist_TEMP"));
}

}  // namespace detail_find_bill_report_test
}  // namespace quenda
