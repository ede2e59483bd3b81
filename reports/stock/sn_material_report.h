// Report 482, serial numbers: the bill lines of serial-numbered items by serial number; the
// report kind lists every movement, the serials that left stock more often than they came in,
// the serials in stock more than once, or the lines that lack a serial number.
#pragma once

#include <boost/json/fwd.hpp>

#include <string>

#include "reports/framework/report_unit.h"
#include "reports/framework/stock_filters.h"

namespace quenda {

inline constexpr int kSnMaterialReportId = 482;

enum TSnReportKind { snAllMoves = 0, snOverSold = 1, snDuplicated = 2, snWithoutSerial = 3 };

struct TSnMaterialArgs {
  // Items, Classes (one class), Store, Branch, CostCentre (the line's), Client, Delegate, the
  // attributes and item supplier, sections, Period, From, To and BillTypes ("" lets no bill
  // qualify, kAllBillTypes sets no condition).
  TStockFilters Filters;
  int Kind = snAllMoves;
  std::string Note;
  int NoteMatch = 0;  // 0 contains, 1 does not contain, 2 equals
  int BillTid = 0;
  std::string Ref;       // the bill's reference
  std::string Serial;    // one serial, or serials each in double quotes
  std::string FromSerial, ToSerial;  // bounds read as unsigned numbers; others are ignored
  int Supplier = 0;      // only serials that occur on a bill of this client
};

void GetSN_MaterialReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetSN_MaterialReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoSN_MaterialReport(TReportRun& run);
// Kinds 1 and 2 leave snist_TEMP, BillDetails_TEMP and BillDetails2_TEMP on the connection until
// the next run.
void GetSN_MaterialReport(TQuery& qry, Tu_session& session, const TSnMaterialArgs& a, TReportOpen open);

}  // namespace quenda
