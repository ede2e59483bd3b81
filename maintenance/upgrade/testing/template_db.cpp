#include "maintenance/upgrade/testing/template_db.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "core/db/connection.h"
#include "core/db/script.h"
#include "core/db/tests/db_fixture.h"
#include "core/files/script_file.h"
#include "maintenance/schema/schema_files.h"
#include "maintenance/upgrade/account_m_update.h"
#include "maintenance/upgrade/account_update.h"
#include "testsupport/scratch_db.h"

namespace quenda::test {

namespace {

std::string Quoted(const std::string& name) { return "`" + name + "`"; }

// What the company upgrade steps not yet registered would add.
constexpr std::string_view kLaterSteps = "tests/later_steps.sql";

std::string RegistryIds() {
  std::string ids;
  for (const auto& step : TDC_Account_update::Registry()) ids += std::to_string(step.Id) + ",";
  for (const auto& step : TDC_Account_m_update::Registry()) ids += std::to_string(step.Id) + ",";
  return ids;
}

// Template names change with the schema sources and the registries, so a server that outlives
// an edit gets a fresh template instead of a stale one.
std::string TemplateName(const std::string& kind) {
  std::string sources = SchemaFileText(kCompanyBaseSchema) + SchemaFileText(kLaterSteps) +
                        SchemaFileText(kMasterBaseSchema) + SchemaFileText(kCompanyRoutines) + RegistryIds();
  return "tpl_" + kind + "_" + std::to_string(std::hash<std::string>{}(sources) % 1000000007ULL);
}

// A folder of packaged files for one build, removed afterwards.
class PackagedFolder {
 public:
  PackagedFolder()
      : path_(std::filesystem::temp_directory_path() / ("quenda_tpl_files_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
    WritePackagedFiles(Path());
  }
  ~PackagedFolder() { std::filesystem::remove_all(path_); }
  std::string Path() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

void BuildCompany(const std::string& name) {
  RawSql db(name);
  for (std::string_view file : {kCompanyBaseSchema, kLaterSteps})
    for (const std::string& statement : SplitSqlScript(SchemaFileText(file))) db.Exec(statement);
  PackagedFolder files;
  Tconnection connection(TestSettings(name));
  UpgradeEnvironment environment;
  environment.ApplicationFilesDir = files.Path();
  TDC_Account_update(connection, "template", environment).UpdateProject_Account(true);
}

void BuildMaster(const std::string& name) {
  RawSql db(name);
  for (const std::string& statement : SplitSqlScript(SchemaFileText(kMasterBaseSchema))) db.Exec(statement);
  PackagedFolder files;
  Tconnection connection(TestSettings(name));
  TDC_Account_m_update(connection).UpdateProject_Account_m(files.Path());
}

// Builds the template unless it is there already; a marker table written last tells a
// finished template from one whose builder died half way.
std::string EnsureTemplate(const std::string& kind, const std::function<void(const std::string&)>& build) {
  std::string name = TemplateName(kind);
  RawSql sql;
  std::string lock = "'quenda_" + name + "'";
  sql.Exec("DO GET_LOCK(" + lock + ", 300)");
  try {
    bool ready = sql.Scalar("select count(*) from information_schema.tables where table_schema='" + name +
                            "' and table_name='zz_template_ready'") == "1";
    if (!ready) {
      sql.Exec("DROP DATABASE IF EXISTS " + Quoted(name) + "; CREATE DATABASE " + Quoted(name) +
               " CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci");
      build(name);
      sql.Exec("CREATE TABLE " + Quoted(name) + ".zz_template_ready (id int) ENGINE=InnoDB");
    }
  } catch (...) {
    sql.Exec("DO RELEASE_LOCK(" + lock + ")");
    throw;
  }
  sql.Exec("DO RELEASE_LOCK(" + lock + ")");
  return name;
}

std::vector<std::string> Column(RawSql& sql, const std::string& query) {
  std::vector<std::string> out;
  for (const Row& row : sql.Query(query)) out.push_back(row.at(0).value_or(""));
  return out;
}

std::string CloneOf(const std::string& from, const std::string& tag) {
  std::string to = ScratchDatabase(tag);
  CloneDatabase(from, to);
  return to;
}

}  // namespace

void WritePackagedFiles(const std::string& dir) {
  SaveScriptFile(dir + "accspro.dll", "Acc_StoredProcedures", 1, SchemaFileText(kCompanyRoutines));
  SaveScriptFile(dir + "Perm.dll", "Acc_UserPermissions", 1, "");
  SaveScriptFile(dir + "HtmlTemplate.dll", "Acc_HtmlTemplateFile", 1, "");
  SaveScriptFile(dir + "DashBoardTemplate.dll", "Acc_DashBoardTemplateFile", 1, "");
}

std::string CompanyTemplate() { return EnsureTemplate("company", BuildCompany); }

std::string MasterTemplate() { return EnsureTemplate("master", BuildMaster); }

std::string CompanyDatabase(const std::string& tag) { return CloneOf(CompanyTemplate(), tag); }

std::string MasterDatabase(const std::string& tag) { return CloneOf(MasterTemplate(), tag); }

void CloneDatabase(const std::string& from, const std::string& to) {
  RawSql sql;
  std::string tables_sql;
  for (const std::string& t :
       Column(sql, "select table_name from information_schema.tables where table_type='BASE TABLE' "
                   "and table_name<>'zz_template_ready' and table_schema='" + from + "'")) {
    tables_sql += "CREATE TABLE " + Quoted(to) + "." + Quoted(t) + " LIKE " + Quoted(from) + "." + Quoted(t) +
                  ";INSERT INTO " + Quoted(to) + "." + Quoted(t) + " SELECT * FROM " + Quoted(from) + "." +
                  Quoted(t) + ";";
  }
  if (!tables_sql.empty()) sql.Exec(tables_sql);
  RawSql target(to);
  for (const Row& r : sql.Query("select routine_type, routine_name from information_schema.routines "
                                "where routine_schema='" + from + "'")) {
    std::string kind = r.at(0).value_or("");
    auto rows = sql.Query("SHOW CREATE " + kind + " " + Quoted(from) + "." + Quoted(r.at(1).value_or("")));
    // the statement is the third column of SHOW CREATE PROCEDURE and FUNCTION alike
    if (!rows.empty() && rows[0].size() > 2 && rows[0][2]) target.Exec(*rows[0][2]);
  }
}

}  // namespace quenda::test
