// The clients balances (report 187): per client (or client account, or client account and
// currency) the debit and credit of a period, the opening and closing balance split by side,
// and on request the latest movements of four kinds, the uncollected paper notes, the balance
// in the client's own currency and the contact data; narrowed by account, client, group,
// salesman, cost centre, branch, address and balance bounds.
#pragma once

#include <boost/json/fwd.hpp>
#include <set>
#include <string>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kClientsBalanceReportId = 187;

struct TClientsBalanceArgs {
  int CurId = 1;
  TDateTime From, To;  // 0: no bound
  int Period = 0;      // 9 keeps the dates
  IntArray Accounts;   // with their sub-trees; empty: every account
  int ClientGroup = 0, Client = 0, Salesman = 0, SalesmanGroup = 0, CostCentre = 0, Branch = 0;
  std::string Street, Region, City, Country;
  std::string CustomFieldConditions;
  // Bounds on the debit and the credit balance (0: none) with their operators (0 "=" .. 5 "<=").
  double DebitBound = 0, CreditBound = 0;
  int DebitOperator = 2, CreditOperator = 2;
  int Side = 0;  // 0 every balance, 1 debit or zero, 2 credit or zero
  // Items 1 to 13 of the options list: opening balance, zero balances, latest moves of four
  // kinds, customers, suppliers, contact data, one row per client, notes, own currency,
  // per currency.
  std::set<int> Options;
  bool Has(int option) const { return Options.count(option) != 0; }
};

void GetClientsBalReport(TQuery& qry, Tu_session& session, const TClientsBalanceArgs& args, TReportOpen open);
void GetClientsBalReportColumnHeader(Tu_session& session, boost::json::object& header, TJsonHelper& form);
void GetClientsBalReportParamSearch(Tu_session& session, TJsonHelper& form);
void DoClientsBalReport(TReportRun& run);

}  // namespace quenda
