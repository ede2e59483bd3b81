// The bill collection (report 859): per client bill posted as a voucher, its value in the
// report currency, what was collected on it (the amount paid with it and the voucher relations
// that settle its voucher on its client side account; a cash bill is collected whole), what
// remains and the maturity of its payment condition. One row per bill, optionally followed by
// the settling vouchers, or sums per chosen grouping.
#pragma once

#include <boost/json/fwd.hpp>
#include <set>
#include <string>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kBillCollectionReportId = 859;

struct TBillCollectionArgs {
  int Period = 9;      // 9 keeps the dates
  TDateTime From, To;  // 0: no bound
  int CurId = 1, Branch = 0, CostCentre = 0;
  std::string Note;
  bool NoteMissing = false;  // the note does not contain the text
  int Direction = 1;         // 1 goods out, 2 goods in, 0 both
  int Settlement = 1;        // 1 something left, 2 settled, 0 both
  IntArray BillTypes;        // empty: every type
  int Salesman = 0, Client = 0, ClientGroup = 0;
  std::string Region, Street, City, Country, Address;
  int Number = 0;
  std::string Reference;
  // Items of the grouping list: 1 one row per bill, 2 bill type, 3 client, 4 date, 5 branch,
  // 6 salesman, 7 cost centre.
  std::set<int> GroupBy;
  bool PaymentDetails = false;  // with item 1: the settling vouchers under each bill
};

void GetBillCollectionReport(TQuery& qry, Tu_session& session, const TBillCollectionArgs& args, TReportOpen open);
void GetBillCollectionReportColumnHeader(Tu_session& session, boost::json::object& header, TJsonHelper& form);
void GetBillCollectionReportParamSearch(Tu_session& session, TJsonHelper& form);
void DoBillCollectionReport(TReportRun& run);

}  // namespace quenda
