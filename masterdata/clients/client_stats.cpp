// What a client screen shows beside the card: best items, sales of a period and a year earlier,
// the client's share, a sales chart, the balance, and day counts as text.
#include <cmath>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/lang/languages.h"
#include "core/types/account_exception.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "masterdata/card/card_text.h"
#include "masterdata/clients/client.h"
#include "session/base/options.h"
#include "session/base/sql_names.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {

std::string StatNum(int value) { return std::to_string(value); }

// Bills that move goods from or to this kind of partner, with their returns.
std::string DirectionCondition(bool supplier) {
  // For a customer (supplier false) a row passes with BType_iO -1 and WorkasResturn 'N', or 1 and
  // 'Y'; the supplier text swaps the signs. The outer brackets keep the "or" from reaching the
  // conditions around it. The text begins with AND, so a WHERE with a first condition must already
  // be there, and the query must join bill_type.
  return supplier ? "  AND( ((BType_iO =1) and (WorkasResturn='N')) or  ((BType_iO =-1) and (WorkasResturn='Y')) )"
                  : "  AND( ((BType_iO =-1) and (WorkasResturn='N')) or  ((BType_iO =1) and (WorkasResturn='Y')) )";
}

// The field differs by query (bill_brid, or_brid, bond_brid), so the caller names it. With no
// session branch nothing is added and the query is not narrowed here.
void AddBranchLine(Tu_session& s, SqlLines& sql, const std::string& field) {
  if (TBC_branch* branch = s.Branch()) branch->addbranchConditionToSql(field, &sql, "", "and");
}

// MIN or MAX over no rows still gives one row holding NULL, so both an empty result and a NULL
// become 0. For the day counts, 0 can therefore mean "today" as well as "no such record".
int StatFirstInt(Tconnection& c, const SqlLines& sql) {
  TQuery q(&c);
  q.SQL() = sql;
  q.Open();
  return q.IsEmpty() || q.Fields(0).IsNull() ? 0 : q.Fields(0).AsInteger();
}

double StatFirstFloat(Tconnection& c, const SqlLines& sql) {
  TQuery q(&c);
  q.SQL() = sql;
  q.Open();
  return q.IsEmpty() || q.Fields(0).IsNull() ? 0 : q.Fields(0).AsFloat();
}

}  // namespace

// Builds a select expression, not a query. A bill with BType_iO 1 and WorkasResturn 'Y' counts
// negative: a customer's sale of 100 and return of 30 give 70. ROUND sits inside SUM, so the
// result adds up amounts already rounded bill by bill. IFNULL turns the NULL of a period without
// bills into 0.
std::string TDC_Client::ValueSum(int curid) const {
  Tu_session& s = FUsersession;
  const std::string total = s.StorFunctions()->CorrectBilltotalPrivilage(false, false, false, false, "bill");
  const std::string value = "IF((BType_iO = 1 AND WorkasResturn = 'Y'), " + total + " * -1, " + total + ")";
  // The rate is the one for the present moment, also when the sum covers an earlier period.
  const double rate = s.AccFunctions()->GetCurEqual(curid, Now());
  // The expression refers to "bill" and "Currency_Bulletin" by name, so a query using it must have
  // both under exactly those names; AddCurrBulletinjoin supplies the second.
  return "IFNULL(SUM(ROUND(" +
         TDc_StorFunctions::CorrectBillValForCurrency(curid, rate, value, "bill.Cur_Id", "bill.Cur_Equal",
                                                      "Currency_Bulletin") +
         "," + StatNum(s.Functions()->GetRoundPriceDigits()) + ")),0)";
}

