// The client search, accounts list and numbering-gap reports on one small company, run through
// the report object.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "core/db/query.h"
#include "core/types/term_text.h"
#include "reports/bills/bill_reports.h"
#include "reports/framework/tests/report_documents.h"
#include "reports/framework/report_script.h"
#include "reports/framework/tests/report_fixture.h"

namespace quenda {
namespace detail_bill_reports_test {

namespace bj = boost::json;
using Controls = std::map<std::string, Variant>;
using Strings = std::vector<std::string>;

// Accounts (id code name type balance): 1 "1" Assets 0 60.456 (its cash), 2 "11" Cash 0 60.456,
// 3 "12" Bank 10, 4 "4" Revenue 0 -200, 6 "21" Ali 2 200 (300/-100), 7 "22" Omar 2 50, 8 "9" Final 1,
// 9 "3" Sami 2 -500 (10/-510), 10 "5" Expenses 11; the balances are those of the general voucher
// saved in SetUpTestSuite.
// Clients: 1 Ali (customer, group 2 under 1, salesman 1, cost centre 2 under 1, limit 150, points
// 5 and 7, Riyadh/Olaya), 2 Omar (customer, group 3, limit 0, riyadh), 3 Sami (supplier, limit
// 400, name with a quote).
const char kCompany[] = R"(
delete from acc_account; delete from currency; delete from acc_bonds; delete from acc_costcenter;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (1,'1','Assets',0,'1',2,0,1,0,uuid()),(2,'11','Cash',1,'1.2',0,0,1,0,uuid()),
 (3,'12','Bank',1,'1.3',0,10,1,0,uuid()),(4,'4','Revenue',0,'4',0,0,1,0,uuid()),
 (6,'21','Ali',0,'6',0,2,1,0,uuid()),(7,'22','Omar',0,'7',0,2,1,0,uuid()),
 (8,'9','Final',0,'8',0,1,1,0,uuid()),(9,'3','Sami',0,'9',0,2,1,0,uuid()),
 (10,'5','Expenses',0,'10',0,11,1,0,uuid());
delete from client; delete from cust_group; delete from client_points; delete from delegate;
insert into cust_group (ID,Group_Name,ID_PARENT) values (1,'Retail',0),(2,'Shops',1),(3,'Other',0);
insert into delegate (Del_ID,Del_Name) values (1,'Rami');
insert into acc_costcenter (CC_Id,CC_Name,cc_Fatherid) values (1,'Main',0),(2,'East',1);
insert into client (Client_ID,Client_Name,Client_F_Name,Client_Acc_ID,ID_GROUP,IsSuplier,salesman_id,Client_cc_id,Client_MaxVal,Client_city,Client_street,client_uuid) values
 (1,'Ali','Ali Hasan',6,2,'N',1,2,150,'Riyadh','Olaya',uuid()),(2,'Omar','Omar Said',7,3,'N',0,0,0,'riyadh','',uuid()),
 (3,'Sami','Sami O''Neil',9,3,'Y',0,0,400,'Jeddah','',uuid());
insert into client_points (Point_Num,client_id) values (5,1),(7,1);
delete from bond_type; delete from bill_type;
insert into storage (Storage_ID,Storage_Name,Storage_father_ID,storage_uuid) values (1,'main',0,uuid());
insert into material_class (Material_Class_ID,Material_Class_Name,per_level,material_class_uuid) values
 (1,'goods',0,uuid());
set session sql_mode=concat(@@sql_mode,',NO_AUTO_VALUE_ON_ZERO');
insert into bond_type (bn_typeid,bn_name) values (0,'General'),(2,'Receipt'),(3,'Payment');
)";

// Numbering: general vouchers series 1 (the first one saved), 2, 5; voucher type 2 numbers 1,3,3;
// voucher type 3 numbers 2; bill type Sales (start 100) bills 100,101,103; Purchases (no start)
// bill 1; Returns (start 1) bills 2, 14; Big (start -2) bill 100001. Saves draw every number
// once and in turn, so these are saved under their numbers as an import of numbered documents
// saves them: repeats, holes and far-off numbers are what the report is for. Their lines move
// only the expenses account, which no list shows, and leave its balance as it was.
struct Numbered {
  int sales = 0, purchases = 0, returns = 0, big = 0;
};

Numbered SaveNumberedDocuments(Tu_session& s) {
  test::ReportDocuments docs(s);
  const TDateTime day = TDateTime::FromDate(2026, 1, 1);
  const std::vector<test::MoneyLine> nothing = {{.acc = 10, .val = 1}, {.acc = 10, .val = -1}};
  for (const test::VoucherKind& k : {test::VoucherKind{.series = 2}, {.series = 5}, {.type = 2, .number = 1},
                                     {.type = 2, .number = 3}, {.type = 2, .number = 3}, {.type = 3, .number = 2}})
    docs.Voucher(day, nothing, k);
  const int pen = test::SaveItem(s, "P1", "Pen", 1, {{.name = "pc"}});
  const auto type = [&](const char* name, int io, int start) {
    return test::StockBillType(docs, name, io, [start](TDC_bill_type& t) { t.BType_startbillid = start; });
  };
  const Numbered t{type("Sales", -1, 100), type("Purchases", 1, 0), type("Returns", 1, 1), type("Big", -1, -2)};
  for (const auto& [bill_type, tid] : {std::pair{t.sales, 100}, {t.sales, 101}, {t.sales, 103}, {t.purchases, 1},
                                       {t.returns, 2}, {t.big, 100001}, {t.returns, 14}})
    test::SaveNumbered(*docs.Bill(bill_type, day, {{pen, test::UnitOf(s, pen, 1), 1, 1}}), tid);
  return t;
}

class BillReportsTest : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterBillReports();
    test::RegisterDocumentParts();
    StartSuite(kCompany);
    auto s = test::ReportSession(db_);
    test::ReportDocuments(*s).Voucher(TDateTime::FromDate(2026, 1, 1),
                                      {{.acc = 2, .val = 60.456}, {.acc = 6, .val = 300}, {.acc = 6, .val = -100},
                                       {.acc = 7, .val = 50}, {.acc = 9, .val = 10}, {.acc = 9, .val = -510},
                                       {.acc = 4, .val = -200}, {.acc = 10, .val = 389.544}});
    types_ = SaveNumberedDocuments(*s);
  }
  static inline Numbered types_;
  static Variant Types(std::initializer_list<int> ids) { return Variant(IntsToCommaText(ids)); }
  // `texts` set the shown text of lookups (the address lookups are read by their text).
  bj::object Run(int repid, const Controls& controls, const std::map<std::string, std::string>& texts = {}) {
    TBC_Report report(*session_, repid);
    report.get_param_search(false, true, false);
    for (const auto& [k, v] : controls) report.json.SetControlValue(k, v);
    for (const auto& [k, v] : texts) report.json.GetControl(k)->SetStrVal(v);
    bj::object res;
    auto q = session_->Connection().CreateQuery();
    report.DoSearch(*q, &res, nullptr, nullptr, nullptr, nullptr, false, true);
    return res;
  }
};

