// The restaurant sales summary on a small company: finished, returned, delivered and open-table
// bills, payments in two currencies, a deleted line in the restaurant log.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "core/db/connection.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/json/json_helper.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/pos/pos_reports.h"

namespace quenda {
namespace detail_restaurant_sales_test {

using Controls = std::map<std::string, Variant>;
using Rows = std::vector<std::string>;

// Today: 601 table bill (cash, closed after 40 minutes, no payment rows), 602 delivery (credit,
// in dollars at 0.5, paid 8 and 2 by card), 603 sale return (cash), 604 table still open, 605 a
// purchase (not a sales type). One line deleted today, one yesterday.
const char kRows[] = R"(
update currency set Cur_Name='Dinar' where cur_id=1;
insert into currency (Cur_id, Cur_Name, Cur_Code, Cur_Equal, IsBasic, cur_uuid) values (2,'Dollar','USD',0.5,'N',uuid());
insert into paytype (pt_id, pt_name, pt_isactive) values (2,'Card','Y');
insert into user_permissions (User_Permissions_ID, Name, User_Name, per_level, Permision) values
 (3,'Boss','boss',0,repeat('1',1024)), (4,'Clerk','clerk',0,repeat('1',1024));
insert into storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) values (1,'Main',0,0,uuid());
insert into section (Sec_ID, Sec_Name) values (1,'Hall');
insert into tb (TB_ID, TB_Code, TB_SecID) values (1,'12',1), (2,'7',1);
insert into garcon (garcon_ID, garcon_Name) values (1,'Sami');
insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Code, Material_Class_Father, per_level)
 values (1,'Drinks','01',0,0);
insert into material (Material_id, Material_code, Material_aname, Material_Class_ID, per_level, mat_isfrez, material_uuid)
 values (1,'T1','Tea',1,0,'N',uuid());
insert into units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, UT_order, UT_count, ut_def, ut_barcode, ut_uuid) values
 (11,'cup',1,1,1,1,1,'',uuid());
insert into bill_type (BType_ID, BType_Name, BType_iO, WorkasResturn, per_level) values
 (2,'Sale',-1,'N',0), (4,'Sale return',1,'Y',0), (1,'Purchase',1,'N',0);
insert into pos_bill (Bill_ID, bill_tid, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, Pay_Type, per_level, tb_id,
 Operation_Kind, User_ID, total, bill_disc, bill_vatval, bill_brid, bill_uuid, Create_Time) values
 (601,1,2,curdate(),1,1,'Y',0,1,1,3,30,3,1,0,'b601','10:05:00'),
 (602,2,2,curdate(),2,0.5,'N',0,0,2,4,20,0,0,0,'b602','12:00:00'),
 (603,3,4,curdate(),1,1,'Y',0,0,0,3,5,0,0,0,'b603','13:00:00'),
 (604,4,2,curdate(),1,1,'Y',0,2,1,3,12,0,0,0,'b604','14:30:00'),
 (605,5,1,curdate(),1,1,'Y',0,0,0,3,100,0,0,0,'b605','15:00:00');
insert into pos_add_tb (Bill_id, garcon_id, tb_opendt, tb_Closedt, Person_num, bill_taxVal, section_taxval) values
 (601,1,concat(curdate(),' 10:00:00'),concat(curdate(),' 10:40:00'),2,0.5,0),
 (604,1,concat(curdate(),' 14:00:00'),null,3,0,0);
insert into pos_bill_paymentsdet (bp_bill_id, bp_type, bp_val, bp_curid, bp_cur_equal) values (602,2,8,1,1),
 (602,2,2,1,1);
insert into pos_bill_detail (Bill_Detail_ID, Bill_ID, Process_Material_ID, Unit_ID, Amount, Mat_Gift, Price, per_level,
 Process_Id, Store_From_ID, Store_To_ID, Bill_CreateTime) values
 (1,601,1,11,2,1,10,0,0,1,0,concat(curdate(),' 10:05:00')),
 (2,602,1,11,1,0,20,0,0,1,0,concat(curdate(),' 12:00:00')),
 (3,603,1,11,1,0,5,0,0,0,1,concat(curdate(),' 13:00:00')),
 (4,604,1,11,1,0,12,0,0,1,0,concat(curdate(),' 14:30:00')),
 (5,605,1,11,10,0,10,0,0,0,1,concat(curdate(),' 15:00:00'));
insert into res_activitylog (rml_recordtype, rml_bill_uuid, rml_tbid, rml_oldval, rml_Qnt, rml_datetime) values
 (4,'b601',1,4,2,concat(curdate(),' 10:10:00')), (4,'b601',1,50,1,concat(curdate() - interval 1 day,' 10:10:00'));
)";

