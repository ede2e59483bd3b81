// Scratch company and master databases with the base schemas, and sessions on them, for the
// tests of the session and of the libraries that hang on it.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "common/ini_file.h"
#include "common/secret_box.h"
#include "testsupport/err_code.h"
#include "core/db/connection.h"
#include "core/db/my_connection.h"
#include "core/service/entity_client.h"
#include "core/types/account_exception.h"
#include "maintenance/schema/schema_files.h"
#include "maintenance/upgrade/testing/template_db.h"
#include "testsupport/scratch_db.h"
#include "session/base/ini_option.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "core/db/tests/db_fixture.h"

namespace quenda::test {

// Another workstation that holds the rows a locking read takes until `waiter`, which gives up a
// lock wait after one second, has lost one wait on them: a document that `waiter` saves meanwhile
// loses its first try and wins its second. The release follows the waiter's own lock wait, not
// the clock, so a loaded machine cannot let the first try win or the second lose. Once destroyed
// it has let go, and `waiter` waits as long as before.
class TBriefRowLock {
 public:
  TBriefRowLock(const std::string& database, const std::string& locking_read, Tconnection& waiter)
      : holder_(database), waiter_(waiter) {
    holder_.Exec("start transaction; " + locking_read);
    waiter_.execute_script("set session innodb_lock_wait_timeout=1");
    // What the waiter runs and for how long (a lock wait shows as a statement that runs on).
    const std::string running = "select concat(command, ' ', time_ms, ' ', ifnull(info, '')) from "
                                "information_schema.processlist where id=" +
                                std::to_string(waiter_.get_my_connection()->ServerThreadId());
    release_ = std::jthread([this, running](std::stop_token stop) {
      RawSql watch;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      // The first try has given up once a statement that ran for most of the wait ends or starts
      // over (the second try runs the same statement again).
      double ran = 0;  // how long the statement seen last had run
      std::string statement;
      while (!stop.stop_requested() && std::chrono::steady_clock::now() < deadline) {
        std::istringstream row(watch.Scalar(running));
        std::string command, text;
        double ms = 0;
        row >> command >> ms;
        std::getline(row, text);
        const bool same = command == "Query" && text == statement && ms >= ran;
        if (ran >= 800 && !same) break;
        ran = command == "Query" ? ms : 0;
        statement = text;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      holder_.Exec("rollback");
    });
  }
  ~TBriefRowLock() {
    // A test that failed before its save would leave the watch waiting until its deadline.
    release_.request_stop();
    release_.join();
    try {
      waiter_.execute_script("set session innodb_lock_wait_timeout=default");
    } catch (const std::exception&) {
    }
  }
  TBriefRowLock(const TBriefRowLock&) = delete;
  TBriefRowLock& operator=(const TBriefRowLock&) = delete;

 private:
  RawSql holder_;
  Tconnection& waiter_;
  std::jthread release_;
};

// A settings folder of this test program, removed at its end, so that sessions never touch the
// computer's shared settings file.
inline const std::string& TestSettingsFolder() {
  struct Folder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("quenda-settings-" + std::to_string(getpid()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  static const std::string text = folder.path.string() + "/";
  return text;
}

inline ConnectionSettings ServerSettings() {
  // Connections made by host and port (a new company database's restore) use the account the
  // sessions' settings file names, as in an installation.
  static const bool written = [] {
    const std::string ini = TestSettingsFolder() + "config.ini";
    TIni_option::SaveVal("Account", "AdminUser", RequireDb().user, ini);
    TIni_option::SaveVal("Account", "AdminPassword",
                         SecretBox(TestSettingsFolder() + "config.key").Protect(RequireDb().password), ini);
    return true;
  }();
  (void)written;
  SetAdministratorAccount(TIni_option::ReadAdministratorAccount(TestSettingsFolder() + "config.ini"));
  return TestSettings();
}

// Drops a database the program's way (its triggers first, a leftover trigger file's copy cleared):
// for databases a test made with triggers, whose plain drop the server can fail.
inline void DropDatabaseWhole(const std::string& name) { Tconnection(ServerSettings()).DropDatabase(name); }

// Runs the schema files on a new scratch database and answers its name.
inline std::string SchemaDatabase(const std::string& tag, std::initializer_list<std::string_view> files) {
  const std::string db = ScratchDatabase(tag);
  ConnectionSettings s = ServerSettings();
  s.database = db;
  Tconnection c(s);
  for (std::string_view f : files) c.execute_script(SchemaFileText(f));
  return db;
}

// A company database as the product makes one: a clone of the upgraded template.
inline std::string CompanySchemaDatabase(const std::string& tag = "company") { return CompanyDatabase(tag); }
// A master database as the program's master creation makes one: the base schema and the
// record-lock account, which the sessions' locks log in as.
inline std::string MasterSchemaDatabase(const std::string& tag = "master") {
  const std::string db = SchemaDatabase(tag, {kMasterBaseSchema});
  Tconnection admin(ServerSettings());
  TQuendaEntityMethodsClient::PrepareMaster(admin, db, TServerServiceSettings().entity_account);
  return db;
}


// A session whose company connection is on `company_db` and master connection on `master_db`.
inline std::unique_ptr<Tu_session> NewSession(const std::string& company_db, const std::string& master_db) {
  SessionSettings s;
  s.server = ServerSettings();
  s.company_database = company_db;
  s.master_database = master_db;
  s.settings_folder = TestSettingsFolder();
  return std::make_unique<Tu_session>(s);
}


// A test suite with one company and one master database of its own, made once per suite.
class SessionDbTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CompanyDb() = CompanySchemaDatabase();
    MasterDb() = MasterSchemaDatabase();
  }
  static std::string& CompanyDb() {
    static std::string name;
    return name;
  }
  static std::string& MasterDb() {
    static std::string name;
    return name;
  }
  std::unique_ptr<Tu_session> NewSuiteSession() { return NewSession(CompanyDb(), MasterDb()); }
  // Another workstation: a session of its own on the suite's company, its user 1.
  std::unique_ptr<Tu_session> NewStation() {
    auto s = NewSuiteSession();
    EXPECT_TRUE(s->OpenCompanyConnection());
    s->user().UserID = 1;
    return s;
  }
};

// Each test has a settings folder of its own and sessions of a chosen host program on it.
class SettingsFileTest : public SessionDbTest {
 protected:
  void SetUp() override {
    folder_ = TestSettingsFolder() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void WriteFile(const std::string& text) { std::ofstream(folder_ + "config.ini") << "[Account]\n" << text; }
  std::string FileValue(const std::string& key) {
    return IniFile(folder_ + "config.ini").ReadString("Account", key, "<none>");
  }
  // A session on the test server, or (`own_connections`) one that takes its server from the file.
  std::unique_ptr<Tu_session> Session(int host_program = 0, bool own_connections = false) {
    SessionSettings s = Settings(host_program);
    if (!own_connections) s.server = ServerSettings();
    return std::make_unique<Tu_session>(s);
  }
  // The settings of a session on this test's folder and the suite's databases, with no server.
  SessionSettings Settings(int host_program = 0) {
    SessionSettings s;
    s.company_database = CompanyDb();
    s.master_database = MasterDb();
    s.settings_folder = folder_;
    s.HostProgramId = host_program;
    return s;
  }
  std::string folder_;
};

}  // namespace quenda::test
