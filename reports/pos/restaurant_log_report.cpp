// Reports 725 to 729 and 732 to 735: the restaurant activity log, one report per kind of
// table-bill event, in the order the events were written. The members share one statement;
// what each changes is told at its switch.
#include <boost/json.hpp>
#include <string>
#include <vector>

#include "common/sql_text.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/framework/stock_filters.h"
#include "reports/pos/pos_log_p.h"
#include "reports/pos/pos_reports.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_res_log {

// The event kind each report lists.
const char* KindLine(int repid) {
  // This line opens the WHERE of the statement, which is why every filter Build adds later starts
  // with "and". Splitting covers two record types, told apart again by a caption column. An id not
  // named here falls to the deleted lines.
  switch (repid) {
    case kResPrintLogReportId: return "where rml_recordtype=1";
    case kResEditPriceLogReportId: return "where rml_recordtype=2";
    case kResSplitLogReportId: return "where rml_recordtype in ( 6,7)";
    case kResChangeTableLogReportId: return "where rml_recordtype = 8";
    case kResMoveLineLogReportId: return "where rml_recordtype=9";
    case kResUndoCloseLogReportId: return "where rml_recordtype = 12";
    case kResAddLineLogReportId: return "where rml_recordtype=5";
    case kResEditQntLogReportId: return "where rml_recordtype=3";
    default: return "where rml_recordtype=4";
  }
}

// Decides both the item name column and the join to material in Build. The two must agree, since
// the name is read from that join.
bool ShowsItem(int repid) {
  return repid == kResEditPriceLogReportId || repid == kResMoveLineLogReportId || repid == kResDelLineLogReportId ||
         repid == kResAddLineLogReportId || repid == kResEditQntLogReportId;
}

// Moved bills and undone closes read the waiter control but do not filter by it.
bool FiltersWaiter(int repid) { return repid != kResChangeTableLogReportId && repid != kResUndoCloseLogReportId; }

// The end shared by most layouts. The print log writes the same fields itself because it puts
// rml_billval between the date and the PC name.
void AddTail(SqlLines& sql) {
  sql.Add(",rml_datetime");
  sql.Add(",rml_pcname as pcname");
  pos_log::AddUserNames(sql);
}

// " case <field> when <code> then '<term>' ... end as <alias>".
void AddCaptionCase(SqlLines& sql, const std::string& field, std::initializer_list<std::pair<int, int>> codes,
                    const std::string& alias) {
  // For the codes {6, 1248} and {7, 1249} this writes a case that turns 6 into the text of term
  // 1248 and 7 into that of 1249. There is no else branch, so a code outside the list gives null.
  // The texts are looked up while the SQL is built and go in as quoted literals.
  sql.Add(",case " + field);
  for (const auto& [code, term] : codes) sql.Add(" when " + std::to_string(code) + "  then " + SqlQuotedStr(TermText(term)));
  sql.Add(" end as " + alias);
}

// The bill types of the deleted-lines filter rebuilt from whole numbers: the caller's text never
// reaches SQL as such.
std::string BillTypeList(const std::string& text) {
  // Brackets become blanks before parsing, so "(4,9)" and "4,9" both end as the ids 4 and 9. An
  // empty list still returns a bracketed list, which keeps the "in" condition valid SQL.
  std::string inner = text;
  for (char& c : inner)
    if (c == '(' || c == ')') c = ' ';
  const IntArray ids = ParseIdList(inner);
  return ids.empty() ? "('')" : IdListInParens(ids);
}

