// SQL pieces the item activity units (comparison, item list, most active items) share: the
// conditions on counted bill lines and on item cards.
#pragma once

#include "reports/framework/stock_filters.h"

namespace quenda {

class SqlLines;
class TReportForm;
class Tu_session;

struct TMovedLineOptions {
  int PayType = 0;  // 0 any, 1 'Y', 2 'N'
  bool WithDates = true;
  bool EmptyBillTypesNoBill = true;  // an empty bill-type list lets no bill qualify
};

void AddPayTypeCondition(SqlLines& sql, int payType);
// The controls after the unit combo of the movement forms: cost centre, item group, client
// group, delegate and the bills' payment kind.
void AddMovementOptionControls(TReportForm& f);
// The bill, store, item and movement filters on lines joined to one of their stores (the table
// "Storage"), the bill and its type; the user's visibility and level included.
void AddMovedLineConditions(Tu_session& session, SqlLines& sql, const TStockFilters& f, const TMovedLineOptions& opt);
// The item-card filters on "material": custom fields, the user's items, item group,
// attributes, chosen items and class.
void AddMatCardConditions(Tu_session& session, SqlLines& sql, const TStockFilters& f);
// "FROM Storage, Bill_detail" joined to the bill and its type, and the condition that pairs a
// line with its source and its target store.
void AddMovedLineSources(SqlLines& sql);
void AddLineStoreJoinCondition(SqlLines& sql);

}  // namespace quenda
