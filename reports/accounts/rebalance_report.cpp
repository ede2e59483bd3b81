/*
 * Builds the SQL of the report, runs it and turns the result into JSON columns, totals and rows.
 * DoReBalanceReport reads the form into arguments, prepares the columns and hands over a fill
 * callback; GetReBalanceReport writes the statements. These work in stages: the first table sums
 * the journal lines per account, the second carries those sums up the account tree, and the final
 * select splits signed balances into debit and credit. Debits are positive and credits negative
 * until the split or the fill removes the sign. Column names and list positions tie the stages
 * together, so a field added in one must be carried through the next.
 */
#include "reports/accounts/rebalance_report.h"

#include <boost/json.hpp>
#include <cmath>

#include "common/sql_text.h"
#include "core/db/dataset.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/json/json_keys.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/dates/periods.h"
#include "helpers/functions/bill_sql.h"
#include "reports/accounts/account_pieces.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_env.h"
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

namespace detail_rebalance {

constexpr int kAccountCard = 15;
// Accounts of this Acc_Type turn their father into a client parent, which option 8 shows as a
// leaf.
constexpr int kClientAccountType = 2;
// AddTreeSums spells out the same three types again for the alias acc1, so a change here has to be
// made there too; otherwise an account could be left out of the sums yet still be listed as a
// parent, or the reverse.
const char* const kExcludedTypes =
    "(acc_account.Acc_Type <> 1) and (acc_account.Acc_Type <> 10) And (acc_account.Acc_Type <> 11)";

// The expressions shared by the statements of one run.
struct Pieces {
  // Kept as text because it is spliced into the SQL as the second argument of round.
  std::string R;   // decimals of every round
  std::string V;   // a line's value in the report currency
  std::string O;   // the opening-entry test; "" without opening-entry columns
  // Bx and Bp are built together in GetReBalanceReport so that each line lands in just one of
  // FirstBal, OldBal or the debit and credit of the range.
  std::string Bx;  // lines kept out of the range's debit and credit
  std::string Bp;  // lines of the previous balance
};

// Each term is rounded before it is added, not the finished sum. With two decimals, three lines of
// 0.004 give 0.00 and not 0.01. Both summing stages use this helper with the same R, so the tree
// adds up amounts that are already rounded in the same way.
std::string Sum(const std::string& expr, const std::string& R) { return "SUM(round(" + expr + " ," + R + "))"; }

// The code of an account as a value of the statement: NULL (no rows) for an unknown account.
std::string AccountCode(int id) {
  return "(select acc_code from acc_account where acc_id=" + std::to_string(id) + " limit 1)";
}

// Joins the rates of one currency by the line's date. With rate type 1 the added condition matches
// no bulletin row, which leaves the rate stored on the line to be used. The condition continues
// the join's own text, so nothing may be added to the script between the two calls.
void AddRateJoin(SqlLines& sql, const TReBalanceArgs& a, const std::string& curField, const std::string& table) {
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "acc_moneymoves.mm_Date", curField, table);
  if (a.RateType == 1) sql.Add("and false");
}

