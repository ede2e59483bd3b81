// The clients balances on three clients: opening balances, rows per client or client account
// or currency, the balance filters, salesmen, latest movements and uncollected notes.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/db/sql_thread.h"
#include "core/json/json_control.h"
#include "bills/rules/bc_bill.h"
#include "masterdata/custom_fields/custom_field_definition.h"
#include "reports/framework/tests/report_documents.h"
#include "reports/accounts/tests/account_documents.h"
#include "reports/accounts/tests/account_report_suite.h"

namespace quenda {
namespace detail_clients_balance_test {

namespace bj = boost::json;
using test::Controls;

// Accounts 2 Cash, 3 Bank, 4 Revenue, 5 Clients with 6 Ali, 7 Omar, 8 Sami (a supplier).
// Client accounts: 1 Ali "Main", 4 Ali "Shop", 2 Omar "Main", 3 Sami "Main". Ali is in group 2
// (under group 1), lives in Riyadh and has salesman 1; salesman 2 has no clients. Currency 2
// (USD) at 3.75. Item 1 Pen.
const char* kClients = R"(
delete from acc_account; delete from currency; delete from client; delete from client_accs; delete from cust_group;
delete from delegate; delete from bill_type; delete from material; delete from units;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y'),(2,'Dollar','USD',3.75,'N');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (2,'11','Cash',0,'2',0,0,1,0,uuid()),(3,'12','Bank',0,'3',0,0,1,0,uuid()),(4,'4','Revenue',0,'4',0,0,1,0,uuid()),
 (5,'2','Clients',0,'5',3,0,1,0,uuid()),(6,'21','Ali',5,'5.6',0,2,1,0,uuid()),(7,'22','Omar',5,'5.7',0,2,1,0,uuid()),
 (8,'23','Sami',5,'5.8',0,2,1,0,uuid());
insert into cust_group (ID,Group_Name,ID_PARENT) values (1,'Retail',0),(2,'Shops',1),(3,'Other',0);
insert into delegate (Del_ID,del_Name,del_uuid) values (1,'Hadi',uuid()),(2,'Rami',uuid());
insert into client (Client_ID,Client_Name,Client_Acc_ID,ID_GROUP,salesman_id,IsSuplier,Cur_Id,Client_city,Client_MaxVal,
 client_uuid) values (1,'Ali',6,2,1,'N',1,'Riyadh',300,uuid()),(2,'Omar',7,3,0,'N',1,'',0,uuid()),
 (3,'Sami',8,3,0,'Y',1,'',0,uuid());
insert into client_accs (Client_accId,acc_id,client_acc_type,client_id,client_accs_uuid) values (1,6,'Main',1,uuid()),(2,7,'Main',2,uuid()),
 (3,8,'Main',3,uuid()),(4,6,'Shop',1,uuid());
insert into material (Material_id,Material_aname,Material_ename,Material_code,Material_Class_ID,cur_id,per_level,mat_isfrez,
 material_uuid) values (1,'Pen','Pen','P1',1,1,0,'N',uuid());
insert into units (Ut_Id,ut_name,Ut_Mat_ID,Ut_Equal,ut_barcode,ut_uuid) values (1,'pc',1,1,'',uuid());
)";

// The documents, the client line first (posted unless said):
//   date        client line                  counter   document
//   2026-01-10  Ali   +160 (Main)            Revenue   sale bill (salesman 1)
//   2026-01-20  Ali    -60 (Main)            Cash      received cheque, 35 of it collected
//   2026-02-05  Ali    -40 (Main)            Cash      voucher
//   2026-02-12  Ali    +30 (Shop)            Revenue   sale bill (salesman 2)
//   2026-02-14  Omar   -20 (line salesman 2) Cash      voucher
//   2026-02-20  Sami   -50                   Revenue   voucher
//   2026-02-22  Omar   +10 USD               Cash      voucher
//   2026-02-25  Ali   +500                   Revenue   voucher, unposted
// Ali opens February at 160 - 60 = 100 with 25 of his cheque uncollected.
void SaveDocuments(Tu_session& s) {
  const int sale = test::SaveBillType(s, "Sale", -1, 2, 4);
  const auto credit = [&](TDateTime date, int ca, double value, int salesman) {
    EXPECT_GT(test::SaveCreditBill(s, sale, date, 1, ca, {{1, 1, value}}, {},
                                   [salesman](TBC_bill& b) { b.SetDel_id(salesman); }),
              0);
  };
  credit(TDateTime::FromDate(2026, 1, 10), 1, 160, 1);
  int collect = 0;
  const int cheque = test::NoteTypeWithCollection(s, "Cheque", 2, 3, collect);
  const int note = test::SaveNotes(s, {{"A-1", cheque, 6, 1, 1, 60, TDateTime::FromDate(2026, 1, 20)}})[0];
  test::CollectNote(s, note, collect, 35, TDateTime::FromDate(2026, 1, 25));
  const auto feb = [](int day) { return TDateTime::FromDate(2026, 2, day); };
  test::SaveVoucher(s, feb(5), {{6, -40, 1}, {2, 40}});
  credit(feb(12), 4, 30, 2);
  test::SaveVoucher(s, feb(14), {{7, -20, 2, "", 1, 1, 2}, {2, 20}});
  test::SaveVoucher(s, feb(20), {{8, -50, 3}, {4, 50}});
  test::SaveVoucher(s, feb(22), {{7, 10, 2, "", 2, 3.75}, {2, -37.5}});
  test::SaveVoucher(s, feb(25), {{6, 500, 1}, {4, -500}}, false);
}

// The options the form preselects, without per-currency mode.
const char* kDefaultOptions = "1,3,4,5,6,7,8,9,10";

class ClientsBalanceReport : public test::AccountReportSuite {
 protected:
  static void SetUpTestSuite() {
    StartAccountSuite(std::string(test::kStoreAndClass) + kClients);
    test::RegisterDocumentSaves();
    auto s = test::ReportSession(db_);
    // Clients carry a field "Job", which none of them fills.
    test::SaveTextField(*s, "Job", 1);
    SaveDocuments(*s);
  }
  static void TearDownTestSuite() { TSQLThread::WaitForAll(); }

