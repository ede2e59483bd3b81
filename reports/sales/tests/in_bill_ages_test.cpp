// Stock ageing by incoming bills on a small company: tea bought four times (the newest bill with
// two lines), sold once and moved between two stores; cake sold below zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "core/json/json_helper.h"
#include "core/types/account_exception.h"
#include "reports/framework/tests/report_documents.h"
#include "reports/framework/tests/report_fixture.h"
#include "reports/sales/tests/sales_test_util.h"
#include "reports/sales/in_bill_ages_report.h"
#include "reports/sales/sales_by_supplier_report.h"
#include "reports/sales/sales_reports.h"
#include "session/base/options.h"
#include "vouchers/bc_bond.h"

namespace quenda {
namespace {

namespace bj = boost::json;
using sales_test::TotalOf;

// Accounts 50 cash, 51 sales, 52 purchases, 53 Amal, and the client Amal.
const std::string kAccounts = R"(
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (50,'50','Cash',0,'50',0,1,1,0,uuid()),(51,'51','Sales',0,'51',0,1,1,0,uuid()),(52,'52','Purchases',0,'52',0,1,1,0,uuid()),
 (53,'53','Amal',0,'53',0,2,1,0,uuid());
insert into client (Client_ID, Client_Name, Client_TEL, Client_Acc_ID, Cur_Id, per_level, pr_type, client_uuid) values
 (1,'Amal','111',53,1,0,-1,uuid());
insert into client_accs (Client_accId, acc_id, client_acc_type, client_id, client_accs_uuid) values (1,53,'main',1,uuid());
)";

// Tea has two units, the bag counting 1 and the box 5, so one box at 10 is expected in the reports
// as 5 at 2. The accounts come first in the script, then the items with their class and units,
// then the two stores the transfer runs between.
const std::string kBills = kAccounts + R"(
insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level) values
 (1,'Drinks',0,0);
insert into material (Material_id, Material_code, Material_aname, Material_ename, cur_id, Material_Class_ID, per_level,
 mat_isfrez, Material_expired_Date, material_hassn, material_uuid) values
 (1,'T1','Tea','Tea',1,1,0,'N','N','N',uuid()), (2,'C1','Cake','Cake',1,1,0,'N','N','N',uuid());
insert into material_class_relations (material_id, class_id) values (1,1), (2,1);
insert into units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, UT_order, UT_count, ut_def, ut_barcode, ut_uuid) values
 (11,'bag',1,1,1,2,1,'',uuid()), (12,'box',1,5,2,2,2,'',uuid()), (21,'pc',2,1,1,1,3,'',uuid());
insert into storage (Storage_ID, storage_name, Storage_father_ID, per_level, storage_uuid) values
 (1,'Main',0,0,uuid()), (2,'Cellar',0,0,uuid());
)";

