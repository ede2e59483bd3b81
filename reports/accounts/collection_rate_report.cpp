/*
 * Sums the movements of each account into a work table and derives the percentage from the
 * finished sums. The handler turns the form into arguments, the report function settles period and
 * accounts on its own copy, and the where helper narrows the movements. A second select then
 * filters by the sign of the balance and adds the percent. Both steps are written into one script,
 * which drops the work tables at the end.
 */
#include "reports/accounts/collection_rate_report.h"

#include <boost/json.hpp>
#include <string>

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
#include "session/base/user.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_collection_rate {

// Works on single movements, so its conditions decide what enters the sums; the balance kinds are
// applied later to the totals. A zero id or date adds no condition, and bn_id>0 gives the optional
// parts a clause to extend.
void AddWhere(Tu_session& session, SqlLines& sql, const TCollectionRateArgs& a) {
  TBc_AccFunctions& acc = AccFunctions(session);
  sql.Add("where bn_id>0");
  if (a.From.Value() > 0) sql.Add("and mm_Date >= " + SqlDateStr(a.From));
  if (a.To.Value() > 0) sql.Add("And mm_Date <= " + SqlDateStr(a.To));
  if (a.CostCentre) sql.Add("AND MM_CC in " + acc.Get_CCsons(a.CostCentre));
  if (a.ClientGroup) sql.Add(" and ( acc_account.Acc_Id in " + acc.GetClients(a.ClientGroup, 0, "", true, true) + ")");
  const std::string level = std::to_string(session.user().per_level);
  // Movement and voucher carry levels of their own, and the user must reach both.
  sql.Add("And acc_moneymoves.per_level<= " + level);
  sql.Add("And Acc_Bonds.per_level<= " + level);
  sql.Add("and acc_account.acc_sons = 0 ");
  sql.Add("and acc_account.acc_type != 1");
  AddBranchConditions(session, sql, "bond_brid", a.Branch);
  TDc_AccFunctions::CorrectCurrency(a.CurId, &sql);
  acc.AddGeneralAccCondtions(&sql, false, true, "acc_brid", "acc_account");
  acc.AddAccResourceFilter(a.BondTypes, a.BillTypes, &sql);
}

}  // namespace detail_collection_rate

void GetAccCollectionRateReport(TQuery& qry, Tu_session& session, const TCollectionRateArgs& args, TReportOpen open) {
  // A copy, because the period may replace the dates and the extra account joins the list. Both
  // must be settled before the account table and the where clause are written.
  TCollectionRateArgs a = args;
  TBc_AccFunctions& acc = AccFunctions(session);
  const double rate = acc.GetCurEqual(a.CurId, Now());
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  if (a.ExtraAccount) a.Accounts.push_back(a.ExtraAccount);
  const std::string R = acc.GetRoundPRiceExtraDigits();
  // The converted value of one movement. It is rounded before summing, so debit, credit and
  // balance are built from the same rounded figures.
  const std::string V =
      TDc_AccFunctions::CorrectMMValForCurrency(a.CurId, rate, "MM_Val", true, "currency_bulletin", true);

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  const std::string accTable = TDc_AccFunctions::GetAccDomainTblForAccList(sql, a.Accounts);
  AddMemoryTableHead(sql, "collectionaccrate_TEMP");
  sql.Add("  Select ");
  sql.Add("    acc_account.Acc_ID ");
  sql.Add("," + LangName(session, "acc_account.Acc_Name", "acc_account.Acc_ename", "Acc_Name"));
  sql.Add("   ,acc_account.acc_code ");
  // The sign picks the column, and the credit is stored without its sign: movements of 1000, 500
  // and -600 give acc_madean 1500, acc_daen 600 and acc_balace 900.
  sql.Add("   ,SUM(if((MM_Val >= 0),");
  sql.Add("                 round(" + V + "," + R + ")");
  sql.Add("       ,0)) AS acc_madean");
  sql.Add("   ,SUM(if((MM_Val <= 0),abs(");
  sql.Add("           round(" + V + " ," + R + ")");
  sql.Add("),0)) AS acc_daen");
  sql.Add("   ,SUM(round(" + V + " ," + R + ")) AS acc_balace");
  sql.Add("    From acc_moneymoves ");
  sql.Add("    Inner join acc_account On (acc_moneymoves.MM_Acc_Id = acc_account.Acc_Id) ");
  sql.Add("    Inner join acc_bonds   On (acc_moneymoves.MM_Bn_Id  = acc_bonds.Bn_Id) ");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "acc_moneymoves.mm_Date", std::to_string(a.CurId), "Currency_Bulletin");
  AddAccListJoin(sql, accTable);
  detail_collection_rate::AddWhere(session, sql, a);
  sql.Add("   Group By acc_moneymoves.MM_Acc_Id   ");
  sql.Add(");");

  script.ResultHead();
  sql.Add("select collectionaccrate_TEMP.*");
  // The first two cases keep a zero debit away from the division. Otherwise 600 against 1500 gives
  // 60000/1500=40, and a credit above the debit gives more than 100.
  sql.Add(",case");
  sql.Add("when (acc_madean=0) and (acc_daen=0) then 0");
  sql.Add("when (acc_madean=0) and (acc_daen<>0) then 100");
  sql.Add("else round((acc_daen*100)/acc_madean,3)");
  sql.Add("end as acc_CollectPercent");
  sql.Add(" from collectionaccrate_TEMP");
  sql.Add(" where acc_id>0");
  // The balance kinds keep their labels: an unchecked credit item (0) drops the credit balances
  // (below 0), an unchecked debit item (1) the debit balances, as in the account statistics. Tied
  // the other way round, unchecking "credit balances" would drop the debit ones.
  if (!a.Credit) sql.Add("and  ( acc_balace>= 0 )");
  // The conditions combine: with just Credit ticked, <=0 and <>0 remain and leave the negative
  // balances. With none of the three ticked no row passes.
  if (!a.Debit) sql.Add("and  ( acc_balace<= 0  )");
  if (!a.Zero) sql.Add("and ( acc_balace <> 0   )");
  sql.Add("   Order by Acc_code   ");
  script.ResultTail();
  script.DropAfter("collectionaccrate_TEMP");
  if (!accTable.empty()) script.DropAfter(accTable);
  script.Run();
}

