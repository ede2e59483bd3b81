// Report 900: the requests users made for a supervisor's permission, and whether each was
// granted.
#include <boost/json.hpp>

#include "common/sql_text.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/stock_filters.h"
#include "reports/sales/sales_reports.h"

namespace quenda {

// The table user_permissions is joined twice, once for the asking user and once for the supervisor
// under its own alias. Both are left joins, so a request without a matching user row stays listed
// with an empty name.
void GetPermissionsRequestsReport(TQuery& qry, Tu_session& session, const TPermissionsRequestsArgs& args,
                                  TReportOpen open) {
  // The arguments come in as const, so the chosen period is turned into From and To on a copy.
  TPermissionsRequestsArgs a = args;
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  script.ResultHead();
  // The closing "where 1" lets each optional condition below start with "And", whichever of them
  // are present.
  for (const char* line :
       {"SELECT ", "   pr_id  ", ",pr_datetime", " ,user_permissions.Name as User ", " ,user_permissions2.Name as admin ",
        ",pr_Permission", ",pr_isaccepted", " FROM  permission_request",
        " left outer join user_permissions on user_permissions.User_Permissions_ID=pr_userid",
        " left outer join user_permissions user_permissions2 on user_permissions2.User_Permissions_ID=pr_supervisorid",
        "where 1"})
    sql.Add(line);
  // date() cuts off the time of day, so a request made at 17:40 on the last day still passes the
  // To condition. A date of zero adds no limit.
  if (a.From.Value() > 0) sql.Add("And (date(pr_datetime) >= " + SqlDateStr(a.From) + ")  ");
  if (a.To.Value() > 0) sql.Add("And (date(pr_datetime) <= " + SqlDateStr(a.To) + ")  ");
  if (a.User) sql.Add("  AND(pr_userid = " + std::to_string(a.User) + ")");
  if (a.Supervisor) sql.Add("  AND(pr_supervisorid = " + std::to_string(a.Supervisor) + ")");
  if (!a.Note.empty()) sql.Add("  AND(pr_Permission like " + SqlLikePattern(a.Note) + ")");
  // Status 0 adds neither condition and lists granted and refused requests together.
  if (a.Status == 1) sql.Add("  AND(pr_isaccepted = 'Y')");
  if (a.Status == 2) sql.Add("  AND(pr_isaccepted != 'Y')");
  sql.Add("order by pr_id");
  script.ResultTail();
  script.Run();
}

void GetPermissionsRequestsReportColumnHeader(Tu_session&, boost::json::object& dest, TJsonHelper&) {
  // The datafield names must match the names and aliases in the SELECT. pr_id is selected and
  // orders the rows but gets no column here.
  AddReportColumns(dest, {
      {"user", 60, 1, true, 5},
      {.datafield = "pr_datetime", .caption = 24, .type = 1, .level = 5, .minwidth = 150},
      {.datafield = "pr_Permission", .caption = 105, .type = 1, .level = 5, .minwidth = 350},
      {"admin", 1295, 1, true, 5},
      {"pr_isaccepted", 5999, 5, true, 5},
  });
}

void GetPermissionsRequestsReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "frm_users", .caption = 60, .tag = 73, .defaultId = 0});
  f.Frame({.name = "frm_admin", .caption = 1295, .tag = 73, .defaultId = 0});
  // The values 0, 1 and 2 come back as Status, which the script compares with 1 and 2.
  f.Combo({.name = "cb_Status", .caption = 2594, .items = TermItems({{23, 0}, {5999, 1}, {6001, 2}})});
  f.Text({.name = "edt_note", .caption = 105, .def = std::string()});
  TStockFilterForm::Period(f);
}

void DoPermissionsRequestsReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TPermissionsRequestsArgs a;
  a.From = p.FromDate("DTP_From");
  a.To = p.ToDate("DTP_To");
  a.User = p.Int("frm_users");
  a.Supervisor = p.Int("frm_admin");
  a.Note = p.Text("edt_note");
  a.Status = p.Int("cb_Status");
  a.Period = p.Int("frm_period", 9);
  // The fill gets its columns from the same header function the client asks for, so both describe
  // one layout.
  GetPermissionsRequestsReport(run.Qry, run.Session, a,
                               OpenWithFill(run, HeaderFill(run, &GetPermissionsRequestsReportColumnHeader)));
}

}  // namespace quenda
