// The cash flow and income statement reports on one small ledger, run through the report object.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "core/db/query.h"
#include "core/db/sql_thread.h"
#include "core/types/term_text.h"
#include "reports/bills/bill_reports.h"
#include "reports/framework/tests/report_documents.h"
#include "reports/framework/tests/report_fixture.h"
#include "session/base/options.h"

namespace quenda {
namespace detail_cash_reports_test {

namespace bj = boost::json;
using Controls = std::map<std::string, Variant>;
using Strings = std::vector<std::string>;

// Accounts (id code name, domain): 1 "1" Money (1) over 2 "11" Cash (1.2) and 3 "12" Bank (1.3);
// 4 "4" Revenue (4) over 5 "41" Sales (4.5) and 6 "42" Services (4.6); 7 "5" Expenses (7).
// For the income statement (no bill type, so periodic inventory): 8 "6" Purchases, 9 "7" Other
// expenses over 10 "71" Rent and 18 "72" Travel, 11 "8" Other income, 12 "02" the trading final account over
// 13 "021", 14 "09" Opening stock. 15 "3" Capital and 16, 17 two loans take the other side of
// the vouchers that no report here reads.
const char kLedger[] = R"(
delete from acc_account; delete from currency; delete from bill_type;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y');
replace into a_options (OP_Var,OP_Value) values ('accSyear','2026-01-01');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (1,'1','Money',0,'1',2,0,1,0,uuid()),(2,'11','Cash',1,'1.2',0,0,1,0,uuid()),(3,'12','Bank',1,'1.3',0,0,1,0,uuid()),
 (4,'4','Revenue',0,'4',2,0,1,0,uuid()),(5,'41','Sales',4,'4.5',0,0,1,0,uuid()),(6,'42','Services',4,'4.6',0,0,1,0,uuid()),
 (7,'5','Expenses',0,'7',0,0,1,0,uuid()),
 (8,'6','Purchases',0,'8',0,0,1,0,uuid()),(9,'7','Other expenses',0,'9',2,0,1,0,uuid()),(10,'71','Rent',9,'9.10',0,0,1,0,uuid()),
 (18,'72','Travel',9,'9.18',0,0,1,0,uuid()),
 (11,'8','Other income',0,'11',0,0,1,0,uuid()),(12,'02','Trading',0,'12',1,1,1,0,uuid()),(13,'021','Stock',12,'12.13',0,1,1,0,uuid()),
 (14,'09','Opening stock',0,'14',0,0,1,0,uuid()),(15,'3','Capital',0,'15',0,0,1,0,uuid()),
 (16,'31','Loan A',0,'16',0,0,1,0,uuid()),(17,'32','Loan B',0,'17',0,0,1,0,uuid());
)";

// Moves on the money accounts (date, account, value, counter-account):
//   2025-12-20 Cash +100 Sales    2026-01-10 Cash +50 Sales      2026-01-15 Bank +30 Services
//   2026-02-05 Cash -20 Expenses  2026-02-10 Cash +40 against two loans, so no one counter-account
//   2026-02-12 Cash +1000 Sales, not posted.
// Income statement moves against the capital: Purchases +60, Rent +15, Other income -8, Opening
// stock +25, Travel +10 and back -10; Revenue's sub-accounts hold -80 in 2026.
void SaveLedger(Tu_session& s) {
  using M = test::MoneyLine;
  const auto d = [](int y, int m, int day) { return TDateTime::FromDate(y, m, day); };
  test::ReportDocuments docs(s);
  // Saves one voucher of two lines that cancel out, so the account and its counter-account are
  // unambiguous. With account 2, 100 and 5 it puts +100 on Cash and -100 on Sales.
  const auto pair = [&](TDateTime date, int acc, double val, int counter) {
    docs.Voucher(date, {M{.acc = acc, .val = val}, M{.acc = counter, .val = -val}});
  };
  // Dated before the 2026 start that the tests use, so it shows up as the opening balance of 100
  // and not in the Sales row. Moving it into 2026 would change the opening figures and the revenue
  // of 80.
  pair(d(2025, 12, 20), 2, 100, 5);
  pair(d(2026, 1, 10), 2, 50, 5);
  pair(d(2026, 1, 15), 3, 30, 6);
  pair(d(2026, 2, 5), 2, -20, 7);
  // The 40 is balanced by 25 and 15 on two accounts, which is why no single counter-account can be
  // named. The monthly report gives it a row captioned with term 3526, while the report rolled up
  // to a level leaves it out.
  docs.Voucher(d(2026, 2, 10), {{.acc = 2, .val = 40}, {.acc = 16, .val = -25}, {.acc = 17, .val = -15}});
  // This amount is large enough to stand out: if unposted vouchers were counted, February's cash
  // and the revenue would both be off by 1000.
  docs.Voucher(d(2026, 2, 12), {{.acc = 2, .val = 1000}, {.acc = 5, .val = -1000}}, {.post = BEA_NotPosted});
  pair(d(2026, 1, 20), 8, 60, 15);
  pair(d(2026, 1, 25), 10, 15, 15);
  pair(d(2026, 2, 1), 11, -8, 15);
  pair(d(2026, 1, 2), 14, 25, 15);
  // Together with the -10 on the same account in February this gives Travel a zero balance but two
  // moves, the case that SubAccountsWithMovesKeepTheirLines relies on.
  pair(d(2026, 1, 5), 18, 10, 15);
  pair(d(2026, 2, 6), 18, -10, 15);
}

// The ledger is saved once for the suite and shared by its tests, so a test that changes accounts,
// currencies or vouchers has to put them back.
class CashReportsTest : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterBillReports();
    test::RegisterDocumentParts();
    // The script has to run before SaveLedger, because the vouchers refer to accounts by the fixed
    // ids inserted there.
    StartSuite(kLedger);
    SaveLedger(*test::ReportSession(db_));
  }
  // A future set from a report's callback tells that the callback ran, not that the worker thread
  // has ended. Waiting here keeps workers from outliving the suite's set-up.
  static void TearDownTestSuite() { TSQLThread::WaitForAll(); }
  // The controls are taken by value so that the period can be added to them. emplace leaves an
  // existing key alone, so a caller's own DT_Frm or DT_To wins over January to February 2026.
  bj::object Run(int repid, Controls controls) {
    controls.emplace("DT_Frm", TDateTime::FromDate(2026, 1, 1));
    controls.emplace("DT_To", TDateTime::FromDate(2026, 2, 28));
    return test::RunReport(*session_, repid, controls);
  }
};

