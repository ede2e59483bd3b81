// User-defined reports (report id 497): rows of cust_reports that are either a definition
// compiled into a SELECT over the table catalogue, or a view (details, group, pivot, chart)
// over an existing report run with saved parameter values.
#pragma once

#include <boost/json/fwd.hpp>
#include <string>

#include "reports/framework/report_unit.h"

namespace quenda {

class TBC_Report;
class TJsonHelper;
class Tu_session;

inline constexpr int kCustomReportId = 497;

// rep_repid and rep_subrepid of the row (both 0 when there is none).
void GetCustomReportBase(Tu_session& session, int rep_id, int& repid, int& subrepid);
// auto_params of the row; "0" when there is none.
std::string GetCustomReportParams(Tu_session& session, int rep_id);

// The routines of report 497; the sub id is the cust_reports row.
void DoCustomReport(TReportRun& run);
void GetCustomReportColumnHeader(Tu_session& session, boost::json::object& header, TJsonHelper& form, int rep_id,
                                 TBC_Report* report);
void GetCustomReportParamSearch(Tu_session& session, TJsonHelper& form, int rep_id, TBC_Report* report);

}  // namespace quenda
