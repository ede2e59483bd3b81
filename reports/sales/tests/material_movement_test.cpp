// The item movement card on a small company: tea bought, sold and moved between two stores, with
// one purchase before the period and one sale that names no store; cake bought and sold with a
// gift.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "bills/rules/tests/rules_fixture.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "masterdata/items/material.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/sales/tests/sales_test_util.h"
#include "reports/sales/material_movement_report.h"
#include "reports/sales/sales_reports.h"
#include "session/base/options.h"

namespace quenda {
namespace {

namespace bj = boost::json;
using sales_test::TotalOf;

const char* kMovements = R"(
insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level) values
 (1,'Drinks',0,0);
insert into material (Material_id, Material_code, Material_aname, Material_Class_ID, per_level, mat_isfrez,
 material_uuid) values (1,'T1','Tea',1,0,'N',uuid()), (2,'C1','Cake',1,0,'N',uuid());
insert into material_class_relations (material_id, class_id) values (1,1), (2,1);
insert into units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, UT_order, UT_count, ut_def, ut_barcode, ut_uuid) values
 (11,'bag',1,1,1,1,3,'',uuid()), (21,'pc',2,1,1,1,3,'',uuid());
insert into bill_type (BType_ID, BType_Name, BType_iO, WorkasResturn, per_level) values
 (1,'Purchase',1,'N',0), (2,'Sale',-1,'N',0), (3,'Transfer',0,'N',0);
insert into storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) values
 (1,'Main',0,0,uuid()), (2,'Cellar',0,0,uuid());
insert into bill (Bill_ID, bill_tid, Bill_Type_ID, Movement_Date, cur_id, Cur_Equal, Client_ID, per_level, total,
 bill_uuid) values
 (500,1,1,'2023-12-20',1,1,0,0,0,uuid()), (501,2,1,'2024-01-10',1,1,0,0,0,uuid()),
 (502,1,2,'2024-02-01',1,1,0,0,0,uuid()), (503,3,1,'2024-03-01',1,1,0,0,0,uuid()),
 (504,1,3,'2024-03-05',1,1,0,0,0,uuid()), (505,4,1,'2024-02-15',1,1,0,0,0,uuid()),
 (506,2,2,'2024-03-10',1,1,0,0,0,uuid()), (507,3,2,'2024-04-01',1,1,0,0,0,uuid());
insert into bill_detail (Bill_ID, Process_Material_ID, Unit_ID, Amount, Mat_Gift, Price, costprice, per_level,
 Process_Id, Store_From_ID, Store_To_ID, Acc_Notes) values
 (500,1,11,7,0,2,2,0,0,0,1,''), (501,1,11,10,0,2,2,0,0,0,1,''), (502,1,11,4,0,5,2,0,0,1,0,'to Amal'),
 (503,1,11,5,0,3,3,0,0,0,1,''), (504,1,11,3,0,0,2,0,0,1,2,''), (505,2,21,7,0,1,1,0,0,0,1,''),
 (506,2,21,2,1,4,1,0,0,1,0,'fair'), (507,1,11,1,0,5,2,0,0,0,0,'');
)";

using Controls = std::map<std::string, Variant>;
using Rows = std::vector<std::string>;

class MaterialMovement : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterSalesReports();
    StartSuite(kMovements);
  }
  bj::object Run(Controls controls) {
    controls.emplace("DTP_From", TDateTime::FromDate(2024, 1, 1));
    controls.emplace("DTP_To", TDateTime::FromDate(2024, 12, 31));
    controls.emplace("frm_period", 9);
    controls.emplace("CB_Ut", 1);
    return test::RunReport(*session_, kMaterialMovementReportId, controls);
  }
};

const std::initializer_list<const char*> kCard = {"Bill_id", "Material_aname", "changedid", "InAmount", "OutAmount",
                                                  "balance"};

