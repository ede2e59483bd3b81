// The sales-representative commission statement on one small company, run through the report
// object.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "core/lang/shipped_terms.h"
#include "core/types/term_text.h"
#include "reports/bills/bill_reports.h"
#include "reports/framework/tests/report_documents.h"
#include "reports/framework/tests/report_fixture.h"

namespace quenda {
namespace detail_delegate_reports_test {

namespace bj = boost::json;
using Controls = std::map<std::string, Variant>;
using Strings = std::vector<std::string>;

// Representatives: 1 Rami (group 1, supervises 2), 2 Sara (group 2 under 1), 3 Omar (group 3),
// all booked on account 3. Clients: 1 Ali (account 4, client group 2 under 1), 2 Huda.
// Items: 1 rice (kg, and a bag of 10 kg) with 15 % VAT; 2 a dish made of 1 kg of rice.
// Accounts: 1 cash, 2 sales, 3 commissions due, 4 Ali, 5 commissions paid, 6 VAT, 7 discounts,
// 8 Huda.
const char kCompany[] = R"(
delete from currency; delete from acc_account; delete from acc_costcenter; delete from client; delete from client_accs;
delete from cust_group; delete from delegate; delete from del_group; delete from supervisor_dels; delete from bill_type;
delete from bond_type; delete from material; delete from units; delete from material_class; delete from storage;
delete from process_details;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y'),(2,'Dollar','USD',4,'N');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (1,'11','Cash',0,'1',0,1,1,0,uuid()),(2,'41','Sales',0,'2',0,1,1,0,uuid()),(3,'25','Commissions',0,'3',0,1,1,0,uuid()),
 (4,'21','Ali',0,'4',0,2,1,0,uuid()),(5,'51','Commissions paid',0,'5',0,1,1,0,uuid()),(6,'26','VAT',0,'6',0,1,1,0,uuid()),
 (7,'52','Discounts',0,'7',0,1,1,0,uuid()),(8,'22','Huda',0,'8',0,2,1,0,uuid());
insert into acc_costcenter (CC_Id,CC_Name,cc_Fatherid) values (1,'Main',0),(2,'East',1);
insert into cust_group (ID,Group_Name,ID_PARENT) values (1,'Retail',0),(2,'Shops',1);
insert into client (Client_ID,Client_Name,Client_Acc_ID,ID_GROUP,IsSuplier,Cur_Id,per_level,pr_type,client_uuid) values
 (1,'Ali',4,2,'N',1,0,-1,uuid()),(2,'Huda',8,0,'N',1,0,-1,uuid());
insert into client_accs (Client_accId,acc_id,client_acc_type,client_id,client_accs_uuid) values
 (1,4,'Main',1,uuid()),(2,8,'Main',2,uuid());
insert into del_group (ID,ID_PARENT,Group_Name) values (1,0,'North'),(2,1,'North-East'),(3,0,'South');
insert into delegate (Del_ID,Del_Name,del_group_id,Del_IsSupervisor,del_Acc_ID,Del_Cur_id) values
 (1,'Rami',1,'Y',3,1),(2,'Sara',2,'N',3,1),(3,'Omar',3,'N',3,1);
insert into supervisor_dels (Sup_Id,Del_Id) values (1,2);
insert into user_permissions (User_Permissions_ID,Name,User_Name,per_level,Permision) values
 (3,'clerk','clerk',0,repeat('1',1024));
set session sql_mode=concat(@@sql_mode,',NO_AUTO_VALUE_ON_ZERO');
insert into bond_type (bn_typeid,bn_name) values (0,'General'),(2,'Receipt');
insert into storage (Storage_ID,Storage_Name,Storage_father_ID,storage_uuid) values (1,'main',0,uuid());
insert into material_class (Material_Class_ID,Material_Class_Name,per_level,material_class_uuid) values (1,'Food',0,uuid());
insert into material (Material_id,Material_code,Material_aname,Material_ename,cur_id,Material_Class_ID,per_level,mat_isfrez,
 Material_expired_Date,material_hassn,is_pr,mat_usevatper,mat_vatper,mat_usevat,material_uuid) values
 (1,'R1','Rice','Rice',1,1,0,'N','N','N','N','Y',15,'Y',uuid()),(2,'D1','Dish','Dish',1,1,0,'N','N','N','Y','Y',0,'N',uuid());
insert into units (Ut_Id,ut_name,Ut_Mat_ID,Ut_Equal,UT_order,ut_barcode,ut_uuid) values
 (11,'kg',1,1,1,'',uuid()),(12,'bag',1,10,2,'',uuid()),(21,'plate',2,1,1,'',uuid());
insert into process_details (Process_ID,Material_ID,Material_Unit_ID,Material_Ammount,prd_type) values (2,1,11,1,1);
)";

// Ids the saves gave.
struct Saved {
  int sales = 0, returns = 0;
  int rami = 0, sara = 0, omar = 0, back = 0;  // bills
  int receipt = 0, general = 0;                // vouchers
};

// Sales on credit, the company charging VAT: Rami's for Ali (cost centre 2, saved by user 1),
// 2 kg at 300, a bag at 40 and a dish at 60 (its rice a component line), at 10 %; Sara's for
// Huda, a dish at 200; Omar's for Huda, a dish at 50 less a discount of 50, at 10 %. Rami's
// return for Ali, a dish at 100. The others are saved by user 3. Credit bills keep the
// representative off their voucher lines (a cash bill puts him on its goods line), so only these
// voucher lines carry one: a receipt (user 1) of 300 from Ali by Rami noted "paid"; a general
// voucher of 50 into the cash by Sara, cost centre 1.
Saved SaveDocuments(const std::string& db) {
  using L = test::ReportDocuments::Line;
  const auto d = [](int day) { return TDateTime::FromDate(2026, 3, day); };
  auto admin = test::ReportSession(db);
  test::ReportDocuments docs(*admin);
  admin->Options().EnableVat = true;
  Saved ids;
  const auto shape = [](const char* name) {
    return [name](TDC_bill_type& t) {
      t.BType_Name = name;
      t.BType_delperacc = 5;
      t.Bill_DisAcc_Acc = 7;
      t.btype_usevat = true;
      t.BType_vat_Acc = 6;
    };
  };
  ids.sales = docs.BillType(1, 2, shape("Sales"));
  ids.returns = docs.BillType(2, 1, [&](TDC_bill_type& t) {
    shape("Returns")(t);
    t.BType_iO = 1;
    t.WorkasResturn = true;
  });
  // The clerk may use both types.
  admin->Connection().execute_script(
      "insert into permission_details (per_type,per_type_det,user_id,permission) values (1," +
      std::to_string(ids.sales) + ",3,repeat('1',100)),(1," + std::to_string(ids.returns) + ",3,repeat('1',100))");
  auto clerk = test::ReportSession(db, 3);
  test::ReportDocuments byClerk(*clerk);
  clerk->Options().EnableVat = true;
  const auto bill = [&](test::ReportDocuments& by, int type, int day, int del, const std::vector<L>& lines,
                        const std::function<void(TBC_bill&)>& more) {
    auto b = by.Bill(type, d(day), lines);
    b->SetDel_id(del);
    more(*b);
    return test::ReportDocuments::Save(*b);
  };
  const auto forAli = [](TBC_bill& b) {
    b.Setpay_type(false);
    b.SetClient(1, 1, false, false);
  };
  ids.rami = bill(docs, ids.sales, 1, 1, {{1, 11, 2, 300}, {1, 12, 1, 40}, {2, 21, 1, 60}}, [&](TBC_bill& b) {
    forAli(b);
    b.SetCC_ID(2);
    b.SetDel_Pers(10);
  });
  const auto forHuda = [](TBC_bill& b) {
    b.Setpay_type(false);
    b.SetClient(2, 2, false, false);
  };
  ids.sara = bill(byClerk, ids.sales, 2, 2, {{2, 21, 1, 200}}, forHuda);
  ids.omar = bill(byClerk, ids.sales, 3, 3, {{2, 21, 1, 50}}, [&](TBC_bill& b) {
    forHuda(b);
    b.SetBillDiscount(50);
    b.SetDel_Pers(10);
  });
  ids.back = bill(byClerk, ids.returns, 4, 1, {{2, 21, 1, 100}}, forAli);
  ids.receipt = docs.Voucher(d(5), {{.acc = 4, .val = -300, .client_acc = 1, .del = 1, .note = "paid"}, {.acc = 1, .val = 300}},
                             {.type = 2});
  ids.general = byClerk.Voucher(d(6), {{.acc = 1, .val = 50, .del = 2, .cc = 1}, {.acc = 2, .val = -50}});
  return ids;
}

class DelegateReportsTest : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterBillReports();
    test::RegisterDocumentParts();
    StartSuite(kCompany);
    ids_ = SaveDocuments(db_);
  }
  // The whole year with the sales bills and both voucher types, overlaid by `extra`.
  bj::object Run(const Controls& extra) {
    Controls c = {{"frm_period", Variant(9)},          {"DFrom", Variant(TDateTime::FromDate(2026, 1, 1))},
                  {"DTo", Variant(TDateTime::FromDate(2026, 12, 31))}, {"Frm_Bills", Variant(std::to_string(ids_.sales))},
                  {"Frm_bn", Variant("0,2")},         {"ch_GroupBy", Variant("1")}};
    for (const auto& [k, v] : extra) c[k] = v;
    return test::RunReport(*session_, kDeledateSerReportId, c);
  }
  Strings Rows(const Controls& extra, std::initializer_list<const char*> fields, bool sorted = false) {
    Strings rows = test::RowTexts(Run(extra), fields);
    if (sorted) std::sort(rows.begin(), rows.end());
    return rows;
  }
  // "Bn_ID=<id> del_Name=<name>" of the given rows, sorted as Rows sorts.
  static Strings Listed(std::initializer_list<std::pair<int, const char*>> rows) {
    Strings out;
    for (const auto& [id, name] : rows) out.push_back("Bn_ID=" + std::to_string(id) + " del_Name=" + name);
    std::sort(out.begin(), out.end());
    return out;
  }
  static inline Saved ids_;
};

