#include "testsupport/scratch_db.h"

#include <mysql.h>
#include <unistd.h>

#include <mutex>
#include <cctype>
#include <stdexcept>

#include "core/db/session_mode.h"
#include "testsupport/services.h"

namespace quenda::test {

namespace {

std::mutex g_mutex;
std::vector<std::string> g_created;

// Every character outside [A-Za-z0-9_] becomes "_", so that the text can name a database.
std::string PlainChars(std::string text) {
  for (char& c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') c = '_';
  return text;
}

std::string ProgramName() {
  char buf[512];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string path = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "test";
  std::string base = path.substr(path.find_last_of('/') + 1);
  return PlainChars(base);
}

}  // namespace

RawSql::RawSql(const std::string& database, SqlOrigin origin) : RawSql(RequireDb(), database, origin) {}

RawSql::RawSql(const DbServer& s, const std::string& database, SqlOrigin origin) : db_(mysql_init(nullptr)) {
  unsigned long flags = CLIENT_MULTI_STATEMENTS | CLIENT_MULTI_RESULTS;
  // Names the connection in the server's general log for the MySQL 8 check.
  if (origin == SqlOrigin::kTest) mysql_options(db_, MYSQL_INIT_COMMAND, "SET @quenda_test_fixture=1");
  // Fixtures are written in the mode the program's own connections use, whatever the server's.
  mysql_options(db_, MYSQL_INIT_COMMAND, kSessionSqlMode);
  if (!mysql_real_connect(db_, s.host.c_str(), s.user.c_str(), s.password.c_str(),
                          database.empty() ? nullptr : database.c_str(), s.port, nullptr, flags)) {
    std::string msg = mysql_error(db_);
    mysql_close(db_);
    throw std::runtime_error("cannot connect to the test server: " + msg);
  }
  mysql_set_character_set(db_, "utf8mb4");
}

RawSql::~RawSql() { mysql_close(db_); }

void RawSql::Exec(const std::string& sql) {
  if (mysql_real_query(db_, sql.data(), sql.size()) != 0)
    throw std::runtime_error(std::string(mysql_error(db_)) + " in: " + sql);
  do {
    if (MYSQL_RES* r = mysql_store_result(db_)) mysql_free_result(r);
    else if (mysql_errno(db_)) throw std::runtime_error(mysql_error(db_));
  } while (mysql_next_result(db_) == 0);
  if (mysql_errno(db_)) throw std::runtime_error(std::string(mysql_error(db_)) + " in: " + sql);
}

std::vector<Row> RawSql::Query(const std::string& sql) {
  if (mysql_real_query(db_, sql.data(), sql.size()) != 0)
    throw std::runtime_error(std::string(mysql_error(db_)) + " in: " + sql);
  MYSQL_RES* res = mysql_store_result(db_);
  std::vector<Row> rows;
  if (!res) return rows;
  unsigned cols = mysql_num_fields(res);
  while (MYSQL_ROW r = mysql_fetch_row(res)) {
    unsigned long* len = mysql_fetch_lengths(res);
    Row row;
    for (unsigned i = 0; i < cols; ++i)
      row.push_back(r[i] ? std::optional<std::string>(std::string(r[i], len[i])) : std::nullopt);
    rows.push_back(std::move(row));
  }
  mysql_free_result(res);
  while (mysql_next_result(db_) == 0)
    if (MYSQL_RES* extra = mysql_store_result(db_)) mysql_free_result(extra);
  return rows;
}

std::string RawSql::Scalar(const std::string& sql) {
  auto rows = Query(sql);
  if (rows.empty() || rows[0].empty() || !rows[0][0]) return "";
  return *rows[0][0];
}

std::string ScratchDatabase(const std::string& tag) {
  std::lock_guard lock(g_mutex);
  std::string name = "t_" + ProgramName() + "_" + std::to_string(getpid()) + "_" +
                     PlainChars(tag);
  RawSql sql;
  // A statement killed in the middle of an earlier suite can leave a stray file in the
  // database's folder, which the server then cannot drop ("Directory not empty"): the next
  // free name serves instead.
  for (int attempt = 1;; ++attempt) {
    const std::string candidate = attempt == 1 ? name : name + "_" + std::to_string(attempt);
    try {
      sql.Exec("DROP DATABASE IF EXISTS `" + candidate + "`; CREATE DATABASE `" + candidate +
               "` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci");
    } catch (const std::exception& e) {
      if (attempt >= 5 || std::string(e.what()).find("rmdir") == std::string::npos) throw;
      continue;
    }
    g_created.push_back(candidate);
    return candidate;
  }
}

void DropScratchDatabases() {
  std::lock_guard lock(g_mutex);
  if (g_created.empty()) return;
  try {
    RawSql sql;
    for (const auto& name : g_created) sql.Exec("DROP DATABASE IF EXISTS `" + name + "`");
  } catch (const std::exception&) {
    // The server may already be gone; the private data folder is removed with it.
  }
  g_created.clear();
}

}  // namespace quenda::test
