// A company database and a session on it for the currency and client-account tests; the
// session's helpers give the privilege conditions and uuids.
#pragma once

#include <memory>
#include <string>

#include "core/db/connection.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/session_binding.h"
#include "session/base/tests/session_fixture.h"

namespace quenda::test {

class MasterDataDbTest : public SessionDbTest {
 protected:
  static void SetUpTestSuite() {
    SessionDbTest::SetUpTestSuite();
    RegisterBranchSessionPart();
    RegisterFunctionsSessionPart();
  }
  void SetUp() override {
    session = NewSuiteSession();
    ASSERT_TRUE(session->OpenCompanyConnection());
  }

  void Exec(const std::string& sql) { db().execute_script(sql); }
  Tconnection& db() { return session->Connection(); }
  std::string Text(const std::string& sql) { return db().RunSelect(sql, Variant("")).ToString(); }

  std::unique_ptr<Tu_session> session;
};

}  // namespace quenda::test
