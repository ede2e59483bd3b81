// Report 21: the ledger accounts with code, name, currency and rounded balance.
#include <boost/json.hpp>

#include "core/db/sql_lines.h"
#include "helpers/functions/functions.h"
#include "reports/bills/bill_reports.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"

namespace quenda {

// Accounts can be picked in two places, a frame with multiple choice and a list. DoAccListReport
// reads both by these names in one SelectedIds call.
void GetAccListReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "Frm_Acc", .caption = 1338, .level = 30, .tag = 23, .multi = true});
  f.Category("TabSheet2", 189);
  f.MultiFrame({.name = "F_MultiSelect1", .caption = 1338, .level = 5, .tag = 0});
}

void GetAccListReportColumnHeader(Tu_session&, boost::json::object& dest, TJsonHelper&) {
  AddRefColumns(dest, {"Acc_Id", "Cur_Id"});
  AddReportColumns(dest, {
      {"Acc_Name", 1338, 1, true, 5},
      {"acc_code", 243, 1, true, 5},
      {"Cur_Code", 135, 1, true, 5},
      {"acc_balance", 82, 1, true, 5},
  });
}

void DoAccListReport(TReportRun& run) {
  const IntArray accounts = TReportParams(run.Session, run.Json).SelectedIds("Frm_Acc", "F_MultiSelect1");
  // The list is short and meant to be read whole: the rows are written even when only the
  // columns were asked for.
  TReportRun withRows = run;
  withRows.AFillData = true;
  // The run itself goes to OpenWithFill unchanged; only the fill sees the copy with AFillData set.
  GetAccListReport(run.Qry, run.Session, accounts,
                   OpenWithFill(run, HeaderFill(withRows, &GetAccListReportColumnHeader)));
}

void GetAccListReport(TQuery& qry, Tu_session& session, const IntArray& accounts, TReportOpen open) {
  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  TBc_Functions& fn = Functions(session);
  script.ResultHead();
  sql.Add("SELECT");
  sql.Add("acc_account.Acc_Id");
  sql.Add("," + LangName(session, "acc_account.Acc_Name", "acc_account.Acc_ename", "Acc_Name"));
  sql.Add(",acc_account.acc_code");
  // The balance is rounded in SQL to the session's price digits, so the fill receives a figure
  // that may differ from the stored one.
  sql.Add(",round(acc_balance ," + std::to_string(fn.GetRoundPriceDigits()) + ") as acc_balance");
  sql.Add(",currency.Cur_Code");
  // Types 1, 10 and 11 and ids of 0 or below stay out even when the user picks them, because the
  // choice below can only narrow this list.
  for (const char* line : {"FROM acc_account inner join currency on acc_account.cur_id=currency.cur_id",
                           "WHERE acc_account.Acc_Id>0", "AND Acc_Type <> 1", "AND Acc_Type <> 10",
                           "AND Acc_Type <> 11"})
    sql.Add(line);
  fn.AddGeneralAccCondtions(&sql, false, true, "acc_brid", "acc_account");
  // No choice means no condition, so the accounts that pass the other conditions are listed; an
  // empty IN list would be a syntax error.
  if (!accounts.empty()) sql.Add("and acc_account.acc_id in (" + IntsToCommaText(accounts) + ")");
  sql.Add("order by acc_code");
  script.ResultTail();
  script.Run();
}

}  // namespace quenda
