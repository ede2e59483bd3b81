// The item movement card on a small company: tea bought, sold and moved between two stores, with
// one purchase before the period and one sale that names no store; cake bought and sold with a
// gift.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "bills/model/bill_detail.h"
#include "bills/rules/tests/rules_fixture.h"
#include "core/db/db_error.h"
#include "core/db/query.h"
#include "core/json/json_control.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "reports/framework/tests/report_documents.h"
#include "masterdata/items/material.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/sales/tests/sales_test_util.h"
#include "reports/sales/material_movement_report.h"
#include "reports/sales/sales_reports.h"
#include "reports/stock/tests/costing_company.h"
#include "session/base/options.h"

namespace quenda {
namespace {

namespace bj = boost::json;
using sales_test::TotalOf;

// Accounts 50 cash, 51 sales, 52 purchases.
const char* kMovements = R"(
insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level) values
 (1,'Drinks',0,0);
insert into material (Material_id, Material_code, Material_aname, Material_ename, cur_id, Material_Class_ID, per_level,
 mat_isfrez, Material_expired_Date, material_hassn, material_uuid) values
 (1,'T1','Tea','Tea',1,1,0,'N','N','N',uuid()), (2,'C1','Cake','Cake',1,1,0,'N','N','N',uuid());
insert into material_class_relations (material_id, class_id) values (1,1), (2,1);
insert into units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, UT_order, UT_count, ut_def, ut_barcode, ut_uuid) values
 (11,'bag',1,1,1,1,3,'',uuid()), (21,'pc',2,1,1,1,3,'',uuid());
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (50,'50','Cash',0,'50',0,1,1,0,uuid()),(51,'51','Sales',0,'51',0,1,1,0,uuid()),(52,'52','Purchases',0,'52',0,1,1,0,uuid());
insert into storage (Storage_ID, Storage_Name, Storage_father_ID, per_level, storage_uuid) values
 (1,'Main',0,0,uuid()), (2,'Cellar',0,0,uuid());
alter table bill_detail add cf_colour varchar(20) not null default '';
insert into custom_fields (CustomFields_ID,CustomFields_Name,CustomFields_EName,CustomFields_FieldName,CustomFields_CardID,
 CustomFields_Type,CustomFields_ShowInRep) values (71,'Colour','Colour','cf_colour',7,1,'Y');
)";

// The bills in the order saved ("#500" .. "#507" in the expected rows): tea bought on 2023-12-20
// (7) and 2024-01-10 (10); 4 tea sold on 2024-02-01 noted "to Amal"; 5 tea bought on 2024-03-01;
// 3 tea moved from the main store to the cellar on 2024-03-05; 7 cake bought on 2024-02-15; 2
// cake and 1 given sold on 2024-03-10 noted "fair"; 1 tea sold from no store on 2024-04-01.
std::vector<int> SaveMovements(Tu_session& s) {
  using L = test::ReportDocuments::Line;
  const auto d = [](int y, int m, int day) { return TDateTime::FromDate(y, m, day); };
  test::ReportDocuments docs(s);
  const int purchase = docs.BillType(52, 50, [](TDC_bill_type& t) {
    t.BType_Name = "Purchase";
    t.BType_iO = 1;
  });
  const int sale = docs.BillType(50, 51, [](TDC_bill_type& t) { t.BType_Name = "Sale"; });
  const int transfer = docs.BillType(0, 0, [](TDC_bill_type& t) {
    t.BType_Name = "Transfer";
    t.BType_iO = 0;
    t.BType_Has_Bond = false;
    t.BType_autogeneratebn = false;
  });
  const auto save = [](std::unique_ptr<TBC_bill> b, const char* note = "") {
    if (*note) b->bill_detailsList().GetItem(0).SetAcc_Notes(note);
    return test::ReportDocuments::Save(*b);
  };
  return {save(docs.Bill(purchase, d(2023, 12, 20), {{1, 11, 7, 2}})),
          save(docs.Bill(purchase, d(2024, 1, 10), {{1, 11, 10, 2}})),
          save(docs.Bill(sale, d(2024, 2, 1), {{1, 11, 4, 5}}), "to Amal"),
          save(docs.Bill(purchase, d(2024, 3, 1), {{1, 11, 5, 3}})),
          save(docs.Bill(transfer, d(2024, 3, 5), {{1, 11, 3, 0}}, 1, 2)),
          save(docs.Bill(purchase, d(2024, 2, 15), {{2, 21, 7, 1}})),
          save(docs.Bill(sale, d(2024, 3, 10), {L{.item = 2, .unit = 21, .amount = 2, .price = 4, .gift = 1}}), "fair"),
          save(docs.Bill(sale, d(2024, 4, 1), {{1, 11, 1, 5}}, 0))};
}

