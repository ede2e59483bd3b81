#include "reports/framework/framework_reports.h"

#include "reports/framework/custom_forms_report.h"
#include "reports/framework/custom_report.h"

namespace quenda {

void RegisterFrameworkReports() {
  RegisterReportUnit(kCustomReportId,
                     {DoCustomReport,
                      [](Tu_session& s, boost::json::object& header, TJsonHelper& form, const TReportCall& call) {
                        GetCustomReportColumnHeader(s, header, form, call.SubId, call.Report);
                      },
                      [](Tu_session& s, TJsonHelper& form, const TReportCall& call) {
                        GetCustomReportParamSearch(s, form, call.SubId, call.Report);
                      },
                      nullptr});
  RegisterReportUnit(kCustomFormsReportId,
                     {DoCustomFormsReport,
                      [](Tu_session& s, boost::json::object& header, TJsonHelper& form, const TReportCall& call) {
                        GetCustomFormsReportColumnHeader(s, header, form, call.SubId);
                      },
                      [](Tu_session& s, TJsonHelper& form, const TReportCall& call) {
                        GetCustomFormsReportParamSearch(s, form, call.SubId);
                      },
                      nullptr});
}

}  // namespace quenda