// The bills in the order saved ("#600" .. "#607" in the expected rows), tea in bags unless said:
// bought 2 at 1 on 2023-12-01; 6 at 1 from Amal on 2024-01-05; a box of 5 at 10 on 2024-02-01;
// 1 at 3 and 2 + 1 given at 3 on 2024-03-01; 7 sold at 5 on 2024-03-10; 4 moved from the main
// store to the cellar on 2024-03-20; cake: 2 bought at 1 on 2024-01-01, 5 sold at 2 on 2024-01-02.
std::vector<int> SaveBills(Tu_session& s, int& purchase, int& sale, int& transfer) {
  using L = test::ReportDocuments::Line;
  // Short for the dates below, in the order year, month, day.
  const auto d = [](int y, int m, int day) { return TDateTime::FromDate(y, m, day); };
  test::ReportDocuments docs(s);
  purchase = docs.BillType(52, 50, [](TDC_bill_type& t) {
    t.BType_Name = "Purchase";
    t.BType_iO = 1;
  });
  sale = docs.BillType(50, 51, [](TDC_bill_type& t) { t.BType_Name = "Sale"; });
  // A move between stores touches no money: it has no accounts and no bond, and its direction is 0
  // where the purchase has 1.
  transfer = docs.BillType(0, 0, [](TDC_bill_type& t) {
    t.BType_Name = "Transfer";
    t.BType_iO = 0;
    t.BType_Has_Bond = false;
    t.BType_autogeneratebn = false;
  });
  // Takes the bill over, so it is destroyed once it is saved and only its id remains.
  const auto save = [](std::unique_ptr<TBC_bill> b) { return test::ReportDocuments::Save(*b); };
  // The positional values of a line are item, unit, amount and price: tea, bag, 6, at 1. This bill
  // is built ahead of the list because its client has to be set before it is saved.
  auto fromAmal = docs.Bill(purchase, d(2024, 1, 5), {{1, 11, 6, 1}});
  fromAmal->SetClient(1, 1, false, false);
  // A braced list is evaluated from left to right, so the ids come back in the order saved and
  // position 0 is "#600". Moving an entry renumbers the bills in the expected rows; a new bill
  // belongs at the end.
  return {save(docs.Bill(purchase, d(2023, 12, 1), {{1, 11, 2, 1}})),
          save(std::move(fromAmal)),
          save(docs.Bill(purchase, d(2024, 2, 1), {{1, 12, 1, 10}})),
          save(docs.Bill(purchase, d(2024, 3, 1), {L{1, 11, 1, 3}, L{.item = 1, .unit = 11, .amount = 2, .price = 3, .gift = 1}})),
          save(docs.Bill(sale, d(2024, 3, 10), {{1, 11, 7, 5}})),
          save(docs.Bill(transfer, d(2024, 3, 20), {{1, 11, 4, 0}}, 1, 2)),
          save(docs.Bill(purchase, d(2024, 1, 1), {{2, 21, 2, 1}})),
          save(docs.Bill(sale, d(2024, 1, 2), {{2, 21, 5, 2}}))};
}

using Controls = std::map<std::string, Variant>;
using Rows = std::vector<std::string>;

// The bills are saved once for the suite and shared by its tests, so a test that adds data has to
// take it away again. The ids and bill types are static for the same reason: they are filled
// before the first test object exists.
class InBillAges : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    // The report units and the document parts are registered first, then the database is started
    // with the script, and only then can a session on it save the bills.
    RegisterSalesReports();
    test::RegisterDocumentParts();
    StartSuite(kBills);
    auto s = test::ReportSession(db_);
    ids_ = SaveBills(*s, purchase_, sale_, transfer_);
  }
  // Expected rows name bills by the order saved, because the real ids are known only after saving.
  static Rows Ids(const Rows& rows) { return sales_test::WithIds(rows, ids_, 600); }
  static inline std::vector<int> ids_;
  static inline int purchase_ = 0, sale_ = 0, transfer_ = 0;
  bj::object Run(Controls controls) {
    // emplace leaves a key that is already there alone, so a test's own DTo or ch_GroupBy wins
    // over these defaults: the end of 2024 and grouping by item. The map is taken by value, so the
    // caller's controls stay as they were.
    controls.emplace("DTo", TDateTime::FromDate(2024, 12, 31));
    controls.emplace("ch_GroupBy", "0");
    return test::RunReport(*session_, kInBillAgesReportId, controls);
  }
};

// The order here is the order of the fields in the expected row texts.
const std::initializer_list<const char*> kAgeFields = {"bill_id", "storage_name", "Billamount", "MatAgeAmount",
                                                       "MatAgeSPrice", "MatAgePrice"};

