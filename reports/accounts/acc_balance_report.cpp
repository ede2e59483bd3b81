/*
 * Builds the account balance report: its search form, its column header and its two-step SQL.
 * DoAccBalanceReport reads the form's values into TAccBalanceArgs, prepares the header and totals,
 * and passes them to GetAccBalanceReport as the callback that opens the query. The first statement
 * sums the ledger lines per group into accbal_TEMP; the second nets each group, filters on the net
 * balance and joins the names. Form, header and SQL are tied by control names, column names and
 * the grouping keys 1 (account), 2 (cost centre) and 3 (branch), so a change to one must be made
 * in the others.
 */
#include "reports/accounts/acc_balance_report.h"

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "common/sql_text.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/dates/periods.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "reports/accounts/account_pieces.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_acc_balance {

// The three CASE columns that put a line into its period: its index, start and end.
void AddPeriodCases(SqlLines& sql, const TPeriodsArr& periods) {
  // Writes one CASE with a branch per period, both end dates included. The three columns share the
  // same conditions, so a line's index and dates come from the same period; grouping by datindex
  // therefore leaves one Sdate and Edate per group. The index counts from 0, so a line in the
  // second period gets 1. There is no else, so a line outside all periods gets NULL.
  auto column = [&](const char* alias, auto value) {
    sql.Add(",Case ");
    for (size_t i = 0; i < periods.size(); ++i)
      sql.Add("when (acc_moneymoves.mm_Date >= " + SqlDateStr(periods[i].FrmDate) + ")" +
              " and  (acc_moneymoves.mm_Date <=" + SqlDateStr(periods[i].ToDate) + ")" + " then " + value(i));
    sql.Add(std::string("end as ") + alias);
  };
  column("datindex", [](size_t i) { return std::to_string(i); });
  column("Sdate", [&](size_t i) { return SqlDateStr(periods[i].FrmDate); });
  column("Edate", [&](size_t i) { return SqlDateStr(periods[i].ToDate); });
}

void AddWhere(Tu_session& session, SqlLines& sql, const TAccBalanceArgs& a) {
  TBc_AccFunctions& acc = AccFunctions(session);
  // This first condition lets each later one start with "AND", whichever options are set.
  sql.Add("WHERE Bn_ID>0");
  TDc_AccFunctions::AddPostedBnCondition(&sql);
  if (a.Account) {
    // an account whose sub-tree the user may not see selects nothing
    const std::string sons = acc.Get_Accsons(a.Account, false, false);
    sql.Add("AND MM_Acc_ID in " + (sons.empty() ? std::string("(-1)") : "(" + sons + ")"));
  } else {
    AddLeafAccountTypeLines(sql);
  }
  AddMoveDateLevelLines(session, sql, a.From, a.To);
  // Restricts the report to lines entered in that currency; without it, lines of other currencies
  // take part as well, through the converted amount.
  if (a.ReportCurOnly) sql.Add("And acc_moneymoves.Cur_Id= " + std::to_string(a.CurId));
  // Compares the limit with the balances stored on the account, not with this report's sums, and
  // skips accounts whose limit is 0. With acc_alertdirc 1 the sign is turned: a limit of 1000 and
  // a balance of -1200 give 1000 < 1200, so the account is listed.
  if (a.OverLimitOnly)
    sql.Add("and acc_maxval!=0 and ((acc_maxval) < ((acc_madeanBal+acc_daenBal)*if(acc_alertdirc=1,-1,1)))");
  AddBranchConditions(session, sql, "bond_brid", a.Branch);
  acc.AddGeneralAccCondtions(&sql, false, true, "acc_brid", "acc_account");
  if (a.CostCentre) sql.Add("AND MM_CC in " + acc.Get_CCsons(a.CostCentre));
  if (a.CounterAcc) {
    const std::string sons = acc.Get_Accsons(a.CounterAcc, false, false);
    sql.Add("And MM_RAcc_Id in " + (sons.empty() ? std::string("(-1)") : "(" + sons + ")"));
  }
  acc.AddAccResourceFilter(a.BondTypes, a.BillTypes, &sql);
  TDc_AccFunctions::CorrectCurrency(a.CurId, &sql);
}

// The bound on one balance side, compared with the operator the user chose in the form's list
// ("=", "<>", ">", ">=", "<", "<="); a group on the other side always passes. The form offers six
// operators: reading ">" as "at least" and every other one as "at most" would answer "=" or "<>"
// with a range the user did not ask for.
std::string BoundCondition(const std::string& side, const std::string& other, double bound, int op) {
  // An operator that GetOPeration answers with an empty text falls back to ">=". For a debit bound
  // of 100 with ">=", a net debit of 150 passes and 50 fails, while a net credit of 30 passes
  // through the first half. A zero balance lies on neither side, so it is compared too, and 0 >=
  // 100 drops it.
  std::string compare = TBc_Functions::GetOPeration(op);
  if (compare.empty()) compare = ">=";
  return "And ((" + other + ">0) or (" + side + " " + compare + " " + SqlFloatStr(bound) + "))";
}

}  // namespace detail_acc_balance