// Adds the WHERE part shared by the sales sums and the chart. The caller must already have added
// the select, the joins and bill_type; it may append further "and" lines afterwards, as the totals
// do with BType_Has_Bond.
void TDC_Client::AddSalesConditions(SqlLines& sql, TDateTime from, TDateTime to, bool OnlyThisClient) const {
  Tu_session& s = FUsersession;
  // The constant condition lets every later line start with "and", whichever optional ones are
  // left out.
  sql.Add("WHERE true ");
  if (OnlyThisClient) sql.Add("and bill.Client_ID = " + StatNum(Client_ID));
  sql.Add(DirectionCondition(IsSuplier));
  // A date whose value is 0 means that side is open, so a caller can ask for the whole history.
  if (from.Value() != 0) sql.Add(" And Movement_Date >= " + SqlDateStr(from));
  if (to.Value() != 0) sql.Add(" And Movement_Date <= " + SqlDateStr(to));
  s.StorFunctions()->AddBillGeneralConDtions(&sql, true, "bill", false);
  AddBranchLine(s, sql, "bill_brid");
  s.Functions()->AddBranshBill(&sql);
}

// Fills the caller's query with at most count rows, the item name and its net quantity t, largest
// first. Unlike the money sums it builds its own WHERE, because it works on bill lines and filters
// lines, items and stores by the user's level.
void TDC_Client::BestItems(int count, int periodid, TQuery& Qry_BItems) {
  Tu_session& s = FUsersession;
  TDateTime from, to;
  PeriodDates(s, periodid, from, to);
  const std::string level = StatNum(s.user().per_level);
  SqlLines& sql = Qry_BItems.SQL();
  Qry_BItems.close();
  sql.Clear();
  sql.Add(" SELECT  ");
  sql.Add(LangNameItem(s, "Material_aname", "Material_ename", "Mat_NAme"));
  sql.Add("      ,round(sum( Case Storage.Storage_ID");
  // A line counts plus for a customer when goods leave a store and minus when they come into one;
  // for a supplier the signs are reversed. Selling 5 and taking back 2 gives t = 3. Gift
  // quantities are part of the amount.
  sql.Add(std::string("      WHEN (Bill_detail.Store_From_ID) then (Bill_detail.Amount+Bill_detail.Mat_Gift)") +
          (IsSuplier ? "*-1" : ""));
  sql.Add(std::string("      WHEN (Bill_detail.Store_TO_ID) then (Bill_detail.Amount+Bill_detail.Mat_Gift)") +
          (IsSuplier ? "" : "*-1"));
  sql.Add("      END),2) as t");
  // Storage has no join condition, so each bill line meets every store and the CASE above picks
  // the matching one. Other stores yield NULL, which SUM skips. The level filter on Storage thus
  // also removes the quantities of stores the user may not see.
  for (const char* line : {" FROM ", "    Bill ", "    INNER JOIN Bill_detail ON (Bill.Bill_ID = Bill_detail.Bill_ID)",
                           "    INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)",
                           "    INNER JOIN material ON (Bill_detail.process_material_id = material.Material_id)",
                           "    , Storage ", " WHERE ", "   (bill_type.BType_ID <> -5)   "})
    sql.Add(line);
  sql.Add(DirectionCondition(IsSuplier));
  sql.Add("AND(Movement_Date >= " + SqlDateStr(from) + ")");
  sql.Add("AND(Movement_Date <= " + SqlDateStr(to) + ")");
  s.StorFunctions()->AddBillGeneralConDtions(&sql, true, "bill", false);
  sql.Add("And Bill_detail.per_level<= " + level);
  sql.Add("And material.per_level<= " + level);
  sql.Add("And Storage.per_level<= " + level);
  sql.Add("And Bill_detail.Process_Id= 0");
  sql.Add("And Bill.Client_ID= " + StatNum(Client_ID));
  s.Functions()->AddBranshBill(&sql);
  AddBranchLine(s, sql, "bill_brid");
  sql.Add("group by material.Material_id");
  // Items returned as much as sold, or more, drop out before the limit is applied, so they take no
  // place in the list.
  sql.Add("having t>0");
  sql.Add("order by  t desc limit " + StatNum(count));
  Qry_BItems.Open();
}

