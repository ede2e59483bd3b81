// The sales and point-of-sale report units on the report frame:
// - 538 lists the gift quantities of point-of-sale bills: a row per bill with its total and the
//   value of its gifts, followed by a row per matching line;
// - 857 splits items' stock at a date into age periods (items_ages_report.h);
// - 844 sums clients' loyalty points per client, origin and branch, or lists each movement;
// - 900 lists the requests users made for a supervisor's permission.
//
// Callers may rely on: every value of the parameter form reaches SQL as an integer, a date
// literal or a quoted text; id lists are rebuilt from their integers.
#pragma once

#include <boost/json/fwd.hpp>

#include <string>

#include "common/datetime.h"
#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kGiftItemsReportId = 538;
inline constexpr int kClientsPointsReportId = 844;
inline constexpr int kPermissionsRequestsReportId = 900;

// Registers the sales units with the report frame.
void RegisterSalesReports();

// ---- 538 --------------------------------------------------------------------------------------
// Which lines a gift report keeps.
enum TGiftFilter { gfAllLines = 0, gfWithQuantity = 1, gfWithGift = 2 };

struct TGiftRepArgs {
  int Period = 9;
  TDateTime From, To;  // 0: no bound
  int BillNo = 0;      // bill_tid
  std::string RefNo;   // R_id
  int TableCode = 0;
  std::string Note;
  std::string Items;      // "(" ids ")" or ""
  std::string BillTypes;  // "(" ids ")" or "": no condition
  int Client = 0, Currency = 1, Section = 0, Waiter = 0;
  int Gift = gfWithGift;
  int Branch = 0;
};

void GetRGiftRepReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetRGiftRepReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoRGiftRepReport(TReportRun& run);
void GetRGiftRepReport(TQuery& qry, Tu_session& session, const TGiftRepArgs& a, TReportOpen open);

// ---- 844 --------------------------------------------------------------------------------------
struct TClientsPointsArgs {
  int Period = 0;
  TDateTime From, To;
  int Client = 0, ClientGroup = 0, Branch = 0;
  bool Detail = false, ByClient = false, ByOrigin = false, ByBranch = false;
};

void GetClientsPointsReportParamSearch(Tu_session& session, TJsonHelper& json, bool onevaluecontrols);
void GetClientsPointsReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoClientsPointsReport(TReportRun& run);
void GetClientsPointsReport(TQuery& qry, Tu_session& session, const TClientsPointsArgs& a, TReportOpen open);

// ---- 900 --------------------------------------------------------------------------------------
struct TPermissionsRequestsArgs {
  int Period = 9;
  TDateTime From, To;
  int User = 0, Supervisor = 0;
  std::string Note;
  int Status = 0;  // 0 all, 1 granted, 2 answered but not granted
};

void GetPermissionsRequestsReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetPermissionsRequestsReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoPermissionsRequestsReport(TReportRun& run);
void GetPermissionsRequestsReport(TQuery& qry, Tu_session& session, const TPermissionsRequestsArgs& a,
                                  TReportOpen open);

}  // namespace quenda
