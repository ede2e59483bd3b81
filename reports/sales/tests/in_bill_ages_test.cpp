// Stock ageing by incoming bills on a small company: tea bought four times (the newest bill with
// two lines), sold once and moved between two stores; cake sold below zero.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "core/json/json_helper.h"
#include "core/types/account_exception.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/sales/tests/sales_test_util.h"
#include "reports/sales/in_bill_ages_report.h"
#include "reports/sales/sales_by_supplier_report.h"
#include "reports/sales/sales_reports.h"

namespace quenda {
namespace {

namespace bj = boost::json;
using sales_test::TotalOf;

const char* kBills = R"(
insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level) values
 (1,'Drinks',0,0);
insert into material (Material_id, Material_code, Material_aname, Material_Class_ID, per_level, mat_isfrez,
 material_uuid) values (1,'T1','Tea',1,0,'N',uuid()), (2,'C1','Cake',1,0,'N',uuid());
insert into material_class_relations (material_id, class_id) values (1,1), (2,1);
insert into units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, UT_order, UT_count, ut_def, ut_barcode, ut_uuid) values
 (11,'bag',1,1,1,2,1,'',uuid()), (12,'box',1,5,2,2,2,'',uuid()), (21,'pc',2,1,1,1,3,'',uuid());
insert into client (Client_ID, Client_Name, Client_TEL, client_uuid) values (1,'Amal','111',uuid());
insert into bill_type (BType_ID, BType_Name, BType_iO, WorkasResturn, per_level) values
 (1,'Purchase',1,'N',0), (2,'Sale',-1,'N',0), (3,'Transfer',0,'N',0);
insert into storage (Storage_ID, storage_name, Storage_father_ID, per_level, storage_uuid) values
 (1,'Main',0,0,uuid()), (2,'Cellar',0,0,uuid());
insert into bill (Bill_ID, bill_tid, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, Client_ID, per_level, total,
 bill_uuid) values
 (600,1,1,'2023-12-01',1,1,0,0,0,uuid()), (601,2,1,'2024-01-05',1,1,1,0,0,uuid()),
 (602,3,1,'2024-02-01',1,1,0,0,0,uuid()), (603,4,1,'2024-03-01',1,1,0,0,0,uuid()),
 (604,1,2,'2024-03-10',1,1,0,0,0,uuid()), (605,1,3,'2024-03-20',1,1,0,0,0,uuid()),
 (606,5,1,'2024-01-01',1,1,0,0,0,uuid()), (607,2,2,'2024-01-02',1,1,0,0,0,uuid());
insert into bill_detail (Bill_Detail_ID, Bill_ID, Process_Material_ID, Unit_ID, Amount, Mat_Gift, Price, costprice,
 per_level, Process_Id, Store_From_ID, Store_To_ID) values
 (1,600,1,11,2,0,1,1,0,0,0,1), (2,601,1,11,6,0,1,1,0,0,0,1), (3,602,1,12,5,0,10,10,0,0,0,1),
 (4,603,1,11,1,0,3,3,0,0,0,1), (5,603,1,11,2,1,3,3,0,0,0,1), (6,604,1,11,7,0,5,2,0,0,1,0),
 (7,605,1,11,4,0,0,2.5,0,0,1,2), (8,606,2,21,2,0,1,1,0,0,0,1), (9,607,2,21,5,0,2,1,0,0,1,0);
)";

using Controls = std::map<std::string, Variant>;
using Rows = std::vector<std::string>;

class InBillAges : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterSalesReports();
    StartSuite(kBills);
  }
  bj::object Run(Controls controls) {
    controls.emplace("DTo", TDateTime::FromDate(2024, 12, 31));
    controls.emplace("ch_GroupBy", "0");
    return test::RunReport(*session_, kInBillAgesReportId, controls);
  }
};

const std::initializer_list<const char*> kAgeFields = {"bill_id", "storage_name", "BillAmount", "MatAgeAmount",
                                                       "MatAgeSPrice", "MatAgePrice"};

TEST_F(InBillAges, StockHandedOutFromTheNewestLineBack) {
  // Stock 10 of tea: the newest bill's later line (2 and a gift of 1) first, then its earlier
  // line, the box of 5 (priced per bag), and 1 of the 6 bought before; the oldest bill gets none.
  // Cake stands at -3 and shows nothing.
  const bj::object res = Run({});
  EXPECT_EQ(test::RowTexts(res, kAgeFields),
            (Rows{"bill_id=603 storage_name=Main BillAmount=3 MatAgeAmount=3 MatAgeSPrice=3 MatAgePrice=9",
                  "bill_id=603 storage_name=Main BillAmount=1 MatAgeAmount=1 MatAgeSPrice=3 MatAgePrice=3",
                  "bill_id=602 storage_name=Main BillAmount=5 MatAgeAmount=5 MatAgeSPrice=2 MatAgePrice=10",
                  "bill_id=601 storage_name=Main BillAmount=6 MatAgeAmount=1 MatAgeSPrice=1 MatAgePrice=1"}));
  EXPECT_EQ(TotalOf(res, "MatAgeAmount"), "10");
  EXPECT_EQ(TotalOf(res, "MatAgePrice"), "23");
}

