// Report 10, stock valuation: the quantity balance of items up to a date per store and the
// chosen keys, valued at a price kind in a currency, with the value per unit, optional month-end
// values, in and out columns, movement dates and a split of each balance into whole units.
// The builder runs on its own for other reports (income statement, stock ageing): fill a
// TStockValuationArgs and pass an open without procedures; the rows are there on return.
#pragma once

#include <boost/json/fwd.hpp>

#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "reports/framework/report_unit.h"
#include "reports/framework/stock_filters.h"

namespace quenda {

inline constexpr int kStockValuationReportId = 10;

// Values of the grouping list.
enum TStockValuationGroup {
  svItem = 0, svClass = 1, svStore = 2, svExpiry = 3, svSerial = 4, svColor = 5, svSize = 6, svSource = 7,
  svPercent = 8, svBranch = 9, svUnit = 10, svCostCentre = 11, svSupplier = 12,
};

struct TStockValuationArgs {
  int Period = 9;                 // applied to From/To; 9 keeps them
  TDateTime From, To;             // 0: no bound; To is also the rate and month-end date (today when 0)
  int PriceKind = 13;
  int Currency = 1;
  double Rate = 0;                // 0: the currency's rate on To
  int Item = 0;
  IntArray Classes, Stores;
  int CostCentre = 0, Branch = 0, ItemGroup = 0;
  std::string Items;              // "(" ids ")" or ""
  int FinalAcc = 0;
  std::string FinalAccCode;       // wins over FinalAcc
  std::string BillTypes;          // "(" ids ")"; "" no bill at all; kAllBillTypes no condition
  bool By[13] = {};               // indexed by TStockValuationGroup
  int QuantityKind = 0;           // 0 amount and gift, 1 amount, 2 gift
  TStockFilters Attributes;       // AttrIds, AttrTexts, Supplier and the three reservation flags
  bool NoOrigin9 = false, HideZero = false, HideNegative = false, SubBranches = true;
  bool SingleResult = false;
  int Unit = 1;
  bool InOut = false, UserRestrictions = true, AverageBillsOnly = false, MovementDates = false;
  bool ItemsWithoutMovement = false;
  bool SellPrice = false;         // the last selling price of an entering line ("sellprice")
  std::string ItemCondition;      // built by the custom-field filters, never user text
  int Delegate = 0;
  bool MonthEnds = false;
  int MonthCount = 0;
  // Only what a caller summing the values reads: each row's Mat_Amount with the branch and cost
  // centre keys asked for (bill_brid, br_name, cc_id, CC_Name); no names, units, prices or order.
  bool ValuesOnly = false;
};

// One month-end column: its field, caption and the month's last day.
struct TMonthEnd {
  std::string FldName, ColCaption;
  TDateTime FromDate, ToDate;
};
// Period 0 is the month of `ref`, period count-1 the oldest.
std::vector<TMonthEnd> MonthEndPeriods(int count, TDateTime ref);

void GetLastPerMatReportParamSearch(Tu_session& session, TJsonHelper& json, bool onevaluecontrols);
void GetLastPerMatReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
std::string GetLastPerMatReportRtdParams();
TStockValuationArgs ReadStockValuationArgs(Tu_session& session, TJsonHelper& json);
void DoLastPerMatReport(TReportRun& run);
// Leaves unitlast_temp and the price tables on the connection until the next run.
void GetLastPerMatReport(TQuery& qry, Tu_session& session, const TStockValuationArgs& a, TReportOpen open);

// The summed, rounded "Mat_Amount" of a single-result valuation of the stores under a final
// account (all stores for an empty code) on a date, balances kept per item and store (a negative
// one left out with `hideNegative`): the income statement's stock value.
double StockValueOfFinalAccount(Tu_session& session, int priceKind, const std::string& finalAccCode, TDateTime date,
                                int currency, double rate, int costCentre, int branch, const TStockFilters& reservations,
                                bool hideNegative);

// The same valuation summed per branch and cost centre (the keys asked for; 0 otherwise), each
// row's "Mat_Amount" rounded, balances kept per item over its stores: the final-account
// statements' stock of each group.
struct TStockGroupTotal {
  double Value = 0;
  int CostCentre = 0, Branch = 0;
  std::string CostCentreName, BranchName;
};
std::vector<TStockGroupTotal> StockValuesOfFinalAccount(Tu_session& session, int priceKind,
                                                        const std::string& finalAccCode, TDateTime date, int currency,
                                                        double rate, int costCentre, int branch,
                                                        const TStockFilters& reservations, bool hideNegative,
                                                        bool byBranch, bool byCostCentre);

}  // namespace quenda
