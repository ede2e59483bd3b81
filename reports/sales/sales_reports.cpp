#include "reports/sales/sales_reports.h"

namespace quenda {

void RegisterSalesReports() {
  RegisterReportUnit(kGiftItemsReportId, DoRGiftRepReport, GetRGiftRepReportColumnHeader,
                    GetRGiftRepReportParamSearch);
  RegisterReportUnit(kClientsPointsReportId, DoClientsPointsReport, GetClientsPointsReportColumnHeader,
                    [](Tu_session& s, TJsonHelper& json) { GetClientsPointsReportParamSearch(s, json, false); });
  RegisterReportUnit(kPermissionsRequestsReportId, DoPermissionsRequestsReport,
                    GetPermissionsRequestsReportColumnHeader, GetPermissionsRequestsReportParamSearch);
}

}  // namespace quenda
