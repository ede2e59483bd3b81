// The customer statement of one client: running balances, the opening row, merged cash bills,
// bill lines and discounts, the display options, the colours, the summary row, the origin
// sub-totals and the totals.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <functional>
#include <string>
#include <vector>

#include "bills/model/bill_detail.h"
#include "bills/model/bill_details_list.h"
#include "bills/model/bill_payments.h"
#include "bills/model/bill_type.h"
#include "bills/rules/bc_bill.h"
#include "core/json/json_control.h"
#include "core/types/term_text.h"
#include "masterdata/custom_fields/custom_field.h"
#include "reports/accounts/tests/account_documents.h"
#include "reports/accounts/tests/account_report_suite.h"
#include "session/base/options.h"

namespace quenda {
namespace detail_customer_statement_test {

namespace bj = boost::json;
using test::Controls;

// Accounts 2 Cash, 3 Bank, 4 Revenue, 6 Ali, 7 Omar, 9 Discount. Ali (client 1) has the
// sub-accounts 1 Main and 4 Shop, Omar (client 2) the sub-account 2; Sami (client 3) has none.
// Currencies 2 USD (3.75) and 3 EUR (4). Item 1 Pen. Bills carry the report field "cf_area",
// bill lines "cf_lot".
const char* kStatement = R"(
delete from acc_account; delete from currency; delete from client; delete from client_accs; delete from material;
delete from units; delete from custom_fields;
alter table bill add cf_area varchar(20) not null default '';
alter table bill_detail add cf_lot varchar(20) not null default '';
insert into custom_fields (CustomFields_ID,CustomFields_Name,CustomFields_EName,CustomFields_FieldName,CustomFields_CardID,
 CustomFields_Type,CustomFields_ShowInRep) values (1,'Area','Area','cf_area',2,1,'Y'),(2,'Lot','Lot','cf_lot',7,1,'Y');
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values
 (1,'Riyal','SAR',1,'Y'),(2,'Dollar','USD',3.75,'N'),(3,'Euro','EUR',4,'N');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (2,'11','Cash',0,'2',0,0,1,0,uuid()),(3,'12','Bank',0,'3',0,0,1,0,uuid()),(4,'4','Revenue',0,'4',0,0,1,0,uuid()),
 (6,'21','Ali',0,'6',0,2,1,0,uuid()),(7,'22','Omar',0,'7',0,2,1,0,uuid()),(9,'5','Discount',0,'9',0,0,1,0,uuid());
insert into client (Client_ID,Client_Name,Client_Acc_ID,Cur_Id,per_level,client_uuid) values
 (1,'Ali',6,1,0,uuid()),(2,'Omar',7,1,0,uuid()),(3,'Sami',8,1,0,uuid());
insert into client_accs (Client_accId,acc_id,client_acc_type,client_id,client_accs_uuid) values
 (1,6,'Main',1,uuid()),(4,6,'Shop',1,uuid()),(2,7,'Main',2,uuid());
insert into material (Material_id,Material_aname,Material_ename,Material_code,Material_Class_ID,cur_id,per_level,mat_isfrez,
 material_uuid) values (1,'Pen','Pen','P1',1,1,0,'N',uuid());
insert into units (Ut_Id,ut_name,Ut_Mat_ID,Ut_Equal,Ut_Sell_Price,ut_barcode,ut_uuid) values (1,'pc',1,1,100,'',uuid());
)";

TDateTime Feb(int day) { return TDateTime::FromDate(2026, 2, day); }

// Ali's documents, his lines:
//   date        Ali's line                  document
//   2026-01-10  +100                        general voucher
//   2026-01-20  -60                         received cheque, 35 of it collected on 2026-01-25
//   2026-02-03  +190, -50 paid              sale bill (2 pens at 100, discount 10 on account 9)
//   2026-02-10  -40 "rent"                  general voucher
//   2026-02-12  none                        cash sale bill of 80, posted to Cash
//   2026-02-15  +10 USD (37.5)              general voucher
//   2026-02-20  +30 on Shop                 general voucher
// Omar: one group of received cheques (one series), 60 on 2026-02-18 of which 40 is collected
// and 40 on 2026-02-19 with nothing collected, then +100 on 2026-02-21.
void SaveDocuments(Tu_session& s) {
  using test::Posting;
  int collect = 0;
  const int cheque = test::NoteTypeWithCollection(s, "Cheque", 2, 3, collect);
  test::SaveVoucher(s, TDateTime::FromDate(2026, 1, 10), {{6, 100, 1}, {4, -100}});
  const int aliNote = test::SaveNotes(s, {{"A-1", cheque, 6, 1, 1, 60, TDateTime::FromDate(2026, 1, 20)}})[0];
  test::CollectNote(s, aliNote, collect, 35, TDateTime::FromDate(2026, 1, 25));

  s.Options().CashAccId = 2;  // where a bill's cash payment goes
  const int sale = test::SaveBillType(s, "Sale", -1, 2, 4, [](TDC_bill_type& t) {
    t.Bill_DisAcc_Acc = 9;
    t.BType_customfields = t.BType_bdcustomfields = "-";  // every report field
  });
  auto credit = test::NewBill(s, sale, Feb(3), {{1, 2, 100}});
  credit->Setpay_type(false);
  credit->SetClient(1, 1, false, false);
  credit->SetBillDiscount(10);
  credit->banklpayinfo().AddingCashPayment(1, 1, "", 50, false, false);
  credit->SetPayment_Val(50);
  credit->BillCustomFieldsVal()[0].Value = "North";
  credit->bill_detailsList().GetItem(0).BdDetailsFieldsVal->operator[](0).Value = "L7";
  ASSERT_TRUE(test::SaveBill(*credit));
  auto cash = test::NewBill(s, sale, Feb(12), {{1, 1, 80}});
  cash->SetClient(1, 1, false, false);
  cash->BillCustomFieldsVal()[0].Value = "South";
  ASSERT_TRUE(test::SaveBill(*cash));

  test::SaveVoucher(s, Feb(10), {{6, -40, 1, "rent"}, {2, 40}});
  test::SaveVoucher(s, Feb(15), {{6, 10, 1, "", 2, 3.75}, {2, -37.5}});
  test::SaveVoucher(s, Feb(20), {{6, 30, 4}, {4, -30}});
  const std::vector<int> omar =
      test::SaveNotes(s, {{"O-1", cheque, 7, 2, 2, 60, Feb(18)}, {"O-2", cheque, 7, 2, 2, 40, Feb(19)}}, true);
  test::CollectNote(s, omar[0], collect, 40, Feb(25));
  test::SaveVoucher(s, Feb(21), {{7, 100, 2}, {4, -100}});
  // March: Omar buys pens on three lines of the same price.
  ASSERT_GT(test::SaveCreditBill(s, sale, TDateTime::FromDate(2026, 3, 4), 2, 2, {{1, 1, 100}, {1, 2, 100}, {1, 1, 100}}),
            0);
}

class CustomerStatementReport : public test::AccountReportSuite {
 protected:
  static void SetUpTestSuite() {
    StartAccountSuite(std::string(test::kStoreAndClass) + kStatement);
    test::RegisterDocumentSaves();
    SaveDocuments(*test::ReportSession(db_));
  }

