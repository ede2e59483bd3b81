// Tables built by the stock and client report builders: items in a stock status, stock that
// expires soon, clients over their credit limit.
#include "common/numbers.h"
#include "core/db/query.h"
#include "core/json/json_helper.h"
#include "core/json/json_keys.h"
#include "core/json/query_dataset.h"
#include "core/types/arrays.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/numbers/acc_procs.h"
#include "reports/bills/bill_reports.h"
#include "reports/dashboard/widgets/widgets_p.h"
#include "reports/framework/report_env.h"
#include "reports/framework/report_sql.h"
#include "reports/stock/mat_stat_report.h"
#include "reports/stock/stock_reports.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_stock_tables {

std::string StoreName(Tu_session& s, int id) {
  // GetStoragename needs this second argument; what it receives is not used here.
  std::string keeper;
  return StorFunctions(s).GetStoragename(id, keeper);
}
// A session without a branch object gives an empty name instead of a null access.
std::string BranchName(Tu_session& s, int id) { return s.Branch() ? s.Branch()->Getbrname(id) : ""; }
TNamer ItemNames(Tu_session& s) {
  // The namer holds a reference to the session, so it must not be kept longer than the session
  // lives.
  return [&s](int id) { return StorFunctions(s).GetMatname(id, false); };
}
TNamer ClassNames(Tu_session& s) {
  return [&s](int id) { return StorFunctions(s).GetClassname(id, false); };
}

// A number text of the saved parameters (a JSON number or a text in the regional format).
double NumberParam(Tu_session& s, const bj::object& p, const char* key) {
  const bj::value* v = json::FindKey(p, key);
  if (!v) return 0;
  if (v->is_number()) return v->to_number<double>();
  (void)s;
  // Text goes through the regional conversion: "1.5" gives 1.5, and text that is no number, such
  // as "x", gives 0, the same as a missing key.
  return TAccProcs::StrToFloat(ElemText(*v), 0);
}

// The rows of the query under the declared columns; no total.
std::string Table(Tu_session& s, TQuery& q, bj::object& res) {
  // Before the report has run there are no rows to read; the result then still has its declared
  // columns, so the table shows its headings.
  if (q.Active()) {
    TQueryRepDataSet rows(q);
    TJsonHelper::QryRepToJsonByCol(TReportEnv(s, {}), rows, res);
  }
  // The result gets its "totals" array even without a total, so readers find the key in each of
  // these tables.
  json::EnsureArray(res, "totals");
  return bj::serialize(res);
}

// Called before the other columns are added, because columns appear in the order of the calls: the
// reference and the row style come first.
void Head(bj::object& res, const char* ref) {
  TJsonHelper::AddRefColumn(res, ref);
  AddRowStyleColumn(res);
}

}  // namespace detail_stock_tables

// ---- stock status ---------------------------------------------------------------------------------

void TDC_CompSnapShot_MatStatus::SetParams(const bj::object& p) {
  statustype = PInt(p, "statustype");
  // Both limits may be saved as numbers or as texts, which is why they do not go through PInt.
  from = detail_stock_tables::NumberParam(S(), p, "fromval");
  toval = detail_stock_tables::NumberParam(S(), p, "toval");
  const bj::value* days = json::FindKey(p, "dayscount");
  // Accepts 7 as well as "7"; text that is no number counts as 0 days.
  dayscount = days ? StrToIntSafe(ElemText(*days), 0) : 0;
  store_id = PInt(p, "store");
  branch_id = PInt(p, "branch");
  // Emptied first, so that new parameters replace the old lists.
  mat_list.clear();
  class_list.clear();
  // The last argument drops zero ids: [0,"1"] leaves only "1", and ["0"] leaves an empty list,
  // which then does not filter.
  PList(p, "mats", mat_list, true);
  PList(p, "classes", class_list, true);
}

// Names are looked up at each call, so a renamed store or item shows its present name. Store,
// branch and the lists go out with their names, while SetParams reads bare ids.
std::string TDC_CompSnapShot_MatStatus::GetMyParam() {
  Tu_session& s = S();
  bj::object o{{"branch", IdName(branch_id, detail_stock_tables::BranchName(s, branch_id))},
               {"store", IdName(store_id, detail_stock_tables::StoreName(s, store_id))},
               {"statustype", statustype},
               {"dayscount", dayscount},
               {"fromval", from},
               {"toval", toval},
               {"mats", IdNameList(mat_list, detail_stock_tables::ItemNames(s))},
               {"classes", IdNameList(class_list, detail_stock_tables::ClassNames(s))}};
  return bj::serialize(o);
}

