// What a login gives the layout storage: a layout saved under one session of a user is read back
// under another session of the same user, and not under another user.
#include <gtest/gtest.h>

#include "common/hash.h"
#include "grid/save/save_session.h"
#include "grid/save/tests/save_fixture.h"
#include "session/base/tests/session_fixture.h"
#include "session/base/user.h"

namespace quenda::test {
namespace {

class SaveSessionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterGridSaveSessionPart();
    company_ = new std::string(CompanySchemaDatabase("savesession"));
    master_ = new std::string(MasterSchemaDatabase("savesession_m"));
    RawSql(*company_).Exec(
        "insert into user_permissions (User_Permissions_ID,Name,User_Name,Password,Permision,Is_Active) values "
        "(2,'Sara','sara','" + Md5HexUpper("pw2") + "','1111','Y'), (3,'Omar','omar','" + Md5HexUpper("pw3") +
        "','1111','Y')");
  }
  static void TearDownTestSuite() {
    UnbindGridStorage();
    delete company_;
    delete master_;
  }
  static std::unique_ptr<Tu_session> LogIn(const std::string& user, const std::string& password) {
    auto session = NewSession(*company_, *master_);
    session->ConnectToAccountM();
    EXPECT_TRUE(session->OpenCompanyConnection());
    EXPECT_TRUE(session->authenticate(user, password, 0));
    return session;
  }
  static int SavedWidth() {
    TFormGrid g;
    g->AddCol("price", "Price", 100, dtFloat, false, false);
    TMarluxGridSaveEngine::Of(*g).LoadGrid();
    return g->ColByName("price")->Width();
  }
  static inline std::string* company_ = nullptr;
  static inline std::string* master_ = nullptr;
};

TEST_F(SaveSessionTest, ALayoutSavedInOneSessionIsReadInTheNextOneOfTheSameUser) {
  {
    auto session = LogIn("sara", "pw2");
    EXPECT_EQ(GridClassSaveOptions().UserID, 2);
    EXPECT_EQ(GridClassSaveOptions().ComputerName, session->UserPcName());
    TFormGrid g;
    g->AddCol("price", "Price", 100, dtFloat, false, false);
    g->ColByName("price")->SetWidth(177);
  }  // the grid saves itself as it goes, then the session ends
  EXPECT_EQ(RawSql(*company_).Scalar("select count(*) from TMarluxStringGrid_Options where UserID=2 and KeyName='GridApperance'"), "1");

  auto again = LogIn("sara", "pw2");
  EXPECT_EQ(SavedWidth(), 177);
  again.reset();
  auto other = LogIn("omar", "pw3");
  EXPECT_EQ(SavedWidth(), 100);
}

}  // namespace
}  // namespace quenda::test