// Movement sums per account (and cost centre, and currency) of the lines that pass the filters.
void AddLineSums(Tu_session& session, SqlLines& sql, const TReBalanceArgs& a, const Pieces& p,
                 const std::string& accTable) {
  TBc_AccFunctions& acc = AccFunctions(session);
  const std::string& R = p.R;
  const std::string& V = p.V;
  AddMemoryTableHead(sql, "tbl_TEMP1");
  // Over the whole chart every line of the dates is read: in the order the lines are stored, with
  // their vouchers and accounts looked up by key. Left free, the server starts from the accounts
  // and reaches each account's lines through the account index, one random read per line, which
  // grows faster than the journal does.
  const bool wholeChart = accTable.empty() && !a.FromAcc && !a.ToAcc && a.AccountConditions.empty();
  // MBal takes the lines inside the range that are not negative, DBal those that are not positive.
  // DBal keeps its minus sign, which lets the later stages get a closing balance by plain
  // addition.
  sql.Add(std::string("SELECT ") + (wholeChart ? "STRAIGHT_JOIN " : "") +
          Sum("if(" + p.Bx + " or (MM_Val<0) ,0, " + V + " )", R) + " AS MBal ");
  sql.Add(", " + Sum("if(" + p.Bx + " or (MM_Val>0),0," + V + ")", R) + " AS DBal ");
  sql.Add(" ," + Sum("if(" + p.Bp + "," + V + ",0 )", R) + " AS OldBal ");
  // Sums every line that passes the filters, whatever its date group, so apart from rounding it
  // equals OldBal + FirstBal + MBal + DBal. For example, 70 before the range, a debit of 50 and a
  // credit of 30 give 70 + 50 - 30 = 90.
  sql.Add(" ," + Sum(V, R) + " AS AllBal ");
  sql.Add(p.O.empty() ? ",0 AS FirstBal " : " ," + Sum("if(" + p.O + "," + V + ",0 )", R) + " AS FirstBal ");
  // Splits OldBal by the sign of the line, using the same Bp test, so OldMBal + OldDBal gives
  // OldBal again. Without the option the columns are still there as zeros, so the tables have them
  // in either case.
  if (a.Opt(5)) {
    sql.Add(" ," + Sum("if(" + p.Bp + " and (MM_Val>0)," + V + ",0 )", R) + " AS OldMBal ");
    sql.Add(" ," + Sum("if(" + p.Bp + " and (MM_Val<0)," + V + ",0 )", R) + " AS OldDBal ");
  } else {
    sql.Add(" ,0 OldMBal ");
    sql.Add(" ,0 OldDBal ");
  }
  if (a.Opt(6)) {
    const std::string own = TDc_AccFunctions::CorrectMMValForCurrency("currency.Cur_id", "currency.Cur_Equal", "MM_Val",
                                                                      true, "currency_bulletinAccCur", true);
    sql.Add(" ," + Sum(own, R) + " as CurBalance");
  }
  // The position i in the currency list names the value column, the joined bulletin table and
  // later the Mval and Dval columns. The loop that joins the bulletins below must therefore go
  // through the same list in the same order. With option 9, a line in currency 3 adds 0 to the
  // column of currency 2; without it, the line is counted there as well, converted.
  for (size_t i = 0; i < a.Currencies.size(); ++i) {
    const CurRec& c = a.Currencies[i];
    const std::string value =
        a.Opt(9) ? "if(acc_moneymoves.cur_id=" + std::to_string(c.Cur_Id) + ",MM_val,0)" : std::string("MM_val");
    sql.Add(", " +
            Sum(TDc_AccFunctions::CorrectMMValForCurrency(c.Cur_Id, c.Cur_Equal, value, true,
                                                          "currency_bulletin" + std::to_string(i), true),
                R) +
            " AS val" + std::to_string(i));
  }
  // A credit column is multiplied by -1, so its total is stored as a positive amount, unlike DBal.
  // A balance column has no sign test and stays signed: a debit of 80 and a credit of 30 in the
  // same month give 80, 30 and 50 in the three kinds of column.
  for (const TReBalancePeriodColumn& col : a.PeriodColumns) {
    std::string e = "if(acc_moneymoves.mm_Date>=" + SqlDateStr(col.From) + " and acc_moneymoves.mm_Date<=" +
                    SqlDateStr(col.To);
    if (col.Debit) e += " and MM_Val>0";
    if (col.Credit) e += " and MM_Val<0";
    e += "," + V + (col.Credit ? "*-1" : "") + ",0)";
    sql.Add("," + Sum(e, R) + " as " + col.Field);
  }
  if (a.Opt(7)) sql.Add(",MM_CC");
  sql.Add(",acc_account.Acc_ID");
  sql.Add(",acc_account.acc_domain");
  // AddTreeSums reads these columns back as CC_ID, CC_Name and CC_code, so their names have to
  // stay in step with its select list and its grouping.
  if (a.Opt(7)) {
    acc.GetSpecificLevelOfFatherSQL(sql, a.CCLevel, "CC_ID", "cc_Fatherid", "CC_Name", "CC_eName", "acc_costcenter");
    sql.Add(",CC_code");
  }
  // The currency and its rate go into the table because AddTreeSums needs them to convert
  // CurBalance, and with option 10 to match each row to its currency.
  sql.Add(",currency.Cur_id");
  sql.Add(",currency.Cur_Equal");

  sql.Add("FROM ");
  sql.Add("  acc_moneymoves");
  sql.Add("  INNER JOIN acc_bonds ON (acc_moneymoves.MM_Bn_Id = acc_bonds.Bn_Id)");
  AddRateJoin(sql, a, std::to_string(a.CurId), "Currency_Bulletin");
  sql.Add("  INNER JOIN acc_account ON (acc_account.acc_id = acc_moneymoves.mm_acc_id)");
  // Decides which currency a line is reported under. Without option 10 it is the account's own.
  // With it, and with multi-currency accounts enabled, the line's currency counts only where the
  // account's list holds more than one, seen by the comma: a list "1,3" keeps the line's currency,
  // a list "1" falls back to the account's. If multi-currency accounts are off, the line's
  // currency is taken as it is.
  if (!a.Opt(10))
    sql.Add("inner join currency on (acc_account.Cur_id= currency.Cur_id)");
  else if (session.Options().EnabelMultiAccCurreny)
    sql.Add("inner join currency on ( currency.Cur_id  =if(locate(',',acc_account.acc_curlist)>0,acc_moneymoves.Cur_id,"
            "acc_account.Cur_id))");
  else
    sql.Add("inner join currency on ( currency.Cur_id=acc_moneymoves.Cur_id)");
  if (a.Opt(6)) AddRateJoin(sql, a, "currency.cur_id", "currency_bulletin currency_bulletinAccCur");
  if (a.Opt(7)) sql.Add("left outer join acc_costcenter on (acc_costcenter.cc_id=mm_cc)");
  for (size_t i = 0; i < a.Currencies.size(); ++i)
    AddRateJoin(sql, a, std::to_string(a.Currencies[i].Cur_Id),
                "Currency_Bulletin Currency_Bulletin" + std::to_string(i));
  AddAccListJoin(sql, accTable);

  const std::string level = std::to_string(session.user().per_level);
  sql.Add(" where mm_bn_id>0");
  // The user's level must reach both the line and its voucher; a line with a low level inside a
  // voucher of a higher one stays out of the sums.
  sql.Add("And acc_moneymoves.per_level<= " + level);
  sql.Add("And Acc_Bonds.per_level<= " + level);
  // Without option 1 the lines before the from date are not read at all. OldBal is then zero, and
  // AllBal covers just the range instead of the balance up to its end.
  if (!a.Opt(1)) sql.Add("AND acc_moneymoves.mm_Date >= " + SqlDateStr(a.From));
  const std::string centres = a.CostCentre ? acc.Get_CCsons(a.CostCentre) : "";
  if (!centres.empty()) sql.Add("AND MM_CC in " + centres);
  if (a.PostedOnly) TDc_AccFunctions::AddPostedBnCondition(&sql);
  if (a.UnpostedOnly) TDc_AccFunctions::AddUnPostedBnCondition(&sql);
  sql.Add("AND acc_moneymoves.mm_Date <= " + SqlDateStr(a.To));
  acc.AddAccResourceFilter(a.BondTypes, a.BillTypes, &sql);
  AddBranchConditions(session, sql, "bond_brid", a.Branch);
  sql.Add(std::string(" and ") + kExcludedTypes);
  // The range compares account codes, while the arguments hold account ids, hence the lookup.
  // Applied to the lines as well as to the tree, it means that a parent inside the range sums only
  // the sub-accounts that are inside it too.
  if (a.FromAcc) sql.Add("And acc_account.Acc_code>=" + AccountCode(a.FromAcc));
  if (a.ToAcc) sql.Add("And acc_account.Acc_code<=" + AccountCode(a.ToAcc));
  if (a.Opt(7) && !centres.empty()) sql.Add(" and cc_id in " + centres);
  if (!a.AccountConditions.empty()) sql.Add(a.AccountConditions);
  acc.AddGeneralAccCondtions(&sql, false, true, "acc_brid", "acc_account");
  if (a.PostedOnly && !a.UnpostedOnly) AddNonZeroBalanceConditionToSql(sql, "", "acc_account");
  // The grouping keys grow with the options, and AddTreeSums groups by the matching keys. A key
  // missing in one of the two would merge rows that the other keeps apart, for example two
  // currencies of one account under option 10.
  std::vector<std::string> keys = {"acc_account.Acc_ID"};
  if (a.Opt(7)) keys.push_back("CC_id");
  if (a.Opt(10)) keys.push_back("currency.Cur_id");
  sql.Add(KeyList("group by", keys));
  sql.Add(");");
}