// Counts just the bills whose type has BType_Has_Bond = 1, within the dates PeriodDates gives for
// the period.
double TDC_Client::TotalSales(int periodid, int curid) {
  TDateTime from, to;
  PeriodDates(FUsersession, periodid, from, to);
  const int cur = StatCurrency(curid);
  SqlLines sql{"SELECT " + ValueSum(cur) + " as Val", "FROM", "  bill ",
               " inner join bill_type on bill.Bill_Type_ID = bill_type.BType_ID"};
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", StatNum(cur), "Currency_Bulletin");
  AddSalesConditions(sql, from, to, true);
  sql.Add("and BType_Has_Bond=1");
  return StatFirstFloat(FUsersession.SlaveConnection(), sql);
}

double TDC_Client::LastYearTotalSales(int periodid, int curid) {
  Tu_session& s = FUsersession;
  TDateTime from, to;
  PeriodDates(s, periodid, from, to);
  // Both ends move by twelve months, so March 2024 is compared with March 2023.
  from = from.AddMonths(-12);
  to = to.AddMonths(-12);
  const int cur = StatCurrency(curid);
  std::string db;
  // A file started 68 days ago reads the previous database, one started 500 days ago reads its
  // own. The limit is wider than a year, so a file of 380 days still goes to the previous one.
  if (Today().Value() - s.Options().AccFileStartDate.DateOnly().Value() <= 400) {
    // A young file keeps last year's bills in the previous year's database, if the company
    // has one.
    db = s.Options().LastYearDatabase();
    // Without a previous database there is nothing to sum, and the caller gets 0 instead of an
    // error.
    if (db.empty()) return 0;
    // An empty db later works as an empty prefix, so the same text serves the current database;
    // otherwise each table below needs this prefix.
    db = QuotedName(db) + ".";
  }
  // The aliases repeat the table names because ValueSum and AddSalesConditions refer to "bill"
  // without a database; they stay valid for either source.
  SqlLines sql{"SELECT " + ValueSum(cur) + " as Val", "FROM", "  " + db + "bill bill ",
               " inner join " + db + "bill_type bill_type on bill.Bill_Type_ID = bill_type.BType_ID"};
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", StatNum(db.empty() ? cur : Cur_Id),
                                        db + "Currency_Bulletin Currency_Bulletin");
  AddSalesConditions(sql, from, to, true);
  sql.Add("and BType_Has_Bond=1");
  return StatFirstFloat(s.SlaveConnection(), sql);
}

// The client's share of the sales of all clients of its kind, as a ratio of two sums (no
// session variables, whose order of evaluation the servers do not promise).
double TDC_Client::SizeOfClientForTheOthers(int curid, int periodid) {
  TDateTime from, to;
  PeriodDates(FUsersession, periodid, from, to);
  const int cur = StatCurrency(curid);
  // Both sums share period, direction, currency and access conditions; own only adds the client
  // filter. Keep them built by this one function, or the ratio compares unlike amounts.
  const auto sum = [&](bool own) {
    SqlLines part{"SELECT " + ValueSum(cur) + " as Val", "FROM", "  bill ",
                  " inner join bill_type on bill.Bill_Type_ID = bill_type.BType_ID"};
    TDc_AccFunctions::AddCurrBulletinjoin(&part, "bill.Movement_Date", StatNum(cur), "Currency_Bulletin");
    AddSalesConditions(part, from, to, own);
    return part.Text();
  };
  // Each part is a sum without grouping and so gives exactly one row, which makes the comma join a
  // single row too. 250 out of 2000 gives 12.5. A zero total becomes NULL through nullif, and
  // ifnull then gives 0.
  SqlLines sql{"SELECT", "  round(ifnull(c.Val/nullif(a.Val,0),0)*100,1) as p", "FROM (" + sum(true) + ") c,",
               "(" + sum(false) + ") a"};
  return StatFirstFloat(FUsersession.SlaveConnection(), sql);
}

