// The account balances, trial balance and collection rate reports on one small chart of
// accounts, run through the report object.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "core/db/db_error.h"
#include "core/db/sql_thread.h"
#include "core/types/term_text.h"
#include "reports/accounts/tests/account_documents.h"
#include "reports/accounts/tests/account_report_suite.h"
#include "reports/framework/report_params.h"
#include "session/base/options.h"
#include "vouchers/bc_bond.h"

namespace quenda {
namespace detail_balance_reports_test {

namespace bj = boost::json;
using test::Controls;

// Accounts (id code name, domain of ids):
//   1 "1" Assets: 2 "11" Cash, 3 "12" Bank          4 "4" Revenue
//   5 "2" Clients: 6 "21" Ali, 7 "22" Omar (client accounts, type 2; Ali over his limit)
//   8 "9" a final account (type 1)
// The accounting file starts on 2026-01-01; voucher type 1 is general, 90 the opening entry.
// Cost centre 1 "Main". Client Ali in group 2, a sub-group of 1; Omar in group 3. Currency 2
// (USD) at 3.75. Vouchers of type 1 (posted unless said):
//   v  date        lines (account value [cc] / counter-account)
//   1  2026-01-05  2 +100 / 4 -100
//   2  2026-01-20  3  +50 / 4  -50
//   3  2026-02-03  2  -30 / 4  +30
//   4  2026-02-10  6 +200 cc 1 / 4 -200
//   5  2026-02-12  2  +80 / 6  -80
//   6  2026-02-15  3  +40 / 4  -40   unposted
//   7  2026-03-05  7  +10 / 4  -10   (after February)
//   8  2026-02-20  8   +5 / 4   -5
//   9  2026-02-25  3  +10 USD / 4 -37.5
//  10  2026-02-18  7  +25 / 7  -25
const char* kChart = R"(
delete from acc_account; delete from currency; delete from acc_costcenter;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y'),(2,'Dollar','USD',3.75,'N');
insert into acc_costcenter (CC_Id,CC_Name,CC_eName,CC_code,cc_Fatherid) values (1,'Main','Main','C1',0);
replace into a_options (OP_Var,OP_Value) values ('accSyear','2026-01-01');
delete from bond_type;
insert into bond_type (bn_typeid,bn_name,Bntype_WorkAsBeginningBn) values (1,'General','N'),(90,'Opening','Y');
delete from client; delete from cust_group;
insert into cust_group (ID,Group_Name,ID_PARENT) values (1,'Retail',0),(2,'Shops',1);
insert into client (Client_ID,Client_Name,Client_Acc_ID,ID_GROUP,client_uuid) values (1,'Ali',6,2,uuid()),(2,'Omar',7,3,uuid());
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,acc_maxval,Cur_id,per_level,acc_uuid) values
 (1,'1','Assets',0,'1',2,0,0,1,0,uuid()),(2,'11','Cash',1,'1.2',0,0,0,1,0,uuid()),(3,'12','Bank',1,'1.3',0,0,0,1,0,uuid()),
 (4,'4','Revenue',0,'4',0,0,0,1,0,uuid()),(5,'2','Clients',0,'5',2,0,0,1,0,uuid()),
 (6,'21','Ali',5,'5.6',0,2,100,1,0,uuid()),(7,'22','Omar',5,'5.7',0,2,0,1,0,uuid()),(8,'9','Final',0,'8',0,1,0,1,0,uuid());
)";

// Every date of the chart and its vouchers lies in 2026, so callers give only month and day.
TDateTime Day(int month, int day) { return TDateTime::FromDate(2026, month, day); }