TEST_F(InBillAges, StockHandedOutFromTheNewestLineBack) {
  // Stock 10 of tea: the newest bill's later line (2 and a gift of 1) first, then its earlier
  // line, the box of 5 (priced per bag), and 1 of the 6 bought before; the oldest bill gets none.
  // The gift line's 6 paid spread over its 3 bags: 2 a bag. Cake stands at -3 and shows nothing.
  const bj::object res = Run({});
  // In came 2 + 6 + 5 + 1 + 3 = 17 bags and 7 were sold, which leaves 10; the transfer changes
  // nothing while the store is no key. After 3, 1 and 5 are handed out, 1 is left for #601 and
  // none for #600, whose line is therefore missing.
  EXPECT_EQ(test::RowTexts(res, kAgeFields),
            Ids(Rows{"bill_id=#603 storage_name=Main Billamount=3 MatAgeAmount=3 MatAgeSPrice=2 MatAgePrice=6",
                  "bill_id=#603 storage_name=Main Billamount=1 MatAgeAmount=1 MatAgeSPrice=3 MatAgePrice=3",
                  "bill_id=#602 storage_name=Main Billamount=5 MatAgeAmount=5 MatAgeSPrice=2 MatAgePrice=10",
                  "bill_id=#601 storage_name=Main Billamount=6 MatAgeAmount=1 MatAgeSPrice=1 MatAgePrice=1"}));
  // The total equals the stock itself, so nothing was handed out twice or lost between the lines.
  EXPECT_EQ(TotalOf(res, "MatAgeAmount"), "10");
  EXPECT_EQ(TotalOf(res, "MatAgePrice"), "20");  // 6 + 3 + 10 + 1
}

TEST_F(InBillAges, Variants) {
  const std::initializer_list<const char*> fields = {"bill_id", "storage_name", "Billamount", "MatAgeAmount"};
  // Stock per case: up to 2024-03-05 nothing is sold yet and all 17 are there; up to 2024-02-15 it
  // is 5 + 6 + 2 = 13. For the client, 9 of the 10 go to newer lines of other bills, so 1 remains
  // for #601. By store, Main has 17 - 7 - 4 = 6, handed out as 3, 1 and 2 of the box's 5, and
  // Cellar has the 4 moved in. Cake stands at 2 - 5 = -3, so its kept line is credited 0.
  const struct {
    const char* name;
    Controls controls;
    Rows rows;
  } cases[] = {
      {"stock above every line credits each fully",
       {{"DTo", TDateTime::FromDate(2024, 3, 5)}},
       {"bill_id=#603 storage_name=Main Billamount=3 MatAgeAmount=3",
        "bill_id=#603 storage_name=Main Billamount=1 MatAgeAmount=1",
        "bill_id=#602 storage_name=Main Billamount=5 MatAgeAmount=5",
        "bill_id=#601 storage_name=Main Billamount=6 MatAgeAmount=6",
        "bill_id=#600 storage_name=Main Billamount=2 MatAgeAmount=2"}},
      {"bills after the stock date brought none of it",
       {{"DTo", TDateTime::FromDate(2024, 2, 15)}},
       {"bill_id=#602 storage_name=Main Billamount=5 MatAgeAmount=5",
        "bill_id=#601 storage_name=Main Billamount=6 MatAgeAmount=6",
        "bill_id=#600 storage_name=Main Billamount=2 MatAgeAmount=2"}},
      {"a client shows its lines, the stock still goes to the newer ones first",
       {{"Frm_Client", 1}, {"DTo", TDateTime::FromDate(2024, 3, 15)}},
       {"bill_id=#601 storage_name=Main Billamount=6 MatAgeAmount=1"}},
      {"by store: the transfer out is left out, the cellar's stock comes from the transfer in",
       {{"ch_GroupBy", "0,2"}},
       {"bill_id=#603 storage_name=Main Billamount=3 MatAgeAmount=3",
        "bill_id=#603 storage_name=Main Billamount=1 MatAgeAmount=1",
        "bill_id=#602 storage_name=Main Billamount=5 MatAgeAmount=2",
        "bill_id=#605 storage_name=Cellar Billamount=4 MatAgeAmount=4"}},
      {"no bill type chosen hands out to nothing", {{"Frm_Bills", ""}}, {}},
      {"lines credited nothing shown, items below zero still left out",
       {{"chk_IgnorZeroBalance", false}},
       {"bill_id=#603 storage_name=Main Billamount=3 MatAgeAmount=3",
        "bill_id=#603 storage_name=Main Billamount=1 MatAgeAmount=1",
        "bill_id=#602 storage_name=Main Billamount=5 MatAgeAmount=5",
        "bill_id=#601 storage_name=Main Billamount=6 MatAgeAmount=1",
        "bill_id=#600 storage_name=Main Billamount=2 MatAgeAmount=0"}},
      {"items below zero kept", {{"chk_IgnorZeroBalance", false}, {"ch_jumpNegMat", false}, {"F_Material", 2}},
       {"bill_id=#606 storage_name=Main Billamount=2 MatAgeAmount=0"}},
  };
  for (const auto& c : cases) {
    // The case's name is added to a failure message, as the cases share one check.
    SCOPED_TRACE(c.name);
    // A failed comparison does not end the loop, so one run shows all the cases that differ.
    EXPECT_EQ(test::RowTexts(Run(c.controls), fields), Ids(c.rows));
  }
}

