// Reports 783 to 787: the point-of-sale activity log, one report per kind of audited till
// operation (edited prices and quantities, deleted lines, returned bills, used supervisor
// permissions), in the order the rows were written. The members share one statement; what each
// changes is told at its switch.
#include <boost/json.hpp>
#include <string>

#include "common/sql_text.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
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

namespace detail_pos_log {

// Five reports share one path: Register ties a report id to its Form, Header and Do, Do reads the
// parameters into this struct, and Build writes and runs the statement. The id is a template
// argument in the first three and a plain argument in Build, where it selects columns, joins and
// conditions. Form's control names are the ones Do reads, and the names Build selects are the ones
// Header lists, so a change to one side needs the same change on the other. The column pml_matid
// changes its meaning with the kind of report, which is why its joins depend on the id.
struct PosLogArgs {
  TDateTime From, To;
  int Period = 9;
  int Currency = 1, Client = 0, Branch = 0, User = 0, FrmBillTid = 0, ToBillTid = 0, Pos = 0, Admin = 0;
  int RetType = 0;  // returns: 1 without a replacement bill, 2 with one
};

// The permission codes of the supervisor log and the terms that caption them.
constexpr std::pair<int, int> kPermissionTerms[] = {
    {808, 1108}, {809, 1109}, {811, 1111}, {812, 1112}, {813, 1113}, {814, 1114}, {815, 1115}, {816, 1116},
    {817, 1117}, {818, 1118}, {819, 382},  {820, 1107}, {821, 1106}, {822, 1105}, {823, 1103}, {824, 1104},
    {825, 15},   {826, 1120}, {827, 1119}, {828, 1121}, {829, 1122}, {830, 1123}, {831, 1124}, {832, 1125},
    {833, 1126}, {834, 1127}, {835, 390},  {836, 8134}, {837, 436},  {838, 1529}, {841, 1110}};

// Turns a report id into the pml_recordtype stored in the log: the edited-price report gives 2, an
// id one higher gives 3, and so on. The report ids must therefore keep the same order as the
// record types.
int Kind(int repid) { return repid - kPosEditPriceLogReportId + 2; }

// True for edited prices, edited quantities and deleted lines, and it relies on their ids coming
// first. It governs the material as well as the client, since only in these kinds is pml_matid
// joined to material. In the returns report it holds the source bill's id, and in the permissions
// report a permission code.
bool HasClient(int repid) { return repid <= kPosDelLineLogReportId; }

void Build(int repid, Tu_session& session, TReportScript& script, PosLogArgs a) {
  // The dates must be settled first, as the conditions at the end of the statement read them.
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  SqlLines& sql = script.SQL();
  const TBc_StorFunctions& stor = StorFunctions(session);
  const std::string B = stor.GetPOsBilltblName(true);
  const double rate = pos_log::RateNow(session, a.Currency);
  // Wraps an SQL expression, not a computed value, so the conversion is done by the database for
  // each row, with the one rate read above.
  const auto conv = [&](const std::string& v) { return pos_log::InCurrencyOrBasic(v, B, a.Currency, rate); };
  const bool returns = repid == kPosReturnBillLogReportId;

  script.ResultHead();
  sql.Add("SELECT ");
  sql.Add(B + ".Bill_ID");
  if (returns) {
    // The returns report handles three bills in a row: the logged one, sbill as the source and
    // tbill as the replacement. The aliases are defined by the joins further down.
    sql.Add(",sbill.bill_id as sbill_id");
    sql.Add(",tbill.bill_id as tbill_id");
    sql.Add("," + LangName(session, "bill_type.BType_Name", "bill_type.BType_EName", "btype_name"));
    // Type name and number are joined into one text, such as Sales:57 for number 57 of a type
    // called Sales.
    sql.Add(",concat(" + LangExpr(session, "Sbill_type.BType_Name", "Sbill_type.BType_EName") +
            ",':',sbill.bill_tid) as SourceBill_tid");
    sql.Add(",concat(" + LangExpr(session, "tbill_type.BType_Name", "tbill_type.BType_EName") +
            ",':',tbill.bill_tid) as ReplaceBill_tid");
  } else {
    sql.Add("," + LangName(session, "BType_Name", "BType_EName", "btype_name"));
    if (HasClient(repid)) sql.Add("," + LangName(session, "Client_Name", "Client_EName", "Client_Name"));
  }
  sql.Add("," + LangName(session, "POS_Name", "POS_EName", "POS_Name"));
  if (HasClient(repid)) sql.Add("," + LangName(session, "Material_aname", "Material_ename", "mat_name"));
  sql.Add("," + B + ".bill_tid");
  switch (repid) {
    case kPosEditPriceLogReportId:
      sql.Add(",pml_oldval as oldprice");
      sql.Add(",pml_newval as newprice");
      break;
    case kPosEditQntLogReportId:
      // Quantities are no money: they stay as logged whatever the bill's currency.
      sql.Add(",pml_oldval as oldQnt");
      sql.Add(",pml_newval as newQnt");
      break;
    case kPosDelLineLogReportId:
      sql.Add(",pml_Qnt as Qnt");
      sql.Add(",pml_giftqnt as Gift");
      break;
    case kPosReturnBillLogReportId:
      // Every total tests the level of the logged bill's type.
      for (const auto& [table, alias] : {std::pair{B, "total"}, {"sbill", "SourceBill_total"}, {"tbill", "ReplaceBill_total"}})
        sql.Add(" ,  " + pos_log::BillTotal(session, table) + " as " + alias);
      break;
    case kPosPermsLogReportId:
      // Here pml_matid is a permission code, and the CASE turns it into its caption. A code in no
      // branch gives a null note, so a new permission needs an entry in kPermissionTerms.
      sql.Add("   , case pml_matid");
      for (const auto& [code, term] : kPermissionTerms)
        sql.Add("   when " + std::to_string(code) + " then " + SqlQuotedStr(TermText(term)));
      // Code 883 stands outside the table because its caption is made of two terms, while a table
      // entry holds only one.
      sql.Add("   when 883 then " + SqlQuotedStr(TermText(1110) + "-" + TermText(8346)));
      sql.Add("   end as note");
      break;
  }
  sql.Add(",pml_datetime");
  sql.Add(",pml_pcname as pcname");
  pos_log::AddUserNames(sql);
  if (repid == kPosDelLineLogReportId) {
    sql.Add("," + conv("pml_oldval") + " as sprice");
    // The product is converted as a whole: 3 pieces at 2.5 go into the conversion as 7.5.
    sql.Add(",(" + conv("pml_oldval*pml_Qnt") + ") as total");
  }
  if (returns) sql.Add(pos_log::BranchNameOrNone(session, "Sourcebr_name"));

  // The branch, level and bill-type conditions continue the outer joins' conditions: they empty
  // the bill's columns of a log row, they never remove the row.
  sql.Add(" FROM  pos_activitylog");
  // The inner join drops a log row whose till no longer exists, while the outer joins below keep
  // rows whose partner is missing.
  sql.Add(" inner JOIN pos ON (pos.id = pos_activitylog.pml_posid) ");
  // The conditions added next start with "and" and belong to this ON clause. They must stay ahead
  // of the bill_type join, or they would attach to that one.
  sql.Add("left outer join " + B + " on (" + B + ".bill_uuid=pos_activitylog.pml_bill_uuid)");
  TBC_branch* branch = session.Branch();
  if (branch && a.Branch != 0) branch->addbranchSonsoSql(a.Branch, "bill_brid", &sql, &session.Connection(), "and");
  stor.AddBillGeneralConDtions(&sql, true, B, false);
  // This applies whether or not a branch was chosen, in addition to the condition for the chosen
  // branch. Without a branch object both are skipped.
  if (branch) branch->addbranchConditionToSql("bill_brid", &sql, "", "and");
  sql.Add("left outer JOIN bill_type ON (" + B + ".Bill_Type_ID = bill_type.BType_ID) ");
  Functions(session).AddBranshBill(&sql, "bill_type.BType_ID", true, false);
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, B + ".Movement_Date", std::to_string(a.Currency), "Currency_Bulletin");
  if (returns) {
    // The source bill is found by id, but the replacement by uuid. Both read the same table as the
    // logged bill, so they need aliases of their own.
    sql.Add("left outer join " + B + " sbill on (sbill.bill_id=pos_activitylog.pml_matid)");
    sql.Add("left outer JOIN bill_type Sbill_type ON (sbill.Bill_Type_ID = Sbill_type.BType_ID) ");
    sql.Add("left outer join " + B + " tbill on (tbill.bill_uuid=pos_activitylog.pml_bill2_uuid)");
    sql.Add("left outer JOIN bill_type tbill_type ON (tbill.Bill_Type_ID = tbill_type.BType_ID) ");
  }
  sql.Add(" left outer join currency on (currency.cur_id=" + B + ".cur_id)");
  if (HasClient(repid)) sql.Add("LEFT OUTER JOIN client ON (" + B + ".Client_ID = client.Client_ID) ");
  sql.Add(" left outer join user_permissions on user_permissions.User_Permissions_ID=pml_userid");
  // The branch shown is that of the source bill, not of the logged one.
  if (returns) sql.Add("left outer join  comp_branchs on (sbill.bill_brid=comp_branchs.br_id)");
  // The user table is joined a second time under another name, so one row can give both the user
  // and the supervisor.
  sql.Add(" left outer join user_permissions user_permissions2 on user_permissions2.User_Permissions_ID=pml_adminid");
  if (HasClient(repid)) sql.Add(" left outer join material on material.Material_id=pml_matid");

