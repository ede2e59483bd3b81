// The books of the month against figures worked out by hand from its documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "reports/framework/report.h"
#include "reports/framework/tests/report_fixture.h"
#include "session/base/session.h"
#include "startup/tests/month/month_company.h"
#include "vouchers/tests/balanced_vouchers.h"

namespace quenda::test {
namespace {

namespace bj = boost::json;

class MonthFigures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TheMonthCompany(); }
  void SetUp() override { session_ = MonthSession(); }
  bj::object Report(int repid, const std::map<std::string, Variant>& controls = {}) {
    return RunReport(*session_, repid, controls);
  }
  const MonthIds& ids = TheMonthCompany().ids;
  std::unique_ptr<Tu_session> session_;
};

// An ageing report's rows as key, balance and the sum of the age columns (which column a figure
// falls in depends on the day the test runs, their sum does not), with what `more` adds.
std::vector<std::string> AgedRows(const bj::object& res, const char* key,
                                  const std::function<std::string(const bj::object&)>& more = {}) {
  std::vector<std::string> rows;
  for (const bj::value& v : res.at("DATA").as_array()) {
    const bj::object& r = v.as_object();
    double aged = 0;
    for (const char* f : {"f1", "f2", "f3", "f4", "f5", "f6", "f7"}) aged += r.at(f).to_number<double>();
    rows.push_back(std::string(r.at(key).as_string()) + " bal=" + ShortNumber(r.at("Bal").to_number<double>()) +
                   " aged=" + ShortNumber(aged) + (more ? more(r) : ""));
  }
  return rows;
}

// The month's journal, voucher by voucher (debit + / credit -):
//   day 2  purchase on credit   Purchases +450 / Zed -450      (100 rice x 2 + 50 milk x 1 + 2 phones x 100)
//   day 3  purchase return      Zed +5 / Purchases -5          (5 milk x 1)
//   day 4  cash sale, edited    Cash +18 / Sales -18           (6 rice x 3 after the edit)
//   day 5  cash sale            Cash +58 / Sales -58           (10 rice x 3 + 1 bag x 28)
//   day 6  credit sale          Ali +210 / Sales -199.5 -10.5  (20 rice x 3 + 1 phone x 150; 5 % commission)
//          its part payment     Cash +50 / Ali -50
//   day 8  sale return          Sales +6 / Ali -6              (2 rice x 3)
//   day 9  cash sale with VAT   Cash +43.5 / Sales -40 / VAT -3.5   (10 rice x 3 = 30 at 10 % = 3;
//                                                                    5 milk x 2 = 10 at 5 % = 0.5)
//   day 11 credit sale          Ali +30 / Sales -30            (10 rice x 3)
//   day 13 paid early           Cash +29.4 / Ali -29.4         (30 less Ali's 2 % for paying within 10 days)
//          its discount         Discounts +0.6 / Ali -0.6      (the automatic discount voucher)
//   day 14 purchase, discount 5 Purchases +100 / Cash -95 / Discounts -5   (50 rice x 2)
//   day 15 receipt              Cash +100 / Ali -100
//   day 16 payment              Zed +300 / Cash -300
//   day 18 rent                 Rent +40 / Cash -40
//   day 19 two cheques          Cheques +60 +40 / Omar -60 -40
//   day 25 cheque collected     Bank +60 / Cheques -60
//   day 26 cheque given back    Omar +40 / Cheques -40
//   day 27 milk to the north    Branch current +10 / Goods -10 in the main branch,
//                               Goods +10 / Branch current -10 in the north branch (10 milk x 1)
// Transfers, the order's reservation and the point-of-sale and table bills book nothing; the
// voucher and the sale deleted on day 20 are gone.
TEST_F(MonthFigures, AccountBalancesSumTheJournal) {
  const bj::object res = Report(28, {{"DFrom", Variant(MonthDay(1))}, {"DTo", Variant(MonthEnd())}});
  EXPECT_EQ(RowTexts(res, {"acc_code", "madeen", "Daen"}),
            (std::vector<std::string>{
                "acc_code=11 madeen=298.9 Daen=435",  // 18 + 58 + 50 + 43.5 + 29.4 + 100 in; 95 + 300 + 40 out
                "acc_code=12 madeen=60 Daen=0",       // the cheque collected
                "acc_code=131 madeen=240 Daen=186",   // 210 + 30; 50 + 6 + 29.4 + 0.6 + 100
                "acc_code=132 madeen=40 Daen=100",  // 60 + 40 received
                "acc_code=211 madeen=305 Daen=450",  // 5 + 300
                "acc_code=23 madeen=0 Daen=3.5",    // the VAT of day 9: 3 + 0.5
                "acc_code=41 madeen=6 Daen=356",    // 18 + 58 + 210 + 40 + 30
                "acc_code=42 madeen=550 Daen=5",    // 450 + 100
                "acc_code=51 madeen=40 Daen=0",
                "acc_code=52 madeen=0.6 Daen=5",    // allowed to Ali; received from Zed
            }));  // the cheques account (100 in, 100 out), Goods and Branch current (10 in, 10 out)
                  // net to nothing and are not shown
  // Debit balances: Bank 60 + Ali 54 + Purchases 545 + Rent 40 = 699; credit balances: Cash 136.1
  // + Omar 60 + Zed 145 + VAT 3.5 + Sales 350 + Discounts 4.4 = 699.
  EXPECT_EQ(bj::serialize(res.at("totals")),
            R"([{"controlname":"madean","val":"699","controlcaption":"T79"},)"
            R"({"controlname":"daen","val":"699","controlcaption":"T81"},)"
            R"({"controlname":"total","val":"0","controlcaption":"T82"}])");
}

// Every document of the month, whatever booked it (bills, the point-of-sale script, notes,
// generated bills, the cost task), left a voucher whose debits equal its credits.
TEST_F(MonthFigures, EveryVoucherOfTheMonthBalances) { test::ExpectEveryVoucherBalances(session_->Connection()); }

TEST_F(MonthFigures, DailyJournal) {
  const bj::object res = Report(26, {{"DFrom", Variant(MonthDay(1))}, {"DTo", Variant(MonthEnd())}});
  const bj::array& rows = res.at("DATA").as_array();
  // 2 lines for each of the sixteen two-sided vouchers, 2 for the part payment, 3 each for the
  // discounted purchase and the VAT sale, and the first credit sale's credit in two (199.5 and the
  // representative's 10.5, booked on the sales account, which no commission account replaces):
  // 18 x 2 + 2 + 3 + 3 + 1.
  ASSERT_EQ(rows.size(), 45u);
  // 450 + 5 + 18 + 58 + 210 + 50 + 6 + 43.5 + 30 + 29.4 + 0.6 + 100 + 100 + 300 + 40 + 60 + 40 + 60
  // + 40 + 10 + 10 = 1660.5 each side.
  EXPECT_EQ(RowTexts(bj::object{{"DATA", bj::array{rows.back()}}}, {"totalmadean", "totaldaen", "bal"}),
            (std::vector<std::string>{"totalmadean=1660.5 totaldaen=1660.5 bal=0"}));
}

