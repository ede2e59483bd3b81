// The business layer's main road: start-up, a session on a company, a user's login, and the
// objects that every business class then reaches through the session.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "agent/common/hash.h"
#include "core/db/script.h"
#include "maintenance/backup/tests/company_db_fixture.h"
#include "maintenance/upgrade/testing/template_db.h"
#include "session/base/options.h"
#include "startup/business_startup.h"

namespace quenda::test {
namespace {

class LoginRoadTest : public CompanyDbTest {
 protected:
  static void SetUpTestSuite() {
    StartBusinessLayer();
    StartBusinessLayer();  // a second start changes nothing
    CompanyDbTest::SetUpTestSuite();
  }
};

TEST_F(LoginRoadTest, ALoginReachesEveryObjectOfTheSession) {
  session_->ConnectToAccountM();
  const std::string db = CompanyDatabase("shop");
  {
    std::ifstream in(QUENDA_LATER_STEPS_SQL);
    std::stringstream text;
    text << in.rdbuf();
    RawSql sql(db);
    for (const std::string& statement : SplitSqlScript(text.str())) sql.Exec(statement);
  }
  RawSql(db).Exec("update user_permissions set Password='" + Md5HexUpper("s3cret") + "' where User_Permissions_ID=1");
  const int id = AddCompany("Shop", db);

  ASSERT_TRUE(session_->ConnectToCompany(id));
  EXPECT_EQ(ErrCodeOf([&] { session_->authenticate("admin", "wrong", 0); }), 600);
  EXPECT_EQ(ErrCodeOf([&] { session_->authenticate("admin", Md5HexUpper("s3cret"), 0); }), 600);  // no password
  const std::string before = session_->SessionCachId();
  ASSERT_TRUE(session_->authenticate("admin", "s3cret", 0));

  EXPECT_EQ(session_->company()->Comp_DataBase, db);
  EXPECT_NE(session_->SessionCachId(), before);
  EXPECT_NE(session_->Branch(), nullptr);
  EXPECT_NE(session_->Functions(), nullptr);
  EXPECT_NE(session_->AccFunctions(), nullptr);
  EXPECT_NE(session_->StorFunctions(), nullptr);
  EXPECT_NE(session_->EditingList(), nullptr);
  EXPECT_NE(session_->Plugins(), nullptr);
  EXPECT_NE(session_->WebHooks(), nullptr);
  EXPECT_NE(session_->Ptp(), nullptr);
  EXPECT_NE(session_->Menu(), nullptr);
}

}  // namespace
}  // namespace quenda::test
