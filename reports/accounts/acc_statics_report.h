// The account statistics (report 289): per leaf account the balance before a period, the debit
// and credit of the period and the closing balance; at the detailed depth each account's
// vouchers follow its summary row with a running balance. Narrowed by accounts, counter-account,
// cost centre, client group, the sign of the stored balance, the items and store of the bills
// behind the vouchers, and the voucher and bill types. Posted vouchers only.
#pragma once

#include <boost/json/fwd.hpp>
#include <optional>
#include <string>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kAccStaticsReportId = 289;

struct TAccStaticsArgs {
  int CurId = 0;
  TDateTime From, To;  // 0: no bound
  int Period = 0;      // 9 keeps the dates
  int ExtraAccount = 0;
  IntArray Accounts;  // with their sub-trees; empty: every leaf account
  int CostCentre = 0, CounterAccount = 0, ClientGroup = 0, Branch = 0, Store = 0;
  IntArray Items;
  // Stored balances kept: credit, debit, zero.
  bool Credit = false, Debit = false, Zero = false;
  int Depth = 0;  // 1: the vouchers under each account
  std::optional<IntArray> BondTypes, BillTypes;  // nullopt: not given (that kind left out)
  std::string CustomFieldConditions;
  bool PastBalance = true;  // moves before the period count in the balances
};

void GetAccStaticsReport(TQuery& qry, Tu_session& session, const TAccStaticsArgs& args, TReportOpen open);
void GetAccStaticsReportColumnHeader(Tu_session& session, boost::json::object& header, TJsonHelper& form);
void GetAccStaticsReportParamSearch(Tu_session& session, TJsonHelper& form);
void DoAccStaticsReport(TReportRun& run);

}  // namespace quenda
