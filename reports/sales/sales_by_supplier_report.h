// Report 760, sales and profit by supplier: for the goods of a supplier (or of a client's bills)
// how much of each incoming line is still in stock and how much went out, at which value and
// profit, the daily and monthly rates and what must be bought to cover a number of days. It
// sums the rows of the stock ageing builder.
#pragma once

#include <boost/json/fwd.hpp>

#include "reports/framework/report_unit.h"
#include "reports/stock/stock_valuation_report.h"

namespace quenda {

inline constexpr int kSalesBySupplierReportId = 760;

// Values of the grouping list.
enum TSupplierGroup {
  sbBill = 0, sbItem = 1, sbClass = 2, sbExpiry = 3, sbSerial = 4, sbColor = 5, sbSize = 6, sbSource = 7,
  sbPercent = 8,
};

struct TSalesBySupplierArgs {
  // Date (To), price kind, currency, items, classes, store, filters, supplier; its keys are set
  // by the builder.
  TStockValuationArgs Stock;
  int Client = 0;
  int ClientAcc = 0;  // the client account chosen with the client; 0 = every account of it
  bool By[9] = {};  // indexed by TSupplierGroup: shapes the sums only
  int Days = 0;     // the days the requirement covers
};

void GetSalesBySupplierReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetSalesBySupplierReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoSalesBySupplierReport(TReportRun& run);
void GetSalesBySupplierReport(TQuery& qry, Tu_session& session, const TSalesBySupplierArgs& a, TReportOpen open);

}  // namespace quenda