void GetAccBalanceReport(TQuery& qry, Tu_session& session, const TAccBalanceArgs& args, TReportOpen open) {
  // A working copy, because the period choice below is resolved into From and To, and both the
  // period split and the WHERE clause need the resolved dates.
  TAccBalanceArgs a = args;
  TBc_AccFunctions& acc = AccFunctions(session);
  const double rate = acc.GetCurEqual(a.CurId, Now());
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  TPeriodsArr periods;
  if (a.ByPeriod) {
    const auto unit = a.PeriodUnit == 2 ? RDTYearly : a.PeriodUnit == 1 ? RDTMonthly : RDTDaily;
    GetPeriod(DateOptionsOf(session.Options()), a.From, a.To, periods, unit, a.PeriodCount, false);
  }
  const std::string digits = acc.GetRoundPRiceExtraDigits();
  const std::string value = TDc_AccFunctions::CorrectMMValForCurrency(a.CurId, rate, "MM_Val", true,
                                                                      "currency_bulletin", true);

  // sql refers to the script's own lines, and both statements are written through it, so the order
  // of the calls below is the order of the SQL.
  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  AddMemoryTableHead(sql, "accbal_TEMP");
  sql.Add("SELECT");
  sql.Add(LangName(session, "acc_account.Acc_Name", "acc_account.Acc_ename", "Acc_Name"));
  sql.Add(",acc_account.acc_code");
  // The sign of MM_Val picks the side: zero or more counts as madeen, zero or less as Daen without
  // its sign. Each line is rounded before the sum, so at two digits three lines of 0.004 add up to
  // 0.00, not 0.01.
  sql.Add(",SUM(if((MM_Val >= 0),   round(" + value + " ," + digits + "),0)) AS madeen");
  sql.Add(" ,SUM(if((MM_Val <= 0),abs(   round(" + value + "," + digits + ")),0)) AS Daen");
  sql.Add(",MM_Acc_ID");
  if (a.ByPeriod) detail_acc_balance::AddPeriodCases(sql, periods);
  if (a.ByCostCentre) sql.Add(",MM_CC");
  if (a.ByBranch) sql.Add(",bond_brid");
  sql.Add("FROM Acc_Bonds");
  sql.Add("inner join acc_moneymoves on (MM_Bn_ID = Bn_ID)");
  sql.Add("inner join acc_account on (acc_id=MM_Acc_Id)");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "acc_moneymoves.mm_Date", std::to_string(a.CurId), "Currency_Bulletin");
  detail_acc_balance::AddWhere(session, sql, a);
  // Both lists are filled together so that rows come out in the order of their keys; accounts are
  // grouped by id but sorted by code. With no key chosen there is no "group by", and the whole
  // selection becomes one row.
  std::vector<std::string> groups, order;
  if (a.ByAccount) groups.push_back("MM_Acc_ID"), order.push_back("acc_code");
  if (a.ByPeriod) groups.push_back("datindex"), order.push_back("datindex");
  if (a.ByCostCentre) groups.push_back("MM_CC"), order.push_back("MM_CC");
  if (a.ByBranch) groups.push_back("bond_brid"), order.push_back("bond_brid");
  if (!groups.empty()) sql.Add(KeyList("group by", groups));
  // Closes the bracket left open by the table head.
  sql.Add(");");

  script.ResultHead();
  sql.Add("select");
  sql.Add("madeen");
  sql.Add(",Daen");
  // Without grouping by account, a row mixes many accounts and its name and code would belong to
  // none in particular, so they are left out.
  if (a.ByAccount)
    for (const char* line : {",MM_Acc_ID", ",Acc_Name", ",acc_code"}) sql.Add(line);
  // Nets the two sums onto one side: madeen 500 and Daen 300 give madeenb 200 and Daenb 0, and
  // equal sums give 0 in both.
  sql.Add(",if(madeen>Daen,madeen-Daen,0) as madeenb");
  sql.Add(",if(madeen<Daen,Daen-madeen,0) as Daenb");
  if (a.ByPeriod)
    for (const char* line : {",datindex", ",date(Sdate) as Sdate", ",date(Edate) as Edate"}) sql.Add(line);
  if (a.ByCostCentre) {
    sql.Add(",MM_CC");
    sql.Add(", " + LangName(session, "acc_costcenter.CC_Name", "acc_costcenter.CC_eName", "CC_Name"));
  }
  if (a.ByBranch) {
    sql.Add(",br_id");
    sql.Add(", " + LangName(session, "comp_branchs.br_name", "comp_branchs.br_latinname", "br_name"));
  }
  sql.Add("from accbal_TEMP");
  // Outer joins keep a group whose cost centre or branch has no matching record; its name is then
  // NULL.
  if (a.ByCostCentre) sql.Add("left outer join acc_costcenter on (acc_costcenter.CC_Id=accbal_TEMP.MM_CC)");
  if (a.ByBranch) sql.Add("left outer join comp_branchs on (comp_branchs.br_id=accbal_TEMP.bond_brid)");
  sql.Add("where");
  // A condition that is true for every row, so that each filter below can begin with "And".
  sql.Add("1!=0 ");
  // ">=" lets balanced groups through on either side; whether they are shown is left to ShowZero
  // below. If both flags were set, CreditOnly would win.
  if (a.CreditOnly)
    sql.Add("And (daen - madeen) >=0");
  else if (a.DebitOnly)
    sql.Add("And (madeen - daen ) >=0");
  if (!a.ShowZero) sql.Add("And (madeen - daen )<>0");
  using detail_acc_balance::BoundCondition;
  // A bound of 0 means no bound. Each bound tests its own side and lets the opposite one pass, so
  // a debit and a credit bound can be used together.
  if (a.DebitBound != 0) sql.Add(BoundCondition("(madeen - daen )", "(daen -madeen )", a.DebitBound, a.DebitBoundKind));
  if (a.CreditBound != 0)
    sql.Add(BoundCondition("(daen - madeen )", "(madeen - daen )", a.CreditBound, a.CreditBoundKind));
  if (!order.empty()) sql.Add(KeyList("order by", order));
  script.ResultTail();
  // accbal_TEMP stays until the next run's drop: the run has no clean-up statement.
  script.Run();
}