// The balances chain from month to month: January opens at 100, takes in 50 + 30 and closes at
// 180, which is February's opening. February takes in 40, giving 220, and pays 20, leaving 200.
// Balance rows have a Total of 0 because adding up balances of different months would mean
// nothing, while the net row totals 80 + 20 = 100.
TEST_F(CashReportsTest, CashFlowByMonth) {
  // Account 1 holds no moves itself; its sub-accounts Cash and Bank supply them. With edtEvery at
  // 0 the period still splits into months, Sub0 for January and Sub1 for February.
  const bj::object res = Run(kCashFlowReportId, {{"MutilIncomeAccs", Variant("1")}, {"edtEvery", Variant(0)}});
  const std::string none = TermText(3526);
  EXPECT_EQ(test::RowTexts(res, {"RecType", "acc_name", "Sub0", "Sub1", "Total"}),
            (Strings{"RecType=1 acc_name=" + TermText(1305) + " Sub0=100 Sub1=180 Total=0",
                     "RecType=2 acc_name=" + TermText(3527) + " Sub0=0 Sub1=0 Total=0",
                     "RecType=3 acc_name=Sales Sub0=50 Sub1=0 Total=50",
                     "RecType=3 acc_name=Services Sub0=30 Sub1=0 Total=30",
                     "RecType=3 acc_name=" + none + " Sub0=0 Sub1=40 Total=40",
                     "RecType=5 acc_name=" + TermText(3528) + " Sub0=80 Sub1=40 Total=120",
                     "RecType=6 acc_name=" + TermText(82) + " Sub0=180 Sub1=220 Total=0",
                     "RecType=7 acc_name=" + TermText(3529) + " Sub0=0 Sub1=0 Total=0",
                     "RecType=4 acc_name=Expenses Sub0=0 Sub1=20 Total=20",
                     "RecType=8 acc_name=" + TermText(3530) + " Sub0=0 Sub1=20 Total=20",
                     "RecType=9 acc_name=" + TermText(3531) + " Sub0=80 Sub1=20 Total=100",
                     "RecType=10 acc_name=" + TermText(82) + " Sub0=180 Sub1=200 Total=0"}));
  // The number of Sub columns follows from the period, so they are marked dynamic, whereas Total
  // is there whatever the period.
  for (const char* f : {"Sub0", "Sub1"}) EXPECT_EQ(test::ColumnMember(res, f, "IsDynamic"), "true") << f;
  EXPECT_EQ(test::ColumnMember(res, "Total", "IsDynamic"), "false");
  // Running the report also stores the chosen accounts as an option. The "-" fallback would come
  // back if nothing had been stored.
  EXPECT_EQ(session_->Options().GetOption("MutilIncomeAccs", "-"), "1");
}

