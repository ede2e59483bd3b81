// The dormant-account list, account comparison, payment conditions and account ageing reports
// on one small chart of accounts, run through the report object.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "bills/model/bill_origins.h"
#include "bills/model/bill_type.h"
#include "bills/rules/bc_bill.h"
#include "core/db/sql_thread.h"
#include "core/json/json_control.h"
#include "core/types/term_text.h"
#include "masterdata/custom_fields/custom_field_definition.h"
#include "reports/framework/tests/report_documents.h"
#include "reports/accounts/accs_ages_report.h"
#include "reports/accounts/tests/account_documents.h"
#include "reports/accounts/tests/account_report_suite.h"
#include "reports/framework/report_params.h"
#include "reports/framework/tests/statement_watch.h"
#include "session/base/options.h"
#include "vouchers/bc_bond.h"
#include "vouchers/money_moves.h"

namespace quenda {
namespace detail_account_list_reports_test {

namespace bj = boost::json;
using test::Controls;
using Strings = std::vector<std::string>;
using Numbers = std::vector<double>;

// Accounts (id code name):
//   1 "1" Assets: 2 "11" Cash, 3 "12" Bank      4 "4" Revenue
//   5 "2" Clients: 6 "21" Ali, 7 "22" Omar (client accounts)
//   8 "9" a final account (type 1)   9 "3" Suppliers (grows by credits)   10 "5" Expenses
// Client Ali in group 2, a sub-group of 1; Omar in group 3. Voucher types: 1 general, 2 receipt.
// Items 1 and 7.
const char* kChart = R"(
delete from acc_account; delete from currency; delete from acc_costcenter;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y'),(2,'Dollar','USD',3.75,'N');
replace into a_options (OP_Var,OP_Value) values ('accSyear','2026-01-01');
delete from bond_type;
insert into bond_type (bn_typeid,bn_name,Bntype_WorkAsBeginningBn) values (1,'General','N'),(2,'Receipt','N');
delete from client; delete from cust_group; delete from client_accs;
insert into cust_group (ID,Group_Name,ID_PARENT) values (1,'Retail',0),(2,'Shops',1),(3,'Other',0);
insert into client (Client_ID,Client_Name,Client_Acc_ID,ID_GROUP,IsSuplier,Cur_Id,per_level,client_uuid) values
 (1,'Ali',6,2,'N',1,0,uuid()),(2,'Omar',7,3,'N',1,0,uuid()),(3,'Sami',9,3,'Y',1,0,uuid());
insert into client_accs (Client_accId,acc_id,client_id,client_accs_uuid) values (1,6,1,uuid()),(2,7,2,uuid()),(3,9,3,uuid());
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Acc_direct,Cur_id,per_level,acc_uuid) values
 (1,'1','Assets',0,'1',2,0,0,1,0,uuid()),(2,'11','Cash',1,'1.2',0,0,0,1,0,uuid()),
 (3,'12','Bank',1,'1.3',0,0,0,1,0,uuid()),(4,'4','Revenue',0,'4',0,0,1,1,0,uuid()),
 (5,'2','Clients',0,'5',2,0,0,1,0,uuid()),(6,'21','Ali',5,'5.6',0,2,0,1,0,uuid()),
 (7,'22','Omar',5,'5.7',0,2,0,1,0,uuid()),(8,'9','Final',0,'8',0,1,0,1,0,uuid()),
 (9,'3','Suppliers',0,'9',0,2,1,1,0,uuid()),(10,'5','Expenses',0,'10',0,0,0,1,0,uuid());
delete from bill_type; delete from material; delete from units;
insert into material (Material_id,Material_aname,Material_ename,Material_code,Material_Class_ID,cur_id,per_level,mat_isfrez,
 material_uuid) values (1,'Pen','Pen','P1',1,1,0,'N',uuid()),(7,'Ink','Ink','I7',1,1,0,'N',uuid());
insert into units (Ut_Id,ut_name,Ut_Mat_ID,Ut_Equal,ut_barcode,ut_uuid) values (1,'pc',1,1,'',uuid()),(7,'pc',7,1,'',uuid());
)";

