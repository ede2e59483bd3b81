// The custom-field fixture's company clone and session, with the stock helper registered too
// (cost centres and the address tree use it), and a term translator that answers "T<id>".
#pragma once

#include "core/types/term_text.h"
#include "masterdata/tests/custom_fields_fixture.h"
#include "stock/service/stor_functions.h"

namespace quenda::test {

class MasterDataDbTest : public CustomFieldsDbTest {
 protected:
  static void SetUpTestSuite() {
    CustomFieldsDbTest::SetUpTestSuite();
    RegisterStorFunctionsSessionPart();
  }
  void SetUp() override {
    CustomFieldsDbTest::SetUp();
    SetTermTranslator([](int term) { return "T" + std::to_string(term); });
  }
  void TearDown() override { SetTermTranslator({}); }

  int64_t Int(const std::string& sql) { return db().RunSelect(sql, Variant(0)).ToInt64(); }
};

}  // namespace quenda::test
