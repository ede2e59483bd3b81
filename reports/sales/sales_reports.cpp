#include "reports/sales/sales_reports.h"

#include "reports/sales/items_ages_report.h"

namespace quenda {

void RegisterSalesReports() {
  RegisterReportUnit(kGiftItemsReportId, DoRGiftRepReport, GetRGiftRepReportColumnHeader,
                    GetRGiftRepReportParamSearch);
  RegisterReportUnit(kItemsAgesReportId, DoItemsAgesReport, GetItemsAgesReportColumnHeader,
                    GetItemsAgesReportParamSearch);
  RegisterReportUnit(kClientsPointsReportId, DoClientsPointsReport, GetClientsPointsReportColumnHeader,
                    [](Tu_session& s, TJsonHelper& json) { GetClientsPointsReportParamSearch(s, json, false); });
  RegisterReportUnit(kPermissionsRequestsReportId, DoPermissionsRequestsReport,
                    GetPermissionsRequestsReportColumnHeader, GetPermissionsRequestsReportParamSearch);
}

}  // namespace quenda
