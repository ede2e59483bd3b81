// Companies on cloned template databases, sessions connected to them, and the folders that
// backups and safety copies go to, for the tests of backups and company operations.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "admin/extensions/tests/extensions_fixture.h"
#include "helpers/company/company.h"
#include "maintenance/upgrade/session_hooks.h"
#include "maintenance/upgrade/tests/upgrade_fixture.h"
#include "session/base/ini_option.h"
#include "session/base/session.h"
#include "session/base/tests/session_fixture.h"

namespace quenda::test {

// The synchronisation guards that a restore takes are machine-wide names: a test program keeps
// its own in a folder of its own, so that other test runs cannot hold them.
inline void KeepSyncGuardsApart() {
  static const std::string guards = [] {
    std::string d = "/tmp/quenda-guards.XXXXXX";
    return std::string(mkdtemp(d.data()));
  }();
  ::setenv("XDG_RUNTIME_DIR", guards.c_str(), 1);
}

class CompanyDbTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterCompanySessionPart();
    files_ = new FilesDir();
    WritePackagedFiles(files_->Path());
    RegisterSessionUpgrades();
    data_ = new FilesDir();
    ::setenv("QUENDA_COMMON_APPDATA", data_->Path().c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete files_;
    delete data_;
  }
  void SetUp() override {
    master_ = MasterDatabase();
    // The broker is shared by every test program, and a synchronisation program is known there by
    // its company's id: this program's companies take ids no other one gives.
    RawSql(master_).Exec("alter table company auto_increment = " +
                         std::to_string(100'000 + (::getpid() % 20'000) * 1'000));
    session_ = NewCompanySession();
  }
  // A restore asks the server service whether a synchronisation program runs elsewhere: the
  // session asks the test broker's.
  void AskTheTestServerService() {
    ExtensionSettings().ServerService = TestServiceSettings();
    session_->ini_option().SetServerService(ExtensionSettings().ServerService.broker_host);
  }
  // A session without a company yet, whose settings name the packaged files of the tests.
  std::unique_ptr<Tu_session> NewCompanySession() {
    auto session = NewSession("", master_);
    session->ini_option().SetApplicationFilesDir(files_->Path());
    return session;
  }
  void TearDown() override {
    session_.reset();
    for (const std::string& db : made_) test::DropDatabaseWhole(db);
  }

  // A company row for `database`; answers its id.
  int AddCompany(const std::string& name, const std::string& database) {
    DC_company c(session_->MConnection(), *session_);
    c.Comp_Name = name;
    c.Comp_DataBase = database;
    c.comp_type = DC_company::CompanyTypeText(6);
    EXPECT_TRUE(c.SaveData());
    return c.Comp_Id;
  }
  std::string Scalar(const std::string& db, const std::string& sql) { return RawSql(db).Scalar(sql); }
  static bool DatabaseExists(const std::string& db) {
    return !RawSql().Query("show databases like '" + db + "'").empty();
  }
  static std::string DataPath() { return data_->Path(); }
  static std::string FilesPath() { return files_->Path(); }

  static inline FilesDir* files_ = nullptr;
  static inline FilesDir* data_ = nullptr;
  std::string master_;
  std::unique_ptr<Tu_session> session_;
  std::vector<std::string> made_;  // databases made by the code under test, not scratch ones
};

}  // namespace quenda::test