TDateTime Day(int month, int day) { return TDateTime::FromDate(2026, month, day); }

// Vouchers (posted unless said):
//   date        type lines (account value / counter-account)
//   2026-01-05  1    3 +100 / 4 -100
//   2026-02-03  1    2  +50 / 4  -50
//   2026-02-28  1    7  +20 / 4  -20
//   2026-02-10  2    6  +30 / 4  -30
//   2026-01-20  1    2  +10 / 4  -10  unposted
//   2026-01-10  1    6 +100 / 4 -100
// Maturities of March, made by credit bills with their payment conditions:
//   2026-03-01  sale to Ali of 10 x item 7 at 100: 6 +1000 / 4 -1000, due 2026-04-01
//   2026-03-05  voucher 6 -400 / 2 +400, unposted, paying 400 of that sale
//   2026-03-06  Ali returns 1 x item 7 from that sale: 6 -100 / 4 +100
//   2026-03-10  purchase from Omar of 3 x item 1 at 100: 7 -300 / 4 +300, due 2026-03-15 (a
//               credit maturity)
//   2026-03-12  sale to Omar of 2 x item 1 at 100: 7 +200 / 4 -200, due 2099-01-01
//   2026-03-20  voucher 7 -200 / 2 +200 paying that sale in full
void SaveDocuments(Tu_session& s) {
  const auto voucher = [&](TDateTime date, std::vector<test::Posting> lines, bool posted = true, int type = 1) {
    test::SaveVoucher(s, date, lines, posted, type);
  };
  voucher(Day(1, 5), {{3, 100}, {4, -100}});
  voucher(Day(2, 3), {{2, 50}, {4, -50}});
  voucher(Day(2, 28), {{7, 20, 2}, {4, -20}});
  voucher(Day(2, 10), {{6, 30, 1}, {4, -30}}, true, 2);
  voucher(Day(1, 20), {{2, 10}, {4, -10}}, false);
  voucher(Day(1, 10), {{6, 100, 1}, {4, -100}});

  const int sale = test::SaveBillType(s, "Sale", -1, 2, 4);
  const int saleReturn = test::SaveBillType(s, "Sales return", 1, 4, 2, [&](TDC_bill_type& t) {
    t.WorkasResturn = true;
    t.btype_refbills = "\"" + std::to_string(sale) + "\"";
  });
  const int purchase = test::SaveBillType(s, "Purchase", 1, 4, 2);
  const auto onCredit = [&](int type, TDateTime date, int client, std::vector<test::BillLine> lines, TDateTime due) {
    const int id = test::SaveCreditBill(s, type, date, client, client, lines, due);
    EXPECT_GT(id, 0);
    return id;
  };
  const int aliSale = onCredit(sale, Day(3, 1), 1, {{7, 10, 100}}, Day(4, 1));
  test::SaveVoucher(s, Day(3, 5), {{6, -400, 1}, {2, 400}}, false, 1, aliSale);
  EXPECT_GT(test::SaveCreditBill(s, saleReturn, Day(3, 6), 1, 1, {{7, 1, 100}}, {},
                                 [&](TBC_bill& b) { b.BillOriginList().Add(aliSale); }),
            0);
  onCredit(purchase, Day(3, 10), 2, {{1, 3, 100}}, Day(3, 15));
  const int omarSale = onCredit(sale, Day(3, 12), 2, {{1, 2, 100}}, TDateTime::FromDate(2099, 1, 1));
  test::SaveVoucher(s, Day(3, 20), {{7, -200, 2}, {2, 200}}, true, 1, omarSale);
}

class AccountListReports : public test::AccountReportSuite {
 protected:
  static void SetUpTestSuite() {
    StartAccountSuite(std::string(test::kStoreAndClass) + kChart);
    test::RegisterDocumentSaves();
    auto s = test::ReportSession(db_);
    // Clients carry a field "Job", which none of them fills.
    test::SaveTextField(*s, "Job", 1);
    SaveDocuments(*s);
  }
  static void TearDownTestSuite() { TSQLThread::WaitForAll(); }
};