// Sums per account of the tree: each account receives the rows of itself and its sub-tree.
void AddTreeSums(Tu_session& session, SqlLines& sql, const TReBalanceArgs& a, const Pieces& p,
                 const std::string& accTable) {
  TBc_AccFunctions& acc = AccFunctions(session);
  const std::string& R = p.R;
  const bool clients = a.Opt(8);
  // A parent of client accounts counts as a leaf in their place.
  const std::string sons =
      clients ? "if(isnull(tbl_clientFatherTEMP.ClientFatherId),acc1.Acc_Sons,0)" : std::string("acc1.Acc_Sons");
  AddMemoryTableHead(sql, "tbl_TEMP2");
  sql.Add("SELECT " + Sum("MBal", R) + " AS MBal ");
  sql.Add(", " + Sum("DBal", R) + " AS DBal ");
  sql.Add(" ," + Sum("OldBal", R) + " AS OldBal ");
  sql.Add(" ," + Sum("AllBal", R) + " AS AllBal ");
  sql.Add(p.O.empty() ? ",0 AS FirstBal " : " ," + Sum("FirstBal", R) + " AS FirstBal ");
  if (a.Opt(5)) {
    sql.Add(" ," + Sum("OldMBal", R) + " AS OldMBal ");
    sql.Add(" ," + Sum("OldDBal", R) + " AS OldDBal ");
  } else {
    sql.Add(" ,0 OldMBal ");
    sql.Add(" ,0 OldDBal ");
  }
  // An account's own rows bring CurBalance, converted from the currency of the lines table to the
  // one joined here. Rows coming up from a sub-account bring AllBal instead, since amounts of
  // accounts in different currencies can only be added in the report currency.
  if (a.Opt(6))
    sql.Add(" ," +
            Sum("if(tbl_TEMP1.acc_id<>acc1.acc_id,AllBal, " +
                    TDc_AccFunctions::CorrectMMValForCurrency("currency.Cur_id", "currency.Cur_Equal", "CurBalance",
                                                              false, "", false, "tbl_TEMP1.cur_equal",
                                                              "tbl_TEMP1.cur_id") +
                    ")",
                R) +
            " as CurBalance");
  for (size_t i = 0; i < a.Currencies.size(); ++i) {
    const std::string v = "val" + std::to_string(i);
    sql.Add(", " + Sum(v, R) + " AS " + v);
  }
  for (const TReBalancePeriodColumn& col : a.PeriodColumns) sql.Add("," + Sum(col.Field, R) + " as " + col.Field);
  if (a.Opt(7)) sql.Add(",MM_CC");
  sql.Add(",acc1.Acc_ID,acc1.Acc_Code," + LangName(session, "acc1.Acc_Name", "acc1.Acc_ename", "acnc"));
  for (const char* line : {",acc1.Acc_FatherAcc", ",currency.Cur_id", ",currency.Cur_Code", ",currency.Cur_Equal"})
    sql.Add(line);
  if (a.Opt(7)) {
    // the lines table already holds the cost centre's name in the session's language
    sql.Add(",CC_ID");
    sql.Add(", CC_Name AS CC_Name");
    sql.Add(",cc_Code");
  }
  sql.Add(", " + TDc_AccFunctions::GetAccountLevel("acc1") + " as AccLevel");
  // The test goes by the father: IsClientAcc is true for an account whose father has at least one
  // client child, and the having clause then drops the account. Its amounts are not lost, because
  // the ancestor join has also added them to the father, which is listed as a leaf.
  if (clients) {
    sql.Add(",!isnull(tbl_clientTEMP.ClientFatherId) IsClientAcc");
    sql.Add("," + sons + " Acc_Sons");
  } else {
    sql.Add(",acc1.Acc_Sons");
  }

  sql.Add("FROM ");
  sql.Add("  tbl_TEMP1");
  // Pairs each row of the lines table with its account and with that account's ancestors. A row
  // thus appears several times, once for each account that receives it, and the grouping below
  // adds them up.
  AddAncestorsJoin(sql, "tbl_TEMP1", "acc1");
  // With multi-currency accounts, amounts that come up from a sub-account are put under the report
  // currency, to match the AllBal used for CurBalance. Say the report currency is 1 and an
  // account's list is "1,3": its row in currency 3 stays in 3 for the account itself, but reaches
  // the parent under currency 1. The parent so gets one row for all that its sub-accounts bring.
  if (!a.Opt(10))
    sql.Add("inner join currency on (Acc1.Cur_id= currency.Cur_id)");
  else if (session.Options().EnabelMultiAccCurreny)
    sql.Add("inner join currency on ( currency.Cur_id  =if(tbl_TEMP1.acc_id=acc1.acc_id,"
            "if(locate(',',acc1.acc_curlist)>0,tbl_TEMP1.Cur_id,acc1.Cur_id)," +
            std::to_string(a.CurId) + "))");
  else
    sql.Add("inner join currency on ( currency.Cur_id=tbl_TEMP1.Cur_id)");
  if (!accTable.empty())
    sql.Add("  inner join " + accTable + " on (" +
            TDc_AccFunctions::GetAccDomainCondition(accTable + ".acc_domain", false, false, "acc1") + ")");
  if (clients) {
    sql.Add("left outer join tbl_clientTEMP on acc1.Acc_FatherAcc=tbl_clientTEMP.ClientFatherId");
    sql.Add("left outer join tbl_clientFatherTEMP on acc1.acc_id=tbl_clientFatherTEMP.ClientFatherId");
  }

  sql.Add(" where ");
  sql.Add("  (acc1.Acc_Type <> 1) and (acc1.Acc_Type <> 10) And (acc1.Acc_Type <> 11)");
  if (a.FromAcc) sql.Add("And acc1.Acc_code>=" + AccountCode(a.FromAcc));
  if (a.ToAcc) sql.Add("And acc1.Acc_code<=" + AccountCode(a.ToAcc));
  acc.AddGeneralAccCondtions(&sql, false, true, "acc_brid", "acc1");
  // Without a tree cut, leaving parents out is a matter of having no sons and can be tested here.
  // With a cut it also depends on AccLevel, a column computed in the select list, so that case is
  // handled in the having clause.
  if (!a.Opt(3) && a.TreeLevel == 0) sql.Add("and " + sons + " = 0");
  if (a.PostedOnly && !a.UnpostedOnly) AddNonZeroBalanceConditionToSql(sql, "", "acc1");
  std::vector<std::string> keys = {"acc1.Acc_ID"};
  if (a.Opt(7)) keys.push_back("CC_id");
  if (a.Opt(10)) keys.push_back("currency.Cur_id");
  sql.Add(KeyList("group by", keys));
  std::vector<std::string> having;
  if (clients) having.push_back("!IsClientAcc");
  // The cut drops deeper accounts, whose amounts are already in their ancestor at the cut level.
  // Without option 3, parents above that level go too. With level 2, a leaf at level 1 stays, a
  // parent at level 1 goes, a parent at level 2 stays and stands for its sub-tree, and level 3 is
  // dropped.
  if (a.TreeLevel > 0) {
    const std::string L = std::to_string(a.TreeLevel);
    having.push_back("AccLevel<=" + L);
    if (!a.Opt(3)) having.push_back("((Acc_Sons=0) or ((" + L + ">0) and (" + L + "=AccLevel)))");
  }
  // The test is on the closing balance, not on whether there was movement: an account with a debit
  // of 100, a credit of -100 and nothing before adds up to 0 and is left out. Rounding first keeps
  // tiny remainders of the sums from counting as a balance.
  if (!a.Opt(4))
    having.push_back("round(OldBal+MBal+DBal+FirstBal," + std::to_string(acc.GetRoundPriceDigits()) + ")!=0");
  for (size_t i = 0; i < having.size(); ++i) sql.Add((i ? "and " : "having ") + having[i]);
  sql.Add(");");
}

