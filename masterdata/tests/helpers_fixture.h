// The master-data session of the currency fixture with the account and stock helpers too
// (cost centres and the address tree use them), and a term translator answering "T<id>".
#pragma once

#include <cstdint>
#include <string>

#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_session.h"
#include "masterdata/tests/currency_fixture.h"
#include "session/base/options.h"
#include "stock/service/stor_functions.h"

namespace quenda::test {

class HelpersDbTest : public MasterDataDbTest {
 protected:
  static void SetUpTestSuite() {
    MasterDataDbTest::SetUpTestSuite();
    RegisterAccFunctionsSessionPart();
    RegisterStorFunctionsSessionPart();
  }
  void SetUp() override {
    MasterDataDbTest::SetUp();
    SetTermTranslator([](int term) { return "T" + std::to_string(term); });
  }
  void TearDown() override { SetTermTranslator({}); }

  int64_t Int(const std::string& sql) { return db().RunSelect(sql, Variant(0)).ToInt64(); }
};

}  // namespace quenda::test
