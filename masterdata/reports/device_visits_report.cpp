// Report 475: the visits of mobile sales devices with the documents made during them, listed per
// visit or totalled per device, user or client, in one currency at its rate of today.
#include <boost/json.hpp>

#include "agent/common/sql_text.h"
#include "agent/common/text_util.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/forms/form_helpers.h"
#include "masterdata/card/card_text.h"
#include "masterdata/reports/device_reports_p.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace dreport = device_reports;

namespace {

// Kinds of the visits' events.
constexpr int kEventBill = 1, kEventVoucher = 2, kEventVoucher2 = 3, kEventPaperNote = 4;

// Which "ch_GroupBy" item shows a column: 0 always.
struct TVisitColumn {
  const char* field;
  int term, type, level, minwidth;
  const char* filter;
  // A column is visible when either of the two items is ticked. Where one item is enough, its
  // number stands twice.
  int shown_by[2];
};

// The pair {1, 2} of pocket_name shows the device when listing per visit or totalling per device,
// while {1, 1} limits the entry times to the list per visit. The four amounts have {0, 0} because
// they are summed under any grouping. Field names must match the aliases of the SELECT in
// GetPocketSearchReport.
constexpr TVisitColumn kVisitColumns[] = {
    {"pocket_name", 2418, 1, 5, 0, "textbox", {1, 2}},   {"Client_Name", 134, 1, 100, 0, "textbox", {1, 4}},
    {"Name", 60, 1, 5, 0, "checkedlist", {1, 3}},       {"indate", 2734, 4, 100, -1, "textbox", {1, 1}},
    {"outdate", 2735, 4, 100, -1, "textbox", {1, 1}},   {"intime", 2736, 1, 100, -1, "textbox", {1, 1}},
    {"outtime", 2737, 1, 100, -1, "textbox", {1, 1}},   {"period", 130, 1, 100, 5, "textbox", {1, 1}},
    {"BillTotal", 3639, 3, 100, 5, "textbox", {0, 0}},  {"ReturnBillTotal", 1110, 3, 100, 5, "textbox", {0, 0}},
    {"bn_value", 1417, 3, 100, 5, "textbox", {0, 0}},   {"pn_value", 432, 3, 100, 5, "textbox", {0, 0}},
    {"vst_notsalereasons", 4544, 1, 100, 5, "textbox", {1, 1}}, {"note", 9077, 1, 100, 5, "textbox", {1, 1}},
    {"vst_note", 105, 1, 100, 5, "textbox", {1, 1}}};

// The first number of a pair is the term and the second the item's value; selected is matched
// against the value. An item that is already selected stays so, and a selected value without an
// item has no effect.
TControlItems SelectedItems(std::initializer_list<std::pair<int, int>> terms, std::initializer_list<int> selected) {
  TControlItems items = TermComboItems(terms);
  for (TControlItem& item : items)
    for (int value : selected) item.Itemselected = item.Itemselected || item.ItemValue == value;
  return items;
}

}  // namespace

