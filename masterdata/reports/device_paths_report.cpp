// Report 780: the clients that the devices' route plans schedule for each day of a period, with
// the client's card data and balance, and whether the device visited the client that day.
#include <boost/json.hpp>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/forms/form_helpers.h"
#include "helpers/functions/functions.h"
#include "masterdata/card/card_text.h"
#include "masterdata/pockets/pocket.h"
#include "masterdata/reports/device_reports_p.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

namespace dreport = device_reports;

namespace {

// The schedule script fills this table, the search joins it and the cleanup drops it, so the three
// must agree on the name.
constexpr const char* kScheduleTable = "PathClient_TEMP";

}  // namespace

// The control names are the keys by which DoDevPathsSearchReport reads the values back. A control
// renamed here must be renamed there too.
void GetDevPathsSearchReportParamSearch(Tu_session& session, TJsonHelper& json, std::string& text) {
  json.AddCategorie("TabSheet1", TermText(133));
  AddSearchFrame(json, session, "Frm_Dev", TermText(2418), 84, 0, "", -1, "", true, true, 10);
  AddSearchFrame(json, session, "frm_client", TermText(134), 9, 0, "", -1, "", false, true, 100);
  AddSearchFrame(json, session, "frm_clientGroup", TermText(136), 33, 0, "", -1, "", false, true, 100);
  // In a pair the first number is the term shown and the second the value sent. The values 0, 1
  // and 2 are those that GetDevPathsSearchReport tests as SchStat.
  json.AddCombo("cb_SchStat", TermText(221), TermComboItems({{23, 0}, {533, 1}, {221, 2}}, 0), "0", "", true, 100);
  json.AddCategorie("PageOther", TermText(3526));
  json.OpenGroup("GroupBox1", TermText(24));
  json.AddType_Date("DFrom", TermText(25), true, true, Today(), "", true, 10);
  json.AddType_Date("DTo", TermText(26), true, true, Today(), "", true, 10);
  json.AddCombo("frm_period", TermText(130), FillPeriodsComboItems(session, true), "0", "", true, 5);
  json.CloseGroup();
  text = json.AsString();
}

// The field names must match the column names and aliases of the SELECT in
// GetDevPathsSearchReport, because the rows are written by column after this header.
void GetDevPathsSearchReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper&) {
  TJsonHelper::AddRefColumn(dest, "Client_ID");
  TJsonHelper::AddRefColumn(dest, "Client_Acc_ID");
  const TBC_Options& o = session.Options();
  // The balance comes from the account linked to the client. When clients use the same account,
  // that figure belongs to the account and not to one client, so the column is declared but not
  // shown.
  const bool balance = o.Permission_ShowAccBalance && !o.UseSameAccForClients;
  const struct {
    const char* field;
    int term, type, level;
    const char* width;
    int minwidth;
    const char* filter;
  } columns[] = {
      {"pocket_name", 2418, 1, 5, "0", 0, "textbox"},     {"Client_Name", 535, 1, 5, "0", 0, "textbox"},
      {"ClientBarcode", 275, 1, 100, "-1", -1, ""},        {"schdate", 24, 4, 5, "0", 0, "textbox"},
      {"Client_F_Name", 295, 1, 100, "-1", -1, ""},        {"Group_Name", 552, 1, 100, "0", 0, "textbox"},
      {"Client_TEL", 3568, 1, 100, "-1", -1, ""},          {"Client_tel2", 3569, 1, 100, "-1", -1, ""},
      {"Client_Mobile", 3570, 1, 100, "0", 0, "textbox"},  {"Client_fax", 621, 1, 100, "-1", -1, ""},
      {"Client_website", 622, 1, 100, "-1", -1, ""},       {"Client_email", 623, 1, 100, "0", -1, "textbox"},
      {"Client_region", 625, 1, 100, "0", 0, "textbox"},   {"Client_street", 627, 1, 100, "0", 0, "textbox"},
      {"Client_city", 628, 1, 100, "-1", -1, "checkedlist"}, {"Client_country", 626, 1, 100, "-1", -1, "checkedlist"},
      {"Client_Address", 239, 1, 100, "-1", -1, ""},       {"Client_Notes", 494, 1, 100, "-1", -1, ""},
      {"del_Name", 190, 1, 100, "-1", -1, ""},             {"CC_Name", 43, 1, 100, "-1", -1, ""},
      {"Client_MaxVal", 78, 3, 100, "-1", -1, ""},         {"Client_Balance", 11, 3, 5, "0", 0, "textbox"},
      {"visit_done", 221, 1, 5, "0", 0, "textbox"}};
  // The field is compared as a std::string because comparing two char pointers would compare
  // addresses, not text.
  for (const auto& c : columns)
    dreport::VisibleColumn(dest, c.term, c.field, c.type, c.level, c.width, c.minwidth, c.filter,
                  std::string(c.field) != "Client_Balance" || balance);
}

