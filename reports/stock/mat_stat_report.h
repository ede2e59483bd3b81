// Report 11, item status: per item (and per store, branch, specification, expiry date or serial
// number on request) the stock balance in a chosen unit beside the item's limits, the net sold
// and bought quantities of a period, daily and monthly sales averages, a required quantity and a
// status text; a status choice decides which rows are listed.
#pragma once

#include <boost/json/fwd.hpp>

#include <string>

#include "reports/framework/report_unit.h"
#include "reports/framework/stock_filters.h"

namespace quenda {

inline constexpr int kMatStatReportId = 11;

// The status choices: which rows are listed.
enum TMatStatus {
  msBelowMin = 0,
  msAboveMax = 1,
  msNegative = 2,
  msRequired = 3,
  msInRange = 4,
  msRequiredBySales = 5,
};

struct TMatStatArgs {
  // Items ("(" ids ")"), Classes (comma list), Store, ItemGroup, CostCentre, Branch, the
  // attributes, Unit (0 or 1: the first unit; 50000, 55000 or the n-th), From and To (0: no
  // bound; they limit the sold and bought quantities only) and BillTypes ("" no bill type,
  // kAllBillTypes no condition).
  TStockFilters Filters;
  std::string ReserveStores;  // comma list of integers; their stock is left out
  bool ByStore = true, ByBranch = false, ByColor = false, BySize = false, BySource = false, ByPercent = false,
       ByExpiry = false, BySerial = false;
  int Status = msNegative;
  double FromValue = 0, ToValue = 0;
  bool ShowEmptyItems = false, ShowZeroItems = false;
  int Days = 0;         // the days of sales the required quantity covers (status 5)
  double RoundTo = 0;   // the required quantity is rounded up to a multiple of it; 0: not stepped
};

void GetMatStatReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetMatStatReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoMatStatReport(TReportRun& run);
// Callers outside the report object (the dashboard's item-status widget) pass their own query and
// an open without procedures: the query is open with the rows when this returns. The work
// tables unit_temp and limit_temp stay on the connection until the next run.
void GetMatStatReport(TQuery& qry, Tu_session& session, const TMatStatArgs& a, TReportOpen open);

}  // namespace quenda
