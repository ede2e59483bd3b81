// Pieces the bill report units share.
#pragma once

#include <string>

#include "reports/bills/bill_reports.h"

namespace quenda {

class SqlLines;
class TReportParams;

TCashFlowArgs ReadCashFlowArgs(const TReportParams& p);

// The checked group-by items 1..7 of "ch_GroupBy"; without the control: one row per bill.
void ReadBillGroupBy(const TReportParams& p, bool (&groupBy)[8]);
// "having " the first time, " and  " after it.
void AddHaving(SqlLines& sql, bool& added, const std::string& condition);
// "group by " the first time, "," after it.
void AddGroupBy(SqlLines& sql, bool& added, const std::string& field);
// The totals of "billlist_TEMP" by direction, with `total` the converted bill total: totalBill,
// totalinBill, totalOutBill, totalExBill and the four counts.
void AddBillListTotalsSql(SqlLines& sql, const std::string& total);

}  // namespace quenda
