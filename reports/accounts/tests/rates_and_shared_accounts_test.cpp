// Account reports over vouchers saved through the voucher object: the rate type of a report in
// another currency (the rate history or the rate stored on each line), and clients that share
// one account and are told apart by their sub-accounts.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "admin/extensions/register.h"
#include "core/db/sql_thread.h"
#include "reports/accounts/tests/account_report_suite.h"
#include "session/base/options.h"
#include "vouchers/bc_bond.h"
#include "vouchers/money_moves.h"
#include "vouchers/voucher_side.h"

namespace quenda {
namespace {

namespace bj = boost::json;
using test::Controls;

// Cash 1, revenue 3 and account 4 that clients Amal and Badr share (sub-accounts 1 and 2). The
// dollar stands at 3.75; February's rate history says 4.
const char* kChart = R"(
delete from currency; delete from acc_account; delete from client; delete from client_accs;
insert into currency (Cur_id,Cur_Name,Cur_Code,Cur_Equal,IsBasic) values (1,'Riyal','SAR',1,'Y'),(2,'Dollar','USD',3.75,'N');
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,cur_id,per_level,acc_uuid) values
 (1,'1','Cash',0,'1',1,0,uuid()),(3,'3','Revenue',0,'3',1,0,uuid()),(4,'4','Clients',0,'4',1,0,uuid());
insert into client (Client_ID,Client_Name,Client_Acc_ID,Cur_Id,per_level,client_uuid) values
 (1,'Amal',4,1,0,uuid()),(2,'Badr',4,1,0,uuid());
insert into client_accs (Client_accId,acc_id,client_id,client_accs_uuid) values (1,4,1,uuid()),(2,4,2,uuid());
insert into currency_bulletin (cb_curId,cb_Sdate,cb_Edate,cb_CurEqaul) values (2,'2026-02-01','2026-02-28',4);
)";

class RatesAndSharedAccounts : public test::AccountReportSuite {
 protected:
  static void SetUpTestSuite() {
    StartAccountSuite(kChart);
    RegisterExtensionSessionParts();
    RegisterVoucherSide();
    auto session = test::ReportSession(db_);
    // date, (account, value, client sub-account) lines
    Voucher(*session, 12, {{1, 37.5, 0}, {3, -37.5, 0}});
    Voucher(*session, 14, {{4, 100, 1}, {3, -100, 0}});
    Voucher(*session, 15, {{4, 40, 2}, {3, -40, 0}});
  }
  static void TearDownTestSuite() { TSQLThread::WaitForAll(); }

  struct Line {
    int acc;
    double val;
    int client_acc;
  };
  static void Voucher(Tu_session& s, int day, std::initializer_list<Line> lines) {
    TBC_Bond b(s, true);
    b.SetBond_Type_ID(0);
    b.Bn_Date = TDateTime::FromDate(2026, 2, day);
    for (const Line& l : lines)
      b.Acc_moneymovesList->Add(l.acc, l.val, 0, "", 0, b.Cur_Id, b.Cur_Equal, l.client_acc, "N", 0, b.Bn_Date, "", 0,
                                0, 0, true, 0, 0);
    b.SaveData(MyInsert, true, false, true, "getnewuuid", false, false, false, BEA_Default, true);
    ASSERT_GT(b.Bn_Id, 0);
  }
};

TEST_F(RatesAndSharedAccounts, InDollarsTheRateHistoryOrTheStoredRate) {
  const Controls dollars = {{"Frame_Acc1", 1}, {"Frm_Currency", 2}, {"frm_period", 9}, {"ch_ShowSpecificCur", false}};
  // 37.5 riyals: 9.38 dollars at February's 4, 10 at the dollar's own rate.
  const bj::object history = Run(*Report(25, dollars, {{"Cb_RateType", 0}}));
  const bj::object stored = Run(*Report(25, dollars, {{"Cb_RateType", 1}}));
  ASSERT_FALSE(Column(history, "madean").empty());
  ASSERT_FALSE(Column(stored, "madean").empty());
  EXPECT_NEAR(Column(history, "madean").back(), 9.38, 0.001);
  EXPECT_NEAR(Column(stored, "madean").back(), 10, 0.001);
}

TEST_F(RatesAndSharedAccounts, ClientsOfOneAccountKeepTheirOwnBalances) {
  const Controls clients = {{"frm_period", 9}, {"ch_ShowOptions", "1,3,4,5,6,7,8,9,10"}};
  SetCompanyOption("SameAcc4Clients", true);
  const bj::object apart = Run(*Report(187, clients));
  EXPECT_EQ(Texts(apart, "cname"), (std::vector<std::string>{"Amal", "Badr"}));
  EXPECT_EQ(Column(apart, "madeen"), (std::vector<double>{100, 40}));
  // The ledger of the shared account names the client of each line.
  const bj::object ledger = Run(*Report(25, {{"Frame_Acc1", 4}, {"Frm_Currency", 1}, {"frm_period", 9}}));
  EXPECT_EQ(Texts(ledger, "Client_Name"), (std::vector<std::string>{"Amal", "Badr"}));
  SetCompanyOption("SameAcc4Clients", false);
}

}  // namespace
}  // namespace quenda
