// Report 901: the offer definitions of the point of sale with their type, dates, times, client
// group, branch and whether they are active today.
#include <boost/json.hpp>
#include <string>

#include "common/sql_text.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/pos/pos_log_p.h"
#include "reports/pos/pos_reports.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_pos_offers {

struct OffersArgs {
  TDateTime From, To;
  int Period = 9;
  int Offer = 0, ClientGroup = 0, Item = 0, Class = 0, ItemGroup = 0, Branch = 0;
  int Type = -1;  // -1: every type
};

// Offer types in the order of the type list, with their caption terms.
constexpr std::pair<int, int> kOfferTypes[] = {{0, 2603}, {4, 9688}, {1, 2604}, {2, 2605}, {3, 4632}};

std::string OffersOf(const std::string& ids, int recType) {
  return " and poffer_id in (select pcd_poffer_id from pos_conditiondiscount where mg_ID" + ids +
         " and rec_type=" + std::to_string(recType) + ")";
}

void Build(Tu_session& session, TReportScript& script, OffersArgs a) {
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  SqlLines& sql = script.SQL();
  script.ResultHead();
  for (const char* line : {" SELECT  ", "   poffer_id  ", "   ,poffer_name  ", "   ,poffer_sdate  ", "   ,poffer_edate  ",
                           "   ,poffer_stime  ", "   ,poffer_etime  ", "   , (  case poffer_typeid"})
    sql.Add(line);
  for (const auto& [type, term] : kOfferTypes)
    sql.Add("    when " + std::to_string(type) + " then " + SqlQuotedStr(TermText(term)));
  sql.Add("    end )as  poffer_type  ");
  sql.Add(",if(((poffer_sdate<=CurDate()) or (isnull(poffer_sdate))) and ((poffer_edate>=CurDate()) or "
          "(isnull(poffer_edate)))," +
          SqlQuotedStr(TermText(4185)) + "," + SqlQuotedStr(TermText(4250)) + ") as  poffer_staus");
  sql.Add("   ,Group_Name  ");
  sql.Add(pos_log::BranchNameOrNone(session, "br_name"));
  sql.Add(" FROM ");
  sql.Add("  pos_offers ");
  sql.Add("  left outer join  comp_branchs on (comp_branchs.br_id=pos_offers.poffer_brid)");
  sql.Add("  left outer join  cust_group on (cust_group.ID=pos_offers.poffer_clientgroupid)");
  sql.Add(" WHERE 1");
  // The offers valid at some day of the range: begun by its end and not ended before its start.
  if (a.From.Value() > 0) sql.Add(" and ((poffer_edate>=" + SqlDateStr(a.From) + ") or (isnull(poffer_edate)))");
  if (a.To.Value() > 0) sql.Add(" and ((poffer_sdate<=" + SqlDateStr(a.To) + ") or (isnull(poffer_sdate)))");
  if (a.Offer > 0) sql.Add("and poffer_id=" + std::to_string(a.Offer));
  if (a.ClientGroup != 0)
    sql.Add(" and ( poffer_clientgroupid in " + AccFunctions(session).Get_ClientGorupssons(a.ClientGroup, true) + ")");
  if (a.Type >= 0) sql.Add("and poffer_typeid=" + std::to_string(a.Type));
  AddBranchConditions(session, sql, "pos_offers.poffer_brid", a.Branch);
  const TBc_StorFunctions& stor = StorFunctions(session);
  if (a.Item > 0) sql.Add(OffersOf("=" + std::to_string(a.Item), 0));
  if (a.Class > 0)
    sql.Add(OffersOf(" in " + stor.GetProMAterialClass("(" + stor.GetSubClassForClasslist(a.Class) + ")", true), 0));
  if (a.ItemGroup > 0) sql.Add(OffersOf("=" + std::to_string(a.ItemGroup), 1));
  script.ResultTail();
  script.Run();
}

}  // namespace detail_pos_offers

void GetPosDiscountsReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  TControlItems types = TermItems({{23, -1}, {2603, 0}, {9688, 4}, {2604, 1}, {2605, 2}, {4632, 3}});
  f.Category("TabSheet1", 133);
  f.Combo({.name = "cb_OfferType", .caption = 7683, .items = std::move(types), .selected = "0"});
  f.Frame({.name = "frm_discount", .caption = 124, .level = 5, .tag = 145, .defaultId = 0});
  f.Frame({.name = "Frm_CustGrp", .caption = 136, .tag = 33, .defaultId = 0});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 20});
  pos_log::DateGroup(f, Now().Value(), Now().Value(), 10);
  f.Category("PageOtherOpts", 143);
  f.Frame({.name = "F_Material", .caption = 52, .level = 5, .tag = 16, .multi = true, .defaultId = -1});
  f.Frame({.name = "F_Class", .caption = 53, .level = 20, .tag = 96, .defaultId = 0});
  f.Frame({.name = "F_MatGroup", .caption = 1833, .level = 5, .tag = 102, .multi = true, .defaultId = -1});
}

void GetPosDiscountsReportColumnHeader(Tu_session& session, bj::object& dest, TJsonHelper&) {
  constexpr int S = 1;
  AddRefColumns(dest, {"poffer_id"});
  AddReportColumns(dest, {{"poffer_name", 124, S},
                          {"poffer_type", 7683, S},
                          {"Group_Name", 136, S},
                          {"br_name", 61, S, true, 100, TColFilter::Checked, ShowBranches(session)},
                          {"poffer_stime", 811, S},
                          {"poffer_etime", 812, S},
                          {"poffer_sdate", 25, S},
                          {"poffer_edate", 26, S},
                          {"poffer_staus", 2594, S}});
}

void DoPosDiscountsReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  detail_pos_offers::OffersArgs a;
  a.From = p.FromDate("DTP_From");
  a.To = p.ToDate("DTP_To");
  a.Offer = p.Int("frm_discount");
  a.ClientGroup = p.Int("Frm_CustGrp");
  a.Item = p.Int("F_Material");
  a.Class = p.Int("F_Class");
  a.ItemGroup = p.Int("F_MatGroup");
  a.Branch = p.Int("frm_bransh");
  a.Type = p.Int("cb_OfferType", -1);
  a.Period = p.Int("frm_period", 9);
  TReportScript script(run.Qry, OpenWithFill(run, HeaderFill(run, &GetPosDiscountsReportColumnHeader)));
  detail_pos_offers::Build(run.Session, script, a);
}

}  // namespace quenda