void GetAccCollectionRateReportColumnHeader(bj::object& header) {
  AddRefColumns(header, {"Acc_ID"});
  AddReportColumns(header, {
      {"Acc_Name", 1338, 1, true, 5},
      {"acc_code", 243, 1, true, 100},
      {"acc_madean", 79, 3, true, 30},
      {"acc_daen", 81, 3, true, 30},
      {"acc_balace", 82, 3, true, 5},
      {"acc_CollectPercent", 549, 3, true, 5},
  });
}

void GetAccCollectionRateReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "Frame_Acc1", .caption = 1338, .level = 1, .tag = 23, .multi = true});
  f.Frame({.name = "Frm_Cc", .caption = 1327, .tag = 163});
  CurrencyFrame(f, 1);
  f.Frame({.name = "Fram_ClientGroup", .caption = 136, .tag = 33});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 1});
  f.Category("TabSheet3", 280);
  f.MultiFrame({.name = "F_MSAccs", .caption = 1338, .level = 1, .tag = 0});
  f.Category("TabSheet2", 189);
  BalanceKindsCombo(f);
  f.Category("TabSheet5", 141);
  TypeListCombos(f);
  f.Category("PageOther", 3526);
  DateRangeGroup(f, "GroupBox1", 2);
}

void DoAccCollectionRateReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TCollectionRateArgs a;
  a.Accounts = p.SelectedIds("Frame_Acc1", "F_MSAccs");
  a.BillTypes = TypeListParam(p, "Frm_Bills");
  a.BondTypes = TypeListParam(p, "Frm_bn");
  a.From = p.FromDate("DFrom");
  a.To = p.ToDate("DTo");
  a.Period = p.Int("frm_period", 0);
  a.CostCentre = p.Int("Frm_Cc");
  a.ClientGroup = p.Int("Fram_ClientGroup");
  a.Branch = p.Int("frm_bransh");
  // The helper takes credit before debit, the reverse of their declaration in the arguments.
  // Swapped flags would still compile and would exchange the two filters.
  BalanceKindsParam(p, a.Credit, a.Debit, a.Zero);
  a.CurId = p.Int("Frm_Currency", 0);
  bj::object header;
  // Columns are declared when there is a result object to receive them; otherwise the header stays
  // empty.
  if (run.res) GetAccCollectionRateReportColumnHeader(header);
  GetAccCollectionRateReport(run.Qry, run.Session, a, OpenWithFill(run, TReportFill(run, std::move(header))));
}

}  // namespace quenda
