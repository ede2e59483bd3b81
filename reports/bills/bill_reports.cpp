#include "reports/bills/bill_reports.h"

namespace quenda {

void RegisterBillReports() {
  RegisterReportUnit(kClientSearchReportId, DoClientSearchReport, GetClientSearchReportColumnHeader,
                     GetClientSearchReportParamSearch);
  RegisterReportUnit(kAccListReportId, DoAccListReport, GetAccListReportColumnHeader, GetAccListReportParamSearch);
  RegisterReportUnit(kMissingRecordReportId, DoMissingRecordReport, GetMissingRecordReportColumnHeader,
                     GetMissingRecordReportParamSearch);
}

}  // namespace quenda
