// The trial balance (report 30): for every account of the chart, or of the chosen part of it, the
// opening-entry balance, the balance before the range, the debit and credit of the range,
// optional previous-movement totals, the closing balance, optional balances per extra currency
// and per sub-period, each split into a debit and a credit column, and seven totals. Parent
// accounts carry the sums of their whole sub-tree; the tree can be cut at a depth.
//
// Options are the values of the "ch_Options" items: 1 count lines before the from date, 2
// opening-entry columns, 3 list parent accounts, 4 keep zero balances, 5 previous-movement
// totals, 6 balance in the account's own currency, 7 split by cost centre, 8 show a parent of
// client accounts as a leaf in their place, 9 extra-currency columns count only lines in that
// currency, 10 one row per account and currency (implies 6).
#pragma once

#include <boost/json/fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "helpers/accounts/cur_rec.h"
#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kReBalanceReportId = 30;

// One sub-period column: its caption, dates, result column and kind (exactly one of debit,
// credit, balance), and its index in the list.
struct TReBalancePeriodColumn {
  std::string Caption;
  TDateTime From, To;
  std::string Field;  // "Col_Per" + M, D or B + index
  bool Debit = false, Credit = false, Balance = false;
  int Index = 0;
};
using TReBalancePeriodColumns = std::vector<TReBalancePeriodColumn>;

struct TReBalanceArgs {
  int CurId = 0;
  TDateTime From, To;
  int Period = 9;  // 9 keeps the dates
  int Branch = 0, CostCentre = 0;
  int FromAcc = 0, ToAcc = 0;  // a range of account codes
  int TreeLevel = 0;           // 0: no cut
  int CCLevel = 0;             // 0: the cost centre itself
  IntArray Options;
  IntArray Accounts;
  TCurArray Currencies;
  TReBalancePeriodColumns PeriodColumns;
  std::optional<IntArray> BondTypes, BillTypes;  // nullopt: not given (that kind left out)
  int RateType = 0;  // 1: the rate stored on each line
  bool PostedOnly = false, UnpostedOnly = false;
  std::string AccountConditions;  // program text of the custom-field condition builder

  bool Opt(int n) const { return IntArrayContains(n, Options); }
};

// The sub-period columns of the form: per period, one entry for each chosen kind in the order
// debit, credit, balance; none without period grouping.
TReBalancePeriodColumns GetReBalancePeriodColumns(Tu_session& session, TJsonHelper& form);
// The extra currencies: each id with its code and rate.
TCurArray GetReBalanceCurrencyList(Tu_session& session, const IntArray& ids);

void GetReBalanceReport(TQuery& qry, Tu_session& session, const TReBalanceArgs& args, TReportOpen open);
void GetReBalanceReportColumnHeader(Tu_session& session, boost::json::object& header, TJsonHelper& form);
void GetReBalanceReportParamSearch(Tu_session& session, TJsonHelper& form);
void DoReBalanceReport(TReportRun& run);

}  // namespace quenda
