#include "reports/bills/bill_reports.h"

#include "reports/bills/bill_details_report.h"
#include "reports/bills/bill_reports_p.h"
#include "reports/bills/find_bill_report.h"
#include "reports/framework/report_sql.h"

namespace quenda {

std::string LangExpr(const Tu_session& session, const std::string& arabic, const std::string& latin) {
  const std::string item = LangName(session, arabic, latin, "x");
  return item.substr(0, item.size() - std::string(" as x").size());
}

void RegisterBillReports() {
  RegisterReportUnit(kClientSearchReportId, DoClientSearchReport, GetClientSearchReportColumnHeader,
                     GetClientSearchReportParamSearch);
  RegisterReportUnit(kAccListReportId, DoAccListReport, GetAccListReportColumnHeader, GetAccListReportParamSearch);
  RegisterReportUnit(kMissingRecordReportId, DoMissingRecordReport, GetMissingRecordReportColumnHeader,
                     GetMissingRecordReportParamSearch);
  RegisterReportUnit(kIncomeListReportId, DoIncomeListReport, GetIncomeListReportColumnHeader,
                     GetIncomeListReportParamSearch);
  RegisterReportUnit(kCashFlowReportId, DoCashFlowReport, GetCashFlowReportColumnHeader, GetCashFlowReportParamSearch);
  RegisterFinalAccReports();
  RegisterReportUnit(kRefFollowReportId, DoRefReport, GetRefReportColumnHeader, GetRefReportParamSearch);
  // Bill list and bill lines.
  RegisterReportUnit(kFindBillReportId, DoFindBillReport, GetFindBillReportColumnHeader, GetFindBillReportParamSearch);
  RegisterReportUnit(kBillDetailsReportId, DoBillDetailsReport, GetBillDetailsReportColumnHeader,
                     GetBillDetailsReportParamSearch);
  // Sales-force reports.
  RegisterReportUnit(kDeledateSerReportId, DoDeledateSerReport, GetDeledateSerReportColumnHeader,
                     GetDeledateSerReportParamSearch);
  RegisterReportUnit(kDelTargetReportId, DoDelTargetReport, GetDelTargetReportColumnHeader,
                     GetDelTargetReportParamSearch);
  RegisterReportUnit(kClientTargetReportId, DoClientTargetReport, GetClientTargetReportColumnHeader,
                     GetClientTargetReportParamSearch);
  RegisterReportUnit(kDriverTargetReportId, DoDriverTargetReport, GetDriverTargetReportColumnHeader,
                     GetDriverTargetReportParamSearch);
}

}  // namespace quenda