TEST_F(BillReportsTest, AccountsListLeavesOutFinalAndSpecialTypesAndRoundsTheBalance) {
  const Strings all = {"acc_code=1 acc_balance=60.46",     "acc_code=11 acc_balance=60.46",
                       "acc_code=21 acc_balance=200.00",  "acc_code=22 acc_balance=50.00",
                       "acc_code=3 acc_balance=-500.00",  "acc_code=4 acc_balance=-200.00"};
  EXPECT_EQ(test::RowTexts(Run(kAccListReportId, {}), {"acc_code", "acc_balance"}), all);
  // Chosen accounts in the lookup and the list; the bank (type 10) is never listed.
  EXPECT_EQ(test::RowTexts(Run(kAccListReportId, {{"Frm_Acc", Variant(7)}, {"F_MultiSelect1", Variant("3,x,2")}}),
                           {"acc_code", "Cur_Code"}),
            (Strings{"acc_code=11 Cur_Code=SAR", "acc_code=22 Cur_Code=SAR"}));
}

TEST_F(BillReportsTest, AccountsListWritesRowsEvenWhenOnlyColumnsAreAsked) {
  TBC_Report report(*session_, kAccListReportId);
  report.get_param_search(false, true, false);
  bj::object res;
  auto q = session_->Connection().CreateQuery();
  report.DoSearch(*q, &res, nullptr, nullptr, nullptr, nullptr, false, false);
  EXPECT_EQ(res.at("DATA").as_array().size(), 6u);
}

TEST_F(BillReportsTest, ClientSearchFilters) {
  const struct {
    const char* name;
    Controls controls;
    Strings want;
  } cases[] = {
      {"all", {}, {"Client_ID=1", "Client_ID=2", "Client_ID=3"}},
      {"chosen", {{"F_MultiClient", Variant("3,1")}}, {"Client_ID=1", "Client_ID=3"}},
      {"group with sub-groups", {{"Fram_Group", Variant(1)}}, {"Client_ID=1"}},
      {"cost centre with sub-centres", {{"Frm_CC", Variant(1)}}, {"Client_ID=1"}},
      {"salesman", {{"frm_del", Variant(1)}}, {"Client_ID=1"}},
      {"customers", {{"cb_type", Variant(1)}}, {"Client_ID=1", "Client_ID=2"}},
      {"suppliers", {{"cb_type", Variant(2)}}, {"Client_ID=3"}},
      {"other type value", {{"cb_type", Variant(7)}}, {"Client_ID=1", "Client_ID=2", "Client_ID=3"}},
      {"name part", {{"Edt_clientname", Variant("Hasan")}}, {"Client_ID=1"}},
      {"name with a quote", {{"Edt_clientname", Variant(" O'Nei ")}}, {"Client_ID=3"}},
      {"blank name", {{"Edt_clientname", Variant("   ")}}, {"Client_ID=1", "Client_ID=2", "Client_ID=3"}},
      // Ali 200 > 150; Omar has no limit; Sami's credit 500 (reversed) > 400.
      {"over limit", {{"Ch_ShowOverLimitClients", Variant(true)}}, {"Client_ID=1", "Client_ID=3"}},
  };
  for (const auto& c : cases) EXPECT_EQ(test::RowTexts(Run(kClientSearchReportId, c.controls), {"Client_ID"}), c.want) << c.name;
  // Address parts compare whole values (letter case as the server's collation has it).
  EXPECT_EQ(test::RowTexts(Run(kClientSearchReportId, {}, {{"frm_street", "Olaya"}}), {"Client_ID"}), Strings{"Client_ID=1"});
  EXPECT_EQ(test::RowTexts(Run(kClientSearchReportId, {}, {{"frm_city", " RIYADH "}, {"frm_street", " "}}), {"Client_ID"}),
            (Strings{"Client_ID=1", "Client_ID=2"}));
  EXPECT_EQ(test::RowTexts(Run(kClientSearchReportId, {}, {{"frm_country", "x' or '1'='1"}}), {"Client_ID"}), Strings{});
}

