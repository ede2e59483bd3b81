// What reads the accounts' stored balances, over vouchers saved through the voucher object: the
// trial balance's posted-only default keeps the accounts that moved, the account lookup shows a
// parent's balance and offers only the leaves that never moved, and the dormant-account list
// tells an account that balanced from one that never moved.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "admin/extensions/register.h"
#include "catalogue/lookup/find.h"
#include "core/db/query.h"
#include "core/db/sql_thread.h"
#include "reports/accounts/tests/account_report_suite.h"
#include "vouchers/bc_bond.h"
#include "vouchers/money_moves.h"
#include "vouchers/tests/balance_check.h"
#include "vouchers/voucher_side.h"

namespace quenda {
namespace detail_stored_balances_test {

namespace bj = boost::json;

struct Line {
  int acc;
  double val;
};

// A posted general voucher of 2026 saved as documents save it.
void Voucher(Tu_session& s, int month, int day, std::initializer_list<Line> lines) {
  TBC_Bond b(s, true);
  b.SetBond_Type_ID(0);
  b.Bn_Date = TDateTime::FromDate(2026, month, day);
  for (const Line& l : lines)
    b.Acc_moneymovesList->Add(l.acc, l.val, 0, "", 0, b.Cur_Id, b.Cur_Equal, 0, "N", 0, b.Bn_Date, "", 0, 0, 0, true,
                              0, 0);
  b.SaveData(MyInsert, true, false, true, "getnewuuid", false, false, false, BEA_Default, true);
  ASSERT_GT(b.Bn_Id, 0);
}

class StoredBalanceSuite : public test::AccountReportSuite {
 protected:
  static void StartWith(const char* chart) {
    StartAccountSuite(chart);
    RegisterExtensionSessionParts();
    RegisterVoucherSide();
  }
  static void TearDownTestSuite() { TSQLThread::WaitForAll(); }
};

// An empty company but for its cash and sales accounts.
const char* kCashAndSales = R"(
delete from acc_account; delete from acc_bonds; delete from acc_moneymoves;
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,acc_domain,cur_id,per_level,acc_uuid) values
 (1,'11','Cash','1',1,0,uuid()),(2,'41','Sales','2',1,0,uuid());
)";

class OneVoucherCompany : public StoredBalanceSuite {
 protected:
  static void SetUpTestSuite() {
    StartWith(kCashAndSales);
    Voucher(*test::ReportSession(db_), 2, 10, {{1, 100}, {2, -100}});
  }
};

TEST_F(OneVoucherCompany, TrialBalanceWithItsDefaultsListsCashAndSales) {
  const bj::object res = Run(*Report(30, {}));
  EXPECT_EQ(Texts(res, "Acc_Code"), (std::vector<std::string>{"11", "41"}));
  EXPECT_EQ(Column(res, "Madean"), (std::vector<double>{100, 0}));
  EXPECT_EQ(Column(res, "Daen"), (std::vector<double>{0, 100}));
  EXPECT_EQ(Total(res, "totalmaden"), Money(100));
  EXPECT_EQ(Total(res, "totaldaen"), Money(100));
  EXPECT_EQ(test::BalanceDrift(session_->Connection()), "");
}

// Assets (1) over cash (2) and bank (3), sales (4), an account that never moved (5) and a
// deposit (6) that moved before February and came back to 0.
const char* kSmallTree = R"(
delete from acc_account; delete from acc_bonds; delete from acc_moneymoves;
insert into acc_account (Acc_Id,Acc_Code,Acc_Name,Acc_FatherAcc,acc_domain,Acc_Sons,Acc_Type,cur_id,per_level,acc_uuid) values
 (1,'1','Assets',0,'1',2,0,1,0,uuid()),(2,'11','Cash',1,'1.2',0,0,1,0,uuid()),(3,'12','Bank',1,'1.3',0,0,1,0,uuid()),
 (4,'4','Sales',0,'4',0,0,1,0,uuid()),(5,'5','Unused',0,'5',0,0,1,0,uuid()),(6,'6','Deposit',0,'6',0,0,1,0,uuid());
)";

class SmallTree : public StoredBalanceSuite {
 protected:
  static void SetUpTestSuite() {
    StartWith(kSmallTree);
    auto s = test::ReportSession(db_);
    Voucher(*s, 2, 3, {{2, 70}, {4, -70}});
    Voucher(*s, 2, 4, {{3, 30}, {4, -30}});
    Voucher(*s, 1, 10, {{6, 50}, {4, -50}});
    Voucher(*s, 1, 11, {{6, -50}, {4, 50}});
  }
  std::vector<std::string> Rows(int tag) {
    TBC_Find find(*session_, tag);
    find.find("");
    std::vector<std::string> rows;
    TQuery& q = *find.QFind;
    for (q.First(); !q.Eof(); q.Next())
      rows.push_back(q.FieldByName("Acc_Code").AsString() + " " + test::ShortNumber(q.FieldByName("accbalance").AsFloat()));
    return rows;
  }
};

TEST_F(SmallTree, AccountLookupShowsTheParentsBalanceAndOffersOnlyLeavesThatNeverMoved) {
  EXPECT_EQ(Rows(2), (std::vector<std::string>{"1 100", "5 0"}));
  EXPECT_EQ(test::StoredBalance(session_->Connection(), 4), "50 -150 -100");
  EXPECT_EQ(test::BalanceDrift(session_->Connection()), "");
}

// Neither moved in February: the deposit balanced after moving, the unused account never moved.
TEST_F(SmallTree, DormantAccountsTellABalancedAccountFromOneThatNeverMoved) {
  const bj::object all = Run(*Report(711, {{"frm_period", 9}}));
  EXPECT_EQ(Texts(all, "acc_code"), (std::vector<std::string>{"5", "6"}));
  EXPECT_EQ(Column(all, "acc_madean"), (std::vector<double>{0, 50}));
  EXPECT_EQ(Column(all, "acc_daen"), (std::vector<double>{0, -50}));
  EXPECT_EQ(Texts(Run(*Report(711, {{"frm_period", 9}, {"Ch_HideEmptyAccs", true}})), "acc_code"),
            (std::vector<std::string>{"6"}));
  EXPECT_TRUE(Texts(Run(*Report(711, {{"frm_period", 9}, {"Ch_HideBalancedAccs", true}})), "acc_code").empty());
}

}  // namespace detail_stored_balances_test
}  // namespace quenda
