// The restaurant table reports on a small company: table events of the restaurant log (tables
// added, temporary tables added and deleted) and the bills served at tables.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/json/json_control.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "reports/framework/report.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/pos/pos_reports.h"

namespace quenda {
namespace detail_restaurant_tables_test {

using Controls = std::map<std::string, Variant>;
using Rows = std::vector<std::string>;

// Tables 2, 3 and 4 are temporary: 2 added today and deleted, 3 added three days ago, 4 has no
// add row. Bills 501 (closed after 30 seconds) and 502 (still open) were served at table 1, 503
// (cash, no discount) at table 2.
const char kRows[] = R"(
insert into user_permissions (User_Permissions_ID, Name, User_Name, per_level, Permision) values
 (3,'Boss','boss',0,repeat('1',1024)), (4,'Clerk','clerk',0,repeat('1',1024));
insert into section (Sec_ID, Sec_Name) values (1,'Garden'), (2,'Hall');
insert into tb (TB_ID, TB_Code, TB_SecID, Tb_Temp) values (1,'12',1,0), (2,'7',2,1), (3,'8',2,1), (4,'9',1,1);
insert into garcon (garcon_ID, garcon_Name) values (1,'Sami'), (2,'Rami');
insert into res_activitylog (rml_recordtype, rml_tbid, rml_garsonid, rml_userid, rml_adminid, rml_datetime, rml_pcname)
 values (10,2,1,3,4,concat(curdate(),' 10:00:00'),'PC1'),
 (11,2,2,4,0,concat(curdate(),' 11:00:00'),'PC2'),
 (10,3,2,4,0,concat(curdate() - interval 3 day,' 09:00:00'),'PC2'),
 (10,1,1,3,0,concat(curdate(),' 08:00:00'),'PC1'),
 (4,1,1,3,0,concat(curdate(),' 08:30:00'),'PC1');
insert into material (Material_id, Material_code, Material_aname, Material_Class_ID, per_level, mat_isfrez,
 material_uuid) values (1,'T1','Tea',1,0,'N',uuid()), (2,'C1','Cake',2,0,'N',uuid());
insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level) values
 (1,'Drinks',0,0), (2,'Sweets',0,0);
insert into material_class_relations (material_id, class_id) values (1,1), (2,2);
insert into units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, UT_order, UT_count, ut_def, ut_barcode, ut_uuid) values
 (11,'cup',1,1,1,2,1,'',uuid()), (12,'pot',1,4,2,2,2,'',uuid()), (21,'pc',2,1,1,1,3,'',uuid());
insert into bill_type (BType_ID, BType_Name, BType_iO, WorkasResturn, per_level) values
 (2,'Sale',-1,'N',0), (4,'Sale return',1,'Y',0);
insert into client (Client_ID, Client_Name, Client_TEL, client_uuid) values (1,'Amal','111',uuid());
insert into pos_bill (Bill_ID, bill_tid, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, Client_ID, Pay_Type, per_level,
 tb_id, total, bill_vatval, bill_brid, bill_uuid, User_ID) values
 (501,12,2,curdate(),1,1,1,'N',0,1,25,1.5,0,uuid(),3),
 (502,13,2,curdate(),1,1,0,'Y',0,1,8,0,0,uuid(),4),
 (503,14,2,curdate(),1,1,0,'Y',0,2,10,0,0,uuid(),3);
insert into pos_add_tb (Bill_id, garcon_id, tb_opendt, tb_Closedt, discount_val, bill_taxVal) values
 (501,1,concat(curdate(),' 10:00:00'),concat(curdate(),' 10:00:30'),10,0.5),
 (502,2,now() - interval 90 second,null,0,0),
 (503,2,concat(curdate(),' 21:00:00'),concat(curdate(),' 22:00:00'),0,0);
insert into pos_bill_detail (Bill_Detail_ID, Bill_ID, Process_Material_ID, Unit_ID, Amount, Mat_Gift, Price, per_level,
 Process_Id) values
 (1,501,1,11,2,1,5,0,0), (2,501,2,21,1,0,10,0,0), (3,502,1,12,1,0,8,0,0), (4,503,2,21,1,0,10,0,0);
)";

class RestaurantTablesTest : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    StartSuite(kRows);
    RegisterPosReports();
  }
  // The time controls of these forms start unticked: a test that sets one ticks it.
  Rows Report(int repid, const Controls& c, std::initializer_list<const char*> fields) {
    TBC_Report report(*session_, repid);
    report.get_param_search(false, true, false);
    for (const auto& [k, v] : c) {
      report.json.SetControlValue(k, v);
      if (k.starts_with("Dtp_")) report.json.GetControl(k)->SetBoolVal(true);
    }
    boost::json::object res;
    auto q = session_->Connection().CreateQuery();
    report.DoSearch(*q, &res, nullptr, nullptr, nullptr, nullptr, false, true);
    return test::RowTexts(res, fields);
  }
};