void AddClientFathers(SqlLines& sql) {
  // Fills two tables with the same ids because AddTreeSums joins the list in two roles: once on an
  // account's father, to find the accounts to hide, and once on the account itself, to find the
  // parents shown as leaves. This has to run before the tree statement.
  for (const char* table : {"tbl_clientTEMP", "tbl_clientFatherTEMP"}) {
    AddMemoryTableHead(sql, table);
    sql.Add("select distinct(Acc_FatherAcc) as ClientFatherId from acc_account where Acc_FatherAcc>0 and Acc_Type=" +
            std::to_string(kClientAccountType));
    sql.Add(");");
  }
}

void AddResultSelect(SqlLines& sql, const TReBalanceArgs& a) {
  sql.Add(" select  ");
  sql.Add(" tbl_TEMP2.* ");
  // Turns one signed value into two columns, the unused side being null. A value of -250 gives
  // null for the debit and 250 for the credit; zero goes to the debit side as 0.
  auto split = [&](const std::string& v, const std::string& m, const std::string& d) {
    sql.Add(" ,if(" + v + ">=0," + v + ",null) as " + m);
    sql.Add(" ,if(" + v + "<0,abs(" + v + "),null) as " + d);
  };
  for (size_t i = 0; i < a.Currencies.size(); ++i) {
    const std::string n = std::to_string(i);
    split("val" + n, "Mval" + n, "Dval" + n);
  }
  if (a.Opt(6)) split("CurBalance", "MCurBalance", "DCurBalance");
  split("OldBal", "MOldBal", "DOldBal");
  split("FirstBal", "MFirstBal", "DFirstBal");
  split("AllBal", "MAllBal", "DAllBal");
  sql.Add(" from tbl_TEMP2");
  // The account code comes first so that the rows of one account stay together when cost centres
  // or currencies split it into several.
  std::vector<std::string> order = {"acc_code"};
  if (a.Opt(7)) order.push_back("cc_Code");
  if (a.Opt(10)) order.push_back("Cur_id");
  sql.Add(KeyList("order by", order));
}

// What the fill needs of the run, taken on the caller's thread.
struct FillSpec {
  bool PrevTotals = false, OwnCurrency = false, CostCentres = false;
  size_t Currencies = 0;
  std::vector<std::string> PeriodFields;
  int TreeLevel = 0;
};