class RestaurantSalesTest : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    StartSuite(kRows);
    RegisterPosReports();
  }
  // "id note" per row; list rows (pay types, users, waiters, classes) also show their caption.
  Rows Summary(const Controls& c) {
    Rows rows;
    for (const std::string& r :
         test::RowTexts(test::RunReport(*session_, kRestaurantSalesReportId, c), {"RowType_ID", "col_operation", "col_note"})) {
      const size_t op = r.find(" col_operation="), note = r.find(" col_note=");
      const std::string id = r.substr(11, op - 11);
      const bool list = id == "14" || id == "16" || id == "18" || id == "20";
      rows.push_back(id + (list ? " " + r.substr(op + 15, note - op - 15) : "") + " " + r.substr(note + 10));
    }
    return rows;
  }
  std::string Today() { return test::FirstValue(session_->Connection(), "select curdate()"); }
};

TEST_F(RestaurantSalesTest, SummarisesTheDaysBillsInOrder) {
  const std::string day = Today();
  const Rows got = Summary({});
  const Rows want = {
      "1 " + day + " 10:05:00", "2 " + day + " 14:30:00", "0 ",
      // cash: 601 and the return; credit: the delivery at 20 dollars = 10
      "3 2", "4 25", "38 1", "39 -5", "5 1", "6 10", "7 3", "8 35", "0 ",
      "9 8",   // today's deleted line: 2 at 4
      "10 10",  // the free cup of 601
      "0 ", "11 ", "12 30", "12 -5", "12 10", "0 ", "13 ",
      "14 Cash 25.00 Dinar", "14 Card 10.00 Dinar", "0 ", "15 ", "16 Boss 25", "16 Clerk 10",
      "0 ", "17 ", "18 Sami 30", "0 ", "19 ", "20 Drinks 25",
      "0 ", "21 1", "22 0.5", "25 3",
      "0 ", "26 ", "27 1", "28 12", "29 42", "0 ",
      "30 4", "31 11.67", "32 1", "33 1", "-", "35 " + day + " 10:00:00", "37 " + day + " 10:40:00"};
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i)
    if (want[i] != "-") EXPECT_EQ(got[i], want[i]) << "row " << i;
  EXPECT_TRUE(got[want.size() - 3].starts_with("34 40")) << got[want.size() - 3];
}

TEST_F(RestaurantSalesTest, FiltersNarrowTheBills) {
  // No bill type: only the rows that need no bill are left, and no deleted value.
  EXPECT_EQ(Summary({{"Frm_Bills", Variant("")}}),
            (Rows{"1 ", "2 ", "0 ", "3 ", "4 ", "38 ", "39 ", "5 ", "6 ", "7 ", "8 ", "0 ", "9 0", "10 0", "0 ", "11 ",
                  "0 ", "13 ", "0 ", "15 ", "0 ", "19 ", "0 ", "30 ", "31 ", "32 0", "34 ", "35 ", "37 "}));
  // Pay method 1 keeps the cash bills without payment rows; the card-paid delivery goes.
  const Rows cash = Summary({{"cb_PayMethod", Variant(1)}});
  EXPECT_EQ(cash[3], "3 2");
  EXPECT_EQ(cash[9], "7 2");
  // Two card rows of one bill still count one bill.
  EXPECT_EQ(Summary({{"cb_PayMethod", Variant(2)}})[9], "7 1");
  // Operation kind 2 (delivery) and user 4 both leave the delivery alone.
  EXPECT_EQ(Summary({{"cb_ordertype", Variant(2)}})[9], "7 1");
  EXPECT_EQ(Summary({{"frm_users", Variant(4)}})[10], "8 10");
  // In dollars the credit bill counts its own 20 (the cash figures at the dollar's rate 0.5).
  EXPECT_EQ(Summary({{"Frm_Currency", Variant(2)}})[8], "6 20");
}

TEST_F(RestaurantSalesTest, RowsIntoAResultTable) {
  TJsonHelper form;
  GetRestaurantSallesRepReportParamSearch(*session_, form);
  auto q = session_->Connection().CreateQuery();
  TReportRun run(*q, *session_, form);
  bool called = false;
  run.Open.AAfterExecutePro = [&](TQuery&, const std::string&) { called = true; };
  run.Open.AddResultsToTempTable = "rest_out";
  DoRestaurantSallesRepReport(run);
  Tconnection& conn = session_->Connection();
  EXPECT_FALSE(called);
  EXPECT_EQ(test::FirstValue(conn, "select col_note from rest_out where RowType_ID=8"), "35");
  // The work tables and the summary table were dropped by the script's last line.
  for (const char* table : {"billList_TEMP", "CloseTb_TEMP", "BillPayes_TEMP", "RestSalesRep_TEMP"})
    EXPECT_THROW(conn.RunSelect(std::string("select count(*) from ") + table), EDatabaseError) << table;
}

}  // namespace detail_restaurant_sales_test
}  // namespace quenda