std::string TDC_CompSnapShot_MatStatus::get_params_as_JSstring() {
  Tu_session& s = S();
  // The script calls the limits sec_from and sec_to, not fromval and toval as in the saved
  // parameters. They go through JsFloat, so that 1500.5 arrives as a plain number.
  return TDC_section::get_params_as_JSstring() + JsNum("statustype", statustype) + JsFloat("sec_from", from) +
         JsFloat("sec_to", toval) + JsNum("dayscount", dayscount) + JsNum("store_id", store_id) +
         JsStr("store_name", detail_stock_tables::StoreName(s, store_id)) + JsNum("branch_id", branch_id) +
         JsStr("branch_name", detail_stock_tables::BranchName(s, branch_id)) +
         JsList("mat_list", mat_list, detail_stock_tables::ItemNames(s)) +
         JsList("class_list", class_list, detail_stock_tables::ClassNames(s));
}

// Fills the arguments of the stock status report from the section's parameters and leaves the open
// query in Tq for AsJson.
void TDC_CompSnapShot_MatStatus::Do_new_Report() {
  Tu_session& s = S();
  TMatStatArgs a;
  IntArray classes;
  CommaTextToIntArray(IntList(class_list), classes);
  a.Filters.Classes = IntArrayJoin(classes, ",");
  const std::string items = IntList(mat_list);
  // The item filter is a list in brackets while the class filter above is a bare one. No items
  // must give an empty text, since "()" would not be a valid list in SQL.
  a.Filters.Items = items.empty() ? "" : "(" + items + ")";
  a.Filters.Store = store_id;
  a.Filters.Branch = branch_id;
  a.Filters.Unit = 0;
  a.Filters.BillTypes = kAllBillTypes;
  // The period runs from the start of the company's file to this moment, so the amounts are the
  // present ones.
  a.Filters.From = s.Options().AccFileStartDate;
  a.Filters.To = Now();
  a.Days = dayscount;
  a.RoundTo = 0;
  a.FromValue = from;
  a.ToValue = toval;
  a.Status = statustype;
  a.ByStore = true;
  Tq->close();
  GetMatStatReport(*Tq, s, a, TReportOpen{});
  // Opened here only if the builder has not already done so; AsJson would otherwise find an
  // inactive query and show no rows.
  if (!Tq->Active()) Tq->Open();
}

// The columns depend on the status: 3 adds the minimum, 1 the maximum, 0 both and 5 the required
// amount. Other values show just the item, its amount and the status.
std::string TDC_CompSnapShot_MatStatus::AsJson() {
  bj::object res;
  detail_stock_tables::Head(res, "material_id");
  AddWidgetColumn(res, 52, "Mat_NAme", 1, "30%", true);
  AddWidgetColumn(res, 82, "St_Amount", 1, "20%", true);
  if (statustype == 3) AddWidgetColumn(res, 579, "Mat_min", 1, "20%", true, true, 35);
  if (statustype == 1) AddWidgetColumn(res, 78, "Mat_max", 1, "20%", true, true, 35);
  if (statustype == 0) {
    // Two columns of 10% take the place of one of 20%, so the widths add up to 95% as they do for
    // status 1, 3 or 5.
    AddWidgetColumn(res, 579, "Mat_min", 1, "10%", true, true, 35);
    AddWidgetColumn(res, 78, "Mat_max", 1, "10%", true, true, 35);
  }
  if (statustype == 5) AddWidgetColumn(res, 3905, "Mat_required", 1, "20%", true);
  AddWidgetColumn(res, 2594, "matstat", 1, "25%", true);
  return detail_stock_tables::Table(S(), *Tq, res);
}

// ---- expiring stock -----------------------------------------------------------------------------------

void TDC_CompSnapShot_MatExpiration::SetParams(const bj::object& p) {
  // Despite the plural key this is a single class id, unlike the list in the stock status section.
  class_id = PInt(p, "classes");
  store_id = PInt(p, "store");
  dayscount = PInt(p, "dayscount");
}

std::string TDC_CompSnapShot_MatExpiration::GetMyParam() {
  // As in the stock status section, class and store are given with their present names, looked up
  // at each call.
  Tu_session& s = S();
  bj::object o{{"classes", IdName(class_id, StorFunctions(s).GetClassname(class_id, false))},
               {"store", IdName(store_id, detail_stock_tables::StoreName(s, store_id))},
               {"dayscount", dayscount}};
  return bj::serialize(o);
}