// DoPocketSearchReport reads the values back by these control names, and the column header reads
// "ch_GroupBy" as well, so a renamed control must be changed in those places too.
void GetPocketSearchReportParamSearch(Tu_session& session, TJsonHelper& json, std::string& text) {
  json.AddCategorie("TabSheet1", TermText(133));
  json.OpenGroup("GroupBox2", TermText(24));
  json.AddType_Date("DatetimeFrom", TermText(25), true, true, Today(), "", true, 10);
  json.AddType_Date("DateTimeTo", TermText(26), true, true, Today(), "", true, 10);
  json.AddCombo("frm_period", TermText(130), FillPeriodsComboItems(session, true), "0", "", true, 5);
  json.AddType_Time("Dtp_FrmTme", TermText(5253), true, false, Now(), "", true, 20);
  json.AddType_Time("Dtp_Totime", TermText(812), true, false, Now(), "", true, 20);
  json.CloseGroup();
  AddSearchFrame(json, session, "frm_pocket", TermText(2418), 84, 0, "", -1, "", false, true, 10);
  AddSearchFrame(json, session, "frm_user", TermText(60), 73, 0, "", -1, "", false, true, 100);
  AddSearchFrame(json, session, "frm_client", TermText(134), 9, 0, "", -1, "", false, true, 100);
  AddSearchFrame(json, session, "frm_clientGroup", TermText(136), 33, 0, "", -1, "", false, true, 100);
  // The basic currency is the preselected one, passed as both its id and its code.
  const int basic = session.AccFunctions()->GetBasicCurrencyId();
  AddSearchFrame(json, session, "Frm_Currency", TermText(135), 21, 0, "", basic,
                 session.AccFunctions()->GetCurrencyCode(basic), false, true, 20);
  // Items 1 to 5 are compared directly with eve_type in the search, so their values must stay
  // equal to the event kinds. Item 6 tests the visit's own reason text instead and starts
  // unticked.
  json.AddMultiSelectCombo("cb_OPType", TermText(2288),
                           SelectedItems({{1418, 1}, {1417, 2}, {1929, 3}, {432, 4}, {9077, 5}, {4544, 6}},
                                         {1, 2, 3, 4, 5}),
                           false, "", true, 0, 100);
  json.AddEditText("EAcc_Notes", TermText(105), "", "", true, false, 100);
  json.OpenGroup("GroupBox20", "");
  // With item 1 ticked at the start, the form opens as a list per visit.
  json.AddMultiSelectCombo("ch_GroupBy", TermText(196),
                           SelectedItems({{8741, 1}, {2418, 2}, {60, 3}, {134, 4}}, {1}), false, "", true, 0, 10);
  json.CloseGroup();
  json.OpenGroup("GroupBox30", "");
  json.AddCombo("ch_OrderBy", TermText(1364), TermComboItems({{2418, 0}, {2699, 1}, {60, 2}}, 0), "0", "", true,
                100);
  json.CloseGroup();
  text = json.AsString();
}

void GetPocketSearchReportColumnHeader(Tu_session&, boost::json::object& dest, TJsonHelper& json) {
  for (const char* field : {"bill_id", "rbill_id", "pn_id", "MM_Bn_Id", "logtype"})
    TJsonHelper::AddRefColumn(dest, field);
  for (const TVisitColumn& c : kVisitColumns) {
    // The visible columns follow the same ticks that choose the GROUP BY, so a column that would
    // mix several visits in one totalled row is hidden. Ticking item 4 alone shows Client_Name and
    // the four amounts.
    const bool shown = c.shown_by[0] == 0 || dreport::ItemChecked(json, "ch_GroupBy", c.shown_by[0]) ||
                       dreport::ItemChecked(json, "ch_GroupBy", c.shown_by[1]);
    dreport::VisibleColumn(dest, c.term, c.field, c.type, c.level, "0", c.minwidth, c.filter, shown);
  }
}

void FillPocketSearchReport(Tu_session& session, TQuery& qry, boost::json::object& dest, bool AFillData,
                            TJsonHelper& json) {
  dreport::FillReport(session, qry, dest, AFillData, json, &GetPocketSearchReportColumnHeader);
}

