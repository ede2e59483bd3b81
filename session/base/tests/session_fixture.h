// Scratch company and master databases with the base schemas, and sessions on them, for the
// tests of the session and of the libraries that hang on it.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "testsupport/err_code.h"
#include "core/db/connection.h"
#include "core/types/account_exception.h"
#include "maintenance/schema/schema_files.h"
#include "maintenance/upgrade/testing/template_db.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "core/db/tests/db_fixture.h"

namespace quenda::test {

inline ConnectionSettings ServerSettings() {
  // Connections made by host and port (a new company database's restore) use this account.
  SetAdministratorAccount({RequireDb().user, RequireDb().password});
  return TestSettings();
}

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
inline std::string MasterSchemaDatabase(const std::string& tag = "master") {
  return SchemaDatabase(tag, {kMasterBaseSchema});
}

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

}  // namespace quenda::test
