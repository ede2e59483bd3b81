// The payment conditions (report 524): the maturities of client vouchers, each voucher line of a
// client with its payment condition, its value, what voucher relations paid or returned against
// it and what remains; or the sums per client, client group, date or delegate with the amount
// already due. The builder also serves the account ageing, which takes the maturities summed per
// client into a result table.
#pragma once

#include <boost/json/fwd.hpp>
#include <optional>
#include <string>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kPaymentConditionReportId = 524;

struct TPaymentConditionArgs {
  int MovePeriod = 9;  // 9 keeps the dates
  TDateTime MoveFrom, MoveTo;  // 0: no bound
  int MaturityPeriod = 9;
  TDateTime MaturityFrom, MaturityTo;  // 0: no bound
  int CurId = 1;
  int Branch = 0;
  IntArray Accounts;  // with their sub-trees; empty: the clients' own accounts
  int CounterAcc = 0, CostCentre = 0;
  std::string Note;
  bool NoteExcluded = false;
  bool WithOrigin3 = true;  // conditions of origin 3 count
  int ValueSign = 0;        // 0 all, 1 positive, 2 negative
  int Settlement = 0;       // 0 all, 1 open, 2 settled
  std::optional<IntArray> BillTypes, BondTypes;  // nullopt: not given; {-100}: every type
  int Delegate = 0, Client = 0;
  bool ConditionsOnly = true;  // only lines that carry a payment condition
  bool WithDelegate = false;
  std::string Region, Street, City, Country, Address;
  std::string CustomConditions;  // built by the custom-field condition builder
  bool WithGroupName = false;
  int ClientGroup = 0;
  int ClientAcc = 0;
  bool Details = false, ByClient = false, ByGroup = false, ByDate = false, ByDelegate = false;
  bool SplitReturns = false;
  int Posting = -1;  // -1 all, 1 posted, 0 not posted
  bool UserLevel = true;  // voucher lines above the user's privacy level stay out
};

void GetPaymentConditionReport(TQuery& qry, Tu_session& session, const TPaymentConditionArgs& args, TReportOpen open);
void GetPaymentConditionReportColumnHeader(Tu_session& session, boost::json::object& header, TJsonHelper& form);
void GetPaymentConditionReportParamSearch(Tu_session& session, TJsonHelper& form);
void DoPaymentConditionReport(TReportRun& run);
// Lets the bill's client check ask the builder for a client account's matured instalments that
// are still open.
void RegisterMaturedInstalmentsCheck();

}  // namespace quenda