TEST_F(BillReportsTest, ClientSearchColumnsAndLeftJoins) {
  const bj::object res = Run(kClientSearchReportId, {});
  EXPECT_EQ(test::RowTexts(res, {"Client_ID", "Group_Name", "del_Name", "ClientPoints", "Client_Balance"}),
            (Strings{"Client_ID=1 Group_Name=Shops del_Name=Rami ClientPoints=12 Client_Balance=200",
                     "Client_ID=2 Group_Name=Other del_Name= ClientPoints= Client_Balance=50",
                     "Client_ID=3 Group_Name=Other del_Name= ClientPoints= Client_Balance=-500"}));
}

TEST_F(BillReportsTest, ClientSearchBuilderServesTheOverLimitTile) {
  auto q = session_->Connection().CreateQuery();
  GetClientSearchReport(*q, *session_, {.Group = 3, .OverLimitOnly = true}, {});
  Strings names;
  for (q->First(); !q->Eof(); q->Next()) names.push_back(q->FieldByName("Client_Name").AsString());
  EXPECT_EQ(names, Strings{"Sami"});
}

TEST_F(BillReportsTest, NumberingGaps) {
  const std::string general = TermText(99);
  // Voucher type 2 repeats 3; type 3 starts at 2. Purchases has no start number: 0 is missing.
  // A gap of more than ten numbers still comes in number order.
  Strings want = {"Type_Name=" + general + " Record_Number=3", "Type_Name=" + general + " Record_Number=4",
                  "Type_Name=Receipt Record_Number=2",        "Type_Name=Payment Record_Number=1",
                  "Type_Name=Sales Record_Number=102",        "Type_Name=Purchases Record_Number=0",
                  "Type_Name=Returns Record_Number=1"};
  for (int n = 3; n <= 13; ++n) want.push_back("Type_Name=Returns Record_Number=" + std::to_string(n));
  // The form's voucher types, the general one first.
  const Variant three = Types({types_.sales, types_.purchases, types_.returns});
  EXPECT_EQ(test::RowTexts(Run(kMissingRecordReportId, {{"Frm_Bills", three}}), {"Type_Name", "Record_Number"}), want);
  // No voucher type chosen: no voucher numbering.
  EXPECT_EQ(test::RowTexts(Run(kMissingRecordReportId, {{"Frm_Bills", Types({types_.sales})}, {"Frm_bn", Variant("")}}),
                           {"Type_Name", "Record_Number"}),
            (Strings{"Type_Name=Sales Record_Number=102"}));
  // No bill type chosen: only voucher numberings; a chosen voucher type keeps its own gaps.
  EXPECT_EQ(test::RowTexts(Run(kMissingRecordReportId, {{"Frm_Bills", Variant("")}, {"Frm_bn", Variant("3")}}),
                           {"Type_Name", "Record_Number"}),
            (Strings{"Type_Name=Payment Record_Number=1"}));
}

TEST_F(BillReportsTest, NumberingGapsIntoAResultTable) {
  auto q = session_->Connection().CreateQuery();
  GetMissingRecordReport(*q, *session_, IntArray{0, 2, 3}, {types_.sales}, {.AddResultsToTempTable = "gaps_result"});
  EXPECT_EQ(test::FirstValue(session_->Connection(), "select group_concat(Record_Number order by Record_Number) from gaps_result"),
            "1,2,3,4,102");
  // A far-off number: every number from the start up to it.
  GetMissingRecordReport(*q, *session_, std::vector<int>{-1}, {types_.big}, {.AddResultsToTempTable = "gaps_result"});
  EXPECT_EQ(test::FirstValue(session_->Connection(), "select concat(count(*),':',min(Record_Number),':',max(Record_Number)) from gaps_result"),
            "100003:-2:100000");
  // The work table went with the script's last line.
  EXPECT_FALSE(session_->Connection().RunCommand("select * from MissingRecord_TEMP"));
}

}  // namespace detail_bill_reports_test
}  // namespace quenda
