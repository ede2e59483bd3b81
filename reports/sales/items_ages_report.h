// Report 857, item ageing: the stock of each item (or of the chosen grouping) at a date split
// into age periods by the dates of the bills that brought it in, the goods gone out up to the
// date taken from the oldest periods first.
#pragma once

#include <boost/json/fwd.hpp>

#include "common/datetime.h"
#include "reports/accounts/acc_age_sample.h"
#include "reports/framework/report_unit.h"
#include "reports/framework/stock_filters.h"

namespace quenda {

inline constexpr int kItemsAgesReportId = 857;

struct TItemsAgesArgs {
  int Count = 6;    // periods before the open oldest one
  int Length = 1;   // months or days per period
  int Kind = 0;     // 0 months, 1 days
  TDateTime StockDate;
  int Item = 0;     // one item besides the list; 0 from the form
  // Items, Classes, Store, Unit, CostCentre, Delegate, Branch, ItemGroup, BillTypes ("" lets no
  // bill qualify, kAllBillTypes sets no condition), the attributes, Supplier and reservations.
  TStockFilters Filters;
  bool ByItem = true, ByClass = false, ByStore = false, ByColor = false, BySize = false, BySource = false,
       ByPercent = false, ByBranch = false, ByCostCentre = false, BySupplier = false;
};

// The columns: "daenbal" (the outgoing total), "Bal" (the balance at the date), then "f1".."f<N>"
// from the newest period back and "f<N+1>" for everything older.
TAccAgeDtSampleArr BuildItemsAgesPeriods(Tu_session& session, int count, int length, TDateTime stockDate, int kind);

void GetItemsAgesReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetItemsAgesReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoItemsAgesReport(TReportRun& run);
void GetItemsAgesReport(TQuery& qry, Tu_session& session, const TItemsAgesArgs& a, TReportOpen open);

}  // namespace quenda