// ---- dormant accounts -----------------------------------------------------------------------

// February: Bank, Suppliers and Expenses did not move; parents and the final account never show.
TEST_F(AccountListReports, DormantAccountsOfAPeriod) {
  auto report = Report(711, {{"frm_period", 9}});
  bj::object res = Run(*report);
  EXPECT_EQ(Texts(res, "acc_code"), (Strings{"12", "3", "5"}));
  EXPECT_EQ(Column(res, "acc_madean"), (Numbers{100, 0, 0}));
  EXPECT_EQ(Column(res, "acc_daen"), (Numbers{0, 0, 0}));
  EXPECT_EQ(Column(res, "acc_balace"), (Numbers{100, 0, 0}));
}

TEST_F(AccountListReports, DormantAccountsFilters) {
  struct Case {
    const char* name;
    Controls controls;
    Strings want;
  };
  const Case cases[] = {
      {"a move on the day after the range does not count", {{"DTo", TDateTime::FromDate(2026, 2, 27)}},
       {"12", "22", "3", "5"}},
      {"moves of voucher types not chosen do not count", {{"Frm_bn", "1"}}, {"12", "21", "3", "5"}},
      {"an account stands for its dormant leaves", {{"Frame_Acc1", 1}}, {"12"}},
      {"a parent chosen in the list", {{"F_MSAccs", "5"}, {"DTo", TDateTime::FromDate(2026, 2, 27)}}, {"22"}},
      {"zero stored balance hidden", {{"Ch_HideBalancedAccs", true}}, {"12"}},
      {"both stored sides zero hidden", {{"Ch_HideEmptyAccs", true}}, {"12"}},
      {"client group with its sub-groups", {{"Fram_ClientGroup", 1}, {"Frm_bn", "1"}}, {"21"}},
      {"a period replaces the dates (today: nothing moved)", {{"frm_period", 0}},
       {"11", "12", "21", "22", "3", "4", "5"}},
  };
  for (const Case& c : cases) {
    auto report = Report(711, {{"frm_period", 9}}, c.controls);
    EXPECT_EQ(Texts(Run(*report), "acc_code"), c.want) << c.name;
  }
}

// ---- account comparison ---------------------------------------------------------------------

// The caption and data field of every column whose data field starts with `prefix`.
std::vector<std::pair<std::string, std::string>> ColumnsOf(const bj::object& res, const std::string& prefix) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& c : res.at("columns").as_array()) {
    const std::string field = json::GetStr(c.as_object(), "datafield");
    if (field.rfind(prefix, 0) == 0) out.emplace_back(field, json::GetStr(c.as_object(), "text"));
  }
  return out;
}

// The data fields of the pinned columns.
Strings PinnedColumns(const bj::object& res) {
  Strings out;
  for (const auto& c : res.at("columns").as_array())
    if (const bj::value* p = c.as_object().if_contains("pinned"); p && *p == bj::value(true))
      out.push_back(json::GetStr(c.as_object(), "datafield"));
  return out;
}

const TDateTime kJan1 = TDateTime::FromDate(2026, 1, 1);

// January and February by month with the balance brought forward; the unposted January line
// of Cash never counts.
TEST_F(AccountListReports, ComparisonBalancesByMonth) {
  auto report = Report(714, {{"ch_JustBalance", true}, {"DFrom", kJan1}, {"cboEvery", 1}, {"edtEvery", 1}});
  bj::object res = Run(*report);
  EXPECT_EQ(Texts(res, "Acc_Name"), (Strings{"Cash", "Bank", "Ali", "Omar", "Revenue"}));
  EXPECT_EQ(Column(res, "Prevbal"), (Numbers{0, 0, 0, 0, 0}));
  EXPECT_EQ(Column(res, "AccPeriod0"), (Numbers{0, 100, 100, 0, -200}));
  EXPECT_EQ(Column(res, "AccPeriod1"), (Numbers{50, 0, 30, 20, -100}));
  EXPECT_EQ(Column(res, "totalbal"), (Numbers{50, 100, 130, 20, -300}));
  using Cols = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(ColumnsOf(res, "AccPeriod"), (Cols{{"AccPeriod0", "2026 \\ 1"}, {"AccPeriod1", "2026 \\ 2"}}));
  for (const char* f : {"AccPeriod0", "AccPeriod1"}) EXPECT_EQ(test::ColumnMember(res, f, "IsDynamic"), "true") << f;
  EXPECT_EQ(test::ColumnMember(res, "Acc_Name", "IsDynamic"), "false");
  EXPECT_TRUE(ColumnsOf(res, "Acc_ValType").empty());
  EXPECT_EQ(PinnedColumns(res), (Strings{"Acc_Name"}));
}

