// The VAT statement on two items, three bill types and one voucher on the VAT account: bill
// lines and voucher VAT together, per bill with the rate columns, per VAT category, and the
// filters that reach the bills and the ledger alike.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "core/types/term_text.h"
#include "reports/accounts/tests/account_report_suite.h"
#include "reports/accounts/vat_statement_report.h"
#include "session/base/options.h"

namespace quenda {
namespace detail_vat_statement_test {

namespace bj = boost::json;
using test::Controls;

// Items: 1 Pen (VAT 5 %, as a percentage), 2 Bread (no VAT). Bill types: 1 Sale (goods out),
// 2 Purchase (goods in), both with VAT; 3 a type without VAT. Bills (lines: item qty cost VAT):
//   bill  no  type      date        lines
//   1     1   Sale      2026-02-03  Pen 2 x 50 VAT 5; Bread 1 x 20
//   2     2   Purchase  2026-02-05  Pen 1 x 40 VAT 2
//   3     5   no VAT    2026-02-06  Pen 1 x 10 VAT 0.5
//   4     4   Sale      2026-03-02  Pen 1 x 50 VAT 2.5
// Voucher type 1 posts VAT on account 9; voucher 1 (number 3, 2026-02-10) credits it 15 at 15 %.
// Bill 1 is posted by voucher 5; voucher 6 (2026-02-12) pays 63 of it into Cash.
const char* kVat = R"(
delete from acc_account; delete from acc_bonds; delete from acc_moneymoves; delete from currency; delete from bill;
delete from bill_detail; delete from bill_type; delete from bond_relations; delete from bond_type; delete from material; delete from units;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (2,'11','Cash',0,'2',0,0,1,0,uuid()),(9,'9','VAT',0,'9',0,0,1,0,uuid());
insert into units (Ut_Id,ut_name,Ut_Equal) values (1,'pc',1);
insert into material (Material_id,Material_aname,Material_ename,Material_code,mat_usevat,mat_usevatper,mat_vatper,
 Material_Class_ID,material_uuid) values (1,'Pen','Pen','P1','Y','Y',5,0,uuid()),(2,'Bread','Bread','B1','N','N',0,0,uuid());
insert into bill_type (BType_ID,BType_Name,BType_EName,BType_iO,per_level,btype_usevat,btype_usettc) values
 (1,'Sale','Sale',-1,0,'Y','N'),(2,'Purchase','Purchase',1,0,'Y','N'),(3,'Plain','Plain',-1,0,'N','N');
insert into bond_type (bn_typeid,bn_name,bn_vat_Acc) values (1,'Expense',9);
insert into bill (Bill_ID,bill_tid,Bill_Type_ID,Movement_Date,cur_id,Cur_Equal,per_level,bill_vatstat,bill_uuid) values
 (1,1,1,'2026-02-03',1,1,0,0,uuid()),(2,2,2,'2026-02-05',1,1,0,0,uuid()),(3,5,3,'2026-02-06',1,1,0,0,uuid()),
 (4,4,1,'2026-03-02',1,1,0,0,uuid());
insert into bill_detail (Bill_ID,Process_Material_ID,Unit_ID,Amount,Mat_Gift,costprice,bd_vatper,bd_vatval,process_id,per_level) values
 (1,1,1,2,0,50,5,5,0,0),(1,2,1,1,0,20,0,0,0,0),(2,1,1,1,0,40,5,2,0,0),(3,1,1,1,0,10,5,0.5,0,0),(4,1,1,1,0,50,5,2.5,0,0);
insert into acc_bonds (Bn_Id,Bn_Type,Bn_Origin,Bond_Type_ID,Bn_Date,bn_isposted,per_level,Bn_Orgin2,bond_brid,Bn_Note,bn_uuid) values
 (1,1,3,1,'2026-02-10','Y',0,0,0,'',uuid()),(5,0,1,0,'2026-02-03','Y',0,65,0,'',uuid()),
 (6,1,7,1,'2026-02-12','Y',0,0,0,'',uuid());
update acc_bonds set Bn_OrginId=1 where Bn_Id=5;
update bill set Bill_Bonds_ID=5 where Bill_ID=1;
insert into bond_relations (br_id,br_fbn_id,br_sbn_id,br_value,br_accid,br_Cur_id,br_Cur_equal) values (1,6,5,63,2,1,1);
insert into acc_moneymoves (MM_Id,MM_Bn_Id,MM_Acc_Id,MM_RAcc_Id,MM_Val,cur_id,cur_equal,mm_Date,mm_vatper,MM_Note,per_level) values
 (1,1,9,2,-15,1,1,'2026-02-10',15,'',0),(2,1,2,9,15,1,1,'2026-02-10',0,'',0),
 (3,6,2,4,63,1,1,'2026-02-12',0,'',0);
)";

class VatStatementReport : public test::AccountReportSuite {
 protected:
  static void SetUpTestSuite() { StartAccountSuite(kVat); }