FillSpec FillSpecOf(const TReBalanceArgs& a) {
  FillSpec s;
  s.PrevTotals = a.Opt(5);
  // Option 10 is tested as well because the arguments seen here are the caller's:
  // GetReBalanceReport adds option 6 only to its own copy.
  s.OwnCurrency = a.Opt(6) || a.Opt(10);
  s.CostCentres = a.Opt(7);
  s.Currencies = a.Currencies.size();
  for (const TReBalancePeriodColumn& c : a.PeriodColumns) s.PeriodFields.push_back(c.Field);
  s.TreeLevel = a.TreeLevel;
  return s;
}

// The rows the totals count: leaf accounts, and with a tree cut the accounts of that level,
// so that no amount counts twice.
bool CountsInTotals(const TQuery& q, int treeLevel) {
  // Acc_Sons comes from the tree statement, so under option 8 a client parent has 0 here and is
  // counted in place of its hidden children.
  return q.FieldByName("Acc_Sons").AsInteger() == 0 ||
         (treeLevel > 0 && q.FieldByName("AccLevel").AsInteger() == treeLevel);
}

// Adds up the listed rows in a pass of its own; WriteRows starts again with First, so the two
// passes don't depend on each other. Closing balances are collected by side and also net: accounts
// at 300 and -120 give balancemaden 300, balancedaen 120 and balance 180.
void AddTotals(TQuery& q, bj::object& res, const TReportEnv& env, int treeLevel) {
  double oldDebit = 0, oldCredit = 0, credit = 0, debit = 0, balDebit = 0, balCredit = 0, balance = 0;
  for (q.First(); !q.Eof(); q.Next()) {
    if (!CountsInTotals(q, treeLevel)) continue;
    // The opening entry and the previous balance are netted per row before a side is chosen: an
    // opening of 500 and a previous balance of -200 add 300 to the debit total and nothing to the
    // credit total.
    const double before = q.FieldByName("OldBal").AsFloat() + q.FieldByName("FirstBal").AsFloat();
    const double all = q.FieldByName("AllBal").AsFloat();
    (before >= 0 ? oldDebit : oldCredit) += std::fabs(before);
    // DBal is zero or negative, so subtracting it makes the credit total positive.
    credit -= q.FieldByName("DBal").AsFloat();
    debit += q.FieldByName("MBal").AsFloat();
    if (all > 0) balDebit += all;
    if (all < 0) balCredit -= all;
    balance += all;
  }
  const std::pair<const char*, std::pair<int, double>> totals[] = {
      {"oldtotalmaden", {2221, oldDebit}}, {"oldtotaldaen", {2222, oldCredit}}, {"totaldaen", {103, credit}},
      {"totalmaden", {104, debit}},        {"balancemaden", {2219, balDebit}},  {"balancedaen", {2220, balCredit}},
      {"balance", {82, balance}},
  };
  json::EnsureArray(res, "totals");
  for (const auto& [name, t] : totals)
    TJsonHelper::AddTotal(res, name, TermText(t.first), env.Format(t.second, ftNormal));
}

void WriteRows(TQuery& q, bj::object& res, const TReportEnv& env, const FillSpec& s) {
  // Rounding applies to the cell values only. AddTotals works from the unrounded query fields, so
  // a total can differ slightly from the sum of the cells shown.
  const bool round = env.ReportsRoundResults();
  for (q.First(); !q.Eof(); q.Next()) {
    bj::object& row = TJsonHelper::AddData(res);
    auto num = [&](const char* key, double v) { row[key] = round ? env.RoundFloat(v, ftNormal) : v; };
    auto field = [&](const std::string& name) { return q.FieldByName(name).AsFloat(); };
    auto text = [&](const char* key, const char* name) { row[key] = q.FieldByName(name).AsString(); };
    const int sons = q.FieldByName("Acc_Sons").AsInteger();
    const int father = q.FieldByName("Acc_FatherAcc").AsInteger();
    // Black marks a leaf, red a parent without a father of its own, blue a parent further down.
    // Under option 8 a client parent is black, as its sons were set to 0.
    row["rowstyle"] = sons == 0 ? "color:black" : father < 1 ? "color:red" : "color:blue";
    row["Acc_ID"] = q.FieldByName("Acc_ID").AsLargeInt();
    row["Acc_FatherAcc"] = father;
    row["Acc_Sons"] = sons;
    text("Acc_Code", "Acc_Code");
    text("acnc", "acnc");
    if (s.CostCentres) {
      row["CC_Id"] = q.FieldByName("CC_ID").AsLargeInt();
      text("CC_Name", "CC_Name");
    }
    num("MFirstBal", field("MFirstBal"));
    num("DFirstBal", field("DFirstBal"));
    if (s.PrevTotals) {
      num("OldTotalMadean", field("OldMBal"));
      num("OldTotalDaen", std::fabs(field("OldDBal")));
    }
    num("MOldBal", field("MOldBal"));
    num("DOldBal", field("DOldBal"));
    // The JSON key uses just the position, while the query field also carries the kind, as in
    // Col_PerM0. The column header builds the same period keys from its own list, so both lists
    // must come out in the same order.
    for (size_t k = 0; k < s.PeriodFields.size(); ++k)
      num(("period" + std::to_string(k)).c_str(), field(s.PeriodFields[k]));
    num("Madean", field("MBal"));
    num("Daen", std::fabs(field("DBal")));
    if (s.PrevTotals) {
      // Movement before the range plus movement in it. The credit parts are both stored as
      // negatives, so each loses its sign before they are added.
      num("TotalMadean", field("MBal") + field("OldMBal"));
      num("TotalDaen", std::fabs(field("DBal")) + std::fabs(field("OldDBal")));
    }
    num("MAllBal", field("MAllBal"));
    num("DAllBal", field("DAllBal"));
    if (s.OwnCurrency) {
      text("Cur_Code", "Cur_Code");
      num("MCurBalance", field("MCurBalance"));
      num("DCurBalance", field("DCurBalance"));
    }
    for (size_t i = 0; i < s.Currencies; ++i) {
      const std::string n = std::to_string(i);
      num(("Mval" + n).c_str(), field("Mval" + n));
      num(("Dval" + n).c_str(), field("Dval" + n));
    }
  }
}