std::string TDC_CompSnapShot_MatExpiration::get_params_as_JSstring() {
  Tu_session& s = S();
  return TDC_section::get_params_as_JSstring() + JsNum("store_id", store_id) +
         JsStr("store_name", detail_stock_tables::StoreName(s, store_id)) + JsNum("class_id", class_id) +
         JsStr("class_name", StorFunctions(s).GetClassname(class_id, false)) + JsNum("dayscount", dayscount);
}

void TDC_CompSnapShot_MatExpiration::Do_new_Report() {
  Tu_session& s = S();
  TExpireMaterialArgs a;
  a.Item = 0;
  a.Filters.Unit = 1;
  a.Filters.BillTypes = kAllBillTypes;
  a.Filters.Store = store_id;
  // Class 0 means no class filter and has to become an empty text; "0" would be taken as an id.
  a.Filters.Classes = class_id ? std::to_string(class_id) : "";
  a.Filters.From = s.Options().AccFileStartDate;
  // The end of the period lies dayscount days ahead. Goods that expire in five days are listed
  // with dayscount 10 but not with 1.
  a.Filters.To = Now().AddDays(dayscount);
  Tq->close();
  GetExpireMaterialReport(*Tq, s, a, TReportOpen{});
  // As above, AsJson needs an active query, whether or not the builder opened it.
  if (!Tq->Active()) Tq->Open();
}

// The declared names must match fields of the expiry report's query, from which Table fills the
// rows.
std::string TDC_CompSnapShot_MatExpiration::AsJson() {
  bj::object res;
  detail_stock_tables::Head(res, "process_material_id");
  AddWidgetColumn(res, 52, "Mat_NAme", 1, "30%", true);
  AddWidgetColumn(res, 238, "Storage_Name", 1, "20%", true);
  AddWidgetColumn(res, 128, "St_Amount", 1, "15%", true);
  AddWidgetColumn(res, 3179, "Expire_Date", 1, "20%", true);
  AddWidgetColumn(res, 907, "Expire_dayes", 1, "10%", true);
  return detail_stock_tables::Table(S(), *Tq, res);
}

// ---- clients over their credit limit ---------------------------------------------------------------

void TDC_CompSnapShot_ClientOverLimit::SetParams(const bj::object& p) {
  group_id = PInt(p, "groups");
  sec_salesman_id = PInt(p, "salesman");
  period_id = PInt(p, "periodid");
}

std::string TDC_CompSnapShot_ClientOverLimit::GetMyParam() {
  Tu_session& s = S();
  // Group and salesman are given with their names for the editor, while SetParams reads their bare
  // ids.
  bj::object o{{"groups", IdName(group_id, AccFunctions(s).GetClientGroup(group_id))},
               {"salesman", IdName(sec_salesman_id, AccFunctions(s).GetDelName(sec_salesman_id))},
               {"periodid", period_id}};
  return bj::serialize(o);
}

std::string TDC_CompSnapShot_ClientOverLimit::get_params_as_JSstring() {
  Tu_session& s = S();
  return TDC_section::get_params_as_JSstring() + JsNum("sec_salesman_id", sec_salesman_id) +
         JsStr("sec_salesman_name", AccFunctions(s).GetDelName(sec_salesman_id)) + JsNum("group_id", group_id) +
         JsStr("group_name", AccFunctions(s).GetClientGroup(group_id));
}

// Uses the client search with its over-limit filter, so the tile lists the same clients as that
// search. With limits of 100, a customer owing 130 is listed and one owing 90 is not; a supplier
// to whom 120 is owed is listed too. Group or salesman 0 does not narrow the list.
void TDC_CompSnapShot_ClientOverLimit::Do_new_Report() {
  TClientSearchArgs a;
  a.OverLimitOnly = true;
  a.Salesman = sec_salesman_id;
  a.Group = group_id;
  Tq->close();
  GetClientSearchReport(*Tq, S(), a, TReportOpen{});
  // The rows are read later by AsJson, so the query has to be open when this returns.
  if (!Tq->Active()) Tq->Open();
}

std::string TDC_CompSnapShot_ClientOverLimit::AsJson() {
  bj::object res;
  detail_stock_tables::Head(res, "process_material_id");
  AddWidgetColumn(res, 535, "Client_Name", 1, "30%", true);
  AddWidgetColumn(res, 3568, "Client_TEL", 1, "20%", true);
  AddWidgetColumn(res, 78, "Client_MaxVal", 3, "20%", true);
  AddWidgetColumn(res, 82, "Client_Balance", 3, "20%", true);
  // Limits and balances are shown row by row; Table adds no total for them.
  return detail_stock_tables::Table(S(), *Tq, res);
}

}  // namespace quenda