TEST_F(DelegateReportsTest, DetailListsBillsBeforeVoucherLinesPerRepresentativeWithTheirCommission) {
  EXPECT_EQ(Rows({}, {"del_Name", "Rec_type", "Bn_Origin", "MM_Val", "Del_Pers", "Del_PerVal", "Client_Name", "MM_Note"}),
            (Strings{
                // 70 of the net 700 (796 less the VAT of 15 % on 600 + 40) is 10 %. The other line
                // of the commission pair, +70 on the paid account, is no commission.
                "del_Name=Rami Rec_type=1 Bn_Origin=1 MM_Val=796 Del_Pers=70 Del_PerVal=10 Client_Name=Ali MM_Note=",
                "del_Name=Rami Rec_type=0 Bn_Origin=1 MM_Val=-300 Del_Pers=0 Del_PerVal=0 Client_Name=Ali MM_Note=paid",
                "del_Name=Sara Rec_type=1 Bn_Origin=2 MM_Val=200 Del_Pers=0 Del_PerVal=0 Client_Name=Huda MM_Note=",
                // General vouchers number on through the bills' vouchers: 4 bills, the receipt, 6.
                "del_Name=Sara Rec_type=0 Bn_Origin=6 MM_Val=50 Del_Pers=0 Del_PerVal=0 Client_Name= MM_Note=",
                // A zero net total divides by 1: 10 % of the line's 50 before the bill's discount.
                "del_Name=Omar Rec_type=1 Bn_Origin=3 MM_Val=0 Del_Pers=5 Del_PerVal=500 Client_Name=Huda MM_Note=",
            }));
}