TEST_F(RestaurantTablesTest, AddedTablesFollowTheAddRowsFilters) {
  const Variant today(Today());
  const Variant tenDaysAgo(Today().AddDays(-10));
  struct Case {
    const char* what;
    Controls controls;
    Rows want;
  } cases[] = {
      {"every add row", {{"DTP_From", tenDaysAgo}}, {"tb_code=7 User=Boss admin=Clerk", "tb_code=8 User=Clerk admin=", "tb_code=12 User=Boss admin="}},
      {"from today", {{"DTP_From", today}}, {"tb_code=7 User=Boss admin=Clerk", "tb_code=12 User=Boss admin="}},
      {"table 8 (a quoted code)", {{"Edt_Tbid", Variant(8)}}, {"tb_code=8 User=Clerk admin="}},
      {"user", {{"frm_users", Variant(4)}}, {"tb_code=8 User=Clerk admin="}},
      {"administrator", {{"frm_admin", Variant(4)}}, {"tb_code=7 User=Boss admin=Clerk"}},
      {"waiter of the add row", {{"frm_garson", Variant(2)}}, {"tb_code=8 User=Clerk admin="}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Report(kResAddTablesReportId, c.controls, {"tb_code", "User", "admin"}), c.want) << c.what;
}

TEST_F(RestaurantTablesTest, TemporaryTablesShowAddAndDeleteRowsAndTheirBills) {
  const auto fields = {"tb_code", "Sec_Name", "garcon_Name", "pcname", "BillCount", "closegarcon_Name", "closeUser",
                       "closepcname"};
  EXPECT_EQ(Report(kResDeleteTablesReportId, {{"DTP_From", Variant(Today().AddDays(-10))}}, fields),
            (Rows{"tb_code=8 Sec_Name=Hall garcon_Name=Rami pcname=PC2 BillCount=0 closegarcon_Name= closeUser= "
                  "closepcname=",
                  "tb_code=7 Sec_Name=Hall garcon_Name=Sami pcname=PC1 BillCount=1 closegarcon_Name=Rami "
                  "closeUser=clerk closepcname=PC2"}));
  // Without date bounds the table that has no add row shows too.
  const Variant none{TDateTime()};
  EXPECT_EQ(Report(kResDeleteTablesReportId, {{"DTP_From", none}, {"DTP_To", none}}, {"tb_code"}),
            (Rows{"tb_code=9", "tb_code=8", "tb_code=7"}));
  EXPECT_EQ(Report(kResDeleteTablesReportId, {{"DTP_From", Variant(Today())}}, {"tb_code"}), (Rows{"tb_code=7"}));
}

TEST_F(RestaurantTablesTest, TableBillsConvertSumAndFilterLines) {
  const std::string minutes = " " + TermText(759);
  const auto fields = {"bill_id", "tb_code", "total", "gift", "bill_disc", "BillVat", "BillTax", "Use_Time"};
  const Rows all = Report(kTableBillsReportId, {}, fields);
  ASSERT_EQ(all.size(), 3u);
  // 30 seconds of use count as one minute; 20 of line value less 10 %; one free cup at 5.
  EXPECT_EQ(all[0], "bill_id=501 tb_code=12 total=25 gift=5 bill_disc=2 BillVat=1.5 BillTax=0.5 Use_Time=1" + minutes);
  // An open table counts up to now.
  EXPECT_EQ(all[1], "bill_id=502 tb_code=12 total=8 gift=0 bill_disc=0 BillVat=0 BillTax=0 Use_Time=2" + minutes);

  const auto at = [](int h, int m) { return Variant(TDateTime(double(h * 60 + m) / (24 * 60))); };
  struct Case {
    const char* what;
    Controls controls;
    Rows want;
  } cases[] = {
      {"lines with a gift", {{"Cb_Gift", Variant(1)}}, {"bill_id=501 gift=5 bill_disc=1"}},
      {"without discount", {{"Cb_Discount", Variant(2)}}, {"bill_id=502 gift=0 bill_disc=0", "bill_id=503 gift=0 bill_disc=0"}},
      {"cash", {{"Cb_BillPayType", Variant(1)}}, {"bill_id=502 gift=0 bill_disc=0", "bill_id=503 gift=0 bill_disc=0"}},
      {"table opened 20:00 to 23:00", {{"Dtp_FrmTme", at(20, 0)}, {"Dtp_Totime", at(23, 0)}}, {"bill_id=503 gift=0 bill_disc=0"}},
      {"bill numbers 12 to 13", {{"edt_FrmBillTid", Variant(12)}, {"edt_ToBillTid", Variant(13)}},
       {"bill_id=501 gift=5 bill_disc=2", "bill_id=502 gift=0 bill_disc=0"}},
      {"item class", {{"F_Class", Variant(2)}}, {"bill_id=501 gift=0 bill_disc=1", "bill_id=503 gift=0 bill_disc=0"}},
      {"waiter", {{"frm_garson", Variant(1)}}, {"bill_id=501 gift=5 bill_disc=2"}},
      {"table code", {{"Edt_Tbid", Variant(7)}}, {"bill_id=503 gift=0 bill_disc=0"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Report(kTableBillsReportId, c.controls, {"bill_id", "gift", "bill_disc"}), c.want) << c.what;
}

}  // namespace detail_restaurant_tables_test
}  // namespace quenda