// Saves the ten vouchers in the order of the table above, which is not date order: number 10 is
// dated before 8 and 9. The expected figures of this suite are sums over these lines, so a changed
// or added voucher shifts the results of several tests at once.
void SaveVouchers(Tu_session& s) {
  // Wraps the shared save so that a voucher is posted unless its call says otherwise, and is of
  // type 1. The opening entry, type 90, is therefore not saved here but by the one test that needs
  // it.
  const auto voucher = [&](TDateTime date, std::vector<test::Posting> lines, bool posted = true) {
    test::SaveVoucher(s, date, lines, posted, 1);
  };
  voucher(Day(1, 5), {{2, 100}, {4, -100}});
  voucher(Day(1, 20), {{3, 50}, {4, -50}});
  voucher(Day(2, 3), {{2, -30}, {4, 30}});
  // The only line with a cost centre. Ali's other line, -80 in voucher 5, has none, so a split by
  // cost centre divides his 120 into 200 under Main and -80 without a centre.
  voucher(Day(2, 10), {{.acc = 6, .val = 200, .cc = 1}, {4, -200}});
  voucher(Day(2, 12), {{2, 80}, {6, -80}});
  // The only unposted voucher. It tells the posting filters apart: Bank's February debit is 37.5
  // without it and 77.5 with it.
  voucher(Day(2, 15), {{3, 40}, {4, -40}}, false);
  voucher(Day(3, 5), {{7, 10}, {4, -10}});
  voucher(Day(2, 20), {{8, 5}, {4, -5}});
  // The value is in the line's own currency: 10 at a rate of 3.75 gives 37.5, which balances the
  // Revenue line. Reports show 37.5 in the main columns and 10 only where they list the currency's
  // own amount.
  voucher(Day(2, 25), {{.acc = 3, .val = 10, .cur = 2, .rate = 3.75}, {4, -37.5}});
  // Both lines are on Omar, so he has movement of 25 on each side but a balance of zero. That is
  // what the zero-balance options are tested with.
  voucher(Day(2, 18), {{7, 25}, {7, -25}});
}

// The tests share one company and one set of vouchers, saved once for the suite. A test that adds
// a voucher has to remove it again, or the figures of the tests that run after it change.
class BalanceReports : public test::AccountReportSuite {
 protected:
  static void SetUpTestSuite() {
    // The accounts, clients, currencies and voucher types have to exist before the vouchers that
    // refer to them are saved, so the chart is loaded first and the vouchers come last.
    StartAccountSuite(kChart);
    test::RegisterDocumentSaves();
    SaveVouchers(*test::ReportSession(db_));
  }
  // The worker thread test starts a search outside the test's own thread, so the suite waits for
  // running threads before it ends.
  static void TearDownTestSuite() { TSQLThread::WaitForAll(); }
};

// ---- account balances ---------------------------------------------------------------------

// February by account: Cash 80/30, Bank 37.5 (the dollar line; the unposted voucher never
// counts), Ali 200/80, Revenue 30/242.5; the final account and Omar (debit = credit) are out.
TEST_F(BalanceReports, AccountBalancesByAccountWithTotals) {
  auto report = Report(28, {{"frm_period", 9}});
  bj::object res = Run(*report);
  EXPECT_EQ(Texts(res, "acc_code"), (std::vector<std::string>{"11", "12", "21", "4"}));
  EXPECT_EQ(Column(res, "madeen"), (std::vector<double>{80, 37.5, 200, 30}));
  // The columns ending in "b" hold the net balance on the side it falls: Cash 80 - 30 = 50 is a
  // debit, Revenue 30 - 242.5 = -212.5 appears as 212.5 in the credit column and 0 in the debit
  // one.
  EXPECT_EQ(Column(res, "madeenb"), (std::vector<double>{50, 37.5, 120, 0}));
  EXPECT_EQ(Column(res, "Daenb"), (std::vector<double>{0, 0, 0, 212.5}));
  // The totals add the balances, not the movements: 50 + 37.5 + 120 = 207.5, where the debit
  // movements would give 347.5. The difference from the credit side is -5 and not 0 because the
  // final account, which holds the other 5 of voucher 8, is left out.
  EXPECT_EQ(Total(res, "madean"), Money(207.5));
  EXPECT_EQ(Total(res, "daen"), Money(212.5));
  EXPECT_EQ(Total(res, "total"), Money(-5));
}