TEST_F(AccountListReports, ComparisonBroughtForwardAndRollUp) {
  const test::ColumnCase cases[] = {
      {"balance brought forward up to the day before", {}, "Prevbal", {0, 100, 100, 0, -200}},
      {"without it: only moves of the range, accounts without them left out", {{"Ch_showPastBal", false}},
       "totalbal", {50, 30, 20, -100}},
      {"the last period ends at the end date", {{"DTo", TDateTime::FromDate(2026, 2, 15)}}, "AccPeriod0",
       {50, 0, 30, 0, -80}},
      {"rolled up to the top level", {{"ch_enableAcclevel", true}, {"edt_Acclevel", 1}}, "totalbal",
       {150, 150, -300}},
      // The sale and the return both hold item 7: Ali 1000 - 100, Revenue -1000 + 100.
      {"vouchers of bills holding an item", {{"F_MSMats", "7"}, {"DTo", TDateTime::FromDate(2026, 3, 31)}},
       "totalbal", {900, -900}},
  };
  for (const test::ColumnCase& c : cases) {
    auto report = Report(714, {{"ch_JustBalance", true}, {"cboEvery", 1}, {"edtEvery", 1}}, c.controls);
    EXPECT_EQ(Column(Run(*report), c.field), c.want) << c.name;
  }
}

// Three rows per account: the credit row keeps its sign and the balance row adds the two.
TEST_F(AccountListReports, ComparisonDebitCreditAndBalanceRows) {
  auto report = Report(714, {{"F_MSAccs", "2,4"}, {"DFrom", kJan1}, {"cboEvery", 1}, {"edtEvery", 1}});
  bj::object res = Run(*report);
  EXPECT_EQ(Texts(res, "Acc_Name"), (Strings{"Cash", "Cash", "Cash", "Revenue", "Revenue", "Revenue"}));
  const Strings kinds{TermText(79), TermText(81), TermText(82)};
  Strings twice = kinds;
  twice.insert(twice.end(), kinds.begin(), kinds.end());
  EXPECT_EQ(Texts(res, "Acc_ValType"), twice);
  EXPECT_EQ(Column(res, "AccPeriod1"), (Numbers{50, 0, 50, 0, -100, -100}));
  EXPECT_EQ(Column(res, "totalbal"), (Numbers{50, 0, 50, 0, -300, -300}));
  EXPECT_EQ(ColumnsOf(res, "Acc_ValType").size(), 1u);
  EXPECT_EQ(PinnedColumns(res), (Strings{"Acc_Name", "Acc_ValType"}));
}

// ---- payment conditions ---------------------------------------------------------------------