using Controls = std::map<std::string, Variant>;
using Rows = std::vector<std::string>;

class MaterialMovement : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterSalesReports();
    test::RegisterDocumentParts();
    StartSuite(kMovements);
    auto s = test::ReportSession(db_);
    ids_ = SaveMovements(*s);
  }
  void SetUp() override { LogIn(false, false); }
  // A workstation that logs in after the company's costing options were saved so: the day
  // ranked by cost with `sameDay`, each store costed apart with `stores`.
  void LogIn(bool sameDay, bool stores) {
    auto s = test::ReportSession(db_);
    s->Options().SaveOption("FixCostDurSameDay", sameDay ? "1" : "0");
    s->Options().SaveOption("SeperateMatCostForStor", stores ? "1" : "0");
    session_ = test::LoggedInSession(db_);
  }
  static std::string Ids(const std::string& text) { return sales_test::WithIds(text, ids_, 500); }
  static Rows Ids(const Rows& rows) { return sales_test::WithIds(rows, ids_, 500); }
  static inline std::vector<int> ids_;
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
  // No two bills share a day: ranking a day's bills by their effect on the cost changes nothing.
  LogIn(true, false);
  const Rows ranked = test::RowTexts(Run({}), kCard);
  LogIn(false, false);
  const bj::object res = Run({});
  EXPECT_EQ(test::RowTexts(res, kCard), ranked);
  // The transfer leaves the main store and enters the cellar: the tea's balance dips and returns.
  EXPECT_EQ(test::RowTexts(res, kCard),
            Ids(Rows{"Bill_id=#501 Material_aname=Tea changedid=1 InAmount=10 OutAmount=0 balance=10",
                  "Bill_id=#502 Material_aname=Tea changedid=1 InAmount=0 OutAmount=4 balance=6",
                  "Bill_id=#503 Material_aname=Tea changedid=1 InAmount=5 OutAmount=0 balance=11",
                  "Bill_id=#504 Material_aname=Tea changedid=1 InAmount=0 OutAmount=3 balance=8",
                  "Bill_id=#504 Material_aname=Tea changedid=1 InAmount=3 OutAmount=0 balance=11",
                  "Bill_id=#505 Material_aname=Cake changedid=2 InAmount=7 OutAmount=0 balance=7",
                  "Bill_id=#506 Material_aname=Cake changedid=2 InAmount=0 OutAmount=3 balance=4"}));
  EXPECT_EQ(TotalOf(res, "InAmount"), "25");
  EXPECT_EQ(TotalOf(res, "OutAmount"), "10");
  // The closing balances of both items, not the sum of every row's balance.
  EXPECT_EQ(TotalOf(res, "balance"), "15");
}

