// The helpers as parts of a session: they read the session's user, branch and options as they
// are at each call, and work on its company connection.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "helpers/accounts/acc_functions.h"
#include "helpers/accounts/acc_session.h"
#include "core/types/account_exception.h"
#include "helpers/branch/branch.h"
#include "helpers/company/company.h"
#include "helpers/functions/session_binding.h"
#include "helpers/functions/tests/company_db.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"

namespace quenda {
namespace {

// The suite shares one database, but each test opens a new session on it, so changes to the user,
// branch, company or options end with the test.
class SessionParts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The parts are registered once for the suite, before SetUp builds the first session, since
    // the tests fetch them from the session.
    RegisterBranchSessionPart();
    RegisterCompanySessionPart();
    RegisterFunctionsSessionPart();
    RegisterAccFunctionsSessionPart();
    db_ = new std::string(test::CreateCompanyDb());
    // One posted voucher with a single line of 12.5 in currency 1; the ledger call in the options
    // test sums exactly this line.
    test::RawSql(*db_).Exec(
        "insert into acc_bonds (Bn_Id,bn_isposted) values (1,'Y');"
        "insert into acc_account (Acc_Id,acc_domain) values (1,'1');"
        "insert into acc_moneymoves (MM_Bn_Id,MM_Acc_Id,MM_Val,cur_id,cur_equal) values (1,1,12.5,1,1)");
  }
  static void TearDownTestSuite() {
    delete db_;
    db_ = nullptr;
  }
  void SetUp() override {
    SessionSettings settings;
    settings.server = test::TestSettings();
    // The test database stands in for both the company and the master database.
    settings.company_database = *db_;
    settings.master_database = *db_;
    session_ = std::make_unique<Tu_session>(settings);
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // connection.
    ASSERT_TRUE(session_->OpenCompanyConnection());
  }

  static std::string* db_;
  std::unique_ptr<Tu_session> session_;
};
std::string* SessionParts::db_ = nullptr;

TEST_F(SessionParts, ConditionsFollowTheUserAndBranchOfTheMoment) {
  TBc_Functions* fn = session_->Functions();
  ASSERT_NE(fn, nullptr);
  // The user is held by reference, so the assignments below reach the session, and fn follows them
  // without being fetched again.
  TBC_user& user = session_->user();
  user.UserID = 5;
  user.per_level = 1;
  // The entry x is no number and is left out, so the condition lists 100 and 101 only. The quotes
  // around the document types below are likewise stripped.
  user.Perm_AccCard = "100,x,101";
  user.UserTypePer.UserBillPer = "\"3\",\"4\"";
  EXPECT_EQ(fn->AddGeneralAccCondtions(nullptr, false),
            "AND acc_account.per_level <= 1\n\r and  (acc_account.Acc_Id in (100,101) or (acc_account.Acc_Type=1)) ");
  EXPECT_EQ(fn->AddBranshBill(nullptr), "and  bill_type.BType_ID in(3,4)");

  TBC_branch& branch = *session_->Branch();
  branch.br_id = 2;
  branch.br_subbr = "(2,5)";
  branch.br_bills = "\"3\"";
  user.per_level = 2;
  // Branch 2 brings its list (2,5), and accounts with branch 0, which belong to no branch, stay
  // visible beside it.
  EXPECT_EQ(fn->AddGeneralAccCondtions(nullptr, false, false), "and ((acc_account.acc_brid in (2,5)) or (acc_account.acc_brid=0))");
  // The limits of branch and user are two conditions joined by and, so a type must be in both
  // lists: here only 3.
  EXPECT_EQ(fn->AddBranshBill(nullptr), "and  bill_type.BType_ID in(3)\n\r and  bill_type.BType_ID in(3,4)");

  // The administrator has no document-type limits.
  user.UserID = 1;
  EXPECT_EQ(fn->AddBranshBill(nullptr), "and  bill_type.BType_ID in(3)");
}