TEST_F(CashReportsTest, CashFlowRollsCounterAccountsUpToTheLevel) {
  // Sales and Services go under Revenue; moves without a counter-account drop out.
  const bj::object res = Run(kCashFlowReportId, {{"MutilIncomeAccs", Variant("2,3")},
                                                 {"Ch_TreeLeve", Variant(true)},
                                                 {"Edit_Level", Variant(1)},
                                                 {"cboEvery", Variant(2)}});
  // Here one column covers both months. Money in is 50 + 30 = 80 without the 40 that has two
  // counter-accounts, so the net is 80 - 20 = 60 and the closing balance 100 + 60 = 160, not the
  // 200 of the monthly run. The detail rows of type 4 come after the type 7 heading, so the
  // expected order is not that of the type numbers.
  EXPECT_EQ(test::RowTexts(res, {"RecType", "acc_name", "Sub0", "Total"}),
            (Strings{"RecType=1 acc_name=" + TermText(1305) + " Sub0=100 Total=0",
                     "RecType=2 acc_name=" + TermText(3527) + " Sub0=0 Total=0",
                     "RecType=3 acc_name=Revenue Sub0=80 Total=80",
                     "RecType=5 acc_name=" + TermText(3528) + " Sub0=80 Total=80",
                     "RecType=6 acc_name=" + TermText(82) + " Sub0=180 Total=0",
                     "RecType=7 acc_name=" + TermText(3529) + " Sub0=0 Total=0",
                     "RecType=4 acc_name=Expenses Sub0=20 Total=20",
                     "RecType=8 acc_name=" + TermText(3530) + " Sub0=20 Total=20",
                     "RecType=9 acc_name=" + TermText(3531) + " Sub0=60 Total=60",
                     "RecType=10 acc_name=" + TermText(82) + " Sub0=160 Total=0"}));
}

// Calls the builder directly, without the form. An empty account list and a currency id of 0 each
// raise their own error code, and a valid call writes its rows to a named table.
TEST_F(CashReportsTest, CashFlowChecksAndResultTable) {
  auto q = session_->Connection().CreateQuery();
  // Cash alone in January: 100 at the start, a net of 50 and 150 at the end. The 30 that went to
  // Bank must not appear.
  const TCashFlowArgs a{.Accounts = {2}, .From = TDateTime::FromDate(2026, 1, 1), .To = TDateTime::FromDate(2026, 1, 31)};
  EXPECT_EQ(test::ErrCodeOf([&] { GetCashFlowReport(*q, *session_, {.Accounts = {}}, {}); }), 1256);
  EXPECT_EQ(test::ErrCodeOf([&] { GetCashFlowReport(*q, *session_, {.Accounts = {2}, .CurId = 0}, {}); }), 1255);
  // The rows are read back through the session's connection, the same one that q was created on.
  GetCashFlowReport(*q, *session_, a, {.AddResultsToTempTable = "flow_result"});
  EXPECT_EQ(test::FirstValue(session_->Connection(), "select group_concat(round(sub0) order by RecType) from flow_result where RecType in (1,9,10)"),
            "100,50,150");
}