// The cash account through the month: in 18, 58, 50, 43.5, 29.4, 100; out 95, 300, 40.
TEST_F(MonthFigures, CashLedger) {
  const bj::object res =
      Report(25, {{"DFrom", Variant(MonthDay(1))}, {"DTo", Variant(MonthEnd())}, {"Frame_Acc1", Variant(ids.cash)}});
  EXPECT_EQ(RowTexts(res, {"madean", "daen", "bal", "RAccName"}),
            (std::vector<std::string>{
                "madean=18 daen=0 bal=18 RAccName=Sales",
                "madean=58 daen=0 bal=76 RAccName=Sales",         // 18 + 58
                "madean=50 daen=0 bal=126 RAccName=Ali",          // + 50 paid with the credit sale
                "madean=43.5 daen=0 bal=169.5 RAccName=Sales",    // + 43.5 for the VAT sale
                "madean=29.4 daen=0 bal=198.9 RAccName=Ali",      // + 29.4 paid early
                "madean=0 daen=95 bal=103.9 RAccName=Purchases",  // - 95 for the discounted purchase
                "madean=100 daen=0 bal=203.9 RAccName=Ali",       // + 100 received
                "madean=0 daen=300 bal=-96.1 RAccName=Zed",       // - 300 paid
                "madean=0 daen=40 bal=-136.1 RAccName=Rent",      // - 40 rent
            }));
  EXPECT_EQ(bj::serialize(res.at("totals")),
            R"([{"controlname":"madean","val":"298.9","controlcaption":"T79"},)"
            R"({"controlname":"daen","val":"435","controlcaption":"T81"},)"
            R"({"controlname":"total","val":"-136.1","controlcaption":"T82"}])");
}

// The cash account's flow over the month, by counter-account (the VAT sale's cash line names Sales
// as its counter-account, so its 43.5 with the VAT counts under Sales).
TEST_F(MonthFigures, CashFlow) {
  const bj::object res = Report(361, {{"DT_Frm", Variant(MonthDay(1))},
                                      {"Dt_To", Variant(MonthEnd())},
                                      {"MutilIncomeAccs", Variant(std::to_string(ids.cash))}});
  EXPECT_EQ(RowTexts(res, {"RecType", "acc_name", "Sub0", "Total"}),
            (std::vector<std::string>{
                "RecType=1 acc_name=T1305 Sub0=0 Total=0",  // nothing brought forward
                "RecType=2 acc_name=T3527 Sub0=0 Total=0",
                "RecType=3 acc_name=Ali Sub0=179.4 Total=179.4",    // 50 + 29.4 + 100
                "RecType=3 acc_name=Sales Sub0=119.5 Total=119.5",  // 18 + 58 + 43.5
                "RecType=5 acc_name=T3528 Sub0=298.9 Total=298.9",  // 179.4 + 119.5 received
                "RecType=6 acc_name=T82 Sub0=298.9 Total=0",        // 0 + 298.9
                "RecType=7 acc_name=T3529 Sub0=0 Total=0",
                "RecType=4 acc_name=Zed Sub0=300 Total=300",
                "RecType=4 acc_name=Purchases Sub0=95 Total=95",
                "RecType=4 acc_name=Rent Sub0=40 Total=40",
                "RecType=8 acc_name=T3530 Sub0=435 Total=435",    // 300 + 95 + 40 paid
                "RecType=9 acc_name=T3531 Sub0=-136.1 Total=-136.1",  // 298.9 - 435
                "RecType=10 acc_name=T82 Sub0=-136.1 Total=0",        // 0 - 136.1
            }));
}

// The trial balance from the stored account balances, which the journal keeps.
TEST_F(MonthFigures, TrialBalance) {
  const bj::object res = Report(30);
  EXPECT_EQ(RowTexts(res, {"Acc_Code", "Madean", "Daen", "MAllBal", "DAllBal"}),
            (std::vector<std::string>{
                // 298.9 + 60 + 280 + the cheques' 100 + goods 10 + branch current 10 in; 435 + 0 + 286
                // + 100 + 10 + 10 out
                "Acc_Code=1 Madean=758.9 Daen=841 MAllBal=0 DAllBal=82.1",
                "Acc_Code=11 Madean=298.9 Daen=435 MAllBal=0 DAllBal=136.1",
                "Acc_Code=12 Madean=60 Daen=0 MAllBal=60 DAllBal=0",
                "Acc_Code=13 Madean=280 Daen=286 MAllBal=0 DAllBal=6",  // Ali and Omar
                "Acc_Code=131 Madean=240 Daen=186 MAllBal=54 DAllBal=0",
                "Acc_Code=132 Madean=40 Daen=100 MAllBal=0 DAllBal=60",
                "Acc_Code=2 Madean=305 Daen=453.5 MAllBal=0 DAllBal=148.5",  // Zed's 450 + VAT 3.5
                "Acc_Code=21 Madean=305 Daen=450 MAllBal=0 DAllBal=145",
                "Acc_Code=211 Madean=305 Daen=450 MAllBal=0 DAllBal=145",
                "Acc_Code=23 Madean=0 Daen=3.5 MAllBal=0 DAllBal=3.5",
                "Acc_Code=4 Madean=556 Daen=361 MAllBal=195 DAllBal=0",  // 6 + 550; 356 + 5
                "Acc_Code=41 Madean=6 Daen=356 MAllBal=0 DAllBal=350",
                "Acc_Code=42 Madean=550 Daen=5 MAllBal=545 DAllBal=0",
                "Acc_Code=5 Madean=40.6 Daen=5 MAllBal=35.6 DAllBal=0",
                "Acc_Code=51 Madean=40 Daen=0 MAllBal=40 DAllBal=0",
                "Acc_Code=52 Madean=0.6 Daen=5 MAllBal=0 DAllBal=4.4",
            }));
  // The leaves' turnover: the journal's 1660.5 without the cheques account, Goods and Branch current,
  // which net to nothing and are left out with their 100 + 10 + 10: 1540.5 each side; balances 699
  // each side as in the account balances.
  // The totals count only the rows listed, and a zero balance is listed only on request (below).
  EXPECT_EQ(bj::serialize(res.at("totals")),
            R"([{"controlname":"oldtotalmaden","val":"0","controlcaption":"T2221"},)"
            R"({"controlname":"oldtotaldaen","val":"0","controlcaption":"T2222"},)"
            R"({"controlname":"totaldaen","val":"1540.5","controlcaption":"T103"},)"
            R"({"controlname":"totalmaden","val":"1540.5","controlcaption":"T104"},)"
            R"({"controlname":"balancemaden","val":"699","controlcaption":"T2219"},)"
            R"({"controlname":"balancedaen","val":"699","controlcaption":"T2220"},)"
            R"({"controlname":"balance","val":"0","controlcaption":"T82"}])");

  // Zero balances kept: the cheques account (60 + 40 in, 60 + 40 out), Goods and Branch current are
  // listed and bring the turnover to the journal's 1660.5 each side; the balances stay 699.
  const bj::object all = Report(30, {{"ch_Options", Variant("4")}});
  const std::vector<std::string> rows = RowTexts(all, {"Acc_Code", "Madean", "Daen", "MAllBal", "DAllBal"});
  for (const char* zero : {"Acc_Code=14 Madean=10 Daen=10 MAllBal=0 DAllBal=0",
                           "Acc_Code=15 Madean=100 Daen=100 MAllBal=0 DAllBal=0",
                           "Acc_Code=16 Madean=10 Daen=10 MAllBal=0 DAllBal=0"})
    EXPECT_NE(std::find(rows.begin(), rows.end(), zero), rows.end()) << zero;
  std::map<std::string, std::string> totals;
  for (const bj::value& t : all.at("totals").as_array())
    totals[std::string(t.at("controlname").as_string())] = std::string(t.at("val").as_string());
  EXPECT_EQ(totals["totalmaden"], "1660.5");
  EXPECT_EQ(totals["totaldaen"], "1660.5");
  EXPECT_EQ(totals["balancemaden"], "699");
  EXPECT_EQ(totals["balancedaen"], "699");
}

