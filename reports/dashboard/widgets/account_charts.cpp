// Charts over the posted money moves: income and expense pies, income against expenses by
// month, this year against last year, cost centres and account groups.
#include "common/numbers.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "reports/dashboard/widgets/widgets_p.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_account_charts {

// Turns account moves into chart data by assembling MySQL text piece by piece, and carries each
// chart's settings in as JSON and out as JSON or script text. SetParams fills the lists and ids
// that the report methods and both parameter writers share. A report method settles its accounts
// first, then empties the query with StartQuery, adds columns, joins, a first WHERE condition, the
// helper conditions and the grouping, and opens it. Tq holds the main result; Tq2 takes the second
// series where DoReport compares two. The order matters, because the helpers append to whatever
// text is already there.
TNamer AccNamer(Tu_session& s) {
  return [&s](int id) { return AccFunctions(s).GetAccName(id, false); };
}
std::string CurName(Tu_session& s, int id) { return AccFunctions(s).GetCurrencyName(id); }

// "from acc_account" with the moves, their vouchers and the rate bulletin; `db` prefixes the tables.
void MoveJoins(SqlLines& sql, const std::string& db = "", const std::string& bulletinDate = "acc_moneymoves.mm_Date") {
  // With no db the prefix is empty and the tables resolve in the current database. Otherwise each
  // joined table gets "db.", so one query can read another company file over the same connection.
  const std::string p = db.empty() ? "" : db + ".";
  sql.Add("from " + p + "acc_account");
  sql.Add("inner join " + p + "acc_moneymoves on (" + p + "acc_moneymoves.MM_Acc_Id=" + p + "acc_account.Acc_Id) ");
  sql.Add("inner join " + p + "acc_bonds on (" + p + "acc_bonds.Bn_Id=" + p + "acc_moneymoves.MM_Bn_Id) ");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, bulletinDate, "1", db.empty() ? "Currency_Bulletin" : p + "currency_bulletin");
}

// Sums first and rounds once, so small amounts aren't lost: with two price digits, two moves of
// 0.004 give 0.008 and then 0.01, not 0. No alias is added, because callers append "*-1" or their
// own name to the expression.
std::string Rounded(Tu_session& s) { return " round(sum(" + MoveValue() + " )," + std::to_string(PriceDigits(s)) + ")"; }

// Must run before the first Add: the SQL lines outlive a run, so a second report on the same
// object would otherwise append to the previous statement.
void StartQuery(TQuery& q) {
  q.close();
  q.SQL().Clear();
}

}  // namespace detail_account_charts

// ---- pies ---------------------------------------------------------------------------------------

void TAccountPie::SetParams(const bj::object& p) {
  // Emptied before reading, so that accounts from an earlier parameter set can't mix with the new
  // ones.
  acc_list.clear();
  cur_id = PInt(p, "cur");
  PList(p, "ids", acc_list);
  PeriodId = PInt(p, "periodid");
}

// Writes the same keys that SetParams reads, but pairs the currency and the accounts with their
// names for display. A renamed key has to change in both methods.
std::string TAccountPie::GetMyParam() {
  bj::object o{{"cur", IdName(cur_id, detail_account_charts::CurName(S(), cur_id))},
               {"periodid", PeriodId},
               {"ids", IdNameList(acc_list, detail_account_charts::AccNamer(S()))}};
  return bj::serialize(o);
}

std::string TAccountPie::get_params_as_JSstring() {
  return TDC_section::get_params_as_JSstring() + JsNum("sec_cur_id", cur_id) +
         JsStr("sec_cur_name", detail_account_charts::CurName(S(), cur_id)) + JsNum("sec_period_id", PeriodId) +
         JsList("list1", acc_list, detail_account_charts::AccNamer(S()));
}

// The two column names are the aliases Run gives its select, so renaming one there means renaming
// it here.
std::string TAccountPie::AsJson() { return ToPie_BarChartJson("Acc_Name", "acc_balance2", "pie"); }

