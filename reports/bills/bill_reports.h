// The bill and document report units on the report frame:
// - 186 client search: clients with contact data, group, salesman, cost centre, points, limit
//   and balance; its builder also serves the dashboard's over-limit tile;
// - 21 accounts list: code, name, currency and balance of the accounts the user may see;
// - 765 gaps in document numbering: the numbers missing from the general vouchers, from each
//   voucher type and from each chosen bill type;
// - 359 income statement: sales, cost of sales, gross result, other income and expenses and net
//   result, each section broken down by sub-accounts to a chosen depth;
// - 361 cash flow: per period the opening balance, receipts and payments by counter-account and
//   the closing balance of chosen accounts;
// - 539 reference follow-up: origin bill lines with what was requested, delivered and is still
//   open, optionally with the delivering lines under each.
//
// Callers may rely on: every value of the parameter form reaches SQL as an integer, a date
// literal or a quoted text; id lists are rebuilt from their integers.
#pragma once

#include <boost/json/fwd.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/datetime.h"
#include "reports/accounts/acc_age_sample.h"
#include "core/types/arrays.h"
#include "reports/framework/report_unit.h"

namespace quenda {

struct TStockGroupTotal;

inline constexpr int kClientSearchReportId = 186;
inline constexpr int kAccListReportId = 21;
inline constexpr int kMissingRecordReportId = 765;
inline constexpr int kIncomeListReportId = 359;
inline constexpr int kCashFlowReportId = 361;

// Registers the bill and document units with the report frame.
void RegisterBillReports();

// ---- 186 --------------------------------------------------------------------------------------
struct TClientSearchArgs {
  IntArray Clients;
  int CostCentre = 0;
  std::string Name;  // part of Client_F_Name
  int Group = 0;     // with its sub-groups
  int Salesman = 0;
  bool CustomersOnly = false;
  bool SuppliersOnly = false;
  bool OverLimitOnly = false;
  // Exact address parts; blank adds no condition.
  std::string Street, Region, City, Country;
};

void GetClientSearchReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetClientSearchReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoClientSearchReport(TReportRun& run);
// The dashboard's over-limit tile passes its own query and an open without procedures: the query
// is open with the rows when this returns.
void GetClientSearchReport(TQuery& qry, Tu_session& session, const TClientSearchArgs& a, TReportOpen open);

// ---- 21 ---------------------------------------------------------------------------------------
void GetAccListReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetAccListReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoAccListReport(TReportRun& run);
void GetAccListReport(TQuery& qry, Tu_session& session, const IntArray& accounts, TReportOpen open);

// ---- 765 --------------------------------------------------------------------------------------
// Voucher types: nullopt examines every type. Bill types: an empty list examines no bill type.
void GetMissingRecordReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetMissingRecordReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoMissingRecordReport(TReportRun& run);
void GetMissingRecordReport(TQuery& qry, Tu_session& session, const std::optional<IntArray>& voucherTypes,
                            const IntArray& billTypes, TReportOpen open);

// ---- 361 --------------------------------------------------------------------------------------
struct TCashFlowArgs {
  IntArray Accounts;  // with their sub-accounts
  TDateTime From, To;
  int PeriodUnit = 1;  // 0 days, 1 months, 2 years
  int PeriodLength = 0;  // units per period (below 1: one)
  int CurId = 1;
  int CostCentre = 0;  // with its sub-centres
  int Branch = 0;      // exactly this branch of the vouchers
  int Level = 0;       // counter-accounts rolled up to this tree level; 0: as they are
};

void GetCashFlowReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetCashFlowReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoCashFlowReport(TReportRun& run);
// Raises EAccountException 1255 without a currency and 1256 without accounts.
void GetCashFlowReport(TQuery& qry, Tu_session& session, const TCashFlowArgs& a, TReportOpen open);

// ---- 359 --------------------------------------------------------------------------------------
// A stock value asked of the stock-valuation report: the items' value at a price kind on a date,
// in the report currency, within the stores of a final account (all stores for an empty code).
struct TStockValueRequest {
  int PriceKind = 13;
  std::string FinalAccCode;
  TDateTime Date;
  int CurId = 1;
  double Rate = 0;
  int CostCentre = 0;
  int Branch = 0;
  bool IgnorSellRes = false, IgnorBuyRes = false, IgnorSellResBills = false;
  bool HideNegative = true;
  bool ByBranch = false, ByCostCentre = false;  // final accounts: one value per stock group
};
using TStockValuation = std::function<double(Tu_session& session, const TStockValueRequest& r)>;
// The stock-valuation report registers itself here; until it does, a stock value taken from
// the items raises EAccountException kReportNotAvailable.
void SetIncomeStockValuation(TStockValuation valuation);

struct TIncomeListArgs {
  TDateTime From, To;
  int SellAcc = 0, BuyAcc = 0, CostExpsAcc = 0, OtherIncomeAcc = 0, OtherExpAcc = 0, FirstPeriodAcc = 0;
  int CurId = 1;
  double Rate = 0;  // 0: the currency's rate on To
  int CostCentre = 0;
  int Branch = 0;
  int Level = 1;  // depth of the breakdown columns
  bool FirstPeriodFromItems = false;
  int FirstPeriodPriceKind = 13;
  bool ClosingFromItems = false;
  double ClosingValue = 0;
  int ClosingPriceKind = 13;
  bool SecondClosingFromItems = false;
  double SecondClosingValue = 0;
  int SecondClosingPriceKind = 13;
  bool IgnorSellRes = false, IgnorBuyRes = false, IgnorSellResBills = false;
  bool IgnoreNegativeItems = true;
  int RateType = 0;  // 1: no dated rates
};

void GetIncomeListReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetIncomeListReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoIncomeListReport(TReportRun& run);
// Raises EAccountException 1250 to 1254 for a missing sales, purchases, first-period (periodic
// inventory only), other-expenses account or currency.
void GetIncomeListReport(TQuery& qry, Tu_session& session, const TIncomeListArgs& a, TReportOpen open);

// ---- 539 reference follow-up -----------------------------------------------------------------
inline constexpr int kRefFollowReportId = 539;
void GetRefReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetRefReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
// With details the run stays on the caller's thread (the detail pass reads the session).
void DoRefReport(TReportRun& run);

// ---- 31, 32, 33, 293: final-account statements --------------------------------------------
inline constexpr int kTradingAccReportId = 31;     // kind "02"
inline constexpr int kProfitLossReportId = 32;     // kind "01"
inline constexpr int kBalanceSheetReportId = 33;   // kind "00"
inline constexpr int kOperatingAccReportId = 293;  // kind "03"

// The stock of each branch and cost centre the request groups by (one row without grouping).
using TStockGroupValuation =
    std::function<std::vector<TStockGroupTotal>(Tu_session& session, const TStockValueRequest& r)>;

// One stock group of a statement: its value and, by month, the value at each period's end.
struct TFinalAccStockGroup {
  int CostCentre = 0, Branch = 0;
  std::string CostCentreName, BranchName;
  double Total = 0;
  std::vector<double> Months;
};

// A stock value of a statement: the total and, by month, the value at each period's end; when
// valued from the items, also per stock group (one group when the statement is not grouped).
struct TFinalAccStock {
  double Total = 0;
  std::vector<double> Months;
  bool Rows = false;  // valued from the items (a typed value is not)
  std::vector<TFinalAccStockGroup> Groups;
};

struct TFinalAccArgs {
  int FinalAcc = 0;
  TDateTime From, To;  // 0: no bound (To: today wherever a date is needed)
  std::string Kind = "00";
  int AssetAcc = 0, LiabilityAcc = 0, ShortAssetAcc = 0, ShortLiabilityAcc = 0;
  int CurId = 1;
  double Rate = 0;  // 0: the currency's rate on To
  int CostCentre = 0;
  int Branch = 0;
  int Style = 1;  // 0 one list, 1 two sides, 2 sectioned balance sheet
  bool AddOpeningStock = false;
  int OpeningPriceKind = 13;
  TFinalAccStock OperatingOpening, TradingOpening;  // used when AddOpeningStock is false
  bool ComputeTradingClosing = false;
  int TradingClosingAcc = 0;
  int TradingPriceKind = 13;
  TFinalAccStock TradingClosing;  // the typed value when not computed
  bool ComputeOperatingClosing = false;
  int OperatingClosingAcc = 0;
  int OperatingPriceKind = 13;
  TFinalAccStock OperatingClosing;
  bool IgnorSellRes = false, IgnorBuyRes = false, IgnorSellResBills = false, IgnoreNegativeItems = false;
  bool ShowTree = true;
  int TreeLevel = 1, BrLevel = 1;
  bool KeepZero = false;
  bool TotalsOnly = false;
  int RateType = 0;
  bool ByBranch = false, ByCostCentre = false, ByMonth = false;
  int MonthCount = 0;
  bool SubStatement = false;
};

// The month columns: index 0 the month of toDate, then back one month each; none for count <= 0.
TAccAgeDtSampleArr BuildFinalAccPeriods(int count, TDateTime toDate);
// {"SumCondtion":"`field`=11"}: the client sums a column over the result row only.
std::string FinalAccSumCondition(const std::string& fieldName);
// Stock values from the items come from the stock-valuation report, which registers here;
// until it does, a statement that values stock from the items raises EAccountException
// kReportNotAvailable.
void SetFinalAccStockValuation(TStockGroupValuation valuation);
void GetFinalAccReportParamSearch(Tu_session& session, TJsonHelper& json, const std::string& kind);
void GetFinalAccReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoFinalAccReport(TReportRun& run, const std::string& kind);
// Raises EAccountException 1160 without a final account, for a sectioned balance sheet without
// its four accounts, and for a balance sheet with a closing stock but no account to post it to.
void GetFinalAccReport(TQuery& qry, Tu_session& session, const TFinalAccArgs& a, TReportOpen open);
void RegisterFinalAccReports();

}  // namespace quenda