// The final accounts of a chart without an operating account. Closing stock at the moving-average
// cost: rice 86 x 167/86 = 167, milk 40 x 1 = 40, one phone 100: 307.
TEST_F(MonthFigures, FinalAccounts) {
  // Trading: purchases 545 less sales 350 leave Revenue at 195 on the debit side; the gross
  // profit 307 - 195 = 112 balances it against the closing stock.
  EXPECT_EQ(RowTexts(Report(31), {"RecType", "Acnc", "AccBal", "RecType2", "Acnc2", "AccBal2"}),
            (std::vector<std::string>{
                "RecType=1 Acnc=Revenue AccBal=195 RecType2=8 Acnc2=T1391 AccBal2=307",
                "RecType=11 Acnc=T2804 AccBal=112 RecType2= Acnc2= AccBal2=0",
                "RecType=12 Acnc=T123 AccBal=307 RecType2=12 Acnc2=T123 AccBal2=307",
            }));
  // Profit and loss: expenses rent 40 + the 0.6 allowed to Ali less discounts received 5 = 35.6
  // against the gross profit 112: net profit 76.4.
  EXPECT_EQ(RowTexts(Report(32), {"RecType", "Acnc", "AccBal", "RecType2", "Acnc2", "AccBal2"}),
            (std::vector<std::string>{
                "RecType=1 Acnc=Expenses AccBal=35.6 RecType2=9 Acnc2=Trading AccBal2=112",
                "RecType=11 Acnc=T2806 AccBal=76.4 RecType2= Acnc2= AccBal2=0",
                "RecType=12 Acnc=T123 AccBal=112 RecType2=12 Acnc2=T123 AccBal2=112",
            }));
  // Balance sheet, the closing stock posted to Goods: assets -136.1 cash + 60 bank + 54 Ali - 60
  // Omar + 307 stock = 224.9 against Zed's 145 + VAT 3.5 = 148.5 and the net profit 76.4.
  const bj::object sheet = Report(33, {{"Frm_Asset", Variant(ids.assets)},
                                       {"Frm_Liabilities", Variant(ids.liabilities)},
                                       {"Frm_LastPerMotAcc", Variant(ids.goods)}});
  EXPECT_EQ(RowTexts(sheet, {"RecType", "Acnc", "AccBal", "RecType2", "Acnc2", "AccBal2"}),
            (std::vector<std::string>{
                "RecType=1 Acnc=Assets AccBal=224.9 RecType2=6 Acnc2=Liabilities AccBal2=148.5",
                "RecType= Acnc= AccBal=0 RecType2=9 Acnc2=Profit and loss AccBal2=76.4",
                "RecType=12 Acnc=T123 AccBal=224.9 RecType2=12 Acnc2=T123 AccBal2=224.9",
            }));
}

// Account ageing: each open balance spread over the age columns (which column depends on the day
// the test runs, their sum does not); Omar's credit is an advance payment, aged nowhere.
TEST_F(MonthFigures, AccountAgeing) {
  const std::vector<std::string> rows = AgedRows(Report(712), "Acc_code", [](const bj::object& r) {
    return " advance=" + ShortNumber(r.at("advancepayment").to_number<double>());
  });
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "11 bal=-136.1 aged=-136.1 advance=0",  // 298.9 - 435
                      "12 bal=60 aged=60 advance=0",
                      "131 bal=54 aged=54 advance=0",     // 240 - 186
                      "132 bal=-60 aged=0 advance=60",    // 40 - 100
                      "211 bal=-145 aged=-145 advance=0",  // 305 - 450
                      "23 bal=-3.5 aged=-3.5 advance=0",
                      "41 bal=-350 aged=-350 advance=0",
                      "42 bal=545 aged=545 advance=0",
                      "51 bal=40 aged=40 advance=0",
                      "52 bal=-4.4 aged=-4.4 advance=0",  // 0.6 - 5
                  }));
}

// The income statement: sales 350; cost of sales = purchases 545 - closing stock 307 = 238; gross
// profit 112; discounts 5 received less 0.6 allowed in, rent 40 out: net 112 + 4.4 - 40 = 76.4, as
// the final accounts.
TEST_F(MonthFigures, IncomeStatement) {
  const bj::object res = Report(359, {{"Frm_SellAcc", Variant(ids.sales)},
                                      {"Frm_BuyAcc", Variant(ids.purchases)},
                                      {"Frm_FirstPeriodAcc", Variant(ids.goods)},
                                      {"Frm_OtherIncome", Variant(ids.discounts)},
                                      {"Frm_OtherExpence", Variant(ids.rent)},
                                      {"Ch_LastPer", Variant(true)}});
  EXPECT_EQ(RowTexts(res, {"RecType", "acc_name", "Sub0", "Total"}),
            (std::vector<std::string>{
                "RecType=1 acc_name=T4422 Sub0=0 Total=350",
                "RecType=0 acc_name=Sales Sub0=350 Total=0",
                "RecType=2 acc_name=T4423 Sub0=0 Total=238",
                "RecType=4 acc_name=T4424 Sub0=545 Total=0",
                "RecType=0 acc_name=Purchases Sub0=0 Total=0",
                "RecType=7 acc_name=T1391 Sub0=307 Total=0",
                "RecType=8 acc_name=T1461 Sub0=0 Total=112",
                "RecType=9 acc_name=T2685 Sub0=-4.4 Total=0",
                "RecType=0 acc_name=Discounts Sub0=0 Total=0",
                "RecType=10 acc_name=T4426 Sub0=40 Total=0",
                "RecType=0 acc_name=Rent Sub0=0 Total=0",
                "RecType=11 acc_name=T2806 Sub0=0 Total=76.4",
            }));
}

