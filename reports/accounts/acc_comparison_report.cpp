/*
 * Turns the form's parameters into a generated SQL script and passes its rows to a fill for
 * output. The query and the column header both take their date columns from
 * GetAccComparisonPeriods, so their field names agree as long as both read the parameters alike.
 * Each date column becomes a conditional sum over the posted moves, grouped by account. In level
 * mode this first pass is stored and opened early, and a second pass regroups its accounts under
 * their ancestors. Outside balance mode the result is stored once more and read as separate debit,
 * credit and balance rows.
 */
#include "reports/accounts/acc_comparison_report.h"

#include <boost/json.hpp>
#include <string>

#include "common/sql_text.h"
#include "core/db/field.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/dates/periods.h"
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

namespace detail_acc_comparison {

// One column summing V over the moves of the entry's range that pass `cond` (may be empty).
void AddSumColumn(SqlLines& sql, const TAccAgeDtSample& e, const std::string& cond, const std::string& V,
                  const std::string& alias) {
  // A move outside the range adds 0 instead of being filtered out, so one scan of the moves fills
  // all the columns. Without a from date there is no lower bound here, and the column reaches back
  // to the oldest move that the Where lets through.
  sql.Add("  ,Sum( if (( ");
  if (e.fromDate.Value() != 0) sql.Add("    (acc_moneymoves.mm_Date >= " + SqlDateStr(e.fromDate) + ") and  ");
  // The upper date bound follows cond directly, so a non-empty cond must end with its own "and".
  sql.Add("      " + cond + "(acc_moneymoves.mm_Date <= " + SqlDateStr(e.toDate) + "))");
  sql.Add("              , " + V);
  sql.Add("              , 0 ");
  sql.Add("            )  ");
  sql.Add("      ) as " + alias);
}

// Ends the first pass: it opens the Where and closes with the Group By, so every join must already
// be in the SQL when it is called.
void AddWhere(Tu_session& session, SqlLines& sql, const TAccComparisonArgs& a) {
  TBc_AccFunctions& acc = AccFunctions(session);
  sql.Add("  Where acc_account.acc_id>0");
  // With Prevbal shown the older moves must stay in, since that column and the total are summed
  // from them. Without it they are cut here, and the total covers the moves from the start date
  // on.
  if (!a.ShowPrevBal) sql.Add("and acc_moneymoves.mm_Date >= " + SqlDateStr(a.From));
  const std::string level = std::to_string(session.user().per_level);
  sql.Add("And acc_moneymoves.per_level<= " + level);
  sql.Add("And Acc_Bonds.per_level<= " + level);
  acc.AddGeneralAccCondtions(&sql, false, true, "acc_brid", "acc_account");
  if (a.CostCentre) sql.Add("AND MM_CC in " + acc.Get_CCsons(a.CostCentre));
  TDc_AccFunctions::AddPostedBnCondition(&sql);
  if (a.ClientGroup) sql.Add(" and ( acc_account.Acc_Id in " + acc.GetClients(a.ClientGroup, 0, "", true, true) + ")");
  acc.AddAccResourceFilter(a.BondTypes, a.BillTypes, &sql);
  TDc_AccFunctions::CorrectCurrency(a.CurId, &sql);
  AddBranchConditions(session, sql, "bond_brid", a.Branch);
  sql.Add(" Group By acc_account.acc_id ");
}

// The ancestor at the chosen level of every account the first pass found, as "(ancestor,account)".
std::string LevelPairs(Tu_session& session, TQuery& qry, int level) {
  // Expects the query to be open with the account id as its first field. Accounts 12 and 15 under
  // ancestor 3 give "(3,12),(3,15)"; no rows give an empty string, which the caller has to test
  // before writing an insert.
  TBc_AccFunctions& acc = AccFunctions(session);
  std::string values;
  for (qry.First(); !qry.Eof(); qry.Next()) {
    const int id = qry.Fields(0).AsInteger();
    int own = 0;
    const int ancestor = acc.GetSpecificLevelOFAccSon(id, level, own);
    values += (values.empty() ? "" : ",") + ("(" + std::to_string(ancestor) + "," + std::to_string(id) + ")");
  }
  return values;
}

}  // namespace detail_acc_comparison

