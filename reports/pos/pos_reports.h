// The point-of-sale and restaurant report units on the report frame:
// - 872 kitchen print queue: the print jobs of the company's kitchen queue with their printer,
//   user, table, bill, times and state.
//
// Callers may rely on: every value of the parameter form reaches SQL as an integer, a date or
// time literal or a quoted text.
#pragma once

#include <boost/json/fwd.hpp>

#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kKitchenQueueReportId = 872;

// Registers the point-of-sale and restaurant units with the report frame.
void RegisterPosReports();

// ---- 872 --------------------------------------------------------------------------------------
void GetResturantPrinterMonitorReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetResturantPrinterMonitorReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoResturantPrinterMonitorReport(TReportRun& run);

}  // namespace quenda
