// The account ledger (report 25): every voucher line of the chosen accounts and their whole
// sub-trees in a date range, with debit, credit and a running balance, an opening line for
// everything before the range, optional per-currency and own-currency balances, filters on
// vouchers, notes, values, counter-accounts, cost centres and the bills behind the vouchers,
// and the totals debit, credit and balance.
//
// The builder is public: the daily journal shares it, and the VAT statement runs it as a
// sub-query that leaves its rows in a result table after the caller's own statements.
// Running balances are window sums over the lines in their ledger order, which both server
// families compute alike (no user variables read in a SELECT).
#pragma once

#include <boost/json/fwd.hpp>
#include <optional>
#include <string>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "helpers/accounts/cur_rec.h"
#include "reports/framework/report_unit.h"

namespace quenda {

class TJsonHelper;
class TReportFill;
class TReportForm;
class TReportParams;

inline constexpr int kTeacherReportId = 25;

// What the builder takes, in the order of the parameter form; defaults are those of an
// absent control.
struct TTeacherBookArgs {
  int CurId = 0;  // the report currency; 0 selects no bulletin and leaves out origin-56 vouchers
  TDateTime From, To;
  int Period = 0;  // 9 keeps the dates
  bool PastBalance = true;  // opening line for the lines before From
  int UserId = 0;
  int BillAccs = 0;
  int Audit = -1;
  bool PostedOnly = false, UnpostedOnly = false;
  IntArray Accounts;
  int CostCentre = 0;
  std::string Note;
  int NoteExclusion = 0;
  int OpeningBond = 0;
  int MovementKind = 0;  // 1 credit lines, 2 debit lines
  int CounterAcc = 0;
  int Delegate = 0;
  bool ReportCurOnly = false;
  bool AllCurrencies = false;
  std::optional<IntArray> BondTypes, BillTypes;  // nullopt: not given (that kind left out)
  int Branch = 0;
  double ValueFrom = 0, ValueTo = 0;
  int BondNumber = 0;
  int OriginFrom = 0, OriginTo = 0;
  int BillClient = 0;
  std::string BillRef;
  int BillNumber = 0;
  int BillPayType = 0;
  int Table = 0;
  int Waiter = 0;
  int BillDelegate = 0;
  std::string LineRef;
  int Order = 0;  // 1 by account, 2 newest first
  TCurArray Currencies;
  bool OneResult = false;
  int RateType = 0;  // 1: the rate stored on each line
  // Condition texts of the custom-field condition builder (program text, never request text);
  // the VAT statement passes its own condition as the voucher-line text.
  std::string BondConditions, LineConditions, AccountConditions;
  bool AuditedBalance = false;
  bool GroupByCur = false;
  bool ClientColumns = false;
};

// The non-basic currencies, in the order of their columns.
TCurArray GetTeacherReportCurrencyList(Tu_session& session);
// The controls the ledger and the daily journal read alike, the rest at their defaults.
TTeacherBookArgs ReadTeacherSharedArgs(const TReportParams& p);
TTeacherBookArgs ReadTeacherArgs(Tu_session& session, const TReportParams& p, bool OneResult);

void GetTeacherBookReport(TQuery& qry, Tu_session& session, const TTeacherBookArgs& a, TReportOpen open);
void GetTeacherReportColumnHeader(Tu_session& session, boost::json::object& header, TJsonHelper& form);
// The fill of reports 25 and 26: the ledger's columns and the totals debit, credit and balance;
// the audited and unaudited totals when the run selected their sums.
TReportFill TeacherReportFill(const TReportRun& run, bool auditTotals);
// The voucher and voucher-line custom-field pages of the ledger's and the journal's forms, and
// the hidden audited-balance switch.
void AddVoucherCustomFieldPages(TReportForm& f);
void GetTeacherReportParamSearch(Tu_session& session, TJsonHelper& form, bool OneValueControls);
std::string GetTeacherReportRtdParams();
void DoTeacherReport(TReportRun& run);

}  // namespace quenda