TEST_F(MaterialMovement, RunningBalancePerItem) {
  const bj::object res = Run({});
  // The transfer leaves the main store and enters the cellar: the tea's balance dips and returns.
  EXPECT_EQ(test::RowTexts(res, kCard),
            (Rows{"Bill_id=501 Material_aname=Tea changedid=1 InAmount=10 OutAmount=0 balance=10",
                  "Bill_id=502 Material_aname=Tea changedid=1 InAmount=0 OutAmount=4 balance=6",
                  "Bill_id=503 Material_aname=Tea changedid=1 InAmount=5 OutAmount=0 balance=11",
                  "Bill_id=504 Material_aname=Tea changedid=1 InAmount=0 OutAmount=3 balance=8",
                  "Bill_id=504 Material_aname=Tea changedid=1 InAmount=3 OutAmount=0 balance=11",
                  "Bill_id=505 Material_aname=Cake changedid=2 InAmount=7 OutAmount=0 balance=7",
                  "Bill_id=506 Material_aname=Cake changedid=2 InAmount=0 OutAmount=3 balance=4"}));
  EXPECT_EQ(TotalOf(res, "InAmount"), "25");
  EXPECT_EQ(TotalOf(res, "OutAmount"), "10");
  // The closing balances of both items, not the sum of every row's balance.
  EXPECT_EQ(TotalOf(res, "balance"), "15");
}

TEST_F(MaterialMovement, StoresKeptApartStartTheirOwnBalance) {
  session_->Options().SeperateMatCostForStor = true;
  const bj::object res = Run({});
  EXPECT_EQ(test::RowTexts(res, {"Bill_id", "Storage_Name", "changedid", "balance"}),
            (Rows{"Bill_id=501 Storage_Name=Main changedid=1 balance=10", "Bill_id=502 Storage_Name=Main changedid=1 balance=6",
                  "Bill_id=503 Storage_Name=Main changedid=1 balance=11", "Bill_id=504 Storage_Name=Main changedid=1 balance=8",
                  "Bill_id=504 Storage_Name=Cellar changedid=2 balance=3", "Bill_id=505 Storage_Name=Main changedid=3 balance=7",
                  "Bill_id=506 Storage_Name=Main changedid=3 balance=4"}));
  EXPECT_EQ(TotalOf(res, "balance"), "15");
}

TEST_F(MaterialMovement, OpeningBalanceRowCarriesOnlyItemAndQuantities) {
  const bj::object res = Run({{"Ch_showPastBal", true}, {"F_MultiSelect1", "1"}});
  const bj::array& data = res.at("DATA").as_array();
  ASSERT_EQ(data.size(), 6u);
  const bj::object& opening = data[0].as_object();
  EXPECT_EQ(opening.at("Acc_Notes").as_string(), TermText(1689));
  EXPECT_EQ(opening.at("Material_aname").as_string(), "Tea");
  EXPECT_FALSE(opening.contains("Bill_id"));
  EXPECT_FALSE(opening.contains("Movement_Date"));
  EXPECT_EQ(test::RowTexts(res, {"Bill_id", "balance"}),
            (Rows{"Bill_id=- balance=7", "Bill_id=501 balance=17", "Bill_id=502 balance=13", "Bill_id=503 balance=18",
                  "Bill_id=504 balance=15", "Bill_id=504 balance=18"}));
  EXPECT_EQ(TotalOf(res, "balance"), "18");
}