void GetAccBalanceReportColumnHeader(Tu_session& session, bj::object& header, TJsonHelper& form) {
  const TReportParams p(session, form);
  const IntArray keys = p.Ids("ch_GroupBy");
  // These keys must have the same meaning as in DoAccBalanceReport, or a column would be declared
  // for a grouping that the SQL did not make.
  auto key = [&](int k) { return IntArrayContains(k, keys); };
  const bool byPeriod = p.Bool("ch_GroupByPeriod");
  using F = TColFilter;
  AddRefColumns(header, {"MM_Acc_ID", "MM_CC", "br_id"});
  // The last value of a row is its condition: period dates need the period grouping, names need
  // their key, and the branch name also needs branches to be shown in this session. The four
  // amount columns carry no condition.
  AddReportColumns(header, {
      {"Sdate", 25, 4, true, 5, F::Textbox, byPeriod},
      {"Edate", 26, 4, true, 5, F::Textbox, byPeriod},
      {"Acc_Name", 1338, 1, true, 5, F::Textbox, key(1)},
      {"acc_code", 243, 1, true, 100, F::Textbox, key(1)},
      {"cc_Name", 43, 1, true, 5, F::Checked, key(2)},
      {"br_Name", 61, 1, true, 5, F::Checked, key(3) && ShowBranches(session)},
      {"madeen", 79, 3, true, 100},
      {"Daen", 81, 3, true, 100},
      {"madeenb", 3563, 3, true, 5},
      {"Daenb", 3564, 3, true, 5},
  });
}