// Each case lays its controls over the same February report and checks one column. The rows come
// in order of account code, not of id, so Revenue (id 4, code "4") is last, after Ali (id 6, code
// "21").
TEST_F(BalanceReports, AccountBalancesFiltersAndKeys) {
  // Some values worth tracing: the counter-account case keeps only lines whose voucher partner is
  // Revenue, so Cash is left with -30 and shows a debit of 0. Without a key everything nets to one
  // row, 207.5 - 212.5 = -5, a credit of 5. By cost centre, the lines without a centre net to
  // -205, hence debit 0, and Main has 200. Ali is over his limit with 120 against 100. Cash by
  // month gives 100 and 50, with no row for March, where it has no lines.
  const test::ColumnCase cases[] = {
      {"debit balances only", {{"Rb_showacctype", 1}}, "madeenb", {50, 37.5, 120}},
      {"credit balances only", {{"Rb_showacctype", 2}}, "Daenb", {212.5}},
      {"zero balances kept", {{"CH_ShowZeroBal", true}}, "madeen", {80, 37.5, 200, 25, 30}},
      // The bounds compare with the operator chosen (0 "=", 1 "<>", 2 ">", 3 ">=", 4 "<", 5 "<=");
      // groups on the other side pass.
      {"debit of exactly 50", {{"ED_MadVal", 50}, {"CB_MadCon", 0}}, "MM_Acc_ID", {2, 4}},
      {"debit other than 50", {{"ED_MadVal", 50}, {"CB_MadCon", 1}}, "MM_Acc_ID", {3, 6, 4}},
      {"debit above 50", {{"ED_MadVal", 50}, {"CB_MadCon", 2}}, "MM_Acc_ID", {6, 4}},
      {"debit of at least 50", {{"ED_MadVal", 50}, {"CB_MadCon", 3}}, "MM_Acc_ID", {2, 6, 4}},
      {"debit below 50", {{"ED_MadVal", 50}, {"CB_MadCon", 4}}, "MM_Acc_ID", {3, 4}},
      {"debit of at most 60", {{"ED_MadVal", 60}, {"CB_MadCon", 5}}, "MM_Acc_ID", {2, 3, 4}},
      {"credit of at least 300", {{"ED_DaeVal", 300}, {"CB_DaeCon", 3}}, "MM_Acc_ID", {2, 3, 6}},
      {"credit below 300", {{"ED_DaeVal", 300}, {"CB_DaeCon", 4}}, "MM_Acc_ID", {2, 3, 6, 4}},
      {"an account stands for its sub-accounts", {{"Frame_Acc1", 1}}, "MM_Acc_ID", {2, 3}},
      {"report currency lines only", {{"ch_ShowSpecificCur", true}}, "MM_Acc_ID", {2, 6, 4}},
      {"over their credit limit", {{"Ch_ShowOverLimitAccs", true}}, "MM_Acc_ID", {6}},
      {"counter-account", {{"frm_AginstAcc", 4}}, "madeenb", {0, 37.5, 200}},
      {"no key: one row for the range", {{"ch_GroupBy", ""}}, "Daenb", {5}},
      {"by cost centre", {{"ch_GroupBy", "2"}}, "madeenb", {0, 200}},
      {"by account and month", {{"ch_GroupBy", "1"}, {"Frame_Acc1", 2}, {"ch_GroupByPeriod", true},
                                {"cboEvery", 1}, {"edtEvery", 1}, {"DFrom", TDateTime::FromDate(2026, 1, 1)},
                                {"DTo", TDateTime::FromDate(2026, 3, 31)}},
       "madeenb", {100, 50}},
  };
  for (const test::ColumnCase& c : cases) {
    // The case's controls go in as the extra set, which overwrites, so a case can replace the
    // February dates as the monthly one does.
    auto report = Report(28, {{"frm_period", 9}}, c.controls);
    EXPECT_EQ(Column(Run(*report), c.field), c.want) << c.name;
  }
}

