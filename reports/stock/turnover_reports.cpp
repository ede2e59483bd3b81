/*
 * Hands the framework both reports, each as an id with its run, column header and search parameter
 * functions, in that order.
 */
#include "reports/stock/turnover_reports.h"

namespace quenda {

void RegisterTurnoverReports() {
  RegisterReportUnit(kStaticMatsReportId, DoStaticMatsReport, GetStaticMatsReportColumnHeader,
                     GetStaticMatsReportParamSearch);
  RegisterReportUnit(kPurchasePlanningReportId, DoPurchasePlanningReport, GetPurchasePlanningReportColumnHeader,
                     GetPurchasePlanningReportParamSearch);
}

}  // namespace quenda
