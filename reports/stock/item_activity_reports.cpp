/*
 * Registers the five item activity reports with the report framework, tying each report id to its
 * own functions.
 */
#include "reports/stock/item_activity_reports.h"

namespace quenda {

// Each call passes the run, column and form functions in that order. A new unit needs its own call
// here.
void RegisterItemActivityReports() {
  RegisterReportUnit(kNegativeOutputReportId, DoNegativeOutputReport, GetNegativeOutputReportColumnHeader,
                     GetNegativeOutputReportParamSearch);
  RegisterReportUnit(kMatCompareReportId, DoMatCompareReport, GetMatCompareReportColumnHeader,
                     GetMatCompareReportParamSearch);
  RegisterReportUnit(kMatlistReportId, DoMatlistReport, GetMatlistReportColumnHeader, GetMatlistReportParamSearch);
  RegisterReportUnit(kRepriceMatReportId, DoRepriceMatReport, GetRepriceMatReportColumnHeader,
                     GetRepriceMatReportParamSearch);
  RegisterReportUnit(kMostActiveMatsReportId, DoMostActiveMatsReport, GetMostActiveMatsReportColumnHeader,
                     GetMostActiveMatsReportParamSearch);
}

}  // namespace quenda
