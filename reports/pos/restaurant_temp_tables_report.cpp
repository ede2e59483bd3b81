// Report 731: the temporary tables of the restaurant, each with the log row that added it, the
// row that deleted it and the number of its bills.
#include <boost/json.hpp>

#include "core/db/sql_lines.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/pos/pos_reports.h"
#include "reports/pos/restaurant_tables_log_p.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_res_temp_tables {

void Build(Tu_session& session, TReportScript& script, TResTableLogArgs a) {
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  const std::string B = StorFunctions(session).GetPOsBilltblName(true);
  SqlLines& sql = script.SQL();
  script.ResultHead();
  sql.Add("SELECT ");
  sql.Add("tb.TB_Code");
  sql.Add(",Sec_Name");
  sql.Add("," + LangName(session, "garcon.garcon_Name", "garcon.garcon_EName", "garcon_Name"));
  sql.Add("," + LangName(session, "garconclose.garcon_Name", "garconclose.garcon_EName", "closegarcon_Name"));
  sql.Add(",res_activitylog.rml_datetime");
  sql.Add(",res_activitylog.rml_pcname as pcname");
  sql.Add(" ,user_permissions.Name as User ");
  sql.Add(" ,user_permissions2.Name as admin ");
  // Distinct: a table with more than one add or delete row would count its bills once per row.
  sql.Add(",count(distinct " + B + ".bill_id) as BillCount");
  sql.Add(",res_closeactivitylog.rml_datetime as closerml_datetime");
  sql.Add(",res_closeactivitylog.rml_pcname as closepcname");
  sql.Add(" ,user_closepermissions.User_Name as closeUser ");
  sql.Add(" FROM  tb");
  sql.Add(" left outer join section on section.Sec_ID=tb.TB_SecID");
  sql.Add(" left outer join " + B + " on " + B + ".tb_id=tb.tb_id");
  sql.Add(" left outer join res_activitylog  on res_activitylog.rml_tbid=tb.tb_id and res_activitylog.rml_recordtype=10");
  sql.Add("   left outer JOIN garcon ON (garcon.garcon_ID = res_activitylog.rml_garsonid)  ");
  sql.Add(" left outer join user_permissions on user_permissions.User_Permissions_ID=res_activitylog.rml_userid");
  sql.Add(" left outer join res_activitylog res_closeactivitylog on res_closeactivitylog.rml_tbid=tb.tb_id and "
          "res_closeactivitylog.rml_recordtype=11");
  sql.Add("   left outer JOIN garcon garconclose ON (garconclose.garcon_ID = res_closeactivitylog.rml_garsonid)  ");
  sql.Add(" left outer join user_permissions user_closepermissions on "
          "user_closepermissions.User_Permissions_ID=res_closeactivitylog.rml_userid");
  sql.Add(" left outer join user_permissions user_permissions2 on "
          "user_permissions2.User_Permissions_ID=res_activitylog.rml_adminid");
  sql.Add("where tb.Tb_Temp=1 ");
  AddResTableLogConditions(session, sql, a, "res_activitylog");
  sql.Add("group by tb.tb_id");
  sql.Add("order by res_activitylog.rml_datetime");
  script.ResultTail();
  script.Run();
}

}  // namespace detail_res_temp_tables

void GetResturantDeleteTblReportParamSearch(Tu_session& session, TJsonHelper& json) {
  AddResTableLogForm(session, json, 5);
}

void GetResturantDeleteTblReportColumnHeader(Tu_session&, bj::object& dest, TJsonHelper&) {
  constexpr auto kList = TColFilter::Checked;
  AddReportColumns(dest, {
      {"tb_code", 1787, 1, true, 5},
      {"Sec_Name", 256, 1, true, 100},
      {"garcon_Name", 192, 1, true, 5},
      {"rml_datetime", 6851, 1, true, 5},
      {"User", 60, 1, true, 100, kList},
      {"pcname", 2418, 1, true, 100, kList},
      {"BillCount", 198, 1, true, 100},
      {"closegarcon_Name", 192, 1, true, 5},
      {"closerml_datetime", 7071, 1, true, 5},
      {"closeUser", 60, 1, true, 100, kList},
      {"admin", 1295, 1, true, 100, kList},
      {"closepcname", 2418, 1, true, 100, kList},
  });
}

void DoResturantDeleteTblReport(TReportRun& run) {
  const TResTableLogArgs a = ReadResTableLogArgs(TReportParams(run.Session, run.Json));
  TReportScript script(run.Qry, OpenWithFill(run, HeaderFill(run, GetResturantDeleteTblReportColumnHeader)));
  detail_res_temp_tables::Build(run.Session, script, a);
}

}  // namespace quenda
