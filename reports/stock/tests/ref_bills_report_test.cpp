// The follow-up documents report on a small company: an order is delivered twice and one
// delivery is invoiced; another order waits; a quote has passed its validity; an order was
// cancelled (status 2). Type 2's reference list "11" must not make it the follow-up of type 1,
// and type 4's list is written with quotes.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "core/types/term_text.h"
#include "reports/framework/report.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/stock/ref_bills_report.h"
#include "reports/stock/stock_reports.h"

namespace quenda {
namespace {

namespace bj = boost::json;

const char* kRefBillsCompany = R"(
insert into storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) values
 (1,'Main',0,0,uuid());
insert into material (Material_id, Material_code, Material_aname, Material_Class_ID, per_level, mat_isfrez,
 material_uuid) values (1,'R1','Rice',0,0,'N',uuid());
insert into bill_type (BType_ID, BType_Name, BType_iO, WorkasResturn, per_level, btype_refbills,
 BType_refOrginvalidationDays) values
 (1,'Order',0,'N',0,'',0), (2,'Sale',-1,'N',0,'11',0), (3,'Delivery',-1,'N',0,'1',0),
 (4,'Invoice',0,'N',0,'"3"',0), (11,'Quote',0,'N',0,'',10);
insert into bill (Bill_ID, bill_tid, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, Client_ID, Pay_Type, per_level,
 bill_brid, bill_status, bill_uuid) values
 (201,1,1,'2024-01-05',1,1,7,'Y',0,0,1,uuid()), (202,2,3,'2024-01-06',1,1,7,'Y',0,0,1,uuid()),
 (203,3,4,'2024-01-07',1,1,7,'Y',0,0,0,uuid()), (210,10,3,'2024-01-08',1,1,7,'Y',0,0,0,uuid()),
 (204,4,1,'2024-01-10',1,1,0,'Y',0,0,0,uuid()), (205,5,11,'2024-01-02',1,1,0,'Y',0,0,0,uuid()),
 (206,6,1,'2024-01-12',1,1,0,'Y',0,0,2,uuid());
insert into bill_references (billref_orginbillid, billref_subbillid) values (201,202), (202,203), (201,210);
insert into bill_detail (Bill_ID, Process_Material_ID, Unit_ID, Amount, Mat_Gift, Price, Store_From_ID, Store_To_ID,
 per_level, Process_Id) values (204,1,0,1,0,1,1,0,0,0);
)";

using Controls = std::map<std::string, Variant>;
using Rows = std::vector<std::string>;

class RefBills : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterStockReports();
    StartSuite(kRefBillsCompany);
  }
  Rows Run(Controls controls, std::initializer_list<const char*> fields) {
    controls.emplace("DatetimeFrom", Variant(TDateTime::FromDate(2024, 1, 1)));
    controls.emplace("DateTimeTo", Variant(TDateTime::FromDate(2024, 12, 31)));
    return test::RowTexts(test::RunReport(*session_, kRefBillsReportId, controls), fields);
  }
};

TEST_F(RefBills, EachRootFollowsItsChainsLevelByLevel) {
  const Rows rows = Run({}, {"bill_tid", "RefStat", "BType_Name1", "bill_tid1", "RefStat1", "BType_Name2",
                             "bill_tid2", "RefStat2", "RowStat"});
  EXPECT_EQ(rows, (Rows{
      // expired quote: awaits a sale
      "bill_tid=5 RefStat=4 BType_Name1=Sale bill_tid1= RefStat1=5 BType_Name2= bill_tid2= RefStat2=5 "
      "RowStat=4",
      // delivered and invoiced: every level completed
      "bill_tid=1 RefStat=2 BType_Name1=Delivery bill_tid1=2 RefStat1=2 BType_Name2=Invoice bill_tid2=3 RefStat2=2 "
      "RowStat=2",
      // second delivery still open and awaiting its invoice
      "bill_tid=1 RefStat=2 BType_Name1=Delivery bill_tid1=10 RefStat1=1 BType_Name2=Invoice bill_tid2= "
      "RefStat2=5 RowStat=1",
      "bill_tid=4 RefStat=1 BType_Name1=Delivery bill_tid1= RefStat1=5 BType_Name2=Invoice bill_tid2= "
      "RefStat2=5 RowStat=1",
      "bill_tid=6 RefStat=3 BType_Name1=Delivery bill_tid1= RefStat1=5 BType_Name2=Invoice bill_tid2= "
      "RefStat2=5 RowStat=3",
  }));
}