TEST_F(BalanceReports, AccountBalancesPeriodsAndCostCentresCarryTheirNames) {
  // Dates given here survive the February defaults, because the helper only adds those where the
  // test has set none.
  auto byMonth = Report(28, {{"frm_period", 9}, {"Frame_Acc1", 2}, {"ch_GroupByPeriod", true}, {"cboEvery", 1},
                             {"edtEvery", 1}, {"DFrom", TDateTime::FromDate(2026, 1, 1)},
                             {"DTo", TDateTime::FromDate(2026, 3, 31)}});
  bj::object res = Run(*byMonth);
  const TReportEnv env(*session_, {});
  // The expected texts go through the same environment class as a report's own formatting, so the
  // test does not depend on how the company writes its dates.
  auto day = [&](int m, int d) { return env.DateToStr(TDateTime::FromDate(2026, m, d)); };
  // A period without lines gives no row: the range runs to the end of March, yet only January and
  // February appear. Each row carries the first and last day of its own period, not of the whole
  // range.
  EXPECT_EQ(Texts(res, "Sdate"), (std::vector<std::string>{day(1, 1), day(2, 1)}));
  EXPECT_EQ(Texts(res, "Edate"), (std::vector<std::string>{day(1, 31), day(2, 28)}));
  auto byCentre = Report(28, {{"frm_period", 9}, {"ch_GroupBy", "2"}});
  // Lines without a cost centre form a group of their own, with an empty name, ahead of Main.
  EXPECT_EQ(Texts(Run(*byCentre), "CC_Name"), (std::vector<std::string>{"", "Main"}));
}

// With a table name set, the rows go into that table: the search is given no result object, and
// the row callback must stay unused.
TEST_F(BalanceReports, AccountBalancesIntoAResultTable) {
  auto report = Report(28, {{"frm_period", 9}});
  report->AddResultsToTempTable = "balance_rows";
  auto q = session_->Connection().CreateQuery();
  bool called = false;
  report->DoSearch(*q, nullptr, nullptr, nullptr, [&](TQuery&, const std::string&) { called = true; }, nullptr, false,
                   true);
  EXPECT_FALSE(called);
  // Read through the query's own connection, the one the report ran on. The sum is that of the
  // debit balances, 50 + 37.5 + 120.
  EXPECT_EQ(test::FirstValue(*q->Connection(), "select sum(madeenb) from balance_rows"), "207.5");
}

// ---- trial balance --------------------------------------------------------------------------

// Up to the end of February (the form counts earlier lines and lists parent accounts, posted
// vouchers only): Cash 100 before, 80/30 in February; Bank 50 before, 37.5 in February; Ali
// 200/80; Revenue 150 credit before, 30/242.5; Omar's debit equals his credit, so he is out.
TEST_F(BalanceReports, TrialBalanceTreeRowsAndTotals) {
  // No controls beyond the dates, so this also pins what the form's own defaults produce.
  auto report = Report(30, {});
  bj::object res = Run(*report);
  EXPECT_EQ(Texts(res, "Acc_Code"), (std::vector<std::string>{"1", "11", "12", "2", "21", "4"}));
  EXPECT_EQ(Column(res, "MOldBal"), (std::vector<double>{150, 100, 50, 0, 0, 0}));
  EXPECT_EQ(Column(res, "DOldBal"), (std::vector<double>{0, 0, 0, 0, 0, 150}));
  // A parent sums all accounts below it, even those not listed: Clients has 200 + 25 = 225 in
  // debit and 80 + 25 = 105 in credit, where the 25s are Omar's, who has no row himself.
  EXPECT_EQ(Column(res, "Madean"), (std::vector<double>{117.5, 80, 37.5, 225, 200, 30}));
  EXPECT_EQ(Column(res, "Daen"), (std::vector<double>{30, 30, 0, 105, 80, 242.5}));
  // The closing balance is the previous balance plus the range's movement: Cash 100 + 80 - 30 =
  // 150, Revenue -150 + 30 - 242.5 = -362.5, shown as 362.5 on the credit side.
  EXPECT_EQ(Column(res, "MAllBal"), (std::vector<double>{237.5, 150, 87.5, 120, 120, 0}));
  EXPECT_EQ(Column(res, "DAllBal"), (std::vector<double>{0, 0, 0, 0, 0, 362.5}));
  // Accounts with sub-accounts are red, leaves black.
  EXPECT_EQ(Texts(res, "rowstyle"),
            (std::vector<std::string>{"color:red", "color:black", "color:black", "color:red", "color:black",
                                      "color:black"}));
  // Leaf accounts only, so the parents' sums do not count twice.
  const std::pair<const char*, double> totals[] = {
      {"oldtotalmaden", 150}, {"oldtotaldaen", 150},  {"totaldaen", 352.5}, {"totalmaden", 347.5},
      {"balancemaden", 357.5}, {"balancedaen", 362.5}, {"balance", -5},
  };
  for (const auto& [name, value] : totals) EXPECT_EQ(Total(res, name), Money(value)) << name;
}

