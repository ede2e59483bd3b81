// The stock and item report units on the report frame:
// - 1024 lists, per chosen item, the other items that carry its alternative code;
// - 560 lists the branch prices of every unit of the chosen items in every branch;
// - 16 lists the stock of items with an expiry date per expiry date, store and item, with the
//   days left and an item subtotal after each item's rows;
// - 540 sums the bill lines' stock movements by a grouping the user composes, with the
//   balance before the period, the period's ins and outs (returns apart on request) and the
//   end balance, quantities in a chosen unit and values in a chosen currency.
//
// Callers may rely on: every value of the parameter form reaches SQL as an integer, a date
// literal or a quoted text; id lists are rebuilt from their integers.
#pragma once

#include <boost/json/fwd.hpp>

#include <string>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "reports/framework/report_unit.h"
#include "reports/framework/stock_filters.h"

namespace quenda {

inline constexpr int kAlternativeItemsReportId = 1024;
inline constexpr int kBranchPriceListReportId = 560;
inline constexpr int kMatGroupBalanceReportId = 540;
inline constexpr int kExpireMaterialReportId = 16;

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

// ---- 16 ---------------------------------------------------------------------------------------

struct TExpireMaterialArgs {
  int Item = 0;
  // From and To bound the expiry date; of the rest the builder reads Classes (one class), Store,
  // Client (the supplier of incoming lines), Branch, the attributes, Unit and BillTypes ("" lets
  // no bill qualify, kAllBillTypes sets no condition).
  TStockFilters Filters;
  std::string SerialNo;
};

void GetExpireMaterialReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetExpireMaterialReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoExpireMaterialReport(TReportRun& run);
// Callers outside the report object (the dashboard's expiry widget) pass their own query and an
// open without procedures: the query is open with the rows when this returns. The work table
// unit_temp stays on the connection until the next run.
void GetExpireMaterialReport(TQuery& qry, Tu_session& session, const TExpireMaterialArgs& a, TReportOpen open);

}  // namespace quenda