TEST_F(MonthFigures, AlisStatement) {
  const bj::object res = Report(63, {{"Frame_Acc_Client", Variant(ids.aliCa)}});
  EXPECT_EQ(RowTexts(res, {"Recordtype", "madean", "daen", "bal"}),
            (std::vector<std::string>{
                "Recordtype=3 madean=210 daen=0 bal=210",    // the credit sale
                "Recordtype=5 madean=- daen=- bal=-",        // its rice line
                "Recordtype=5 madean=- daen=- bal=-",        // its phone line
                "Recordtype=7 madean=0 daen=50 bal=160",     // paid with it: 210 - 50
                "Recordtype=3 madean=0 daen=6 bal=154",      // the return: 160 - 6
                "Recordtype=5 madean=- daen=- bal=-",
                "Recordtype=3 madean=30 daen=0 bal=184",     // the second credit sale: 154 + 30
                "Recordtype=5 madean=- daen=- bal=-",
                "Recordtype=2 madean=0 daen=29.4 bal=154.6",  // paid early: 184 - 29.4
                "Recordtype=2 madean=0 daen=0.6 bal=154",    // its 2 % discount: 154.6 - 0.6
                "Recordtype=2 madean=0 daen=100 bal=54",     // the receipt: 154 - 100
                "Recordtype=8 madean=240 daen=186 bal=54",   // 210 + 30; 50 + 6 + 29.4 + 0.6 + 100 = 186
            }));
  EXPECT_EQ(bj::serialize(res.at("totals")),
            R"([{"controlname":"total","val":"54","controlcaption":"T82"},)"
            R"({"controlname":"daen","val":"186","controlcaption":"T81"},)"
            R"({"controlname":"maden","val":"240","controlcaption":"T79"},)"
            R"({"controlname":"UNcollectedPn","val":"0","controlcaption":"T154"},)"
            R"({"controlname":"finalbalance","val":"54","controlcaption":"T155"}])");
}

// Ali's second credit sale (30, day 11) was paid on day 13, within the ten days of his condition:
// 29.4 in cash settles it with the 2 % discount, 30 x 2 % = 0.6, booked by a voucher of its own
// (origin 63, made for the bill's voucher) between Ali and the discounts account.
TEST_F(MonthFigures, AliPaysEarly) {
  Tconnection& c = session_->Connection();
  const std::string billVoucher = c.RunSelect("select Bill_Bonds_ID from bill where bill_id=" +
                                                  std::to_string(ids.earlyPaidSale), Variant(0)).ToString();
  const auto text = [&](const std::string& sql) { return c.RunSelect(sql, Variant("")).ToString(); };
  EXPECT_EQ(text("select group_concat(concat(a.Acc_Code,':',cast(m.MM_Val as double)) order by a.Acc_Code"
                 " separator ' ') from acc_bonds b inner join acc_moneymoves m on m.MM_Bn_Id=b.Bn_Id"
                 " inner join acc_account a on a.Acc_Id=m.MM_Acc_Id"
                 " where b.Bn_Orgin2=63 and b.Bn_OrginId=" + billVoucher),
            "131:-0.6 52:0.6");
  // The bill's voucher is settled by the payment and the discount: 29.4 + 0.6 = 30.
  EXPECT_EQ(text("select group_concat(cast(br_value as double) order by br_value separator ' ') from bond_relations"
                 " where br_sbn_id=" + billVoucher + " or br_fbn_id=" + billVoucher),
            "0.6 29.4");
}

// Stock moves by bill lines; point-of-sale and table bills stay in the point-of-sale tables
// until they are posted as bills, so they are not among them.
TEST_F(MonthFigures, ItemBalanceByStore) {
  EXPECT_EQ(RowTexts(Report(13), {"Material_Code", "Storage_ID", "St_InAmount", "St_OutAmount", "St_Amount"}),
            (std::vector<std::string>{
                // milk: 50 bought, 5 returned to Zed, 5 sold with VAT, 10 sent to the north branch
                "Material_Code=M1 Storage_ID=1 St_InAmount=50 St_OutAmount=20 St_Amount=30",
                "Material_Code=M1 Storage_ID=3 St_InAmount=10 St_OutAmount=0 St_Amount=10",
                // phones: 2 bought, 1 sold to Ali
                "Material_Code=P1 Storage_ID=1 St_InAmount=2 St_OutAmount=1 St_Amount=1",
                // rice in: 100 + 2 returned + 50 = 152; out: 6 (day 4 after its edit) + 10 + 10 (the bag)
                // + 20 (Ali) + 10 (with VAT) + 10 transferred + 10 (Ali again) + 5 reserved = 81;
                // 152 - 81 = 71
                "Material_Code=R1 Storage_ID=1 St_InAmount=152 St_OutAmount=81 St_Amount=71",
                // the back store: 10 transferred + 5 reserved for Omar
                "Material_Code=R1 Storage_ID=2 St_InAmount=15 St_OutAmount=0 St_Amount=15",
            }));
}

