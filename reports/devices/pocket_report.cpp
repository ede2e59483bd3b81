// Report 475: the visits of mobile sales devices with the documents made during them, listed per
// visit or totalled per device, user or client, in one currency at its rate of today.
#include <boost/json.hpp>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_control.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "reports/devices/device_reports.h"
#include "reports/devices/device_reports_p.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {

// Kinds of the visits' events: 1 bill, 2 and 3 vouchers, 4 paper note, 5 note.
constexpr int kVisitBill = 1, kVisitVoucher = 2, kVisitVoucher2 = 3, kVisitPaperNote = 4;

bool Checked(const TReportParams& p, const char* name, int value) {
  const TJsonControl* c = p.Control(name);
  return c != nullptr && c->IsItemChecked(value);
}

TPocketReportArgs ReadPocketArgs(const TReportParams& p) {
  TPocketReportArgs a;
  a.DatetimeFrom = p.FromDate("DatetimeFrom");
  a.DateTimeTo = p.ToDate("DateTimeTo");
  a.Dtp_FrmTme = p.Date("Dtp_FrmTme", TDateTime());
  a.Dtp_Totime = p.Date("Dtp_Totime", TDateTime());
  a.Pocket = p.Int("frm_pocket");
  a.User = p.Int("frm_user");
  a.Client = p.Int("frm_client");
  a.ClientGroup = p.Int("frm_clientGroup");
  a.Currency = p.Int("Frm_Currency", 1);
  for (int item = 1; item <= 6; ++item) a.OpTypes[item] = Checked(p, "cb_OPType", item);
  for (int item = 1; item <= 4; ++item) a.GroupBy[item] = Checked(p, "ch_GroupBy", item);
  a.Notes = p.Text("EAcc_Notes");
  a.OrderBy = p.Int("ch_OrderBy");
  a.Period = p.Int("frm_period", 9);
  return a;
}

// Items of (term, value) pairs with the items of `selected` ticked.
TControlItems TickedItems(std::initializer_list<std::pair<int, int>> terms, std::initializer_list<int> selected) {
  TControlItems items = TermItems(terms);
  for (TControlItem& item : items)
    for (int value : selected) item.Itemselected = item.Itemselected || item.ItemValue == value;
  return items;
}

}  // namespace

void GetPocketSearchReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Group("GroupBox2", 24, 0);
  f.Date({.name = "DatetimeFrom", .caption = 25, .level = 10, .def = Today()});
  f.Date({.name = "DateTimeTo", .caption = 26, .level = 10, .def = Today()});
  f.Period("frm_period", 5);
  json.AddType_Time("Dtp_FrmTme", TermText(5253), true, false, Now(), "", true, 20);
  json.AddType_Time("Dtp_Totime", TermText(812), true, false, Now(), "", true, 20);
  f.EndGroup();
  f.Frame({.name = "frm_pocket", .caption = 2418, .level = 10, .tag = 84});
  f.Frame({.name = "frm_user", .caption = 60, .tag = 73});
  f.Frame({.name = "frm_client", .caption = 134, .tag = 9});
  f.Frame({.name = "frm_clientGroup", .caption = 136, .tag = 33});
  TBc_AccFunctions& acc = AccFunctions(session);
  const int basic = acc.GetBasicCurrencyId();
  f.Frame({.name = "Frm_Currency", .caption = 135, .level = 20, .tag = 21, .defaultId = basic,
           .defaultText = acc.GetCurrencyCode(basic)});
  f.MultiCombo({.name = "cb_OPType", .caption = 2288,
                .items = TickedItems({{1418, 1}, {1417, 2}, {1929, 3}, {432, 4}, {9077, 5}, {4544, 6}}, {1, 2, 3, 4, 5}),
                .selected = ""});
  f.Text({.name = "EAcc_Notes", .caption = 105});
  f.Group("GroupBox20", 0, 0);
  f.MultiCombo({.name = "ch_GroupBy", .caption = 196, .level = 10,
                .items = TickedItems({{8741, 1}, {2418, 2}, {60, 3}, {134, 4}}, {1}), .selected = ""});
  f.EndGroup();
  f.Group("GroupBox30", 0, 0);
  f.Combo({.name = "ch_OrderBy", .caption = 1364, .items = TermItems({{2418, 0}, {2699, 1}, {60, 2}}, 0)});
  f.EndGroup();
}

void GetPocketSearchReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json) {
  const TReportParams p(session, json);
  // A column shows for the group-by items named; 0: always.
  const auto by = [&](int a, int b = 0) { return a == 0 || Checked(p, "ch_GroupBy", a) || Checked(p, "ch_GroupBy", b); };
  AddRefColumns(dest, {"bill_id", "rbill_id", "pn_id", "MM_Bn_Id", "logtype"});
  using F = TColFilter;
  // The times of a visit open hidden (minimum width -1) until the user shows them.
  constexpr int kHidden = -1, kNarrow = 5;
  AddReportColumns(dest, {
      {"pocket_name", 2418, 1, true, 5, F::Textbox, by(1, 2)},
      {"Client_Name", 134, 1, true, 100, F::Textbox, by(1, 4)},
      {"Name", 60, 1, true, 5, F::Checked, by(1, 3)},
      {"indate", 2734, 4, true, 100, F::Textbox, by(1), ftNormal, "center", kHidden},
      {"outdate", 2735, 4, true, 100, F::Textbox, by(1), ftNormal, "center", kHidden},
      {"intime", 2736, 1, true, 100, F::Textbox, by(1), ftNormal, "center", kHidden},
      {"outtime", 2737, 1, true, 100, F::Textbox, by(1), ftNormal, "center", kHidden},
      {"period", 130, 1, true, 100, F::Textbox, by(1), ftNormal, "center", kNarrow},
      {"BillTotal", 3639, 3, true, 100, F::Textbox, by(0), ftNormal, "center", kNarrow},
      {"ReturnBillTotal", 1110, 3, true, 100, F::Textbox, by(0), ftNormal, "center", kNarrow},
      {"bn_value", 1417, 3, true, 100, F::Textbox, by(0), ftNormal, "center", kNarrow},
      {"pn_value", 432, 3, true, 100, F::Textbox, by(0), ftNormal, "center", kNarrow},
      {"vst_notsalereasons", 4544, 1, true, 100, F::Textbox, by(1), ftNormal, "center", kNarrow},
      {"note", 9077, 1, true, 100, F::Textbox, by(1), ftNormal, "center", kNarrow},
      {"vst_note", 105, 1, true, 100, F::Textbox, by(1), ftNormal, "center", kNarrow},
  });
}

void DoPocketSearchReport(TReportRun& run) {
  GetPocketSearchReport(run.Qry, run.Session, ReadPocketArgs(TReportParams(run.Session, run.Json)),
                        DeviceReportOpen(run, &GetPocketSearchReportColumnHeader));
}