// Classic mode takes the accounts from a company option, the other mode from acc_list. The income
// pie needs a non-empty account set, while the expense pie can also run on the final account
// alone.
void TAccountPie::Run(bool classic) {
  Tu_session& s = S();
  std::string set;
  int final = 0;
  if (income_) {
    if (classic) {
      const std::string opt = CompanyOption(s, "MutilSellAccs");
      if (!opt.empty()) set = AccountSet(s, CommaParts(opt), true);
      if (set.empty()) return Tq->close();
    } else {
      // An empty choice returns before the query is touched, so Tq keeps its state; the classic
      // branch closes it instead.
      if (acc_list.empty()) return;
      set = AccountSet(s, acc_list, true);
      if (set.empty()) return;
    }
  } else {
    final = FinalAccount(s);
    if (classic) {
      const std::string opt = CompanyOption(s, "MutilbuyAccs");
      if (opt.empty() && final == 0) return Tq->close();
      set = AccountSet(s, CommaParts(opt), true);
    } else {
      if (acc_list.empty()) return;
      set = AccountSet(s, acc_list, true);
    }
    // Checked after both ways of building the set: either a set or a non-zero final account is
    // enough for the expense condition, and with neither there is nothing to select.
    if (set.empty() && final == 0) return Tq->close();
  }
  TDateTime from, to;
  PeriodDates(s, PeriodId, from, to);
  detail_account_charts::StartQuery(*Tq);
  SqlLines& sql = Tq->SQL();
  sql.Add("select");
  // Income sums come out negative, so the sign is turned to give slices a positive size: a sum of
  // -250 becomes 250 and passes the HAVING test below.
  sql.Add(detail_account_charts::Rounded(s) + (income_ ? "*-1 as acc_balance2  " : " as acc_balance2  "));
  // The line before ends without a comma, so this fragment has to bring its own.
  sql.Add(NameCol(s, "Acc_Name", "Acc_ename", "Acc_Name", true));
  detail_account_charts::MoveJoins(sql);
  if (income_) {
    sql.Add(" WHERE acc_id in (" + set + ") ");
  } else {
    sql.Add(" WHERE  ");
    ExpenseCondition(sql, set, final);
  }
  AccConditions(s, sql);
  PostedCondition(sql);
  MovePrivacy(s, sql);
  MoveDates(sql, from, to);
  BranchCondition(s, sql, "bond_brid");
  sql.Add("group by acc_account.Acc_Id ");
  // The filter works on the aggregated alias, hence HAVING and not WHERE. An income account that
  // nets to -30 after the sign change stays in the classic pie, but is dropped from the pie with
  // chosen accounts.
  sql.Add(income_ && classic ? "having acc_balance2!=0" : "having acc_balance2>0");
  sql.Add("order by acc_balance2 desc");
  Tq->Open();
}

// ---- income against expenses by month --------------------------------------------------------------

void TDC_CompSnapShot_ExpensecIncomeCompChart::SetParams(const bj::object& p) {
  inacc_list.clear();
  outacc_list.clear();
  cur_id = PInt(p, "cur");
  PList(p, "outids", outacc_list);
  PList(p, "inids", inacc_list);
}

std::string TDC_CompSnapShot_ExpensecIncomeCompChart::GetMyParam() {
  const TNamer names = detail_account_charts::AccNamer(S());
  bj::object o{{"cur", IdName(cur_id, detail_account_charts::CurName(S(), cur_id))},
               {"inids", IdNameList(inacc_list, names)},
               {"outids", IdNameList(outacc_list, names)}};
  return bj::serialize(o);
}

std::string TDC_CompSnapShot_ExpensecIncomeCompChart::get_params_as_JSstring() {
  const TNamer names = detail_account_charts::AccNamer(S());
  // Both script arrays are emptied by the literal text before they are filled, and the two JsList
  // calls pass false as their last argument, unlike the charts with a single list.
  return TDC_section::get_params_as_JSstring() + JsNum("sec_cur_id", cur_id) +
         JsStr("sec_cur_name", detail_account_charts::CurName(S(), cur_id)) + "sec_data.list1=[];sec_data.list2=[];" +
         JsList("list1", inacc_list, names, false) + JsList("list2", outacc_list, names, false);
}

