// A scratch company database for the price and cost tests: the base schema plus what later
// upgrade steps add, a branch tree, and sessions that own the general helper and a branch.
#pragma once

#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/session_binding.h"
#include "session/base/options.h"
#include "session/base/tests/session_fixture.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda::test {

// Branch tree: 0 main; 1 under 0; 2 under 1; 3 under 0. The upgrade already made the main branch.
inline constexpr const char* kBranchTree = R"sql(
UPDATE comp_branchs SET br_fatherid=-1, br_name='main' WHERE br_id=0;
INSERT INTO comp_branchs (br_id, br_fatherid, br_name) VALUES (1,0,'north'),(2,1,'city'),(3,0,'south');
)sql";

class PricingDbTest : public SessionDbTest {
 protected:
  static void SetUpTestSuite() {
    SessionDbTest::SetUpTestSuite();
    RegisterBranchSessionPart();
    RegisterFunctionsSessionPart();
    RegisterStorFunctionsSessionPart();
    Exec(kBranchTree);
  }
  static void Exec(const std::string& sql) { RawSql(CompanyDb()).Exec(sql); }
  void SetUp() override {
    session = NewSuiteSession();
    session->OpenCompanyConnection();
  }
  void OnBranch(int id) { ASSERT_TRUE(session->Branch()->SetBranshInfo(id)); }
  TBC_Options& Opt() { return session->Options(); }
  std::string Scalar(const std::string& sql) { return session->Connection().RunSelect(sql, "").ToString(); }

  TDc_StorPricing P() { return TDc_StorPricing(*session); }

  std::unique_ptr<Tu_session> session;
};

}  // namespace quenda::test
