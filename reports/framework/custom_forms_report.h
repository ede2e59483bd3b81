// Report 893: the data of one custom form (the report's sub id), with its first sub-form's
// records when the form has one and "CH_ShowDetails" is set.
#pragma once

#include <boost/json/fwd.hpp>

#include "reports/framework/report_unit.h"

namespace quenda {

class TJsonHelper;
class Tu_session;

inline constexpr int kCustomFormsReportId = 893;

void DoCustomFormsReport(TReportRun& run);
void GetCustomFormsReportColumnHeader(Tu_session& session, boost::json::object& header, TJsonHelper& json, int formId);
void GetCustomFormsReportParamSearch(Tu_session& session, TJsonHelper& json, int formId);

}  // namespace quenda
