// Report 186: clients (customers and suppliers) with contact data, group, salesman, cost centre,
// loyalty points, credit limit and balance.
#include <boost/json.hpp>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/sql_lines.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "reports/bills/bill_reports.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"

namespace quenda {

// Declares the search fields; DoClientSearchReport reads them back by the same names, so a renamed
// field has to change in both places.
void GetClientSearchReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "Frm_Client", .caption = 134, .level = 5, .tag = 9, .multi = true});
  f.Frame({.name = "Fram_Group", .caption = 20, .level = 5, .tag = 33});
  f.Frame({.name = "Frm_CC", .caption = 43, .level = 100, .tag = 163});
  f.Frame({.name = "frm_del", .caption = 190, .level = 5, .tag = 37});
  f.Text({.name = "Edt_clientname", .caption = 629, .level = 100});
  // The item values 0, 1 and 2 are what DoClientSearchReport tests: 0 sets no type filter, 1 keeps
  // customers and 2 keeps suppliers.
  f.Combo({.name = "cb_type", .caption = 3008, .level = 100, .items = TermItems({{23, 0}, {132, 1}, {131, 2}}, 0)});
  f.Check({.name = "Ch_ShowOverLimitClients", .caption = 8303, .level = 100, .def = false});
  f.Category("TabSheet3", 132);
  f.MultiFrame({.name = "F_MultiClient", .caption = 132, .level = 20, .tag = 9});
  f.Category("Tab_MatSction", 239);
  f.Frame({.name = "frm_region", .caption = 625, .level = 100, .tag = 137});
  f.Frame({.name = "frm_street", .caption = 627, .level = 100, .tag = 138});
  f.Frame({.name = "frm_city", .caption = 628, .level = 100, .tag = 139});
  f.Frame({.name = "frm_country", .caption = 626, .level = 100, .tag = 140});
}

void GetClientSearchReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper&) {
  const TBC_Options& o = session.Options();
  // The balance is read from the client's account. When clients share one account it would be the
  // figure of them all, so the column needs separate accounts as well as the permission.
  const bool balance = o.Permission_ShowAccBalance && !o.UseSameAccForClients;
  constexpr auto kOpt = TColFilter::Untyped;
  AddRefColumns(dest, {"Client_ID", "Client_Acc_ID"});
  // The field names must match the column names or aliases selected in GetClientSearchReport.
  AddReportColumns(dest, {
      {"Client_Name", 535, 1, true, 5},
      {"ClientBarcode", 275, 1, false, 100, kOpt},
      {"Client_F_Name", 295, 1},
      {"Client_TEL", 3568, 1},
      {"Client_tel2", 3569, 1, false, 100, kOpt},
      {"Client_Mobile", 3570, 1, true, 5},
      {"Client_fax", 621, 1, false, 100, kOpt},
      {"Client_website", 622, 1, false, 100, kOpt},
      {"Client_email", 623, 1},
      {"Group_Name", 552, 1, true, 20},
      {"Client_region", 625, 1},
      {"Client_street", 627, 1},
      {"Client_city", 628, 1, true, 100, TColFilter::Checked},
      {"Client_country", 626, 1, true, 100, TColFilter::Checked},
      {"Client_Address", 239, 1},
      {"Client_Notes", 494, 1, false, 100, kOpt},
      {"del_Name", 190, 1, false, 100, kOpt},
      {"CC_Name", 43, 1, false, 100, kOpt},
      {"ClientPoints", 3710, 1, false, 100, kOpt},
      {"Client_MaxVal", 78, 3, false, 100, kOpt},
      {"Client_Balance", 11, 3, false, 5, TColFilter::Textbox, balance},
  });
}

void DoClientSearchReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  const int type = p.Int("cb_type");
  // Clients picked in the single frame and in the multiple list are read as one id list. The type
  // becomes two flags, of which at most one is set.
  const TClientSearchArgs a{
      .Clients = p.SelectedIds("Frm_Client", "F_MultiClient"),
      .CostCentre = p.Int("Frm_CC"),
      .Name = p.Text("Edt_clientname"),
      .Group = p.Int("Fram_Group"),
      .Salesman = p.Int("frm_del"),
      .CustomersOnly = type == 1,
      .SuppliersOnly = type == 2,
      .OverLimitOnly = p.Bool("Ch_ShowOverLimitClients"),
      .Street = p.StrVal("frm_street"),
      .Region = p.StrVal("frm_region"),
      .City = p.StrVal("frm_city"),
      .Country = p.StrVal("frm_country"),
  };
  GetClientSearchReport(run.Qry, run.Session, a,
                        OpenWithFill(run, HeaderFill(run, &GetClientSearchReportColumnHeader)));
}

