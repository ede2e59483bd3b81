#include "reports/pos/pos_reports.h"

namespace quenda {

void RegisterPosReports() {
  RegisterReportUnit(kKitchenQueueReportId, DoResturantPrinterMonitorReport,
                     GetResturantPrinterMonitorReportColumnHeader, GetResturantPrinterMonitorReportParamSearch);
}

}  // namespace quenda