void FillDevPathsSearchReport(Tu_session& session, TQuery& qry, boost::json::object& dest, bool AFillData,
                              TJsonHelper& json) {
  dreport::FillReport(session, qry, dest, AFillData, json, &GetDevPathsSearchReportColumnHeader);
}

void DoDevPathsSearchReport(TQuery& Qry, Tu_session& Session, TJsonHelper& Json, bool JustFillSql,
                            const std::string& AddResultsToTempTable, bool AFillData, const std::string& ReportGuid,
                            bool AUseThreadSearch, const TReportEndPro& AOnEndPro,
                            const TReportAfterExecutePro& AAfterExecutePro, boost::json::object* res) {
  // The callback keeps references to Session and Json and the pointer res, so with a threaded
  // search these must live until the callback has run.
  const auto after = dreport::FillThen(Session, Json, AFillData, res, AAfterExecutePro, &FillDevPathsSearchReport);
  GetDevPathsSearchReport(Qry, Session, dreport::ParamInt(Json, "Frm_Dev", 0), JustFillSql, AddResultsToTempTable,
                          ReportGuid, AUseThreadSearch, AOnEndPro, after, dreport::ParamInt(Json, "cb_SchStat", 0),
                          dreport::ParamInt(Json, "frm_clientGroup", 0), dreport::ParamInt(Json, "frm_client", 0),
                          dreport::ParamInt(Json, "frm_period", 0), dreport::ParamDate(Json, "DFrom", Today()),
                          dreport::ParamDate(Json, "DTo", Today()));
}

