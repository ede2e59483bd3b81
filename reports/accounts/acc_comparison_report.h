// The account comparison (report 714): accounts over time, one column per consecutive period of
// n days, months or years between two dates, optionally preceded by the balance brought forward
// and always followed by the total up to the end date; one row per account (balance mode) or
// three (debit, credit, balance). Accounts can be rolled up to an ancestor level of the tree.
// Posted vouchers only.
#pragma once

#include <boost/json/fwd.hpp>
#include <optional>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "reports/accounts/acc_age_sample.h"
#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kAccComparisonReportId = 714;

struct TAccComparisonArgs {
  int CurId = 0;
  TDateTime From, To;
  int ExtraAccount = 0;
  IntArray Accounts;  // with their sub-trees; empty: every account
  int CostCentre = 0, ClientGroup = 0, Branch = 0;
  IntArray Items;      // only vouchers of bills holding one of them
  int PeriodKind = 1;  // 0 days, 1 months, 2 years
  int PeriodLength = 0;
  bool LevelMode = false;
  int Level = 1;
  bool BalanceMode = false;
  bool ShowPrevBal = true;
  std::optional<IntArray> BondTypes, BillTypes;  // nullopt: not given (that kind left out)
  int ColOrder = 0;  // 1: each period followed by the same period of the next year
};

// "Prevbal" (when shown), "AccPeriod0" ... one per period, "totalbal".
TAccAgeDtSampleArr GetAccComparisonPeriods(Tu_session& session, int kind, TDateTime from, TDateTime to, int length,
                                           bool showPrevBal, int colOrder);
void GetAccComparisonReport(TQuery& qry, Tu_session& session, const TAccComparisonArgs& args, TReportOpen open);
void GetAccComparisonReportColumnHeader(Tu_session& session, boost::json::object& header, TJsonHelper& form);
void GetAccComparisonReportParamSearch(Tu_session& session, TJsonHelper& form);
void DoAccComparisonReport(TReportRun& run);

}  // namespace quenda