TEST_F(MaterialMovement, StoresKeptApartStartTheirOwnBalance) {
  LogIn(false, true);
  const bj::object res = Run({});
  EXPECT_EQ(test::RowTexts(res, {"Bill_id", "Storage_Name", "changedid", "balance"}),
            Ids(Rows{"Bill_id=#501 Storage_Name=Main changedid=1 balance=10", "Bill_id=#502 Storage_Name=Main changedid=1 balance=6",
                  "Bill_id=#503 Storage_Name=Main changedid=1 balance=11", "Bill_id=#504 Storage_Name=Main changedid=1 balance=8",
                  "Bill_id=#504 Storage_Name=Cellar changedid=2 balance=3", "Bill_id=#505 Storage_Name=Main changedid=3 balance=7",
                  "Bill_id=#506 Storage_Name=Main changedid=3 balance=4"}));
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
            Ids(Rows{"Bill_id=- balance=7", "Bill_id=#501 balance=17", "Bill_id=#502 balance=13", "Bill_id=#503 balance=18",
                  "Bill_id=#504 balance=15", "Bill_id=#504 balance=18"}));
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
       {"Bill_id=#506 Material_aname=Cake changedid=1 InAmount=0 OutAmount=1 balance=-1"}},
      {"the chosen items in the order chosen",
       {{"F_Material", 2}, {"F_MultiSelect1", "1"}, {"Frm_Bills", "2"}},
       {"Bill_id=#506 Material_aname=Cake changedid=1 InAmount=0 OutAmount=3 balance=-3",
        "Bill_id=#502 Material_aname=Tea changedid=2 InAmount=0 OutAmount=4 balance=-4"}},
      {"a line without a store moves by its bill type's direction",
       {{"ch_ShowNonStorMoves", true}, {"DTP_From", TDateTime::FromDate(2024, 3, 20)}},
       {"Bill_id=#507 Material_aname=Tea changedid=1 InAmount=0 OutAmount=1 balance=-1"}},
      {"without it such a line is left out", {{"DTP_From", TDateTime::FromDate(2024, 3, 20)}}, {}},
      {"note contains", {{"ENote", "Amal"}}, {"Bill_id=#502 Material_aname=Tea changedid=1 InAmount=0 OutAmount=4 balance=-4"}},
      {"note does not contain",
       {{"ENote", "a"}, {"cb_notestate", 1}, {"F_MultiSelect1", "2"}},
       {"Bill_id=#505 Material_aname=Cake changedid=1 InAmount=7 OutAmount=0 balance=7"}},
      {"store", {{"F_Storage", 2}}, {"Bill_id=#504 Material_aname=Tea changedid=1 InAmount=3 OutAmount=0 balance=3"}},
      {"a quote in the note is data", {{"ENote", "x' or '1'='1"}}, {}},
      {"a price range keeps the lines priced inside it",
       {{"edt_frmVal", 2.5}, {"edt_toval", 4.0}, {"Ch_MatCostPR", false}},
       {"Bill_id=#503 Material_aname=Tea changedid=1 InAmount=5 OutAmount=0 balance=5",
        "Bill_id=#506 Material_aname=Cake changedid=2 InAmount=0 OutAmount=3 balance=-3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(test::RowTexts(Run(c.controls), kCard), Ids(c.want)) << c.what;
}

// The bill-line custom fields are named with the "BillDetails" prefix, so that a caller or a
// saved template naming them so sets the filter: no line has the colour Red.
TEST_F(MaterialMovement, BillLineCustomFieldFiltersAreNamedWithTheirPrefix) {
  TBC_Report form(*session_, kMaterialMovementReportId);
  form.get_param_search(false, true, false);
  std::vector<TJsonControl*> fields;
  form.json.GetCustomFieldControls(fields, form.json.CategorieByName("TabCustomFieldsBillDet"));
  ASSERT_EQ(fields.size(), 1u);
  const std::string name = fields[0]->RealControlName();
  EXPECT_EQ(name.rfind("BillDetails", 0), 0u) << name;
  EXPECT_FALSE(test::RowTexts(Run({}), kCard).empty());
  EXPECT_EQ(test::RowTexts(Run({{name, "Red"}}), kCard), Rows{});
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
            Ids("#505:7,#506:4"));
  for (const char* table : {"MatMM_TEMP", "Mat_temp", "MatMM2_TEMP"})
    EXPECT_THROW(conn.RunSelect(std::string("select count(*) from ") + table), EDatabaseError) << table;
}