// The items of ch_Options act independently, and a case replaces the whole default list "1,3".
// Leaving out 1 drops the earlier lines, and leaving out 3 drops the parent rows, so a case has to
// repeat the items it still wants.
TEST_F(BalanceReports, TrialBalanceOptionsShapeTheRows) {
  struct Case {
    const char* name;
    Controls controls;
    std::vector<std::string> codes;
    const char* field;
    // Examples: cut at level 1, a parent stands in for its leaves even without item 3. The code
    // range 12 to 21 is compared as text, so "2" lies inside it. The previous movement totals add
    // both spans, Cash 100 + 80 = 180. With unposted vouchers Bank rises from 87.5 to 127.5. Split
    // by cost centre, Ali has two rows: -80 without a centre, so 0 in the debit column, and 200
    // under Main.
    std::vector<double> want;
  } cases[] = {
      {"leaf accounts only", {{"ch_Options", "1"}}, {"11", "12", "21", "4"}, "MAllBal", {150, 87.5, 120, 0}},
      {"range only, no earlier lines", {{"ch_Options", "3"}}, {"1", "11", "12", "2", "21", "4"}, "MAllBal",
       {87.5, 50, 37.5, 120, 120, 0}},
      {"zero balances kept", {{"ch_Options", "1,3,4"}}, {"1", "11", "12", "2", "21", "22", "4"}, "Madean",
       {117.5, 80, 37.5, 225, 200, 25, 30}},
      {"cut at level 1", {{"ch_Options", "1"}, {"Ch_TreeLeve", true}, {"Edit_Level", 1}}, {"1", "2", "4"},
       "Madean", {117.5, 225, 30}},
      {"parents of client accounts as leaves", {{"ch_Options", "1,3,8"}}, {"1", "11", "12", "2", "4"}, "Acc_Sons",
       {2, 0, 0, 0, 0}},
      {"parents of client accounts without parent rows", {{"ch_Options", "1,8"}}, {"11", "12", "2", "4"},
       "MAllBal", {150, 87.5, 120, 0}},
      {"an account and its sub-tree", {{"Frm_Acc", 1}}, {"1", "11", "12"}, "MAllBal", {237.5, 150, 87.5}},
      {"a range of account codes", {{"Frm_from", 3}, {"Frm_To", 6}}, {"12", "2", "21"}, "MAllBal",
       {87.5, 120, 120}},
      {"previous movement totals", {{"ch_Options", "1,5"}}, {"11", "12", "21", "4"}, "TotalMadean",
       {180, 87.5, 200, 30}},
      {"previous credit totals", {{"ch_Options", "1,5"}}, {"11", "12", "21", "4"}, "OldTotalDaen", {0, 0, 0, 150}},
      {"posted and unposted", {{"ch_Options", "1"}, {"cb_status_ledger", 0}}, {"11", "12", "21", "4"}, "MAllBal",
       {150, 127.5, 120, 0}},
      {"unposted only", {{"ch_Options", "1"}, {"cb_status_ledger", 2}}, {"12", "4"}, "MAllBal", {40, 0}},
      {"dollar lines only in the dollar columns", {{"ch_Options", "1,9"}, {"F_MultiSelectCur", "2"}},
       {"11", "12", "21", "4"}, "Mval1", {0, 10, 0, 0}},
      {"split by cost centre", {{"ch_Options", "1,7"}}, {"11", "12", "21", "21", "4"}, "MAllBal",
       {150, 87.5, 0, 200, 0}},
  };
  for (const Case& c : cases) {
    auto report = Report(30, {}, c.controls);
    bj::object res = Run(*report);
    // Codes and values are checked together, since a value list alone would not show which account
    // a row belongs to.
    EXPECT_EQ(Texts(res, "Acc_Code"), c.codes) << c.name;
    EXPECT_EQ(Column(res, c.field), c.want) << c.name;
  }
}

