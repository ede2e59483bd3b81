// Report 42, the bill list: the bills (or point-of-sale bills) that pass the search filters, one
// row per bill or summary rows grouped by chosen keys, with the amount received per payment
// type, the remaining credit and the insurance share; totals by direction from a second query.
//
// Callers may rely on: every value of the form reaches SQL as an integer, a number, a date
// literal or a quoted text. The extra condition of a calling screen is taken only from code
// (TFindBillArgs::SpecialCondition), never from the request.
#pragma once

#include <boost/json/fwd.hpp>

#include <string>
#include <vector>

#include "common/datetime.h"
#include "core/types/arrays.h"
#include "reports/framework/report_unit.h"

namespace quenda {

class TReportParams;

inline constexpr int kFindBillReportId = 42;
// The drop of the bill-list work table that the bill reports share.
inline constexpr const char* kDropBillListSql = "drop temporary table   IF  EXISTS  billlist_TEMP  ;";

// One payment type of the report: its id and the data fields of its amount and approval number.
struct TbillPayment {
  int Ptid = 0;
  std::string ColName;        // "Cnst_Pt_" + n
  std::string ColCap;         // left empty
  std::string ColApprovalNo;  // "Approval_No_" + n
  std::string Name;           // pt_name
};
using TbillPaymentArr = std::vector<TbillPayment>;

// The payment types with pt_id > 0 the session may use (client points kept), by pt_id.
void GetFindBillPayKinds(Tu_session& session, TbillPaymentArr& kinds);

struct TFindBillArgs {
  TDateTime From, To;  // 0: no bound
  int CurId = 1;
  int Period = 9;
  bool GroupBy[8] = {false, true, false, false, false, false, false, false};  // items 1..7
  IntArray GroupCustomFields;  // checked bill custom-field ids
  int Account = 0;
  int BillTid = 0, BillTidFrom = 0, BillTidTo = 0;
  int OrderType = -1;
  std::string Reference;
  int PayType = 0;    // 0 all, 1 cash, 2 credit
  int PayMethod = 0;  // pay type id
  int CostCentre = 0;
  int Pos = 0;
  bool JustPosBills = false;
  int Store = 0, FromStore = 0, ToStore = 0;
  int Direction = 0;  // BType_iO
  TDateTime CheckFrom, CheckTo;
  std::string Notes;
  std::string CustomConditions;
  bool NoStoreEffect = false;
  bool NoBond = false;
  int ClientGroup = 0, Client = 0, Delegate = 0, Waiter = 0, Driver = 0, User = 0;
  int Branch = 0, ToBranch = 0;
  int Table = 0;
  double ValueFrom = 0, ValueTo = 0;
  int StoreState = 0, VoucherState = 0;  // 0 all, 1 posted, 2 not posted
  int VatState = -1;
  std::string SpecialCondition;  // SQL of a calling screen; never from the request
  std::string BillTypes;          // "(" ids ")" or "" (no bill qualifies)
  int Source = 0;                 // 1 point-of-sale bills
  int Order = 1;
  TDateTime TimeFrom, TimeTo;  // 0: no bound
  bool SignByDirection = false;
};

// The open of a run over "billlist_TEMP": unless it writes a result table, `qryTotal` (may be
// null) is opened with the bill-list totals (AddBillListTotalsSql, the total converted to the
// currency at `rate`) on the connection of the rows, before the table is dropped.
TReportOpen WithBillListTotals(TReportOpen open, TQuery* qryTotal, int curId, double rate);

// The filters the bill list shares with the reference bills report, read from the form.
void ReadBillListFilters(const TReportParams& p, TFindBillArgs& a);

void GetFindBillReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetFindBillReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoFindBillReport(TReportRun& run);
// `qryTotal` (may be null) is opened on the connection of the rows after the run, before the
// bill list is dropped.
void GetFindBillReport(TQuery& qry, TQuery* qryTotal, Tu_session& session, const TFindBillArgs& a, TReportOpen open);

}  // namespace quenda