TEST_F(InBillAges, OutgoingColumnsSplitEachLine) {
  // Calls the query function directly with its own arguments, without the parameter form. What the
  // form would otherwise supply, such as the bracketed id lists, is therefore written out here.
  TInBillAgesArgs a;
  // This date lies after the sale and before the transfer, so the bags that left are the 7 sold.
  a.Stock.To = TDateTime::FromDate(2024, 3, 15);
  a.Stock.BillTypes = "(" + std::to_string(purchase_) + "," + std::to_string(sale_) + "," + std::to_string(transfer_) + ")";
  a.Stock.Items = "(1)";
  a.Stock.By[svItem] = true;
  a.OutColumns = true;
  // Both filters are off so that lines with nothing left in stock show too: #600 has in=0, yet
  // carries 2 of the bags that went out.
  a.HideZero = a.HideNegative = false;
  TQuery q(&session_->Connection());
  GetInBillAgesReport(q, *session_, a, TReportOpen{});
  // Stock 10 of 17 bought: 7 went out, all from the two oldest lines, valued at the sale's net
  // price (5 a bag) and costed at each line's price.
  Rows rows;
  for (; !q.Eof(); q.Next())
    rows.push_back(q.FieldByName("bill_id").AsString() + " in=" + q.FieldByName("MatAgeAmount").AsString() +
                   " out=" + q.FieldByName("MatOutAmount").AsString() + " outval=" +
                   q.FieldByName("MatOutPrice").AsString() + " cost=" + q.FieldByName("MatOutCost").AsString());
  // In and out add up to the amount of each line. Of the 6 in #601, 1 is still there and 5 went
  // out: 5 x 5 = 25 in sales, 5 x 1 = 5 in cost. The 2 of #600 give 10 and 2. Together 5 + 2 are
  // the 7 sold.
  EXPECT_EQ(rows, Ids(Rows{"#603 in=3 out=0 outval=0 cost=0", "#603 in=1 out=0 outval=0 cost=0", "#602 in=5 out=0 outval=0 cost=0",
                           "#601 in=1 out=5 outval=25 cost=5", "#600 in=0 out=2 outval=10 cost=2"}));
}

