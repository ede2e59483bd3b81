#include "reports/devices/device_reports.h"

#include <boost/json.hpp>

#include "reports/devices/device_reports_p.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_script.h"

namespace quenda {


TReportOpen DeviceReportOpen(const TReportRun& run, TDeviceReportHeader header) {
  return OpenWithFill(run, HeaderFill(run, header));
}

void RegisterDeviceReports() {
  RegisterReportUnit(kDevPathsReportId, DoDevPathsSearchReport, GetDevPathsSearchReportColumnHeader,
                     GetDevPathsSearchReportParamSearch);
  RegisterReportUnit(kPocketReportId, DoPocketSearchReport, GetPocketSearchReportColumnHeader,
                     GetPocketSearchReportParamSearch);
}

}  // namespace quenda