// Inherits the static set-up, which the test framework runs again for this suite, so these tests
// start from a ledger of their own and not from what the cash flow tests left.
class IncomeListTest : public CashReportsTest {
 protected:
  // Fills in the controls that the caller did not give: period, accounts and a closing stock of
  // 30. As emplace never overwrites, a test passes just the controls it wants to differ. It does
  // not go through Run, whose period controls have other names.
  bj::object Income(Controls controls) {
    for (const auto& [k, v] : Controls{{"DFrom", Variant(TDateTime::FromDate(2026, 1, 1))},
                                       {"DTo", Variant(TDateTime::FromDate(2026, 2, 28))},
                                       {"frm_SellAcc", Variant(4)}, {"Frm_BuyAcc", Variant(8)},
                                       {"frm_otherIncome", Variant(11)}, {"frm_otherexpence", Variant(9)},
                                       {"frm_FirstPeriodAcc", Variant(14)}, {"ed_lastperval", Variant(30.0)}})
      controls.emplace(k, v);
    return test::RunReport(*session_, kIncomeListReportId, controls);
  }
  // Arguments for calling the builder without the form. They pass the checks on accounts and
  // currency, so a test can change one field and see the effect of that alone.
  static TIncomeListArgs Args() {
    return {.From = TDateTime::FromDate(2026, 1, 1), .To = TDateTime::FromDate(2026, 2, 28), .SellAcc = 4,
            .BuyAcc = 8, .OtherExpAcc = 9, .FirstPeriodAcc = 14};
  }
};

// Sales are shown with their sign turned, 80 for a ledger balance of -80, but other income keeps
// its -8. That is why the net subtracts the sum of other income and other expenses. Rows of type 0
// are accounts, set one column to the right of their section's sum, except for Revenue, which
// stands in Sub0.
TEST_F(IncomeListTest, SectionsAndResultsWithTwoLevels) {
  // Cost of sales 25 + 60 - 30 = 55; gross 80 - 55 = 25; net 25 - (-8 + 15) = 18.
  EXPECT_EQ(test::RowTexts(Income({}), {"RecType", "acc_name", "Sub0", "Sub1", "Total"}),
            (Strings{"RecType=1 acc_name=" + TermText(4422) + " Sub0=0 Sub1=0 Total=80",
                     "RecType=0 acc_name=Revenue Sub0=80 Sub1=0 Total=0",
                     "RecType=2 acc_name=" + TermText(4423) + " Sub0=0 Sub1=0 Total=55",
                     "RecType=3 acc_name=" + TermText(1443) + " Sub0=25 Sub1=0 Total=0",
                     "RecType=4 acc_name=" + TermText(4424) + " Sub0=60 Sub1=0 Total=0",
                     "RecType=0 acc_name=Purchases Sub0=0 Sub1=60 Total=0",
                     "RecType=7 acc_name=" + TermText(1391) + " Sub0=30 Sub1=0 Total=0",
                     "RecType=8 acc_name=" + TermText(1461) + " Sub0=0 Sub1=0 Total=25",
                     "RecType=9 acc_name=" + TermText(2685) + " Sub0=-8 Sub1=0 Total=0",
                     "RecType=0 acc_name=Other income Sub0=0 Sub1=-8 Total=0",
                     "RecType=10 acc_name=" + TermText(4426) + " Sub0=15 Sub1=0 Total=0",
                     "RecType=0 acc_name=Other expenses Sub0=0 Sub1=15 Total=0",
                     "RecType=11 acc_name=" + TermText(2806) + " Sub0=0 Sub1=0 Total=18"}));
  EXPECT_EQ(session_->Options().GetOption("IncomlstSell", "-"), "4");
  // Income does not set this choice, yet the run stores it as "0"; a missing option would have
  // answered "-".
  EXPECT_EQ(session_->Options().GetOption("Incomlstcostexps", "-"), "0");
}

