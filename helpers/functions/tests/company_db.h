// A scratch company database with the base schema, the routines and the columns of later
// upgrade steps, shared by the tests of one program, and a connection to it.
#pragma once

#include <memory>
#include <string>

#include "core/db/connection.h"
#include "core/db/script.h"
#include "testsupport/scratch_db.h"
#include "testsupport/services.h"
#include "core/db/tests/db_fixture.h"

#if !defined(QUENDA_FUNCTIONS_TEST_DIR) || !defined(QUENDA_SCHEMA_SQL_DIR)
#error "the test folders must be defined by the build"
#endif

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quenda::test {

inline std::string ReadSqlFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string CreateCompanyDb() {
  const std::string db = ScratchDatabase("company");
  RawSql sql(db);
  for (const std::string& path : {std::string(QUENDA_SCHEMA_SQL_DIR) + "/company_base.sql",
                                 std::string(QUENDA_SCHEMA_SQL_DIR) + "/company_routines.sql",
                                 std::string(QUENDA_FUNCTIONS_TEST_DIR) + "/later_columns.sql"})
    for (const std::string& statement : SplitSqlScript(ReadSqlFile(path))) sql.Exec(statement);
  return db;
}

// A company database with the rows of a test's fixture script.
inline std::string CreateCompanyDbWith(const std::string& fixture) {
  std::string db = CreateCompanyDb();
  RawSql(db).Exec(fixture);
  return db;
}

inline std::unique_ptr<Tconnection> ConnectTo(const std::string& db) {
  return std::make_unique<Tconnection>(TestSettings(db));
}

}  // namespace quenda::test
