// The bill lines report on one small company: bill and line rows, secondary rows per bill,
// cost prices shown as addition or discount, merged lines, signs and filters.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "core/db/query.h"
#include "core/db/sql_thread.h"
#include "reports/bills/bill_details_report.h"
#include "reports/bills/bill_reports.h"
#include "reports/bills/tests/bill_list_fixture.h"
#include "reports/bills/tests/rules_report_fixture.h"
#include "reports/framework/tests/report_fixture.h"

namespace quenda {
namespace detail_bill_details_report_test {

namespace bj = boost::json;
using Controls = std::map<std::string, Variant>;
using Strings = std::vector<std::string>;

// Bill types: 10 Sales (out, -1), 11 Purchases (in, 1). Items 1 Pen, 2 Cup, unit 1 each.
// Bill 1 Sales cash 230 (Ali): line 1 Pen 2 x 100, discount 10, cost 98 (above the net 95);
//   line 2 Cup 1 + 1 gift x 50, cost 20 (40 with the gift, below the net 50); line 3 belongs
//   to a production process.
// Bill 2 Purchases credit 60 (Ali): line 4 Pen 3 x 20, VAT 6, cost 20.
// Bill 3 Sales cash 20 (Omar): lines 5 and 6 Cup 1 x 10, serial numbers S1 and S2.
const char kCompany[] = R"(
delete from currency; delete from currency_bulletin;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y');
delete from client; delete from cust_group;
insert into client (Client_ID,Client_Name,Client_F_Name,Client_Acc_ID,IsSuplier,client_uuid) values
 (1,'Ali','Ali Hasan',0,'N',uuid()),(2,'Omar','Omar Said',0,'N',uuid());
delete from material; delete from material_class; delete from units;
insert into material_class (Material_Class_ID,Material_Class_Name,Material_Class_Father,per_level,material_class_uuid) values (1,'Stationery',0,0,uuid());
insert into material (Material_id,Material_code,Material_aname,Material_ename,Material_Class_ID,per_level,cur_id,Material_expired_Date,material_uuid) values
 (1,'P1','Pen','Pen',1,0,1,'N',uuid()),(2,'C1','Cup','Cup',1,0,1,'N',uuid());
insert into units (Ut_Id,ut_name,Ut_Equal,Ut_Mat_ID,ut_barcode,ut_uuid) values (1,'piece',1,1,'',uuid()),(2,'piece',1,2,'',uuid());
delete from bill; delete from bill_detail; delete from bill_paymentsdet; delete from bill_type;
insert into bill_type (BType_ID,BType_Name,BType_iO) values (10,'Sales',-1),(11,'Purchases',1);
insert into bill (Bill_ID,Bill_Type_ID,bill_tid,Client_ID,Movement_Date,Pay_Type,total,Payment_Val,cur_id,Cur_Equal,bill_uuid) values
 (1,10,1,1,'2026-03-01','Y',230,0,1,1,uuid()),(2,11,1,1,'2026-03-02','N',60,0,1,1,uuid()),
 (3,10,2,2,'2026-03-03','Y',20,0,1,1,uuid());
insert into bill_detail (Bill_Detail_ID,Bill_ID,Process_Material_ID,Unit_ID,Amount,Mat_Gift,Price,MatDiscount,MatDiscount2,MatAdd,bd_vatval,bd_vatper,costprice,Process_Id,m_sn,per_level) values
 (1,1,1,1,2,0,100,10,0,0,0,0,98,0,'',0),(2,1,2,2,1,1,50,0,0,0,0,0,20,0,'',0),(3,1,1,1,5,0,1,0,0,0,0,0,1,7,'',0),
 (4,2,1,1,3,0,20,0,0,0,6,10,20,0,'',0),(5,3,2,2,1,0,10,0,0,0,0,0,10,0,'S1',0),(6,3,2,2,1,0,10,0,0,0,0,0,10,0,'S2',0);
)";

class BillDetailsReportTest : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterBillReports();
    StartSuite(kCompany);
  }
  static void TearDownTestSuite() { TSQLThread::WaitForAll(); }
  // The form's defaults overlaid by `controls`, over all bills of March.
  bj::object Run(const Controls& controls, bool threaded = false) {
    Controls all = {{"DatetimeFrom", Variant(TDateTime::FromDate(2026, 3, 1))},
                    {"DateTimeTo", Variant(TDateTime::FromDate(2026, 3, 31))},
                    {"Frm_bill", Variant("10,11")}};
    for (const auto& [k, v] : controls) all[k] = v;
    return test::RunBillReport(*session_, kBillDetailsReportId, all, threaded, false);
  }
  static std::string Total(const bj::object& res, const std::string& name) { return test::TotalText(res, name); }
  static Strings Sec(const bj::object& res) {
    Strings rows;
    for (const bj::value& r : res.at("SECDATA").as_array())
      rows.push_back(test::ShortNumber(r.at("BCacheVal").to_number<double>()) + "/" +
                     test::ShortNumber(r.at("BLaterVal").to_number<double>()));
    return rows;
  }
};