// Ali's maturity of 1000: 400 paid, 100 returned, 500 open; Omar's maturities are a credit one and one settled in full.
TEST_F(AccountListReports, MaturitiesPaidReturnedAndOpen) {
  auto report = Report(524, {});
  bj::object res = Run(*report);
  EXPECT_EQ(Texts(res, "Client_Name"), (Strings{"Omar", "Ali"}));
  EXPECT_EQ(Column(res, "orginalVal"), (Numbers{-300, 1000}));
  EXPECT_EQ(Column(res, "PaymentVal"), (Numbers{0, 400}));
  EXPECT_EQ(Column(res, "ReturnVal"), (Numbers{0, 100}));
  EXPECT_EQ(Column(res, "remainval"), (Numbers{-300, 500}));

  auto all = Report(524, {{"cb_PaidType", 0}});
  res = Run(*all);
  EXPECT_EQ(Column(res, "orginalVal"), (Numbers{-300, 1000, 200}));
  EXPECT_EQ(Column(res, "remainval"), (Numbers{-300, 500, 0}));
  EXPECT_EQ(Total(res, "income_total"), Money(1200));
  EXPECT_EQ(Total(res, "income_paid"), Money(700));
  EXPECT_EQ(Total(res, "income_rest"), Money(500));
  EXPECT_EQ(Total(res, "payment_total"), Money(300));
  EXPECT_EQ(Total(res, "payment_rest"), Money(300));
}

TEST_F(AccountListReports, MaturitiesFiltersAndGroups) {
  const test::ColumnCase cases[] = {
      {"settled only", {{"cb_PaidType", 2}}, "orginalVal", {200}},
      {"debit maturities only", {{"Cb_PayType", 1}}, "orginalVal", {1000}},
      {"credit maturities only", {{"Cb_PayType", 2}}, "orginalVal", {-300}},
      {"one client", {{"F_Client", 2}, {"cb_PaidType", 0}}, "orginalVal", {-300, 200}},
      {"one account", {{"frm_acc", 6}}, "orginalVal", {1000}},
      {"client group with its sub-groups", {{"Fram_ClientGroup", 1}}, "orginalVal", {1000}},
      {"maturity dates", {{"DTP_MatTo", TDateTime::FromDate(2026, 3, 31)}}, "orginalVal", {-300}},
      {"only relations with a posted other voucher pay", {{"cb_BnPostStat", 1}, {"Cb_PayType", 1}}, "remainval",
       {900}},
      {"by client: what remains and what is due", {{"ch_GroupBy", "2"}, {"cb_PaidType", 0}}, "duevalue",
       {500, -300}},
      {"by client and date", {{"ch_GroupBy", "2,4"}, {"cb_PaidType", 0}}, "remainval", {500, -300, 0}},
  };
  for (const test::ColumnCase& c : cases) {
    auto report = Report(524, c.controls);
    // a date set by the user has its check box ticked
    for (const auto& [name, unused] : c.controls)
      if (name.rfind("DTP_", 0) == 0) TReportParams(*session_, report->json).Control(name)->SetBoolVal(true);
    EXPECT_EQ(Column(Run(*report), c.field), c.want) << c.name;
  }
}

// The client custom fields of the maturities are named with the "Client" prefix, those of the
// ageing with none, so that a caller or a saved template naming them so sets the filter: no
// client is a baker.
TEST_F(AccountListReports, ClientCustomFieldFiltersAreNamedAsEachFormNamesThem) {
  const Strings maturities = test::CustomFieldControlNames(*session_, 524, "PageCustomFieldsClient");
  const Strings ageing = test::CustomFieldControlNames(*session_, 712, "TabCustomFields");
  ASSERT_EQ(maturities.size(), 1u);
  ASSERT_EQ(ageing.size(), 1u);
  EXPECT_EQ(maturities[0], "Client" + ageing[0]);
  EXPECT_NE(Report(524, {})->json.GetControl("Clientpanel_filters_cust0"), nullptr);
  EXPECT_NE(Report(712, {})->json.GetControl("panel_filters_cust0"), nullptr);
  const Controls at = {{"DTo", TDateTime::FromDate(2026, 3, 31)}};
  const test::ColumnCase cases[] = {
      {"maturities", {}, "orginalVal", {-300, 1000}},
      {"maturities of bakers", {{maturities[0], "Baker"}}, "orginalVal", {}},
  };
  for (const test::ColumnCase& c : cases) EXPECT_EQ(Column(Run(*Report(524, c.controls)), c.field), c.want) << c.name;
  EXPECT_FALSE(Run(*Report(712, at)).at("DATA").as_array().empty());
  EXPECT_EQ(Texts(Run(*Report(712, at, {{ageing[0], "Baker"}})), "Client_Name"), Strings{});
}

