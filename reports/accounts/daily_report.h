// The daily journal (report 26): the voucher lines of a date range for every account, or for one
// account with its sub-tree, with debit, credit and one running balance. It runs the ledger's
// builder with the ledger's own options off and the ledger's fill; its form and its column
// header are its own (a shorter set of the ledger's columns).
#pragma once

#include <boost/json/fwd.hpp>

#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kDailyReportId = 26;

void GetDailyReportColumnHeader(Tu_session& session, boost::json::object& header);
void GetDailyReportParamSearch(Tu_session& session, TJsonHelper& form);
void DoDailyReport(TReportRun& run);

}  // namespace quenda
