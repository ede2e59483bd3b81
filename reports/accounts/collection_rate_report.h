// The collection rate (report 713): per leaf account, the debit and credit of a date range, the
// balance and the credit as a percentage of the debit (for a client: how much of what was
// charged has been paid), narrowed by accounts, cost centre, client group, branch, the sign of
// the balance and the voucher and bill types. Posted and unposted vouchers both count.
#pragma once

#include <boost/json/fwd.hpp>
#include <optional>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kCollectionRateReportId = 713;

struct TCollectionRateArgs {
  int CurId = 0;
  TDateTime From, To;  // 0: no bound
  int Period = 0;      // 9 keeps the dates
  int ExtraAccount = 0;
  IntArray Accounts;  // with their sub-trees; empty: every leaf account
  int CostCentre = 0, ClientGroup = 0, Branch = 0;
  // Balances kept over the range: debit (positive), credit (negative), zero.
  bool Debit = false, Credit = false, Zero = false;
  std::optional<IntArray> BondTypes, BillTypes;  // nullopt: not given (that kind left out)
};

void GetAccCollectionRateReport(TQuery& qry, Tu_session& session, const TCollectionRateArgs& args, TReportOpen open);
void GetAccCollectionRateReportColumnHeader(boost::json::object& header);
void GetAccCollectionRateReportParamSearch(Tu_session& session, TJsonHelper& form);
void DoAccCollectionRateReport(TReportRun& run);

}  // namespace quenda