// ---- account ageing -------------------------------------------------------------------------

TEST_F(AccountListReports, AgeingBuckets) {
  auto dates = [](const TAccAgeDtSampleArr& list) {
    std::vector<std::pair<TDateTime, TDateTime>> out;
    for (const TAccAgeDtSample& e : list) out.emplace_back(e.fromDate, e.toDate);
    return out;
  };
  auto day = [](int y, int m, int d) { return TDateTime::FromDate(y, m, d); };
  const TDateTime none;
  const TDateTime may15 = day(2026, 5, 15);
  TAccAgeDtSampleArr months = GetAccsAgesPeriods(*session_, 6, 1, 0, may15);
  ASSERT_EQ(months.size(), 9u);
  EXPECT_EQ(dates(months)[2], std::make_pair(day(2026, 4, 16), may15));
  EXPECT_EQ(dates(months)[7], std::make_pair(day(2025, 11, 16), day(2025, 12, 15)));
  EXPECT_EQ(dates(months)[8], std::make_pair(none, day(2025, 11, 15)));
  EXPECT_EQ(months[3].ColCaption, "2 " + TermText(1366));
  EXPECT_EQ(months[8].ColCaption, TermText(3434) + " 6 " + TermText(1366));

  TAccAgeDtSampleArr days = GetAccsAgesPeriods(*session_, 2, 10, 1, day(2026, 4, 30));
  using Ranges = std::vector<std::pair<TDateTime, TDateTime>>;
  const TDateTime apr30 = day(2026, 4, 30);
  EXPECT_EQ(dates(days), (Ranges{{none, apr30}, {none, apr30}, {day(2026, 4, 21), apr30},
                                 {day(2026, 4, 11), day(2026, 4, 20)}, {none, day(2026, 4, 10)}}));
  EXPECT_EQ(days[4].ColCaption, TermText(3434) + " 20 " + TermText(570));
  EXPECT_EQ(GetAccsAgesPeriods(*session_, 0, 1, 0, may15).size(), 3u);
}

// At 31 March in months of one: f1 is March, f2 February, f3 January and before. Ali's payment
// of 100 (the unposted one never counts) clears his January debt; Omar paid more than he owes;
// Revenue grows by credits, so its payments are debits.
TEST_F(AccountListReports, AgeingMatchesPaymentsToTheOldestDebts) {
  const Controls at = {{"DTo", TDateTime::FromDate(2026, 3, 31)}, {"Edt_PeriodCount", 2}};
  auto report = Report(712, at);
  bj::object res = Run(*report);
  EXPECT_EQ(Texts(res, "Acc_code"), (Strings{"11", "12", "21", "22", "4"}));
  EXPECT_EQ(Column(res, "Bal"), (Numbers{250, 100, 1030, -280, -1100}));
  EXPECT_EQ(Column(res, "f1"), (Numbers{200, 0, 1000, 0, -1100}));
  EXPECT_EQ(Column(res, "f2"), (Numbers{50, 0, 30, 0, 0}));
  EXPECT_EQ(Column(res, "f3"), (Numbers{0, 100, 0, 0, 0}));
  EXPECT_EQ(Column(res, "advancepayment"), (Numbers{0, 0, 0, 280, 0}));
  EXPECT_EQ(Texts(res, "Client_Name"), (Strings{"", "", "Ali", "Omar", ""}));
  // The account stays in sight while the buckets, made per run, scroll.
  EXPECT_EQ(PinnedColumns(res), Strings{"Acc_Name"});
  for (const char* f : {"Bal", "f1", "f3"}) EXPECT_EQ(test::ColumnMember(res, f, "IsDynamic"), "true") << f;
  EXPECT_EQ(test::ColumnMember(res, "Acc_code", "IsDynamic"), "false");

  const test::ColumnCase cases[] = {
      {"zero balances and accounts without moves", {{"Ch_ShowBalancedAccs", true}}, "Bal",
       {250, 100, 1030, -280, 0, -1100, 0}},
      {"absolute balance of at least 260", {{"edt_bal", 260}, {"cb_amtCondition", 3}}, "Bal", {1030, -280, -1100}},
      {"one account", {{"Frame_Acc1", 5}}, "Bal", {1030, -280}},
      {"client group", {{"Fram_ClientGroup", 3}}, "Bal", {-280}},
      {"payments not tied to a debt", {{"ch_show", "2"}, {"Frame_Acc1", 5}}, "UnrelatedPayments", {0, 300}},
      {"open and due maturities of the client", {{"ch_show", "1"}, {"Frame_Acc1", 5}}, "Maturities", {500, -300}},
      {"days", {{"Cb_PeriodType", 1}, {"Edt_PeriodLength", 10}, {"Frame_Acc1", 5}}, "f3", {1030, 0}},
      {"columns in two joined sub-selects",
       {{"Cb_PeriodType", 1}, {"Edt_PeriodCount", 250}, {"Frame_Acc1", 5}, {"ch_show", "2"}}, "f50", {30, 0}},
  };
  for (const test::ColumnCase& c : cases) {
    Controls controls = at;
    for (const auto& [k, v] : c.controls) controls[k] = v;
    auto r = Report(712, controls);
    EXPECT_EQ(Column(Run(*r), c.field), c.want) << c.name;
  }

  auto cleared = Report(712, at);
  TReportParams(*session_, cleared->json).Control("DTo")->SetBoolVal(false);
  EXPECT_TRUE(Run(*cleared).at("DATA").as_array().empty());
}