// Used for the select list and for the header alike: a change to a name or to the order here
// reaches both.
TAccAgeDtSampleArr GetAccComparisonPeriods(Tu_session& session, int kind, TDateTime from, TDateTime to, int length,
                                           bool showPrevBal, int colOrder) {
  TPeriodsArr periods;
  // Any kind other than 0 and 2 counts as months.
  const auto type = kind == 0 ? RDTDaily : kind == 2 ? RDTYearly : RDTMonthly;
  GetPeriod(DateOptionsOf(session.Options()), from, to, periods, type, length, colOrder == 1);
  TAccAgeDtSampleArr list;
  // No from date is set and the end is the day before the range: a start of 10 March sums
  // everything up to 9 March. INdex -1 tells the two fixed columns from the numbered periods.
  if (showPrevBal)
    list.push_back({.ColCaption = TermText(1305), .toDate = from.DateOnly().AddDays(-1), .FldName = "Prevbal",
                    .INdex = -1});
  for (size_t i = 0; i < periods.size(); ++i)
    list.push_back({.ColCaption = periods[i].Cap, .fromDate = periods[i].FrmDate, .toDate = periods[i].ToDate,
                    .FldName = "AccPeriod" + std::to_string(i), .INdex = static_cast<int>(i)});
  // The total is summed from the moves, not from the period columns. With 100 before the start and
  // 30 and 20 in the periods it shows 150 when Prevbal is on, and 50 when it is off because the
  // Where then drops the older moves.
  list.push_back({.ColCaption = TermText(123), .toDate = to, .FldName = "totalbal", .INdex = -1});
  CheckPeriodColumns(periods.size());
  return list;
}