void DoPocketSearchReport(TQuery& Qry, Tu_session& Session, TJsonHelper& Json, bool JustFillSql,
                          const std::string& AddResultsToTempTable, bool AFillData, const std::string& ReportGuid,
                          bool AUseThreadSearch, const TReportEndPro& AOnEndPro,
                          const TReportAfterExecutePro& AAfterExecutePro, boost::json::object* res) {
  TPocketReportParams p;
  // Without a start date the report begins at the start date of the accounting file. The two times
  // default to zero, which the search takes as no limit.
  p.DatetimeFrom = dreport::ParamDate(Json, "DatetimeFrom", Session.Options().AccFileStartDate);
  p.DateTimeTo = dreport::ParamDate(Json, "DateTimeTo", Now());
  p.Dtp_FrmTme = dreport::ParamDate(Json, "Dtp_FrmTme", TDateTime());
  p.Dtp_Totime = dreport::ParamDate(Json, "Dtp_Totime", TDateTime());
  p.Pocket = dreport::ParamInt(Json, "frm_pocket", 0);
  p.User = dreport::ParamInt(Json, "frm_user", 0);
  p.Client = dreport::ParamInt(Json, "frm_client", 0);
  p.ClientGroup = dreport::ParamInt(Json, "frm_clientGroup", 0);
  p.Currency = dreport::ParamInt(Json, "Frm_Currency", 1);
  // The arrays are indexed by item value, starting at 1; slot 0 stays unused.
  for (int item = 1; item <= 6; ++item) p.OpTypes[item] = dreport::ItemChecked(Json, "cb_OPType", item);
  for (int item = 1; item <= 4; ++item) p.GroupBy[item] = dreport::ItemChecked(Json, "ch_GroupBy", item);
  p.Notes = Json.GetControlValue("EAcc_Notes", Variant("")).ToString();
  p.OrderBy = dreport::ParamInt(Json, "ch_OrderBy", 0);
  p.Period = dreport::ParamInt(Json, "frm_period", 9);
  // FillThen keeps references to Session and Json, and the fill reads the grouping from Json again
  // for its header. Both must therefore live until a threaded search has finished.
  GetPocketSearchReport(Qry, Session, p, JustFillSql, AddResultsToTempTable, ReportGuid, AUseThreadSearch, AOnEndPro,
                        dreport::FillThen(Session, Json, AFillData, res, AAfterExecutePro, &FillPocketSearchReport));
}