// One day holding a purchase, a move and a sale, saved in the worst order for a day ranked by
// cost: the sale first, then the move, then the purchase. Day 1 buys 10 at 4 into Main; day 2
// sells 5 from Main, moves 3 to Shop and buys 10 at 10 into Main.
TEST(MaterialMovementOfOneDay, TheCardFollowsTheOrderTheDayIsCosted) {
  test::RegisterReportSessionParts();
  test::RegisterDocumentParts();
  RegisterSalesReports();
  struct Case {
    const char* what;
    std::vector<std::string> options;
    Rows want;
  };
  const Case cases[] = {
      // Ranked, the purchase comes first (20 at 7), then the move and the sale, both at 7.
      {"ranked",
       {"FixCostDurSameDay"},
       {"BType_Name=Purchase Storage_Name=Main InAmount=10 OutAmount=0 balance=10 Price=4 AllPrice=40",
        "BType_Name=Purchase Storage_Name=Main InAmount=10 OutAmount=0 balance=20 Price=7 AllPrice=140",
        "BType_Name=Transfer Storage_Name=Main InAmount=0 OutAmount=3 balance=17 Price=7 AllPrice=119",
        "BType_Name=Transfer Storage_Name=Shop InAmount=3 OutAmount=0 balance=20 Price=7 AllPrice=140",
        "BType_Name=Sale Storage_Name=Main InAmount=0 OutAmount=5 balance=15 Price=7 AllPrice=105"}},
      // Each store its own balance: Shop starts from nothing with the 3 it took in at Main's 7.
      {"ranked, each store apart",
       {"FixCostDurSameDay", "SeperateMatCostForStor"},
       {"BType_Name=Purchase Storage_Name=Main InAmount=10 OutAmount=0 balance=10 Price=4 AllPrice=40",
        "BType_Name=Purchase Storage_Name=Main InAmount=10 OutAmount=0 balance=20 Price=7 AllPrice=140",
        "BType_Name=Transfer Storage_Name=Main InAmount=0 OutAmount=3 balance=17 Price=7 AllPrice=119",
        "BType_Name=Sale Storage_Name=Main InAmount=0 OutAmount=5 balance=12 Price=7 AllPrice=84",
        "BType_Name=Transfer Storage_Name=Shop InAmount=3 OutAmount=0 balance=3 Price=7 AllPrice=21"}},
      // In the order of the ids the sale takes 4 and the purchase makes 15 at (20 + 100) / 15.
      {"in id order",
       {},
       {"BType_Name=Purchase Storage_Name=Main InAmount=10 OutAmount=0 balance=10 Price=4 AllPrice=40",
        "BType_Name=Sale Storage_Name=Main InAmount=0 OutAmount=5 balance=5 Price=4 AllPrice=20",
        "BType_Name=Transfer Storage_Name=Main InAmount=0 OutAmount=3 balance=2 Price=4 AllPrice=8",
        "BType_Name=Transfer Storage_Name=Shop InAmount=3 OutAmount=0 balance=5 Price=4 AllPrice=20",
        "BType_Name=Purchase Storage_Name=Main InAmount=10 OutAmount=0 balance=15 Price=8 AllPrice=120"}},
  };
  for (const Case& c : cases) {
    test::CostingCompany company(c.options);
    const test::CostingTypes& t = company.Types();
    company.Save(t.purchase, 1, 10, 4, 1);
    company.Save(t.sale, 2, 5, 20, 1);
    company.Save(t.transfer, 2, 3, 0, 1, 2);
    company.Save(t.purchase, 2, 10, 10, 1);
    auto s = test::LoggedInSession(company.Db());
    const bj::object res = test::RunReport(*s, kMaterialMovementReportId,
                                           {{"DTP_From", TDateTime::FromDate(2024, 3, 1)},
                                            {"DTP_To", TDateTime::FromDate(2024, 3, 31)},
                                            {"frm_period", 9},
                                            {"CB_Ut", 1}});
    EXPECT_EQ(test::RowTexts(res, {"BType_Name", "Storage_Name", "InAmount", "OutAmount", "balance", "Price",
                                   "AllPrice"}),
              c.want)
        << c.what;
  }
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