// Builds one select with a row per client. Filters left at 0, false, blank or empty add no
// condition, so without any of them the report lists every client the user's level and the general
// conditions allow.
void GetClientSearchReport(TQuery& qry, Tu_session& session, const TClientSearchArgs& a, TReportOpen open) {
  TBc_AccFunctions& acc = AccFunctions(session);
  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  script.ResultHead();
  sql.Add("Select ");
  sql.Add("  client.Client_ID");
  sql.Add("," + LangName(session, "client.Client_Name", "client.Client_EName", "Client_Name"));
  // Some of these columns, such as Client_Job and ID_GROUP, have no entry in the column header but
  // are still part of the result.
  for (const char* col : {"Client_F_Name", "Client_Address", "Client_Job", "Client_TEL", "Client_Mobile", "Client_fax",
                          "Client_website", "Client_email", "Client_Acc_ID", "Client_Notes", "IsSuplier", "ID_GROUP",
                          "Client_tel2", "Client_street", "Client_region", "Client_city", "Client_country",
                          "ClientBarcode"})
    sql.Add(std::string("  ,client.") + col);
  // A client without a group shows empty text instead of null.
  sql.Add("  ,ifnull(cust_group.Group_Name,'') as Group_Name");
  sql.Add("," + LangName(session, "del_Name", "del_EName", "del_Name"));
  sql.Add("," + LangName(session, "acc_costcenter.CC_Name", "acc_costcenter.CC_eName", "CC_Name"));
  // The points join can repeat a client once per points row; the sum with the grouping by client
  // folds them back. Rows of 10, 5 and -3 give 12, and a client without rows gets null.
  sql.Add(",sum(Point_Num) as ClientPoints");
  sql.Add(",Client_MaxVal");
  // Only 'Y' counts as a supplier here; any other value, null included, takes the second text.
  sql.Add(",if(client.IsSuplier='Y'," + SqlQuotedStr(TermText(3291)) + "," + SqlQuotedStr(TermText(1421)) +
          ") as ClientAccType");
  sql.Add(",acc_balance as Client_Balance");
  sql.Add("From ");
  sql.Add("  client");
  // The inner join leaves out clients whose account is not found, while the left joins below keep
  // clients that lack points, a group, a salesman or a cost centre.
  sql.Add("  inner  JOIN acc_account ON (client.client_acc_id = acc_account.acc_id)");
  sql.Add("  left outer JOIN client_points ON (client_points.Client_Id = client.Client_Id)");
  // Has to stay right after the points join, because its text continues that join. Moved to the
  // "where" part, a condition on points would remove the clients that have none.
  acc.AddGeneralClientPointsCondtions(&sql);
  sql.Add("  left outer JOIN cust_group ON (client.ID_GROUP = cust_group.ID)");
  sql.Add("  left outer JOIN delegate ON (delegate.del_ID = client.salesman_id)");
  sql.Add("  left outer join acc_costcenter on (acc_costcenter.cc_id=client.Client_cc_id)");
  sql.Add("Where ");
  // The row with id -1 is never listed. This condition also opens the "where", so each later
  // filter can start with "and".
  sql.Add("  client.client_id<>-1");
  // The general conditions are applied twice, once to the client with its branch column and once
  // to its account.
  acc.AddGeneralAccCondtions(&sql, false, false, "client_brid", "Client");
  acc.AddGeneralAccCondtions(&sql, false, true, "acc_brid", "acc_account");
  // Skipped for an empty list, which would produce the invalid "in ()".
  if (!a.Clients.empty()) sql.Add("And  client.client_id in (" + IntsToCommaText(a.Clients) + ")");
  if (a.CostCentre) sql.Add("AND client.Client_cc_id in " + acc.Get_CCsons(a.CostCentre));
  // Trimmed first, so a search of blanks adds no filter. The rest matches anywhere in
  // Client_F_Name: "ali" becomes "%ali%".
  const std::string name(TrimView(a.Name));
  if (!name.empty()) sql.Add("And  client.Client_F_Name like" + SqlQuotedStr("%" + name + "%"));
  sql.Add("AND(client.per_level <= " + std::to_string(session.user().per_level) + " )");
  // The helper's text follows "in" directly, so it has to bring its own parentheses, as the cost
  // centre helper does above.
  if (a.Group) sql.Add("and client.ID_GROUP in  " + acc.Get_ClientGorupssons(a.Group, true) + " ");
  if (a.Salesman) sql.Add("and client.salesman_id =  " + std::to_string(a.Salesman) + " ");
  if (a.CustomersOnly) sql.Add("and client.IsSuplier='N'  ");
  if (a.SuppliersOnly) sql.Add("and client.IsSuplier='Y'  ");
  // A limit of 0 means no limit. The two account figures are added and the sign is turned for
  // suppliers, so that an excess is positive for both types. With a limit of 1000, a customer at
  // 1200 and a supplier at -1200 are listed, but a supplier at 1200 is compared as -1200 and is
  // not.
  if (a.OverLimitOnly)
    sql.Add("and Client_MaxVal!=0 and ((Client_MaxVal) < ((acc_madeanBal+acc_daenBal)*if(client.IsSuplier='Y',-1,1)))");
  // Holds pointers to the argument strings, not copies, so the arguments must outlive the loop. A
  // further address filter needs only another pair here.
  const std::pair<const char*, const std::string*> address[] = {
      {"Client_street", &a.Street}, {"Client_region", &a.Region}, {"Client_city", &a.City}, {"Client_country", &a.Country}};
  // Blank values are skipped. Others must equal the column, unlike the name, which is searched as
  // part of the text.
  for (const auto& [column, value] : address)
    if (!TrimView(*value).empty()) sql.Add(std::string(" and `client`.`") + column + "`=" + SqlQuotedStr(*value, true));
  // Needed for the points sum: without it the aggregate would fold all clients into one row.
  sql.Add("group by client.Client_ID");
  sql.Add("order by client.Client_ID ");
  script.ResultTail();
  script.Run();
}

}  // namespace quenda