namespace quenda {

// ---- 175 --------------------------------------------------------------------------------------
inline constexpr int kDeledateSerReportId = 175;

struct TDelegateSerArgs {
  int CurId = 0;  // report currency, converted at today's rate
  // Detail lists every row; otherwise the rows are summed by the keys ticked (none: one row).
  bool Detail = false, ByDelegate = false, ByClient = false, ByUser = false, ByBranch = false;
  bool BillLines = false;  // detail only
  std::string Street, Region, City, Country;  // exact; blank adds no condition
  IntArray BillTypes;         // empty: no bill rows
  bool AllBillTypes = false;  // every bill type (overrides BillTypes)
  IntArray VoucherTypes;      // empty: no voucher rows
  int Branch = 0, User = 0, CostCentre = 0, ClientGroup = 0, Client = 0, DelegateGroup = 0;
  int Delegate = 0;  // with the representatives he supervises
  int Period = 0;    // 9 keeps From/To
  TDateTime From, To;
};

void GetDeledateSerReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetDeledateSerReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoDeledateSerReport(TReportRun& run);
void GetDeledateSerBookReport(TQuery& qry, Tu_session& session, const TDelegateSerArgs& a, TReportOpen open);

}  // namespace quenda

namespace quenda {

// ---- 597, 740, 878 ----------------------------------------------------------------------------
inline constexpr int kDelTargetReportId = 597;
inline constexpr int kClientTargetReportId = 740;
inline constexpr int kDriverTargetReportId = 878;

struct TTargetArgs {
  int Period = 9;  // 9 keeps From/To
  TDateTime From, To;
  IntArray Subjects;     // none: every subject with a target
  int SubjectGroup = 0;  // adds the group's direct members
  IntArray Items;
  int Store = 0, Class = 0, ItemGroup = 0, Branch = 0, Client = 0;
  // Only ended periods, sales after the subject's last commission voucher and lines whose target
  // was reached; the item, class, group and store filters do not apply.
  bool VoucherMode = false;
};

void GetDelTargetReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetDelTargetReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoDelTargetReport(TReportRun& run);
void GetClientTargetReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetClientTargetReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoClientTargetReport(TReportRun& run);
void GetDriverTargetReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetDriverTargetReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoDriverTargetReport(TReportRun& run);
// Rows per subject: a header (key -1), per period a header (-2), the lines and a total (-3).
void GetTargetReport(TQuery& qry, Tu_session& session, int repid, const TTargetArgs& a, TReportOpen open);

}  // namespace quenda
