// Stock turnover and purchase planning:
// - 707 shows per item the closing stock and its value, purchases since a date, the stock left
//   without them, the sales of each of the last N months, their total and a turnover percent;
// - 1014 averages the sales of the last M months over the months that had sales, and tells how
//   much to buy to hold Q months of them beside the current and the reserved stock.
// Both derive their per-row figures in a derived table (no session variables), so the rows do
// not depend on the server's order of evaluating select items.
#pragma once

#include <boost/json/fwd.hpp>

#include <string>

#include "common/datetime.h"
#include "reports/accounts/acc_age_sample.h"
#include "reports/framework/report_unit.h"
#include "reports/framework/stock_filters.h"

namespace quenda {

inline constexpr int kStaticMatsReportId = 707;
inline constexpr int kPurchasePlanningReportId = 1014;

void RegisterTurnoverReports();

// The `count` calendar months ending with the month of `base`, newest first: "f0" is the base
// date's month, its caption "mmm-yy", its bounds the month's first and last day.
TAccAgeDtSampleArr BuildSellingMonthList(int count, TDateTime base);

// ---- 707 ------------------------------------------------------------------------------------
struct TStaticMatsArgs {
  // Items, Classes, ItemGroup, Branch, attributes, Supplier, reservations, CostCentre, client,
  // client group, delegate, custom conditions, Unit; To is the closing date (0: now, no bound).
  TStockFilters Filters;
  TDateTime PurchaseFrom;  // 0: no purchases taken away
  bool ByColor = false, BySize = false, BySource = false, ByPercent = false;
  int MonthCount = 6;
  double TurnoverFrom = 0, TurnoverTo = 0;  // 0: no bound
  // "(" ids ")", "" for none (no line counts), or kAllBillTypes for no restriction.
  std::string SellBillTypes = kAllBillTypes, BuyBillTypes = kAllBillTypes;
};
void GetStaticMatsReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetStaticMatsReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoStaticMatsReport(TReportRun& run);
void GetStaticMatsReport(TQuery& qry, Tu_session& session, const TStaticMatsArgs& a, TReportOpen open);

// ---- 1014 -----------------------------------------------------------------------------------
struct TPurchasePlanningArgs {
  // Items, Classes, ItemGroup, Branch, attributes, Supplier, Unit, From/To (0: no bound) and
  // BillTypes ("(" ids ")", "" for none, kAllBillTypes for every type).
  TStockFilters Filters;
  int MonthCount = 6;  // M
  int CoverMonths = 3;  // Q
};
void GetPurchasePlanningReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetPurchasePlanningReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoPurchasePlanningReport(TReportRun& run);
void GetPurchasePlanningReport(TQuery& qry, Tu_session& session, const TPurchasePlanningArgs& a, TReportOpen open);

}  // namespace quenda
