// Report 730: the tables added in the restaurant, from the add rows of the restaurant log.
#include <boost/json.hpp>

#include "core/db/sql_lines.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/pos/pos_reports.h"
#include "reports/pos/restaurant_tables_log_p.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_res_add_tables {

// The arguments come by value, so resolving the period works on a private copy of the dates.
void Build(Tu_session& session, TReportScript& script, TResTableLogArgs a) {
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  SqlLines& sql = script.SQL();
  script.ResultHead();
  sql.Add("SELECT ");
  sql.Add("tb.TB_Code");
  sql.Add(",Sec_Name");
  sql.Add("," + LangName(session, "garcon_Name", "garcon_EName", "garcon_Name"));
  sql.Add(",rml_datetime");
  sql.Add(",rml_pcname as pcname");
  sql.Add(" ,user_permissions.Name as User ");
  sql.Add(" ,user_permissions2.Name as admin ");
  sql.Add(" FROM  res_activitylog");
  // Outer joins keep a log row whose table, section, waiter or users are not found; those names
  // just come out null. The section join reads tb, so it must stay below this one.
  sql.Add(" left outer join tb on res_activitylog.rml_tbid=tb.tb_id");
  sql.Add(" left outer join section on section.Sec_ID=tb.TB_SecID");
  sql.Add("   left outer JOIN garcon ON (garcon.garcon_ID = res_activitylog.rml_garsonid)  ");
  sql.Add(" left outer join user_permissions on user_permissions.User_Permissions_ID=rml_userid");
  // User and admin are two ids into the same table, so the second join needs its own alias.
  sql.Add(" left outer join user_permissions user_permissions2 on user_permissions2.User_Permissions_ID=rml_adminid");
  // This line supplies the WHERE, so it must come before the conditions read from the form.
  sql.Add("where rml_recordtype = 10");
  AddResTableLogConditions(session, sql, a, "res_activitylog");
  sql.Add("order by ral_id");
  script.ResultTail();
  script.Run();
}

}  // namespace detail_res_add_tables

void GetResturantAddTblReportParamSearch(Tu_session& session, TJsonHelper& json) {
  AddResTableLogForm(session, json, 100);
}

void GetResturantAddTblReportColumnHeader(Tu_session&, bj::object& dest, TJsonHelper&) {
  // The user, admin and PC columns carry this filter. Field names here must match the names the
  // select in Build returns, such as pcname for rml_pcname.
  constexpr auto kList = TColFilter::Checked;
  AddReportColumns(dest, {
      {"tb_code", 1787, 1, true, 5},
      {"Sec_Name", 256, 1, true, 100},
      {"rml_datetime", 6851, 1, true, 5},
      {"garcon_Name", 192, 1, true, 5},
      {"User", 60, 1, true, 100, kList},
      {"admin", 1295, 1, true, 100, kList},
      {"pcname", 2418, 1, true, 100, kList},
  });
}

void DoResturantAddTblReport(TReportRun& run) {
  const TResTableLogArgs a = ReadResTableLogArgs(TReportParams(run.Session, run.Json));
  // The header function goes in with the opener, and Build runs the script itself, so nothing is
  // left to run here.
  TReportScript script(run.Qry, OpenWithFill(run, HeaderFill(run, GetResturantAddTblReportColumnHeader)));
  detail_res_add_tables::Build(run.Session, script, a);
}

}  // namespace quenda
