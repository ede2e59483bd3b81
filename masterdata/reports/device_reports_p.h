// What the two device reports share: reading parameters, declaring columns, running the query.
#pragma once

#include <boost/json/fwd.hpp>

#include <functional>
#include <string>

#include "agent/common/datetime.h"
#include "masterdata/reports/device_reports.h"

namespace quenda {

class SqlLines;

namespace device_reports {

int ParamInt(TJsonHelper& json, const std::string& name, int def);
TDateTime ParamDate(TJsonHelper& json, const std::string& name, TDateTime def);
bool ItemChecked(TJsonHelper& json, const std::string& name, int value);

// A visible result column: centred, filterable, rendered by "style_func".
void VisibleColumn(boost::json::object& dest, int term, const char* field, int type, int level, const char* width,
                   int minwidth, const char* filtertype, bool shown = true);

// "drop table ..." and "CREATE Temporary TABLE ... AS (" of a result table (a plain name).
void OpenResultTable(SqlLines& sql, const std::string& table);

// With a result table the script runs at once (unless JustFillSql); otherwise the query opens
// (threaded when asked) and AfterExecute runs with the query that holds the rows.
void RunDeviceReport(TQuery& Qry, const std::string& AddResultsToTempTable, bool JustFillSql, bool AUseThreadSearch,
                     const std::string& ReportGuid, const TReportEndPro& AOnEndPro,
                     const std::function<void(TQuery&)>& AfterExecute);

// The report's column header, then the query's rows (only with AFillData).
void FillReport(Tu_session& session, TQuery& qry, boost::json::object& dest, bool AFillData, TJsonHelper& json,
                void (*header)(Tu_session&, boost::json::object&, TJsonHelper&));

// The after-execute step of an entry: the fill into `res` (when given), then the caller's callback.
std::function<void(TQuery&)> FillThen(Tu_session& session, TJsonHelper& json, bool AFillData,
                                      boost::json::object* res, const TReportAfterExecutePro& AAfterExecutePro,
                                      void (*fill)(Tu_session&, TQuery&, boost::json::object&, bool, TJsonHelper&));

}  // namespace device_reports
}  // namespace quenda