void GetPocketSearchReport(TQuery& Qry, Tu_session& Session, const TPocketReportParams& p, bool JustFillSql,
                           const std::string& AddResultsToTempTable, const std::string& ReportGuid,
                           bool AUseThreadSearch, const TReportEndPro& AOnEndPro,
                           const std::function<void(TQuery&)>& AfterExecute) {
  // The parameters are const, so the period is applied to copies, and the conditions below must
  // use these copies rather than the fields of p.
  TDateTime from = p.DatetimeFrom, to = p.DateTimeTo;
  PeriodDates(Session, p.Period, from, to);
  const int cur = p.Currency;
  // One rate, that of the moment of the search, is passed to the conversions of bills, paper notes
  // and vouchers.
  const double rate = Session.AccFunctions()->GetCurEqual(cur, Now());
  const TBc_StorFunctions& stor = *Session.StorFunctions();
  // This is an SQL expression, not a number. It is placed in two sums below, so sales and returns
  // are converted in the same way.
  const std::string bill_value = TDc_StorFunctions::CorrectBillValForCurrency(
      cur, rate, stor.CorrectBilltotalPrivilage(false, false, false, false, "bill"), "bill.cur_id", "bill.cur_Equal", "");
  Qry.close();
  SqlLines& sql = Qry.SQL();
  sql.Clear();
  // The opening of the result table must be the first text in the SQL, so that its "AS (" encloses
  // the whole SELECT; the bracket is closed after the ORDER BY.
  if (!AddResultsToTempTable.empty()) dreport::OpenResultTable(sql, AddResultsToTempTable);
  sql.Add("SELECT");
  sql.Add("  tbl_pockets.pocket_name");
  sql.Add(LangNameItem(Session, "Client_Name", "Client_EName", "Client_Name", true));
  // An empty note becomes null because group_concat skips nulls and would otherwise leave stray
  // commas. Double quotes are removed and '^' becomes a comma: the notes a^b, an empty one and "c"
  // give a,b,c.
  for (const char* line :
       {"  , user_permissions.Name", "  , date(salesdelegate_visits.vst_indate) as indate",
        "  , date(salesdelegate_visits.vst_outdate) as outdate", "  , time(salesdelegate_visits.vst_indate) as intime",
        "  , time(salesdelegate_visits.vst_outdate) as outtime",
        "  ,  cast(TIMEDIFF(vst_outdate, vst_indate) as char(15)) as period", "  , eve_type as logtype",
        "  , vst_notsalereasons", "  , vst_note",
        "  , group_concat(if(ifnull(eve_note,'')='',null,replace(replace(eve_note,'\"',''),'^',','))) as note"})
    sql.Add(line);
  // The ids are selected only per visit, since a total has no single document to point to. Several
  // event rows of a visit are reduced by max: a bill 12 and a return bill 15 give bill_id 12 and
  // rbill_id 15, as the other kind counts as 0.
  if (p.GroupBy[1]) {
    for (const char* line : {"  , max(if(WorkasResturn='Y',0,bill.bill_id)) as bill_id ",
                             "  , max(if(WorkasResturn='Y',bill.bill_id,0)) as rbill_id ",
                             "  , max(paper_note.pn_id) as pn_id", "  , max(acc_moneymoves.MM_Bn_Id) as MM_Bn_Id"})
      sql.Add(line);
  }
  // The factor sends a bill's value to one of the two sums: a sale of 100 and a return of 30 give
  // 100 here and 30 in the next column, not a net 70.
  sql.Add("   ,sum(" + bill_value + "*if(WorkasResturn='Y',0,1)) as BillTotal");
  sql.Add("   ,sum(" + bill_value + "*if(WorkasResturn='Y',1,0)) as ReturnBillTotal");
  sql.Add("  , sum(" + TDc_AccFunctions::CorrectFieldCurrency("pn_value", "pn_curid", "pn_curequal", cur, rate, false) +
          ") as pn_value");
  sql.Add("  , sum(" +
          TDc_AccFunctions::CorrectMMValForCurrency(cur, rate, "MM_Val", true, "Currency_Bulletin", false) +
          ") as bn_value");
  // An event stores just the id of its document, and ids of different tables can coincide, so the
  // joins also test eve_type: origin 7 of kind 1 is bill 7, not paper note 7. The outer joins keep
  // visits without events or documents. Of a voucher, only the lines with a positive amount are
  // joined.
  const std::string bill = std::to_string(kEventBill), paper = std::to_string(kEventPaperNote);
  for (const std::string& line :
       {std::string("FROM"), std::string("  salesdelegate_visits"),
        std::string("  INNER JOIN tbl_pockets ON salesdelegate_visits.dev_id = tbl_pockets.id"),
        std::string("  INNER JOIN client ON salesdelegate_visits.cli_id = client.Client_ID"),
        std::string("  INNER JOIN user_permissions ON salesdelegate_visits.usr_id = user_permissions.User_Permissions_ID"),
        std::string("  left JOIN salesdelegate_events ON salesdelegate_events.vst_id = salesdelegate_visits.vst_id"),
        "  left JOIN bill ON eve_type=" + bill + " and eve_orgin_id = bill.bill_id",
        std::string("  left JOIN bill_type ON  btype_id = bill.bill_type_id"),
        "  left JOIN paper_note ON eve_type=" + paper + " and eve_orgin_id = paper_note.pn_id",
        "  left JOIN acc_moneymoves ON (MM_Val>0) and (eve_type in (" + std::to_string(kEventVoucher) + "," +
            std::to_string(kEventVoucher2) + ")) and eve_orgin_id = acc_moneymoves.MM_Bn_Id"})
    sql.Add(line);
  // The voucher sum above already refers to the alias Currency_Bulletin, so this join must use the
  // same name. It has to stand before WHERE.
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "salesdelegate_visits.vst_indate", std::to_string(cur),
                                        "Currency_Bulletin");
  sql.Add(" WHERE ");
  // This first condition lets the optional filters below start with "And", whichever of them are
  // set.
  sql.Add("   (salesdelegate_visits.vst_id >0)   ");
  if (p.Pocket > 0) sql.Add("  And (tbl_pockets.id = " + std::to_string(p.Pocket) + ") ");
  if (p.User > 0) sql.Add("  And (user_permissions.User_Permissions_ID = " + std::to_string(p.User) + ") ");
  if (p.Client > 0) sql.Add("  And (client.Client_ID = " + std::to_string(p.Client) + ") ");
  if (p.ClientGroup > 0)
    sql.Add("and client.ID_GROUP in  " + Session.AccFunctions()->Get_CustGroupssons(IntArray{p.ClientGroup}) + " ");
  // The start is tested on the entry and the end on the departure, so a visit must lie within the
  // period. One entered on the 31st and left on the 1st is out when the period ends on the 31st. A
  // zero date sets no limit.
  if (from.Value() != 0) sql.Add("AND(date(salesdelegate_visits.vst_indate) >= " + SqlDateStr(from) + ")");
  if (to.Value() != 0) sql.Add("AND(date(salesdelegate_visits.vst_outdate) <= " + SqlDateStr(to) + ")");
  // The time limits apply to the clock time of each visit, apart from its date: 08:00 to 12:00
  // over ten days selects the visits made on those ten mornings.
  if (p.Dtp_FrmTme.Value() != 0)
    sql.Add("AND(time(salesdelegate_visits.vst_indate) >= " + SqlTimeStr(p.Dtp_FrmTme) + ")");
  if (p.Dtp_Totime.Value() != 0)
    sql.Add("AND(time(salesdelegate_visits.vst_outdate) <= " + SqlTimeStr(p.Dtp_Totime) + ")");
  // Trimming serves only to decide whether a text was given; the pattern uses the text as typed,
  // spaces included. It is searched in the visit's note and its reason joined by a space.
  if (!TrimView(p.Notes).empty())
    sql.Add("AND(concat(salesdelegate_visits.vst_note,space(1),salesdelegate_visits.vst_notsalereasons) LIKE " +
            SqlQuotedStr("%" + p.Notes + "%") + ")");
  // The ticked types form one bracketed OR group, and any_type records whether it has been opened.
  // Items 1 and 6 give "AND ( eve_type=1 or vst_notsalereasons !='' )". With nothing ticked there
  // is no condition and no closing bracket.
  bool any_type = false;
  for (int item = 1; item <= 6; ++item) {
    if (!p.OpTypes[item]) continue;
    if (!any_type) sql.Add("AND ( ");
    // For items up to 5 the item number is itself the event kind; a new event kind must not take
    // the number 6 without changing this test.
    sql.Add(std::string(any_type ? "or " : "") +
            (item <= 5 ? "eve_type=" + std::to_string(item) : std::string("vst_notsalereasons !=''")));
    any_type = true;
  }
  if (any_type) sql.Add("    ) ");
  // The position is the item value of "ch_GroupBy", so slot 0 is a placeholder that the loop does
  // not reach.
  const char* groups[] = {nullptr, "salesdelegate_visits.vst_id", "salesdelegate_visits.dev_id",
                          "salesdelegate_visits.usr_id", "salesdelegate_visits.cli_id"};
  // Ticked items combine: 2 and 4 together give a row per device and client. This must come after
  // the last condition and before ORDER BY, as SQL requires that sequence.
  for (int item = 1; item <= 4; ++item)
    if (p.GroupBy[item]) Qry.AddGroupByToSql(groups[item]);
  // The values are those of the "ch_OrderBy" combo; another value adds no ordering.
  if (p.OrderBy == 0) sql.Add("ORDER BY salesdelegate_visits.dev_id,salesdelegate_visits.vst_id");
  if (p.OrderBy == 1) sql.Add("ORDER BY salesdelegate_visits.vst_id");
  if (p.OrderBy == 2) sql.Add("ORDER BY salesdelegate_visits.usr_id,salesdelegate_visits.vst_id");
  // Closes the bracket that OpenResultTable left open, so the test must stay the same as the one
  // at the top.
  if (!AddResultsToTempTable.empty()) sql.Add(");");
  // This report makes no helper table of its own, so the callback is passed on without a cleanup
  // step.
  dreport::RunDeviceReport(Qry, AddResultsToTempTable, JustFillSql, AUseThreadSearch, ReportGuid, AOnEndPro,
                           AfterExecute);
}

}  // namespace quenda