// An opening entry on the file's first day has columns of its own and stays out of both the
// previous balance and the range's debit and credit.
TEST_F(BalanceReports, TrialBalanceOpeningEntryColumns) {
  // Type 90 is what makes this an opening entry; the date is the first day of the accounting file.
  const int opening = test::SaveVoucher(*session_, Day(1, 1), {{2, 1000}, {4, -1000}}, true, 90);
  // Deletes the entry when the test ends, also when the ASSERT below returns early; otherwise its
  // 1000 would stay in the company the other tests read.
  struct Cleanup {
    Tu_session& s;
    int id;
    ~Cleanup() { DeleteBondById(s, id, false, false, true, "getnewuuid", false); }
  } cleanup{*session_, opening};
  session_->Options().GetFileDatesOption();  // as a login reads them
  auto february = Report(30, {{"ch_Options", "1,2"}});
  bj::object res = Run(*february);
  ASSERT_EQ(Texts(res, "Acc_Code"), (std::vector<std::string>{"11", "12", "21", "4"}));
  EXPECT_EQ(Column(res, "MFirstBal"), (std::vector<double>{1000, 0, 0, 0}));
  EXPECT_EQ(Column(res, "DFirstBal"), (std::vector<double>{0, 0, 0, 1000}));
  EXPECT_EQ(Column(res, "MOldBal"), (std::vector<double>{100, 50, 0, 0}));
  // Cash adds up from three separate parts: 1000 opening, 100 previous and 50 from February.
  EXPECT_EQ(Column(res, "MAllBal"), (std::vector<double>{1150, 87.5, 120, 0}));
  // Unlike the previous-balance column, this total includes the opening entry: 1000 + 100 + 50 on
  // the debit side, 1000 + 150 on the credit side.
  EXPECT_EQ(Total(res, "oldtotalmaden"), Money(1150));
  EXPECT_EQ(Total(res, "oldtotaldaen"), Money(1150));
  // Now the range itself covers the entry's date. Cash's debit is still 100 + 80 = 180 and not
  // 1180.
  auto fromFirstDay = Report(30, {{"ch_Options", "1,2"}, {"DFrom", TDateTime::FromDate(2026, 1, 1)}});
  EXPECT_EQ(Column(Run(*fromFirstDay), "Madean"), (std::vector<double>{180, 87.5, 200, 30}));
}

// One row per account and currency of its lines, each with its balance in that currency.
TEST_F(BalanceReports, TrialBalanceRowsPerCurrency) {
  auto report = Report(30, {{"ch_Options", "1,10"}});
  bj::object res = Run(*report);
  // Bank is the only account with lines in two currencies, so it alone has two rows.
  EXPECT_EQ(Texts(res, "Acc_Code"), (std::vector<std::string>{"11", "12", "12", "21", "4"}));
  EXPECT_EQ(Texts(res, "Cur_Code"), (std::vector<std::string>{"SAR", "SAR", "USD", "SAR", "SAR"}));
  // The USD row shows 10 here and 37.5 in the balance column below; together Bank's two rows give
  // the 87.5 of its single row in the other tests.
  EXPECT_EQ(Column(res, "MCurBalance"), (std::vector<double>{150, 50, 10, 120, 0}));
  EXPECT_EQ(Column(res, "MAllBal"), (std::vector<double>{150, 50, 37.5, 120, 0}));
  EXPECT_EQ(Column(res, "DCurBalance"), (std::vector<double>{0, 0, 0, 0, 362.5}));
}

