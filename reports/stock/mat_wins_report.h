// Report 685, item profit: the net sales of the bill lines set against their cost by a chosen
// price kind (standard prices, recorded costs, price lists, actual averages or first-in-first-out
// costing), with the components' cost for assembled items, per grouping the user composes:
// quantity, net sales, cost, total profit, profit per unit and profit percent.
#pragma once

#include <boost/json/fwd.hpp>

#include <string>

#include "reports/framework/report_unit.h"
#include "reports/framework/stock_filters.h"

namespace quenda {

inline constexpr int kMatWinsReportId = 685;
// The price kinds with their own path: the recorded line cost and first-in-first-out costing.
inline constexpr int kRecordedCostKind = 13;
inline constexpr int kFifoCostKind = 12;

// Values of the grouping list.
enum TMatWinsGroup {
  mwItem = 1, mwClass = 2, mwBillType = 3, mwColor = 4, mwSize = 5, mwSource = 6, mwPercent = 7,
  mwDelegate = 8, mwClient = 9, mwCostCentre = 10, mwSupplier = 11, mwBill = 12, mwStore = 13, mwBranch = 14,
};

struct TMatWinsArgs {
  // Items, Classes, Store, Branch, Client, ClientGroup, Delegate, CostCentre, ItemGroup, the
  // attributes and supplier, sections, Unit, reservations, Period, From, To, BillTypes ("" lets
  // no bill qualify, kAllBillTypes sets no condition) and Currency.
  TStockFilters Filters;
  int PriceKind = kRecordedCostKind;
  int SalesPriceKind = -1;  // -1: the lines' own net price; a standard kind: that price
  int PercentType = 0;      // 0 profit percent of cost, otherwise of sales
  int PayType = 0;          // 0 all, 1 cash bills, 2 credit bills
  int PosOffer = 0;
  bool By[15] = {};  // indexed by TMatWinsGroup
  bool ByPeriod = false;
  int PeriodUnit = 0, PeriodLength = 0;  // 0 days, 1 months, 2 years
  bool ClassLevel = false;
  int Level = 1;
  bool SingleResult = false;
};

void GetMatWinsReportParamSearch(Tu_session& session, TJsonHelper& json, bool onevaluecontrols);
void GetMatWinsReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
std::string GetMatWinsReportRtdParams();
TMatWinsArgs ReadMatWinsArgs(Tu_session& session, TJsonHelper& json);
void DoMatWinsReport(TReportRun& run);
// Leaves the work tables Matbal_TEMP, Matwins2_TEMP and the process-cost tables on the
// connection until the next run; Matwins_TEMP (and with first-in-first-out costing the line
// cost tables) is dropped after the rows are handed back.
void GetMatWinsReport(TQuery& qry, Tu_session& session, const TMatWinsArgs& a, TReportOpen open);

}  // namespace quenda