  std::unique_ptr<TBC_Report> Clients(const Controls& extra = {}) {
    return Report(187, {{"frm_period", 9}, {"ch_ShowOptions", kDefaultOptions}}, extra);
  }
};

// February with opening balances: Ali 100 before, 30/40 in February (the unposted voucher never
// counts); Omar 37.5 (10 dollars) / 20; Sami 50 credit.
TEST_F(ClientsBalanceReport, BalancesPerClientWithTotals) {
  auto report = Clients();
  bj::object res = Run(*report);
  EXPECT_EQ(Texts(res, "cname"), (std::vector<std::string>{"Ali", "Omar", "Sami"}));
  EXPECT_EQ(Column(res, "LastBal"), (std::vector<double>{100, 0, 0}));
  EXPECT_EQ(Column(res, "madeen"), (std::vector<double>{30, 37.5, 0}));
  EXPECT_EQ(Column(res, "Daen"), (std::vector<double>{40, 20, 50}));
  EXPECT_EQ(Column(res, "MadeanBal"), (std::vector<double>{90, 17.5, 0}));
  EXPECT_EQ(Column(res, "DaenBal"), (std::vector<double>{0, 0, 50}));
  EXPECT_EQ(Texts(res, "GrName"), (std::vector<std::string>{"Shops", "Other", "Other"}));
  EXPECT_EQ(Texts(res, "Client_city"), (std::vector<std::string>{"Riyadh", "", ""}));
  EXPECT_EQ(Total(res, "madean"), Money(107.5));
  EXPECT_EQ(Total(res, "daen"), Money(50));
  EXPECT_EQ(Total(res, "balance"), Money(57.5));
  EXPECT_EQ(Total(res, "uncollectedpn"), "missing");
  // The form's own preselection is the same set of options.
  auto byForm = Report(187, {{"frm_period", 9}});
  EXPECT_EQ(Column(Run(*byForm), "LastBal"), (std::vector<double>{100, 0, 0}));
}

// The client custom fields are named without a prefix, so that a caller or a saved template
// naming them so sets the filter: no client is a baker.
TEST_F(ClientsBalanceReport, ClientCustomFieldFiltersAreNamedWithoutAPrefix) {
  const std::vector<std::string> names = test::CustomFieldControlNames(*session_, 187, "PageCustomFieldsClient");
  ASSERT_EQ(names.size(), 1u);
  auto report = Clients({{names[0], "Baker"}});
  EXPECT_NE(report->json.GetControl("panel_filters_cust0"), nullptr);
  EXPECT_EQ(Texts(Run(*report), "cname"), std::vector<std::string>{});
}

TEST_F(ClientsBalanceReport, RowsAndFilters) {
  const test::ColumnCase cases[] = {
      {"no opening balance: the period's movement", {{"ch_ShowOptions", "3,7,8,10"}}, "DaenBal", {10, 0, 50}},
      {"one row per client account", {{"ch_ShowOptions", "1,7,8"}}, "MadeanBal", {60, 30, 17.5, 0}},
      // Rows stay in client and client-account order whichever latest-move tables are joined;
      // only Ali's Shop account has a bill debit in February.
      {"latest moves per client account", {{"ch_ShowOptions", "1,3,7,8"}}, "LastMadeanmm_Val", {0, 30, 0, 0}},
      {"client account order with latest moves", {{"ch_ShowOptions", "1,3,7,8"}}, "Client_accId", {1, 4, 2, 3}},
      {"client account order with every table", {{"ch_ShowOptions", "1,3,4,5,6,7,8,11"}}, "Client_accId", {1, 4, 2, 3}},
      {"suppliers left out", {{"ch_ShowOptions", "1,7,10"}}, "client_id", {1, 2}},
      {"customers left out", {{"ch_ShowOptions", "1,8,10"}}, "client_id", {3}},
      {"credit balances", {{"Rb_showacctype", 2}}, "client_id", {3}},
      {"debit balances above 50", {{"ED_MadVal", 50}, {"CB_MadCon", 2}}, "client_id", {1}},
      {"credit balances of at least 50", {{"ED_DaeVal", 50}, {"CB_DaeCon", 3}}, "client_id", {3}},
      {"client group with its sub-groups", {{"Frm_CustGrp", 1}}, "client_id", {1}},
      {"one client", {{"Frm_Client", 2}}, "client_id", {2}},
      {"account with its sub-tree", {{"Frm_acc", 5}}, "client_id", {1, 2, 3}},
      {"account outside the clients", {{"Frm_acc", 2}}, "client_id", {}},
      {"salesman of clients", {{"frm_del", 1}}, "client_id", {1}},
      // Rami has no clients: his bill's line of Ali and the line that names him count.
      {"salesman through bills", {{"frm_del", 2}}, "client_id", {1, 2}},
      {"salesman through bills: Ali's bill line only", {{"frm_del", 2}}, "MadeanBal", {30, 0}},
      {"dollars as report currency", {{"Frm_Currency", 2}, {"Frm_Client", 2}}, "madeen", {10}},
  };
  for (const test::ColumnCase& c : cases) {
    auto report = Clients(c.controls);
    EXPECT_EQ(Column(Run(*report), c.field), c.want) << c.name;
  }
  // Address texts are data.
  for (const auto& [city, want] :
       {std::pair<const char*, std::vector<double>>{"Riyadh", {1}}, {"x' or '1'='1", {}}}) {
    auto report = Clients();
    report->json.GetControl("frm_city")->SetStrVal(city);
    EXPECT_EQ(Column(Run(*report), "client_id"), want) << city;
  }
}

TEST_F(ClientsBalanceReport, LatestMovesAndNotes) {
  auto report = Clients({{"ch_ShowOptions", "1,3,4,5,6,7,8,10,11"}});
  bj::object res = Run(*report);
  // Ali's latest bill debit in the range is the Shop line; his latest receipt the 40.
  EXPECT_EQ(Column(res, "LastMadeanmm_Val"), (std::vector<double>{30, 0, 0}));
  EXPECT_EQ(Column(res, "LastRecmm_Val"), (std::vector<double>{40, 20, 50}));
  // The latest moves count every line of their kind, posted or not.
  EXPECT_EQ(Column(res, "LastPaymm_Val"), (std::vector<double>{500, 37.5, 0}));
  const bj::object& ali = res.at("DATA").as_array()[0].as_object();
  EXPECT_NE(json::GetStr(ali, "LastRecDate").find("05"), std::string::npos);
  // The received note counts against Ali; clients without notes have none.
  EXPECT_EQ(Column(res, "RemainPnVal"), (std::vector<double>{-25, 0, 0}));
  EXPECT_EQ(Column(res, "WithPnBal"), (std::vector<double>{115, 0, 0}));
  EXPECT_EQ(Total(res, "uncollectedpn"), Money(-25));
  EXPECT_EQ(Total(res, "finalbal"), Money(82.5));
}

// Per currency: Omar's riyal and dollar lines are two rows in their own currencies; the totals
// are in the report currency.
TEST_F(ClientsBalanceReport, PerCurrencyRows) {
  auto report = Clients({{"ch_ShowOptions", "1,7,8,10,13"}, {"Frm_Client", 2}});
  bj::object res = Run(*report);
  EXPECT_EQ(Texts(res, "Cur_Code"), (std::vector<std::string>{"SAR", "USD"}));
  EXPECT_EQ(Column(res, "DaenBal"), (std::vector<double>{20, 0}));
  EXPECT_EQ(Column(res, "MadeanBal"), (std::vector<double>{0, 10}));
  EXPECT_EQ(Total(res, "madean"), Money(37.5));
  EXPECT_EQ(Total(res, "daen"), Money(20));
}

}  // namespace detail_clients_balance_test
}  // namespace quenda