// Writes one statement in the fixed order of columns, joins, filters and sorting, then runs it.
// The report id picks the parts that differ, and a part often needs a partner further down, such
// as a column and the join it reads. The arguments are a copy because the period is resolved into
// their dates.
void Build(int repid, Tu_session& session, TReportScript& script, TResLogArgs a) {
  SessionPeriodToDates(session, a.Period, a.DateFrom, a.DateTo);
  SqlLines& sql = script.SQL();
  const TBc_StorFunctions& stor = StorFunctions(session);
  const std::string B = stor.GetPOsBilltblName(true);
  const std::string AT = stor.GetPOsAddTbName(true);
  // One rate, taken now, serves the whole report, so older bills are converted at today's value of
  // the chosen currency.
  const double rate = pos_log::RateNow(session, a.CurrencyId);
  // Two ways to convert a logged value. This one hands over just the bill table's name and leaves
  // the currency columns to the helper, while the plain one names the bill's own columns, which
  // are null for a log row without a joined bill. Swapping them can change what such a row shows.
  const auto withNull = [&](const std::string& v) { return pos_log::InCurrencyOrBasic(v, B, a.CurrencyId, rate); };
  const auto plain = [&](const std::string& v) {
    return pos_log::InCurrency(v, B + ".cur_id", B + ".cur_equal", a.CurrencyId, rate);
  };
  const bool item = ShowsItem(repid);

  script.ResultHead();
  sql.Add("SELECT ");
  sql.Add("   " + B + ".Bill_ID   ");
  sql.Add("," + LangName(session, "BType_Name", "BType_EName", "btype_name"));
  sql.Add("," + LangName(session, "Client_Name", "Client_EName", "Client_Name"));
  sql.Add("," + LangName(session, "garcon_Name", "garcon_EName", "garcon_Name"));
  if (item) sql.Add("," + LangName(session, "Material_aname", "Material_ename", "mat_name"));
  sql.Add("   ," + B + ".bill_tid");
  // Each case adds columns under names that MiddleColumns and Header list for the same report.
  // Rename or drop one here and its column there loses its field.
  switch (repid) {
    case kResPrintLogReportId:
      AddCaptionCase(sql, "rml_billstat", {{1, 3365}, {2, 4766}, {3, 6471}, {4, 1114}}, "OnPrintStat");
      sql.Add(",tb.TB_Code");
      // The print log shows two values side by side: this one is worked out from the bill as it
      // stands now and converted, while rml_billval is the value logged with the event and is not
      // converted.
      sql.Add("," + plain(pos_log::BillTotal(session, B)) + " as total");
      sql.Add(",rml_datetime");
      sql.Add(",rml_billval");
      sql.Add(",rml_pcname as pcname");
      pos_log::AddUserNames(sql);
      break;
    case kResEditPriceLogReportId:
      sql.Add(",tb.TB_Code");
      // Old and new price are shown as logged, without conversion to the chosen currency.
      sql.Add(",rml_oldval as oldprice");
      sql.Add(",rml_newval as newprice");
      AddTail(sql);
      break;
    case kResEditQntLogReportId:
      // Quantities are no money: they stay as logged whatever the bill's currency.
      sql.Add(",tb.TB_Code");
      sql.Add(",rml_oldval as oldQnt");
      sql.Add(",rml_newval as newQnt");
      AddTail(sql);
      break;
    case kResSplitLogReportId:
      sql.Add(",tb.TB_Code");
      // The record type itself is translated here, because this report lists types 6 and 7
      // together.
      AddCaptionCase(sql, "rml_recordtype", {{6, 1248}, {7, 1249}}, "Operationcap");
      // The same log column that holds a quantity for item lines is read as a number of persons
      // for split rows.
      sql.Add(",rml_Qnt as PersonCount");
      AddTail(sql);
      sql.Add(",rml_note as note");
      sql.Add("," + plain("rml_oldval") + " as sprice");
      sql.Add("," + plain("rml_oldval*rml_Qnt") + " as total");
      break;
    case kResChangeTableLogReportId:
      sql.Add(",tb.TB_Code");
      AddCaptionCase(sql, "rml_billstat", {{1, 3365}, {2, 4766}}, "TbStat");
      AddTail(sql);
      sql.Add(",rml_note as note");
      sql.Add("," + withNull("rml_billval") + " as total");
      break;
    case kResUndoCloseLogReportId:
      sql.Add(",tb.TB_Code");
      AddTail(sql);
      sql.Add(",rml_note as note");
      // The first figure is the value written to the log, the second is the total the bill has
      // now, so a later change of the bill shows as a difference between them.
      sql.Add("," + plain("rml_billval") + " as total");
      sql.Add("," + plain(B + ".total") + " as totalAfter");
      break;
    default: {  // lines deleted, added or moved
      const bool added = repid == kResAddLineLogReportId;
      // Added lines use the plain conversion, deleted and moved lines the one that leaves the
      // currency columns to the helper.
      const auto conv = [&](const std::string& v) { return added ? plain(v) : withNull(v); };
      sql.Add(",tb.TB_Code");
      // The second table alias exists just for moved lines; the join that defines it is guarded by
      // the same test.
      if (repid == kResMoveLineLogReportId) sql.Add(",tb2.TB_Code as newtb_code");
      sql.Add(",rml_Qnt as Qnt");
      sql.Add(",rml_giftqnt as Gift");
      AddTail(sql);
      if (added) sql.Add(",rml_note as note");
      sql.Add("," + conv("rml_oldval") + " as sprice");
      // Summing is possible for deleted lines alone. Without it the word is empty and the brackets
      // merely group the value.
      if (repid == kResDelLineLogReportId)
        sql.Add("," + std::string(a.SumTotal ? "Sum" : "") + "(" + conv("rml_oldval*rml_Qnt") + ") as total");
      else
        sql.Add("," + conv("rml_oldval*rml_Qnt") + " as total");
    }
  }

  // The branch, level and bill-type conditions continue the outer joins' conditions: they empty
  // the bill's columns of a log row, they never remove the row.
  sql.Add(" FROM  res_activitylog");
  // The log points to its bill by uuid. The joins that follow go on from the bill's own id and
  // other columns, so this one has to come first.
  sql.Add("   left outer join  " + B + " on (" + B + ".bill_uuid=res_activitylog.rml_bill_uuid)");
  // A session may have no branch object, and then neither branch condition is added.
  TBC_branch* branch = session.Branch();
  // The chosen branch is applied when its id is not 0. The session's own branch condition further
  // down is added even when no branch was chosen.
  if (branch && a.BranchId != 0) branch->addbranchSonsoSql(a.BranchId, "bill_brid", &sql, &session.Connection(), "and");
  stor.AddBillGeneralConDtions(&sql, true, B, false);
  if (branch) branch->addbranchConditionToSql("bill_brid", &sql, "", "and");
  // A new join begins here, so conditions on the bill must be added above this line and conditions
  // on the bill type below it.
  sql.Add("   left outer JOIN bill_type ON (" + B + ".Bill_Type_ID = bill_type.BType_ID) ");
  Functions(session).AddBranshBill(&sql, "bill_type.BType_ID", true, false);
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, B + ".Movement_Date", std::to_string(a.CurrencyId), "Currency_Bulletin");
  sql.Add(" left outer join currency on (currency.cur_id=" + B + ".cur_id)");
  sql.Add(" left outer JOIN " + AT + " ON (" + B + ".Bill_ID = " + AT + ".Bill_id) ");
  sql.Add(" left outer join tb on res_activitylog.rml_tbid=tb.tb_id");
  // This guard matches the one on newtb_code: the alias tb2 is known to the statement just when
  // that column is selected.
  if (repid == kResMoveLineLogReportId) sql.Add(" left outer join tb tb2 on res_activitylog.rml_newtbid=tb2.tb_id");
  sql.Add("   LEFT OUTER JOIN client ON (" + B + ".Client_ID = client.Client_ID) ");
  sql.Add("   left outer JOIN garcon ON (garcon.garcon_ID = res_activitylog.rml_garsonid)  ");
  sql.Add(" left outer join user_permissions on user_permissions.User_Permissions_ID=rml_userid");
  sql.Add(" left outer join user_permissions user_permissions2 on user_permissions2.User_Permissions_ID=rml_adminid");
  if (item) sql.Add(" left outer join material on material.Material_id=rml_matid");

  sql.Add(KindLine(repid));
  // From here on the conditions do remove rows. A filter on the client or on the bill number also
  // drops log rows that found no bill, since a comparison with null is not true.
  if (a.ClientId != 0) sql.Add(" And (" + B + ".Client_ID = " + std::to_string(a.ClientId) + ") ");
  // The value goes into the SQL unchanged, so the values of the print combo must be the codes
  // stored in rml_billstat.
  if (repid == kResPrintLogReportId && a.Option != 0) sql.Add("and rml_billstat=" + std::to_string(a.Option));
  if (a.FrmBillTid > 0) sql.Add(" And  " + B + ".bill_tid >= " + std::to_string(a.FrmBillTid));
  if (a.ToBillTid > 0) sql.Add(" And  " + B + ".bill_tid <= " + std::to_string(a.ToBillTid));
  if (a.TbCode != 0) sql.Add(" And  tb.tb_code = " + SqlQuotedStr(std::to_string(a.TbCode)));
  // Comparing the date part alone takes in the whole last day. A zero date sets no bound on its
  // side.
  if (a.DateFrom.Value() > 0) sql.Add("And (date(rml_datetime) >= " + SqlDateStr(a.DateFrom) + ")  ");
  if (a.DateTo.Value() > 0) sql.Add("And (date(rml_datetime) <= " + SqlDateStr(a.DateTo) + ")  ");
  if (a.UserId != 0) sql.Add("  AND(rml_userid = " + std::to_string(a.UserId) + ")");
  const bool deleted = repid == kResDelLineLogReportId;
  // The delegate and bill type filters belong to the deleted lines and are filled through
  // GetResturantDelMatReport; the form entry in Do does not set them.
  if (deleted && a.DelegateId != 0) sql.Add("  AND(rml_delid = " + std::to_string(a.DelegateId) + ")");
  if (FiltersWaiter(repid) && a.GarsonId != 0) sql.Add(" and rml_garsonid = " + std::to_string(a.GarsonId));
  // Option 1 stands for record type 6 and any other non-zero option for type 7. The condition
  // narrows the pair that KindLine already selected.
  if (repid == kResSplitLogReportId && a.Option != 0)
    sql.Add(std::string(" and rml_recordtype = ") + (a.Option == 1 ? "6" : "7"));
  // Option 1 keeps lines with a quantity and any other non-zero option keeps lines with a gift
  // quantity. A line that has both passes either filter.
  if (repid == kResAddLineLogReportId && a.Option != 0)
    sql.Add(a.Option == 1 ? "and rml_Qnt!=0" : "and rml_giftqnt!=0");
  if (a.AdminId != 0) sql.Add("  AND(rml_adminid = " + std::to_string(a.AdminId) + ")");
  // Only the special constant means no filter. An empty text gets past this test and still adds a
  // condition.
  if (deleted && a.BillTypes != kResNoBillTypeFilter)
    sql.Add("  AND(bill_type.BType_ID in " + BillTypeList(a.BillTypes) + ")");
  sql.Add("order by ral_id");
  script.ResultTail();
  script.Run();
}