  // This condition is present for every report, so the optional ones below can start with "And".
  sql.Add("where pml_recordtype=" + std::to_string(Kind(repid)));
  // Unlike the conditions in the joins, this one and the two bill number bounds stand in the WHERE
  // clause. They do remove rows, including log rows whose bill columns are null.
  if (HasClient(repid) && a.Client != 0) sql.Add(" And (" + B + ".Client_ID = " + std::to_string(a.Client) + ") ");
  if (a.FrmBillTid > 0) sql.Add(" And  " + B + ".bill_tid >= " + std::to_string(a.FrmBillTid));
  if (a.ToBillTid > 0) sql.Add(" And  " + B + ".bill_tid <= " + std::to_string(a.ToBillTid));
  if (a.Pos != 0) sql.Add(" And  pml_posid = " + std::to_string(a.Pos));
  // The day of the log entry counts here, not the date of the bill. Both bounds include their
  // whole day.
  if (a.From.Value() > 0) sql.Add("And (date(pml_datetime) >= " + SqlDateStr(a.From) + ")  ");
  if (a.To.Value() > 0) sql.Add("And (date(pml_datetime) <= " + SqlDateStr(a.To) + ")  ");
  if (a.User != 0) sql.Add("  AND(pml_userid = " + std::to_string(a.User) + ")");
  if (a.Admin != 0) sql.Add("  AND(pml_adminid = " + std::to_string(a.Admin) + ")");
  // RetType 0 adds neither condition and so keeps both sorts of return.
  if (returns && a.RetType == 1) sql.Add("  AND(pml_bill2_uuid = '' )");
  if (returns && a.RetType == 2) sql.Add("  AND(pml_bill2_uuid != '' )");
  sql.Add("order by pal_id");
  script.ResultTail();
  script.Run();
}

