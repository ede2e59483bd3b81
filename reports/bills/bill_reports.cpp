/*
 * Turns the bill forms' grouping choice into flags, builds the grouping, filter and totals parts
 * of bill SQL, and hands the report units to the frame. The clause helpers append to the caller's
 * SqlLines and share a flag the caller holds, so one statement keeps one flag per clause. The
 * totals query reads billlist_TEMP, which must be filled before it runs.
 */
#include "reports/bills/bill_reports.h"

#include "reports/bills/bill_details_report.h"
#include "reports/bills/bill_reports_p.h"
#include "reports/bills/find_bill_report.h"
#include "reports/bills/find_ref_report.h"
#include "core/db/sql_lines.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_sql.h"

namespace quenda {

// Slot 0 stays false, since keys run from 1 to 7. A form without the control groups by key 1,
// whereas a control with no ids leaves every flag false.
void ReadBillGroupBy(const TReportParams& p, bool (&groupBy)[8]) {
  for (bool& g : groupBy) g = false;
  if (!p.Control("ch_GroupBy")) {
    groupBy[1] = true;
    return;
  }
  // The range check keeps form values inside the eight-slot array; repeated ids are harmless.
  for (int item : p.Ids("ch_GroupBy"))
    if (item >= 1 && item <= 7) groupBy[item] = true;
}

// Start added as false for each statement: the first condition opens the clause, later ones join
// with "and". A condition containing "or" needs its own parentheses.
void AddHaving(SqlLines& sql, bool& added, const std::string& condition) {
  sql.Add((added ? " and  " : "having ") + condition);
  added = true;
}

void AddGroupBy(SqlLines& sql, bool& added, const std::string& field) {
  sql.Add((added ? "," : "group by ") + field);
  added = true;
}

// total is pasted before a multiplication, so a compound expression must come parenthesised. With
// BType_iO 1 and 100, and -1 and 40, totalBill is -60, totalinBill -100 and totalOutBill 40. Type
// 0 adds nothing to totalBill and appears unsigned in totalExBill. With no rows the sums are NULL,
// not 0.
void AddBillListTotalsSql(SqlLines& sql, const std::string& total) {
  sql.Add("select");
  sql.Add("  sum(" + total + " *BType_iO*-1 ) as totalBill");
  sql.Add("  ,sum((" + total + "*BType_iO*-1 )*if(BType_iO=1,1,0) ) as totalinBill");
  sql.Add("  ,sum((" + total + "*BType_iO*-1 )*if(BType_iO=-1,1,0)) as totalOutBill");
  sql.Add("  ,sum(" + total + " *if(BType_iO=0,1,0)) as totalExBill");
  sql.Add(",sum(1) as CountBill");
  sql.Add(",sum(1*if(BType_iO=1,1,0)) as CountinBill");
  sql.Add(",sum(1*if(BType_iO=-1,1,0)) as CountoutBill");
  sql.Add(",sum(1*if(BType_iO=0,1,0)) as CountexBill");
  sql.Add(" from billlist_TEMP");
}

void RegisterBillReports() {
  RegisterReportUnit(kClientSearchReportId, DoClientSearchReport, GetClientSearchReportColumnHeader,
                     GetClientSearchReportParamSearch);
  RegisterReportUnit(kAccListReportId, DoAccListReport, GetAccListReportColumnHeader, GetAccListReportParamSearch);
  RegisterReportUnit(kMissingRecordReportId, DoMissingRecordReport, GetMissingRecordReportColumnHeader,
                     GetMissingRecordReportParamSearch);
  RegisterReportUnit(kIncomeListReportId, DoIncomeListReport, GetIncomeListReportColumnHeader,
                     GetIncomeListReportParamSearch);
  RegisterReportUnit(kCashFlowReportId, DoCashFlowReport, GetCashFlowReportColumnHeader, GetCashFlowReportParamSearch);
  // These handlers take an extra kind text, so they cannot be passed directly like the others.
  RegisterFinalAccReports();
  RegisterReportUnit(kRefFollowReportId, DoRefReport, GetRefReportColumnHeader, GetRefReportParamSearch);
  // Bill list and bill lines.
  RegisterReportUnit(kFindBillReportId, DoFindBillReport, GetFindBillReportColumnHeader, GetFindBillReportParamSearch);
  RegisterReportUnit(kFindRefReportId, DoFindRefReport, GetFindRefReportColumnHeader, GetFindRefReportParamSearch);
  RegisterFindRefBills();
  RegisterReportUnit(kBillDetailsReportId, DoBillDetailsReport, GetBillDetailsReportColumnHeader,
                     GetBillDetailsReportParamSearch);
  // Sales-force reports.
  RegisterReportUnit(kDeledateSerReportId, DoDeledateSerReport, GetDeledateSerReportColumnHeader,
                     GetDeledateSerReportParamSearch);
  RegisterReportUnit(kDelTargetReportId, DoDelTargetReport, GetDelTargetReportColumnHeader,
                     GetDelTargetReportParamSearch);
  RegisterReportUnit(kClientTargetReportId, DoClientTargetReport, GetClientTargetReportColumnHeader,
                     GetClientTargetReportParamSearch);
  RegisterReportUnit(kDriverTargetReportId, DoDriverTargetReport, GetDriverTargetReportColumnHeader,
                     GetDriverTargetReportParamSearch);
}

}  // namespace quenda
