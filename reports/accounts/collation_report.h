// The plan against actual (report 534): per plan line the planned debit or credit of an account
// in a period, the amount actually posted on that side (same cost centre, branch and currency),
// the remainder and the percent reached; optionally rolled up to a level of the account tree.
#pragma once

#include <boost/json/fwd.hpp>
#include <string>

#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kCollationReportId = 534;

struct TCollationArgs {
  int Account = 0;  // with its sub-tree; 0: every account
  int CostCentre = 0, Period = 0, Plan = 0, Branch = 0;
  std::string CustomFieldConditions;
  int AccLevel = 0, CCLevel = 0;  // 0: the lines' own accounts and cost centres
};

void Getcollation_searchReport(TQuery& qry, Tu_session& session, const TCollationArgs& args, TReportOpen open);
void Getcollation_searchReportColumnHeader(Tu_session& session, boost::json::object& header, TJsonHelper& form);
void Getcollation_searchReportParamSearch(Tu_session& session, TJsonHelper& form);
void Docollation_searchReport(TReportRun& run);

}  // namespace quenda