void GetAccComparisonReport(TQuery& qry, Tu_session& session, const TAccComparisonArgs& args, TReportOpen open) {
  using namespace detail_acc_comparison;
  TAccComparisonArgs a = args;
  TBc_AccFunctions& acc = AccFunctions(session);
  // The extra account joins the list before the account table is built. If the list was empty, the
  // report narrows from every account to this one.
  if (a.ExtraAccount) a.Accounts.push_back(a.ExtraAccount);
  const TAccAgeDtSampleArr list =
      GetAccComparisonPeriods(session, a.PeriodKind, a.From, a.To, a.PeriodLength, a.ShowPrevBal, a.ColOrder);
  const double rate = acc.GetCurEqual(a.CurId, Now());
  const std::string V =
      TDc_AccFunctions::CorrectMMValForCurrency(a.CurId, rate, "MM_Val", true, "currency_bulletin", true);
  // The roll-up reads tables of this connection between two passes: it never goes to a worker.
  if (a.LevelMode) open.RunThreaded = false;

  // open is moved into the script here, so a change to it, such as the threading flag above, has
  // to come first.
  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  // Both helpers write their tables ahead of the main select. An empty name means that no table
  // was made, and none is dropped at the end.
  const std::string accTable = TDc_AccFunctions::GetAccDomainTblForAccList(sql, a.Accounts);
  const std::string billTable = AddItemBillList(sql, a.Items);
  const std::string name = LangName(session, "acc_account.Acc_Name", "acc_account.Acc_ename", "Acc_Name");

  // The head of a pass: its table (none for the rows themselves), then the account columns.
  const auto selectHead = [&](const std::string& table, const char* select, const char* id) {
    // The table head leaves a bracket open that the code after the select closes with ");". Each
    // path through this method writes one ResultHead, for the select whose rows are the report.
    if (!table.empty())
      AddMemoryTableHead(sql, table);
    else
      script.ResultHead();
    sql.Add(select);
    sql.Add(id);
    sql.Add("," + name);
    sql.Add(",acc_account.Acc_Code");
  };
  // Level mode always stores this pass. Otherwise balance mode returns it directly as the result,
  // and the three-row form stores it in acc_TEMP2.
  selectHead(a.LevelMode ? "accTrial_TEMP" : a.BalanceMode ? "" : "acc_TEMP2", "  Select ", "   acc_account.acc_id  ");
  for (const TAccAgeDtSample& e : list) {
    if (a.BalanceMode) {
      AddSumColumn(sql, e, "", V, e.FldName);
    } else {
      // The M column sums the positive moves and the D column the negative ones, which keep their
      // minus sign. Moves of 500 and -200 give M 500 and D -200, so the balance is later simply
      // D+M = 300.
      AddSumColumn(sql, e, "(acc_moneymoves.MM_Val>0) and   ", V, "M" + e.FldName);
      AddSumColumn(sql, e, "(acc_moneymoves.MM_Val<0) and  ", V, "D" + e.FldName);
    }
  }
  sql.Add(" FROM   ");
  sql.Add(" acc_moneymoves  ");
  sql.Add("  INNER JOIN acc_bonds ON (acc_moneymoves.MM_Bn_Id = acc_bonds.Bn_Id)       ");
  sql.Add("  INNER JOIN acc_account ON (acc_moneymoves.MM_Acc_Id = acc_account.Acc_Id) ");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "acc_moneymoves.mm_Date", std::to_string(a.CurId), "Currency_Bulletin");
  AddAccListJoin(sql, accTable);
  TDc_AccFunctions::AddBillListFilter(billTable, &sql);
  AddWhere(session, sql, a);

  if (a.LevelMode) {
    sql.Add(" ); ");
    // Opening the query here runs everything written so far, the list tables included, and returns
    // the account ids found. The ancestors are looked up in code, so the second pass cannot be
    // written before these ids are known.
    sql.Add(" select acc_id from accTrial_TEMP ");
    qry.Open();
    const std::string pairs = LevelPairs(session, qry, a.Level);
    qry.close();
    // The first statements have already run and their tables stay on the connection. Clearing
    // keeps them from running a second time with the rest of the script.
    sql.Clear();
    AddMemoryTableHead(sql, "acc_TEMP");
    // The 0,0 row gives the table its two columns, ancestor first, in the order LevelPairs writes
    // them. It matches nothing in the join below, because the first pass holds only ids above 0.
    sql.Add("select 0 as newid,0 as OrginalId);");
    if (!pairs.empty()) sql.Add("insert into acc_TEMP values" + pairs + ";");
    // Name and code now come from the ancestor's own account row. If accounts 12 and 15 with 500
    // and -200 both lie under 3, one row for 3 with 300 is left.
    selectHead(a.BalanceMode ? "" : "acc_TEMP2", "SELECT ", "  acc_account.acc_id as acc_id");
    for (const TAccAgeDtSample& e : list) {
      const std::string& f = e.FldName;
      if (a.BalanceMode) {
        sql.Add(", sum(" + f + ") as " + f);
      } else {
        sql.Add(",sum(M" + f + ") as M" + f);
        sql.Add(", sum(D" + f + ") as D" + f);
      }
    }
    sql.Add("FROM");
    sql.Add("  accTrial_TEMP");
    sql.Add("  inner join acc_TEMP on (acc_TEMP.OrginalId=accTrial_TEMP.acc_id)");
    sql.Add("  inner join acc_account on (acc_account.acc_id=acc_TEMP.newid)");
    sql.Add("group by acc_account.acc_id");
  }

  if (a.BalanceMode) {
    sql.Add("order by acc_code");
  } else {
    sql.Add(" ); ");
    sql.Add("ALTER TABLE  acc_TEMP2");
    sql.Add("  ADD PRIMARY KEY (acc_id);");
    // The union below reads the stored rows three times, and MySQL can open a temporary table only
    // once per statement, so each branch gets its own copy.
    AddMemoryTableHead(sql, "acc_TEMP3");
    sql.Add("select * from acc_TEMP2);");
    AddMemoryTableHead(sql, "acc_TEMP4");
    sql.Add("select * from acc_TEMP2);");
    script.ResultHead();
    // The position in this list becomes Acc_ValTypeID, which sorts the rows of an account as
    // debit, credit, balance.
    const struct {
      int caption;
      const char* table;
    } kinds[] = {{79, "acc_TEMP2"}, {81, "acc_TEMP3"}, {82, "acc_TEMP4"}};
    for (int k = 0; k < 3; ++k) {
      // A plain union removes equal rows, but Acc_ValTypeID differs between the branches, so a
      // debit and a balance row with the same figures both survive.
      if (k) sql.Add("union");
      sql.Add("select Acc_id,acc_name,acc_code");
      sql.Add("," + SqlQuotedStr(TermText(kinds[k].caption)) + " as Acc_ValType");
      sql.Add("," + std::to_string(k) + " as Acc_ValTypeID");
      for (const TAccAgeDtSample& e : list) {
        const std::string& f = e.FldName;
        // The M and D prefixes go away here, so the fields carry the names the header uses in
        // either mode.
        sql.Add(k == 0 ? ",M" + f + " as " + f : k == 1 ? ",D" + f + " as " + f : ",(D" + f + "+M" + f + ") as " + f);
      }
      sql.Add(std::string("from ") + kinds[k].table);
    }
    sql.Add("order by acc_code,Acc_ValTypeID");
  }
  script.ResultTail();

  // The drops are registered before Run and follow the same mode tests that decided which tables
  // were created. A new table needs its own entry here.
  if (a.LevelMode) script.DropAfter("accTrial_TEMP"), script.DropAfter("acc_TEMP");
  if (!a.BalanceMode)
    for (const char* t : {"acc_TEMP2", "acc_TEMP3", "acc_TEMP4"}) script.DropAfter(t);
  if (!accTable.empty()) script.DropAfter(accTable);
  if (!billTable.empty()) script.DropAfter(billTable);
  script.Run();
}

