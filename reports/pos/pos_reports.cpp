#include "reports/pos/pos_reports.h"

namespace quenda {

void RegisterPosReports() {
  RegisterReportUnit(kKitchenQueueReportId, DoResturantPrinterMonitorReport,
                     GetResturantPrinterMonitorReportColumnHeader, GetResturantPrinterMonitorReportParamSearch);
  RegisterReportUnit(kResAddTablesReportId, DoResturantAddTblReport, GetResturantAddTblReportColumnHeader,
                     GetResturantAddTblReportParamSearch);
  RegisterReportUnit(kResDeleteTablesReportId, DoResturantDeleteTblReport, GetResturantDeleteTblReportColumnHeader,
                     GetResturantDeleteTblReportParamSearch);
  RegisterReportUnit(kTableBillsReportId, DoSearchTablesBillReport, GetSearchTablesBillReportColumnHeader,
                     GetSearchTablesBillReportParamSearch);
  RegisterReportUnit(kRestaurantSalesReportId, DoRestaurantSallesRepReport,
                     GetRestaurantSallesRepReportColumnHeader, GetRestaurantSallesRepReportParamSearch);
    RegisterReportUnit(kDeliveryOrdersReportId, DoFindBillDeliveryReport, GetFindBillDeliveryReportColumnHeader,
                     GetFindBillDeliveryReportParamSearch);
}

}  // namespace quenda
