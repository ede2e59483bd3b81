// Report 844: clients' loyalty points, summed per client, origin and branch in any combination,
// or one row per point movement.
#include <boost/json.hpp>

#include "common/sql_text.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/arrays.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/sales/sales_reports.h"
#include "reports/sales/sales_reports_p.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

namespace detail_clients_points {

// The origin codes of a point movement and their caption terms.
constexpr std::pair<int, int> kOrigins[] = {{0, 1418}, {1, 432}, {2, 1505}, {3, 1419}, {4, 6019}};

// The grouping items of "ch_GroupBy" as flags; an absent control selects none.
void ReadGrouping(const TReportParams& p, TClientsPointsArgs& a) {
  // Codes 0 to 3 are the item values given to the control in GetClientsPointsReportParamSearch.
  // The flags are independent: a selection of 1 and 3 sets ByClient and ByBranch and leaves Detail
  // and ByOrigin false.
  const IntArray items = p.Ids("ch_GroupBy");
  a.Detail = IntArrayContains(0, items);
  a.ByClient = IntArrayContains(1, items);
  a.ByOrigin = IntArrayContains(2, items);
  a.ByBranch = IntArrayContains(3, items);
}

}  // namespace detail_clients_points

// Works on a copy of the arguments, because the period and the detail item both change them. The
// SQL is appended in the order the database reads it, so a flag that adds select columns also has
// to add its join and its grouping field further down.
void GetClientsPointsReport(TQuery& qry, Tu_session& session, const TClientsPointsArgs& args, TReportOpen open) {
  TClientsPointsArgs a = args;
  // Has to precede the date conditions, which take From and To from the copy.
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  // A detail row shows its client, origin and branch, so the three flags are forced on and bring
  // their columns and joins. Item 0 alone therefore yields the same select list as items 1, 2 and
  // 3 together; only the grouping differs.
  if (a.Detail) a.ByClient = a.ByOrigin = a.ByBranch = true;
  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  script.ResultHead();
  sql.Add("SELECT");
  sql.Add("      ");
  // The one column that is selected unconditionally stands first, so every optional column after
  // it can start with its own comma.
  sql.Add("      cp_date");
  if (a.ByClient) {
    sql.Add("      ,client_points.Client_Id");
    sql.Add("," + LangName(session, "Client_Name", "Client_EName", "Client_Name"));
    for (const char* col : {"Client_F_Name", "ClientBarcode", "Client_TEL", "Client_tel2", "Client_Mobile", "Client_fax",
                            "Client_website", "Client_email", "Client_region", "Client_street", "Client_city",
                            "Client_country", "Client_Address", "Client_Notes"})
      sql.Add(std::string("  ,client.") + col);
  }
  if (a.ByOrigin) {
    sql.Add("      ,cp_origin");
    sql.Add("   , case cp_origin");
    // Origin 0 becomes "when 0 then" and the quoted text of term 1418. The case has no else, so a
    // code that is not in kOrigins gives a null name; a new origin needs its pair there.
    for (const auto& [code, term] : detail_clients_points::kOrigins)
      sql.Add("   when " + std::to_string(code) + " then " + SqlQuotedStr(TermText(term)));
    sql.Add("   end as cp_originName");
  }
  if (a.ByBranch) {
    sql.Add(",br_id");
    sql.Add(BranchNameOrNone(session));
  }
  // With Detail on, a group holds a single Client_PointId, so the sum is that movement's own
  // Point_Num.
  sql.Add(",sum(Point_Num) as ClientPoints");
  sql.Add("FROM");
  sql.Add("    client_points");
  // The inner join drops a movement whose client row is missing, but only when the client is
  // shown; without ByClient such a movement still counts.
  if (a.ByClient) sql.Add("    inner join client on (client.client_id=client_points.client_id) ");
  // The outer join keeps movements whose cp_brid matches no branch, so grouping by branch loses no
  // points.
  if (a.ByBranch) sql.Add("    left outer join comp_branchs on (comp_branchs.br_id=client_points.cp_brid) ");
  sql.Add("WHERE");
  // A condition that is always true lets each later one begin with "and", whichever of them are
  // present.
  sql.Add("     (1=1)");
  AddBranchConditions(session, sql, "cp_brid", a.Branch);
  if (a.ClientGroup)
    sql.Add(" and (client_points.Client_ID in " + AccFunctions(session).GetClients(a.ClientGroup, 0, "", true) + ") ");
  if (a.Client) sql.Add("AND (client_points.Client_ID = " + std::to_string(a.Client) + ") ");
  // A date whose Value is 0 leaves that end of the period open. Both bounds are inclusive.
  if (a.From.Value() > 0) sql.Add(" And (client_points.cp_date >= " + SqlDateStr(a.From) + ") ");
  if (a.To.Value() > 0) sql.Add(" And (client_points.cp_date <= " + SqlDateStr(a.To) + ") ");
  // Client and branch together give "client_points.Client_Id,client_points.cp_brid". With no flag
  // set the text stays empty, no "group by" is written, and the sum folds all matching movements
  // into one row.
  std::string groups;
  if (a.Detail) {
    groups = "client_points.Client_PointId";
  } else {
    for (const auto& [on, field] : {std::pair{a.ByClient, "client_points.Client_Id"},
                                    std::pair{a.ByOrigin, "client_points.cp_origin"},
                                    std::pair{a.ByBranch, "client_points.cp_brid"}})
      if (on) groups += (groups.empty() ? "" : ",") + std::string(field);
  }
  if (!groups.empty()) sql.Add("group by " + groups);
  // Grouped rows are sorted by their keys first and then by date and movement id; detail rows go
  // straight by date and id. The trailing comma is added only when there is a key to put before
  // cp_date.
  const std::string keys = a.Detail || groups.empty() ? "" : groups + ",";
  sql.Add("order by " + keys + "client_points.cp_date,client_points.Client_PointId");
  script.ResultTail();
  script.Run();
}

