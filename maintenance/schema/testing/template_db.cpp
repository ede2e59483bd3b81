#include "maintenance/schema/testing/template_db.h"

#include <functional>
#include <string_view>
#include <vector>

#include "maintenance/schema/schema_files.h"
#include "core/db/script.h"
#include "testsupport/scratch_db.h"

namespace quenda::test {

namespace {

std::string Quoted(const std::string& name) { return "`" + name + "`"; }

// Template names change with the schema texts, so a server that outlives an edit of the
// scripts gets a fresh template instead of a stale one.
std::string TemplateName(std::string_view kind, const std::vector<std::string_view>& files) {
  std::string texts;
  for (std::string_view f : files) texts += SchemaFileText(f);
  return "tpl_" + std::string(kind) + "_" + std::to_string(std::hash<std::string>{}(texts) % 1000000007ULL);
}

// Builds the template from `files` unless it is there already; a marker table written last
// tells a finished template from one whose builder died half way.
std::string EnsureTemplate(std::string_view kind, const std::vector<std::string_view>& files) {
  std::string name = TemplateName(kind, files);
  RawSql sql;
  std::string lock = "'quenda_" + name + "'";
  sql.Exec("DO GET_LOCK(" + lock + ", 300)");
  try {
    bool ready = sql.Scalar("select count(*) from information_schema.tables where table_schema='" + name +
                            "' and table_name='zz_template_ready'") == "1";
    if (!ready) {
      sql.Exec("DROP DATABASE IF EXISTS " + Quoted(name) + "; CREATE DATABASE " + Quoted(name) +
               " CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci");
      RawSql db(name);
      for (std::string_view f : files)
        for (const std::string& statement : quenda::SplitSqlScript(SchemaFileText(f))) db.Exec(statement);
      db.Exec("CREATE TABLE zz_template_ready (id int) ENGINE=InnoDB");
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

std::string CompanyTemplate() { return EnsureTemplate("company", {kCompanyBaseSchema, kCompanyRoutines}); }

std::string MasterTemplate() { return EnsureTemplate("master", {kMasterBaseSchema}); }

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
