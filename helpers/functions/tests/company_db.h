// A scratch company database cloned from the upgraded template, and a connection to it.
#pragma once

#include <memory>
#include <string>

#include "core/db/connection.h"
#include "core/db/tests/db_fixture.h"
#include "maintenance/upgrade/testing/template_db.h"
#include "testsupport/scratch_db.h"
#include "testsupport/services.h"

namespace quenda::test {

inline std::string CreateCompanyDb() { return CompanyDatabase("company"); }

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
