// Report tests on bills saved through the bill rules: the rules' company with the report
// session parts and the bill report units registered, a sale type and a return type that can be
// made from it.
#pragma once

#include "bills/rules/ref_report.h"
#include "bills/rules/tests/rules_fixture.h"
#include "reports/bills/bill_reports.h"
#include "reports/framework/tests/report_fixture.h"

namespace quenda::test {

class BillRulesReportTest : public RulesDbTest {
 protected:
  static void SetUpTestSuite() {
    RulesDbTest::SetUpTestSuite();
    RegisterReportSessionParts();
    RegisterBillReports();
  }
  void SetUp() override {
    RulesDbTest::SetUp();
    RegisterRefReportEngine();  // other tests of the program hang stand-ins on the hooks
    sale_type = SaleType();
    return_type = ReturnTypeFrom(sale_type);
  }

  int sale_type = 0, return_type = 0;
};

}  // namespace quenda::test