  std::unique_ptr<TBC_Report> Vat(const Controls& extra = {}) {
    return Report(542, {{"frm_period", 9}, {"Frm_Bills", "1,2,3"}}, extra);
  }
};

// The rates found: 5 % gives its VAT and value columns; the item without VAT its value column;
// then the value subject to VAT and the whole VAT.
TEST_F(VatStatementReport, RateColumnsFollowTheItems) {
  const TVatRecs rates = LoadVatRecs(*session_);
  std::vector<std::string> fields, conditions;
  for (const TVatRec& r : rates) fields.push_back(r.QryFieldName), conditions.push_back(r.bd_vatper);
  EXPECT_EQ(fields, (std::vector<std::string>{"vatField0", "vatField1", "vatField2", "vatField3", "vatField4"}));
  EXPECT_EQ(conditions, (std::vector<std::string>{"=5", "=5", "=0", "", ""}));
  EXPECT_FALSE(rates[0].GetItemVal);
  EXPECT_TRUE(rates[1].GetItemVal);
}

// Per bill with rate columns: the sale (goods out, positive), the purchase (goods in,
// negative) and the voucher's VAT line with the value it implies at 15 %.
TEST_F(VatStatementReport, PerBillWithRateColumns) {
  auto report = Vat({{"ch_GroupBy", "3,6"}});
  bj::object res = Run(*report);
  EXPECT_EQ(Column(res, "Mat_Val"), (std::vector<double>{120, -40, 100}));
  EXPECT_EQ(Column(res, "VatVal"), (std::vector<double>{5, -2, 15}));
  EXPECT_EQ(Column(res, "vatField0"), (std::vector<double>{5, -2, 0}));   // VAT at 5 %
  EXPECT_EQ(Column(res, "vatField2"), (std::vector<double>{20, 0, 0}));   // value without VAT
  EXPECT_EQ(Column(res, "vatField4"), (std::vector<double>{5, -2, 15}));  // whole VAT
  EXPECT_EQ(Total(res, "VatVal"), Money(18));
}

TEST_F(VatStatementReport, FiltersReachBillsAndVouchers) {
  const test::ColumnCase cases[] = {
      {"one VAT category per row", {{"ch_GroupBy", ""}}, "Mat_Val", {20, 100, 60}},
      {"sale bills only", {{"ch_GroupBy", "3"}, {"Frm_Bills", "1"}}, "Mat_Val", {20, 100, 100}},
      {"no bill type: voucher VAT only", {{"ch_GroupBy", "3"}, {"Frm_Bills", ""}}, "VatVal", {15}},
      {"items not given as a percentage", {{"ch_GroupBy", "3,6"}, {"Cb_TaxType", 2}}, "Mat_Val", {20, 100}},
      {"March", {{"ch_GroupBy", "3,6"}, {"DFrom", TDateTime::FromDate(2026, 3, 1)},
                 {"DTo", TDateTime::FromDate(2026, 3, 31)}}, "Mat_Val", {50}},
      {"one item", {{"ch_GroupBy", "3,6"}, {"F_Material", 2}}, "Mat_Val", {20, 100}},
      {"note lacks the text", {{"ch_GroupBy", "3,6"}, {"ENote", "x' or '1'='1"}, {"cb_notestate", 1}}, "Mat_Val",
       {120, -40, 100}},
  };
  for (const test::ColumnCase& c : cases) {
    auto report = Vat(c.controls);
    EXPECT_EQ(Column(Run(*report), c.field), c.want) << c.name;
  }
  auto labels = Vat({{"ch_GroupBy", ""}});
  EXPECT_EQ(Texts(Run(*labels), "VatPer"), (std::vector<std::string>{TermText(4403), "15%", "5%"}));
}

TEST_F(VatStatementReport, VatOnCollectionNeedsAnAccount) {
  session_->Options().VatOnCollect = true;
  auto report = Vat();
  EXPECT_EQ(test::ErrCodeOf([&] { Run(*report); }), 1801);
  session_->Options().VatOnCollect = false;
}

// On collection: only the bill paid into Cash in the range, with the VAT share of what was
// paid (5 x 63 / 125), beside the voucher VAT, which counts whole.
TEST_F(VatStatementReport, VatOnCollection) {
  session_->Options().VatOnCollect = true;
  auto report = Vat({{"Frame_CollectAcc", 2}});
  bj::object res = Run(*report);
  session_->Options().VatOnCollect = false;
  EXPECT_EQ(Column(res, "CollectVal"), (std::vector<double>{115, 63}));
  EXPECT_EQ(Column(res, "CollectVat"), (std::vector<double>{15, 2.52}));
  EXPECT_EQ(Total(res, "CollectVat"), Money(17.52));
}

}  // namespace detail_vat_statement_test
}  // namespace quenda
