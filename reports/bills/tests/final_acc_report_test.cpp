// The final-account statements on one small chart: the chain balance sheet -> profit and loss
// -> trading -> operating, each statement carrying the result of the one below.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "core/db/query.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "reports/bills/bill_reports.h"
#include "reports/stock/stock_valuation_report.h"
#include "reports/framework/tests/report_documents.h"
#include "reports/framework/tests/report_fixture.h"
#include "session/base/options.h"
#include "vouchers/bc_bond.h"
#include "vouchers/tests/balance_check.h"

namespace quenda {
namespace detail_final_acc_test {

namespace bj = boost::json;
using Controls = std::map<std::string, Variant>;
using Strings = std::vector<std::string>;

// Final accounts (type 1, each the father of the next): 1 "00" Balance sheet, 2 "01" Profit and
// loss, 3 "02" Trading, 4 "03" Operating.
// Accounts (code name, final account, father): 30 "1" Assets (1) over 31 "11" Cash and 32 "12"
// Stock; 40 "2" Liabilities (1) over 41 "21" Capital; 50 "31" Purchases (3); 51 "32" Sales (3);
// 60 "51" Rent (2); 70 "71" Wages (4); 52 "33" Sales returns and 53 "34" Discounts allowed (3).
// Vouchers in January 2026: Capital -1000 / Cash +1000, Sales -500 / Cash +500, Purchases +300 /
// Cash -300, Rent +50 / Cash -50, Wages +40 / Cash -40; Cash ends at 1110.
// The rent is booked on the cost centre "Shop" (code "2").
// Results: operating +40 (a loss), trading -500+300+40 = -160, profit and loss 50-160 = -110,
// and the balance sheet 1110-1000-110 = 0.
const char kFinalChart[] = R"(
delete from acc_account; delete from currency;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,Acc_FinalAcc,acc_domain,Acc_Sons,Acc_Type,Cur_id,per_level,acc_uuid) values
 (1,'00','Balance sheet',0,0,'1',1,1,1,0,uuid()),(2,'01','Profit and loss',1,1,'1.2',1,1,1,0,uuid()),
 (3,'02','Trading',2,2,'1.2.3',1,1,1,0,uuid()),(4,'03','Operating',3,3,'1.2.3.4',0,1,1,0,uuid()),
 (30,'1','Assets',0,1,'30',2,0,1,0,uuid()),(31,'11','Cash',30,1,'30.31',0,0,1,0,uuid()),
 (32,'12','Stock',30,1,'30.32',0,0,1,0,uuid()),
 (40,'2','Liabilities',0,1,'40',1,0,1,0,uuid()),(41,'21','Capital',40,1,'40.41',0,0,1,0,uuid()),
 (50,'31','Purchases',0,3,'50',0,0,1,0,uuid()),(51,'32','Sales',0,3,'51',0,0,1,0,uuid()),
 (60,'51','Rent',0,2,'60',0,0,1,0,uuid()),(70,'71','Wages',0,4,'70',0,0,1,0,uuid()),
 (52,'33','Sales returns',0,3,'52',0,0,1,0,uuid()),(53,'34','Discounts allowed',0,3,'53',0,0,1,0,uuid());
)";

// A voucher of two lines: `debit` takes `value` from `credit`, the debit line on cost centre `cc`.
struct Posting {
  TDateTime date;
  int debit, credit;
  double value;
  int cc = 0;
};

void SaveJournal(Tu_session& s, const std::vector<Posting>& vouchers) {
  test::ReportDocuments docs(s);
  for (const Posting& p : vouchers)
    docs.Voucher(p.date, {{.acc = p.debit, .val = p.value, .cc = p.cc}, {.acc = p.credit, .val = -p.value}});
}

TDateTime January(int day) { return TDateTime::FromDate(2026, 1, day); }

class FinalAccTest : public test::ReportSuite {
 protected:
  static void SetUpTestSuite() {
    RegisterBillReports();
    test::RegisterDocumentParts();
    StartSuite(kFinalChart);
    auto s = test::ReportSession(db_);
    shop_ = test::SaveCostCentre(*s, "Shop", "2");
    SaveJournal(*s, {{January(2), 31, 41, 1000},
                     {January(10), 31, 51, 500},
                     {January(12), 50, 31, 300},
                     {January(20), 60, 31, 50, shop_},
                     {January(25), 70, 31, 40}});
  }
  void TearDown() override { SetFinalAccStockValuation({}); }
  static inline int shop_ = 0;