// The id is a template argument so that each report gets a function of its own with the plain
// signature that registration takes.
template <int Id>
void Form(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  if (HasClient(Id)) f.Frame({.name = "F_Client", .caption = 134, .tag = 9, .defaultId = 0});
  f.Frame({.name = "frm_pos", .caption = 2154, .level = 5, .tag = 41, .defaultId = 0});
  TStockFilterForm::Currency(f, 135, 20);
  f.Frame({.name = "frm_users", .caption = 60, .tag = 73, .defaultId = 0});
  f.Frame({.name = "frm_admin", .caption = 1295, .tag = 73, .defaultId = 0});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 20});
  // The values 0, 1 and 2 are the ones the RetType conditions in Build test.
  if (Id == kPosReturnBillLogReportId)
    f.Combo({.name = "Cb_RetType", .caption = 251, .level = 10, .items = TermItems({{23, 0}, {2146, 1}, {2148, 2}}, 0)});
  // The range starts by default at the start date of the accounting file and ends now, so an
  // unchanged form covers the whole file.
  pos_log::DateGroup(f, session.Options().AccFileStartDate.Value(), Now().Value(), 10);
  f.Category("TabOtherOptions", 143);
  pos_log::BillTidGroup(f, 100);
}

template <int Id>
void Header(Tu_session& session, bj::object& dest, TJsonHelper&) {
  constexpr auto kChecked = TColFilter::Checked;
  constexpr int S = 1, F = 3;
  // These four columns end every report of the group; they are added after the branch on the kind.
  const TReportColumn tail[] = {{"pml_datetime", 6851, S, true, 5},
                                {"User", 60, S, true, Id == kPosEditPriceLogReportId ? 5 : 100, kChecked},
                                {"admin", 1295, S, true, 100, kChecked},
                                {"pcname", 2418, S, true, 100, kChecked}};
  if (Id == kPosReturnBillLogReportId) {
    constexpr auto kUntyped = TColFilter::Untyped;
    // The source branch column is made to depend on whether the session shows branches.
    const bool branches = ShowBranches(session);
    const std::string source = TermText(3140), replaced = TermText(2148);
    AddRefColumns(dest, {"bill_id", "sbill_id", "tbill_id"});
    AddReportColumns(dest, {{"pos_name", 2154, S, true, 5}, {"bill_tid", 176, S, true, 5}, {"btype_name", 178, S}});
    AddReportColumn(dest, {"total", 3037, F, false, 100, kUntyped});
    AddReportColumn(dest, {"SourceBill_tid", 3140, S});
    // This caption is put together from two terms, so the column passes 0 as its term and the text
    // separately.
    AddReportColumn(dest, {"SourceBill_total", 0, F, false, 100, kUntyped}, source + "-" + TermText(3037));
    AddReportColumn(dest, {"Sourcebr_name", 0, S, false, 100, kUntyped, branches}, source + "-" + TermText(61));
    AddReportColumn(dest, {"ReplaceBill_tid", 2148, S});
    AddReportColumn(dest, {"ReplaceBill_total", 0, F, false, 100, kUntyped}, replaced + "-" + TermText(3037));
  } else {
    AddRefColumns(dest, {"bill_id"});
    AddReportColumn(dest, {"pos_name", 2154, S, true, 5});
    AddReportColumn(dest, {"bill_tid", 176, S, true, Id == kPosPermsLogReportId ? 10 : 20});
    AddReportColumn(dest, {"btype_name", 178, S});
    if (HasClient(Id)) {
      AddReportColumn(dest, {"Client_Name", 134, S, false});
      AddReportColumn(dest, {"mat_name", 52, S, true, Id == kPosDelLineLogReportId ? 5 : 100});
    }
    switch (Id) {
      case kPosEditPriceLogReportId:
        AddReportColumns(dest, {{"oldprice", 8224, S, true, 5}, {"newprice", 8225, S, true, 5}});
        break;
      case kPosEditQntLogReportId:
        AddReportColumns(dest, {{"oldQnt", 8226, F, true, 5}, {"newQnt", 8227, F, true, 5}});
        break;
      case kPosDelLineLogReportId:
        AddReportColumns(dest, {{"Qnt", 128, S, true, 5},
                                {"Gift", 3004, S, false},
                                {"sprice", 2782, F},
                                {"total", 3037, F}});
        break;
      // The returns report is handled above and the other three have their own cases, so only the
      // permissions report arrives here.
      default: AddReportColumn(dest, {"note", 105, S, true, 5});
    }
  }
  for (const TReportColumn& c : tail) AddReportColumn(dest, c);
}

