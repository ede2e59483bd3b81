#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>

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

// A listening socket on `address`:`port` that takes connections and never says a word, as a
// server that hangs does; closing it ends what waits on it.
class SilentServer {
 public:
  SilentServer(const char* address, unsigned port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, address, &at.sin_addr);
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    listening_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0 && ::listen(fd_, 8) == 0;
  }
  ~SilentServer() { ::close(fd_); }
  bool Listening() const { return listening_; }

 private:
  int fd_;
  bool listening_ = false;
};

// A lock is asked for as a record opens: a server that takes the connection and never answers
// refuses it within seconds ("cannot connect to server"), not when the network gives up.
TEST_F(EditingListTest, AServerThatNeverAnswersRefusesTheLockWithinSeconds) {
  auto sara = LoggedIn("sara", "pw-sara");
  auto silent = std::make_unique<SilentServer>("127.0.0.2", sara->PortDB());
  ASSERT_TRUE(silent->Listening());
  sara->SetServerDB("127.0.0.2");
  int object = 0;
  auto asked = std::async(std::launch::async, [&] {
    return ErrCodeOf([&] { sara->EditingList()->Add(39, "uuid-silent", &object); });
  });
  const bool answered = asked.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  silent.reset();  // ends a wait that did not end
  EXPECT_TRUE(answered) << "the lock waited on a server that never answers";
  EXPECT_EQ(asked.get(), 1403);
}

}  // namespace
}  // namespace quenda
