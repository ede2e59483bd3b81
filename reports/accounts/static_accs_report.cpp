/*
 * Finds dormant accounts by subtraction: a first statement gathers the accounts that did move into
 * the temporary table activeaccs_TEMP, and a second reads acc_account and keeps the rows without a
 * partner there. Both statements take the same account conditions, while the date, cost centre,
 * branch and type filters bear on the first alone. DoStaticAccsReport turns the form values into
 * arguments and passes on a fill that holds the column header. The form builder and that reader
 * are tied together by the control names, so a name has to change in both.
 */
#include "reports/accounts/static_accs_report.h"

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "common/sql_text.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "helpers/accounts/acc_functions.h"
#include "reports/accounts/account_pieces.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

namespace bj = boost::json;

void GetStaticAccsReport(TQuery& qry, Tu_session& session, const TStaticAccsArgs& args, TReportOpen open) {
  TStaticAccsArgs a = args;
  TBc_AccFunctions& acc = AccFunctions(session);
  // The caller's arguments are const, so the period is resolved into the dates of a local copy.
  // This must come before the SQL is written, which reads a.From and a.To directly.
  SessionPeriodToDates(session, a.Period, a.From, a.To);

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  const std::string accTable = TDc_AccFunctions::GetAccDomainTblForAccList(sql, a.Accounts);
  std::vector<std::string> accLists;
  if (a.ClientGroup) accLists.push_back(acc.GetClients(a.ClientGroup, 0, "", true, true));
  const auto accountConditions = [&] {
    AddLeafAccountConditions(sql, accTable, accLists);
    acc.AddGeneralAccCondtions(&sql, false, true, "acc_brid", "acc_account");
  };

  AddMemoryTableHead(sql, "activeaccs_TEMP");
  sql.Add("  Select ");
  sql.Add("    MM_Acc_Id ");
  sql.Add("    From acc_moneymoves ");
  sql.Add("    Inner join acc_account On (acc_moneymoves.MM_Acc_Id = acc_account.Acc_Id) ");
  sql.Add("    Inner join acc_bonds   On (acc_moneymoves.MM_Bn_Id  = acc_bonds.Bn_Id) ");
  accountConditions();
  // A date of 0 adds no condition. With both at 0, one movement on whatever date is enough to take
  // an account off the list.
  if (a.From.Value() > 0) sql.Add("and mm_Date >= " + SqlDateStr(a.From));
  if (a.To.Value() > 0) sql.Add("And mm_Date <= " + SqlDateStr(a.To));
  if (a.CostCentre) sql.Add("AND MM_CC in " + acc.Get_CCsons(a.CostCentre));
  AddBranchConditions(session, sql, "bond_brid", a.Branch);
  acc.AddAccResourceFilter(a.BondTypes, a.BillTypes, &sql);
  // Leaves one row per account. An account with 40 movements would otherwise give 40 equal keys,
  // and adding the primary key below would fail.
  sql.Add("   Group By acc_moneymoves.MM_Acc_Id   ");
  sql.Add(");");
  sql.Add("ALTER TABLE  activeaccs_TEMP");
  sql.Add("  ADD PRIMARY KEY (MM_Acc_Id);");

  script.ResultHead();
  sql.Add(" Select ");
  sql.Add("    acc_account.Acc_Id   ");
  sql.Add("," + LangName(session, "acc_account.Acc_Name", "acc_account.Acc_ename", "Acc_Name"));
  sql.Add("   ,acc_account.Acc_code   ");
  // The balances are the totals stored on the account, so the period decides which accounts appear
  // but not the amounts shown.
  sql.Add("   ,acc_account.acc_madeanBal as acc_madean  ");
  sql.Add("   ,acc_account.acc_daenBal as acc_daen ");
  sql.Add("   ,(acc_account.acc_madeanBal+acc_account.acc_daenBal) as acc_balace");
  // An account without a movement finds no partner in the join and gets 0; account 17 with a
  // movement gets 17 and is dropped by the HAVING, which can use this alias where a WHERE could
  // not.
  sql.Add("   ,ifnull(activeaccs_TEMP.MM_Acc_Id,0) as isactiveacc");
  sql.Add("  From acc_account ");
  sql.Add("  left outer join activeaccs_TEMP on (activeaccs_TEMP.MM_Acc_Id=acc_account.acc_id) ");
  accountConditions();
  // The stored credit carries the opposite sign, so debit 100 and credit -100 add up to 0.
  // HideBalanced drops that account, while HideEmpty keeps it because neither side is zero.
  if (a.HideBalanced) sql.Add("  AND ((acc_account.acc_madeanBal+acc_account.acc_daenBal) <> 0 ) ");
  if (a.HideEmpty) sql.Add("  AND ( (acc_account.acc_madeanBal<>0) or (acc_account.acc_daenBal<>0) ) ");
  sql.Add("having isactiveacc=0");
  sql.Add("   Order by Acc_code   ");
  script.ResultTail();
  script.DropAfter("activeaccs_TEMP");
  if (!accTable.empty()) script.DropAfter(accTable);
  script.Run();
}

void GetStaticAccsReportColumnHeader(bj::object& header) {
  using F = TColFilter;
  AddRefColumns(header, {"Acc_ID"});
  // The field names repeat the aliases of the select, including the spelling acc_balace, so the
  // two have to change together.
  AddReportColumns(header, {
      {"Acc_Name", 1338, 1, true, 5, F::None},
      {"acc_code", 243, 1, true, 100},
      {"acc_madean", 79, 3, true, 5, F::None},
      {"acc_daen", 81, 3, true, 5, F::None},
      {"acc_balace", 82, 3, true, 5, F::None},
  });
}

void GetStaticAccsReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "Frame_Acc1", .caption = 1338, .level = 5, .tag = 23, .multi = true});
  f.Frame({.name = "Frm_Cc", .caption = 1327, .tag = 163});
  CurrencyFrame(f, 5);
  f.Frame({.name = "Fram_ClientGroup", .caption = 136, .tag = 33});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 20});
  f.Category("TabSheet3", 280);
  f.MultiFrame({.name = "F_MSAccs", .caption = 1338, .tag = 0});
  f.Category("TabSheet4", 189);
  f.Check({.name = "Ch_HideBalancedAccs", .caption = 4911, .def = false});
  f.Check({.name = "Ch_HideEmptyAccs", .caption = 4912, .def = false});
  f.Category("PageSourcesOptions", 141);
  TypeListCombos(f);
  f.Category("PageOther", 3526);
  DateRangeGroup(f, "GroupBox1", 10);
}

void DoStaticAccsReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TStaticAccsArgs a;
  a.BillTypes = TypeListParam(p, "Frm_Bills");
  a.BondTypes = TypeListParam(p, "Frm_bn");
  a.Accounts = p.SelectedIds("Frame_Acc1", "F_MSAccs");
  a.From = p.FromDate("DFrom");
  a.To = p.ToDate("DTo");
  a.Period = p.Int("frm_period", 0);
  a.CostCentre = p.Int("Frm_Cc");
  a.ClientGroup = p.Int("Fram_ClientGroup");
  a.Branch = p.Int("frm_bransh");
  a.HideBalanced = p.Bool("Ch_HideBalancedAccs");
  a.HideEmpty = p.Bool("Ch_HideEmptyAccs");
  a.CurId = p.Int("Frm_Currency", 0);
  bj::object header;
  if (run.res) GetStaticAccsReportColumnHeader(header);
  GetStaticAccsReport(run.Qry, run.Session, a, OpenWithFill(run, TReportFill(run, std::move(header))));
}

}  // namespace quenda