// Gets both series from one query. The inner select gives one row for each account and month, with
// its amount in either the income or the expense column, and the outer select adds those rows up
// by month.
void TDC_CompSnapShot_ExpensecIncomeCompChart::Do_new_Report() {
  Tu_session& s = S();
  std::string outSet = AccountSet(s, outacc_list, true), inSet = AccountSet(s, inacc_list, true);
  // An empty "in ()" is a syntax error in MySQL. The id -1 keeps the list valid and relies on no
  // account having that id.
  if (outSet.empty()) outSet = "-1";
  if (inSet.empty()) inSet = "-1";
  const int final = FinalAccount(s);
  const std::string d = std::to_string(PriceDigits(s));
  detail_account_charts::StartQuery(*Tq);
  SqlLines& sql = Tq->SQL();
  // The series are named through their column aliases, which are translated terms, so the result's
  // column names change with the language.
  sql.Add("select mdate,mdate2,sum(IncomVal) as " + SqlColumnName(TermText(4592)) + ",sum(ExpVal) as " +
          SqlColumnName(TermText(2126)) + " from (");
  sql.Add("select");
  // ABS is taken for each account before the outer sum. Two income accounts at -100 and 30 in one
  // month therefore count as 130; grouping the inner select by month alone would give 70.
  sql.Add(" ABS(round(sum(" + MoveValue() + "*if(acc_id in (" + inSet + "),1,0)  )," + d + ")) as IncomVal  ");
  // Everything selected that isn't in the income set counts as expense, so an account listed on
  // both sides goes to income only and isn't counted twice.
  sql.Add(" ,ABS(round(sum(" + MoveValue() + "*if(acc_id in (" + inSet + "),0,1)  )," + d + ")) as ExpVal  ");
  sql.Add("," + SqlQuotedStr(TermText(4593)) + " as acc_name");
  MonthColumns(sql);
  // Carried out of the subquery because the outer select groups and orders by mm_Date.
  sql.Add(",mm_Date");
  detail_account_charts::MoveJoins(sql);
  sql.Add(" WHERE  ");
  // The double parenthesis holds all the OR branches together. AND binds tighter than OR, so
  // without it the date, branch and privacy conditions would apply to the last branch alone.
  sql.Add(" ((  ");
  sql.Add(" ( acc_id in (" + outSet + ") ) or  ");
  ExpenseCondition(sql, "", final);
  sql.Add(" )  ");
  sql.Add(" or ( acc_id in (" + inSet + ") ) )  ");
  AccConditions(s, sql);
  PostedCondition(sql);
  MovePrivacy(s, sql);
  sql.Add("And acc_moneymoves.mm_Date >= " + SqlDateStr(YearWindowStart(s)));
  BranchCondition(s, sql, "bond_brid");
  // The year is part of the key so that the same month of two different years isn't merged.
  sql.Add("group by  month(mm_Date),year(mm_Date),acc_id ");
  sql.Add("order by  (mm_Date) ");
  sql.Add(") as y ");
  sql.Add("group by  month(mm_Date),year(mm_Date) ");
  sql.Add("order by  (mm_Date) ");
  Tq->Open();
}

