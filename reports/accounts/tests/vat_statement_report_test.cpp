// The VAT statement on two items, three bill types and one voucher on the VAT account: bill
// lines and voucher VAT together, per bill with the rate columns, per VAT category, and the
// filters that reach the bills and the ledger alike.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "bills/model/bill_type.h"
#include "bills/rules/bc_bill.h"
#include "core/types/term_text.h"
#include "reports/accounts/tests/account_documents.h"
#include "reports/accounts/tests/account_report_suite.h"
#include "reports/accounts/vat_statement_report.h"
#include "session/base/options.h"

namespace quenda {
namespace detail_vat_statement_test {

namespace bj = boost::json;
using test::Controls;

// Accounts 2 Cash, 4 Revenue, 6 Client (client 1, client account 1), 9 VAT. Items: 1 Pen (VAT
// 5 %, as a percentage), 2 Bread (no VAT). Voucher type 1 posts VAT on account 9.
const char* kVat = R"(
delete from acc_account; delete from currency; delete from client; delete from client_accs; delete from bond_type;
delete from bill_type;
delete from material; delete from units;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (2,'11','Cash',0,'2',0,0,1,0,uuid()),(4,'4','Revenue',0,'4',0,0,1,0,uuid()),(6,'21','Client',0,'6',0,2,1,0,uuid()),
 (9,'9','VAT',0,'9',0,0,1,0,uuid());
insert into client (Client_ID,Client_Name,Client_Acc_ID,Cur_Id,per_level,client_uuid) values (1,'Client',6,1,0,uuid());
insert into client_accs (Client_accId,acc_id,client_acc_type,client_id,client_accs_uuid) values (1,6,'Main',1,uuid());
insert into material (Material_id,Material_aname,Material_ename,Material_code,mat_usevat,mat_usevatper,mat_vatper,
 Material_Class_ID,cur_id,per_level,mat_isfrez,material_uuid) values
 (1,'Pen','Pen','P1','Y','Y',5,1,1,0,'N',uuid()),(2,'Bread','Bread','B1','N','N',0,1,1,0,'N',uuid());
insert into units (Ut_Id,ut_name,Ut_Mat_ID,Ut_Equal,ut_barcode,ut_uuid) values (1,'pc',1,1,'',uuid()),(2,'pc',2,1,'',uuid());
insert into bond_type (bn_typeid,bn_name,bn_vat_Acc) values (1,'Expense',9);
)";

// Bill types 1 Sale (goods out) and 2 Purchase (goods in), both with VAT, 3 a type without.
// Bills (lines: item qty price, VAT):
//   type      date        lines
//   Sale      2026-02-03  Pen 2 x 50 VAT 5; Bread 1 x 20      on credit, 125 to the client
//   Purchase  2026-02-05  Pen 1 x 40 VAT 2                    on credit
//   no VAT    2026-02-06  Pen 1 x 10
//   Sale      2026-03-02  Pen 1 x 50 VAT 2.5
// A voucher of type 1 (2026-02-10) credits VAT 15 at 15 %; a receipt (2026-02-12) takes 63 of the
// first sale into Cash; a general voucher (2026-04-10) credits VAT 7 at 7 %.
void SaveDocuments(Tu_session& s) {
  s.Options().EnableVat = true;  // bills charge VAT only then
  const auto vat = [](TDC_bill_type& t) {
    t.btype_usevat = true;
    t.BType_vat_Acc = 9;
  };
  const int sale = test::SaveBillType(s, "Sale", -1, 2, 4, vat);
  const int purchase = test::SaveBillType(s, "Purchase", 1, 4, 2, vat);
  const int plain = test::SaveBillType(s, "Plain", -1, 2, 4);
  const int credit = test::SaveCreditBill(s, sale, TDateTime::FromDate(2026, 2, 3), 1, 1, {{1, 2, 50}, {2, 1, 20}});
  ASSERT_GT(credit, 0);
  ASSERT_GT(test::SaveCreditBill(s, purchase, TDateTime::FromDate(2026, 2, 5), 1, 1, {{1, 1, 40}}), 0);
  ASSERT_TRUE(test::SaveBill(*test::NewBill(s, plain, TDateTime::FromDate(2026, 2, 6), {{1, 1, 10}})));
  ASSERT_TRUE(test::SaveBill(*test::NewBill(s, sale, TDateTime::FromDate(2026, 3, 2), {{1, 1, 50}})));
  test::SaveVoucher(s, TDateTime::FromDate(2026, 2, 10), {{9, -15, 0, "", 1, 1, 0, 15}, {2, 15}}, true, 1);
  test::SaveVoucher(s, TDateTime::FromDate(2026, 2, 12), {{2, 63}, {6, -63, 1}}, true, 0, credit);
  test::SaveVoucher(s, TDateTime::FromDate(2026, 4, 10), {{9, -7, 0, "", 1, 1, 0, 7}, {2, 7}});
}

class VatStatementReport : public test::AccountReportSuite {
 protected:
  static void SetUpTestSuite() {
    StartAccountSuite(std::string(test::kStoreAndClass) + kVat);
    test::RegisterDocumentSaves();
    SaveDocuments(*test::ReportSession(db_));
  }

