// Report 737, reference bills: the bills a later document can take over, with the bill type that
// can follow each and its follow-up state (open, followed up in state 1 or 2, or open past the
// next type's validity), one row per bill or summary rows; totals from a second query. The same
// builder finds a new bill's open origin bills for the bill model.
//
// Callers may rely on: every value of the form reaches SQL as an integer, a number, a date
// literal or a quoted text; the extra condition of a calling program is taken only from code.
#pragma once

#include <boost/json/fwd.hpp>

#include <string>
#include <vector>

#include "reports/bills/find_bill_report.h"

namespace quenda {

inline constexpr int kFindRefReportId = 737;

// A bill line the found bills must hold: the item, and the serial and specifications when set.
struct TFindRefLine {
  int Material = 0;
  std::string Sn;
  int Color = 0, Size = 0, Source = 0, Percent = 0;
};

// The bill list's filters, and what this report adds. BillTypes and NextBillTypes: "(" ids ")",
// "" for no type, or a single double quote for no filter.
struct TFindRefArgs : TFindBillArgs {
  std::string NextBillTypes;
  int State = 0;  // 0 all, 1 open and valid, 2 state 1, 3 state 2, 4 open but expired
  IntArray ExceptBills;
  IntArray ExtraBills;  // pass the state filter whatever their state
  bool WithLines = false;
  std::vector<TFindRefLine> Lines;
  int BillId = 0;
  bool OneRowPerBill = true;  // false: a row per bill and next type
};

void GetFindRefReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetFindRefReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoFindRefReport(TReportRun& run);
// `qryTotal` (may be null) is opened on the connection of the rows after the run, before the
// bill list is dropped.
void GetFindRefReport(TQuery& qry, TQuery* qryTotal, Tu_session& session, const TFindRefArgs& a, TReportOpen open);
// Hangs the search of a new bill's origin bills on the bill model.
void RegisterFindRefBills();

}  // namespace quenda
