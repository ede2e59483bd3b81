// The voucher search (report 302): one row per voucher found by date, number, reference
// number, line value, note text, user, branch and the voucher and bill types, with its origin
// name, number, currency, total, user and branch. Posted and unposted vouchers alike.
#pragma once

#include <boost/json/fwd.hpp>
#include <string>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kVoucherSearchReportId = 302;

struct TVoucherSearchArgs {
  int Period = 0;      // 9 keeps the dates
  TDateTime From, To;  // 0: no bound
  int User = 0, Branch = 0;
  std::string Reference;  // "" or "0": any
  int Number = 0;
  double ValueFrom = 0, ValueTo = 0;  // on any line in the voucher's currency; 0: no bound
  std::string Note;
  bool NoteMissing = false;  // the note does not contain the text
  // Manual vouchers of these voucher types and bill vouchers of these bill types; with
  // neither list only the other kinds of voucher.
  IntArray VoucherTypes, BillTypes;
  std::string CustomFieldConditions;
};

void GetFind_BondReport(TQuery& qry, Tu_session& session, const TVoucherSearchArgs& args, TReportOpen open);
void GetFind_BondReportColumnHeader(Tu_session& session, boost::json::object& header);
void GetFind_BondReportParamSearch(Tu_session& session, TJsonHelper& form);
void DoFind_BondReport(TReportRun& run);
// Lets vouchers answer their list (TDC_Bond::GetList, GetListCols) through this report.
void RegisterVoucherListReport();

}  // namespace quenda