  std::unique_ptr<TBC_Report> Vat(const Controls& extra = {}) {
    return Report(542, {{"frm_period", 9}, {"Frm_Bills", "1,2,3"}}, extra);
  }
};

// The rates found: 5 % gives its VAT and value columns; the item without VAT its value column;
// the bill of the type without VAT, saved as exempt (state 1), a column of its own; then the
// value subject to VAT and the whole VAT.
TEST_F(VatStatementReport, RateColumnsFollowTheItems) {
  const TVatRecs rates = LoadVatRecs(*session_);
  std::vector<std::string> fields, conditions;
  for (const TVatRec& r : rates) fields.push_back(r.QryFieldName), conditions.push_back(r.bd_vatper);
  EXPECT_EQ(fields,
            (std::vector<std::string>{"vatField0", "vatField1", "vatField2", "vatField3", "vatField4", "vatField5"}));
  EXPECT_EQ(conditions, (std::vector<std::string>{"=5", "=5", "=0", "", "", ""}));
  EXPECT_EQ(rates[3].BillStatVal, "1");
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
  EXPECT_EQ(Column(res, "vatField5"), (std::vector<double>{5, -2, 15}));  // whole VAT
  EXPECT_EQ(Total(res, "VatVal"), Money(18));
}

// The reference date of a bill may be shown only once some bill type shows one.
TEST_F(VatStatementReport, TheReferenceDateIsOfferedOnlyWhereABillTypeShowsOne) {
  EXPECT_EQ(test::ColumnMember(Run(*Vat({{"ch_GroupBy", "3"}})), "Bill_CheckTime", "canshow"), "false");
  test::SaveBillType(*session_, "With reference date", -1, 2, 4, [](TDC_bill_type& t) { t.btype_showRdate = true; });
  const int shows = static_cast<int>(
      session_->Connection()
          .RunSelect("select BType_ID from bill_type where BType_Name='With reference date'", Variant(0))
          .ToInt64());
  EXPECT_EQ(test::ColumnMember(Run(*Vat({{"ch_GroupBy", "3"}})), "Bill_CheckTime", "canshow"), "true");
  TDC_bill_type back(*session_);
  back.LoadBillType(shows, false);  // answers true only when loaded for a bill
  back.btype_showRdate = false;
  back.SaveData(Myedit);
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
      // The form's voucher types reach general vouchers too.
      {"a general voucher's VAT", {{"ch_GroupBy", "3"}, {"DFrom", TDateTime::FromDate(2026, 4, 1)},
                                   {"DTo", TDateTime::FromDate(2026, 4, 30)}}, "VatVal", {7}},
  };
  for (const test::ColumnCase& c : cases) {
    auto report = Vat(c.controls);
    EXPECT_EQ(Column(Run(*report), c.field), c.want) << c.name;
  }
  auto labels = Vat({{"ch_GroupBy", ""}});
  EXPECT_EQ(Texts(Run(*labels), "VatPer"), (std::vector<std::string>{TermText(4403), "15%", "5%"}));
}

TEST_F(VatStatementReport, VatOnCollectionNeedsAnAccount) {
  SetCompanyOption("VatOnCollect", true);
  auto report = Vat();
  EXPECT_EQ(test::ErrCodeOf([&] { Run(*report); }), 1801);
  SetCompanyOption("VatOnCollect", false);
}

// On collection: only the bill paid into Cash in the range, with the VAT share of what was
// paid (5 x 63 / 125), beside the voucher VAT, which counts whole.
TEST_F(VatStatementReport, VatOnCollection) {
  SetCompanyOption("VatOnCollect", true);
  auto report = Vat({{"Frame_CollectAcc", 2}});
  bj::object res = Run(*report);
  SetCompanyOption("VatOnCollect", false);
  EXPECT_EQ(Column(res, "CollectVal"), (std::vector<double>{115, 63}));
  EXPECT_EQ(Column(res, "CollectVat"), (std::vector<double>{15, 2.52}));
  EXPECT_EQ(Total(res, "CollectVat"), Money(17.52));
}

}  // namespace detail_vat_statement_test
}  // namespace quenda
