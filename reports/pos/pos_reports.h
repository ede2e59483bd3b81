// The point-of-sale and restaurant report units on the report frame:
// - 872 kitchen print queue: the print jobs of the company's kitchen queue with their printer,
//   user, table, bill, times and state.
// - 730 / 731 restaurant tables added, temporary tables with their add and delete rows.
// - 733's SQL builder (the deleted lines of the restaurant log), also the restaurant summary's sum.
// - 724 table bills: one row per table bill with its use time, total, gifts and discount.
// - 688 restaurant sales summary: labelled figures of the point-of-sale bills of a period.
// - 870 delivery orders: bills with a delivery record, one by one or grouped.
//
// Callers may rely on: every value of the parameter form reaches SQL as an integer, a date or
// time literal or a quoted text.
#pragma once

#include <boost/json/fwd.hpp>

#include <string>

#include "agent/common/datetime.h"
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

}  // namespace quenda