TEST_F(RefBills, BillNumberColumnsAreWide) {
  const boost::json::object res = test::RunReport(*session_, kRefBillsReportId, {});
  for (const char* f : {"bill_tid", "bill_tid1", "bill_tid2"}) EXPECT_EQ(test::ColumnMember(res, f, "minwidth"), "200") << f;
  EXPECT_EQ(test::ColumnMember(res, "BType_Name1", "minwidth"), "80");
}

TEST_F(RefBills, CaptionsFollowTheStates) {
  const Rows rows = Run({}, {"RowStatCap", "RefStatCap", "RefStatCap1", "RefStatCap2"});
  const std::string expired = TermText(3135), done = TermText(6471), open = TermText(8349), other = TermText(6385);
  ASSERT_NE(expired, done);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], "RowStatCap=" + expired + " RefStatCap=" + expired + " RefStatCap1= RefStatCap2=");
  EXPECT_EQ(rows[1], "RowStatCap=" + done + " RefStatCap=" + done + " RefStatCap1=" + done + " RefStatCap2=" + done);
  EXPECT_EQ(rows[2], "RowStatCap=" + open + " RefStatCap=" + done + " RefStatCap1=" + open + " RefStatCap2=");
  EXPECT_EQ(rows[4], "RowStatCap=" + other + " RefStatCap=" + other + " RefStatCap1= RefStatCap2=");
}

TEST_F(RefBills, Filters) {
  const struct {
    const char* name;
    Controls controls;
    Rows want;
  } cases[] = {
      {"open rows", {{"Cb_RefType", Variant(1)}}, {"bill_tid=1 bill_tid1=10", "bill_tid=4 bill_tid1="}},
      {"completed rows", {{"Cb_RefType", Variant(2)}}, {"bill_tid=1 bill_tid1=2"}},
      {"expired rows", {{"Cb_RefType", Variant(4)}}, {"bill_tid=5 bill_tid1="}},
      {"root types", {{"Frm_bill", Variant("11")}}, {"bill_tid=5 bill_tid1="}},
      {"no root type", {{"Frm_bill", Variant("")}}, {}},
      {"client", {{"Frame_Acc1", Variant(7)}}, {"bill_tid=1 bill_tid1=2", "bill_tid=1 bill_tid1=10"}},
      {"bill number", {{"suiNumberEdit2", Variant(6)}}, {"bill_tid=6 bill_tid1="}},
      {"store", {{"Frm_Stor", Variant(1)}}, {"bill_tid=4 bill_tid1="}},
      {"target store", {{"frm_toStor", Variant(1)}}, {}},
      {"note is data", {{"EAcc_Notes", Variant("x' or '1'='1")}}, {}},
      {"dates", {{"DatetimeFrom", Variant(TDateTime::FromDate(2024, 1, 9))}},
       {"bill_tid=4 bill_tid1=", "bill_tid=6 bill_tid1="}},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.controls, {"bill_tid", "bill_tid1"}), c.want) << c.name;
}

// A level whose type is not among the follow-up types shows no type and no longer keeps its row open.
TEST_F(RefBills, FollowUpTypesLimitTheLevels) {
  EXPECT_EQ(Run({{"Frm_RefbillTypes", Variant("3")}, {"Frm_bill", Variant("1")}},
                {"bill_tid", "BType_Name1", "BType_Name2", "RowStat"}),
            (Rows{"bill_tid=1 BType_Name1=Delivery BType_Name2= RowStat=2",
                  "bill_tid=1 BType_Name1=Delivery BType_Name2= RowStat=1",
                  "bill_tid=4 BType_Name1=Delivery BType_Name2= RowStat=1",
                  "bill_tid=6 BType_Name1=Delivery BType_Name2= RowStat=3"}));
}

// Result-table mode: the rows land in the named table and the work tables are gone after the script.
TEST_F(RefBills, FillsAResultTable) {
  TBC_Report report(*session_, kRefBillsReportId);
  report.get_param_search(false, true, false);
  report.json.SetControlValue("DatetimeFrom", Variant(TDateTime::FromDate(2024, 1, 1)));
  report.json.SetControlValue("Frm_Stor", Variant(1));
  report.AddResultsToTempTable = "ref_bill_rows";
  auto q = session_->Connection().CreateQuery();
  ASSERT_NO_THROW(report.DoSearch(*q, nullptr, nullptr, nullptr, nullptr, nullptr, false, true));
  Tconnection& conn = session_->Connection();
  EXPECT_EQ(test::FirstValue(conn, "select group_concat(bill_tid) from ref_bill_rows"), "4");
  EXPECT_THROW(conn.RunSelect("select count(*) from bill_type_TEMP", Variant(0)), std::exception);
  EXPECT_THROW(conn.RunSelect("select count(*) from billStrlist_TEMP", Variant(0)), std::exception);
}

}  // namespace
}  // namespace quenda