// The client's balance takes the client account chosen with the client, when one is: Amal owes
// 100 on her main account and 40 on a second one.
TEST_F(InBillAges, TheSupplierReportsBalanceTakesTheChosenClientAccountOnly) {
  // The second client account points to the same ledger account 53 as the first, so the two debts
  // can be told apart only by the client account on the bond's lines.
  test::RawSql(db_)
      .Exec("insert into client_accs (Client_accId, acc_id, client_acc_type, client_id, client_accs_uuid) values "
            "(2,53,'second',1,uuid())");
  TBC_Bond owed(*session_, true);
  owed.Bn_Date = TDateTime::FromDate(2024, 3, 1);
  // Each pass adds two lines that cancel out, the amount on 53 and its negative on cash, so the
  // bond stays balanced. The client account goes on the first line; the cash line has 0.
  for (const auto& [client_acc, val] : {std::pair{1, 100.0}, std::pair{2, 40.0}}) {
    owed.Acc_moneymovesList->Add(53, val, 0, "", 0, owed.Cur_Id, owed.Cur_Equal, client_acc, "N", 0, owed.Bn_Date, "",
                                 0, 0, 0, true, 0, 0);
    owed.Acc_moneymovesList->Add(50, -val, 0, "", 0, owed.Cur_Id, owed.Cur_Equal, 0, "N", 0, owed.Bn_Date, "", 0, 0,
                                 0, true, 0, 0);
  }
  owed.SaveData(MyInsert, true, false, true, "getnewuuid", false, false, false, BEA_Default, true);
  // Without a saved bond the balances below would have nothing to show, so the test stops here.
  ASSERT_GT(owed.Bn_Id, 0);
  for (int chosen : {1, 0}) {
    TBC_Report report(*session_, kSalesBySupplierReportId);
    // The form is built first: the values below are set on its controls, and GetControl's result
    // is used without a test for null.
    report.get_param_search(false, true, false);
    report.json.SetControlValue("Frm_Client", 1);
    report.json.SetControlValue("DTo", TDateTime::FromDate(2024, 3, 15));
    report.json.GetControl("DTo")->SetBoolVal(true);
    // The client account travels as an extra number on the client's control, not as a control of
    // its own. That is why this test drives the report itself, where the others hand RunReport a
    // map of values. In the second pass the number is left unset.
    if (chosen) report.json.GetControl("Frm_Client")->SetControlExtraInt1(chosen);
    bj::object res;
    auto q = session_->Connection().CreateQuery();
    report.DoSearch(*q, &res, nullptr, nullptr, nullptr, nullptr, false, true);
    // What the client owes shows as negative: -100 for the main account alone, -(100 + 40) = -140
    // when no account is chosen.
    EXPECT_EQ(TotalOf(res, "clientBalance"), chosen ? "-100" : "-140") << chosen;
  }
  // The database is shared by the suite, and another test expects a balance of 0 for the same
  // client and date. The bond goes before the client account that its line refers to.
  EXPECT_TRUE(owed.DelBond(false, false, true, "getnewuuid"));
  test::RawSql(db_).Exec("delete from client_accs where Client_accId=2");
}

TEST_F(InBillAges, SupplierProfitSumsTheClientsLines) {
  // Client 1 sold us the tea of bill #601: 6 in, 1 still in stock, 5 gone at the sale's 5 a bag
  // against 1 paid: 25 - 5, 4 a bag. Tea first moved on 2023-12-01, 106 days to the date.
  const std::initializer_list<const char*> fields = {"bill_id",     "Mat_NAme",  "MatInAmount", "MatOutAmount",
                                                     "MatAmount",   "MatINPrice", "MatOutPrice", "Matprofit",
                                                     "MatSprofit",  "MatAgePrice", "Mat_required"};
  // The grouping values are this report's own: 0 is the bill and 1 the item here, while in the
  // ageing report 0 is the item.
  const Controls base = {{"Frm_Client", 1}, {"DTo", TDateTime::FromDate(2024, 3, 15)}, {"ch_GroupBy", "0,1"}};
  Controls days = base;
  // 212 days are twice the 106 that tea has been moving, so the 5 gone become 10 needed; less the
  // 1 still in stock, 9 are required.
  days["EDT_dAYES"] = 212;
  const bj::object res = test::RunReport(*session_, kSalesBySupplierReportId, days);
  // Only the client's bill counts here: 6 bought at 1 make 6, and the 5 gone at 5 make 25. The
  // profit of 20 over those 5 bags is 4 a bag, and the bag left is worth 1.
  EXPECT_EQ(test::RowTexts(res, fields),
            Ids(Rows{"bill_id=#601 Mat_NAme=Tea MatInAmount=6 MatOutAmount=5 MatAmount=1 MatINPrice=6 MatOutPrice=25 "
                  "Matprofit=20 MatSprofit=4 MatAgePrice=1 Mat_required=9"}));
  EXPECT_EQ(TotalOf(res, "MatAmount"), "1");
  // Holds only as long as no other test leaves a bond on the client's account behind.
  EXPECT_EQ(TotalOf(res, "clientBalance"), "0");
  EXPECT_EQ(TotalOf(res, "MaturityValue"), "-1");
  // Without days to cover, nothing is required.
  EXPECT_EQ(test::RowTexts(test::RunReport(*session_, kSalesBySupplierReportId, base), {"Mat_required"}),
            (Rows{"Mat_required=0"}));
}