// Each control's name is the key under which DoAccBalanceReport reads its value, so renaming one
// here without the other makes the choice fall back to its default.
void GetAccBalanceReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("PageSearchOts", 133);
  f.Frame({.name = "Frame_Acc1", .caption = 1338, .level = 5, .tag = 23});
  f.Frame({.name = "frm_AginstAcc", .caption = 1304, .tag = 23});
  f.Frame({.name = "Frame_Acc3", .caption = 1327, .tag = 163});
  CurrencyFrame(f, 5);
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 20});
  DateRangeGroup(f, "RzPanel_grouprep_accbal3", 10);
  f.Category("TabSheet2", 189);
  f.Combo({.name = "Rb_showacctype", .caption = 5550, .items = TermItems({{23, 0}, {1326, 1}, {1325, 2}})});
  f.Group("RzPanel_grouprep_accbal1", 0, 2);
  f.Combo({.name = "CB_MadCon", .caption = 1328, .items = FillCompareOperatorComboItems()});
  f.Float({.name = "ED_MadVal", .def = 0});
  f.EndGroup();
  f.Group("RzPanel_grouprep_accbal2", 0, 2);
  f.Combo({.name = "CB_DaeCon", .caption = 1329, .items = FillCompareOperatorComboItems()});
  f.Float({.name = "ED_DaeVal", .def = 0});
  f.EndGroup();
  f.Group("RzPanel_grouprep_accbal4", 195, 4);
  // The branch key is offered when the session shows branches; the numbers 1, 2 and 3 are what
  // ch_GroupBy sends back.
  TControlItems keys = ShowBranches(session) ? TermItems({{1338, 1}, {43, 2}, {61, 3}}, 1)
                                             : TermItems({{1338, 1}, {43, 2}}, 1);
  f.MultiCombo({.name = "ch_GroupBy", .caption = 195, .items = std::move(keys), .style = 1});
  f.Check({.name = "ch_GroupByPeriod", .caption = 2549, .def = false});
  f.Group("RzPanel_grouprep_accbal5", 0, 5);
  f.Int({.name = "edtEvery", .caption = 2186, .def = 30});
  f.Combo({.name = "cboEvery", .items = FillPeriodUnitComboItems(session), .selected = "1"});
  f.EndGroup();
  // Closes the outer grouping panel, as the period panel was opened inside it and closed just
  // before.
  f.EndGroup();
  f.Check({.name = "CH_ShowZeroBal", .caption = 1331, .def = false});
  f.Check({.name = "ch_ShowSpecificCur", .caption = 145, .def = false});
  f.Check({.name = "Ch_ShowOverLimitAccs", .caption = 8303, .def = false});
  f.Category("PageSourcesOptions", 141);
  TypeListCombos(f);
}

void DoAccBalanceReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  const IntArray keys = p.Ids("ch_GroupBy");
  TAccBalanceArgs a;
  a.ByAccount = IntArrayContains(1, keys);
  a.From = p.FromDate("DFrom");
  a.To = p.ToDate("DTo");
  a.ByCostCentre = IntArrayContains(2, keys);
  a.ByBranch = IntArrayContains(3, keys);
  a.ByPeriod = p.Bool("ch_GroupByPeriod");
  a.CurId = p.Int("Frm_Currency", 1);
  a.Account = p.Int("Frame_Acc1");
  a.Branch = p.Int("frm_bransh");
  a.CostCentre = p.Int("Frame_Acc3");
  a.Period = p.Int("frm_period", 0);
  a.ReportCurOnly = p.Bool("ch_ShowSpecificCur");
  a.BondTypes = TypeListParam(p, "Frm_bn");
  a.BillTypes = TypeListParam(p, "Frm_Bills");
  // The form sends 0 for both sides, 1 for debit and 2 for credit, so at most one of the two flags
  // is set.
  const int side = p.Int("Rb_showacctype", 0);
  a.CreditOnly = side == 2;
  a.DebitOnly = side == 1;
  a.ShowZero = p.Bool("CH_ShowZeroBal");
  a.DebitBound = p.Float("ED_MadVal");
  a.DebitBoundKind = p.Int("CB_MadCon", 2);
  a.CreditBound = p.Float("ED_DaeVal");
  a.CreditBoundKind = p.Int("CB_DaeCon", 2);
  // Uses the unit numbers that GetAccBalanceReport tests: 2 is yearly, 1 monthly and any other
  // value daily.
  a.PeriodUnit = p.Int("cboEvery", 0);
  a.PeriodCount = p.Int("edtEvery", 0);
  a.CounterAcc = p.Int("frm_AginstAcc");
  a.OverLimitOnly = p.Bool("Ch_ShowOverLimitAccs");

  bj::object header;
  if (run.res) GetAccBalanceReportColumnHeader(run.Session, header, run.Json);
  TReportFill fill(run, std::move(header));
  // The totals below are computed from the sums of these two net columns, not from madeen and
  // Daen, so a group's opposite movements have already cancelled out.
  fill.Sum("Daenb").Sum("madeenb");
  auto debit = [](const TRepTotals& s) { return SumOf(s, "madeenb"); };
  auto credit = [](const TRepTotals& s) { return SumOf(s, "Daenb"); };
  fill.Total("madean", 79, debit).Total("daen", 81, credit);
  // With net debits of 700 and net credits of 450 the total is 250; it turns negative when credits
  // prevail.
  fill.Total("total", 82, [debit, credit](const TRepTotals& s) { return debit(s) - credit(s); });
  // The fill is moved into the callback, so its sums and totals must be complete before this call.
  GetAccBalanceReport(run.Qry, run.Session, a, OpenWithFill(run, std::move(fill)));
}

}  // namespace quenda
