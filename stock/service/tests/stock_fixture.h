// A scratch company database for the stock service's tests: the base schema plus what later
// upgrade steps add, and sessions that own a stock service.
#pragma once

#include "session/base/options.h"
#include "session/base/tests/session_fixture.h"
#include "stock/service/stor_functions.h"

namespace quenda::test {

class StockDbTest : public SessionDbTest {
 protected:
  static void SetUpTestSuite() {
    SessionDbTest::SetUpTestSuite();
    RegisterStorFunctionsSessionPart();
  }
  static void Exec(const std::string& sql) {
    ConnectionSettings s = ServerSettings();
    s.database = CompanyDb();
    Tconnection c(s);
    c.execute_script(sql);
  }
  void SetUp() override {
    session = NewSuiteSession();
    session->OpenCompanyConnection();
    session->ClearCach();
  }
  TBc_StorFunctions& Stor() { return *session->StorFunctions(); }
  TBC_Options& Opt() { return session->Options(); }
  std::string Scalar(const std::string& sql) { return session->Connection().RunSelect(sql, "").ToString(); }

  std::unique_ptr<Tu_session> session;
};

}  // namespace quenda::test