TEST_F(InBillAges, ColumnsOfKeysNotChosenMayNotBeShown) {
  // Gives two flags as one text: whether the column is offered at all, then whether it starts
  // hidden. "true true" is a column the user can still switch on, "false false" one that is not
  // offered.
  const auto column = [](const bj::object& res, const char* field) {
    return test::ColumnMember(res, field, "canshow") + " " + test::ColumnMember(res, field, "HIDDEN");
  };
  // By item only: the item's code is hidden until asked for, the colour's column not offered.
  const bj::object ages = Run({});
  EXPECT_EQ(column(ages, "Mat_NAme"), "true false");
  EXPECT_EQ(column(ages, "Material_Code"), "true true");
  EXPECT_EQ(column(ages, "m_sn"), "false false");
  EXPECT_EQ(test::ColumnMember(ages, "Client_Name", "minwidth"), "100");
  // Grouped by class alone, the item's name is no longer offered, and neither is the required
  // quantity; the store's column stays on offer.
  const bj::object byClass = test::RunReport(*session_, kSalesBySupplierReportId,
                                             {{"Frm_Client", 1}, {"DTo", TDateTime::FromDate(2024, 3, 15)},
                                              {"ch_GroupBy", "2"}});
  EXPECT_EQ(column(byClass, "Mat_NAme"), "false false");
  EXPECT_EQ(column(byClass, "Material_Class_Name"), "true false");
  EXPECT_EQ(column(byClass, "Mat_required"), "false false");
  EXPECT_EQ(column(byClass, "storage_name"), "true false");
}

TEST_F(InBillAges, SupplierReportNeedsAClientOrASupplier) {
  // The parameters are left empty, so neither a client nor a supplier is chosen.
  TJsonHelper json;
  auto q = session_->Connection().CreateQuery();
  TReportRun run(*q, *session_, json);
  // Caught by hand because the error's code is checked as well as its type.
  try {
    DoSalesBySupplierReport(run);
    // Reached only when the report returns without refusing; without this line the test would then
    // pass unnoticed.
    ADD_FAILURE() << "no refusal";
  } catch (const EAccountException& e) {
    EXPECT_EQ(e.ErrCode(), 1800);
  }
}

// Scarves whose lines carry their colour (several colours per item), bought from Amal: 3 red on
// 2024-01-01, 4 blue on 2024-02-01 and 2 red on 2024-03-01 ("#700" .. "#702"); 4 red sold on
// 2024-03-10. Red stands at 1, blue at 4.
const std::string kScarves = kAccounts + R"(
insert into material_class (Material_Class_ID, Material_Class_Name, Material_Class_Father, per_level) values
 (1,'Wear',0,0);
insert into material (Material_id, Material_code, Material_aname, Material_ename, cur_id, Material_Class_ID, per_level,
 mat_isfrez, Material_expired_Date, material_hassn, material_uuid) values (3,'S1','Scarf','Scarf',1,1,0,'N','N','N',uuid());
insert into material_class_relations (material_id, class_id) values (3,1);
insert into units (Ut_Id, ut_name, Ut_Mat_ID, Ut_Equal, UT_order, UT_count, ut_def, ut_barcode, ut_uuid) values
 (31,'pc',3,1,1,1,3,'',uuid());
insert into mat_specdef (msd_id, msd_name) values (1,'Red'), (2,'Blue');
insert into storage (Storage_ID, storage_name, Storage_father_ID, per_level, storage_uuid) values (1,'Main',0,0,uuid());
)";