// Fills two queries, expenses in Tq and income in Tq2. Each side is decided separately: missing
// expense accounts close Tq, but the income query still runs.
void TDC_CompSnapShot_ExpensecIncomeCompChart::DoReport() {
  Tu_session& s = S();
  const int final = FinalAccount(s);
  // Taken once and used in both queries, so the two series start on the same date.
  const TDateTime window = YearWindowStart(s);
  const std::string opt = CompanyOption(s, "MutilbuyAccs");
  const std::string set = opt.empty() ? "" : AccountSet(s, CommaParts(opt), true);
  if (set.empty() && final == 0) {
    Tq->close();
  } else {
    detail_account_charts::StartQuery(*Tq);
    SqlLines& sql = Tq->SQL();
    sql.Add("select sum(acc_balance2) as acc_balance2,acc_name,mdate,mdate2 from (");
    sql.Add("select");
    sql.Add(detail_account_charts::Rounded(s) + " as acc_balance2  ");
    sql.Add("," + SqlQuotedStr(TermText(4593)) + " as acc_name");
    MonthColumns(sql);
    sql.Add(",mm_Date");
    detail_account_charts::MoveJoins(sql);
    sql.Add(" WHERE  ");
    ExpenseCondition(sql, set, final);
    AccConditions(s, sql);
    PostedCondition(sql);
    MovePrivacy(s, sql);
    sql.Add("And acc_moneymoves.mm_Date >= " + SqlDateStr(window));
    BranchCondition(s, sql, "bond_brid");
    sql.Add("group by  month(mm_Date),year(mm_Date),acc_id ");
    sql.Add("order by  (mm_Date) ");
    sql.Add(") as y ");
    // Runs on the monthly account rows before they are added up. Accounts at 100 and -30 in one
    // month give 100, not 70.
    sql.Add("where acc_balance2>0");
    sql.Add("group by  month(mm_Date),year(mm_Date) ");
    sql.Add("order by  (mm_Date) ");
    Tq->Open();
  }
  const std::string inOpt = CompanyOption(s, "MutilSellAccs");
  const std::string inSet = inOpt.empty() ? "" : AccountSet(s, CommaParts(inOpt), true);
  if (inSet.empty()) return Tq2->close();
  detail_account_charts::StartQuery(*Tq2);
  SqlLines& sql = Tq2->SQL();
  sql.Add("select");
  // The sign is turned as in the income pie, so that both series rise in the same direction.
  sql.Add(" (" + detail_account_charts::Rounded(s) + "*-1)  as acc_balance2  ");
  sql.Add("," + SqlQuotedStr(TermText(4592)) + " as acc_name");
  MonthColumns(sql);
  detail_account_charts::MoveJoins(sql);
  sql.Add(" WHERE acc_id in (" + inSet + ") ");
  AccConditions(s, sql);
  MovePrivacy(s, sql);
  sql.Add("And acc_moneymoves.mm_Date >= " + SqlDateStr(window));
  BranchCondition(s, sql, "bond_brid");
  PostedCondition(sql);
  // Grouped by month without the account, so income accounts offset each other: -100 and 30 sum to
  // -70 and show as 70. The expense query above handles its accounts one by one.
  sql.Add("group by  month(mm_Date),year(mm_Date) ");
  sql.Add("order by  (mm_Date) ");
  Tq2->Open();
}

// ---- this year against last year -------------------------------------------------------------------

struct TLastYearChart::Year {
  bool last = false;  // last year's months, shifted forward by a year
  std::string db;     // quoted database name of last year's file; "" the current database
  // Comma-separated account ids, pasted into an IN list. Empty means no accounts were found.
  std::string set;
  // The final account of the expense chart; 0 means none, and it stays 0 for income.
  int final = 0;
  TDateTime from, to;  // last year's bounds (to excluded); this year: from only
};

void TLastYearChart::SetParams(const bj::object& p) {
  acc_list.clear();
  cur_id = PInt(p, "cur");
  PList(p, "ids", acc_list);
}

std::string TLastYearChart::GetMyParam() {
  bj::object o{{"cur", IdName(cur_id, detail_account_charts::CurName(S(), cur_id))},
               {"ids", IdNameList(acc_list, detail_account_charts::AccNamer(S()))}};
  return bj::serialize(o);
}

std::string TLastYearChart::get_params_as_JSstring() {
  return TDC_section::get_params_as_JSstring() + JsNum("sec_cur_id", cur_id) +
         JsStr("sec_cur_name", detail_account_charts::CurName(S(), cur_id)) +
         JsList("list1", acc_list, detail_account_charts::AccNamer(S()));
}