TEST_F(IncomeListTest, OneLevelAndLossCaptions) {
  // One level: only the sales account shows itself. A closing stock of 5 makes the cost of sales
  // 80, a gross of exactly 0 (a loss caption) and a net of -7.
  const bj::object res = Income({{"ch_enabletreelevel", Variant(false)}, {"ed_lastperval", Variant(5.0)}});
  // The cost of sales is 25 + 60 - 5 = 80, so the gross is 80 - 80 = 0 and the net 0 - (-8 + 15) =
  // -7. The boundary matters: a gross of exactly 0 takes the loss caption, so the profit caption
  // needs a result above 0.
  EXPECT_EQ(test::RowTexts(res, {"RecType", "acc_name", "Sub0", "Total"}),
            (Strings{"RecType=1 acc_name=" + TermText(4422) + " Sub0=0 Total=80",
                     "RecType=0 acc_name=Revenue Sub0=80 Total=0",
                     "RecType=2 acc_name=" + TermText(4423) + " Sub0=0 Total=80",
                     "RecType=3 acc_name=" + TermText(1443) + " Sub0=25 Total=0",
                     "RecType=4 acc_name=" + TermText(4424) + " Sub0=60 Total=0",
                     "RecType=7 acc_name=" + TermText(1391) + " Sub0=5 Total=0",
                     "RecType=8 acc_name=" + TermText(2781) + " " + TermText(3324) + " Sub0=0 Total=0",
                     "RecType=9 acc_name=" + TermText(2685) + " Sub0=-8 Total=0",
                     "RecType=10 acc_name=" + TermText(4426) + " Sub0=15 Total=0",
                     "RecType=11 acc_name=" + TermText(3454) + " Sub0=0 Total=-7"}));
}

// Three levels break the other expenses down to their sub-accounts; Travel, whose moves of the
// period cancel out, keeps its line.
TEST_F(IncomeListTest, SubAccountsWithMovesKeepTheirLines) {
  // Keeps just the account rows under test. Matching "RecType=0 " at the start of the row shuts
  // out section headings, whose captions come from the term texts and might contain the same
  // words.
  Strings expenses;
  for (const std::string& row :
       test::RowTexts(Income({{"Edit_Level", Variant(3)}}), {"RecType", "acc_name", "Sub1", "Sub2"}))
    if (row.find("RecType=0 ") == 0 && (row.find("expenses") != std::string::npos ||
                                        row.find("Rent") != std::string::npos || row.find("Travel") != std::string::npos))
      expenses.push_back(row);
  // The parent's 15 is Rent's 15 plus Travel's 10 - 10 = 0. Travel's line depends on its having
  // moves, not on its balance.
  EXPECT_EQ(expenses, (Strings{"RecType=0 acc_name=Other expenses Sub1=15 Sub2=0",
                               "RecType=0 acc_name=Rent Sub1=0 Sub2=15", "RecType=0 acc_name=Travel Sub1=0 Sub2=0"}));
}

TEST_F(IncomeListTest, ChecksAndStockFromItems) {
  auto q = session_->Connection().CreateQuery();
  // The first four cases each leave out one required account, and the fifth has a currency id of
  // 0. The last takes the opening stock from items, so the missing opening account no longer
  // raises 1252; it fails because no stock valuation has been set yet.
  const struct {
    TIncomeListArgs args;
    int code;
  } cases[] = {
      {{.BuyAcc = 8, .OtherExpAcc = 9, .FirstPeriodAcc = 14}, 1250},
      {{.SellAcc = 4, .OtherExpAcc = 9, .FirstPeriodAcc = 14}, 1251},
      {{.SellAcc = 4, .BuyAcc = 8, .OtherExpAcc = 9}, 1252},
      {{.SellAcc = 4, .BuyAcc = 8, .FirstPeriodAcc = 14}, 1253},
      {{.SellAcc = 4, .BuyAcc = 8, .OtherExpAcc = 9, .FirstPeriodAcc = 14, .CurId = 0}, 1254},
      {{.SellAcc = 4, .BuyAcc = 8, .OtherExpAcc = 9, .FirstPeriodFromItems = true}, kReportNotAvailable},
  };
  for (const auto& c : cases) EXPECT_EQ(test::ErrCodeOf([&] { GetIncomeListReport(*q, *session_, c.args, {}); }), c.code);

  TStockValueRequest asked;
  // Stands in for the stock valuation: it records the request for the checks below and answers a
  // fixed 12.
  SetIncomeStockValuation([&](Tu_session&, const TStockValueRequest& r) {
    asked = r;
    return 12.0;
  });
  TIncomeListArgs a = Args();
  a.ClosingFromItems = true;
  a.ClosingPriceKind = 7;
  GetIncomeListReport(*q, *session_, a, {.AddResultsToTempTable = "income_result"});
  // The valuation set above holds a reference to the local `asked`, so it must be taken out before
  // this test returns, or a later report would write to a dead variable.
  SetIncomeStockValuation(nullptr);
  // The closing stock is valued within the stores of the trading account.
  EXPECT_EQ(asked.FinalAccCode, "02");
  EXPECT_EQ(asked.PriceKind, 7);
  // The two twelves are different things: the first is the id of the trading account, the second
  // the value that the valuation returned.
  EXPECT_EQ(test::FirstValue(session_->Connection(), "select concat(acc_id,':',round(sub0)) from income_result where RecType=7"),
            "12:12");
}

