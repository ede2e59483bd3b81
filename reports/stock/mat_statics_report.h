// Report 292, item movement statistics: per item the quantities in, out and net and the number
// of incoming and outgoing bills of a period; at the deeper search depth a summary row per item
// (shown in red) followed by every bill line of the item.
#pragma once

#include <boost/json/fwd.hpp>

#include <string>

#include "reports/framework/report_unit.h"
#include "reports/framework/stock_filters.h"

namespace quenda {

inline constexpr int kMatStaticsReportId = 292;

struct TMatStaticsArgs {
  // Items, Classes (one class), Store, Branch, ItemGroup, CostCentre (the bill's), Client,
  // ClientGroup, Delegate, the attributes, sections, reservations, Period, From, To (0: no
  // bound), CustomConditions and BillTypes ("(" ids ")"; "" sets no condition).
  TStockFilters Filters;
  int Depth = 0;  // 0 one row per item, 1 a summary row per item and its lines
  int Item = 0;   // one item besides the list
  std::string Clients;  // "(" ids ")" or ""
  double Amount = 0;    // 0: no quantity condition
  int Operation = 0;    // 0 "=", 1 "!=", 2 ">", 3 ">=", 4 "<", 5 "<="
  int PayKind = 0;      // 0 all, 1 cash, otherwise credit
};

void GetMatStaticsReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetMatStaticsReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoMatStaticsReport(TReportRun& run);
// Drops its work table Matbal_TEMP after the rows are handed back.
void GetMatStaticsReport(TQuery& qry, Tu_session& session, const TMatStaticsArgs& a, TReportOpen open);

}  // namespace quenda
