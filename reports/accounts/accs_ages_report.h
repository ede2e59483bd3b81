// The account ageing (report 712): for every leaf account, split by client account, the balance
// at a date and how it is made of debts of different ages, one column per bucket of n days or n
// months back from the date and an open-ended oldest bucket. Payments are matched against the
// oldest debts first; with the company option, amounts tied by voucher relations are held back
// for the buckets they fall into. Beside the buckets: the client's open and due maturities, the
// payments not tied to any debt and the advance payment of a client or supplier.
#pragma once

#include <boost/json/fwd.hpp>
#include <string>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "reports/accounts/acc_age_sample.h"
#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kAccsAgesReportId = 712;

struct TAccsAgesArgs {
  int CurId = 0;
  TDateTime AgeDate;  // 0: every bucket lies before any move
  int PeriodCount = 6, PeriodLength = 1;
  int PeriodType = 0;  // 0 months, 1 days
  int ExtraAccount = 0;
  IntArray Accounts;  // with their sub-trees; empty: every leaf account
  int CostCentre = 0, ClientGroup = 0;
  std::string CustomConditions;  // built by the custom-field condition builder
  int Delegate = 0, Branch = 0;
  IntArray Items;  // only vouchers of bills holding one of them
  bool ShowZero = false;
  double Bound = 0;  // on the absolute balance; 0: none
  int BoundOp = 0;   // 0 "=", 1 "<>", 2 ">", 3 ">=", 4 "<", 5 "<="
  int AccType = -1;  // -1: any
  bool AccCurrency = false;  // amounts in each account's own currency
  bool SplitByCostCentre = false;
  bool WithSubBranches = true;
  int ClientAcc = 0;
  bool SplitByClientAcc = true;
  bool ShowMaturities = false, ShowUnrelated = false;
};

// "daenbal", "Bal", then "f1" (newest) ... "f"+(count+1) (open-ended, oldest).
TAccAgeDtSampleArr GetAccsAgesPeriods(Tu_session& session, int count, int length, int type, TDateTime ageDate);
void GetAccsAgesReport(TQuery& qry, Tu_session& session, const TAccsAgesArgs& args, TReportOpen open);
void GetAccsAgesReportColumnHeader(Tu_session& session, boost::json::object& header, TJsonHelper& form);
void GetAccsAgesReportParamSearch(Tu_session& session, TJsonHelper& form);
void DoAccsAgesReport(TReportRun& run);

}  // namespace quenda