TEST_F(BalanceReports, TrialBalancePeriodColumns) {
  // Three figures for each of two months make six columns, numbered month by month: 0 to 2 for
  // January, 3 to 5 for February. The end date stays the default, 28 February.
  auto report = Report(30, {{"ch_Options", "1"}, {"ch_GroupByPeriod", true}, {"cboEvery", 1}, {"edtEvery", 1},
                            {"cbshow", "0,1,2"}, {"DFrom", TDateTime::FromDate(2026, 1, 1)}});
  bj::object res = Run(*report);
  ASSERT_EQ(Texts(res, "Acc_Code"), (std::vector<std::string>{"11", "12", "21", "4"}));
  // per month: debit, credit (as a positive amount), balance
  EXPECT_EQ(Column(res, "period0"), (std::vector<double>{100, 50, 0, 0}));
  // The balance is signed, unlike the credit column: Revenue is -150 here, and in February it has
  // a credit of 242.5 in period4 and a balance of 30 - 242.5 = -212.5 in period5.
  EXPECT_EQ(Column(res, "period2"), (std::vector<double>{100, 50, 0, -150}));
  EXPECT_EQ(Column(res, "period4"), (std::vector<double>{30, 0, 80, 242.5}));
  EXPECT_EQ(Column(res, "period5"), (std::vector<double>{50, 37.5, 120, -212.5}));
  // The period columns follow the parameters, so a saved layout must not keep them.
  for (const char* f : {"period0", "period5"}) EXPECT_EQ(test::ColumnMember(res, f, "IsDynamic"), "true") << f;
  // A fixed column for contrast: without it, a flag set on every column would pass as well.
  EXPECT_EQ(test::ColumnMember(res, "Acc_Code", "IsDynamic"), "false");
  // So do the balances of the extra currencies chosen in the form.
  auto dollars = Report(30, {{"ch_Options", "1"}, {"F_MultiSelectCur", "2"}});
  const bj::object cur = Run(*dollars);
  // The suffix is not the currency's id: the dollar has id 2, and its columns end in 1.
  for (const char* f : {"Mval1", "Dval1"}) EXPECT_EQ(test::ColumnMember(cur, f, "IsDynamic"), "true") << f;
  EXPECT_EQ(test::ColumnMember(cur, "MAllBal", "IsDynamic"), "false");
  std::vector<std::string> captions;
  for (const auto& c : res.at("columns").as_array()) {
    const std::string field = json::GetStr(c.as_object(), "datafield");
    if (field.rfind("period", 0) == 0) captions.push_back(json::GetStr(c.as_object(), "text"));
  }
  // Stops the test before captions[1] is read if there are fewer columns. Index 1 is January's
  // credit column.
  ASSERT_EQ(captions.size(), 6u);
  // rfind with position 0 tests for a prefix, so the rest of the caption, after the dash, is left
  // open.
  EXPECT_EQ(captions[1].rfind(TermText(81) + " - ", 0), 0u) << captions[1];
}

// The trial balance writes its rows itself; on a worker it needs nothing of the session.
TEST_F(BalanceReports, TrialBalanceOnAWorkerThread) {
  auto report = Report(30, {});
  bj::object res;
  std::promise<void> ended;
  std::future<void> done = ended.get_future();
  auto q = session_->Connection().CreateQuery();
  // The last but one argument puts the search on a worker. The call can return before any row
  // exists, so the callback at its end fulfils the promise the test waits on.
  report->DoSearch(*q, &res, nullptr, nullptr, nullptr, [&](const std::string&) { ended.set_value(); }, true, true);
  // The result is read only after the callback has fired, because the worker fills the same
  // object. The limit turns a search that never ends into a failed test instead of a hang.
  ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_EQ(Texts(res, "Acc_Code"), (std::vector<std::string>{"1", "11", "12", "2", "21", "4"}));
  EXPECT_EQ(Total(res, "balance"), Money(-5));
}

// An account filter is combined with the option for parents of client accounts, and the result is
// just the two leaves below Assets.
TEST_F(BalanceReports, TrialBalanceIntoAResultTableDropsItsWorkTables) {
  auto report = Report(30, {{"ch_Options", "1,8"}, {"Frm_Acc", 1}});
  report->AddResultsToTempTable = "trial_rows";
  auto q = session_->Connection().CreateQuery();
  report->DoSearch(*q, nullptr, nullptr, nullptr, nullptr, nullptr, false, true);
  // The same connection has to be asked: a temporary table is visible only to the connection that
  // made it, so on another one the selects below would fail even if the work tables were still
  // there.
  Tconnection& conn = *q->Connection();
  EXPECT_EQ(test::FirstValue(conn, "select group_concat(Acc_Code order by Acc_Code) from trial_rows"), "11,12");
  for (const char* table : {"tbl_TEMP1", "tbl_TEMP2", "tbl_clientTEMP", "tbl_clientFatherTEMP", "AccList_TEMP"})
    EXPECT_THROW(conn.RunSelect(std::string("select count(*) from ") + table), EDatabaseError) << table;
}