// ---- forms ---------------------------------------------------------------------------------

void BlockA(TReportForm& f, int repid) {
  const int level = repid == kResChangeTableLogReportId ? 100 : 30;
  f.Category("TabSheet1", 133);
  f.Frame({.name = "F_Client", .caption = 134, .level = level, .tag = 9, .defaultId = 0});
  f.Frame({.name = "frm_garson", .caption = 192, .level = level, .tag = 39, .defaultId = 0});
  TStockFilterForm::Currency(f, 135, 20);
  f.Frame({.name = "frm_users", .caption = 60, .tag = 73, .defaultId = 0});
  f.Frame({.name = "frm_admin", .caption = 1295, .tag = 73, .defaultId = 0});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 20});
}

void BlockD(TReportForm& f, int repid) {
  // The range offered runs from the start date of the accounting file up to now.
  pos_log::DateGroup(f, f.Session().Options().AccFileStartDate.Value(), Now().Value(),
                     repid == kResUndoCloseLogReportId ? 20 : 10);
}

void BlockO(TReportForm& f, int repid) {
  // Opening this category also decides where later blocks land: controls added after it belong to
  // this page. That is how Form moves the dates by calling the blocks in another order.
  f.Category("TabOtherOptions", 143);
  // A combo exists just for the report that reads it. Value 0 stands for everything, since Build
  // adds no condition for it. The print combo carries the logged codes themselves, while the split
  // combo carries 1 and 2, which Build turns into record types 6 and 7.
  if (repid == kResPrintLogReportId)
    f.Combo({.name = "Cb_OnPrintstat", .caption = 251, .items = TermItems({{181, 0}, {4766, 2}, {6471, 3}, {1114, 4}}, 0)});
  if (repid == kResSplitLogReportId)
    f.Combo({.name = "Cb_OperationType", .caption = 251, .items = TermItems({{181, 0}, {1248, 1}, {1249, 2}}, 0)});
  if (repid == kResAddLineLogReportId)
    f.Combo({.name = "Cb_ItemsType", .caption = 251, .items = TermItems({{181, 0}, {502, 1}, {4339, 2}}, 0)});
  const bool print = repid == kResPrintLogReportId;
  pos_log::BillTidGroup(f, print ? 20 : 30);
  f.Int({.name = "Edt_Tbid", .caption = 184, .level = print ? 10 : 5, .def = 0});
}

