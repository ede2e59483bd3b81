#include "reports/accounts/accs_cross_branches_report.h"

#include <boost/json.hpp>
#include <string>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "reports/accounts/account_pieces.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_cross_branches {

constexpr const char* kDropBalances = "drop temporary table   IF  EXISTS  accbal_TEMP  ;";

// The cross table's own captions for the key columns it carries.
void CaptionKeyFields(TQuery& q) {
  const std::pair<const char*, int> captions[] = {{"br_name", 61}, {"acc_code", 243}, {"acc_name", 1338}};
  for (int i = 0; i < static_cast<int>(q.FieldDefs().size()); ++i)
    for (const auto& [field, term] : captions)
      if (SameText(q.FieldDefs()[static_cast<size_t>(i)].name, field)) q.FieldDef(i).display_label = TermText(term);
}

}  // namespace detail_cross_branches

void GetAccsCrossBranchesReport(TQuery& qry, Tu_session& session, const TAccsCrossBranchesArgs& args,
                                TReportOpen open) {
  using namespace detail_cross_branches;
  TAccsCrossBranchesArgs a = args;
  TBc_AccFunctions& acc = AccFunctions(session);
  const double rate = acc.GetCurEqual(a.CurId, Now());
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  const std::string digits = acc.GetRoundPRiceExtraDigits();
  const std::string value =
      TDc_AccFunctions::CorrectMMValForCurrency(a.CurId, rate, "MM_Val", true, "currency_bulletin", true);

  // The work tables live on this connection until the cross table is open.
  open.RunThreaded = false;
  open.AddResultsToTempTable.clear();
  open.JustFillSql = false;
  SqlLines head;
  const std::string accTable = TDc_AccFunctions::GetAccDomainTblForAccList(head, a.Accounts);
  open.AAfterExecutePro = [accTable, next = std::move(open.AAfterExecutePro)](TQuery& q, const std::string& text) {
    if (!accTable.empty()) q.Connection()->RunCommand("drop temporary table IF  EXISTS  " + accTable + ";");
    q.Connection()->RunCommand(kDropBalances);
    CaptionKeyFields(q);
    if (next) next(q, text);
  };

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  for (size_t i = 0; i < head.Count(); ++i) sql.Add(head[i]);
  AddMemoryTableHead(sql, "accbal_TEMP");
  sql.Add("SELECT");
  sql.Add(LangName(session, "acc_account.Acc_Name", "acc_account.Acc_ename", "Acc_Name"));
  sql.Add(" ,SUM(");
  sql.Add("   round(" + value + "," + digits + ")");
  sql.Add(") AS balance");
  sql.Add(",MM_Acc_ID");
  sql.Add(",br_id");
  sql.Add(", " + LangName(session, "comp_branchs.br_name", "comp_branchs.br_latinname", "br_name"));
  sql.Add(",acc_code,br_code,acc_account.acc_domain");
  sql.Add("FROM Acc_Bonds");
  sql.Add("inner join acc_moneymoves on (MM_Bn_ID = Bn_ID)");
  sql.Add("inner join acc_account on (acc_id=MM_Acc_Id)");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "acc_moneymoves.mm_Date", std::to_string(a.CurId), "Currency_Bulletin");
  sql.Add("inner join comp_branchs on (comp_branchs.br_id=Acc_Bonds.bond_brid)");
  AddAccListJoin(sql, accTable);
  sql.Add("WHERE Bn_ID>0");
  TDc_AccFunctions::AddPostedBnCondition(&sql);
  if (accTable.empty()) AddLeafAccountTypeLines(sql);
  AddMoveDateLevelLines(session, sql, a.From, a.To);
  AddBranchConditions(session, sql, "bond_brid", a.Branch);
  if (a.CostCentre) sql.Add("AND MM_CC in " + acc.Get_CCsons(a.CostCentre));
  if (a.CounterAcc) {
    const std::string sons = acc.Get_Accsons(a.CounterAcc, false, false);
    sql.Add("And MM_RAcc_Id in " + (sons.empty() ? std::string("(-1)") : "(" + sons + ")"));
  }
  if (a.Delegate) sql.Add(" And mm_delid = " + std::to_string(a.Delegate));
  acc.AddAccResourceFilter(a.BondTypes, a.BillTypes, &sql);
  TDc_AccFunctions::CorrectCurrency(a.CurId, &sql);
  sql.Add("group by MM_Acc_ID,br_id");
  if (!a.ShowZero) sql.Add("having balance!=0");
  sql.Add("order by acc_code,br_code");
  sql.Add(");");
  if (a.Level > 0)
    TDc_AccFunctions::ChangeAccountQueryToSpecialLevel(sql, {"br_id", "br_name", "acc_code", "br_code"}, {"balance"},
                                                       {"br_id"}, "accbal_TEMP", "acc_name", "MM_Acc_ID", a.Level,
                                                       false, true, "");
  const std::string caption = SqlQuotedStr(std::string(TrimView(TermText(3037))));
  if (a.AccountsAsRows)
    sql.Add("call acc_pivot_tables('acc_name','mm_acc_id','acc_code','br_name','br_id','br_code','balance','accbal_TEMP',1," +
            caption + ")");
  else
    sql.Add("call acc_pivot_tables('br_name','br_id','br_code','acc_name','mm_acc_id','acc_code','balance','accbal_TEMP',1," +
            caption + ")");
  script.Run();
}

void GetAccsCrossBranchesReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "Frame_Acc1", .caption = 1338, .level = 1, .tag = 23, .multi = true});
  f.Frame({.name = "frm_AginstAcc", .caption = 1304, .tag = 23});
  f.Frame({.name = "Frame_Acc3", .caption = 1327, .tag = 163});
  CurrencyFrame(f, 5);
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 1});
  f.Category("TabSheet2", 280);
  f.MultiFrame({.name = "F_MultiSelect1", .caption = 1338, .tag = 0});
  f.Category("TabSheet_Advanced", 189);
  f.Frame({.name = "frm_del", .caption = 190, .tag = 37});
  f.Check({.name = "CH_ShowZeroBal", .caption = 1331, .def = true});
  f.Category("TabSheet5", 141);
  TypeListCombos(f);
  f.Category("PageOther", 3526);
  f.Group("GroupBox1", 24, 4);
  f.Date({.name = "DFrom", .caption = 25, .level = 10, .def = session.Options().AccFileStartDate});
  f.Date({.name = "DTo", .caption = 26, .level = 10, .def = Now()});
  f.Period("frm_period", 5);
  TControlItems axis;
  axis.push_back({.ItemId = 0, .ItemName = TermText(280) + " / " + TermText(378), .ItemValue = 0});
  axis.push_back({.ItemId = 1, .ItemName = TermText(378) + " / " + TermText(280), .ItemValue = 1});
  f.Combo({.name = "cb_viewMod", .caption = 5550, .items = std::move(axis)});
  f.Group("RzGroupBox1", 0, 6);
  f.Check({.name = "ch_enableAccslevel", .caption = 1365, .def = false});
  f.Int({.name = "Edit_AccsLevel", .def = 1});
  f.EndGroup();
  f.EndGroup();
}

void DoAccsCrossBranchesReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TAccsCrossBranchesArgs a;
  a.Accounts = p.SelectedIds("Frame_Acc1", "F_MultiSelect1");
  a.BillTypes = TypeListParam(p, "Frm_Bills");
  a.BondTypes = TypeListParam(p, "Frm_bn");
  a.From = p.FromDate("DFrom");
  a.To = p.ToDate("DTo");
  a.CurId = p.Int("Frm_Currency");
  a.Branch = p.Int("frm_bransh");
  a.CostCentre = p.Int("Frame_Acc3");
  a.Period = p.Int("frm_period");
  a.CounterAcc = p.Int("frm_AginstAcc");
  a.AccountsAsRows = p.Int("cb_viewMod") != 0;
  a.Level = p.Bool("ch_enableAccslevel") ? StrToIntSafe(p.Text("Edit_AccsLevel", "1"), 0) : 0;
  a.ShowZero = p.Bool("CH_ShowZeroBal", true);
  a.Delegate = p.Int("frm_del");
  // The first column (the first entity's name) is pinned; the last column and the last row are
  // the totals.
  TReportFill fill(run, bj::object());
  fill.ColumnsFromQuery(
      [](int col, const std::string&, int colCount, bj::object& json) {
        bj::value* columns = json.if_contains("columns");
        if (!columns || !columns->is_array() || columns->as_array().empty()) return;
        bj::object& last = columns->as_array().back().as_object();
        if (col == 0) {
          last["pinned"] = true;
          last["width"] = 200;
        }
        if (col + 1 == colCount) last["cellclassname"] = "FONTRED";
      },
      5);
  fill.Style([](int row, int, int rowCount, int, const std::string&, const Variant&, bj::object& json) {
    if (row + 1 != rowCount) return;
    bj::value* data = json.if_contains("DATA");
    if (data && data->is_array() && !data->as_array().empty()) data->as_array().back().as_object()["rowstyle"] = "color:red";
  });
  GetAccsCrossBranchesReport(run.Qry, run.Session, a, OpenWithFill(run, std::move(fill)));
}

}  // namespace quenda