void GetPocketSearchReport(TQuery& Qry, Tu_session& Session, const TPocketReportArgs& a, TReportOpen open) {
  TDateTime from = a.DatetimeFrom, to = a.DateTimeTo;
  SessionPeriodToDates(Session, a.Period, from, to);
  const int cur = a.Currency;
  const double rate = AccFunctions(Session).GetCurEqual(cur, Now());
  const std::string bill_value = TDc_StorFunctions::CorrectBillValForCurrency(
      cur, rate, StorFunctions(Session).CorrectBilltotalPrivilage(false, false, false, false, "bill"), "bill.cur_id",
      "bill.cur_Equal", "");
  TReportScript script(Qry, std::move(open));
  script.ResultHead();
  script.Add("SELECT");
  script.Add("  tbl_pockets.pocket_name");
  script.Add("," + LangName(Session, "Client_Name", "Client_EName", "Client_Name"));
  for (const char* line :
       {"  , user_permissions.Name", "  , date(salesdelegate_visits.vst_indate) as indate",
        "  , date(salesdelegate_visits.vst_outdate) as outdate", "  , time(salesdelegate_visits.vst_indate) as intime",
        "  , time(salesdelegate_visits.vst_outdate) as outtime",
        "  ,  cast(TIMEDIFF(vst_outdate, vst_indate) as char(15)) as period", "  , eve_type as logtype",
        "  , vst_notsalereasons", "  , vst_note",
        "  , group_concat(if(ifnull(eve_note,'')='',null,replace(replace(eve_note,'\"',''),'^',','))) as note"})
    script.Add(line);
  if (a.GroupBy[1]) {
    for (const char* line : {"  , max(if(WorkasResturn='Y',0,bill.bill_id)) as bill_id ",
                             "  , max(if(WorkasResturn='Y',bill.bill_id,0)) as rbill_id ",
                             "  , max(paper_note.pn_id) as pn_id", "  , max(acc_moneymoves.MM_Bn_Id) as MM_Bn_Id"})
      script.Add(line);
  }
  script.Add("   ,sum(" + bill_value + "*if(WorkasResturn='Y',0,1)) as BillTotal");
  script.Add("   ,sum(" + bill_value + "*if(WorkasResturn='Y',1,0)) as ReturnBillTotal");
  script.Add("  , sum(" +
             TDc_AccFunctions::CorrectFieldCurrency("pn_value", "pn_curid", "pn_curequal", cur, rate, false) +
             ") as pn_value");
  script.Add("  , sum(" +
             TDc_AccFunctions::CorrectMMValForCurrency(cur, rate, "MM_Val", true, "Currency_Bulletin", false) +
             ") as bn_value");
  script.Add("FROM");
  script.Add("  salesdelegate_visits");
  script.Add("  INNER JOIN tbl_pockets ON salesdelegate_visits.dev_id = tbl_pockets.id");
  script.Add("  INNER JOIN client ON salesdelegate_visits.cli_id = client.Client_ID");
  script.Add("  INNER JOIN user_permissions ON salesdelegate_visits.usr_id = user_permissions.User_Permissions_ID");
  script.Add("  left JOIN salesdelegate_events ON salesdelegate_events.vst_id = salesdelegate_visits.vst_id");
  script.Add("  left JOIN bill ON eve_type=" + std::to_string(kVisitBill) + " and eve_orgin_id = bill.bill_id");
  script.Add("  left JOIN bill_type ON  btype_id = bill.bill_type_id");
  script.Add("  left JOIN paper_note ON eve_type=" + std::to_string(kVisitPaperNote) +
             " and eve_orgin_id = paper_note.pn_id");
  script.Add("  left JOIN acc_moneymoves ON (MM_Val>0) and (eve_type in (" + std::to_string(kVisitVoucher) + "," +
             std::to_string(kVisitVoucher2) + ")) and eve_orgin_id = acc_moneymoves.MM_Bn_Id");
  TDc_AccFunctions::AddCurrBulletinjoin(&script.SQL(), "salesdelegate_visits.vst_indate", std::to_string(cur),
                                        "Currency_Bulletin");
  script.Add(" WHERE ");
  script.Add("   (salesdelegate_visits.vst_id >0)   ");
  if (a.Pocket > 0) script.Add("  And (tbl_pockets.id = " + std::to_string(a.Pocket) + ") ");
  if (a.User > 0) script.Add("  And (user_permissions.User_Permissions_ID = " + std::to_string(a.User) + ") ");
  if (a.Client > 0) script.Add("  And (client.Client_ID = " + std::to_string(a.Client) + ") ");
  if (a.ClientGroup > 0)
    script.Add("and client.ID_GROUP in  " + AccFunctions(Session).Get_CustGroupssons(IntArray{a.ClientGroup}) + " ");
  if (from.Value() != 0) script.Add("AND(date(salesdelegate_visits.vst_indate) >= " + SqlDateStr(from) + ")");
  if (to.Value() != 0) script.Add("AND(date(salesdelegate_visits.vst_outdate) <= " + SqlDateStr(to) + ")");
  if (a.Dtp_FrmTme.Value() != 0)
    script.Add("AND(time(salesdelegate_visits.vst_indate) >= " + SqlTimeStr(a.Dtp_FrmTme) + ")");
  if (a.Dtp_Totime.Value() != 0)
    script.Add("AND(time(salesdelegate_visits.vst_outdate) <= " + SqlTimeStr(a.Dtp_Totime) + ")");
  if (!TrimView(a.Notes).empty())
    script.Add("AND(concat(salesdelegate_visits.vst_note,space(1),salesdelegate_visits.vst_notsalereasons) LIKE " +
               SqlQuotedStr("%" + a.Notes + "%") + ")");
  bool any_type = false;
  for (int item = 1; item <= 6; ++item) {
    if (!a.OpTypes[item]) continue;
    if (!any_type) script.Add("AND ( ");
    script.Add(std::string(any_type ? "or " : "") +
               (item <= 5 ? "eve_type=" + std::to_string(item) : std::string("vst_notsalereasons !=''")));
    any_type = true;
  }
  if (any_type) script.Add("    ) ");
  const char* groups[] = {nullptr, "salesdelegate_visits.vst_id", "salesdelegate_visits.dev_id",
                          "salesdelegate_visits.usr_id", "salesdelegate_visits.cli_id"};
  for (int item = 1; item <= 4; ++item)
    if (a.GroupBy[item]) Qry.AddGroupByToSql(groups[item]);
  if (a.OrderBy == 0) script.Add("ORDER BY salesdelegate_visits.dev_id,salesdelegate_visits.vst_id");
  if (a.OrderBy == 1) script.Add("ORDER BY salesdelegate_visits.vst_id");
  if (a.OrderBy == 2) script.Add("ORDER BY salesdelegate_visits.usr_id,salesdelegate_visits.vst_id");
  script.ResultTail();
  script.Run();
}

}  // namespace quenda