template <int Id>
void Form(Tu_session& session, TJsonHelper& json) {
  // The report id is a template argument because the registered functions have no parameter for
  // it: each report gets its own function with the id built in.
  TReportForm f(session, json);
  BlockA(f, Id);
  // Price changes, moves and deleted lines keep their dates on the other-options page.
  if (Id == kResEditPriceLogReportId || Id == kResChangeTableLogReportId || Id == kResMoveLineLogReportId ||
      Id == kResDelLineLogReportId) {
    BlockO(f, Id);
    BlockD(f, Id);
  } else {
    // Here the dates come before the options page is opened, so they stay on the page BlockA
    // started.
    BlockD(f, Id);
    BlockO(f, Id);
  }
}

// ---- columns -------------------------------------------------------------------------------

std::vector<TReportColumn> MiddleColumns(int repid) {
  constexpr int S = 1, F = 3;
  // These are the columns between the common first ones and the common last ones. Each name must
  // be an alias that Build selects for the same report.
  switch (repid) {
    case kResPrintLogReportId: return {{"total", 3037, F, true, 5}, {"OnPrintStat", 2594, S, true, 100}};
    case kResEditPriceLogReportId:
      return {{"mat_name", 52, S, true, 5}, {"oldprice", 8224, S, true, 5}, {"newprice", 8225, S, true, 5}};
    case kResSplitLogReportId: return {{"PersonCount", 2243, 2, true, 5}, {"Operationcap", 2288, S, true, 100}};
    case kResChangeTableLogReportId: return {{"total", 3037, F, true, 5}, {"TbStat", 2594, S, true, 5}};
    case kResUndoCloseLogReportId: return {{"total", 3037, F, true, 5}, {"totalAfter", 1402, F, true, 5}};
    case kResAddLineLogReportId:
      return {{"mat_name", 52, S, true, 5},   {"Qnt", 128, F, true, 5},     {"Gift", 3004, F, true, 100},
              {"sprice", 2782, F, true, 100}, {"total", 3037, F, true, 100}, {"note", 105, S, true, 100}};
    case kResEditQntLogReportId:
      return {{"mat_name", 52, S, true, 100}, {"oldQnt", 8226, F, true, 5}, {"newQnt", 8227, F, true, 5}};
    default: {  // deleted lines; moved lines add the receiving table
      std::vector<TReportColumn> cols = {{"mat_name", 52, S, true, 5},     {"Qnt", 128, S, true, 5},
                                         {"Gift", 3004, S, true, 100},     {"sprice", 2782, F, true, 100},
                                         {"total", 3037, F, true, 100}};
      // Moved lines share this layout with deleted lines and add the receiving table, which Build
      // selects as newtb_code.
      if (repid == kResMoveLineLogReportId) cols.push_back({"newtb_code", 4127, S, true, 5});
      return cols;
    }
  }
}

