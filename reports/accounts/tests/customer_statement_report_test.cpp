// The customer statement of one client: running balances, the opening row, merged cash bills,
// bill lines and discounts, the display options, the colours, the summary row, the origin
// sub-totals and the totals.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "core/json/json_control.h"
#include "core/types/term_text.h"
#include "reports/accounts/tests/account_report_suite.h"

namespace quenda {
namespace detail_customer_statement_test {

namespace bj = boost::json;
using test::Controls;

// Accounts 2 Cash, 4 Revenue, 6 Ali, 7 Omar, 9 Discount. Ali (client 1) has the sub-accounts 1
// Main and 4 Shop, Omar (client 2) the sub-account 2; Sami (client 3) has none. Currencies 2 USD
// (3.75) and 3 EUR (4). Bill type 1 Sale.
// Ali's lines (vouchers posted):
//   v  date        Ali's line               origin
//   1  2026-01-10  +100                     manual
//   2  2026-02-03  +190, -50 paid           sale bill 1 (2 pens at 100, discount 10 on account 9)
//   3  2026-02-10  -40 "rent"               manual
//   4  2026-02-15  +10 USD (37.5)           manual
//   5  2026-02-20  +30 on Shop              manual
//   6  2026-02-12  none: cash sale bill 2 of 80 posted to Cash
// Ali has a received note of which 25 is uncollected. Bills carry the report field "cf_area"
// (bill 1 North, bill 2 South), bill lines "cf_lot" (L7).
// Omar: received notes 11 (60, 20 uncollected) on 2026-02-18 and 12 (40, nothing collected) on
// 2026-02-19, both of series 5, then +100 on 2026-02-21.
const char* kStatement = R"(
delete from acc_account; delete from acc_bonds; delete from acc_moneymoves; delete from currency; delete from client;
delete from client_accs; delete from bill; delete from bill_type; delete from bill_detail; delete from material;
delete from units; delete from paper_note; delete from paper_notetype; delete from custom_fields;
alter table bill add cf_area varchar(20) not null default '';
alter table bill_detail add cf_lot varchar(20) not null default '';
insert into custom_fields (CustomFields_ID,CustomFields_Name,CustomFields_EName,CustomFields_FieldName,CustomFields_CardID,
 CustomFields_Type,CustomFields_ShowInRep) values (1,'Area','Area','cf_area',2,1,'Y'),(2,'Lot','Lot','cf_lot',7,1,'Y');
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values
 (1,'Riyal','SAR',1,'Y'),(2,'Dollar','USD',3.75,'N'),(3,'Euro','EUR',4,'N');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (2,'11','Cash',0,'2',0,0,1,0,uuid()),(4,'4','Revenue',0,'4',0,0,1,0,uuid()),(6,'21','Ali',0,'6',0,2,1,0,uuid()),(7,'22','Omar',0,'7',0,2,1,0,uuid()),
 (9,'5','Discount',0,'9',0,0,1,0,uuid());
insert into client (Client_ID,Client_Name,Client_Acc_ID,Cur_Id,per_level,client_uuid) values
 (1,'Ali',6,1,0,uuid()),(2,'Omar',7,1,0,uuid()),(3,'Sami',8,1,0,uuid());
insert into client_accs (Client_accId,acc_id,client_acc_type,client_id,client_accs_uuid) values
 (1,6,'Main',1,uuid()),(4,6,'Shop',1,uuid()),(2,7,'Main',2,uuid());
insert into bill_type (BType_ID,BType_Name,BType_EName,BType_iO,BType_Has_Bond,per_level) values (1,'Sale','Sale',-1,1,0);
insert into units (Ut_Id,ut_name,Ut_Equal) values (1,'pc',1);
insert into material (Material_id,Material_aname,Material_ename,Material_code,Material_Class_ID,material_uuid) values
 (1,'Pen','Pen','P1',0,uuid());
insert into bill (Bill_ID,bill_tid,Bill_Type_ID,Client_ID,Client_accid,total,Payment_Val,Pay_Type,Bill_Bonds_ID,Bill_Madeen_Acc,
 Bill_Dean_Acc,Movement_Date,cur_id,Cur_Equal,Notes,per_level,bill_uuid) values
 (1,11,1,1,1,200,50,'N',2,6,4,'2026-02-03',1,1,'',0,uuid()),
 (2,12,1,1,1,80,0,'Y',6,2,4,'2026-02-12',1,1,'',0,uuid());
insert into bill_detail (Bill_ID,Process_Material_ID,Unit_ID,Amount,Mat_Gift,Price,process_id,per_level,cf_lot) values
 (1,1,1,2,0,100,0,0,'L7');
update bill set cf_area=if(Bill_ID=1,'North','South');
insert into acc_bonds (Bn_Id,Bn_Type,Bn_Origin,Bond_Type_ID,Bn_Date,bn_isposted,per_level,Bn_Orgin2,Bn_OrginId,bn_extref1,
 bond_brid,Bn_Note,bn_uuid) values
 (1,1,1,0,'2026-01-10','Y',0,0,0,0,0,'',uuid()),(2,0,11,0,'2026-02-03','Y',0,65,1,1,0,'',uuid()),
 (3,1,3,0,'2026-02-10','Y',0,0,0,0,0,'',uuid()),(4,1,4,0,'2026-02-15','Y',0,0,0,0,0,'',uuid()),
 (5,1,5,0,'2026-02-20','Y',0,0,0,0,0,'',uuid()),(6,0,12,0,'2026-02-12','Y',0,65,2,1,0,'',uuid()),
 (7,1,7,0,'2026-02-18','Y',0,57,0,0,0,'',uuid()),(8,1,8,0,'2026-02-19','Y',0,57,0,0,0,'',uuid()),
 (9,1,9,0,'2026-02-21','Y',0,0,0,0,0,'',uuid());
insert into acc_moneymoves (MM_Id,MM_Bn_Id,MM_Acc_Id,MM_RAcc_Id,Client_accid,MM_Val,cur_id,cur_equal,mm_Date,MM_BD_ID,
 mm_racc_autoset,MM_Note,per_level) values
 (1,1,6,4,1,100,1,1,'2026-01-10',0,'N','',0),(2,1,4,6,0,-100,1,1,'2026-01-10',0,'N','',0),
 (3,2,6,4,1,190,1,1,'2026-02-03',0,'N','',0),(4,2,4,6,0,-200,1,1,'2026-02-03',0,'N','',0),
 (5,2,9,6,0,10,1,1,'2026-02-03',-1,'Y','',0),
 (6,2,6,2,1,-50,1,1,'2026-02-03',-52,'N','',0),(7,2,2,6,0,50,1,1,'2026-02-03',-52,'N','',0),
 (8,3,6,2,1,-40,1,1,'2026-02-10',0,'N','rent',0),(9,3,2,6,0,40,1,1,'2026-02-10',0,'N','',0),
 (10,4,6,2,1,10,2,3.75,'2026-02-15',0,'N','',0),(11,4,2,6,0,-37.5,1,1,'2026-02-15',0,'N','',0),
 (12,5,6,4,4,30,1,1,'2026-02-20',0,'N','',0),(13,5,4,6,0,-30,1,1,'2026-02-20',0,'N','',0),
 (14,6,2,4,0,80,1,1,'2026-02-12',0,'N','',0),(15,6,4,2,0,-80,1,1,'2026-02-12',0,'N','',0),
 (16,7,7,2,2,-60,1,1,'2026-02-18',2,'N','',0),(17,7,2,7,0,60,1,1,'2026-02-18',0,'N','',0),
 (18,8,7,2,2,-40,1,1,'2026-02-19',3,'N','',0),(19,8,2,7,0,40,1,1,'2026-02-19',0,'N','',0),
 (20,9,7,4,2,100,1,1,'2026-02-21',0,'N','',0),(21,9,4,7,0,-100,1,1,'2026-02-21',0,'N','',0);
insert into paper_notetype (pnt_id,pnt_name) values (1,'Cheque');
insert into paper_note (pn_id,pn_type,pn_fto_accid,pn_InOut,pn_value,pn_remainVal,pn_curid,pn_curequal,pn_ClientId,pn_brid,
 pn_releasedate,pn_tid,pn_mseries) values (1,1,6,0,60,25,1,1,1,0,'2026-02-05',1,0),
 (2,1,0,0,60,20,1,1,2,0,'2026-02-18',11,5),(3,1,0,0,40,40,1,1,2,0,'2026-02-19',12,5);
)";

class CustomerStatementReport : public test::AccountReportSuite {
 protected:
  static void SetUpTestSuite() { StartAccountSuite(kStatement); }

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
      {"opening row first", {{"cb_show_options", "6,8"}}, "bal", {100, 290, 240, 200, 237.5, 267.5}},
      {"opening row is one group", {{"cb_show_options", "6,8"}}, "Recordtype", {1, 3, 7, 2, 2, 2}},
      {"one row per voucher", {{"cb_show_options", "8,13"}}, "madean", {140, 0, 37.5, 30}},
      {"report currency only", {{"cb_show_options", "2,8"}}, "bal", {190, 140, 100, 130}},
      {"dollars as report currency", {{"cb_show_options", "2,8"}, {"Frm_Currency", 2}}, "madean", {10}},
      // The cash bill is listed between the receipt and the dollar line and counts in no sum.
      {"cash bills merged", {{"cb_show_options", "4,8"}}, "Recordtype", {3, 7, 2, 4, 2, 2}},
      {"cash bills keep the balance", {{"cb_show_options", "4,8"}}, "bal", {190, 140, 100, 100, 137.5, 167.5}},
      {"cash bill value shown", {{"cb_show_options", "4,8"}}, "MM_CurVal", {190, 50, 40, 80, 10, 30}},
      {"no cash bills without bill types", {{"cb_show_options", "4,8"}, {"Frm_Bills", ""}}, "Recordtype", {3, 7, 2, 2, 2}},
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
      {"note series number", {{"cb_show_options", "8,10"}, {"Frame_Acc_Client", 2}}, "Bn_Origin_Tid", {5, 9}},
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

TEST_F(CustomerStatementReport, NoteSeriesAndCashBillsCountedTwice) {
  auto series = Statement("8,10", {{"Frame_Acc_Client", 2}});
  EXPECT_EQ(Texts(Run(*series), "note")[0], "11~12");

  // Each cash bill as a debit and a credit: both count, the balance is unchanged across them.
  session_->Options().ShowMadeanDaenInCashBill = true;
  auto cash = Statement("4,8");
  bj::object res = Run(*cash);
  session_->Options().ShowMadeanDaenInCashBill = false;
  EXPECT_EQ(Rows(res, "Recordtype"), (std::vector<double>{3, 7, 2, 4, 7, 2, 2}));
  EXPECT_EQ(Rows(res, "bal"), (std::vector<double>{190, 140, 100, 180, 100, 137.5, 167.5}));
  EXPECT_EQ(Total(res, "maden"), Money(337.5));
  EXPECT_EQ(Total(res, "daen"), Money(170));
}

TEST_F(CustomerStatementReport, ReportFieldsOfBillsAndLines) {
  auto report = Statement("4,7,8,11");
  bj::object res = Run(*report);
  EXPECT_EQ(Texts(res, "Recordtype"), (std::vector<std::string>{"3", "5", "6", "7", "2", "4", "2", "2", "8"}));
  // The bill's own rows and the merged cash bill carry the bill's field, the line its own.
  EXPECT_EQ(Texts(res, "billcf_area"), (std::vector<std::string>{"North", "", "", "", "", "South", "", "", ""}));
  EXPECT_EQ(Texts(res, "bill_detailcf_lot"), (std::vector<std::string>{"", "L7", "", "", "", "", "", "", ""}));
  bool declared = false;
  for (const auto& c : res.at("columns").as_array())
    declared |= json::GetStr(c.as_object(), "datafield") == "bill_detailcf_lot";
  EXPECT_TRUE(declared);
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

}  // namespace detail_customer_statement_test
}  // namespace quenda
