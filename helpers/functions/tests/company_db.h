// A scratch company database cloned from the upgraded template, and a connection to it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/db/connection.h"
#include "core/db/tests/db_fixture.h"
#include "helpers/functions/session_filters.h"
#include "maintenance/upgrade/testing/template_db.h"
#include "testsupport/scratch_db.h"
#include "testsupport/services.h"

namespace quenda::test {

inline std::string CreateCompanyDb() { return CompanyDatabase("company"); }

// A company database with the rows of a test's fixture script; `tag` names it apart from the
// other companies a test keeps at once.
inline std::string CreateCompanyDbWith(const std::string& fixture, const std::string& tag = "company") {
  std::string db = CompanyDatabase(tag);
  RawSql(db).Exec(fixture);
  return db;
}

// A suite whose tests share one company database holding the suite's fixture rows, made on
// first use, and the default filters the SQL helpers take.
template <const char* Fixture>
class CompanyRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const std::string db = CreateCompanyDbWith(Fixture);
    conn_ = ConnectTo(db);
  }
  std::unique_ptr<Tconnection> conn_;
  SessionFilters filters_;
};

}  // namespace quenda::test