template <int Id>
void Header(Tu_session&, bj::object& dest, TJsonHelper&) {
  // The bill id goes in as a reference column, apart from the report columns added below.
  AddRefColumns(dest, {"bill_id"});
  AddReportColumns(dest, {{"tb_code", 1787, 1, true, 5},
                          {"bill_tid", 176, 1},
                          {"btype_name", 178, 1},
                          {"Client_Name", 134, 1},
                          {"garcon_Name", 192, 1, true, 5}});
  // This column has the same caption term as the total, so a second term in brackets is added to
  // tell the two apart.
  if (Id == kResPrintLogReportId)
    AddReportColumn(dest, {"rml_billval", 3037, 3, true, 5}, TermText(3037) + " (" + TermText(31) + ")");
  for (const TReportColumn& c : MiddleColumns(Id)) AddReportColumn(dest, c);
  AddReportColumns(dest, {{"rml_datetime", 6851, 1, true, 5},
                          {"User", 60, 1, true, 100, TColFilter::Checked},
                          {"admin", 1295, 1, true, 100, TColFilter::Checked},
                          {"pcname", 2418, 1, true, 100, TColFilter::Checked}});
}

// ---- entry ---------------------------------------------------------------------------------

template <int Id>
void Do(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TResLogArgs a;
  a.DateFrom = p.FromDate("DTP_From");
  a.DateTo = p.ToDate("DTP_To");
  a.CurrencyId = p.Int("Frm_Currency", 1);
  a.GarsonId = p.Int("frm_garson");
  a.ClientId = p.Int("F_Client");
  a.BranchId = p.Int("frm_bransh");
  a.UserId = p.Int("frm_users");
  // The option field is shared by three combos, and its meaning depends on the report. Each one is
  // read under its own id, so a report never picks up a value meant for another.
  if (Id == kResPrintLogReportId) a.Option = p.Int("Cb_OnPrintstat");
  a.FrmBillTid = pos_log::WholeNumber(p, "edt_FrmBillTid");
  a.ToBillTid = pos_log::WholeNumber(p, "edt_ToBillTid");
  a.TbCode = p.Int("Edt_Tbid");
  if (Id == kResAddLineLogReportId) a.Option = p.Int("Cb_ItemsType");
  if (Id == kResSplitLogReportId) a.Option = p.Int("Cb_OperationType");
  a.AdminId = p.Int("frm_admin");
  a.Period = p.Int("frm_period", 9);
  // Bill types, delegate and sum mode keep their defaults on this path. The header passed along is
  // the one for the same id, so columns and SQL stay in step.
  GetResturantLogReport(Id, run.Qry, run.Session, a, OpenWithFill(run, HeaderFill(run, &Header<Id>)));
}

