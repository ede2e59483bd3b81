// Connections to cloned template databases and a folder of packaged files for the upgrade
// tests.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/db/connection.h"
#include "core/db/script.h"
#include "core/db/tests/db_fixture.h"
#include "core/db/my_connection.h"
#include "core/files/script_file.h"
#include "maintenance/schema/schema_files.h"
#include "maintenance/upgrade/account_update.h"
#include "maintenance/upgrade/testing/company_session.h"
#include "maintenance/upgrade/testing/template_db.h"

namespace quenda::test {

// A new scratch database holding only the base schema of `file` (no upgrade yet).
inline std::string BaseDatabase(std::string_view file, const std::string& tag) {
  std::string name = ScratchDatabase(tag);
  RawSql sql(name);
  for (const std::string& statement : SplitSqlScript(SchemaFileText(file))) sql.Exec(statement);
  return name;
}

// An empty folder of its own for packaged files, removed with the object; its path ends with
// the separator, as the application files folder does.
class FilesDir {
 public:
  FilesDir() {
    path_ = std::filesystem::temp_directory_path() /
            ("quenda_upgrade_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    std::filesystem::create_directories(path_);
  }
  ~FilesDir() { std::filesystem::remove_all(path_); }
  std::string Path() const { return path_.string() + "/"; }
  void Write(const std::string& file, const std::string& name, int version, const std::string& script) const {
    SaveScriptFile(Path() + file, name, version, script);
  }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

// Points the shared program-data folder (that of the business settings file) at an empty
// folder of its own while the object lives, and back afterwards.
class SharedDataFolder {
 public:
  explicit SharedDataFolder(const std::string& tag)
      : path_(std::filesystem::temp_directory_path() / ("quenda_" + tag + "_" + std::to_string(::getpid()))) {
    if (const char* was = std::getenv(kVariable)) before_ = was;
    ::setenv(kVariable, path_.c_str(), 1);
  }
  ~SharedDataFolder() {
    std::filesystem::remove_all(path_);
    if (before_) ::setenv(kVariable, before_->c_str(), 1);
    else ::unsetenv(kVariable);
  }
  SharedDataFolder(const SharedDataFolder&) = delete;
  SharedDataFolder& operator=(const SharedDataFolder&) = delete;

 private:
  static constexpr const char* kVariable = "QUENDA_COMMON_APPDATA";
  std::filesystem::path path_;
  std::optional<std::string> before_;
};

// Runs the routine registered under `id` in `steps` on `connection`, as the engine would
// (without recording it); raises when no step has that id.
inline void RunStep(const std::vector<TDC_Account_update::Step>& steps, int id, Tconnection& connection) {
  RunUpgradeStep(steps, id, connection);
}

// Collects the server errors that a connection swallows or raises while the object lives, so
// that a test can show a step's statements were all accepted.
class ServerErrors {
 public:
  explicit ServerErrors(Tconnection& connection) : my_(*connection.get_my_connection()) {
    my_.SetOnError([this](const EDatabaseError& e) { errors_.push_back(e.what()); });
  }
  ~ServerErrors() { my_.SetOnError(nullptr); }
  const std::vector<std::string>& List() const { return errors_; }

 private:
  TMyConnection& my_;
  std::vector<std::string> errors_;
};

}  // namespace quenda::test