// Buckets in several sub-selects of one statement, over a list of accounts and the bills of an
// item: the statement names each of its temporary tables once, as MySQL requires. Of Ali's sale
// of item 7 on 1 March (30 days back), the return took 100.
TEST_F(AccountListReports, AgeingInSubSelectsNamesNoTemporaryTableTwice) {
  test::StatementWatch watch(*session_->Connection().get_my_connection());
  auto report = Report(712, {{"DTo", TDateTime::FromDate(2026, 3, 31)}, {"Cb_PeriodType", 1}, {"Edt_PeriodCount", 250},
                             {"Frame_Acc1", 5}, {"F_MSMats", "7"}, {"ch_show", "1,2"}});
  bj::object res = Run(*report);
  EXPECT_EQ(Texts(res, "Acc_code"), (Strings{"21"}));
  EXPECT_EQ(Column(res, "f31"), (Numbers{900}));
  EXPECT_EQ(watch.TempTablesNamedTwice(), Strings{});
  const auto copies = std::count_if(watch.Seen().begin(), watch.Seen().end(), [](const std::string& s) {
    return s.find("AccList_TEMP_k1") != std::string::npos && s.find("BillList_TEMP_k1") != std::string::npos;
  });
  EXPECT_EQ(copies, 1) << "the second sub-select reads copies of both lists";
}

// With the company option, the return tied to Ali's March maturity is held back from the pool
// while the older buckets are served; the unposted payment tied to it holds nothing back.
TEST_F(AccountListReports, AgeingHoldsRelatedAmountsForTheirBuckets) {
  SetCompanyOption("ConsiderBRinAG", true);
  auto report = Report(712, {{"DTo", TDateTime::FromDate(2026, 3, 31)}, {"Edt_PeriodCount", 2}, {"Frame_Acc1", 6}});
  bj::object res = Run(*report);
  SetCompanyOption("ConsiderBRinAG", false);
  EXPECT_EQ(Column(res, "f1"), (Numbers{900}));
  EXPECT_EQ(Column(res, "f2"), (Numbers{30}));
  EXPECT_EQ(Column(res, "f3"), (Numbers{100}));
}

