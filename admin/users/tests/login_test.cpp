/*
 * Checks logging in at two levels. Authenticate on the session's user returns a user id, writes
 * the branch back and raises a coded error on refusal; the session's own authenticate also loads
 * the user and the branch into the session. The tests expect the users that the fixture seeds, so
 * ids such as 2 for sara and 4 for huda must stay in step with it.
 */
#include <gtest/gtest.h>

#include "core/types/account_exception.h"
#include "helpers/branch/branch.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/users/tests/users_fixture.h"

namespace quenda {
namespace {

using test::ErrCodeOf;

class LoginTest : public test::UsersDbTest {
 protected:
  // Takes branch by value, so the number Authenticate writes back is lost here; a test that checks
  // it passes its own variable instead.
  int Login(const std::string& name, const std::string& pwd, int branch = 0, bool by_pwd = false) {
    return session_->user().Authenticate(name, pwd, "pc-1", branch, 0, by_pwd, true, true);
  }
  std::unique_ptr<Tu_session> session_ = NewSuiteSession();
};

TEST_F(LoginTest, AcceptsTheRightPasswordAndGivesTheBranch) {
  int branch = 2;
  EXPECT_EQ(session_->user().Authenticate("sara", "pw-sara", "pc-1", branch, 0, false, true, true), 2);
  EXPECT_EQ(branch, 2);
  branch = -1;  // no branch asked for: the routine gets null
  EXPECT_EQ(session_->user().Authenticate("sara", "pw-sara", "pc-1", branch, 0, false, true, true), 2);
  EXPECT_EQ(branch, 0);
  EXPECT_EQ(Login("", "pw-huda", 0, true), 4);  // by password alone
}

// Each case departs from a good login in one thing, so its code can come only from that. A name or
// password made of blanks counts as empty, and an unknown user gets the same 600 as a wrong
// password.
TEST_F(LoginTest, RefusalsRaiseTheirCodes) {
  struct Case {
    const char* name;
    std::string user, pwd;
    int branch;
    int code;
  } cases[] = {
      {"wrong password", "sara", "nope", 0, 600},
      {"unknown user", "nobody", "pw-sara", 0, 600},
      {"inactive user", "omar", "pw-omar", 0, 601},
      {"unknown branch", "sara", "pw-sara", 77, 607},
      {"empty name", "  ", "pw-sara", 0, 604},
      {"empty password", "sara", " ", 0, 605},
      // The stored digest copied out of the database is no password.
      {"stored digest", "sara", Digest("pw-sara"), 0, 600},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrCodeOf([&] { Login(c.user, c.pwd, c.branch); }), c.code) << c.name;
}

TEST_F(LoginTest, EmptyPasswordIsRefusedBeforeAnySql) {
  // This session names a database that does not exist, so getting 605 shows that the password is
  // checked before a query is tried.
  auto closed = test::NewSession("no_such_database_here", MasterDb());
  int branch = 0;
  EXPECT_EQ(ErrCodeOf([&] { closed->user().Authenticate("sara", "", "pc", branch, 0, false, true, true); }), 605);
}

TEST_F(LoginTest, SessionLoginLoadsUserAndBranchAndStartsANewCacheGeneration) {
  const std::string before = session_->SessionCachId();
  ASSERT_TRUE(session_->authenticate("sara", "pw-sara", 2));
  EXPECT_EQ(session_->user().UserID, 2);
  EXPECT_EQ(session_->user().per_level, 1);
  ASSERT_NE(session_->Branch(), nullptr);
  EXPECT_EQ(session_->Branch()->br_id, 2);
  const std::string first = session_->SessionCachId();
  EXPECT_NE(first, before);
  ASSERT_TRUE(session_->authenticate("admin", "root", 0));
  EXPECT_TRUE(session_->user().IsAdmin());
  EXPECT_NE(session_->SessionCachId(), first);
}

TEST_F(LoginTest, RefusedSessionLoginKeepsTheLoggedInUser) {
  ASSERT_TRUE(session_->authenticate("sara", "pw-sara", 0));
  // The refusal arrives as an exception, not as a false result, and the user object must still
  // hold what the first login loaded.
  EXPECT_EQ(ErrCodeOf([&] { session_->authenticate("sara", "bad", 0); }), 600);
  EXPECT_EQ(session_->user().UserID, 2);
}

}  // namespace
}  // namespace quenda
