// What the stock report units share.
#pragma once

#include <boost/json/fwd.hpp>

#include <string>

#include "reports/framework/report_unit.h"

namespace quenda {

class SqlLines;

using TStockReportHeader = void (*)(Tu_session& session, boost::json::object& dest, TJsonHelper& json);

// "(" the items that bill lines moved in the store or its sub-stores ")", within the session's
// branches and the user's items (the level is the caller's); a list that matches no item when
// none moved there.
std::string StoreMovedItems(Tu_session& session, int store);

// The user's visible classes and items, on the item table's usual columns.
void AddVisibleItemConditions(Tu_session& session, SqlLines& sql);

// How an entry's run opens: the column header (when the run writes JSON), then the usual fill.
TReportOpen StockReportOpen(const TReportRun& run, TStockReportHeader header);

}  // namespace quenda