TEST_F(DelegateReportsTest, Filters) {
  const Saved& i = ids_;
  const Strings ramiAndSara = Listed({{i.rami, "Rami"}, {i.receipt, "Rami"}, {i.sara, "Sara"}, {i.general, "Sara"}});
  const Strings alis = Listed({{i.rami, "Rami"}, {i.receipt, "Rami"}});
  const struct {
    const char* name;
    Controls controls;
    Strings want;
  } cases[] = {
      {"representative with those he supervises", {{"frm_del", Variant(1)}}, ramiAndSara},
      {"supervised only", {{"frm_del", Variant(2)}}, Listed({{i.sara, "Sara"}, {i.general, "Sara"}})},
      {"representative group with sub-groups", {{"frm_delGrp", Variant(1)}}, ramiAndSara},
      {"client", {{"Frm_Client", Variant(1)}}, alis},
      {"client group with sub-groups", {{"Frm_CustGrp", Variant(1)}}, alis},
      {"cost centre with sub-centres", {{"frm_cc", Variant(1)}}, Listed({{i.rami, "Rami"}, {i.general, "Sara"}})},
      {"user", {{"frm_users", Variant(1)}}, alis},
      {"voucher type", {{"Frm_bn", Variant("2")}, {"Frm_Bills", Variant("")}}, Listed({{i.receipt, "Rami"}})},
      {"no voucher types: no voucher lines", {{"Frm_bn", Variant("")}},
       Listed({{i.rami, "Rami"}, {i.sara, "Sara"}, {i.omar, "Omar"}})},
      {"no bill types: no bills", {{"Frm_Bills", Variant("")}}, Listed({{i.receipt, "Rami"}, {i.general, "Sara"}})},
      {"period", {{"DTo", Variant(TDateTime::FromDate(2026, 3, 2))}}, Listed({{i.rami, "Rami"}, {i.sara, "Sara"}})},
      // Without the period kept, today only.
      {"current day", {{"frm_period", Variant(0)}}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Rows(c.controls, {"Bn_ID", "del_Name"}, true), c.want) << c.name;
}

TEST_F(DelegateReportsTest, EveryBillTypeMarkerLiftsTheBillTypeFilter) {
  auto q = session_->Connection().CreateQuery();
  GetDeledateSerBookReport(*q, *session_,
                           {.Detail = true, .AllBillTypes = true, .Delegate = 1, .Period = 9,
                            .From = TDateTime::FromDate(2026, 1, 1), .To = TDateTime::FromDate(2026, 12, 31)},
                           {});
  Strings rows;
  for (q->First(); !q->Eof(); q->Next())
    rows.push_back(q->FieldByName("bill_id").AsString() + ":" + q->FieldByName("MM_Val").AsString());
  // The return counts against the representative.
  const auto id = [](int v) { return std::to_string(v); };
  EXPECT_EQ(rows, (Strings{id(ids_.rami) + ":796", id(ids_.back) + ":-100", id(ids_.sara) + ":200"}));
}

TEST_F(DelegateReportsTest, GroupingSumsValuesAndCommissions) {
  // Voucher lines add nothing to the commission; bill lines never count outside the detail.
  // Rami 796 - 300; Sara 200 + 50; all 496 + 250 + 0, commissions 70 + 5.
  EXPECT_EQ(Rows({{"ch_GroupBy", Variant("2")}, {"ch_showbilldet", Variant(true)}}, {"del_Name", "MM_Val", "Del_Pers"}, true),
            (Strings{"del_Name=Omar MM_Val=0 Del_Pers=5", "del_Name=Rami MM_Val=496 Del_Pers=70",
                     "del_Name=Sara MM_Val=250 Del_Pers=0"}));
  EXPECT_EQ(Rows({{"ch_GroupBy", Variant("")}}, {"MM_Val", "Del_Pers", "del_Name"}),
            (Strings{"MM_Val=746 Del_Pers=75 del_Name=-"}));
}

TEST_F(DelegateReportsTest, BillLinesAndReportCurrency) {
  // Lines at their price per unit times the amount in that unit; the dish's rice (line 4, a
  // component line) left out.
  EXPECT_EQ(Rows({{"ch_showbilldet", Variant(true)}, {"Frm_Client", Variant(1)}},
                 {"Rec_type", "Bill_Detail_ID", "bn_orginname", "MM_Val"}),
            (Strings{"Rec_type=1 Bill_Detail_ID=0 bn_orginname=Sales MM_Val=796",
                     "Rec_type=1 Bill_Detail_ID=1 bn_orginname=Rice MM_Val=600",
                     "Rec_type=1 Bill_Detail_ID=2 bn_orginname=Rice MM_Val=40",
                     "Rec_type=1 Bill_Detail_ID=3 bn_orginname=Dish MM_Val=60",
                     "Rec_type=0 Bill_Detail_ID=0 bn_orginname=Receipt MM_Val=-300"}));
  // Today's rate of the report currency, whatever the dates: 796 / 4, -300 / 4; each row keeps
  // its document's own rate.
  EXPECT_EQ(Rows({{"Frm_Currency", Variant(2)}, {"Frm_Client", Variant(1)}}, {"MM_Val", "Cur_Code", "cur_equal"}),
            (Strings{"MM_Val=199 Cur_Code=SAR cur_equal=1", "MM_Val=-75 Cur_Code=SAR cur_equal=1"}));
}

TEST_F(DelegateReportsTest, ColumnsFollowTheGrouping) {
  TBC_Report report(*session_, kDeledateSerReportId);
  report.get_param_search(false, true, false);
  report.json.SetControlValue("ch_GroupBy", Variant("2,4"));
  bj::object header;
  GetDeledateSerReportColumnHeader(*session_, header, report.json);
  Strings shown;
  for (const bj::value& c : header.at("columns").as_array())
    if (c.as_object().at("canshow").as_bool()) shown.push_back(std::string(c.as_object().at("datafield").as_string()));
  EXPECT_EQ(shown, (Strings{"del_Name", "MM_Val", "Del_Pers", "User"}));

  // Detail rows: the cost centre and branch filter by their lists; the commission, its
  // percentage, the currency and the cost centre start hidden.
  report.json.SetControlValue("ch_GroupBy", Variant("1"));
  bj::object detail;
  GetDeledateSerReportColumnHeader(*session_, detail, report.json);
  for (const char* f : {"CC_Name", "br_name"})
    EXPECT_EQ(test::ColumnMember(detail, f, "filtertype"), "checkedlist") << f;
  for (const char* f : {"Del_Pers", "Del_PerVal", "Cur_Code", "CC_Name"})
    EXPECT_EQ(test::ColumnMember(detail, f, "HIDDEN"), "true") << f;
  EXPECT_EQ(test::ColumnMember(detail, "MM_Val", "HIDDEN"), "false");

  // In English the amount column reads as the commission and the percentage as its rate.
  SetTermTranslator([](int term) { return ShippedTermTexts().Text(term, false); });
  bj::object english;
  GetDeledateSerReportColumnHeader(*session_, english, report.json);
  SetTermTranslator(nullptr);
  EXPECT_EQ(test::ColumnMember(english, "Del_Pers", "text"), "Salesman commission");
  EXPECT_EQ(test::ColumnMember(english, "Del_PerVal", "text"), "Salesman commission rate");
}

}  // namespace detail_delegate_reports_test
}  // namespace quenda