void GetAccComparisonReportColumnHeader(Tu_session& session, bj::object& header, TJsonHelper& form) {
  const TReportParams p(session, form);
  const bool balanceMode = p.Bool("ch_JustBalance");
  // The parameter names and defaults must stay the same as in DoAccComparisonReport. A different
  // default would give the header other period fields than the query selects.
  const TAccAgeDtSampleArr list = GetAccComparisonPeriods(
      session, p.Int("cboEvery", 1), p.FromDate("DFrom"), p.ToDate("DTo"), static_cast<int>(p.Float("edtEvery", 0)),
      p.Bool("Ch_showPastBal", true), p.Int("cb_ColSortType", 0));
  // The account and the value kind stay in sight while the period columns scroll.
  AddRefColumns(header, {"Acc_ID"});
  AddReportColumn(header, {.datafield = "Acc_Name", .caption = 1338, .type = 1, .level = 5, .pinned = true});
  if (!balanceMode)
    AddReportColumn(header, {.datafield = "Acc_ValType", .caption = 251, .type = 1, .level = 5, .pinned = true});
  // The period columns change with the dates: marked made per run, so a saved layout keeps none.
  for (const TAccAgeDtSample& e : list)
    AddReportColumn(header, {.datafield = e.FldName.c_str(), .caption = 0, .type = 3, .level = 5, .dynamic = true},
                    e.ColCaption);
}

// The control names are the keys that the header and DoAccComparisonReport read, so a renamed
// control has to be renamed there too.
void GetAccComparisonReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "Frame_Acc1", .caption = 1338, .level = 5, .tag = 23, .multi = true});
  f.Frame({.name = "Frm_Cc", .caption = 1327, .tag = 163});
  CurrencyFrame(f, 1);
  f.Frame({.name = "Fram_ClientGroup", .caption = 136, .tag = 33});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 1});
  f.Category("TabSheet3", 280);
  f.MultiFrame({.name = "F_MSAccs", .caption = 1338, .level = 10, .tag = 0});
  f.Category("TabSheet2", 189);
  f.Check({.name = "ch_JustBalance", .caption = 1367, .def = false});
  f.Group("GroupBox1", 0, 6);
  f.Check({.name = "ch_enableAcclevel", .caption = 1365, .def = false});
  f.Int({.name = "edt_Acclevel", .def = 1});
  f.EndGroup();
  f.Check({.name = "Ch_showPastBal", .caption = 1334, .def = true});
  f.Category("TSH_Mats", 51);
  f.MultiFrame({.name = "F_MSMats", .caption = 52, .tag = 16});
  f.Category("TabSheet5", 141);
  TypeListCombos(f);
  f.Category("PageOther", 3526);
  f.Group("GroupBox2", 24, 4);
  f.Date({.name = "DFrom", .caption = 25, .level = 10, .def = session.Options().AccFileStartDate, .withCheck = false});
  f.Date({.name = "DTo", .caption = 26, .level = 10, .def = Now(), .withCheck = false});
  f.Period("frm_period", 5);
  f.Group("RzPanel_grouprep_accbal5", 0, 5);
  // The form opens with one period per month: a length of 1 here and the unit 1 in the combo
  // below.
  f.Int({.name = "edtEvery", .captionText = TermText(514) + " " + TermText(2186), .level = 1, .def = 1});
  f.Combo({.name = "cboEvery", .level = 1, .items = FillPeriodUnitComboItems(session), .selected = "1"});
  f.EndGroup();
  f.EndGroup();
  f.Group("Pnl_ColSortType", 0, 4);
  f.Combo({.name = "cb_ColSortType", .caption = 202, .items = FillColSortTypeComboItems(session)});
  f.EndGroup();
}

void DoAccComparisonReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TAccComparisonArgs a;
  // The single account box and the multiple selection end up in one list.
  a.Accounts = p.SelectedIds("Frame_Acc1", "F_MSAccs");
  a.Items = p.Ids("F_MSMats");
  a.BillTypes = TypeListParam(p, "Frm_Bills");
  a.BondTypes = TypeListParam(p, "Frm_bn");
  a.From = p.FromDate("DFrom");
  a.To = p.ToDate("DTo");
  a.CostCentre = p.Int("Frm_Cc");
  a.ClientGroup = p.Int("Fram_ClientGroup");
  a.Branch = p.Int("frm_bransh");
  a.PeriodKind = p.Int("cboEvery", 1);
  // The length is read as a decimal and cut to whole units, so 2.7 becomes 2.
  a.PeriodLength = static_cast<int>(p.Float("edtEvery", 0));
  a.LevelMode = p.Bool("ch_enableAcclevel");
  a.Level = p.Int("edt_Acclevel", 1);
  a.BalanceMode = p.Bool("ch_JustBalance");
  a.ShowPrevBal = p.Bool("Ch_showPastBal", true);
  a.ColOrder = p.Int("cb_ColSortType", 0);
  a.CurId = p.Int("Frm_Currency", 0);
  bj::object header;
  // The header is built only when the run has a response to write to; otherwise the fill gets an
  // empty object.
  if (run.res) GetAccComparisonReportColumnHeader(run.Session, header, run.Json);
  GetAccComparisonReport(run.Qry, run.Session, a, OpenWithFill(run, TReportFill(run, std::move(header))));
}

}  // namespace quenda