// Ageing on its own company: a sale to Ali of 300 on 1 January due in three instalments of 100
// (the line's detail lines, at the ends of January, February and March) and a payment of 50;
// Omar and the suppliers' account have direction 2, decided by the sign of their stored balance.
class AgeingByDetailsAndDirection : public test::AccountReportSuite {
 protected:
  static void SetUpTestSuite() {
    StartAccountSuite(std::string(test::kStoreAndClass) + kChart +
                      "update acc_account set Acc_direct=2 where Acc_Id in (7,9);");
    test::RegisterDocumentSaves();
    auto s = test::ReportSession(db_);
    test::SaveVoucher(*s, Day(1, 1), {{6, 300, 1}, {4, -300}}, true, 1, 0, "", [](TBC_Bond& b) {
      for (int month : {1, 2, 3})
        b.Acc_moneymovesList->GetItem(0)->AddMmDet(100, TDateTime::FromDate(2026, month, month == 2 ? 28 : 31));
    });
    test::SaveVoucher(*s, Day(2, 10), {{6, -50, 1}, {2, 50}});
    test::SaveVoucher(*s, Day(1, 15), {{7, 80, 2}, {4, -80}});
    test::SaveVoucher(*s, Day(3, 10), {{7, -30, 2}, {2, 30}});
    test::SaveVoucher(*s, Day(1, 15), {{9, -80, 3}, {2, 80}});
    test::SaveVoucher(*s, Day(3, 10), {{9, 30, 3}, {2, -30}});
  }
};

// At 31 March in months: Ali's instalments fall into their own months and the payment clears half
// of the oldest; Omar's positive stored balance makes him a debit account, the suppliers' negative
// one a credit account, each owing what is left of its January move.
TEST_F(AgeingByDetailsAndDirection, InstalmentsByTheirDatesAndDirectionByStoredBalance) {
  auto report = Report(712, {{"DTo", TDateTime::FromDate(2026, 3, 31)}, {"Edt_PeriodCount", 2}, {"F_MSAccs", "6,7,9"}});
  bj::object res = Run(*report);
  EXPECT_EQ(Texts(res, "Acc_code"), (Strings{"21", "22", "3"}));
  EXPECT_EQ(Column(res, "Bal"), (Numbers{250, 50, -50}));
  EXPECT_EQ(Column(res, "f1"), (Numbers{100, 0, 0}));
  EXPECT_EQ(Column(res, "f2"), (Numbers{100, 0, 0}));
  EXPECT_EQ(Column(res, "f3"), (Numbers{50, 50, -50}));
}

// Maturities of two privacy levels on their own company: Ali's sale of 100 due on 1 April at
// level 0 and his sale of 200 due on 1 May at level 3, above the clerk's level 1.
class MaturitiesWithinTheUsersLevel : public test::AccountReportSuite {
 protected:
  static void SetUpTestSuite() {
    StartAccountSuite(std::string(test::kStoreAndClass) + kChart + test::kClerkUser);
    test::RegisterDocumentSaves();
    auto s = test::ReportSession(db_);
    const int sale = test::SaveBillType(*s, "Sale", -1, 2, 4);
    EXPECT_GT(test::SaveCreditBill(*s, sale, Day(3, 1), 1, 1, {{7, 1, 100}}, Day(4, 1)), 0);
    EXPECT_GT(test::SaveCreditBill(*s, sale, Day(3, 2), 1, 1, {{7, 2, 100}}, Day(5, 1),
                                   [](TBC_bill& b) { b.Setper_level(3); }),
              0);
  }
};

TEST_F(MaturitiesWithinTheUsersLevel, NoneAboveTheUsersLevel) {
  const struct {
    int user;
    Numbers want;
  } cases[] = {{1, {100, 200}}, {test::kClerk, {100}}};
  for (const auto& c : cases) {
    LogInAs(c.user);
    EXPECT_EQ(Column(Run(*Report(524, {})), "orginalVal"), c.want) << "user " << c.user;
    EXPECT_EQ(Column(Run(*Report(524, {{"ch_GroupBy", ""}})), "orginalVal"),
              Numbers{c.want.size() == 2 ? 300.0 : 100.0})
        << "user " << c.user << ", one row of sums";
  }
}

}  // namespace detail_account_list_reports_test
}  // namespace quenda