template <int Id>
void Do(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  PosLogArgs a;
  a.From = p.FromDate("DTP_From");
  a.To = p.ToDate("DTP_To");
  a.Currency = p.Int("Frm_Currency", 1);
  // In the reports without a client the field keeps its 0, in line with the form, which offers no
  // client there.
  if (HasClient(Id)) a.Client = p.Int("F_Client");
  a.Branch = p.Int("frm_bransh");
  a.User = p.Int("frm_users");
  a.FrmBillTid = pos_log::WholeNumber(p, "edt_FrmBillTid");
  a.ToBillTid = pos_log::WholeNumber(p, "edt_ToBillTid");
  a.Pos = p.Int("frm_pos");
  a.Admin = p.Int("frm_admin");
  if (Id == kPosReturnBillLogReportId) a.RetType = p.Int("Cb_RetType");
  a.Period = p.Int("frm_period", 9);
  // The script is given its header and fill before Build runs, because Build ends by running the
  // statement.
  TReportScript script(run.Qry, OpenWithFill(run, HeaderFill(run, &Header<Id>)));
  Build(Id, run.Session, script, a);
}

template <int Id>
void Register() {
  // Binds the three functions made for this id. A new kind also needs its case in Build and in
  // Header, and an id that fits Kind and HasClient.
  RegisterReportUnit(Id, &Do<Id>, &Header<Id>, &Form<Id>);
}

}  // namespace detail_pos_log

void RegisterPosActivityLogReports() {
  using namespace detail_pos_log;
  Register<kPosEditPriceLogReportId>();
  Register<kPosEditQntLogReportId>();
  Register<kPosDelLineLogReportId>();
  Register<kPosReturnBillLogReportId>();
  Register<kPosPermsLogReportId>();
}

}  // namespace quenda