// Writes the select for one year without a closing semicolon, so that it can stand alone in
// DoReport or inside the temporary tables of Do_new_Report. Income is a single select by month;
// expenses are wrapped in an outer select that adds up the accounts.
void TLastYearChart::Select(SqlLines& sql, const Year& y) {
  Tu_session& s = S();
  // Moves each date to the first of its month, and last year's one year further on, so that both
  // years share the same key. For last year, 2023-03-17 less 16 days is 2023-03-01 and becomes
  // 2024-03-01, which matches this year's March.
  const std::string mdate = y.last
                                ? ",DATE_ADD( (DATE_SUB(mm_date,INTERVAL (day(mm_date)-1) DAY  )), INTERVAL 1 year  ) as mdate"
                                : ",DATE_SUB(mm_date,INTERVAL (day(mm_date)-1) DAY  ) as mdate";
  // Needs no shift by a year, since the month's name is the same in both.
  const std::string mdate2 = ",left(monthname(DATE_SUB(mm_date,INTERVAL (day(mm_date)-1) DAY  )),3) as mdate2";
  const std::string p = y.db.empty() ? "" : y.db + ".";
  if (!income_) sql.Add("select sum(acc_balance2) as acc_balance2,mdate,mdate2 from (");
  sql.Add("select");
  if (income_) {
    sql.Add(" (" + detail_account_charts::Rounded(s) + "*-1)  as acc_balance2  ");
    sql.Add("," + SqlQuotedStr(TermText(4592)) + " as acc_name");
    sql.Add(mdate);
  } else {
    sql.Add(" (" + detail_account_charts::Rounded(s) + ")  as acc_balance2  ");
    sql.Add(mdate);
    sql.Add(",mm_Date");
  }
  sql.Add(mdate2);
  detail_account_charts::MoveJoins(sql, y.db, income_ ? p + "acc_moneymoves.mm_Date" : "acc_moneymoves.mm_Date");
  if (income_) {
    sql.Add(" WHERE acc_id in (" + y.set + ") ");
  } else {
    sql.Add(" WHERE ");
    ExpenseCondition(sql, y.set, y.final);
  }
  AccConditions(s, sql);
  MovePrivacy(s, sql);
  if (y.last) {
    // The bounds are half-open, so a move dated exactly at y.to belongs to the current year. The
    // table name needs no database prefix, because the FROM clause holds just one acc_moneymoves.
    sql.Add("And acc_moneymoves.mm_Date < " + SqlDateStr(y.to));
    sql.Add("And acc_moneymoves.mm_Date >= " + SqlDateStr(y.from));
  } else {
    sql.Add("And acc_moneymoves.mm_Date >= " + SqlDateStr(YearWindowStart(s)));
  }
  BranchCondition(s, sql, "bond_brid");
  if (income_) PostedCondition(sql);  // the expense chart counts unposted vouchers too
  if (income_) {
    sql.Add("group by  month(mm_Date),year(mm_Date) ");
    sql.Add("order by  (mm_Date) ");
    // The income select is complete here. What follows closes the derived table that was opened
    // for expenses at the top.
    return;
  }
  sql.Add("group by  month(mm_Date),year(mm_Date),acc_id ");
  if (!y.db.empty()) sql.Add("having acc_balance2>0");
  sql.Add("order by  (mm_Date) ");
  sql.Add(") as y ");
  sql.Add("where acc_balance2>0");
  sql.Add("group by  month(mm_Date),year(mm_Date) ");
  sql.Add("order by  (mm_Date) ");
}

namespace detail_account_charts {

// One place for the option names, so the current company and last year's file are read under the
// same key.
const char* OptionName(bool income) { return income ? "MutilSellAccs" : "MutilbuyAccs"; }

// Last year's option, read from the previous company file.
std::string LastYearOption(Tu_session& s, const std::string& db, bool income) {
  // The database name is joined into the statement as it stands, so callers pass it through
  // SafeIdent first.
  return Trimmed(s.Connection()
                     .RunSelect("select OP_Value from " + db + ".a_options where op_Var=" + SqlQuotedStr(OptionName(income)),
                                "")
                     .ToString());
}

// Gives a range that includes from and excludes to. With another database it is the twelve months
// before this file's start: a start of 2024-04-01 gives 2023-04-01 up to 2024-04-01. Otherwise it
// is the previous calendar year.
void LastYearBounds(Tu_session& s, bool otherDb, TDateTime& from, TDateTime& to) {
  if (otherDb) {
    to = s.Options().AccFileStartDate;
    from = to.AddMonths(-12);
  } else {
    const int year = Today().Date().year;
    to = TDateTime::FromDate(year, 1, 1);
    from = TDateTime::FromDate(year - 1, 1, 1);
  }
}

}  // namespace detail_account_charts