// Rice through the month at its moving-average cost: bought at 2, sold and moved at 2 until the
// discounted purchase of day 14 (50 for 95 net) brings the average to 207 / 106.
// The stored stock figures that the writers keep beside the bill lines: the quantities per store
// (returns count against the outs) and what the point of sale sold, which the bill lines do not
// hold yet: rice 1 at the table and 2 meals x 0.5 = 2; milk 3 at the counter, 2 at the table and
// 2 meals x 1 = 7.
TEST_F(MonthFigures, StoredStockFigures) {
  const std::string sql =
      "select concat(m.Material_code,' store ',b.storage_id,': ',b.mat_amount,' = ',b.mat_inamount,' - ',"
      "b.mat_outamount,', point of sale ',b.mat_posamount) from mat_balancing b inner join material m on "
      "m.Material_id=b.mat_id order by m.Material_code,b.storage_id";
  auto q = session_->Connection().CreateQuery();
  q->SQL().Add(sql);
  q->Open();
  std::vector<std::string> rows;
  for (; !q->Eof(); q->Next()) rows.push_back(q->Fields(0).AsString());
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "M1 store 1: 30 = 45 - 15, point of sale -7",  // 50 in less the 5 returned to Zed; 5 + 10 out
                      "M1 store 3: 10 = 10 - 0, point of sale 0",    // the north branch's
                      "P1 store 1: 1 = 2 - 1, point of sale 0",
                      "R1 store 1: 71 = 150 - 79, point of sale -2",  // out 81 less the 2 Ali returned
                      "R1 store 2: 15 = 15 - 0, point of sale 0",
                  }));
  // Their stored values at cost: each move at the cost that moved it. Rice in the main store:
  // 100 x 2 = 200, out 5 x 2 (day 4, 6 x 2 after its edit) + 10 x 2 + 10 x 2 (the bag) + 20 x 2,
  // the return 2 x 2 back, 10 x 2 with VAT, 10 x 2 to the back store, 10 x 2 to Ali, 5 x 2 to the
  // back store, then the discounted 50 at their net 95: 200 - 12 - 20 - 20 - 40 + 4 - 20 - 20 - 20
  // - 10 + 95 = 137; the back store 20 + 10 = 30; together 167 for 86 kilograms, the moving average
  // of 167 / 86.
  q = session_->Connection().CreateQuery();
  q->SQL().Add("select concat(m.Material_code,' store ',b.storage_id,': ',cast(round(b.mat_totalprice,4) as double)) from mat_balancing b"
               " inner join material m on m.Material_id=b.mat_id order by m.Material_code,b.storage_id");
  q->Open();
  rows.clear();
  for (; !q->Eof(); q->Next()) rows.push_back(q->Fields(0).AsString());
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "M1 store 1: 30",   // 50 x 1 - 5 x 1 - 5 x 1 - 10 x 1
                      "M1 store 3: 10",   // 10 x 1
                      "P1 store 1: 100",  // 2 x 100 - 1 x 100
                      "R1 store 1: 137",
                      "R1 store 2: 30",
                  }));
}

// Stock valuation at the moving-average cost: rice 167 / 86 = 1.941860 a kilogram, 71 x 1.941860 =
// 137.87 and 15 x 1.941860 = 29.13; milk 30 + 10 in the north store x 1; one phone 100: 307 in all.
TEST_F(MonthFigures, StockValuation) {
  const bj::object res = Report(10);
  EXPECT_EQ(RowTexts(res, {"Material_Code", "storage_id", "St_TotAmount", "ItemsPr", "Mat_Amount"}),
            (std::vector<std::string>{
                "Material_Code=M1 storage_id=1 St_TotAmount=30 ItemsPr=1 Mat_Amount=30",
                "Material_Code=M1 storage_id=3 St_TotAmount=10 ItemsPr=1 Mat_Amount=10",
                "Material_Code=P1 storage_id=1 St_TotAmount=1 ItemsPr=100 Mat_Amount=100",
                "Material_Code=R1 storage_id=1 St_TotAmount=71 ItemsPr=1.94 Mat_Amount=137.87",
                "Material_Code=R1 storage_id=2 St_TotAmount=15 ItemsPr=1.94 Mat_Amount=29.13",
            }));
  // 30 + 10 + 1 + 71 + 15 = 127 units.
  EXPECT_EQ(bj::serialize(res.at("totals")),
            R"([{"controlname":"Mat_Amount","val":"307","controlcaption":"T1832"},)"
            R"({"controlname":"St_TotAmount","val":"127","controlcaption":"T2072"}])");
}

TEST_F(MonthFigures, RiceMovementCard) {
  const bj::object res = Report(14, {{"F_Material", Variant(ids.rice)}});
  EXPECT_EQ(RowTexts(res, {"BType_Name", "Storage_Name", "InAmount", "OutAmount", "balance", "AllPrice"}),
            (std::vector<std::string>{
                "BType_Name=Purchase Storage_Name=Main store InAmount=100 OutAmount=0 balance=100 AllPrice=200",
                "BType_Name=Sale Storage_Name=Main store InAmount=0 OutAmount=6 balance=94 AllPrice=188",  // 94 x 2
                "BType_Name=Sale Storage_Name=Main store InAmount=0 OutAmount=10 balance=84 AllPrice=168",
                "BType_Name=Sale Storage_Name=Main store InAmount=0 OutAmount=10 balance=74 AllPrice=148",  // the bag
                "BType_Name=Sale Storage_Name=Main store InAmount=0 OutAmount=20 balance=54 AllPrice=108",
                "BType_Name=Sale return Storage_Name=Main store InAmount=2 OutAmount=0 balance=56 AllPrice=112",
                "BType_Name=VAT sale Storage_Name=Main store InAmount=0 OutAmount=10 balance=46 AllPrice=92",
                "BType_Name=Transfer Storage_Name=Main store InAmount=0 OutAmount=10 balance=36 AllPrice=72",
                "BType_Name=Transfer in Storage_Name=Back store InAmount=10 OutAmount=0 balance=46 AllPrice=92",
                "BType_Name=Sale Storage_Name=Main store InAmount=0 OutAmount=10 balance=36 AllPrice=72",  // Ali, day 11
                "BType_Name=Transfer Storage_Name=Main store InAmount=0 OutAmount=5 balance=31 AllPrice=62",
                "BType_Name=Transfer in Storage_Name=Back store InAmount=5 OutAmount=0 balance=36 AllPrice=72",
                "BType_Name=Purchase Storage_Name=Main store InAmount=50 OutAmount=0 balance=86 AllPrice=167",  // 72 + 95
            }));
  // In 100 + 2 + 10 + 5 + 50 = 167, out 6 + 10 + 10 + 20 + 10 + 10 + 10 + 5 = 81; the values at
  // the bills' prices before VAT: in 200 + 2 x 3 + 20 + 10 + 95 = 331, out 18 + 30 + 28 + 60 + 30
  // + 20 + 30 + 10 = 226.
  EXPECT_EQ(bj::serialize(res.at("totals")),
            R"([{"controlname":"InAmount","val":"167","controlcaption":"T524"},)"
            R"({"controlname":"OutAmount","val":"81","controlcaption":"T525"},)"
            R"({"controlname":"balance","val":"86","controlcaption":"T526"},)"
            R"({"controlname":"InTotalPrice","val":"331","controlcaption":"T527"},)"
            R"({"controlname":"OutTotalPrice","val":"226","controlcaption":"T528"},)"
            R"({"controlname":"AllPrice","val":"167","controlcaption":"T529"}])");
}

// The month's sales of goods, before VAT: out 6 + 10 + 10 (the bag) + 20 + 10 + 10 kilograms of
// rice, 1 phone and 5 milk = 72 for 18 + 30 + 28 + 60 + 30 + 30 + 150 + 10 = 356; back 2 kilograms
// for 6; net 70 for 350.
TEST_F(MonthFigures, SalesAnalysis) {
  const bj::object res = Report(509, {{"DTP_From", Variant(MonthDay(1))}, {"DTP_To", Variant(MonthEnd())}});
  EXPECT_EQ(RowTexts(res, {"Material_Class_Name", "inAmount", "outAmount", "netAmount", "inPrice", "OutPrice",
                           "netPrice"}),
            (std::vector<std::string>{"Material_Class_Name=Goods inAmount=2 outAmount=-72 netAmount=70 inPrice=6 "
                                      "OutPrice=-356 netPrice=350"}));
}

