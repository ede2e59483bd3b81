// Scratch databases on the test server. Each test program creates the databases it needs
// through ScratchDatabase(); all of them are dropped when the program ends, pass or fail.
// RawSql talks to the server through the client library directly, so that tests can check
// what our own data layer did without trusting it. What a test writes through it is its own,
// for the test server alone: such connections start with "SET @quenda_test_fixture=1", and
// scripts/check-mysql8 leaves them out. A connection that sends the program's own SQL (a schema
// file) is opened as SqlOrigin::kProgram and stays checked.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct st_mysql;

namespace quenda::test {

struct DbServer;
using Row = std::vector<std::optional<std::string>>;

enum class SqlOrigin { kTest, kProgram };

class RawSql {
 public:
  // Connects over TCP to the test server, optionally with a default database.
  explicit RawSql(const std::string& database = "", SqlOrigin origin = SqlOrigin::kTest);
  // The same on another server (the replica).
  RawSql(const DbServer& server, const std::string& database, SqlOrigin origin = SqlOrigin::kTest);
  ~RawSql();
  RawSql(const RawSql&) = delete;
  RawSql& operator=(const RawSql&) = delete;

  // Runs one or more statements; throws std::runtime_error with the server's message.
  void Exec(const std::string& sql);
  // Runs a SELECT and returns every row as text (NULL as nullopt).
  std::vector<Row> Query(const std::string& sql);
  // The first column of the first row, or "" when there is none.
  std::string Scalar(const std::string& sql);

 private:
  st_mysql* db_;
};

// Creates a new, empty database named after the test program and `tag`, and returns its name.
// The database is dropped when the program ends.
std::string ScratchDatabase(const std::string& tag = "db");

// Drops every database ScratchDatabase created; called by the test main at exit.
void DropScratchDatabases();

}  // namespace quenda::test