// Builds one script of several statements: this year into Tbl1_TEMP, last year into Tbl2_TEMP,
// then a select that puts both amounts on one row for each month.
void TLastYearChart::Do_new_Report() {
  Tu_session& s = S();
  const std::string opt = CompanyOption(s, detail_account_charts::OptionName(income_));
  Year cur;
  cur.set = AccountSet(s, CommaParts(opt), true);
  // Tbl1_TEMP is read by each final select, so its statement must stay valid even when no account
  // is found.
  if (cur.set.empty()) cur.set = "-1";
  if (!income_) cur.final = FinalAccount(s);
  detail_account_charts::StartQuery(*Tq);
  SqlLines& sql = Tq->SQL();
  AddMemoryTableHead(sql, "Tbl1_TEMP");
  Select(sql, cur);
  sql.Add(");");
  Year last;
  last.last = true;
  bool flag = false;
  const std::string ly = SafeIdent(s.Options().LastYearDatabase());
  // A young file doesn't hold last year's moves, so they come from the previous database with that
  // file's own option and final account. An older file reads its own tables with the current
  // accounts.
  if (YoungFile(s)) {
    if (!ly.empty()) {
      last.db = ly;
      last.set = AccountSet(s, CommaParts(detail_account_charts::LastYearOption(s, ly, income_)), false);
      if (!income_) last.final = FinalAccount(s, ly);
      flag = !last.set.empty() || last.final != 0;
    }
  } else if (income_) {
    // May be the "-1" set above; the second select then simply finds no rows.
    last.set = cur.set;
    flag = true;
  } else if (!opt.empty() || cur.final != 0) {
    last.set = AccountSet(s, CommaParts(opt), false);
    last.final = cur.final;
    flag = !last.set.empty() || last.final != 0;
  }
  if (flag) {
    detail_account_charts::LastYearBounds(s, !last.db.empty(), last.from, last.to);
    AddMemoryTableHead(sql, "Tbl2_TEMP");
    Select(sql, last);
    sql.Add("); ");
    // MySQL has no full outer join, so a left and a right join are combined. Each is stored first
    // because MySQL can't refer to the same temporary table twice in one statement. A March with
    // 500 this year only gives 500 and 0; a January with 200 last year only gives 0 and 200.
    AddMemoryTableHead(sql, "Tbl3_TEMP");
    sql.Add("select Tbl1_TEMP.mdate, ifnull(Tbl1_TEMP.acc_balance2,0) as CurrentYear");
    sql.Add(",ifnull(Tbl2_TEMP.acc_balance2,0) as LastYear");
    sql.Add("from Tbl1_TEMP left outer join Tbl2_TEMP on (Tbl1_TEMP.mdate=Tbl2_TEMP.mdate));");
    AddMemoryTableHead(sql, "Tbl4_TEMP");
    sql.Add("select Tbl2_TEMP.mdate,ifnull(Tbl1_TEMP.acc_balance2,0) as CurrentYear");
    sql.Add(",ifnull(Tbl2_TEMP.acc_balance2,0) as LastYear");
    sql.Add("from Tbl1_TEMP right outer join Tbl2_TEMP on (Tbl1_TEMP.mdate=Tbl2_TEMP.mdate));");
    sql.Add("select * from Tbl3_TEMP");
    // Plain union removes duplicate rows. A month present in both years is in both joined tables
    // with identical values and must appear once.
    sql.Add("union");
    sql.Add("select * from Tbl4_TEMP");
  } else {
    sql.Add("select mdate,ifnull(Tbl1_TEMP.acc_balance2,0) as CurrentYear");
    // Keeps the same three columns as the joined result when there is no last year to compare.
    sql.Add(",0 as LastYear");
    sql.Add("from Tbl1_TEMP ");
  }
  Tq->Open();
  // Temporary tables last as long as the connection, so they would still be there for the next
  // report. The drop has to follow Open, which reads them; IF EXISTS covers the run that made only
  // the first table.
  s.Connection().RunCommand(
      "drop temporary table   IF  EXISTS  Tbl1_TEMP  ;drop temporary table   IF  EXISTS  Tbl2_TEMP  ;"
      "drop temporary table   IF  EXISTS  Tbl3_TEMP  ;drop temporary table   IF  EXISTS  Tbl4_TEMP  ;");
}

