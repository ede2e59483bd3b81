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
}

}  // namespace quenda