// Rami sold 210 to Ali at 5 %: 10.5 (the report names the percentage Del_PerVal and the amount Del_Pers).
TEST_F(MonthFigures, RepresentativeCommission) {
  const bj::object res = Report(175, {{"DFrom", Variant(MonthDay(1))}, {"DTo", Variant(MonthEnd())}});
  EXPECT_EQ(RowTexts(res, {"del_Name", "Client_Name", "MM_Val", "Del_PerVal", "Del_Pers"}),
            (std::vector<std::string>{"del_Name=Rami Client_Name=Ali MM_Val=210 Del_PerVal=5 Del_Pers=10.5"}));
}

// Rami's target of 10 % on all he sells by value, one period over the month: the credit sale to
// Ali of 20 kilograms of rice and 1 phone = 21 units for 60 + 150 = 210, which earns 21.
TEST_F(MonthFigures, RepresentativeTarget) {
  const bj::object res =
      Report(597, {{"DFrom", Variant(MonthDay(1))}, {"DTo", Variant(MonthEnd())}, {"frm_period", Variant(9)}});
  EXPECT_EQ(RowTexts(res, {"del_id", "target_typeId", "selled_amt", "realv", "ommision"}),
            (std::vector<std::string>{
                "del_id=-1 target_typeId=0 selled_amt=0 realv=0 ommision=0",
                "del_id=-2 target_typeId=0 selled_amt=0 realv=0 ommision=0",
                "del_id=1 target_typeId=2 selled_amt=21 realv=210 ommision=21",
                "del_id=-3 target_typeId=0 selled_amt=21 realv=210 ommision=21",
            }));
}

// The VAT statement of the month: only the VAT sale of day 9 belongs to a type that uses VAT (the
// bill voucher's own VAT line is not counted again). Goods out count positive. Rice 10 x 3 = 30 at
// 10 % = 3 VAT, milk 5 x 2 = 10 at 5 % = 0.5 VAT: 40 before VAT, 3.5 VAT, 43.5 in all.
TEST_F(MonthFigures, VatStatement) {
  const auto vat = [&](const char* grouping) {
    return Report(542,
                  {{"DFrom", Variant(MonthDay(1))}, {"DTo", Variant(MonthEnd())}, {"ch_GroupBy", Variant(grouping)}});
  };
  // The form's default grouping: one row for the goods going out (T1467).
  EXPECT_EQ(RowTexts(vat("2,6"), {"BType_Name", "Mat_Val", "VatVal", "Total"}),
            (std::vector<std::string>{"BType_Name=T1467 Mat_Val=40 VatVal=3.5 Total=43.5"}));
  // One row per item, in the order of their VAT labels as text ("10%" before "5%").
  const bj::object items = vat("4");
  EXPECT_EQ(RowTexts(items, {"Mat_Code", "Mat_Amount", "Mat_Val", "VatVal", "Total"}),
            (std::vector<std::string>{
                "Mat_Code=R1 Mat_Amount=10 Mat_Val=30 VatVal=3 Total=33",
                "Mat_Code=M1 Mat_Amount=5 Mat_Val=10 VatVal=0.5 Total=10.5",
            }));
  // One row per bill, spread over a column per rate (the items' rates 0, 5 and 10) and per VAT
  // category, each shown as caption=value.
  const bj::object bills = vat("3,6");
  EXPECT_EQ(RowTexts(bills, {"BType_Name", "bill_tid", "Mat_Val", "VatVal", "Total"}),
            (std::vector<std::string>{"BType_Name=VAT sale bill_tid=1 Mat_Val=40 VatVal=3.5 Total=43.5"}));
  std::vector<std::string> rates;
  const bj::object& row = bills.at("DATA").as_array().at(0).as_object();
  for (const bj::value& c : bills.at("columns").as_array()) {
    const std::string field(c.at("datafield").as_string());
    if (field.starts_with("vatField"))
      rates.push_back(std::string(c.at("text").as_string()) + "=" + ShortNumber(row.at(field).to_number<double>()));
  }
  EXPECT_EQ(rates, (std::vector<std::string>{
                       "T4405 0 %=0",    // value of items at 0 %: none sold with VAT
                       "5 %=0.5",        // milk's VAT: 10 x 5 %
                       "T4405 5 %=10",   // milk before VAT: 5 x 2
                       "10 %=3",         // rice's VAT: 30 x 10 %
                       "T4405 10 %=30",  // rice before VAT: 10 x 3
                       "T4407=0",        // items not subject to VAT (phone, meal): none on the bill
                       "T3755=0",        // VAT state 1, which the bills of types without VAT carry: none here
                       "T4408=40",       // subject to VAT: 30 + 10
                       "T294=3.5",       // all VAT: 3 + 0.5
                   }));
  EXPECT_EQ(bj::serialize(bills.at("totals")), R"([{"controlname":"VatVal","val":"3.5","controlcaption":"T2636"}])");
}