TEST_F(BalanceReports, FormsPreselectTheirDefaults) {
  struct Case {
    int report;
    const char* control;
    const char* value;
  } cases[] = {
      {28, "ch_GroupBy", "1"},   {28, "cboEvery", "1"},         {28, "edtEvery", "30"},
      {30, "ch_Options", "1,3"}, {30, "cb_status_ledger", "1"}, {30, "cbshow", "0"},
      {30, "cboEvery", "1"},     {30, "frm_period", "9"},
  };
  for (const Case& c : cases) {
    // Built directly and not through the suite's helper, which would lay its own dates on top of
    // the form's values.
    TBC_Report report(*session_, c.report);
    report.get_param_search(false, true, false);
    // Read back through the parameter class, so the test sees the default as text. Report 30
    // preselects frm_period 9 by itself, while the tests of 28 and 713 set it.
    EXPECT_EQ(TReportParams(*session_, report.json).Text(c.control), c.value) << c.report << " " << c.control;
  }
}

// ---- collection rate ------------------------------------------------------------------------

// February, unposted vouchers included: Cash 80/30, Bank 77.5/0, Ali 200/80, Omar 25/25,
// Revenue 30/282.5.
TEST_F(BalanceReports, CollectionRatePerLeafAccount) {
  auto report = Report(713, {{"frm_period", 9}});
  bj::object res = Run(*report);
  EXPECT_EQ(Texts(res, "acc_code"), (std::vector<std::string>{"11", "12", "21", "22", "4"}));
  // Debit less credit in one signed column. Omar is listed although his balance is 0, since he has
  // movement.
  EXPECT_EQ(Column(res, "acc_balace"), (std::vector<double>{50, 77.5, 120, 0, -252.5}));
  // credit as a share of debit: part of it, none, all, more than all (941.667, shown to the price
  // decimals)
  EXPECT_EQ(Column(res, "acc_CollectPercent"), (std::vector<double>{37.5, 0, 40, 100, 941.67}));
  EXPECT_TRUE(res.at("totals").as_array().empty());
}

// Only the codes are compared, as the filters decide which accounts appear. Account filters add
// up: Assets brings its two leaves and the separate list adds Omar. Group 1 finds Ali through its
// sub-group 2. The cost centre leaves Ali alone, as only his line of 200 carries one.
TEST_F(BalanceReports, CollectionRateFilters) {
  struct Case {
    const char* name;
    Controls controls;
    std::vector<std::string> codes;
  } cases[] = {
      {"January",
       {{"DFrom", TDateTime::FromDate(2026, 1, 1)}, {"DTo", TDateTime::FromDate(2026, 1, 31)}},
       {"11", "12", "4"}},
      // the items mean what they mean in the account statistics: 0 credit, 1 debit balances
      {"credit balances", {{"ch_ViewAccs", "0"}}, {"4"}},
      {"debit balances", {{"ch_ViewAccs", "1"}}, {"11", "12", "21"}},
      {"no zero balances", {{"ch_ViewAccs", "0,1"}}, {"11", "12", "21", "4"}},
      {"no sign kept", {{"ch_ViewAccs", ""}}, {}},
      {"accounts with their sub-trees", {{"Frame_Acc1", 1}, {"F_MSAccs", "7"}}, {"11", "12", "22"}},
      {"client group with its sub-groups", {{"Fram_ClientGroup", 1}}, {"21"}},
      {"cost centre", {{"Frm_Cc", 1}}, {"21"}},
  };
  for (const Case& c : cases) {
    auto report = Report(713, {{"frm_period", 9}}, c.controls);
    EXPECT_EQ(Texts(Run(*report), "acc_code"), c.codes) << c.name;
  }
  auto january = Report(713, {{"frm_period", 9}, {"DFrom", TDateTime::FromDate(2026, 1, 1)},
                              {"DTo", TDateTime::FromDate(2026, 1, 31)}});
  // January: Cash and Bank have debit only (0), Revenue credit only (100)
  EXPECT_EQ(Column(Run(*january), "acc_CollectPercent"), (std::vector<double>{0, 0, 100}));
}

}  // namespace detail_balance_reports_test
}  // namespace quenda