void GetDevPathsSearchReport(TQuery& Qry, Tu_session& Session, int DevId, bool JustFillSql,
                             const std::string& AddResultsToTempTable, const std::string& ReportGuid,
                             bool AUseThreadSearch, const TReportEndPro& AOnEndPro,
                             const std::function<void(TQuery&)>& AfterExecute, int SchStat, int ClientGroup,
                             int Client, int Period, TDateTime DFrom, TDateTime DTo) {
  // The period is applied before the schedule is built, since GetDevSchedule makes one SELECT per
  // day between these two dates. Both are by-value parameters, so the caller's dates stay as they
  // were.
  PeriodDates(Session, Period, DFrom, DTo);
  Qry.close();
  SqlLines& sql = Qry.SQL();
  // Clearing has to come before GetDevSchedule, which adds its script to this same SQL. The lines
  // added below follow that script, so the schedule table is filled before the SELECT reads it.
  sql.Clear();
  TDC_Pocket::GetDevSchedule(Session, Qry, DevId, DFrom, DTo, kScheduleTable);
  const std::string t = kScheduleTable;
  // The result table is opened after the schedule script and directly before SELECT, because its
  // "AS (" must enclose just this SELECT. The closing bracket is added after the ORDER BY.
  if (!AddResultsToTempTable.empty()) dreport::OpenResultTable(sql, AddResultsToTempTable);
  sql.Add("SELECT ");
  sql.Add("  client.Client_ID");
  // No comma is written before the pieces made by LangNameItem. They bring their own, so a comma
  // added here would break the SELECT list.
  sql.Add(LangNameItem(Session, "client.Client_Name", "client.Client_EName", "Client_Name", true));
  for (const char* line : {"  ,client.Client_F_Name,", "  client.Client_Address,", "  client.Client_Job,",
                           "  client.Client_TEL,", "  client.Client_Mobile,", "  client.Client_fax,",
                           "  client.Client_website,", "  client.Client_email,", "  client.Client_Acc_ID,",
                           "  client.Client_Notes,", "  client.IsSuplier,", "  client.ID_GROUP,", "  client.Client_tel2,",
                           "  client.Client_street,", "  client.Client_region,", "  client.Client_city,",
                           "  client.Client_country,", "  client.ClientBarcode,",
                           "  ifnull(cust_group.Group_Name,'') as Group_Name"})
    sql.Add(line);
  sql.Add(LangNameItem(Session, "del_Name", "del_EName", "del_Name", true));
  sql.Add("  ");
  sql.Add(LangNameItem(Session, "acc_costcenter.CC_Name", "acc_costcenter.CC_eName", "CC_Name", true));
  // A null vst_id means that the outer join to the visits found nothing. A client scheduled for a
  // day without a visit from that device therefore gets 'N'.
  for (const char* line : {",Client_MaxVal", ",acc_balance as Client_Balance", ",if(isnull(vst_id),'N','Y') as visit_done",
                           "  ,tbl_pockets.pocket_name", "  ,schdate", "FROM", "  client"})
    sql.Add(line);
  // The inner join limits the report to scheduled clients and repeats a client per scheduled day:
  // one planned on three days of the period gives three rows before grouping.
  sql.Add("    INNER JOIN " + t + " ON (" + t + ".client_id = client.client_id)");
  sql.Add("  inner JOIN tbl_pockets ON " + t + ".dev_id = tbl_pockets.id");
  sql.Add("  left outer JOIN salesdelegate_visits ON salesdelegate_visits.cli_id = client.Client_ID and "
          "salesdelegate_visits.dev_id=tbl_pockets.id");
  // The day is compared in the ON clause, not in WHERE, where it would discard the rows without a
  // visit and with them the 'N' clients. The start of the visit decides: one begun on the 4th at
  // 23:50 and ended after midnight counts for the 4th.
  sql.Add(" and date(vst_indate)=" + t + ".schdate");
  // Outer joins keep clients that have no group, delegate, cost centre or account. The condition
  // on client_id gives WHERE a first term, so the optional filters below can start with "and".
  for (const char* line : {"  left outer JOIN cust_group ON (client.ID_GROUP = cust_group.ID)",
                           "  left outer JOIN delegate ON (delegate.del_ID = client.salesman_id)",
                           "  left outer join acc_costcenter on (acc_costcenter.cc_id=client.Client_cc_id)",
                           "  left outer join acc_account on (Client.Client_Acc_ID=acc_account.acc_id)", "  where",
                           "  client.client_id<>-1"})
    sql.Add(line);
  Session.Functions()->AddGeneralCLientCondtions(&sql, "Client", "client_brid", true);
  // An id of 0 or less means that the filter is not set and adds no condition.
  if (Client > 0) sql.Add("  And (client.Client_ID = " + std::to_string(Client) + ") ");
  if (ClientGroup > 0)
    sql.Add("and client.ID_GROUP in  " + Session.AccFunctions()->Get_CustGroupssons(IntArray{ClientGroup}) + " ");
  // These filters test the result of the outer join to the visits. A SchStat of 0 adds neither and
  // leaves visited and unvisited clients together.
  if (SchStat == 1) sql.Add("and isnull(vst_id)");
  if (SchStat == 2) sql.Add("and !isnull(vst_id)");
  // A device may visit a client more than once on a day. Two visits on the 4th join as two rows,
  // and the grouping makes them one row for that device, client and day.
  sql.Add("group by tbl_pockets.id,client.client_id,schdate ");
  // Within a day and device the rows follow detid of the schedule table, and the client id settles
  // ties.
  sql.Add("order by  schdate,tbl_pockets.id," + t + ".detid,client.client_id ");
  const std::string cleanup = "drop table   IF  EXISTS  " + t + "  ;";
  // With a result table the schedule table is dropped inside the script, since RunDeviceReport
  // does not call the callback on that path. The bracket must close the CREATE before the drop
  // starts a new statement.
  if (!AddResultsToTempTable.empty()) {
    sql.Add(");");
    sql.Add(cleanup);
  }
  // The lambda holds copies of the cleanup text and the callback because a threaded search may
  // call it after this function has returned.
  dreport::RunDeviceReport(Qry, AddResultsToTempTable, JustFillSql, AUseThreadSearch, ReportGuid, AOnEndPro,
                  [cleanup, AfterExecute](TQuery& q) {
                    // A temporary table exists only on the connection that created it, so the drop
                    // goes through the connection of the query that holds the rows. It comes
                    // before AfterExecute, which leaves the table gone even if the fill fails.
                    q.Connection()->RunCommand(cleanup);
                    if (AfterExecute) AfterExecute(q);
                  });
}

}  // namespace quenda