// Keeps the years in separate queries, Tq for this year and Tq2 for last year. Last year is still
// tried when this year's query is closed.
void TLastYearChart::DoReport() {
  Tu_session& s = S();
  const std::string opt = CompanyOption(s, detail_account_charts::OptionName(income_));
  Year cur;
  if (!income_) cur.final = FinalAccount(s);
  if (!opt.empty()) cur.set = AccountSet(s, CommaParts(opt), true);
  if (opt.empty() && (income_ || cur.final == 0)) {
    Tq->close();
  } else if (cur.set.empty() && (income_ || cur.final == 0)) {
    Tq->close();
  } else {
    detail_account_charts::StartQuery(*Tq);
    Select(Tq->SQL(), cur);
    Tq->Open();
  }
  Year last;
  last.last = true;
  bool run = false;
  if (YoungFile(s)) {
    // Closed up front so that the early return for a missing database leaves no old series behind.
    Tq2->close();
    const std::string ly = SafeIdent(s.Options().LastYearDatabase());
    if (ly.empty()) return;
    last.db = ly;
    const std::string lastOpt = detail_account_charts::LastYearOption(s, ly, income_);
    if (income_) {
      if (!lastOpt.empty()) last.set = AccountSet(s, CommaParts(lastOpt), false);
      run = !last.set.empty();
    } else {
      last.final = FinalAccount(s, ly);
      if (!cur.set.empty() || last.final != 0) {
        last.set = AccountSet(s, CommaParts(lastOpt), false);
        run = !last.set.empty() || last.final != 0;
      }
    }
  } else {
    // For income this is 0, because cur.final is read for expenses only.
    last.final = cur.final;
    if (!opt.empty() || (!income_ && cur.final != 0)) {
      last.set = AccountSet(s, CommaParts(opt), false);
      run = !last.set.empty() || (!income_ && last.final != 0);
    }
  }
  if (!run) return Tq2->close();
  detail_account_charts::LastYearBounds(s, !last.db.empty(), last.from, last.to);
  detail_account_charts::StartQuery(*Tq2);
  Select(Tq2->SQL(), last);
  Tq2->Open();
}

// ---- cost centres ----------------------------------------------------------------------------------

void TDC_CompSnapShot_CostCenterChart::SetParams(const bj::object& p) {
  PeriodId = PInt(p, "periodid");
  ccs_list.clear();
  PList(p, "ccs", ccs_list);
}

std::string TDC_CompSnapShot_CostCenterChart::GetMyParam() {
  bj::object o{{"periodid", PeriodId}, {"ccs", IdNameList(ccs_list, nullptr)}};
  return bj::serialize(o);
}

std::string TDC_CompSnapShot_CostCenterChart::get_params_as_JSstring() {
  return TDC_section::get_params_as_JSstring() + JsNum("sec_period_id", PeriodId) + JsList("list1", ccs_list, nullptr);
}

// Without chosen centres the query is left as it is; DoReport closes it when its option is blank.
void TDC_CompSnapShot_CostCenterChart::Do_new_Report() {
  if (ccs_list.empty()) return;
  Run(ccs_list);
}

void TDC_CompSnapShot_CostCenterChart::DoReport() {
  const std::string opt = Trimmed(S().Options().ReadUserOption(117, ""));
  if (opt.empty()) return Tq->close();
  Run(CommaParts(opt));
}

// Expands each chosen centre to its sons and sums the moves by centre. It writes its own joins
// because it starts from the moves and needs no account table.
void TDC_CompSnapShot_CostCenterChart::Run(const TStrings& entries) {
  Tu_session& s = S();
  std::string set;
  for (const std::string& e : entries) {
    // Text that isn't a number becomes 0 and is skipped, so one bad entry doesn't stop the chart.
    const int id = StrToIntSafe(e, 0);
    if (id == 0) continue;
    const std::string sons = AccFunctions(s).Get_CCsons(id);
    // The list comes with one extra character at each end, which is cut off: ",4,7," has length 5,
    // and substr(1, 3) leaves "4,7". Two characters or fewer hold no id. Overlapping subtrees do
    // no harm, since a repeated id in an IN list doesn't count a move twice.
    if (sons.size() > 2) set += (set.empty() ? "" : ",") + sons.substr(1, sons.size() - 2);
  }
  if (set.empty()) return Tq->close();
  TDateTime from, to;
  PeriodDates(s, PeriodId, from, to);
  detail_account_charts::StartQuery(*Tq);
  SqlLines& sql = Tq->SQL();
  sql.Add("select");
  sql.Add(detail_account_charts::Rounded(s) + "*-1 as acc_balance2  ");
  sql.Add("  ," + LangName(s, "acc_costcenter.CC_Name", "acc_costcenter.CC_eName", "CC_Name"));
  sql.Add("from acc_moneymoves");
  sql.Add("  inner join acc_costcenter on (acc_costcenter.cc_id=acc_moneymoves.mm_cc)");
  sql.Add("inner join acc_bonds on (acc_bonds.Bn_Id=acc_moneymoves.MM_Bn_Id) ");
  BulletinJoin(sql, "acc_moneymoves.mm_Date");
  sql.Add(" WHERE acc_costcenter.CC_Id in (" + set + ") ");
  MovePrivacy(s, sql);
  MoveDates(sql, from, to);
  BranchCondition(s, sql, "bond_brid");
  Functions(s).AddGeneralCCCondtions(&sql, "acc_costcenter", true);
  PostedCondition(sql);
  sql.Add("group by acc_costcenter.CC_Id ");
  // Keeps centres of either sign, so the ascending order below starts with the most negative one.
  sql.Add("having acc_balance2!=0");
  sql.Add("order by acc_balance2");
  Tq->Open();
}