TEST_F(MaterialMovement, Filters) {
  struct Case {
    const char* what;
    Controls controls;
    Rows want;
  };
  const std::vector<Case> cases = {
      {"gift only: the balance moves by the gift alone",
       {{"Cb_GiftMat", 2}},
       {"Bill_id=506 Material_aname=Cake changedid=1 InAmount=0 OutAmount=1 balance=-1"}},
      {"the chosen items in the order chosen",
       {{"F_Material", 2}, {"F_MultiSelect1", "1"}, {"Frm_Bills", "2"}},
       {"Bill_id=506 Material_aname=Cake changedid=1 InAmount=0 OutAmount=3 balance=-3",
        "Bill_id=502 Material_aname=Tea changedid=2 InAmount=0 OutAmount=4 balance=-4"}},
      {"a line without a store moves by its bill type's direction",
       {{"ch_ShowNonStorMoves", true}, {"DTP_From", TDateTime::FromDate(2024, 3, 20)}},
       {"Bill_id=507 Material_aname=Tea changedid=1 InAmount=0 OutAmount=1 balance=-1"}},
      {"without it such a line is left out", {{"DTP_From", TDateTime::FromDate(2024, 3, 20)}}, {}},
      {"note contains", {{"ENote", "Amal"}}, {"Bill_id=502 Material_aname=Tea changedid=1 InAmount=0 OutAmount=4 balance=-4"}},
      {"note does not contain",
       {{"ENote", "a"}, {"cb_notestate", 1}, {"F_MultiSelect1", "2"}},
       {"Bill_id=505 Material_aname=Cake changedid=1 InAmount=7 OutAmount=0 balance=7"}},
      {"store", {{"F_Storage", 2}}, {"Bill_id=504 Material_aname=Tea changedid=1 InAmount=3 OutAmount=0 balance=3"}},
      {"a quote in the note is data", {{"ENote", "x' or '1'='1"}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(test::RowTexts(Run(c.controls), kCard), c.want) << c.what;
}

TEST_F(MaterialMovement, RowsIntoAResultTable) {
  TMaterialMovementArgs a;
  a.Filters.From = TDateTime::FromDate(2024, 1, 1);
  a.Filters.To = TDateTime::FromDate(2024, 12, 31);
  a.Filters.Items = "(2)";
  TReportOpen open;
  open.AddResultsToTempTable = "movement_out";
  auto q = session_->Connection().CreateQuery();
  GetMaterialMovementReport(*q, *session_, a, open);
  Tconnection& conn = session_->Connection();
  EXPECT_EQ(test::FirstValue(conn, "select group_concat(concat(Bill_ID,':',balance) order by LineSeq) from movement_out"),
            "505:7,506:4");
  for (const char* table : {"MatMM_TEMP", "Mat_temp", "MatMM2_TEMP"})
    EXPECT_THROW(conn.RunSelect(std::string("select count(*) from ") + table), EDatabaseError) << table;
}


// On a bill saved through the bill rules: its notes reach the rows whole, multi-byte letters
// included, even past the form's 255 characters that an unchecked save does not hold them to.
class MaterialMovementOnSavedBills : public test::RulesDbTest {
 protected:
  static void SetUpTestSuite() {
    RulesDbTest::SetUpTestSuite();
    test::RegisterReportSessionParts();
    RegisterSalesReports();
  }
};

TEST_F(MaterialMovementOnSavedBills, BillNotesComeBackWhole) {
  // An item from its card: the report lists items by their first unit.
  TDC_material m(*session);
  m.Clear(false);
  m.Material_code = "N1";
  m.Material_aname = "noted item";
  m.Material_Class_ID = 1;
  m.Material_Class_List = {1};
  m.Cur_Id = 1;
  m.Funits.AddItem(0, "piece", 1, 20, 10, 0, 0, 0, 0, 0, "", "", 0);
  ASSERT_TRUE(m.SaveData(MyInsert, true, false, ""));
  const std::string item = std::to_string(m.Material_id);

  const std::string notes = test::LongNotes();
  auto b = NewRulesBill(SaleType());
  AddLine(*b, m.Material_id, 1, 10).SetUnit(static_cast<int>(Num("select Ut_Id from units where Ut_Mat_ID=" + item)), 1,
                                            "piece");
  b->SetNotes(notes);
  ASSERT_TRUE(SaveUnchecked(*b));
  TMaterialMovementArgs a;
  a.Filters.From = a.Filters.To = Now().DateOnly();
  a.Filters.Items = "(" + item + ")";
  TReportOpen open;
  open.AddResultsToTempTable = "movement_out";
  auto q = db().CreateQuery();
  GetMaterialMovementReport(*q, *session, a, open);
  EXPECT_EQ(Text("select Bill_Note from movement_out where Bill_ID=" + std::to_string(b->bill_id)), notes);
}

}  // namespace
}  // namespace quenda