template <int Id>
void Register() {
  RegisterReportUnit(Id, &Do<Id>, &Header<Id>, &Form<Id>);
}

}  // namespace detail_res_log

void GetResturantLogReport(int repid, TQuery& qry, Tu_session& session, const TResLogArgs& args, TReportOpen open) {
  // The script is created here, and Build both fills and runs it before it goes out of scope.
  TReportScript script(qry, std::move(open));
  detail_res_log::Build(repid, session, script, args);
}

void GetResturantDelMatReport(TQuery& qry, Tu_session& session, const TResDelMatArgs& args, TReportOpen open) {
  // Copies the deleted-lines arguments field by field into the shared ones, with some names
  // changing on the way: Waiter becomes GarsonId and From becomes DateFrom. A field added to the
  // source type has no effect until it is copied here. The option field is left at its default, as
  // deleted lines have no combo of their own.
  TResLogArgs a;
  a.Period = args.Period;
  a.DateFrom = args.From;
  a.DateTo = args.To;
  a.CurrencyId = args.Currency;
  a.GarsonId = args.Waiter;
  a.ClientId = args.Client;
  a.BranchId = args.Branch;
  a.UserId = args.User;
  a.FrmBillTid = args.FromBillTid;
  a.ToBillTid = args.ToBillTid;
  a.TbCode = args.TbCode;
  a.DelegateId = args.Delegate;
  a.AdminId = args.Admin;
  a.SumTotal = args.SumTotal;
  a.BillTypes = args.BillTypes;
  GetResturantLogReport(kResDelLineLogReportId, qry, session, a, std::move(open));
}

// Each line creates the run, header and form functions for one id and registers them together. A
// new kind of event also needs its cases in KindLine, Build and MiddleColumns, or it falls into
// their defaults.
void RegisterRestaurantLogReports() {
  using namespace detail_res_log;
  Register<kResPrintLogReportId>();
  Register<kResEditPriceLogReportId>();
  Register<kResSplitLogReportId>();
  Register<kResChangeTableLogReportId>();
  Register<kResMoveLineLogReportId>();
  Register<kResUndoCloseLogReportId>();
  Register<kResDelLineLogReportId>();
  Register<kResAddLineLogReportId>();
  Register<kResEditQntLogReportId>();
}

}  // namespace quenda