TReBalanceArgs ReadArgs(Tu_session& session, TJsonHelper& form) {
  const TReportParams p(session, form);
  TReBalanceArgs a;
  a.From = p.FromDate("DFrom");
  a.To = p.ToDate("DTo");
  a.Options = p.Ids("ch_Options");
  // The level typed in the form counts only while its check box is set; otherwise it becomes 0,
  // which the SQL takes as no cut. The cost centre level below follows the same rule.
  a.TreeLevel = p.Bool("Ch_TreeLeve") ? p.Int("Edit_Level", 1) : 0;
  a.CCLevel = p.Bool("Ch_CCTreeLeve") ? p.Int("edt_CCLevel", 1) : 0;
  a.Accounts = p.SelectedIds("Frm_Acc", "F_MultiSelect1");
  a.PeriodColumns = GetReBalancePeriodColumns(session, form);
  a.BillTypes = TypeListParam(p, "Frm_Bills");
  a.BondTypes = TypeListParam(p, "Frm_bn");
  a.Currencies = GetReBalanceCurrencyList(session, p.SelectedIds("Frm_Currency", "F_MultiSelectCur"));
  // Values 1 and 2 set one flag each. Any other value, including the default of -1, leaves both
  // off, so posted and unposted lines are counted together.
  const int status = p.Int("cb_status_ledger", -1);
  a.PostedOnly = status == 1;
  a.UnpostedOnly = status == 2;
  a.Period = p.Int("frm_period", 9);
  a.Branch = p.Int("Frm_bransh");
  a.CostCentre = p.Int("frm_cc");
  a.FromAcc = p.Int("Frm_from");
  a.ToAcc = p.Int("Frm_To");
  a.RateType = p.Int("Cb_RateType");
  a.AccountConditions = p.CustomFieldConditions("PageCustomFieldsAccount");
  a.CurId = p.Int("Frm_Currency", 0);
  return a;
}

}  // namespace detail_rebalance

// Called twice for one run, by ReadArgs for the SQL and by the column header for the captions. The
// two calls must give the same list, since values and captions meet only through their position.
TReBalancePeriodColumns GetReBalancePeriodColumns(Tu_session& session, TJsonHelper& form) {
  const TReportParams p(session, form);
  TReBalancePeriodColumns out;
  if (!p.Bool("ch_GroupByPeriod")) return out;
  const int unit = p.Int("cboEvery", 1);
  TPeriodsArr periods;
  GetPeriod(DateOptionsOf(session.Options()), p.FromDate("DFrom"), p.ToDate("DTo"), periods,
            unit == 2 ? RDTYearly : unit == 1 ? RDTMonthly : RDTDaily, p.Int("edtEvery", 1), false);
  const IntArray kinds = p.Ids("cbshow");
  for (const TPeriods& period : periods) {
    // This fixed order, not the order in which the user picked the kinds, decides the columns.
    // Index counts through the whole list and keeps the field names unique: two months with debit
    // and balance give Col_PerM0, Col_PerB1, Col_PerM2 and Col_PerB3.
    for (int kind : {1, 2, 0}) {
      if (!IntArrayContains(kind, kinds)) continue;
      TReBalancePeriodColumn c;
      c.Caption = period.Cap;
      c.From = period.FrmDate;
      c.To = period.ToDate;
      c.Debit = kind == 1;
      c.Credit = kind == 2;
      c.Balance = kind == 0;
      c.Index = static_cast<int>(out.size());
      c.Field = std::string("Col_Per") + (c.Debit ? "M" : c.Credit ? "D" : "B") + std::to_string(c.Index);
      out.push_back(std::move(c));
    }
  }
  return out;
}

// Keeps the order of the ids, and repeats if there are any, because the position in this list
// names the SQL and JSON columns of each currency. An empty selection gives no extra columns.
TCurArray GetReBalanceCurrencyList(Tu_session& session, const IntArray& ids) {
  TBc_AccFunctions& acc = AccFunctions(session);
  TCurArray out;
  for (int id : ids) {
    CurRec c;
    c.Cur_Id = id;
    c.Cur_Code = acc.GetCurrencyCode(id);
    c.Cur_Equal = acc.GetCurrencyEqual(id, TDateTime(0));
    out.push_back(std::move(c));
  }
  return out;
}