// Bill lines under their bills (the header's Col_SellPr is its lines' sum before the discount),
// in the order the bills were saved; each price-difference bill copies its purchase's lines at no
// price.
TEST_F(MonthFigures, BillLines) {
  const bj::object res = Report(201, {{"DatetimeFrom", Variant(MonthDay(1))},
                                      {"DateTimeTo", Variant(MonthEnd())},
                                      {"frm_period", Variant(9)}});
  std::vector<std::string> rows;
  for (const std::string& r : RowTexts(res, {"Col_Btype", "Col_CName", "Col_MatCode", "Col_Amount", "Col_SellPr",
                                             "Col_DisA", "Col_Tot"})) {
    std::string t;  // only the fields the row has
    for (size_t at = 0, end; at < r.size(); at = end + 1) {
      end = std::min(r.find(' ', at), r.size());
      const std::string f = r.substr(at, end - at);
      if (f.back() != '-' && f.back() != '=') t += (t.empty() ? "" : " ") + f;
    }
    rows.push_back(t);
  }
  const std::vector<std::string> priceDifference = {
      "Col_Btype=Purchase discount Col_CName=Zed Col_SellPr=0 Col_DisA=0 Col_Tot=0",
      "Col_MatCode=R1 Col_Amount=100 Col_SellPr=0 Col_DisA=0 Col_Tot=0",
      "Col_MatCode=M1 Col_Amount=50 Col_SellPr=0 Col_DisA=0 Col_Tot=0",
      "Col_MatCode=P1 Col_Amount=1 Col_SellPr=0 Col_DisA=0 Col_Tot=0",
      "Col_MatCode=P1 Col_Amount=1 Col_SellPr=0 Col_DisA=0 Col_Tot=0",
  };
  std::vector<std::string> want = {
      "Col_Btype=Purchase Col_CName=Zed Col_SellPr=450 Col_DisA=0 Col_Tot=450",  // 200 + 50 + 100 + 100
      "Col_MatCode=R1 Col_Amount=100 Col_SellPr=2 Col_DisA=0 Col_Tot=200",
      "Col_MatCode=M1 Col_Amount=50 Col_SellPr=1 Col_DisA=0 Col_Tot=50",
      "Col_MatCode=P1 Col_Amount=1 Col_SellPr=100 Col_DisA=0 Col_Tot=100",
      "Col_MatCode=P1 Col_Amount=1 Col_SellPr=100 Col_DisA=0 Col_Tot=100",
  };
  want.insert(want.end(), priceDifference.begin(), priceDifference.end());
  const std::vector<std::string> rest = {
      "Col_Btype=Purchase return Col_CName=Zed Col_SellPr=5 Col_DisA=0 Col_Tot=5",
      "Col_MatCode=M1 Col_Amount=5 Col_SellPr=1 Col_DisA=0 Col_Tot=5",
      "Col_Btype=Sale Col_SellPr=18 Col_DisA=0 Col_Tot=18",  // day 4 after its edit: 6 x 3
      "Col_MatCode=R1 Col_Amount=6 Col_SellPr=3 Col_DisA=0 Col_Tot=18",
      "Col_Btype=Sale Col_SellPr=58 Col_DisA=0 Col_Tot=58",  // 10 x 3 + the bag at 28
      "Col_MatCode=R1 Col_Amount=10 Col_SellPr=3 Col_DisA=0 Col_Tot=30",
      "Col_MatCode=R1 Col_Amount=1 Col_SellPr=28 Col_DisA=0 Col_Tot=28",
      "Col_Btype=Sale Col_CName=Ali Col_SellPr=210 Col_DisA=0 Col_Tot=210",  // 60 + 150
      "Col_MatCode=R1 Col_Amount=20 Col_SellPr=3 Col_DisA=0 Col_Tot=60",
      "Col_MatCode=P1 Col_Amount=1 Col_SellPr=150 Col_DisA=0 Col_Tot=150",
      "Col_Btype=Sale return Col_CName=Ali Col_SellPr=6 Col_DisA=0 Col_Tot=6",
      "Col_MatCode=R1 Col_Amount=2 Col_SellPr=3 Col_DisA=0 Col_Tot=6",
      // the lines before VAT, their totals with it: 30 + 3 and 10 + 0.5
      "Col_Btype=VAT sale Col_SellPr=40 Col_DisA=0 Col_Tot=43.5",
      "Col_MatCode=R1 Col_Amount=10 Col_SellPr=3 Col_DisA=0 Col_Tot=33",
      "Col_MatCode=M1 Col_Amount=5 Col_SellPr=2 Col_DisA=0 Col_Tot=10.5",
      "Col_Btype=Transfer Col_SellPr=20 Col_DisA=0 Col_Tot=20",  // 10 x 2 at the average cost
      "Col_MatCode=R1 Col_Amount=10 Col_SellPr=2 Col_DisA=0 Col_Tot=20",
      "Col_Btype=Transfer in Col_SellPr=20 Col_DisA=0 Col_Tot=20",
      "Col_MatCode=R1 Col_Amount=10 Col_SellPr=2 Col_DisA=0 Col_Tot=20",
      "Col_Btype=Sale Col_CName=Ali Col_SellPr=30 Col_DisA=0 Col_Tot=30",  // paid early: 10 x 3
      "Col_MatCode=R1 Col_Amount=10 Col_SellPr=3 Col_DisA=0 Col_Tot=30",
      "Col_Btype=Sales order Col_CName=Omar Col_SellPr=15 Col_DisA=0 Col_Tot=15",  // 5 x 3
      "Col_MatCode=R1 Col_Amount=5 Col_SellPr=3 Col_DisA=0 Col_Tot=15",
      "Col_Btype=Transfer Col_CName=Omar Col_SellPr=10 Col_DisA=0 Col_Tot=10",  // the reservation, 5 x 2
      "Col_MatCode=R1 Col_Amount=5 Col_SellPr=2 Col_DisA=0 Col_Tot=10",
      "Col_Btype=Transfer in Col_SellPr=10 Col_DisA=0 Col_Tot=10",
      "Col_MatCode=R1 Col_Amount=5 Col_SellPr=2 Col_DisA=0 Col_Tot=10",
      "Col_Btype=Purchase Col_SellPr=100 Col_DisA=5 Col_Tot=95",  // 50 x 2 less the bill's 5
      "Col_MatCode=R1 Col_Amount=50 Col_SellPr=2 Col_DisA=5 Col_Tot=95",  // its only line takes all 5
      "Col_Btype=Purchase discount Col_SellPr=0 Col_DisA=0 Col_Tot=0",
      "Col_MatCode=R1 Col_Amount=50 Col_SellPr=0 Col_DisA=0 Col_Tot=0",
      "Col_Btype=Branch transfer Col_SellPr=10 Col_DisA=0 Col_Tot=10",  // 10 milk at their cost of 1
      "Col_MatCode=M1 Col_Amount=10 Col_SellPr=1 Col_DisA=0 Col_Tot=10",
      "Col_Btype=Branch transfer in Col_SellPr=10 Col_DisA=0 Col_Tot=10",
      "Col_MatCode=M1 Col_Amount=10 Col_SellPr=1 Col_DisA=0 Col_Tot=10",
  };
  want.insert(want.end(), rest.begin(), rest.end());
  EXPECT_EQ(rows, want);
}

// Item ageing: each item's whole balance in both stores spread over the age columns (which column
// depends on the day the test runs, their sum does not): milk 50 - 5 - 5 = 40, phones 2 - 1 = 1,
// rice 152 in less 81 out in the main store plus 15 in the back store = 86.
TEST_F(MonthFigures, ItemAgeing) {
  EXPECT_EQ(AgedRows(Report(857), "Material_Code"), (std::vector<std::string>{"M1 bal=40 aged=40", "P1 bal=1 aged=1", "R1 bal=86 aged=86"}));
}