// ---- account groups --------------------------------------------------------------------------------

void TDC_CompSnapShot_GroupAccsChart::SetParams(const bj::object& p) {
  PeriodId = PInt(p, "periodid");
  cur_id = PInt(p, "cur");
  acc_list.clear();
  PList(p, "ids", acc_list);
}

std::string TDC_CompSnapShot_GroupAccsChart::GetMyParam() {
  bj::object o{{"cur", IdName(cur_id, detail_account_charts::CurName(S(), cur_id))},
               {"periodid", PeriodId},
               {"ids", IdNameList(acc_list, detail_account_charts::AccNamer(S()))}};
  return bj::serialize(o);
}

std::string TDC_CompSnapShot_GroupAccsChart::get_params_as_JSstring() {
  return TDC_section::get_params_as_JSstring() + JsNum("sec_cur_id", cur_id) +
         JsStr("sec_cur_name", detail_account_charts::CurName(S(), cur_id)) + JsNum("sec_period_id", PeriodId) +
         JsList("list1", acc_list, detail_account_charts::AccNamer(S()));
}

void TDC_CompSnapShot_GroupAccsChart::Do_new_Report() {
  if (acc_list.empty()) return;
  Run(acc_list);
}

void TDC_CompSnapShot_GroupAccsChart::DoReport() {
  const std::string opt = Trimmed(S().Options().ReadUserOption(119, ""));
  if (opt.empty()) return Tq->close();
  Run(CommaParts(opt));
}

// Writes one select for each group and joins them with union. The dates are worked out once, so
// all groups cover the same period.
void TDC_CompSnapShot_GroupAccsChart::Run(const TStrings& entries) {
  Tu_session& s = S();
  TDateTime from, to;
  PeriodDates(s, PeriodId, from, to);
  detail_account_charts::StartQuery(*Tq);
  SqlLines& sql = Tq->SQL();
  bool added = false;
  for (const std::string& e : entries) {
    const int id = StrToIntSafe(e, 0);
    if (id == 0) continue;
    std::string set;
    for (int son : AccFunctions(s).Get_Sons(id, false))
      if (son != 0) set += (set.empty() ? "" : ",") + std::to_string(son);
    if (set.empty()) continue;
    // Depends on what was really written, not on the loop position: a skipped first entry must not
    // leave a leading "union".
    if (added) sql.Add("union");
    added = true;
    sql.Add("select");
    sql.Add(detail_account_charts::Rounded(s) + "*-1 as acc_balance2  ");
    // The sum covers the group's sons, so the group's own name is fetched separately and put into
    // the select as a quoted literal.
    const std::string name = s.Connection()
                                 .RunSelect("select " + LangName(s, "Acc_Name", "Acc_ename", "Acc_Name") +
                                                " from acc_account where acc_id=" + std::to_string(id),
                                            "")
                                 .ToString();
    sql.Add("  ," + SqlQuotedStr(name) + " as accname");
    detail_account_charts::MoveJoins(sql);
    sql.Add(" WHERE acc_id in (" + set + ") ");
    AccConditions(s, sql);
    PostedCondition(sql);
    MovePrivacy(s, sql);
    MoveDates(sql, from, to);
    // There is no GROUP BY, so each select gives exactly one row, with a NULL balance when the
    // group has no moves.
    BranchCondition(s, sql, "bond_brid");
  }
  // If every entry was skipped the statement is empty, and the query stays closed.
  if (added) Tq->Open();
}

}  // namespace quenda
