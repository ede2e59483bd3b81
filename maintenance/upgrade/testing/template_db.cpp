#include "maintenance/upgrade/testing/template_db.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "common/platform/data_folder.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/my_connection.h"
#include "core/db/script.h"
#include "core/db/tests/db_fixture.h"
#include "core/lang/shipped_terms.h"
#include "core/dump/dump.h"
#include "core/service/entity_client.h"
#include "maintenance/schema/packaged_files.h"
#include "maintenance/upgrade/account_m_update.h"
#include "maintenance/upgrade/account_update.h"
#include "testsupport/scratch_db.h"

namespace quenda::test {

namespace {

std::string Quoted(const std::string& name) { return "`" + name + "`"; }

constexpr const char* kFilledTables = "zz_template_filled";

// The packaged files the build made; an installed program (the screens tool) takes its own.
std::string PackagedDir() {
  std::error_code ec;
  if (std::filesystem::is_regular_file(std::string(QUENDA_PACKAGED_FILES_DIR) + "AccM.pft", ec))
    return QUENDA_PACKAGED_FILES_DIR;
  return GetApplicationFilesDir();
}

std::string RegistryIds() {
  std::string ids;
  for (const auto& step : TDC_Account_update::Registry()) ids += std::to_string(step.Id) + ",";
  for (const auto& step : TDC_Account_m_update::Registry()) ids += std::to_string(step.Id) + ",";
  return ids;
}

// Template names change with the packaged files, the registries and the shipped term texts, so a
// server that outlives an edit gets a fresh template instead of a stale one.
std::string TemplateName(const std::string& kind) {
  std::string sources = RegistryIds() + std::to_string(ShippedTermTexts().version);
  for (const std::string& file : PackagedFileNames()) {
    std::ifstream in(PackagedDir() + file, std::ios::binary);
    sources += std::string(std::istreambuf_iterator<char>(in), {});
  }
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

// The schema files are the program's own SQL: their connections stay in the MySQL 8 check.
// A database made from a packaged file as the program makes one, on the test server's account.
void CreateFromPackagedFile(const std::string& name, const std::string& type, const std::string& file) {
  ConnectionSettings s = TestSettings("");
  SetAdministratorAccount({s.user, s.password});
  Tconnection server(s);
  if (!Tdump::CreateDAtabaseFrmMarluxFile(server, name, nullptr, type, PackagedDir() + file))
    throw std::runtime_error("the packaged file " + file + " does not make a database");
}

void BuildCompany(const std::string& name) {
  RawSql db(name, SqlOrigin::kProgram);
  CreateFromPackagedFile(name, "Acc_TreeFile", "SrAcc.pft");
  PackagedFolder files;
  Tconnection connection(TestSettings(name));
  UpgradeEnvironment environment;
  environment.ApplicationFilesDir = files.Path();
  std::vector<std::string> errors;
  connection.get_my_connection()->SetOnError([&](const EDatabaseError& e) { errors.push_back(e.what()); });
  TDC_Account_update(connection, "template", environment).UpdateProject_Account(true);
  connection.get_my_connection()->SetOnError(nullptr);
  // Kept for the test that shows every step's statements were accepted.
  db.Exec("CREATE TABLE " + std::string(kUpgradeErrorsTable) + " (error text) ENGINE=InnoDB");
  for (const std::string& error : errors)
    db.Exec("INSERT INTO " + std::string(kUpgradeErrorsTable) + " VALUES (" + SqlQuotedStr(error) + ")");
}

void BuildMaster(const std::string& name) {
  CreateFromPackagedFile(name, "MAcc_TreeFile", "AccM.pft");
  PackagedFolder files;
  Tconnection connection(TestSettings(name));
  TDC_Account_m_update(connection).UpdateProject_Account_m(files.Path());
}

// Names the tables that hold rows, so that clones copy only those.
void RecordFilledTables(const std::string& name) {
  RawSql sql(name);
  std::string select;
  for (const Row& row : sql.Query("select table_name from information_schema.tables where table_schema='" + name +
                                  "' and table_type='BASE TABLE'")) {
    const std::string t = row.at(0).value_or("");
    select += std::string(select.empty() ? "" : " union all ") + "select '" + t + "' from dual where exists(select 1 from " +
              Quoted(t) + ")";
  }
  sql.Exec(std::string("CREATE TABLE ") + kFilledTables + " (name varchar(64)) ENGINE=InnoDB");
  if (!select.empty()) sql.Exec(std::string("INSERT INTO ") + kFilledTables + " " + select);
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
      RecordFilledTables(name);
      sql.Exec("CREATE TABLE " + Quoted(name) + ".zz_template_ready (id int) ENGINE=InnoDB");
    }
  } catch (...) {
    sql.Exec("DO RELEASE_LOCK(" + lock + ")");
    throw;
  }
  sql.Exec("DO RELEASE_LOCK(" + lock + ")");
  return name;
}

bool TableExists(RawSql& sql, const std::string& db, const std::string& table) {
  return sql.Scalar("select count(*) from information_schema.tables where table_schema='" + db +
                    "' and table_name='" + table + "'") == "1";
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
  for (const std::string& file : PackagedFileNames())
    std::filesystem::copy_file(PackagedDir() + file, dir + file,
                               std::filesystem::copy_options::overwrite_existing);
}

std::string CompanyTemplate() { return EnsureTemplate("company", BuildCompany); }

std::string MasterTemplate() { return EnsureTemplate("master", BuildMaster); }

std::string CompanyDatabase(const std::string& tag) { return CloneOf(CompanyTemplate(), tag); }

// A copy of the master, which the program's master upgrade would give the record-lock account
// when it starts on it.
std::string MasterDatabase(const std::string& tag) {
  const std::string master = CloneOf(MasterTemplate(), tag);
  Tconnection admin(TestSettings(""));
  TQuendaEntityMethodsClient::PrepareMaster(admin, master, TServerServiceSettings().entity_account);
  return master;
}

void CloneDatabase(const std::string& from, const std::string& to) {
  RawSql sql;
  const std::vector<std::string> tables =
      Column(sql, "select table_name from information_schema.tables where table_type='BASE TABLE' "
                  "and table_name not like 'zz\\_%' and table_schema='" + from + "'");
  const bool known = TableExists(sql, from, kFilledTables);
  const std::vector<std::string> filled =
      known ? Column(sql, "select name from " + Quoted(from) + "." + kFilledTables) : tables;
  // Most tables are empty and table creation waits on the disk, so a few connections share it.
  constexpr size_t kConnections = 4;
  std::vector<std::string> scripts(kConnections);
  for (size_t i = 0; i < tables.size(); ++i) {
    const std::string& t = tables[i];
    std::string& script = scripts[i % kConnections];
    script += "CREATE TABLE " + Quoted(to) + "." + Quoted(t) + " LIKE " + Quoted(from) + "." + Quoted(t) + ";";
    if (std::find(filled.begin(), filled.end(), t) != filled.end())
      script += "INSERT INTO " + Quoted(to) + "." + Quoted(t) + " SELECT * FROM " + Quoted(from) + "." + Quoted(t) + ";";
  }
  std::vector<std::future<void>> jobs;
  // Rows numbered 0 (built-in records) must keep their id instead of getting the next number.
  const std::string keep_zero_ids = "SET SESSION sql_mode=concat(@@sql_mode,',NO_AUTO_VALUE_ON_ZERO');";
  for (const std::string& script : scripts)
    if (!script.empty())
      jobs.push_back(std::async(std::launch::async, [&] { RawSql().Exec(keep_zero_ids + script); }));
  for (auto& job : jobs) job.get();
  RawSql target(to);
  // Every routine is copied, checked and, if the server gave no text for it, asked for again: a
  // copy without one would fail far from here, at the first login that calls it.
  const auto routines = [&sql](const std::string& db) {
    return sql.Query("select routine_type, routine_name from information_schema.routines where routine_schema='" +
                     db + "' order by routine_name");
  };
  const std::vector<Row> wanted = routines(from);
  for (int attempt = 0;; ++attempt) {
    const std::vector<Row> there = routines(to);
    std::string missing;
    for (const Row& r : wanted) {
      if (std::find(there.begin(), there.end(), r) != there.end()) continue;
      missing += " " + r.at(1).value_or("");
      if (attempt == 3) continue;
      auto rows = sql.Query("SHOW CREATE " + r.at(0).value_or("") + " " + Quoted(from) + "." +
                            Quoted(r.at(1).value_or("")));
      // the statement is the third column of SHOW CREATE PROCEDURE and FUNCTION alike
      if (!rows.empty() && rows[0].size() > 2 && rows[0][2]) target.Exec(*rows[0][2]);
    }
    if (missing.empty()) break;
    if (attempt == 3) throw std::runtime_error("the copy of " + from + " lacks the routines" + missing);
  }
  // Triggers last: the copied rows must not fire them. All in one batch, in the order they were
  // made (a table's triggers of one event run in that order).
  std::string triggers;
  for (const Row& r : sql.Query("select trigger_name, action_timing, event_manipulation, event_object_table, "
                                "action_statement from information_schema.triggers where trigger_schema='" +
                                from + "' order by event_object_table, action_order")) {
    const auto at = [&r](size_t i) { return r.at(i).value_or(""); };
    triggers += "CREATE TRIGGER " + Quoted(at(0)) + " " + at(1) + " " + at(2) + " ON " + Quoted(at(3)) +
                " FOR EACH ROW " + at(4) + ";\n";
  }
  if (!triggers.empty()) target.Exec(triggers);
}

}  // namespace quenda::test