TEST_F(SessionParts, NoCardsAreWrittenInAReportDatabase) {
  TBc_Functions* fn = session_->Functions();
  // The call first succeeds in the ordinary company, so the later refusal can only come from
  // comp_RepDb.
  EXPECT_TRUE(fn->CheckInUpCard(3));
  ASSERT_NE(session_->company(), nullptr);
  session_->company()->comp_RepDb = true;
  // The exception is caught by hand because its code is checked too; ADD_FAILURE is reached only
  // if nothing was thrown.
  try {
    fn->CheckInUpCard(3);
    ADD_FAILURE();
  } catch (const EAccountException& e) {
    EXPECT_EQ(e.ErrCode(), 1407);
  }
}

TEST_F(SessionParts, OptionsAndConnectionOfTheSession) {
  TBc_AccFunctions* acc = session_->AccFunctions();
  ASSERT_NE(acc, nullptr);
  // The option is set after acc was fetched, which shows that it is read at the call and not
  // copied when the part is made.
  session_->Options().CurId = 4;
  EXPECT_EQ(acc->GetBasicCurrencyId(), 4);
  session_->Options().PointExpiration = 10;
  EXPECT_EQ(acc->AddGeneralClientPointsCondtions(nullptr),
            " and (client_points.cp_date>=DATE_ADD(curdate(), INTERVAL -10 DAY) )");
  TeacherBookParams p;
  p.Acc_ID = 1;
  p.Pr_equal = 1;
  EXPECT_DOUBLE_EQ(acc->Teacher_BookF(p), 12.5);
}

TEST_F(SessionParts, EditsAreRefusedOnceTheAllowedHoursHavePassed) {
  TBc_AccFunctions* acc = session_->AccFunctions();
  TBC_Options& o = session_->Options();
  o.User_RestrictTransActionsHoursPeriod = 2;
  // The times are counted back from the server's clock, so a difference to the clock of the test
  // machine does not matter.
  const TDateTime now = session_->Connection().NowServer();
  // Date values count in days, so three hours are 3/24 = 0.125. With a limit of 2 hours one time
  // lies beyond it and the other within.
  const TDateTime three_hours_ago(now.Value() - 3.0 / 24), one_hour_ago(now.Value() - 1.0 / 24);
  const TDateTime day = TDateTime::FromDate(2026, 5, 1);
  // Folds the three outcomes into one number: 0 for allowed, -1 for a plain false, and otherwise
  // the code of the exception.
  const auto code = [&](TDateTime created, OPerationMode mode) {
    try {
      return acc->CheckEditPermissionByPeriod(created, mode, day) ? 0 : -1;
    } catch (const EAccountException& e) {
      EXPECT_EQ(e.Message(), "[term 4679]");
      return e.ErrCode();
    }
  };
  EXPECT_EQ(code(three_hours_ago, Myedit), 0);  // the option is off
  o.User_RestrictTransActions = true;
  EXPECT_EQ(code(three_hours_ago, Myedit), 1403);
  EXPECT_EQ(code(three_hours_ago, MyDel), 1403);
  // The hours limit concerns changing and deleting; an insert passes even with an old creation
  // time.
  EXPECT_EQ(code(three_hours_ago, MyInsert), 0);
  EXPECT_EQ(code(one_hour_ago, MyDel), 0);

  // Called directly and not through the lambda, which takes the time by value and would hide that
  // the argument is filled in.
  TDateTime empty;
  EXPECT_TRUE(acc->CheckEditPermissionByPeriod(empty, Myedit, day));
  EXPECT_NEAR(empty.Value(), now.Value(), 1.0 / 24);  // an empty creation time became the server's

  // The document's date equals the lock date and so does not lie after it. The answer is then
  // false without an exception, for inserts as well.
  o.AccFileLockDate = day;  // then the document's date must lie after the lock date
  EXPECT_EQ(code(one_hour_ago, Myedit), -1);
  EXPECT_EQ(code(one_hour_ago, MyInsert), -1);
}

}  // namespace
}  // namespace quenda
