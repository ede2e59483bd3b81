// The account balances (report 28): the posted voucher lines of a date range summed into debit,
// credit and a debit or credit balance per group, the groups being any of account, cost centre,
// branch and periods of n days, months or years (no key: one row for the whole range), with
// filters on the balance side, zero balances, balance bounds, accounts over their credit limit,
// a counter-account and the voucher and bill types.
#pragma once

#include <boost/json/fwd.hpp>
#include <optional>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kAccBalanceReportId = 28;

struct TAccBalanceArgs {
  bool ByAccount = false;
  TDateTime From, To;
  bool ByCostCentre = false, ByBranch = false, ByPeriod = false;
  int CurId = 1;
  int Account = 0;  // with its sub-accounts; 0: every leaf account
  int Branch = 0;
  int CostCentre = 0;
  int Period = 0;  // 9 keeps the dates
  bool ReportCurOnly = false;
  std::optional<IntArray> BondTypes, BillTypes;  // nullopt: not given (that kind left out)
  bool CreditOnly = false, DebitOnly = false;
  bool ShowZero = false;
  // A bound of 0 is no bound; kind 2 keeps balances of at least the bound, any other at most.
  double DebitBound = 0;
  int DebitBoundKind = 2;
  double CreditBound = 0;
  int CreditBoundKind = 2;
  int PeriodUnit = 0;  // 0 days, 1 months, 2 years
  int PeriodCount = 0;
  int CounterAcc = 0;
  bool OverLimitOnly = false;
};

void GetAccBalanceReport(TQuery& qry, Tu_session& session, const TAccBalanceArgs& args, TReportOpen open);
void GetAccBalanceReportColumnHeader(Tu_session& session, boost::json::object& header, TJsonHelper& form);
void GetAccBalanceReportParamSearch(Tu_session& session, TJsonHelper& form);
void DoAccBalanceReport(TReportRun& run);

}  // namespace quenda