void GetReBalanceReport(TQuery& qry, Tu_session& session, const TReBalanceArgs& args, TReportOpen open) {
  TReBalanceArgs a = args;
  TBc_AccFunctions& acc = AccFunctions(session);
  const double rate = acc.GetCurEqual(a.CurId, Now());
  // One row per currency needs the balance in that currency, so the option is added before any SQL
  // is written. The arguments are copied first, as this and the period dates change them.
  if (a.Opt(10) && !a.Opt(6)) a.Options.push_back(6);
  // Has to come before the conditions below, because the dates are written into the SQL as text
  // and a later change would not reach them.
  SessionPeriodToDates(session, a.Period, a.From, a.To);

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  // Receives the script, so it is called ahead of the statements that join the table it names. An
  // empty name stands for no account selection, and the joins and the drop are then skipped.
  const std::string accTable = TDc_AccFunctions::GetAccDomainTblForAccList(sql, a.Accounts);
  detail_rebalance::Pieces p;
  p.R = acc.GetRoundPRiceExtraDigits();
  p.V = TDc_AccFunctions::CorrectMMValForCurrency(a.CurId, rate, "MM_Val", true, "currency_bulletin", true);
  // The from date itself belongs to the range, as the comparison is strict. With 1 March as from
  // date, a line of 28 February is previous balance and one of 1 March is movement.
  const std::string B = "(acc_moneymoves.mm_Date<" + SqlDateStr(a.From) + ")";
  // Without opening-entry columns both tests are the plain date test, and opening entries count as
  // ordinary lines.
  p.Bx = p.Bp = B;
  if (a.Opt(2)) {
    const std::string types = acc.GetBeginningBondtypesList();
    if (!types.empty()) {
      p.O = "(acc_moneymoves.mm_Date<=" + SqlDateStr(session.Options().AccFileStartDate) +
            " and (Bond_Type_ID in (" + types + ")) and (Bn_Orgin2=0) and (Bn_OrginId=0) )";
      // An opening entry is taken out of the range by Bx and out of the previous balance by Bp,
      // whatever its date, so that it shows up in FirstBal alone. Changing one of the two tests
      // without the other would count its amount twice or lose it from the columns while AllBal
      // still holds it.
      p.Bx = "(" + B + " Or " + p.O + ")";
      p.Bp = "(" + B + " and not " + p.O + ")";
    }
  }

  // The order matters: the tree statement reads tbl_TEMP1 and, with option 8, both client tables,
  // and the result select reads tbl_TEMP2.
  detail_rebalance::AddLineSums(session, sql, a, p, accTable);
  if (a.Opt(8)) detail_rebalance::AddClientFathers(sql);
  detail_rebalance::AddTreeSums(session, sql, a, p, accTable);
  script.ResultHead();
  detail_rebalance::AddResultSelect(sql, a);
  script.ResultTail();
  if (!accTable.empty()) script.DropAfter(accTable);
  script.DropAfter("tbl_TEMP1");
  script.DropAfter("tbl_TEMP2");
  if (a.Opt(8)) {
    script.DropAfter("tbl_clientTEMP");
    script.DropAfter("tbl_clientFatherTEMP");
  }
  script.Run();
}

// Describes the columns that WriteRows fills, so the field names here and the keys there must
// match. Options are read from the form, without the option 6 that GetReBalanceReport may add.
void GetReBalanceReportColumnHeader(Tu_session& session, bj::object& header, TJsonHelper& form) {
  const TReportParams p(session, form);
  const IntArray options = p.Ids("ch_Options");
  auto opt = [&](int n) { return IntArrayContains(n, options); };
  const TCurArray currencies = GetReBalanceCurrencyList(session, p.SelectedIds("Frm_Currency", "F_MultiSelectCur"));
  const TReBalancePeriodColumns periods = GetReBalancePeriodColumns(session, form);
  using F = TColFilter;
  // Joins several terms with spaces into one caption, for columns whose title is made of more than
  // one term.
  auto terms = [](std::initializer_list<int> ids) {
    std::string out;
    for (int id : ids) out += (out.empty() ? "" : " ") + TermText(id);
    return out;
  };
  AddReportColumn(header, {"rowstyle", 0, 1, false, 100, F::None, false}, "rowstyle");
  AddRefColumns(header, {"Acc_ID", "Acc_FatherAcc", "Acc_Sons", "CC_Id"});
  AddReportColumns(header, {
      {"Acc_Code", 243, 1},
      {"acnc", 1338, 1, true, 5},
      {"CC_Name", 43, 1, true, 5, F::Checked, opt(7)},
      {"MFirstBal", 7552, 3, true, 100, F::Textbox, opt(2)},
      {"DFirstBal", 7553, 3, true, 100, F::Textbox, opt(2)},
  });
  AddReportColumn(header, {"OldTotalMadean", 0, 3, true, 100, F::Textbox, opt(5)}, terms({415, 4114, 79}));
  AddReportColumn(header, {"OldTotalDaen", 0, 3, true, 100, F::Textbox, opt(5)}, terms({415, 4114, 81}));
  AddReportColumn(header, {"MOldBal", 0, 3}, terms({1689, 79}));
  AddReportColumn(header, {"DOldBal", 0, 3}, terms({1689, 81}));
  for (size_t k = 0; k < periods.size(); ++k) {
    const TReBalancePeriodColumn& c = periods[k];
    const std::string field = "period" + std::to_string(k);
    AddReportColumn(header, {.datafield = field.c_str(), .caption = 0, .type = 3, .dynamic = true},
                    TermText(c.Balance ? 82 : c.Credit ? 81 : 79) + " - " + c.Caption);
  }
  AddReportColumns(header, {{"Madean", 79, 3, true, 30}, {"Daen", 81, 3, true, 30}});
  AddReportColumn(header, {"TotalMadean", 0, 3, true, 100, F::Textbox, opt(5)}, terms({415, 79}));
  AddReportColumn(header, {"TotalDaen", 0, 3, true, 100, F::Textbox, opt(5)}, terms({415, 81}));
  AddReportColumn(header, {"MAllBal", 0, 3, true, 5}, terms({526, 79}));
  AddReportColumn(header, {"DAllBal", 0, 3, true, 5}, terms({526, 81}));
  // Same condition as OwnCurrency in FillSpecOf, so the flag on these columns agrees with the
  // cells being written.
  const bool own = opt(6) || opt(10);
  AddReportColumn(header, {"Cur_Code", 135, 1, true, 100, F::Textbox, own});
  AddReportColumn(header, {"MCurBalance", 0, 3, true, 100, F::Textbox, own}, terms({4115, 79}));
  AddReportColumn(header, {"DCurBalance", 0, 3, true, 100, F::Textbox, own}, terms({4115, 81}));
  // Uses the list position for the field names, as WriteRows does, and the currency code only for
  // the caption.
  for (size_t i = 0; i < currencies.size(); ++i) {
    const std::string n = std::to_string(i), code = "-" + currencies[i].Cur_Code;
    const std::string m = "Mval" + n, d = "Dval" + n;
    AddReportColumn(header, {.datafield = m.c_str(), .caption = 0, .type = 3, .dynamic = true},
                    terms({526, 79}) + code);
    AddReportColumn(header, {.datafield = d.c_str(), .caption = 0, .type = 3, .dynamic = true},
                    terms({526, 81}) + code);
  }
}