  // Ali's statement for February, every sub-account, with `options` checked.
  std::unique_ptr<TBC_Report> Statement(const std::string& options, const Controls& extra = {}) {
    return Report(63, {{"frm_period", 9}, {"Frame_Acc_Client", 1}, {"Frm_Currency", 1}, {"cb_show_options", options}},
                  extra);
  }
  // The statement's own rows, without the summary row.
  static std::vector<double> Rows(const bj::object& res, const char* field) {
    std::vector<double> out;
    if (!res.contains("DATA")) return out;
    for (const auto& row : res.at("DATA").as_array())
      if (json::GetStr(row.as_object(), "Recordtype") != "8")
        out.push_back(json::ToFloat(json::FindKey(row.as_object(), field)));
    return out;
  }
};

TEST_F(CustomerStatementReport, RunningBalancesSummaryAndTotals) {
  auto report = Statement("8");
  bj::object res = Run(*report);
  // The bill's debit (type 3) comes before its payment (type 7); the January line is cut off.
  EXPECT_EQ(Texts(res, "Recordtype"), (std::vector<std::string>{"3", "7", "2", "2", "2", "8"}));
  EXPECT_EQ(Column(res, "madean"), (std::vector<double>{190, 0, 0, 37.5, 30, 257.5}));
  EXPECT_EQ(Column(res, "daen"), (std::vector<double>{0, 50, 40, 0, 0, 90}));
  EXPECT_EQ(Column(res, "bal"), (std::vector<double>{190, 140, 100, 137.5, 167.5, 167.5}));
  EXPECT_EQ(Texts(res, "rowstyle"),
            (std::vector<std::string>{"color:black;font-style:bold", "color:blue", "color:black", "color:black",
                                      "color:black", ""}));
  EXPECT_EQ(Total(res, "total"), Money(167.5));
  EXPECT_EQ(Total(res, "maden"), Money(257.5));
  EXPECT_EQ(Total(res, "daen"), Money(90));
  EXPECT_EQ(Total(res, "UNcollectedPn"), Money(-25));
  EXPECT_EQ(Total(res, "finalbalance"), Money(192.5));
  // Origin sub-totals in the order first met: the sale bill, then the general vouchers.
  const bj::array& sec = res.at("SECDATA").as_array();
  ASSERT_EQ(sec.size(), 2u);
  EXPECT_EQ(json::GetStr(sec[0].as_object(), "TypeName"), "Sale");
  EXPECT_EQ(json::ToFloat(&sec[0].as_object().at("Val")), 140);
  EXPECT_EQ(json::ToFloat(&sec[0].as_object().at("Count")), 2);
  EXPECT_EQ(json::GetStr(sec[1].as_object(), "TypeName"), TermText(99));
  EXPECT_EQ(json::ToFloat(&sec[1].as_object().at("Val")), 27.5);
  EXPECT_EQ(json::ToFloat(&sec[1].as_object().at("Count")), 3);
}

TEST_F(CustomerStatementReport, DisplayOptions) {
  const test::ColumnCase cases[] = {
      // Opening 100 - 60 (January's cheque) = 40, then +190 -50 -40 +37.5 +30.
      {"opening row first", {{"cb_show_options", "6,8"}}, "bal", {40, 230, 180, 140, 177.5, 207.5}},
      {"opening row is one group", {{"cb_show_options", "6,8"}}, "Recordtype", {1, 3, 7, 2, 2, 2}},
      {"one row per voucher", {{"cb_show_options", "8,13"}}, "madean", {140, 0, 37.5, 30}},
      {"report currency only", {{"cb_show_options", "2,8"}}, "bal", {190, 140, 100, 130}},
      {"dollars as report currency", {{"cb_show_options", "2,8"}, {"Frm_Currency", 2}}, "madean", {10}},
      // The cash bill is listed between the receipt and the dollar line and counts in no sum.
      {"cash bills merged", {{"cb_show_options", "4,8"}}, "Recordtype", {3, 7, 2, 4, 2, 2}},
      {"cash bills keep the balance", {{"cb_show_options", "4,8"}}, "bal", {190, 140, 100, 100, 137.5, 167.5}},
      {"cash bill value shown", {{"cb_show_options", "4,8"}}, "MM_CurVal", {190, 50, 40, 80, 10, 30}},
      // Each row's value stays in its own currency, the cash bill's as the voucher lines'.
      {"values in their own currency", {{"cb_show_options", "4,8"}, {"Frm_Currency", 2}}, "MM_CurVal",
       {190, 50, 40, 80, 10, 30}},
      // Without bill types neither the cash bill nor the credit bill's voucher lines count.
      {"no bills without bill types", {{"cb_show_options", "4,8"}, {"Frm_Bills", ""}}, "Recordtype", {2, 2, 2}},
      // Bill lines and the discount net sit between the bill's debit and its payment.
      {"bill lines and discount", {{"cb_show_options", "7,8,11"}}, "Recordtype", {3, 5, 6, 7, 2, 2, 2}},
      {"bill lines leave the balance", {{"cb_show_options", "7,8,11"}}, "total", {0, 200, -10, 0, 0, 0, 0}},
      {"note search", {{"cb_show_options", "8"}, {"ENote", "rent"}}, "daen", {40}},
      {"note search is data", {{"cb_show_options", "8"}, {"ENote", "x' or '1'='1"}}, "daen", {}},
      {"without the note", {{"cb_show_options", "8"}, {"ENote", "rent"}, {"cb_notestate", 1}}, "daen", {0, 50, 0, 0}},
      {"client without sub-accounts", {{"cb_show_options", "8"}, {"Frame_Acc_Client", 3}}, "bal", {}},
      {"notes at full value", {{"cb_show_options", "8"}, {"Frame_Acc_Client", 2}}, "MM_CurVal", {60, 40, 100}},
      // A note shows what was collected of it; one with nothing collected is left out, while
      // the balance still counts the lines' full values.
      {"notes at collected value", {{"cb_show_options", "5,8"}, {"Frame_Acc_Client", 2}}, "MM_CurVal", {40, 100}},
      {"collected value keeps the balance", {{"cb_show_options", "5,8"}, {"Frame_Acc_Client", 2}}, "bal", {-60, 40}},
      {"note series in one row", {{"cb_show_options", "8,10"}, {"Frame_Acc_Client", 2}}, "daen", {100, 0}},
      // The group's series is the type's first (Ali's lone cheque has none); the last voucher is
      // the twelfth the company saved, counting those of the bills and the notes.
      {"note series number", {{"cb_show_options", "8,10"}, {"Frame_Acc_Client", 2}}, "Bn_Origin_Tid", {1, 12}},
  };
  for (const test::ColumnCase& c : cases) {
    auto report = Statement("", c.controls);
    EXPECT_EQ(Rows(Run(*report), c.field), c.want) << c.name;
  }
  // Without every sub-account only the one chosen with the client: the Shop line goes.
  auto main = Statement("");
  main->json.GetControl("Frame_Acc_Client")->SetControlExtraInt1(1);
  EXPECT_EQ(Rows(Run(*main), "madean"), (std::vector<double>{190, 0, 0, 37.5}));
}

// A merged cash bill counts in its origin's rows but adds nothing to its sum or the totals.
TEST_F(CustomerStatementReport, CashBillsCountInTheirOriginOnly) {
  const bj::object res = Run(*Statement("4,8"));
  const bj::object& sale = res.at("SECDATA").as_array()[0].as_object();
  EXPECT_EQ(json::GetStr(sale, "TypeName"), "Sale");
  EXPECT_EQ(json::ToFloat(&sale.at("Val")), 140);
  EXPECT_EQ(json::ToFloat(&sale.at("Count")), 3);
  EXPECT_EQ(Total(res, "maden"), Money(257.5));
  EXPECT_EQ(Total(res, "daen"), Money(90));
}

TEST_F(CustomerStatementReport, NoteSeriesAndCashBillsCountedTwice) {
  auto series = Statement("8,10", {{"Frame_Acc_Client", 2}});
  EXPECT_EQ(Texts(Run(*series), "note")[0], "2~3");  // Ali's cheque took number 1

  // Each cash bill as a debit and a credit: both count, the balance is unchanged across them.
  SetCompanyOption("ShowMadeanDaenInCashBill", true);
  auto cash = Statement("4,8");
  bj::object res = Run(*cash);
  SetCompanyOption("ShowMadeanDaenInCashBill", false);
  EXPECT_EQ(Rows(res, "Recordtype"), (std::vector<double>{3, 7, 2, 4, 7, 2, 2}));
  EXPECT_EQ(Rows(res, "bal"), (std::vector<double>{190, 140, 100, 180, 100, 137.5, 167.5}));
  EXPECT_EQ(Total(res, "maden"), Money(337.5));
  EXPECT_EQ(Total(res, "daen"), Money(170));
}

TEST_F(CustomerStatementReport, ReportFieldsOfBillsAndLines) {
  auto report = Statement("4,7,8,11");
  bj::object res = Run(*report);
  // The merged cash bill is followed by its own line.
  EXPECT_EQ(Texts(res, "Recordtype"), (std::vector<std::string>{"3", "5", "6", "7", "2", "4", "5", "2", "2", "8"}));
  // The bill's own rows and the merged cash bill carry the bill's field, the line its own.
  EXPECT_EQ(Texts(res, "billcf_area"), (std::vector<std::string>{"North", "", "", "", "", "South", "", "", "", ""}));
  EXPECT_EQ(Texts(res, "bill_detailcf_lot"), (std::vector<std::string>{"", "L7", "", "", "", "", "", "", "", ""}));
  bool declared = false;
  for (const auto& c : res.at("columns").as_array())
    declared |= json::GetStr(c.as_object(), "datafield") == "bill_detailcf_lot";
  EXPECT_TRUE(declared);
}

// Omar's March bill: its three lines of one item and price, or one row summing them.
TEST_F(CustomerStatementReport, BillLinesOnePerItemAndPrice) {
  const Controls march = {{"Frame_Acc_Client", 2},
                          {"DFrom", TDateTime::FromDate(2026, 3, 1)},
                          {"DTo", TDateTime::FromDate(2026, 3, 31)}};
  auto lines = [&](const std::string& options, const char* field) {
    const bj::object res = Run(*Statement(options, march));
    std::vector<double> out;
    for (const auto& row : res.at("DATA").as_array())
      if (json::GetStr(row.as_object(), "Recordtype") == "5") out.push_back(json::ToFloat(json::FindKey(row.as_object(), field)));
    return out;
  };
  EXPECT_EQ(lines("7,8", "Amount"), (std::vector<double>{1, 2, 1}));
  EXPECT_EQ(lines("7,8,9", "Amount"), std::vector<double>{4});
  EXPECT_EQ(lines("7,8,9", "total"), std::vector<double>{400});
  EXPECT_EQ(lines("7,8,9", "ItemPrice"), std::vector<double>{100});
}

// The bill's discount and addition moves: one row named by the sign of their net, or one row
// per move named by its account.
TEST_F(CustomerStatementReport, DiscountRowsNetOrPerAccount) {
  auto description = [&](const std::string& options) {
    const bj::object res = Run(*Statement(options));
    std::vector<std::string> out;
    for (const auto& row : res.at("DATA").as_array())
      if (json::GetStr(row.as_object(), "Recordtype") == "6") out.push_back(json::GetStr(row.as_object(), "description"));
    return out;
  };
  EXPECT_EQ(description("7,8,11"), std::vector<std::string>{TermText(2781) + " " + TermText(124)});
  EXPECT_EQ(description("3,7,8,11"), std::vector<std::string>{"Discount"});
}

TEST_F(CustomerStatementReport, CurrencyColumnsAndNewestFirst) {
  auto perCurrency = Statement("1,8,12");
  bj::object res = Run(*perCurrency);
  // The own-currency balance restarts for the dollar line, listed after the riyal lines.
  EXPECT_EQ(Rows(res, "balcur"), (std::vector<double>{190, 140, 100, 130, 10}));
  EXPECT_EQ(Rows(res, "madean0"), (std::vector<double>{50.67, 0, 0, 8, 10}));
  EXPECT_EQ(Rows(res, "madean1"), (std::vector<double>{47.5, 0, 0, 7.5, 9.38}));
  // A currency's rate column: the bulletin's, else the line's own.
  EXPECT_EQ(Rows(res, "Cur_equal1"), (std::vector<double>{1, 1, 1, 1, 3.75}));

  auto newest = Statement("8", {{"cb_order", 1}});
  EXPECT_EQ(Rows(Run(*newest), "bal"), (std::vector<double>{167.5, 137.5, 100, 140, 190}));
}

TEST_F(CustomerStatementReport, EmptyStatementStillHasTotals) {
  auto report = Statement("8", {{"DFrom", TDateTime::FromDate(2027, 1, 1)}, {"DTo", TDateTime::FromDate(2027, 1, 31)}});
  bj::object res = Run(*report);
  EXPECT_TRUE(res.contains("columns"));
  EXPECT_FALSE(res.contains("DATA") && !res.at("DATA").as_array().empty());
  EXPECT_FALSE(res.contains("SECDATA"));
  EXPECT_EQ(Total(res, "maden"), Money(0));
  EXPECT_EQ(Total(res, "finalbalance"), Money(25));
}

// The note filter is one group of the advanced page holding the note state and the text.
TEST_F(CustomerStatementReport, NoteFilterIsOneGroupOfTwoControls) {
  auto report = Statement("8");
  int groups = 0;
  std::vector<std::string> inside;
  std::function<void(TJsonControl&)> walk = [&](TJsonControl& c) {
    if (c.Controlname() == "RZPANEL_GROUPREP_LEDGER2") {
      ++groups;
      for (int i = 0; i < c.SubControlCount(); ++i) inside.push_back(c.GetSub(i)->Controlname());
    }
    for (int i = 0; i < c.SubControlCount(); ++i) walk(*c.GetSub(i));
  };
  for (int i = 0; i < report->json.GetCatCount(); ++i)
    for (int j = 0; j < report->json.GetCat(i)->GetControlCount(); ++j) walk(*report->json.GetCat(i)->GetControl(j));
  EXPECT_EQ(groups, 1);
  EXPECT_EQ(inside, (std::vector<std::string>{"CB_NOTESTATE", "ENOTE"}));
}

}  // namespace detail_customer_statement_test
}  // namespace quenda
