// Report 902, follow-up documents: each row follows one root bill (a bill not made from another)
// through the bills made from it, level by level, up to the longest chain of reference bill
// types. Every level shows its bill, type, follow-up state and date; where no follow-up bill
// exists yet it shows the awaited type. The row's overall state sums the levels up.
#pragma once

#include <boost/json/fwd.hpp>

#include <string>

#include "common/datetime.h"
#include "reports/framework/report_unit.h"

namespace quenda {

inline constexpr int kRefBillsReportId = 902;

// Follow-up states of a level and of a row.
enum TRefBillState { rbOpen = 1, rbCompleted = 2, rbState2 = 3, rbExpired = 4, rbNone = 5 };

struct TRefBillsArgs {
  TDateTime From, To;  // bill dates; 0 sets no bound
  int Period = 9;      // 9 keeps the dates
  int BillTid = 0, CostCentre = 0, Pos = 0;
  int Store = 0, FromStore = 0, ToStore = 0;
  TDateTime RefFrom, RefTo;  // reference (check) dates
  std::string Notes;
  std::string CustomConditions;  // program-built custom-field conditions
  bool NoStoreEffect = false, NoBond = false;
  int ClientGroup = 0, Client = 0, Delegate = 0, User = 0, Branch = 0, ToBranch = 0;
  std::string RootTypes;      // "(ids)" of bill types; "" lets no bill qualify
  std::string FollowUpTypes;  // "(ids)"; a level whose type is not listed shows no type
  int RowState = 0;           // 0 all
};

void GetRefBillsReportParamSearch(Tu_session& session, TJsonHelper& json);
void GetRefBillsReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json);
void DoRefBillsReport(TReportRun& run);
void GetRefBillsReport(TQuery& qry, Tu_session& session, const TRefBillsArgs& a, TReportOpen open);

}  // namespace quenda
