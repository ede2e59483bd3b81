// A session of the administrator on a company database, with the helper parts the report
// bridge reads registered (those of the report framework's sessions and the company).
#pragma once

#include "helpers/company/company.h"
#include "reports/framework/tests/report_fixture.h"

namespace quenda::test {

inline void RegisterPrintingSessionParts() {
  RegisterReportSessionParts();
  RegisterCompanySessionPart();
}

}  // namespace quenda::test
