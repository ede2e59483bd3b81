#include "reports/pos/pos_reports.h"

#include "reports/pos/pos_log_p.h"

namespace quenda {

void RegisterPosReports() {
  RegisterReportUnit(kKitchenQueueReportId, DoResturantPrinterMonitorReport,
                     GetResturantPrinterMonitorReportColumnHeader, GetResturantPrinterMonitorReportParamSearch);
  RegisterRestaurantLogReports();
  RegisterPosActivityLogReports();
  RegisterReportUnit(kPosItemsDiscountsReportId, DoPosItemsDiscountsReport, GetPosItemsDiscountsReportColumnHeader,
                     GetPosItemsDiscountsReportParamSearch);
  RegisterReportUnit(kPosOffersReportId, DoPosDiscountsReport, GetPosDiscountsReportColumnHeader,
                     GetPosDiscountsReportParamSearch);
  RegisterReportUnit(kPosDiscountVoucherReportId, DoPosDiscountVoucherReport,
                     GetPosDiscountVoucherReportColumnHeader, GetPosDiscountVoucherReportParamSearch);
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
