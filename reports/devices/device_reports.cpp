#include "reports/devices/device_reports.h"

#include "reports/devices/device_reports_p.h"
#include "reports/framework/report_script.h"

namespace quenda {

void AddTextResultHead(const TReportScript& script) {
  if (!script.ToResultTable()) return;
  const std::string& table = script.Open().AddResultsToTempTable;
  script.Add("drop table   IF  EXISTS  " + table + "  ;");
  script.Add("CREATE Temporary TABLE  IF NOT EXISTS " + table + "  AS (");
}

void RegisterDeviceReports() {
  TReportUnit paths;
  paths.Do = DoDevPathsSearchReport;
  paths.ColumnHeader = [](Tu_session& s, boost::json::object& header, TJsonHelper& form, const TReportCall&) {
    GetDevPathsSearchReportColumnHeader(s, header, form);
  };
  paths.ParamSearch = [](Tu_session& s, TJsonHelper& form, const TReportCall&) {
    GetDevPathsSearchReportParamSearch(s, form);
  };
  RegisterReportUnit(kDevPathsReportId, std::move(paths));

  TReportUnit visits;
  visits.Do = DoPocketSearchReport;
  visits.ColumnHeader = [](Tu_session& s, boost::json::object& header, TJsonHelper& form, const TReportCall&) {
    GetPocketSearchReportColumnHeader(s, header, form);
  };
  visits.ParamSearch = [](Tu_session& s, TJsonHelper& form, const TReportCall&) {
    GetPocketSearchReportParamSearch(s, form);
  };
  RegisterReportUnit(kPocketReportId, std::move(visits));
}

}  // namespace quenda