// Intervalid 0 gives one row per month, labelled like 3/2024; other values give one per year.
// Months or years without matching bills have no row.
void TDC_Client::TotalSalesChart(int Intervalid, TQuery& qry_total_sales, int curid) {
  const int cur = StatCurrency(curid);
  qry_total_sales.close();
  SqlLines& sql = qry_total_sales.SQL();
  sql.Clear();
  sql.Add("SELECT ");
  sql.Add(Intervalid != 0 ? "  YEAR(Movement_Date) as d ,"
                          : " concat(MONTH(Movement_Date) ,'/', YEAR(Movement_Date)) as d ,");
  sql.Add(ValueSum(cur) + " as Val");
  sql.Add("FROM");
  sql.Add("  bill ");
  sql.Add(" inner join bill_type on bill.Bill_Type_ID = bill_type.BType_ID");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", StatNum(Cur_Id), "Currency_Bulletin");
  AddSalesConditions(sql, TDateTime(), TDateTime(), true);
  sql.Add(Intervalid != 0 ? "group by  year(Movement_Date) " : "group by  year(Movement_Date),month(Movement_Date) ");
  // The month label is text, in which 10/2023 would come before 2/2023, so the order follows the
  // earliest date in each group.
  sql.Add(" ORDER BY  min(Movement_Date)");
  qry_total_sales.Open();
}

// Days since the first trace of the client: the earliest date among bills, posted money moves on
// its account and orders. With a first bill 40 days ago, a first move 55 days ago and no order,
// the result is 55.
int TDC_Client::CustomerFromDays() {
  Tu_session& s = FUsersession;
  const std::string level = StatNum(s.user().per_level), id = StatNum(Client_ID);
  SqlLines first_bill{"select min(Movement_Date) as x from bill where bill.Client_ID=" + id,
                      "and bill.per_level<=" + level};
  AddBranchLine(s, first_bill, "bill_brid");
  SqlLines first_move{"select min(mm_date) as x from acc_moneymoves",
                      "inner join acc_bonds on acc_bonds.Bn_Id=acc_moneymoves.MM_Bn_Id",
                      "inner join client on client.Client_Acc_ID=acc_moneymoves.MM_Acc_Id",
                      "where client.Client_ID=" + id, "and client.per_level<=" + level,
                      "and acc_moneymoves.per_level<=" + level, "and acc_bonds.per_level<=" + level};
  TDc_AccFunctions::AddPostedBnCondition(&first_move);
  AddBranchLine(s, first_move, "acc_bonds.bond_brid");
  SqlLines first_order{"select min(movement_date) as x from cust_or where cust_or.client_id=" + id};
  AddBranchLine(s, first_order, "or_brid");
  // Each part gives one row, NULL where the source has nothing, and the outer MIN skips NULLs.
  // Only when all three are NULL does the result fall back to 0.
  const SqlLines sql{"select DATEDIFF(CURDATE(), MIN(x)) daycount from (", first_bill.Text(), "union all",
                     first_move.Text(), "union all", first_order.Text(), ") firsts"};
  return StatFirstInt(s.SlaveConnection(), sql);
}

// No bill type is filtered, so returns count as well as sales. A latest bill dated in the future
// gives a negative number.
int TDC_Client::LastBillIntervalDays() {
  Tu_session& s = FUsersession;
  SqlLines sql{"select DATEDIFF(CURDATE(), MAX(Movement_Date)) daycount from bill",
               "where bill.Client_ID=" + StatNum(Client_ID), "and bill.per_level<=" + StatNum(s.user().per_level)};
  AddBranchLine(s, sql, "bill_brid");
  return StatFirstInt(s.SlaveConnection(), sql);
}