TEST_F(BillDetailsReportTest, BillRowsCarryTheSumsAndCostPricesTurnIntoAdditionOrDiscount) {
  const bj::object res = Run({});
  EXPECT_EQ(test::RowTexts(res, {"Col_CT", "Col_Id", "Col_MatName", "Col_Amount", "Col_Gift", "Col_DisA", "Col_Madd",
                                 "Col_Mtax", "Col_SellPr", "Col_Tot"}),
            (Strings{
                "Col_CT=0 Col_Id=1 Col_MatName=- Col_Amount=- Col_Gift=- Col_DisA=20 Col_Madd=6 Col_Mtax=0 "
                "Col_SellPr=250 Col_Tot=230",
                "Col_CT=1 Col_Id=- Col_MatName=Pen Col_Amount=2 Col_Gift=0 Col_DisA=10 Col_Madd=6 Col_Mtax=0 "
                "Col_SellPr=100 Col_Tot=196",
                "Col_CT=1 Col_Id=- Col_MatName=Cup Col_Amount=1 Col_Gift=1 Col_DisA=10 Col_Madd=0 Col_Mtax=0 "
                "Col_SellPr=50 Col_Tot=40",
                "Col_CT=0 Col_Id=1 Col_MatName=- Col_Amount=- Col_Gift=- Col_DisA=0 Col_Madd=0 Col_Mtax=6 "
                "Col_SellPr=60 Col_Tot=60",
                "Col_CT=1 Col_Id=- Col_MatName=Pen Col_Amount=3 Col_Gift=0 Col_DisA=0 Col_Madd=0 Col_Mtax=6 "
                "Col_SellPr=20 Col_Tot=66",
                "Col_CT=0 Col_Id=2 Col_MatName=- Col_Amount=- Col_Gift=- Col_DisA=0 Col_Madd=0 Col_Mtax=0 "
                "Col_SellPr=20 Col_Tot=20",
                "Col_CT=1 Col_Id=- Col_MatName=Cup Col_Amount=1 Col_Gift=0 Col_DisA=0 Col_Madd=0 Col_Mtax=0 "
                "Col_SellPr=10 Col_Tot=10",
                "Col_CT=1 Col_Id=- Col_MatName=Cup Col_Amount=1 Col_Gift=0 Col_DisA=0 Col_Madd=0 Col_Mtax=0 "
                "Col_SellPr=10 Col_Tot=10",
            }));
  // Sales add, purchases subtract; cash and credit per bill in the bill's direction.
  EXPECT_EQ(Total(res, "total"), "190");
  EXPECT_EQ(Total(res, "vat"), "-6");
  EXPECT_EQ(Sec(res), (Strings{"-230/0", "0/60", "-20/0"}));
}

TEST_F(BillDetailsReportTest, LayoutsAndSigns) {
  const struct {
    const char* name;
    Controls controls;
    Strings want;
  } cases[] = {
      {"without bill rows every line carries the bill",
       {{"ch_GroupByBills", Variant(false)}},
       {"Col_CT=1 Col_Id=1 Col_Amount=2", "Col_CT=1 Col_Id=1 Col_Amount=1", "Col_CT=1 Col_Id=1 Col_Amount=3",
        "Col_CT=1 Col_Id=2 Col_Amount=1", "Col_CT=1 Col_Id=2 Col_Amount=1"}},
      {"bill rows only",
       {{"ch_ShowDetails", Variant(false)}},
       {"Col_CT=0 Col_Id=1 Col_Amount=-", "Col_CT=0 Col_Id=1 Col_Amount=-", "Col_CT=0 Col_Id=2 Col_Amount=-"}},
      {"no rows", {{"ch_ShowDetails", Variant(false)}, {"ch_GroupByBills", Variant(false)}}, {}},
      // Purchases negative, sales positive.
      {"purchases as negative",
       {{"ch_ShowBuyAsNeg", Variant(true)}, {"ch_GroupByBills", Variant(false)}},
       {"Col_CT=1 Col_Id=1 Col_Amount=2", "Col_CT=1 Col_Id=1 Col_Amount=1", "Col_CT=1 Col_Id=1 Col_Amount=-3",
        "Col_CT=1 Col_Id=2 Col_Amount=1", "Col_CT=1 Col_Id=2 Col_Amount=1"}},
      // Lines of one item, unit and price merge.
      {"merged lines",
       {{"Ch_GroupSn", Variant(true)}, {"ch_GroupByBills", Variant(false)}},
       {"Col_CT=1 Col_Id=1 Col_Amount=2", "Col_CT=1 Col_Id=1 Col_Amount=1", "Col_CT=1 Col_Id=1 Col_Amount=3",
        "Col_CT=1 Col_Id=2 Col_Amount=2"}},
  };
  for (const auto& c : cases) {
    const bj::object res = Run(c.controls);
    EXPECT_EQ(test::RowTexts(res, {"Col_CT", "Col_Id", "Col_Amount"}), c.want) << c.name;
    // The secondary rows and the totals do not depend on the boxes.
    EXPECT_EQ(Sec(res), (Strings{"-230/0", "0/60", "-20/0"})) << c.name;
    EXPECT_EQ(Total(res, "total"), "190") << c.name;
  }
  const bj::object neg = Run({{"ch_ShowBuyAsNeg", Variant(true)}});
  EXPECT_EQ(test::RowTexts(neg, {"Col_Mtax", "Col_Tot"})[3], "Col_Mtax=-6 Col_Tot=-60");
  EXPECT_EQ(test::RowTexts(neg, {"Col_Mtax", "Col_Tot"})[4], "Col_Mtax=-6 Col_Tot=-66");
  // Serial numbers show only on unmerged lines.
  EXPECT_EQ(test::RowTexts(Run({{"Ch_GroupSn", Variant(false)}}), {"Col_MatSn"}).back(), "Col_MatSn=S2");
  EXPECT_EQ(test::RowTexts(Run({{"Ch_GroupSn", Variant(true)}}), {"Col_MatSn"}).back(), "Col_MatSn=-");
}