// In another currency the moves convert at the dated rate of their day, unless the rate type
// asks for the currency's own rate only.
TEST_F(IncomeListTest, TheRateTypeDecidesWhetherDatedRatesConvert) {
  Tconnection& db = session_->Connection();
  // The currency's own rate of 4 and the dated rate of 5 differ on purpose, so the result tells
  // which one was used: 80 / 5 = 16 or 80 / 4 = 20.
  db.RunCommand("insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (2,'Dollar','USD',4,'N')");
  db.RunCommand("insert into currency_bulletin (cb_curid,cb_Sdate,cb_Edate,cb_CurEqaul) values "
                "(2,'2026-01-01','2026-02-28',5)");
  const struct {
    int rateType;
    const char* sales;
  } cases[] = {{0, "16"}, {1, "20"}};  // 80 at 5, or at 4
  for (const auto& c : cases) {
    const bj::object res = Income({{"Frm_Currency", Variant(2)}, {"Cb_RateType", Variant(c.rateType)}});
    // The first row is the sales heading, whose Total carries the converted revenue. A mismatch
    // does not end the test, so the deletes below still run.
    EXPECT_EQ(test::RowTexts(res, {"RecType", "Total"}).front(), std::string("RecType=1 Total=") + c.sales)
        << c.rateType;
  }
  // The other tests of the suite read the same database, so the currency and its dated rate are
  // removed again.
  db.RunCommand("delete from currency_bulletin where cb_curid=2");
  db.RunCommand("delete from currency where Cur_id=2");
}

// Both scripts keep running values and work tables on the connection that runs them: on a
// worker's own connection the rows are those of the caller's thread.
TEST_F(IncomeListTest, OnAWorkerThreadTheRowsAreThoseOfTheCallersThread) {
  const struct {
    int repid;
    Controls controls;
  } runs[] = {
      {kCashFlowReportId, {{"MutilIncomeAccs", Variant("1")}, {"DT_Frm", Variant(TDateTime::FromDate(2026, 1, 1))},
                           {"DT_To", Variant(TDateTime::FromDate(2026, 2, 28))}}},
      {kIncomeListReportId, {}},
  };
  for (const auto& r : runs) {
    // The run on the caller's thread comes first and gives the rows to compare with. The income
    // statement goes through Income, which brings its own controls, so its entry in the table has
    // none.
    const bj::object direct = r.repid == kIncomeListReportId ? Income({}) : Run(r.repid, r.controls);
    TBC_Report report(*session_, r.repid);
    report.get_param_search(false, true, false);
    for (const auto& [k, v] : r.controls) report.json.SetControlValue(k, v);
    // Only the period and the closing stock are set here. The accounts are left to the form's
    // defaults, which must name the same accounts as Income does for the rows to match.
    if (r.repid == kIncomeListReportId) {
      report.json.SetControlValue("DFrom", Variant(TDateTime::FromDate(2026, 1, 1)));
      report.json.SetControlValue("DTo", Variant(TDateTime::FromDate(2026, 2, 28)));
      report.json.SetControlValue("ed_lastperval", Variant(30.0));
    }
    bj::object res;
    // The callback may fire once per run: a second set_value on the same promise throws. Both the
    // promise and the result are made anew for each report.
    std::promise<void> ended;
    std::future<void> done = ended.get_future();
    auto q = session_->Connection().CreateQuery();
    report.DoSearch(*q, &res, nullptr, nullptr, nullptr, [&](const std::string&) { ended.set_value(); }, true, true);
    // The worker fills `res`, so it must not be read until the callback has signalled. The time
    // limit turns a run that never ends into a failure instead of a hang.
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready) << r.repid;
    // Compares the whole row arrays, so the order of the rows and every field in them have to
    // agree, not just the totals.
    EXPECT_EQ(res.at("DATA"), direct.at("DATA")) << r.repid;
  }
}

}  // namespace detail_cash_reports_test
}  // namespace quenda