// The average gap in days between consecutive payment dates, each gap against the previous
// date by a window function (no session variables, whose evaluation order is not promised).
int TDC_Client::PaymentsAvgPeriodDays() {
  Tu_session& s = FUsersession;
  const std::string level = StatNum(s.user().per_level);
  // The sign picks the payments: positive moves on a supplier's account, negative ones on a
  // customer's.
  SqlLines dates{"select mm_date as d from acc_moneymoves",
                 "inner join acc_bonds on acc_bonds.Bn_Id=acc_moneymoves.MM_Bn_Id",
                 "inner join acc_account on acc_account.Acc_Id=acc_moneymoves.MM_Acc_Id",
                 "where MM_Acc_ID=" + StatNum(Client_Acc_ID), IsSuplier ? "and MM_Val>0" : "and MM_Val<0",
                 "and Bn_Type in (0,1)", "and acc_moneymoves.per_level<=" + level,
                 "and acc_bonds.per_level<=" + level};
  s.Functions()->AddGeneralAccCondtions(&dates, false, true, "acc_brid", "acc_account");
  TDc_AccFunctions::AddPostedBnCondition(&dates);
  AddBranchLine(s, dates, "Acc_Bonds.bond_brid");
  // Several payments with one date become a single row; otherwise their gaps of 0 would pull the
  // average down.
  dates.Add("group by mm_date");
  // The first date has no predecessor, so its gap is NULL and is dropped. Payments on the 1st,
  // 11th and 31st of a month give gaps of 10 and 20, average 15. With one date or none, ifnull
  // gives 0.
  const SqlLines sql{"select ifnull(avg(res),0) as re from (",
                     "select DATEDIFF(d, LAG(d) OVER (ORDER BY d)) as res from (", dates.Text(), ") dated",
                     ") gaps where res is not null"};
  // Rounds to the nearest day, so 14.5 becomes 15 where a plain cast would give 14.
  return static_cast<int>(std::lround(StatFirstFloat(s.SlaveConnection(), sql)));
}

// ---- the client business object -------------------------------------------------------------

TBC_Client::TBC_Client(Tu_session& usersession, int Aclientid, bool ALoadManipulateList,
                       bool ALoadClientSpecialPriceList, const TDataSet* ALoadFromQry)
    : TDC_Client(usersession, Aclientid, ALoadManipulateList, ALoadClientSpecialPriceList, ALoadFromQry) {
  // Id 0 skips loading here. With another id, a client that cannot be loaded makes the constructor
  // throw, so no object results.
  if (Aclientid != 0) LoadClient(Aclientid);
}

// Turns the false of Load into an exception, so callers need not test a result.
void TBC_Client::LoadClient(int id) {
  if (!Load(id)) throw EAccountException::CreateTerm(3807, 1200);
}

// A curid of -1 means the client's own currency; other values are used as given. The rate must be
// fetched after Pr_Id is set, since it is looked up for that currency. The request takes posted
// bonds and leaves out unposted ones.
double TBC_Client::GetClientBalance(int curid) {
  TeacherBookParams p;
  p.Acc_ID = Client_Acc_ID;
  p.Pr_Id = curid == -1 ? Cur_Id : curid;
  p.Pr_equal = Session().AccFunctions()->GetCurEqual(p.Pr_Id, Now());
  p.GetSubBranshers = true;
  p.AuditBnStat = -1;
  p.AddBranchConditions = true;
  p.GetPostedBn = true;
  p.GetUnPostedBn = false;
  p.CheckPermissions = true;
  return Session().AccFunctions()->Teacher_BookF(p);
}

std::string TBC_Client::CurCode() { return Session().AccFunctions()->GetCurrencyCode(Cur_Id); }

// Uses months of 30 days and years of 360, not the calendar. 45 becomes 1 month and 15 days; 400
// becomes 1 year, 1 month and 10 days.
std::string TBC_Client::DaysToText(int a) {
  const std::string D = TermText(4012), M = TermText(4241), Y = TermText(4240), A = TermText(3361);
  const auto n = [](int v) { return std::to_string(v); };
  if (a <= 30) return n(a) + " " + D;
  if (a <= 360) {
    std::string text = n(a / 30) + " " + M + " ";
    if (a % 30 != 0) text += A + n(a % 30) + " " + D;
    return text;
  }
  std::string text = n(a / 360) + " " + Y + " ";
  const int r = a % 360;
  // The test is "more than 30", as at the top, so 390 days reads as 1 year and 30 days, not 1 year
  // and 1 month. A remainder of 0 adds nothing.
  if (r > 30) {
    text += A + " " + n(r / 30) + " " + M + " ";
    if (r % 30 != 0) text += A + n(r % 30) + " " + D;
  } else if (r > 0) {
    text += A + n(r) + " " + D;
  }
  return text;
}

}  // namespace quenda
