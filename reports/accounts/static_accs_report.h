// The static account list (report 711): the leaf accounts that had no movement in a period under
// the chosen filters (the dormant accounts), with the debit and credit balances stored on the
// account and their sum, in account-code order; optionally without the accounts whose stored
// balance is zero, or whose stored debit and credit are both zero.
#pragma once

#include <boost/json/fwd.hpp>
#include <optional>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kStaticAccsReportId = 711;

struct TStaticAccsArgs {
  int CurId = 0;  // read from the form; the list does not depend on it
  TDateTime From, To;  // 0: no bound
  int Period = 0;      // 9 keeps the dates
  IntArray Accounts;   // with their sub-trees; empty: every leaf account
  int CostCentre = 0, ClientGroup = 0, Branch = 0;
  bool HideBalanced = false, HideEmpty = false;
  std::optional<IntArray> BondTypes, BillTypes;  // nullopt: not given (that kind left out)
};

void GetStaticAccsReport(TQuery& qry, Tu_session& session, const TStaticAccsArgs& args, TReportOpen open);
void GetStaticAccsReportColumnHeader(boost::json::object& header);
void GetStaticAccsReportParamSearch(Tu_session& session, TJsonHelper& form);
void DoStaticAccsReport(TReportRun& run);

}  // namespace quenda