  bj::object Run(int repid, int finalAcc, Controls controls) {
    for (const auto& [k, v] : Controls{{"frm_finalacc", Variant(finalAcc)},
                                       {"DT_Frm", Variant(TDateTime::FromDate(2026, 1, 1))},
                                       {"DT_To", Variant(TDateTime::FromDate(2026, 1, 31))},
                                       {"Frm_Currency", Variant(1)},
                                       {"Ch_lastper", Variant(true)},
                                       {"Ch_lastperEmp", Variant(true)}})
      controls.emplace(k, v);
    return test::RunReport(*session_, repid, controls);
  }
  static Strings Rows(const bj::object& res) { return test::RowTexts(res, {"RecType", "Acnc", "AccBal"}); }
  // A valuation that gives one value, of no branch or cost centre.
  static void SetValuation(std::function<double(const TStockValueRequest&)> value) {
    SetFinalAccStockValuation([value](Tu_session&, const TStockValueRequest& r) {
      return std::vector<TStockGroupTotal>{{.Value = value(r)}};
    });
  }
};

TEST_F(FinalAccTest, OneListPerKindCarriesTheLowerResult) {
  const std::string pl = TermText(2806), gross = TermText(2804), op = TermText(3325);
  const struct {
    int repid, finalAcc;
    Strings rows;
    Controls extra = {};
  } cases[] = {
      {kOperatingAccReportId, 4,
       {"RecType=1 Acnc=Wages AccBal=40", "RecType=5 Acnc=" + TermText(104) + " AccBal=40",
        "RecType=10 Acnc=" + TermText(103) + " AccBal=0", "RecType=11 Acnc=" + op + " AccBal=40"}},
      // Purchases is first and a debit: side 0; Sales a credit: side 1, shown positive.
      {kTradingAccReportId, 3,
       {"RecType=1 Acnc=Purchases AccBal=300", "RecType=4 Acnc=Operating AccBal=40",
        "RecType=5 Acnc=" + TermText(104) + " AccBal=340", "RecType=6 Acnc=Sales AccBal=500",
        "RecType=10 Acnc=" + TermText(103) + " AccBal=-500", "RecType=11 Acnc=" + gross + " AccBal=160"}},
      {kProfitLossReportId, 2,
       {"RecType=1 Acnc=Rent AccBal=50", "RecType=5 Acnc=" + TermText(104) + " AccBal=50",
        "RecType=9 Acnc=Trading AccBal=160", "RecType=10 Acnc=" + TermText(103) + " AccBal=-160",
        "RecType=11 Acnc=" + pl + " AccBal=110"}},
      // No result row of its own: the profit and loss comes in as a row.
      {kBalanceSheetReportId, 1,
       {"RecType=1 Acnc=Assets AccBal=1110", "RecType=5 Acnc=" + TermText(104) + " AccBal=1110",
        "RecType=6 Acnc=Liabilities AccBal=1000", "RecType=9 Acnc=Profit and loss AccBal=110",
        "RecType=10 Acnc=" + TermText(103) + " AccBal=-1110"},
       {{"Frm_asset", Variant(30)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.repid);
    Controls controls = c.extra;
    controls.emplace("Cb_BalanceStyle", Variant(0));
    EXPECT_EQ(Rows(Run(c.repid, c.finalAcc, controls)), c.rows);
  }
}

TEST_F(FinalAccTest, TreeLevelsMoveDeeperAccountsIntoLevelColumns) {
  const bj::object res = Run(kBalanceSheetReportId, 1,
                             {{"Cb_BalanceStyle", Variant(0)}, {"ch_enabletreelevel", Variant(true)}, {"Edit_Level", Variant(2)},
                              {"Frm_asset", Variant(30)}});
  EXPECT_EQ(test::RowTexts(res, {"RecType", "Acnc", "AccBal", "Sub1"}),
            (Strings{"RecType=1 Acnc=Assets AccBal=1110 Sub1=0", "RecType=1 Acnc=Cash AccBal=0 Sub1=1110",
                     "RecType=5 Acnc=" + TermText(104) + " AccBal=1110 Sub1=0",
                     "RecType=6 Acnc=Liabilities AccBal=1000 Sub1=0",
                     "RecType=6 Acnc=Capital AccBal=0 Sub1=1000",
                     "RecType=9 Acnc=Profit and loss AccBal=110 Sub1=0",
                     "RecType=10 Acnc=" + TermText(103) + " AccBal=-1110 Sub1=0"}));
}

TEST_F(FinalAccTest, TwoSidesPairRowsAndBalanceTheShortSide) {
  const bj::object res = Run(kTradingAccReportId, 3, {{"Cb_BalanceStyle", Variant(1)}});
  EXPECT_EQ(test::RowTexts(res, {"RecType", "Acnc", "AccBal", "RecType2", "Acnc2", "AccBal2"}),
            (Strings{"RecType=1 Acnc=Purchases AccBal=300 RecType2=6 Acnc2=Sales AccBal2=500",
                     "RecType=4 Acnc=Operating AccBal=40 RecType2= Acnc2= AccBal2=0",
                     "RecType=11 Acnc=" + TermText(2804) + " AccBal=160 RecType2= Acnc2= AccBal2=0",
                     "RecType=12 Acnc=" + TermText(123) + " AccBal=500 RecType2=12 Acnc2=" + TermText(123) +
                         " AccBal2=500"}));
}

TEST_F(FinalAccTest, GroupsAreLaidOutOneByOne) {
  // By cost centre: the trading result has no cost centre, the rent only "Shop"; each group has
  // its own totals and result.
  const bj::object res =
      Run(kProfitLossReportId, 2, {{"Cb_BalanceStyle", Variant(0)}, {"ch_GroupBy", Variant("0")}});
  EXPECT_EQ(test::RowTexts(res, {"cc_name", "RecType", "Acnc", "AccBal"}),
            (Strings{"cc_name=Shop RecType=1 Acnc=Rent AccBal=50", "cc_name=Shop RecType=5 Acnc=" + TermText(104) + " AccBal=50",
                     "cc_name=Shop RecType=10 Acnc=" + TermText(103) + " AccBal=0",
                     "cc_name=Shop RecType=11 Acnc=" + TermText(3454) + " AccBal=-50",
                     "cc_name= RecType=9 Acnc=Trading AccBal=160", "cc_name= RecType=5 Acnc=" + TermText(104) + " AccBal=0",
                     "cc_name= RecType=10 Acnc=" + TermText(103) + " AccBal=-160",
                     "cc_name= RecType=11 Acnc=" + TermText(2806) + " AccBal=160"}));

  // The closing stock of the trading stores, valued per cost centre: 60 without one, 30 of the
  // shop. Each group's share reaches its profit and loss and its stock account, also where that
  // account has no moves.
  SetFinalAccStockValuation([](Tu_session&, const TStockValueRequest& r) {
    if (r.FinalAccCode != "02" || !r.ByCostCentre) return std::vector<TStockGroupTotal>{};
    return std::vector<TStockGroupTotal>{{.Value = 60}, {.Value = 30, .CostCentre = shop_, .CostCentreName = "Shop"}};
  });
  const bj::object sheet = Run(kBalanceSheetReportId, 1,
                               {{"Cb_BalanceStyle", Variant(0)}, {"ch_GroupBy", Variant("0")}, {"Frm_asset", Variant(30)},
                                {"Ch_lastper", Variant(false)}, {"frm_lastpermotAcc", Variant(32)}});
  EXPECT_EQ(test::RowTexts(sheet, {"cc_name", "RecType", "Acnc", "AccBal"}),
            (Strings{"cc_name= RecType=1 Acnc=Assets AccBal=1170", "cc_name= RecType=6 Acnc=Liabilities AccBal=1000",
                     "cc_name= RecType=9 Acnc=Profit and loss AccBal=220",
                     "cc_name= RecType=5 Acnc=" + TermText(104) + " AccBal=1170",
                     "cc_name= RecType=10 Acnc=" + TermText(103) + " AccBal=-1220",
                     "cc_name=Shop RecType=1 Acnc=Assets AccBal=30",
                     "cc_name=Shop RecType=9 Acnc=Profit and loss AccBal=-20",
                     "cc_name=Shop RecType=5 Acnc=" + TermText(104) + " AccBal=30",
                     "cc_name=Shop RecType=10 Acnc=" + TermText(103) + " AccBal=20"}));
}

// Cost centres come in the order of their codes, not of their ids: "Office" (saved after "Shop",
// code "1") before "Shop" (code "2"), both with rent.
TEST_F(FinalAccTest, CostCentreGroupsFollowTheCodes) {
  Tu_session& s = *session_;
  const int office = test::SaveCostCentre(s, "Office", "1");
  ASSERT_GT(office, shop_);
  const int rent =
      test::ReportDocuments(s).Voucher(January(21), {{.acc = 60, .val = 20, .cc = office}, {.acc = 31, .val = -20}});
  const bj::object res =
      Run(kProfitLossReportId, 2, {{"Cb_BalanceStyle", Variant(0)}, {"ch_GroupBy", Variant("0")}});
  // The suite's company as it was: the voucher goes, then the centre it named.
  EXPECT_TRUE(DeleteBondById(s, rent, false, false, true, "getnewuuid", true));
  TDC_cc card(s);
  ASSERT_TRUE(card.Load(office));
  EXPECT_TRUE(card.Delete());
  Strings rents;
  for (const std::string& row : test::RowTexts(res, {"cc_name", "RecType", "AccBal"}))
    if (row.find("RecType=1 ") != std::string::npos) rents.push_back(row);
  EXPECT_EQ(rents, (Strings{"cc_name=Office RecType=1 AccBal=20", "cc_name=Shop RecType=1 AccBal=50"}));
}

TEST_F(FinalAccTest, StockGroupsByMonth) {
  // Trading stores by cost centre: the shop opens with 10; January closes with 60 (none) and 30
  // (shop), February with 70 and 35.
  SetFinalAccStockValuation([](Tu_session&, const TStockValueRequest& r) {
    if (r.FinalAccCode != "02") return std::vector<TStockGroupTotal>{};
    if (r.Date.Value() < TDateTime::FromDate(2026, 1, 1).Value())
      return std::vector<TStockGroupTotal>{{.Value = 10, .CostCentre = shop_, .CostCentreName = "Shop"}};
    const bool feb = r.Date.Value() > TDateTime::FromDate(2026, 1, 31).Value();
    return std::vector<TStockGroupTotal>{{.Value = feb ? 70.0 : 60.0},
                                         {.Value = feb ? 35.0 : 30.0, .CostCentre = shop_, .CostCentreName = "Shop"}};
  });
  const bj::object res = Run(kTradingAccReportId, 3,
                             {{"Cb_BalanceStyle", Variant(0)}, {"Ch_lastper", Variant(false)}, {"ch_GroupBy", Variant("0")},
                              {"ch_firstperiodmat", Variant(true)}, {"ch_groupbyperiod", Variant(true)},
                              {"Edit_Periodscount", Variant(2)}, {"DT_To", Variant(TDateTime::FromDate(2026, 2, 20))}});
  // f0 is February, f1 January. February opens with January's closing of the same group: the
  // shop's opening row takes it, the other group gets an opening row of its own.
  Strings stock;
  for (const std::string& r : test::RowTexts(res, {"cc_name", "RecType", "AccBal", "f0", "f1"}))
    if (r.find("RecType=3 ") != std::string::npos || r.find("RecType=8 ") != std::string::npos) stock.push_back(r);
  EXPECT_EQ(stock, (Strings{"cc_name= RecType=8 AccBal=70 f0=70 f1=60", "cc_name= RecType=3 AccBal=0 f0=60 f1=0",
                            "cc_name=Shop RecType=3 AccBal=10 f0=30 f1=0", "cc_name=Shop RecType=8 AccBal=35 f0=35 f1=30"}));
}

TEST_F(FinalAccTest, SectionedBalanceSheet) {
  const bj::object res = Run(kBalanceSheetReportId, 1,
                             {{"Cb_BalanceStyle", Variant(2)}, {"Frm_asset", Variant(30)}, {"frm_shortasset", Variant(31)},
                              {"frm_Liabilities", Variant(40)}, {"frm_shortLiabilities", Variant(41)},
                              {"ch_enabletreelevel", Variant(true)}, {"Edit_Level", Variant(2)}});
  // Long-term assets (Stock, no moves) 0; current assets (Cash, a level column) 1110; current
  // liabilities (Capital) -1000; working capital 110 = total assets; the profit and loss -110
  // closes the liabilities.
  EXPECT_EQ(test::RowTexts(res, {"RecType", "Acnc", "AccBal", "Sub1", "SubTotal"}),
            (Strings{"RecType=0 Acnc=" + TermText(3490) + " AccBal=0 Sub1=0 SubTotal=0",
                     "RecType=0 Acnc=" + TermText(2480) + " AccBal=0 Sub1=1110 SubTotal=0",
                     "RecType=0 Acnc=" + TermText(2478) + " AccBal=0 Sub1=-1000 SubTotal=0",
                     "RecType=0 Acnc=" + TermText(3492) + " AccBal=110 Sub1=0 SubTotal=0",
                     "RecType=0 Acnc=" + TermText(2781) + " " + TermText(3493) + " AccBal=0 Sub1=0 SubTotal=110",
                     "RecType=0 Acnc=" + TermText(3494) + " AccBal=0 Sub1=0 SubTotal=0",
                     "RecType=9 Acnc=Profit and loss AccBal=-110 Sub1=0 SubTotal=0",
                     "RecType=0 Acnc=" + TermText(2781) + " " + TermText(3494) + " AccBal=0 Sub1=0 SubTotal=-110"}));
}

TEST_F(FinalAccTest, StockFromTheItems) {
  std::vector<std::string> asked;
  SetValuation([&](const TStockValueRequest& r) {
    asked.push_back(r.FinalAccCode + "@" + FormatDateTime("yyyy-mm-dd", r.Date));
    if (r.FinalAccCode != "02") return 0.0;
    if (r.Date.Value() < TDateTime::FromDate(2026, 1, 1).Value()) return 70.0;
    if (r.Date.Value() <= TDateTime::FromDate(2026, 1, 31).Value()) return 90.0;
    return r.Date.Value() <= TDateTime::FromDate(2026, 2, 20).Value() ? 95.0 : 99.0;
  });
  // Opening 70 and closing 90 of the trading stores: the gross profit grows by 20.
  const bj::object res = Run(kTradingAccReportId, 3,
                             {{"Cb_BalanceStyle", Variant(0)}, {"ch_firstperiodmat", Variant(true)},
                              {"Ch_lastper", Variant(false)}});
  EXPECT_EQ(Rows(res), (Strings{"RecType=1 Acnc=Purchases AccBal=300", "RecType=3 Acnc=" + TermText(1443) + " AccBal=70",
                                "RecType=4 Acnc=Operating AccBal=40",
                                "RecType=5 Acnc=" + TermText(104) + " AccBal=410", "RecType=6 Acnc=Sales AccBal=500",
                                "RecType=8 Acnc=" + TermText(1391) + " AccBal=90",
                                "RecType=10 Acnc=" + TermText(103) + " AccBal=-590",
                                "RecType=11 Acnc=" + TermText(2804) + " AccBal=180"}));
  EXPECT_EQ(asked, (Strings{"03@2025-12-31", "02@2025-12-31", "02@2026-01-31"}));

  // By month: the closing stock of each month end, February's taken on the statement's last
  // day (a purchase after it counts in no column), and the opening of February is January's
  // closing.
  asked.clear();
  const bj::object months = Run(kTradingAccReportId, 3,
                                {{"Cb_BalanceStyle", Variant(0)}, {"Ch_lastper", Variant(false)},
                                 {"ch_groupbyperiod", Variant(true)}, {"Edit_Periodscount", Variant(2)},
                                 {"DT_To", Variant(TDateTime::FromDate(2026, 2, 20))}});
  EXPECT_EQ(test::RowTexts(months, {"RecType", "AccBal", "f0", "f1"}),
            (Strings{"RecType=1 AccBal=300 f0=0 f1=300", "RecType=3 AccBal=0 f0=90 f1=0",
                     "RecType=4 AccBal=40 f0=0 f1=40", "RecType=5 AccBal=340 f0=90 f1=340",
                     "RecType=6 AccBal=500 f0=0 f1=500", "RecType=8 AccBal=95 f0=95 f1=90",
                     "RecType=10 AccBal=-595 f0=-95 f1=-590", "RecType=11 AccBal=255 f0=5 f1=250"}));
  EXPECT_EQ(asked, (Strings{"02@2026-02-20", "02@2026-01-31"}));
}

TEST_F(FinalAccTest, TypedClosingStockReachesItsBalanceSheetAccount) {
  // The stock account has no moves, yet shows the typed closing stock; the sheet still balances.
  const bj::object res = Run(kBalanceSheetReportId, 1,
                             {{"Cb_BalanceStyle", Variant(0)}, {"ed_lastperval", Variant(90.0)},
                              {"frm_lastpermotAcc", Variant(32)}, {"ch_enabletreelevel", Variant(true)},
                              {"Edit_Level", Variant(2)}, {"Frm_asset", Variant(30)}});
  EXPECT_EQ(test::RowTexts(res, {"RecType", "Acnc", "AccBal", "Sub1"}),
            (Strings{"RecType=1 Acnc=Assets AccBal=1200 Sub1=0", "RecType=1 Acnc=Cash AccBal=0 Sub1=1110",
                     "RecType=1 Acnc=Stock AccBal=0 Sub1=90",
                     "RecType=5 Acnc=" + TermText(104) + " AccBal=1200 Sub1=0",
                     "RecType=6 Acnc=Liabilities AccBal=1000 Sub1=0",
                     "RecType=6 Acnc=Capital AccBal=0 Sub1=1000",
                     "RecType=9 Acnc=Profit and loss AccBal=200 Sub1=0",
                     "RecType=10 Acnc=" + TermText(103) + " AccBal=-1200 Sub1=0"}));
}

TEST_F(FinalAccTest, RefusedStatements) {
  auto q = session_->Connection().CreateQuery();
  const TFinalAccArgs sheet{.FinalAcc = 1, .Kind = "00", .Style = 0};
  TFinalAccArgs noAccount = sheet;
  noAccount.TradingClosing.Total = 90;
  TFinalAccArgs sectioned = sheet;
  sectioned.Style = 2;
  sectioned.AssetAcc = 30, sectioned.ShortAssetAcc = 31, sectioned.LiabilityAcc = 40;
  TFinalAccArgs fromItems{.FinalAcc = 3, .Kind = "02", .Style = 0};
  fromItems.ComputeTradingClosing = true;
  const struct {
    TFinalAccArgs args;
    int code;
  } cases[] = {{{.FinalAcc = 0, .Kind = "01"}, 1160}, {noAccount, 1160}, {sectioned, 1160},
               {fromItems, kReportNotAvailable}};
  for (const auto& c : cases) EXPECT_EQ(test::ErrCodeOf([&] { GetFinalAccReport(*q, *session_, c.args, {}); }), c.code);
}

TEST_F(FinalAccTest, MonthColumns) {
  const TAccAgeDtSampleArr p = BuildFinalAccPeriods(3, TDateTime::FromDate(2026, 3, 15));
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[2].FldName, "f2");
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd", p[2].fromDate), "2026-01-01");
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd", p[1].toDate), "2026-02-28");
  EXPECT_TRUE(BuildFinalAccPeriods(0, Now()).empty());
  EXPECT_EQ(FinalAccSumCondition("RecType"), R"({"SumCondtion":"`RecType`=11"})");

  const bj::object res = Run(kProfitLossReportId, 2,
                             {{"Cb_BalanceStyle", Variant(0)}, {"ch_groupbyperiod", Variant(true)},
                              {"Edit_Periodscount", Variant(2)}, {"DT_To", Variant(TDateTime::FromDate(2026, 2, 20))}});
  EXPECT_EQ(test::RowTexts(res, {"RecType", "AccBal", "f0", "f1"}),
            (Strings{"RecType=1 AccBal=50 f0=0 f1=50", "RecType=5 AccBal=50 f0=0 f1=50",
                     "RecType=9 AccBal=160 f0=0 f1=160", "RecType=10 AccBal=-160 f0=0 f1=-160",
                     "RecType=11 AccBal=110 f0=0 f1=110"}));
}

TEST_F(FinalAccTest, FormAndOptions) {
  Run(kBalanceSheetReportId, 1, {{"Cb_BalanceStyle", Variant(0)}, {"frm_lastpermotAcc", Variant(32)}});
  EXPECT_EQ(session_->Options().GetOption("lastpermotAccID", "-", "branch_a_options"), "32");
  Run(kBalanceSheetReportId, 1, {{"Cb_BalanceStyle", Variant(2)}, {"Frm_asset", Variant(30)},
                                 {"frm_shortasset", Variant(31)}, {"frm_Liabilities", Variant(40)},
                                 {"frm_shortLiabilities", Variant(41)}});
  EXPECT_EQ(session_->Options().GetOption("balancesheetShowindex", "-"), "2");
  EXPECT_EQ(session_->Options().GetOption("BalanceAsset", "-"), "30");
  // Another statement leaves the style alone but stores its account choices.
  Run(kTradingAccReportId, 3, {{"Cb_BalanceStyle", Variant(0)}, {"Frm_asset", Variant(0)}});
  EXPECT_EQ(session_->Options().GetOption("balancesheetShowindex", "-"), "2");
  EXPECT_EQ(session_->Options().GetOption("BalanceAsset", "-"), "0");

  TBC_Report report(*session_, kBalanceSheetReportId);
  report.get_param_search(false, true, false);
  EXPECT_EQ(report.json.GetControlValue("Cb_BalanceStyle").ToString(), "2");
  EXPECT_EQ(report.json.GetControlValue("frm_finalacc").ToString(), "1");
  // A saved account of 0 is the frame's default id all the same, shown without a name.
  const bj::value asset = bj::parse(report.json.GetControlAsJsonString("Frm_asset", true));
  ASSERT_NE(asset.as_object().if_contains("IntVal"), nullptr);
  EXPECT_EQ(asset.at("IntVal").to_number<int64_t>(), 0);
  EXPECT_EQ(asset.as_object().if_contains("StrVal"), nullptr);

  // Header levels: a tree level of 3 alone gives two level columns; a branch level of 1 one.
  const std::string refs = "Acc_Id RecType RecDir Acc_Sons Acc_Sons2 AccLevel AccLevel2 ";
  const auto levelColumns = [&](Controls c) {
    TBC_Report r(*session_, kTradingAccReportId);
    r.get_param_search(false, true, false);
    for (const auto& [k, v] : c) r.json.SetControlValue(k, v);
    bj::object header;
    GetFinalAccReportColumnHeader(*session_, header, r.json);
    std::string fields;
    for (const auto& col : header.at("columns").as_array())
      if (const auto* f = col.as_object().if_contains("datafield")) fields += std::string(f->as_string()) + " ";
    return fields;
  };
  EXPECT_EQ(levelColumns({{"Cb_BalanceStyle", Variant(0)}, {"ch_enabletreelevel", Variant(true)}, {"Edit_Level", Variant(3)}}),
            refs + "AccBal Sub1 Sub2 Acc_Code Acnc ");
  EXPECT_EQ(levelColumns({{"Cb_BalanceStyle", Variant(0)}, {"ch_enabletreelevel", Variant(true)}, {"Edit_Level", Variant(3)},
                          {"ch_enableBrlevel", Variant(true)}, {"Edit_BrLevel", Variant(1)}}),
            refs + "AccBal Sub1 Acc_Code Acnc ");
  // Month columns, the latest last, as the statement fills them: none for a single month.
  const Controls months = {{"Cb_BalanceStyle", Variant(0)}, {"ch_groupbyperiod", Variant(true)},
                           {"DT_To", Variant(TDateTime::FromDate(2026, 3, 15))}};
  Controls one = months, three = months;
  one["Edit_Periodscount"] = Variant(1);
  three["Edit_Periodscount"] = Variant(3);
  EXPECT_EQ(levelColumns(one), refs + "AccBal Acc_Code Acnc ");
  EXPECT_EQ(levelColumns(three), refs + "AccBal f2 f1 f0 Acc_Code Acnc ");
}

TEST_F(FinalAccTest, ReserveBoxesShowOnlyWithStockReservation) {
  for (const bool reserves : {false, true}) {
    session_->Options().UseResSotck = reserves;  // as the menu build leaves it
    TBC_Report report(*session_, kBalanceSheetReportId);
    report.get_param_search(false, true, false);
    for (const char* name : {"ch_IgnorBuyRes", "ch_IgnorSellRes", "Ch_IgnorSellResBills"}) {
      const TJsonControl* c = report.json.GetControl(name);
      ASSERT_NE(c, nullptr) << name;
      EXPECT_EQ(c->Visible(), reserves) << name;
    }
  }
}

// The same chart with January's documents saved as journal vouchers: a capital of 1000, sales
// of 500, returns of 60, a discount of 10, purchases of 300 (no closing stock), rent 50, wages 40;
// and, before the period, stock of 25 brought in against the capital.
class FinalAccountsOfSavedVouchers : public FinalAccTest {
 protected:
  static void SetUpTestSuite() {
    RegisterBillReports();
    test::RegisterDocumentParts();
    StartSuite(kFinalChart);
    SaveJournal(*test::ReportSession(db_),
                {{January(2), 31, 41, 1000}, {January(10), 31, 51, 500}, {January(11), 52, 31, 60},
                 {January(11), 53, 31, 10}, {January(12), 50, 31, 300}, {January(20), 60, 31, 50},
                 {January(25), 70, 31, 40}, {TDateTime::FromDate(2025, 12, 15), 32, 41, 25}});
  }
};

TEST_F(FinalAccountsOfSavedVouchers, TradingResultAndABalancedSheetWithTheProfitCarriedIn) {
  EXPECT_EQ(test::BalanceDrift(session_->Connection()), "");
  // Sales less returns, discount and the cost of sales (the purchases) and the operating wages.
  const Strings trading = Rows(Run(kTradingAccReportId, 3, {{"Cb_BalanceStyle", Variant(0)}}));
  ASSERT_FALSE(trading.empty());
  EXPECT_EQ(trading.back(), "RecType=11 Acnc=" + TermText(2804) + " AccBal=" + test::ShortNumber(500 - 60 - 10 - 300 - 40));
  // Cash 1040 against the capital and the period's profit of 90 - 50 rent.
  EXPECT_EQ(Rows(Run(kBalanceSheetReportId, 1, {{"Cb_BalanceStyle", Variant(0)}, {"Frm_asset", Variant(30)}})),
            (Strings{"RecType=1 Acnc=Assets AccBal=1040", "RecType=5 Acnc=" + TermText(104) + " AccBal=1040",
                     "RecType=6 Acnc=Liabilities AccBal=1000", "RecType=9 Acnc=Profit and loss AccBal=40",
                     "RecType=10 Acnc=" + TermText(103) + " AccBal=-1040"}));
}

TEST_F(FinalAccountsOfSavedVouchers, ClosingStockReachesAnAccountMovedOnlyBeforeThePeriod) {
  // The stock account's only move is December's: it still takes the typed closing stock of 90,
  // which the profit carried in holds too, so the sheet balances.
  const bj::object res = Run(kBalanceSheetReportId, 1,
                             {{"Cb_BalanceStyle", Variant(0)}, {"ed_lastperval", Variant(90.0)},
                              {"frm_lastpermotAcc", Variant(32)}, {"ch_enabletreelevel", Variant(true)},
                              {"Edit_Level", Variant(2)}, {"Frm_asset", Variant(30)}});
  EXPECT_EQ(test::RowTexts(res, {"RecType", "Acnc", "AccBal", "Sub1"}),
            (Strings{"RecType=1 Acnc=Assets AccBal=1130 Sub1=0", "RecType=1 Acnc=Cash AccBal=0 Sub1=1040",
                     "RecType=1 Acnc=Stock AccBal=0 Sub1=90",
                     "RecType=5 Acnc=" + TermText(104) + " AccBal=1130 Sub1=0",
                     "RecType=6 Acnc=Liabilities AccBal=1000 Sub1=0",
                     "RecType=6 Acnc=Capital AccBal=0 Sub1=1000",
                     "RecType=9 Acnc=Profit and loss AccBal=130 Sub1=0",
                     "RecType=10 Acnc=" + TermText(103) + " AccBal=-1130 Sub1=0"}));
}

}  // namespace detail_final_acc_test
}  // namespace quenda