TEST_F(BillDetailsReportTest, Filters) {
  const struct {
    const char* name;
    Controls controls;
    Strings want;
  } cases[] = {
      {"no bill type", {{"Frm_bill", Variant("")}}, {}},
      {"items", {{"F_MultiSelect1", Variant("2,x")}}, {"Col_Id=1 Col_MatName=Cup", "Col_Id=2 Col_MatName=Cup",
                                                        "Col_Id=2 Col_MatName=Cup"}},
      {"client", {{"Frame_Acc1", Variant(2)}}, {"Col_Id=2 Col_MatName=Cup", "Col_Id=2 Col_MatName=Cup"}},
      {"credit bills", {{"Cb_BillPayType", Variant(2)}}, {"Col_Id=1 Col_MatName=Pen"}},
      {"account without vouchers", {{"frm_acc", Variant(99)}}, {}},
      {"reference with a quote", {{"suiNumberEdit1", Variant(" x' or '1'='1 ")}}, {}},
  };
  for (const auto& c : cases) {
    Controls controls = c.controls;
    controls.emplace("ch_GroupByBills", Variant(false));
    EXPECT_EQ(test::RowTexts(Run(controls), {"Col_Id", "Col_MatName"}), c.want) << c.name;
  }
  // No bill type: the secondary rows are empty and the totals zero.
  const bj::object none = Run({{"Frm_bill", Variant("")}});
  EXPECT_TRUE(none.at("SECDATA").as_array().empty());
  EXPECT_EQ(Total(none, "total"), "0");
}

// A worker fills from its own connection's bill table with what the caller's thread took.
TEST_F(BillDetailsReportTest, OnAWorkerThreadTheRowsAreThoseOfTheCallersThread) {
  const bj::object direct = Run({});
  const bj::object threaded = Run({}, true);
  EXPECT_EQ(threaded.at("DATA"), direct.at("DATA"));
  EXPECT_EQ(threaded.at("SECDATA"), direct.at("SECDATA"));
  EXPECT_EQ(threaded.at("totals"), direct.at("totals"));
}

TEST_F(BillDetailsReportTest, ResultTableHoldsTheLinesAndTheBillTableIsDropped) {
  TBillDetailsArgs a;
  a.BillTypes = "(10)";
  auto q = session_->Connection().CreateQuery();
  GetBillDetailsReport(*q, *session_, a, {.AddResultsToTempTable = "lines_result"});
  EXPECT_EQ(test::FirstValue(session_->Connection(), "select group_concat(bill_detail_id) from lines_result"),
            "1,2,5,6");
  EXPECT_FALSE(session_->Connection().RunCommand("select count(*) from billStrlist_TEMP"));
}

// On a bill saved through the bill rules: its notes reach the bill row whole, multi-byte letters
// included, even past the form's 255 characters that an unchecked save does not hold them to.
class BillDetailsOnSavedBills : public test::BillRulesReportTest {};

TEST_F(BillDetailsOnSavedBills, BillNotesComeBackWhole) {
  const std::string notes = test::LongNotes();
  auto b = Sale(sale_type, {{1, 1, 10}});
  b->SetNotes(notes);
  ASSERT_TRUE(SaveUnchecked(*b));
  const bj::object res = test::RunBillReport(
      *session, kBillDetailsReportId,
      {{"DatetimeFrom", Variant(Now().AddDays(-1))}, {"Frm_bill", Variant(std::to_string(sale_type))}}, false, false);
  const Strings rows = test::RowTexts(res, {"Col_CT", "Col_Note"});
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), "Col_CT=0 Col_Note=" + notes);
}

}  // namespace detail_bill_details_report_test
}  // namespace quenda