TEST_F(InBillAges, Variants) {
  const std::initializer_list<const char*> fields = {"bill_id", "storage_name", "BillAmount", "MatAgeAmount"};
  const struct {
    const char* name;
    Controls controls;
    Rows rows;
  } cases[] = {
      {"stock above every line credits each fully",
       {{"DTo", TDateTime::FromDate(2024, 3, 5)}},
       {"bill_id=603 storage_name=Main BillAmount=3 MatAgeAmount=3",
        "bill_id=603 storage_name=Main BillAmount=1 MatAgeAmount=1",
        "bill_id=602 storage_name=Main BillAmount=5 MatAgeAmount=5",
        "bill_id=601 storage_name=Main BillAmount=6 MatAgeAmount=6",
        "bill_id=600 storage_name=Main BillAmount=2 MatAgeAmount=2"}},
      {"a client shows its lines, the stock still goes to the newer ones first",
       {{"Frm_Client", 1}, {"DTo", TDateTime::FromDate(2024, 3, 15)}},
       {"bill_id=601 storage_name=Main BillAmount=6 MatAgeAmount=1"}},
      {"by store: the transfer out is left out, the cellar's stock comes from the transfer in",
       {{"ch_GroupBy", "0,2"}},
       {"bill_id=603 storage_name=Main BillAmount=3 MatAgeAmount=3",
        "bill_id=603 storage_name=Main BillAmount=1 MatAgeAmount=1",
        "bill_id=602 storage_name=Main BillAmount=5 MatAgeAmount=2",
        "bill_id=605 storage_name=Cellar BillAmount=4 MatAgeAmount=4"}},
      {"no bill type chosen hands out to nothing", {{"Frm_Bills", ""}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(test::RowTexts(Run(c.controls), fields), c.rows);
  }
}

TEST_F(InBillAges, OutgoingColumnsSplitEachLine) {
  TInBillAgesArgs a;
  a.Stock.To = TDateTime::FromDate(2024, 3, 15);
  a.Stock.BillTypes = "(1,2,3)";
  a.Stock.Items = "(1)";
  a.Stock.By[svItem] = true;
  a.OutColumns = true;
  a.HideZero = a.HideNegative = false;
  TQuery q(&session_->Connection());
  GetInBillAgesReport(q, *session_, a, TReportOpen{});
  // Stock 10 of 17 bought: 7 went out, all from the two oldest lines, valued at the sale's
  // average cost (2 a bag) and costed at each line's price.
  Rows rows;
  for (; !q.Eof(); q.Next())
    rows.push_back(q.FieldByName("bill_id").AsString() + " in=" + q.FieldByName("MatAgeAmount").AsString() +
                   " out=" + q.FieldByName("MatOutAmount").AsString() + " outval=" +
                   q.FieldByName("MatOutPrice").AsString() + " cost=" + q.FieldByName("MatOutCost").AsString());
  EXPECT_EQ(rows, (Rows{"603 in=3 out=0 outval=0 cost=0", "603 in=1 out=0 outval=0 cost=0", "602 in=5 out=0 outval=0 cost=0",
                        "601 in=1 out=5 outval=10 cost=5", "600 in=0 out=2 outval=4 cost=2"}));
}

TEST_F(InBillAges, SupplierProfitSumsTheClientsLines) {
  // Client 1 bought in bill 601: 6 in, 1 still in stock, 5 gone at the sale's cost of 2 against
  // 1 paid. Tea first moved on 2023-12-01, 106 days to the date.
  const std::initializer_list<const char*> fields = {"bill_id",     "Mat_NAme",  "MatInAmount", "MatOutAmount",
                                                     "MatAmount",   "MatInPrice", "MatOutPrice", "Matprofit",
                                                     "MatSprofit",  "MatAgePrice", "Mat_required"};
  const Controls base = {{"Frm_Client", 1}, {"DTo", TDateTime::FromDate(2024, 3, 15)}, {"ch_GroupBy", "0,1"}};
  Controls days = base;
  days["EDT_dAYES"] = 212;
  const bj::object res = test::RunReport(*session_, kSalesBySupplierReportId, days);
  EXPECT_EQ(test::RowTexts(res, fields),
            (Rows{"bill_id=601 Mat_NAme=Tea MatInAmount=6 MatOutAmount=5 MatAmount=1 MatInPrice=6 MatOutPrice=10 "
                  "Matprofit=5 MatSprofit=1 MatAgePrice=1 Mat_required=9"}));
  EXPECT_EQ(TotalOf(res, "MatAmount"), "1");
  EXPECT_EQ(TotalOf(res, "clientBalance"), "0");
  EXPECT_EQ(TotalOf(res, "MaturityValue"), "-1");
  // Without days to cover, nothing is required.
  EXPECT_EQ(test::RowTexts(test::RunReport(*session_, kSalesBySupplierReportId, base), {"Mat_required"}),
            (Rows{"Mat_required=0"}));
}

TEST_F(InBillAges, SupplierReportNeedsAClientOrASupplier) {
  TJsonHelper json;
  auto q = session_->Connection().CreateQuery();
  TReportRun run(*q, *session_, json);
  try {
    DoSalesBySupplierReport(run);
    ADD_FAILURE() << "no refusal";
  } catch (const EAccountException& e) {
    EXPECT_EQ(e.ErrCode(), 1800);
  }
}

}  // namespace
}  // namespace quenda
