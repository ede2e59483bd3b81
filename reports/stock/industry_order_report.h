// Report 871, manufacturing orders: per order its number, date and state with the number, bill
// type and client of the bill it was made from.
#pragma once

#include <boost/json/fwd.hpp>

#include "common/datetime.h"
#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kIndustryOrderReportId = 871;

struct TIndustryOrderArgs {
  int Period = 9;
  TDateTime From, To;  // 0: no bound
  int Client = 0;      // the order's client
  int BillTid = 0;     // the number of the bill the order was made from
  int OrderTid = 0;
  int State = -1;  // -1 any, 0 open, 1 done
};

void GetIndustryOrderReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetIndustryOrderReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoIndustryOrderReport(TReportRun& run);
void GetIndustryOrderReport(TQuery& qry, Tu_session& session, const TIndustryOrderArgs& a, TReportOpen open);

}  // namespace quenda
