// More stock and item report units on the report frame:
// - 695 lists the bills that took an item out of a store below zero, with the balance reached;
// - 709 compares items side by side over consecutive periods (quantities in, out and closing,
//   or counts of bill lines);
// - 710 lists items with their card, the prices of a unit and their balance, optionally only
//   items that moved under the movement filters;
// - 789 lists the price changes of items, old and new values per price kind;
// - 708 ranks the items by how much they moved and shows the first N.
//
// Callers may rely on: every value of the parameter form reaches SQL as an integer, a date
// literal or a quoted text; id lists are rebuilt from their integers.
#pragma once

#include <boost/json/fwd.hpp>

#include <string>

#include "reports/framework/report_unit.h"
#include "reports/framework/stock_filters.h"

namespace quenda {

inline constexpr int kNegativeOutputReportId = 695;
inline constexpr int kMatCompareReportId = 709;
inline constexpr int kMatlistReportId = 710;
inline constexpr int kRepriceMatReportId = 789;
inline constexpr int kMostActiveMatsReportId = 708;

void RegisterItemActivityReports();

// ---- 695 ------------------------------------------------------------------------------------
struct TNegativeOutputArgs {
  // From and To bound the listed bills only (the balance counts every movement); of the rest the
  // builder reads Items, Classes (one class), Store, Branch, the attributes, Sections and
  // BillTypes ("" lets no bill qualify, kAllBillTypes sets no condition).
  TStockFilters Filters;
  // The balance is kept apart per serial number, colour, size, source, percent, cost centre and
  // branch.
  bool BySn = false, ByColor = false, BySize = false, BySource = false, ByPercent = false, ByCC = false,
       ByBranch = false;
};
void GetNegativeOutputReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetNegativeOutputReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoNegativeOutputReport(TReportRun& run);
void GetNegativeOutputReport(TQuery& qry, Tu_session& session, const TNegativeOutputArgs& a, TReportOpen open);

// ---- 709 ------------------------------------------------------------------------------------
struct TMatCompareArgs {
  TStockFilters Filters;  // Period, From, To and the item, bill and movement filters
  int PayType = 0;        // 0 any, 1 'Y', 2 'N'
  int PeriodUnit = 1;     // 0 days, 1 months, 2 years
  int PeriodLength = 1;
  int CompareBy = 0;  // 0 quantity with gifts, 1 quantity, 2 gifts, 3 lines, 4 input lines, 5 output lines
  bool SeparateRes = false;
  int ColSortType = 0;
};
void GetMatCompareReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetMatCompareReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoMatCompareReport(TReportRun& run);
void GetMatCompareReport(TQuery& qry, Tu_session& session, const TMatCompareArgs& a, TReportOpen open);

// ---- 710 ------------------------------------------------------------------------------------
struct TMatlistArgs {
  TStockFilters Filters;  // From/To 0 when their check box is off
  int PayType = 0;
  int FromTransaction = 0;  // change-journal entry: only items whose balances changed after it
};
void GetMatlistReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetMatlistReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoMatlistReport(TReportRun& run);
void GetMatlistReport(TQuery& qry, Tu_session& session, const TMatlistArgs& a, TReportOpen open);

// ---- 789 ------------------------------------------------------------------------------------
struct TRepriceMatArgs {
  TStockFilters Filters;  // From/To 0 when their check box is off
  int PriceKind = -1;     // -1 any; else only lines where that kind's price changed
};
void GetRepriceMatReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetRepriceMatReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoRepriceMatReport(TReportRun& run);
void GetRepriceMatReport(TQuery& qry, Tu_session& session, const TRepriceMatArgs& a, TReportOpen open);

// ---- 708 ------------------------------------------------------------------------------------
struct TMostActiveMatsArgs {
  TStockFilters Filters;
  int PayType = 0;
  int RankBy = 0;  // 0 lines, 1 output lines, 2 input lines, 3 quantity out, 4 quantity in
  int Count = 5;
};
void GetMostActiveMatsReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetMostActiveMatsReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoMostActiveMatsReport(TReportRun& run);
void GetMostActiveMatsReport(TQuery& qry, Tu_session& session, const TMostActiveMatsArgs& a, TReportOpen open);

}  // namespace quenda
