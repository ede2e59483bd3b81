// Report 780: the clients that the devices' route plans schedule for each day of a period, with
// the client's card data and balance, and whether the same device visited the client that day.
#include <boost/json.hpp>

#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "masterdata/pockets/pocket.h"
#include "reports/devices/device_reports.h"
#include "reports/devices/device_reports_p.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

namespace {

constexpr const char* kScheduleTable = "PathClient_TEMP";

TDevPathsArgs ReadDevPathsArgs(const TReportParams& p) {
  TDevPathsArgs a;
  a.DFrom = p.Date("DFrom", Today());
  a.DTo = p.Date("DTo", Today());
  a.Period = p.Int("frm_period", 0);
  a.Client = p.Int("frm_client");
  a.ClientGroup = p.Int("frm_clientGroup");
  a.SchStat = p.Int("cb_SchStat");
  a.DevId = p.Int("Frm_Dev");
  return a;
}

}  // namespace

void GetDevPathsSearchReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "Frm_Dev", .caption = 2418, .level = 10, .tag = 84, .multi = true, .defaultId = -1});
  f.Frame({.name = "frm_client", .caption = 134, .tag = 9});
  f.Frame({.name = "frm_clientGroup", .caption = 136, .tag = 33});
  f.Combo({.name = "cb_SchStat", .caption = 221, .items = TermItems({{23, 0}, {533, 1}, {221, 2}}, 0)});
  f.Category("PageOther", 3526);
  f.Group("GroupBox1", 24, 0);
  f.Date({.name = "DFrom", .caption = 25, .level = 10, .def = Today()});
  f.Date({.name = "DTo", .caption = 26, .level = 10, .def = Today()});
  f.Period("frm_period", 5);
  f.EndGroup();
}

void GetDevPathsSearchReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper&) {
  const TBC_Options& o = session.Options();
  const bool balance = o.Permission_ShowAccBalance && !o.UseSameAccForClients;
  using F = TColFilter;
  AddRefColumns(dest, {"Client_ID", "Client_Acc_ID"});
  AddReportColumns(dest, {
      {"pocket_name", 2418, 1, true, 5},
      {"Client_Name", 535, 1, true, 5},
      {"ClientBarcode", 275, 1, false, 100, F::Untyped},
      {"schdate", 24, 4, true, 5},
      {"Client_F_Name", 295, 1, false, 100, F::Untyped},
      {"Group_Name", 552, 1, true, 100},
      {"Client_TEL", 3568, 1, false, 100, F::Untyped},
      {"Client_tel2", 3569, 1, false, 100, F::Untyped},
      {"Client_Mobile", 3570, 1, true, 100},
      {"Client_fax", 621, 1, false, 100, F::Untyped},
      {"Client_website", 622, 1, false, 100, F::Untyped},
      // Filterable but hidden until the user shows it: its minimum width is -1.
      {.datafield = "Client_email", .caption = 623, .type = 1, .level = 100, .minwidth = -1},
      {"Client_region", 625, 1, true, 100},
      {"Client_street", 627, 1, true, 100},
      {"Client_city", 628, 1, false, 100, F::Checked},
      {"Client_country", 626, 1, false, 100, F::Checked},
      {"Client_Address", 239, 1, false, 100, F::Untyped},
      {"Client_Notes", 494, 1, false, 100, F::Untyped},
      {"del_Name", 190, 1, false, 100, F::Untyped},
      {"CC_Name", 43, 1, false, 100, F::Untyped},
      {"Client_MaxVal", 78, 3, false, 100, F::Untyped},
      {"Client_Balance", 11, 3, true, 5, F::Textbox, balance},
      {"visit_done", 221, 1, true, 5},
  });
}

void DoDevPathsSearchReport(TReportRun& run) {
  GetDevPathsSearchReport(run.Qry, run.Session, ReadDevPathsArgs(TReportParams(run.Session, run.Json)),
                          DeviceReportOpen(run, &GetDevPathsSearchReportColumnHeader));
}

