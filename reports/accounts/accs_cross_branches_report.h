// Balances across branches (report 704): account balances of a date range laid out as a cross
// table of branches against accounts (or accounts against branches), with a total row and a
// total column, made by the company database's cross-table routine. The run never goes to a
// worker and has no result-table mode; its columns are those of the cross table.
#pragma once

#include <optional>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kAccsCrossBranchesReportId = 704;

struct TAccsCrossBranchesArgs {
  int CurId = 0;
  TDateTime From, To;
  IntArray Accounts;  // with their sub-trees, whatever their type; empty: every leaf account
  int Branch = 0, CostCentre = 0, Period = 0;
  std::optional<IntArray> BondTypes, BillTypes;  // nullopt: not given (that kind left out)
  int CounterAcc = 0;
  bool AccountsAsRows = false;  // the axis: accounts down, branches across
  int Level = 0;                // accounts rolled up to this tree level; 0: the leaf accounts
  bool ShowZero = true;
  int Delegate = 0;
};

void GetAccsCrossBranchesReport(TQuery& qry, Tu_session& session, const TAccsCrossBranchesArgs& args,
                                TReportOpen open);
void GetAccsCrossBranchesReportParamSearch(Tu_session& session, TJsonHelper& form);
void DoAccsCrossBranchesReport(TReportRun& run);

}  // namespace quenda
