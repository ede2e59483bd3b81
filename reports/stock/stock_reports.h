// The stock and item report units on the report frame:
// - 1024 lists, per chosen item, the other items that carry its alternative code;
// - 560 lists the branch prices of every unit of the chosen items in every branch;
// - 540 sums the bill lines' stock movements by a grouping the user composes, with the
//   balance before the period, the period's ins and outs (returns apart on request) and the
//   end balance, quantities in a chosen unit and values in a chosen currency.
//
// Callers may rely on: every value of the parameter form reaches SQL as an integer, a date
// literal or a quoted text; id lists are rebuilt from their integers.
#pragma once

#include <boost/json/fwd.hpp>

#include <string>

#include "agent/common/datetime.h"
#include "core/types/arrays.h"
#include "reports/framework/report_unit.h"
#include "reports/framework/stock_filters.h"

namespace quenda {

inline constexpr int kAlternativeItemsReportId = 1024;
inline constexpr int kBranchPriceListReportId = 560;
inline constexpr int kMatGroupBalanceReportId = 540;

// Registers the stock units with the report frame.
void RegisterStockReports();

// ---- 1024 ------------------------------------------------------------------------------------
// `item` is one item (0: all); of `f` the builder reads Items, Classes (one class), Store and
// the attributes.
void GetAlternativeItemsReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetAlternativeItemsReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoAlternativeItemsReport(TReportRun& run);
void GetAlternativeItemsReport(TQuery& qry, Tu_session& session, int item, const TStockFilters& f, TReportOpen open);

// ---- 560 -------------------------------------------------------------------------------------
inline constexpr int kAllUnits = 60000;

struct TBranchPriceListArgs {
  int Item = 0;  // one item; 0: all
  TStockFilters Filters;  // Items, Classes (one class), Store, Branch, Unit, attributes
  // Per price (selling, buying, "hg", "g", export, discount): 0 any, 1 not set, 2 set.
  int PriceConds[6] = {0, 0, 0, 0, 0, 0};
};

void GetBranchPriceListReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetBranchPriceListReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoBranchPriceListReport(TReportRun& run);
void GetBranchPriceListReport(TQuery& qry, Tu_session& session, const TBranchPriceListArgs& a, TReportOpen open);

}  // namespace quenda
