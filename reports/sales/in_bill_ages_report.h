// Report 483, stock ageing by incoming bills: the stock of each item at a date handed out to its
// incoming bill lines from the newest back, each credited part with its price, value and age.
// The builder also feeds the sales-by-supplier report, with the outgoing columns on.
#pragma once

#include <boost/json/fwd.hpp>

#include "reports/framework/report_unit.h"
#include "reports/stock/stock_valuation_report.h"

namespace quenda {

inline constexpr int kInBillAgesReportId = 483;

struct TInBillAgesArgs {
  // The stock rows: date (To), price kind, currency, items, classes, stores, filters and the
  // grouping keys (item, store, serial, expiry, branch part the hand-out).
  TStockValuationArgs Stock;
  int Client = 0;          // shows only that client's lines; the stock is handed out over all
  bool HideZero = true;    // credited 0
  bool HideNegative = true;
  bool OutColumns = false;  // the part of each line gone out, its value and cost
};

class TReportParams;
class TReportForm;
class TBC_Options;
// Whether bill lines carry specification `kind` (0 colour, 1 size, 2 source, 3 percent) of their
// own: the stock rows of a grouping by it are then kept per the line's id ("bd_colorid" ...).
bool LinesCarrySpecification(const TBC_Options& o, int kind);
// The stock controls both ageing reports read ("DTo", "Frm_PrType1", items, classes, store,
// currency, filters), and the form's last categories (reservations, specifications, bill types).
TStockValuationArgs ReadBillAgesStockArgs(const TReportParams& p);
void AddBillAgesFormTail(TReportForm& f);

void GetInBillAgesReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetInBillAgesReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoInBillAgesReport(TReportRun& run);
void GetInBillAgesReport(TQuery& qry, Tu_session& session, const TInBillAgesArgs& a, TReportOpen open);

}  // namespace quenda
