#include <gtest/gtest.h>

#include <filesystem>

#include "core/db/connection.h"
#include "core/service/service_settings.h"
#include "session/base/ini_option.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "admin/users/editing_list.h"
#include "admin/users/tests/users_fixture.h"
#include "testsupport/services.h"

namespace quenda {
namespace {

using test::ErrCodeOf;

class EditingListTest : public test::UsersDbTest {
 protected:
  static void SetUpTestSuite() {
    UsersDbTest::SetUpTestSuite();
    TEditingList::SetWaiterNameReader([](Tu_session&, int id) { return "waiter " + std::to_string(id); });
  }
  std::unique_ptr<Tu_session> LoggedIn(const std::string& user, const std::string& pwd) {
    auto s = NewSuiteSession();
    EXPECT_TRUE(s->authenticate(user, pwd, 0));
    return s;
  }
};

TEST_F(EditingListTest, SecondSessionIsRefusedWithTheHolderUntilReleased) {
  auto sara = LoggedIn("sara", "pw-sara");
  auto admin = LoggedIn("admin", "root");
  TEditingList& mine = *sara->EditingList();
  TEditingList& theirs = *admin->EditingList();
  int bill = 0, other = 0;
  EXPECT_TRUE(mine.Add(39, "uuid-b1", &bill, 5));
  EXPECT_TRUE(mine.Add(39, "uuid-b1", &bill, 5));  // the holder may register again
  try {
    theirs.Add(39, "uuid-b1", &other);
    ADD_FAILURE() << "a held record was registered twice";
  } catch (const EAccountException& e) {
    EXPECT_EQ(e.ErrCode(), 1403);
    EXPECT_NE(e.Message().find("Sara / waiter 5"), std::string::npos) << e.Message();
  }
  EXPECT_TRUE(theirs.Add(34, "uuid-b1", &other));  // another record type
  mine.Delete(39, &bill);
  EXPECT_TRUE(theirs.Add(39, "uuid-b1", &other));
  theirs.Delete(39, std::string("uuid-b1"));
  theirs.Delete(34, std::string("uuid-b1"));
}

TEST_F(EditingListTest, UnsavedRecordsAndDisabledListsAreNotLocked) {
  auto sara = LoggedIn("sara", "pw-sara");
  int object = 0;
  EXPECT_FALSE(sara->EditingList()->Add(39, "", &object));
  EXPECT_FALSE(sara->EditingList()->Add(39, "getnewuuid", &object));
  auto admin = LoggedIn("admin", "root");
  ASSERT_TRUE(admin->EditingList()->Add(48, "table-1", &object));
  sara->Options().DisableEditlist = true;
  EXPECT_TRUE(sara->EditingList()->Add(48, "table-1", &object));
  sara->Options().DisableEditlist = false;
  admin->EditingList()->DeleteUserList(0);
  EXPECT_TRUE(sara->EditingList()->Add(48, "table-1", &object));
}

// The locks log in with the password of the session's settings file: with a wrong one the
// service cannot be reached, locks are refused and releases do nothing; once the session has
// the installation's password the next lock rebuilds the connection.
TEST_F(EditingListTest, TheLocksLogInWithTheSettingsFilesPassword) {
  const std::string folder = test::TestSettingsFolder() + "installation/";
  std::filesystem::create_directories(folder);
  SessionSettings settings;
  settings.server = test::ServerSettings();
  settings.company_database = CompanyDb();
  settings.master_database = MasterDb();
  settings.settings_folder = folder;
  Tu_session(settings).ini_option().SetServicePassword("EntityPassword", "not the installation's");

  Tu_session installed(settings);
  ASSERT_TRUE(installed.authenticate("sara", "pw-sara", 0));
  int object = 0;
  try {
    installed.EditingList()->Add(39, "uuid-ini", &object);
    ADD_FAILURE() << "registered without a service";
  } catch (const EAccountException& e) {
    EXPECT_EQ(e.ErrCode(), 1403);
    EXPECT_EQ(e.Message(), "cannot connect to server");
  }
  EXPECT_NO_THROW(installed.EditingList()->Delete(39, &object));
  EXPECT_NO_THROW(installed.EditingList()->DeleteUserList(0));

  auto plain = LoggedIn("admin", "root");  // the shared test folder names no password
  EXPECT_TRUE(plain->EditingList()->Add(39, "uuid-ini", &object));
  plain->EditingList()->Delete(39, &object);
  installed.ini_option().SetServicePassword("EntityPassword", TServerServiceSettings().entity_account.password);
  EXPECT_TRUE(installed.EditingList()->Add(39, "uuid-ini", &object));
  installed.EditingList()->Delete(39, &object);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quenda
