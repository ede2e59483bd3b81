#include "reports/devices/device_reports.h"

#include <boost/json.hpp>

#include "reports/devices/device_reports_p.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_script.h"

namespace quenda {

void AddTextResultHead(const TReportScript& script) {
  if (!script.ToResultTable()) return;
  const std::string& table = script.Open().AddResultsToTempTable;
  script.Add("drop table   IF  EXISTS  " + table + "  ;");
  script.Add("CREATE Temporary TABLE  IF NOT EXISTS " + table + "  AS (");
}

TReportOpen DeviceReportOpen(const TReportRun& run, TDeviceReportHeader header) {
  boost::json::object columns;
  if (run.res) header(run.Session, columns, run.Json);
  return OpenWithFill(run, TReportFill(run, std::move(columns)));
}

namespace {

void RegisterDeviceUnit(int repid, void (*run)(TReportRun&), TDeviceReportHeader header,
                        void (*form)(Tu_session&, TJsonHelper&)) {
  TReportUnit unit;
  unit.Do = run;
  unit.ColumnHeader = [header](Tu_session& s, boost::json::object& columns, TJsonHelper& json, const TReportCall&) {
    header(s, columns, json);
  };
  unit.ParamSearch = [form](Tu_session& s, TJsonHelper& json, const TReportCall&) { form(s, json); };
  RegisterReportUnit(repid, std::move(unit));
}

}  // namespace

void RegisterDeviceReports() {
  RegisterDeviceUnit(kDevPathsReportId, DoDevPathsSearchReport, GetDevPathsSearchReportColumnHeader,
                     GetDevPathsSearchReportParamSearch);
  RegisterDeviceUnit(kPocketReportId, DoPocketSearchReport, GetPocketSearchReportColumnHeader,
                     GetPocketSearchReportParamSearch);
}

}  // namespace quenda