// Profit by item at the moving-average cost of 2 a kilogram, 1 a milk and 100 a phone, before VAT:
// rice sold 6 + 10 + 10 + 20 + 10 + 10 - 2 returned = 64 for 18 + 30 + 28 + 60 + 30 + 30 - 6 = 190,
// cost 128, profit 62; 5 milk 10 - 5 = 5; the phone 150 - 100 = 50. Ali's discount for paying early
// is a voucher of its own and leaves the bill's figures alone.
TEST_F(MonthFigures, ItemProfit) {
  const bj::object res = Report(685, {{"DTP_From", Variant(MonthDay(1))}, {"DTP_To", Variant(MonthEnd())}});
  EXPECT_EQ(RowTexts(res, {"Material_code", "OutAmount", "NetSellpr", "TotalCost", "totalwin"}),
            (std::vector<std::string>{
                "Material_code=M1 OutAmount=5 NetSellpr=10 TotalCost=5 totalwin=5",
                "Material_code=P1 OutAmount=1 NetSellpr=150 TotalCost=100 totalwin=50",
                "Material_code=R1 OutAmount=64 NetSellpr=190 TotalCost=128 totalwin=62",
            }));
  EXPECT_EQ(bj::serialize(res.at("totals")),
            R"([{"controlname":"NetSellpr","val":"350","controlcaption":"T394"},)"
            R"({"controlname":"TotalCost","val":"233","controlcaption":"T1213"},)"
            R"({"controlname":"totalwin","val":"117","controlcaption":"T2554"}])");
}

// The point of sale's summary from the month's first day: two counter bills (2 meals at 12 = 24,
// 3 milk at 2 = 6) and the table bill of 1 rice at 3 and 2 milk at 2 split in two (4 and 3),
// which carry the day they were closed: 4 bills for 24 + 6 + 4 + 3 = 37, all cash.
TEST_F(MonthFigures, PointOfSaleSummary) {
  const bj::object res = Report(688, {{"DTP_From", Variant(MonthDay(1))}});
  std::vector<std::string> rows;
  for (const std::string& r : RowTexts(res, {"RowType_ID", "col_note"}))
    for (const char* kind : {"=3 ", "=4 ", "=7 ", "=8 ", "=14 ", "=30 ", "=31 "})
      if (r.find(std::string("RowType_ID") + kind) == 0) rows.push_back(r);
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "RowType_ID=3 col_note=4",      // bills
                      "RowType_ID=4 col_note=37",     // their total
                      "RowType_ID=7 col_note=4",
                      "RowType_ID=8 col_note=37",
                      "RowType_ID=14 col_note=37.00 ",  // paid in cash
                      "RowType_ID=30 col_note=4",
                      "RowType_ID=31 col_note=9.25",  // 37 / 4 a bill
                  }));
}

TEST_F(MonthFigures, BillList) {
  const bj::object res = Report(42, {{"DateTimeFrom", Variant(MonthDay(1))}, {"DateTimeTo", Variant(MonthEnd())}});
  EXPECT_EQ(RowTexts(res, {"BType_Name", "bill_tid", "Client_Name", "total"}),
            (std::vector<std::string>{
                // each purchase's price-difference bill: no line carries a new buy price, so 0
                "BType_Name=Purchase discount bill_tid=1 Client_Name=Zed total=0",
                "BType_Name=Purchase discount bill_tid=2 Client_Name= total=0",
                "BType_Name=Purchase bill_tid=1 Client_Name=Zed total=450",
                "BType_Name=Purchase bill_tid=2 Client_Name= total=95",  // 100 - 5
                "BType_Name=Purchase return bill_tid=1 Client_Name=Zed total=5",
                "BType_Name=Sale bill_tid=1 Client_Name= total=18",  // day 4, edited: 6 x 3
                "BType_Name=Sale bill_tid=2 Client_Name= total=58",
                "BType_Name=Sale bill_tid=3 Client_Name=Ali total=210",
                "BType_Name=Sale bill_tid=4 Client_Name=Ali total=30",  // the deleted sale is gone
                "BType_Name=VAT sale bill_tid=1 Client_Name= total=43.5",  // 40 + 3.5 VAT
                "BType_Name=Sale return bill_tid=1 Client_Name=Ali total=6",
                "BType_Name=Transfer in bill_tid=1 Client_Name= total=20",  // 10 x 2
                "BType_Name=Transfer in bill_tid=2 Client_Name= total=10",  // the reservation: 5 x 2
                "BType_Name=Transfer bill_tid=1 Client_Name= total=20",
                "BType_Name=Transfer bill_tid=2 Client_Name=Omar total=10",
                "BType_Name=Branch transfer in bill_tid=1 Client_Name= total=10",  // 10 milk x 1
                "BType_Name=Branch transfer bill_tid=1 Client_Name= total=10",
                "BType_Name=Sales order bill_tid=1 Client_Name=Omar total=15",
            }));
}

// Balances across branches: a row per branch (by its code), a column per leaf account with moves,
// and the totals in the last row and column (caption T3037). The main branch holds the month as the
// account balances show it but for the milk sent north: Goods -10 and Branch current +10; the north
// branch books the mirror, Goods +10 and Branch current -10. Each branch's books balance: 0 across.
TEST_F(MonthFigures, BalancesAcrossBranches) {
  const bj::object res = Report(704, {{"DFrom", Variant(MonthDay(1))}, {"DTo", Variant(MonthEnd())}});
  EXPECT_EQ(RowTexts(res, {"br_code", "Cash", "Bank", "Ali", "Omar", "Goods", "Cheques_received", "Branch_current",
                           "Zed", "VAT", "Sales", "Purchases", "Rent", "Discounts", "T3037"}),
            (std::vector<std::string>{
                "br_code=00 Cash=-136.1 Bank=60 Ali=54 Omar=-60 Goods=-10 Cheques_received=0 Branch_current=10 Zed=-145 "
                "VAT=-3.5 Sales=-350 Purchases=545 Rent=40 Discounts=-4.4 T3037=0",
                "br_code=01 Cash=0 Bank=0 Ali=0 Omar=0 Goods=10 Cheques_received=0 Branch_current=-10 Zed=0 VAT=0 "
                "Sales=0 Purchases=0 Rent=0 Discounts=0 T3037=0",
                // Goods and Branch current cancel out across the two branches
                "br_code= Cash=-136.1 Bank=60 Ali=54 Omar=-60 Goods=0 Cheques_received=0 Branch_current=0 Zed=-145 "
                "VAT=-3.5 Sales=-350 Purchases=545 Rent=40 Discounts=-4.4 T3037=0",
            }));
  EXPECT_EQ(RowTexts(res, {"br_name"}).at(1), "br_name=North branch");
  // The transfer's incoming side is the bill it generated (origin 17) in the north branch's store.
  EXPECT_EQ(session_->Connection()
                .RunSelect("select concat(b.Bill_Orgin,' branch ',b.bill_brid,' store ',d.Store_To_ID) from bill b"
                           " inner join bill_detail d on d.bill_id=b.bill_id where b.Bill_OrginId=" +
                               std::to_string(ids.branchTransfer),
                           Variant(""))
                .ToString(),
            "17 branch 1 store 3");
}

}  // namespace
}  // namespace quenda::test
