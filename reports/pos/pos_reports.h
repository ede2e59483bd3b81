// The point-of-sale and restaurant report units on the report frame:
// - 872 kitchen print queue: the print jobs of the company's kitchen queue with their printer,
//   user, table, bill, times and state.
// - 730 / 731 restaurant tables added, temporary tables with their add and delete rows.
// - 724 table bills: one row per table bill with its use time, total, gifts and discount.
// - 688 restaurant sales summary: labelled figures of the point-of-sale bills of a period.
// - 870 delivery orders: bills with a delivery record, one by one or grouped.
// - 725 to 729 and 732 to 735 restaurant activity log: the log rows of one kind of table-bill
//   event (prints, price and quantity changes, deleted and added lines, splits, moves, undone
//   closes) with bill, table, waiter, item, values, user, supervisor, computer and time.
// - 783 to 787 point-of-sale activity log: edited prices and quantities, deleted lines, returned
//   bills and used supervisor permissions.
// - 853 discounted bill lines, 901 offer definitions, 1023 discounts given by vouchers.
//
// Callers may rely on: every value of the parameter form reaches SQL as an integer, a date or
// time literal or a quoted text.
#pragma once

#include <boost/json/fwd.hpp>

#include <string>

#include "common/datetime.h"
#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kKitchenQueueReportId = 872;

// Registers the point-of-sale and restaurant units with the report frame.
void RegisterPosReports();

// ---- 872 --------------------------------------------------------------------------------------
void GetResturantPrinterMonitorReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetResturantPrinterMonitorReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoResturantPrinterMonitorReport(TReportRun& run);

// ---- 730 / 731 --------------------------------------------------------------------------------
inline constexpr int kResAddTablesReportId = 730;
inline constexpr int kResDeleteTablesReportId = 731;
void GetResturantAddTblReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetResturantAddTblReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoResturantAddTblReport(TReportRun& run);
void GetResturantDeleteTblReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetResturantDeleteTblReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoResturantDeleteTblReport(TReportRun& run);

// ---- 733 SQL builder ------------------------------------------------------------------------
// The deleted lines of the restaurant log (report 733's statement); in sum mode one row whose
// "total" sums the matching lines (NULL without any), which the restaurant sales summary reads.
inline constexpr char kResNoBillTypeFilter[] = "\"";  // BillTypes: no bill-type condition
struct TResDelMatArgs {
  int Period = 9;
  TDateTime From, To;  // 0: no bound
  int Currency = 1;
  int Waiter = 0, Client = 0, Branch = 0, User = 0;
  int FromBillTid = 0, ToBillTid = 0;
  int TbCode = 0, Delegate = 0, Admin = 0;
  bool SumTotal = false;  // one row whose "total" sums the matching lines
  std::string BillTypes = kResNoBillTypeFilter;  // "(" ids ")"; "" selects no bill
};
void GetResturantDelMatReport(TQuery& qry, Tu_session& session, const TResDelMatArgs& args, TReportOpen open);

// ---- 724 ----------------------------------------------------------------------------------------
inline constexpr int kTableBillsReportId = 724;
void GetSearchTablesBillReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetSearchTablesBillReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoSearchTablesBillReport(TReportRun& run);

// ---- 688 ----------------------------------------------------------------------------------------
inline constexpr int kRestaurantSalesReportId = 688;
void GetRestaurantSallesRepReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetRestaurantSallesRepReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoRestaurantSallesRepReport(TReportRun& run);

// ---- 870 ----------------------------------------------------------------------------------------
inline constexpr int kDeliveryOrdersReportId = 870;
void GetFindBillDeliveryReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetFindBillDeliveryReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoFindBillDeliveryReport(TReportRun& run);
// ---- 725 to 729, 732 to 735: restaurant activity log ---------------------------------------
inline constexpr int kResPrintLogReportId = 725;        // bills printed
inline constexpr int kResEditPriceLogReportId = 726;    // line prices changed
inline constexpr int kResSplitLogReportId = 727;        // tables split, splits undone
inline constexpr int kResChangeTableLogReportId = 728;  // bills moved to another table
inline constexpr int kResMoveLineLogReportId = 729;     // lines moved to another table's bill
inline constexpr int kResUndoCloseLogReportId = 732;    // table closes undone
inline constexpr int kResDelLineLogReportId = 733;      // lines deleted
inline constexpr int kResAddLineLogReportId = 734;      // lines added
inline constexpr int kResEditQntLogReportId = 735;      // line quantities changed

// The filters of the restaurant log reports; 0 (or a zero date) is no filter.
struct TResLogArgs {
  int Period = 9;
  TDateTime DateFrom, DateTo;
  int CurrencyId = 1;
  int GarsonId = 0, ClientId = 0, BranchId = 0, UserId = 0;
  int FrmBillTid = 0, ToBillTid = 0;
  int TbCode = 0;
  int AdminId = 0;
  // The report's own choice: 725 the print state, 727 the operation (1 split, other undone),
  // 734 the quantity kind (1 charged, other free).
  int Option = 0;
  // Deleted lines only: the delegate, the one-row sum of the line values, and the bill types as
  // "(ids)"; kResNoBillTypeFilter is no bill-type filter, an empty text selects none.
  int DelegateId = 0;
  bool SumTotal = false;
  std::string BillTypes = kResNoBillTypeFilter;
};

// The log statement of any of these reports.
void GetResturantLogReport(int repid, TQuery& qry, Tu_session& session, const TResLogArgs& args, TReportOpen open);

// ---- 783 to 787: point-of-sale activity log --------------------------------------------------
inline constexpr int kPosEditPriceLogReportId = 783;
inline constexpr int kPosEditQntLogReportId = 784;
inline constexpr int kPosDelLineLogReportId = 785;
inline constexpr int kPosReturnBillLogReportId = 786;
inline constexpr int kPosPermsLogReportId = 787;

// ---- 853, 901, 1023: point-of-sale discounts and offers ------------------------------------
inline constexpr int kPosItemsDiscountsReportId = 853;
inline constexpr int kPosOffersReportId = 901;
inline constexpr int kPosDiscountVoucherReportId = 1023;

// ---- 853 --------------------------------------------------------------------------------------
void GetPosItemsDiscountsReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetPosItemsDiscountsReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoPosItemsDiscountsReport(TReportRun& run);

// ---- 901 --------------------------------------------------------------------------------------
void GetPosDiscountsReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetPosDiscountsReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoPosDiscountsReport(TReportRun& run);

// ---- 1023 -------------------------------------------------------------------------------------
void GetPosDiscountVoucherReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetPosDiscountVoucherReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoPosDiscountVoucherReport(TReportRun& run);

}  // namespace quenda