void GetDevPathsSearchReport(TQuery& Qry, Tu_session& Session, const TDevPathsArgs& a, TReportOpen open) {
  TDateTime from = a.DFrom, to = a.DTo;
  SessionPeriodToDates(Session, a.Period, from, to);
  TReportScript script(Qry, std::move(open));
  TDC_Pocket::GetDevSchedule(Session, Qry, a.DevId, from, to, kScheduleTable);
  script.DropAfter(kScheduleTable);
  const std::string t = kScheduleTable;
  script.ResultHead();
  script.Add("SELECT ");
  script.Add("  client.Client_ID");
  script.Add("," + LangName(Session, "client.Client_Name", "client.Client_EName", "Client_Name"));
  for (const char* line : {"  ,client.Client_F_Name,", "  client.Client_Address,", "  client.Client_Job,",
                           "  client.Client_TEL,", "  client.Client_Mobile,", "  client.Client_fax,",
                           "  client.Client_website,", "  client.Client_email,", "  client.Client_Acc_ID,",
                           "  client.Client_Notes,", "  client.IsSuplier,", "  client.ID_GROUP,",
                           "  client.Client_tel2,", "  client.Client_street,", "  client.Client_region,",
                           "  client.Client_city,", "  client.Client_country,", "  client.ClientBarcode,",
                           "  ifnull(cust_group.Group_Name,'') as Group_Name"})
    script.Add(line);
  script.Add("," + LangName(Session, "del_Name", "del_EName", "del_Name"));
  script.Add("  ," + LangName(Session, "acc_costcenter.CC_Name", "acc_costcenter.CC_eName", "CC_Name"));
  for (const char* line : {",Client_MaxVal", ",acc_balance as Client_Balance",
                           ",if(isnull(vst_id),'N','Y') as visit_done", "  ,tbl_pockets.pocket_name", "  ,schdate",
                           "FROM", "  client"})
    script.Add(line);
  script.Add("    INNER JOIN " + t + " ON (" + t + ".client_id = client.client_id)");
  script.Add("  inner JOIN tbl_pockets ON " + t + ".dev_id = tbl_pockets.id");
  // A visit counts only when the same device recorded it for the client on the scheduled day.
  script.Add("  left outer JOIN salesdelegate_visits ON salesdelegate_visits.cli_id = client.Client_ID and "
             "salesdelegate_visits.dev_id=tbl_pockets.id");
  script.Add(" and date(vst_indate)=" + t + ".schdate");
  for (const char* line : {"  left outer JOIN cust_group ON (client.ID_GROUP = cust_group.ID)",
                           "  left outer JOIN delegate ON (delegate.del_ID = client.salesman_id)",
                           "  left outer join acc_costcenter on (acc_costcenter.cc_id=client.Client_cc_id)",
                           "  left outer join acc_account on (Client.Client_Acc_ID=acc_account.acc_id)", "  where",
                           "  client.client_id<>-1"})
    script.Add(line);
  Functions(Session).AddGeneralCLientCondtions(&script.SQL(), "Client", "client_brid", true);
  if (a.Client > 0) script.Add("  And (client.Client_ID = " + std::to_string(a.Client) + ") ");
  if (a.ClientGroup > 0)
    script.Add("and client.ID_GROUP in  " + AccFunctions(Session).Get_CustGroupssons(IntArray{a.ClientGroup}) + " ");
  if (a.SchStat == 1) script.Add("and isnull(vst_id)");
  if (a.SchStat == 2) script.Add("and !isnull(vst_id)");
  script.Add("group by tbl_pockets.id,client.client_id,schdate ");
  script.Add("order by  schdate,tbl_pockets.id," + t + ".detid,client.client_id ");
  script.ResultTail();
  script.Run();
}

}  // namespace quenda