// Reads the grouping from the same control as the report run, so the columns on offer follow the
// user's selection.
void GetClientsPointsReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json) {
  TClientsPointsArgs g;
  detail_clients_points::ReadGrouping(TReportParams(session, json), g);
  // ReadGrouping returns the plain flags; Detail is widened to the three others only inside
  // GetClientsPointsReport, so it has to be tested here as well.
  const bool client = g.Detail || g.ByClient;
  AddRefColumns(dest, {"Client_Id"});
  AddReportColumn(dest, {.datafield = "Client_Name", .caption = 220, .type = 1, .level = 5, .canshow = client});
  // These fields repeat the client columns of the query and start hidden; a name changed in one
  // list has to change in the other.
  for (const auto& [field, term] : {std::pair{"ClientBarcode", 275}, {"Client_F_Name", 295}, {"Client_TEL", 3568},
                                    {"Client_tel2", 3569}, {"Client_Mobile", 3570}, {"Client_fax", 621},
                                    {"Client_website", 622}, {"Client_email", 623}, {"Client_region", 625},
                                    {"Client_street", 627}, {"Client_city", 628}, {"Client_country", 626},
                                    {"Client_Address", 239}, {"Client_Notes", 494}})
    AddReportColumn(dest, {.datafield = field, .caption = term, .type = 1, .shown = false,
                           .filter = TColFilter::Untyped, .canshow = g.ByClient});
  AddReportColumn(dest, {.datafield = "cp_originName", .caption = 253, .type = 1, .canshow = g.Detail || g.ByOrigin});
  // A grouped row may cover movements of many days, so the date is offered only where a row is one
  // movement.
  AddReportColumn(dest, {.datafield = "cp_date", .caption = 24, .type = 4, .canshow = g.Detail});
  AddReportColumn(dest, {.datafield = "br_name", .caption = 61, .type = 1, .canshow = g.Detail || g.ByBranch});
  AddReportColumn(dest, {.datafield = "ClientPoints", .caption = 3710, .type = 1, .level = 5});
}

// The control names are the keys by which DoClientsPointsReport and ReadGrouping read the answers
// back, so they have to be renamed together.
void GetClientsPointsReportParamSearch(Tu_session& session, TJsonHelper& json, bool onevaluecontrols) {
  TReportForm f(session, json);
  f.Category("PageSearchOts", 133);
  f.Frame({.name = "F_Client", .caption = 134, .level = 5, .tag = 9, .defaultId = 0});
  f.Frame({.name = "Fram_ClientGroup", .caption = 20, .tag = 33, .defaultId = 0});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 1});
  f.Category("PageOther", 3526);
  f.Group("GroupBox1", 24, 4);
  f.Date({.name = "DTP_From", .caption = 25, .def = session.Options().AccFileStartDate});
  f.Date({.name = "DTP_To", .caption = 26, .def = Today()});
  f.Period("frm_period", 100);
  f.EndGroup();
  // The branch item only where the company has branches.
  const bool branches = session.Branch() && session.Branch()->IsThereBranches();
  // Grouping by client is preselected, also when onevaluecontrols hides the control.
  f.MultiCombo({.name = "ch_GroupBy", .caption = 195, .visible = !onevaluecontrols,
                .items = branches ? TermItems({{4397, 0}, {134, 1}, {253, 2}, {61, 3}})
                                  : TermItems({{4397, 0}, {134, 1}, {253, 2}}),
                .selected = "1", .style = 4});
}

void DoClientsPointsReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TClientsPointsArgs a;
  a.From = p.FromDate("DTP_From");
  a.To = p.ToDate("DTP_To");
  a.Client = p.Int("F_Client");
  a.ClientGroup = p.Int("Fram_ClientGroup");
  a.Branch = p.Int("frm_bransh");
  detail_clients_points::ReadGrouping(p, a);
  a.Period = p.Int("frm_period", 0);
  TReportFill fill = HeaderFill(run, &GetClientsPointsReportColumnHeader);
  // Sum collects the field under the name the total's callback looks up, so the two strings have
  // to match.
  fill.Sum("ClientPoints").Total("ClientPoints", 3710, [](const TRepTotals& s) { return SumOf(s, "ClientPoints"); });
  GetClientsPointsReport(run.Qry, run.Session, a, OpenWithFill(run, std::move(fill)));
}

}  // namespace quenda
