// Report 540: the bill lines' stock movements summed by a grouping the user composes (item,
// class, bill type, bill, client, store, colour, size, source, percent, branch) and optionally by
// consecutive periods: balance before the from date, ins and outs of the period (returns apart
// with net figures on request) and the end balance, in a chosen unit and currency.
#pragma once

#include <boost/json/fwd.hpp>

#include <string>

#include "core/types/arrays.h"
#include "reports/framework/report_unit.h"
#include "reports/framework/stock_filters.h"

namespace quenda {

struct TMatGroupBalanceArgs {
  int Item = 0;    // one item besides the list; 0 from the form
  int Client = 0;  // one client besides the list; 0 from the form
  // Items, Classes (one class), Store, ItemGroup, Branch, ClientGroup, Delegate, CostCentre,
  // attributes, sections, Unit, reservations, Period, From, To, BillTypes ("" lets no bill
  // qualify), Currency and CustomConditions.
  TStockFilters Filters;
  IntArray Clients;
  int User = 0;
  std::string Ref;  // a bill line's reference
  int PayKind = 0;  // 1 cash, 2 credit
  std::string Note;
  int NoteMatch = 0;  // 0 contains, 1 does not contain, 2 equals
  // Show options.
  bool PrevBalance = true, ReturnsApart = false, AtCost = true, DeliveryStores = false, MovedOnly = true,
       NonZeroOnly = false;
  // Grouping keys.
  bool ByItem = true, ByClass = false, ByStore = false, ByBill = false, ByBillType = false, ByClient = false,
       ByBranch = false, ByColor = false, BySize = false, BySource = false, ByPercent = false;
  bool ByPeriod = false;
  int PeriodUnit = 1;  // 0 days, 1 months, 2 years
  int PeriodLength = 6;
  bool StatisticsUnit = false;
};

// The form; with `hideGrouping` the grouping list is invisible and the statistics unit hidden.
void GetMatGroupBalanceReportParamSearch(Tu_session& session, TJsonHelper& json, bool hideGrouping);
// The columns that may be shown follow the form's grouping and show options.
void GetMatGroupBalanceReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoMatGroupBalanceReport(TReportRun& run);
// Leaves the work table MatMM_TEMP on the connection until the next run.
void GetMatGroupBalanceReport(TQuery& qry, Tu_session& session, const TMatGroupBalanceArgs& a, TReportOpen open);

}  // namespace quenda