// Same pattern as the suite above, with bills whose lines carry a colour. The colour options are
// set on a session object, so both the session that saves the bills and the one that runs the
// reports need them.
class InBillAgesByColour : public test::ReportSuite {
 protected:
  static void ColoursPerLine(Tu_session& s) {
    TBC_Options& o = s.Options();
    o.EnabelMultiItemSpecification = o.ThereISColor = true;
  }
  static void SetUpTestSuite() {
    RegisterSalesReports();
    test::RegisterDocumentParts();
    StartSuite(kScarves);
    auto s = test::ReportSession(db_);
    // Has to come before the first bill is built, so that the lines are saved with several colours
    // per item switched on.
    ColoursPerLine(*s);
    using L = test::ReportDocuments::Line;
    const auto d = [](int y, int m, int day) { return TDateTime::FromDate(y, m, day); };
    test::ReportDocuments docs(*s);
    const int purchase = docs.BillType(52, 50, [](TDC_bill_type& t) {
      t.BType_Name = "Purchase";
      t.BType_iO = 1;
    });
    const int sale = docs.BillType(50, 51, [](TDC_bill_type& t) { t.BType_Name = "Sale"; });
    // Builds and saves a bill of one line. Purchases are made from client 1, whom the supplier
    // report is run for; the sale gets no client.
    const auto save = [&](int type, TDateTime date, L line) {
      auto b = docs.Bill(type, date, {line});
      if (type == purchase) b->SetClient(1, 1, false, false);
      return test::ReportDocuments::Save(*b);
    };
    // Saved from left to right, so these are #700 to #702 for the purchases and the last id for
    // the sale. Colour 1 is red and 2 is blue.
    ids_ = {save(purchase, d(2024, 1, 1), L{.item = 3, .unit = 31, .amount = 3, .price = 1, .color = 1}),
            save(purchase, d(2024, 2, 1), L{.item = 3, .unit = 31, .amount = 4, .price = 2, .color = 2}),
            save(purchase, d(2024, 3, 1), L{.item = 3, .unit = 31, .amount = 2, .price = 3, .color = 1}),
            save(sale, d(2024, 3, 10), L{.item = 3, .unit = 31, .amount = 4, .price = 5, .color = 1})};
  }
  void SetUp() override {
    // The base class goes first, because the options are then set on session_.
    ReportSuite::SetUp();
    ColoursPerLine(*session_);
  }
  static inline std::vector<int> ids_;
};

// The same stock is handed out with and without the colour as a key. Red: 3 + 2 - 4 = 1, which the
// newer #702 takes, so #700 gets nothing and drops out. Blue: the 4 bought are all still there.
TEST_F(InBillAgesByColour, EachColoursStockGoesToItsOwnLines) {
  // Takes the grouping values as text, since they are all that differs between the two runs.
  const auto run = [&](const char* groups) {
    return test::RowTexts(test::RunReport(*session_, kInBillAgesReportId,
                                          {{"DTo", TDateTime::FromDate(2024, 12, 31)}, {"ch_GroupBy", groups}}),
                          {"bill_id", "Billamount", "MatAgeAmount"});
  };
  // Red's 1 goes to the newer red line, blue's 4 to the blue line.
  EXPECT_EQ(run("0,5"), sales_test::WithIds(Rows{"bill_id=#702 Billamount=2 MatAgeAmount=1",
                                                 "bill_id=#701 Billamount=4 MatAgeAmount=4"},
                                            ids_, 700));
  // Without the colour the 5 in stock go to the newest lines whatever their colour.
  EXPECT_EQ(run("0"), sales_test::WithIds(Rows{"bill_id=#702 Billamount=2 MatAgeAmount=2",
                                               "bill_id=#701 Billamount=4 MatAgeAmount=3"},
                                          ids_, 700));
}

// The bill is no key here, so the two red purchases fall into one row: 3 + 2 = 5 in, 4 out, 1
// left. The red sale must not touch the blue row.
TEST_F(InBillAgesByColour, SupplierSumsPerColour) {
  const bj::object res = test::RunReport(*session_, kSalesBySupplierReportId,
                                         {{"Frm_Client", 1}, {"DTo", TDateTime::FromDate(2024, 12, 31)},
                                          {"ch_GroupBy", "1,5"}});
  Rows rows = test::RowTexts(res, {"bd_colorid", "Mcolor", "MatInAmount", "MatOutAmount", "MatAmount"});
  // Sorted because the order of the report's rows is not what is tested; the colour's id at the
  // start of the text puts red first.
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (Rows{"bd_colorid=1 Mcolor=Red MatInAmount=5 MatOutAmount=4 MatAmount=1",
                        "bd_colorid=2 Mcolor=Blue MatInAmount=4 MatOutAmount=0 MatAmount=4"}));
}

}  // namespace
}  // namespace quenda
