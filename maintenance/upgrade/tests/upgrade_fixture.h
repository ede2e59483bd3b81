// Connections to cloned template databases and a folder of packaged files for the upgrade
// tests.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/db/connection.h"
#include "core/db/script.h"
#include "core/db/tests/db_fixture.h"
#include "core/files/script_file.h"
#include "maintenance/schema/schema_files.h"
#include "maintenance/upgrade/testing/template_db.h"

namespace quenda::test {

inline std::unique_ptr<Tconnection> ConnectTo(const std::string& database) {
  return std::make_unique<Tconnection>(TestSettings(database));
}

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

}  // namespace quenda::test