// The values chosen here come back through ReadArgs, the period columns and the column header,
// which look them up by control name. A control such as ch_Options or cbshow that is renamed here
// must be renamed there as well.
void GetReBalanceReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "Frm_Acc", .caption = 1338, .level = 5, .tag = 23, .multi = true});
  f.Frame({.name = "frm_from", .caption = 1579, .tag = 124});
  f.Frame({.name = "frm_to", .caption = 1580, .tag = 124});
  f.Frame({.name = "frm_cc", .caption = 43, .tag = 163});
  CurrencyFrame(f, 5);
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 5});
  f.Group("GroupBox1", 24, 4);
  f.Date({.name = "DFrom", .caption = 25, .level = 10, .def = session.Options().AccFileStartDate});
  f.Date({.name = "DTo", .caption = 26, .level = 10, .def = Now()});
  f.Period("frm_period", 5);
  f.EndGroup();
  f.Group("RzGroupBox1", 0, 6);
  f.Check({.name = "Ch_TreeLeve", .caption = 1365, .level = 5, .def = false});
  f.Int({.name = "Edit_Level", .level = 5, .def = 1});
  f.EndGroup();
  f.Group("Grp_CCLevel", 0, 6);
  f.Check({.name = "Ch_CCTreeLeve", .caption = 2492, .level = 20, .def = false});
  f.Int({.name = "edt_CCLevel", .level = 20, .def = 1});
  f.EndGroup();
  f.Group("group_ratetype", 0, 4);
  f.Combo({.name = "Cb_RateType", .caption = 8158, .items = TermItems({{8160, 0}, {8159, 1}}, 0)});
  f.EndGroup();
  f.Category("TabSheet2", 189);
  f.MultiFrame({.name = "F_MultiSelect1", .caption = 1338, .level = 20, .tag = 23});
  f.Category("TabCurrency", 1668);
  f.MultiFrame({.name = "F_MultiSelectCur", .caption = 1668, .tag = 21});
  f.Category("TabSheet5", 141);
  TypeListCombos(f);
  f.Category("Tab_Group", 195);
  f.Check({.name = "ch_GroupByPeriod", .caption = 2549, .level = 20, .def = false});
  f.Group("RzPanel_grouprep_accbal5", 0, 5);
  f.Int({.name = "edtEvery", .caption = 2186, .level = 20, .def = 1});
  f.Combo({.name = "cboEvery", .level = 20, .items = FillPeriodUnitComboItems(session), .selected = "1"});
  f.EndGroup();
  // the balance item, third in the list, is checked
  f.MultiCombo({.name = "cbshow", .caption = 5550, .items = TermItems({{79, 1}, {81, 2}, {82, 0}}), .selected = "2",
                .style = 1});
  f.Group("ch_OptionsPnl", 0, 4);
  TControlItems options = TermItems(
      {{1334, 1}, {7551, 2}, {2223, 3}, {1331, 4}, {2226, 5}, {9427, 10}, {2224, 6}, {2225, 7}, {145, 9}, {8329, 8}});
  const bool multiCurrency = session.Options().EnabelMultiAccCurreny;
  // Starts with earlier lines counted and parent accounts listed; one row per account and currency
  // is added where multi-currency accounts are enabled.
  for (TControlItem& item : options)
    item.Itemselected = item.ItemValue == 1 || item.ItemValue == 3 || (multiCurrency && item.ItemValue == 10);
  f.MultiCombo({.name = "ch_Options", .caption = 630, .items = std::move(options), .selected = "", .style = 1});
  f.EndGroup();
  f.Category("PageOtherOpts", 143);
  f.Combo({.name = "cb_status_ledger", .caption = 2594, .items = TermItems({{147, 0}, {4841, 1}, {4840, 2}}),
           .selected = "1"});
  f.Category("PageCustomFieldsAccount", TermText(2881) + " - " + TermText(194));
  f.CustomFields(detail_rebalance::kAccountCard, "Acc");
}

// Everything taken from the form and the session is prepared before the query starts. The fill
// callback owns copies of the header, the environment and the spec, so it holds no reference to
// local variables that are gone by the time it runs.
void DoReBalanceReport(TReportRun& run) {
  const TReBalanceArgs a = detail_rebalance::ReadArgs(run.Session, run.Json);
  bj::object header;
  // Without a result object the header stays empty, and the loop in the fill then has nothing to
  // copy.
  if (run.res) GetReBalanceReportColumnHeader(run.Session, header, run.Json);
  const TReportEnv env(run.Session, run.Output);
  const detail_rebalance::FillSpec spec = detail_rebalance::FillSpecOf(a);
  const bool fillData = run.AFillData;
  TFillPro fill = [header = std::move(header), env, spec, fillData](TQuery& qry, bj::object& res) {
    for (const auto& [key, value] : header) json::PutKey(res, key, value);
    detail_rebalance::AddTotals(qry, res, env, spec.TreeLevel);
    // Totals are written in either case; only the rows depend on the flag, so a run without data
    // still returns the columns and the sums.
    if (fillData) detail_rebalance::WriteRows(qry, res, env, spec);
  };
  GetReBalanceReport(run.Qry, run.Session, a, OpenWithFill(run, std::move(fill)));
}

}  // namespace quenda
