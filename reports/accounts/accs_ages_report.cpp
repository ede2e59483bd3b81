/*
 * Ages the balances of leaf accounts: payments are set against the oldest debts first, and what is
 * left of the debts is shown per period. GetAccsAgesPeriods defines the buckets for both the
 * column header and the SQL, which keeps their field names equal. GetAccsAgesReport writes one
 * script: accbal_temp takes the sums per bucket, bnrelations_temp the amounts tied to certain
 * vouchers, a chain of updates settles the buckets, and the last select reads the outcome. Builder
 * supplies the conditions and currency expressions these statements share. The order matters,
 * since later statements read the tables of earlier ones.
 */
#include "reports/accounts/accs_ages_report.h"

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/dates/company_calendar.h"
#include "helpers/functions/functions.h"
#include "reports/accounts/account_pieces.h"
#include "reports/accounts/payment_condition_report.h"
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

namespace detail_accs_ages {

// A move with rows in acc_mmdet counts by the date and value of those rows. Without them the outer
// join gives nulls, and the move's own date and value are used.
constexpr const char* kMd = "ifnull(mmdet_mm_date,acc_moneymoves.mm_Date)";
constexpr const char* kMv = "ifnull(mmdet_mm_val,acc_moneymoves.MM_Val)";
// Direction 0 makes positive values the debts; any other makes negative values the debts.
// Direction 2 is settled by the sum of the two stored balances: above 0 gives 0, otherwise 1.
constexpr const char* kDir = "if(Acc_direct=2,if((acc_madeanBal+acc_daenBal)>0,0,1),Acc_direct)";
constexpr size_t kChunk = 200;  // bucket columns per sub-select
constexpr size_t kTerms = 400;  // relation terms per matching statement

std::string Suffix(size_t k) { return k ? std::to_string(k) : ""; }

// The from-condition of a range ("" without a lower bound) and its upper bound on `date`.
std::string RangeCondition(const TAccAgeDtSample& e, const std::string& date) {
  // Leaves one parenthesis open on purpose. The text follows "if", as in "if (( (d >= x) and (d <=
  // y))", and the caller adds the two values and the closing bracket.
  std::string out = "(( ";
  if (e.fromDate.Value() != 0) out += "(" + date + " >= " + SqlDateStr(e.fromDate) + ") and";
  return out + " (" + date + " <= " + SqlDateStr(e.toDate) + "))";
}

// Keeps references to the arguments and the SQL text, so both must outlive it, and changes made to
// the arguments later show in what it writes next.
class Builder {
 public:
  Builder(Tu_session& session, const TAccsAgesArgs& a, SqlLines& sql)
      : session_(session), acc_(AccFunctions(session)), a_(a), sql_(sql) {}

  std::string accTable;
  std::vector<std::string> accLists;  // client-account lists the accounts must be in

  void AccountConditions() const { AccountConditions(accTable); }
  // The same, with the account list read from `table` (a copy of accTable).
  void AccountConditions(const std::string& table) const {
    // Writes the joins on the account list and then the "where", so it must come after the
    // statement's other joins and before its further "and" lines.
    AddLeafAccountConditions(sql_, table, accLists);
    if (a_.AccType != -1) sql_.Add("and acc_account.acc_type = " + std::to_string(a_.AccType) + " ");
    acc_.AddGeneralAccCondtions(&sql_, false, true, "acc_brid", "acc_account");
  }

  void MoveConditions() const {
    const std::string level = std::to_string(session_.user().per_level);
    if (a_.AgeDate.Value() > 0) sql_.Add("And mm_Date <= " + SqlDateStr(a_.AgeDate));
    if (a_.CostCentre) sql_.Add("AND MM_CC in " + acc_.Get_CCsons(a_.CostCentre));
    sql_.Add("and acc_moneymoves.per_level<= " + level);
    if (a_.ClientAcc) sql_.Add("and acc_moneymoves.Client_accid= " + std::to_string(a_.ClientAcc));
    sql_.Add("And Acc_Bonds.per_level<= " + level);
    // With the accounts' own currencies this step is skipped, and AccountCurrencyCondition filters
    // by the joined currency row instead.
    if (!a_.AccCurrency) TDc_AccFunctions::CorrectCurrency(a_.CurId, &sql_);
    // With sub-branches the helper gets the chosen branch. Without them it gets 0, and the next
    // line asks for exactly that branch.
    AddBranchConditions(session_, sql_, "bond_brid", a_.WithSubBranches ? a_.Branch : 0);
    if (!a_.WithSubBranches && a_.Branch) sql_.Add("and bond_brid=" + std::to_string(a_.Branch));
    TDc_AccFunctions::AddPostedBnCondition(&sql_);
  }

  // In each account's own currency, currency-difference vouchers count only in currency 1.
  void AccountCurrencyCondition(const char* bonds) const {
    // Names the currency table, which CurrencyJoins brings in under the same AccCurrency switch. A
    // statement using this condition needs that join too.
    if (a_.AccCurrency) sql_.Add(std::string(" and ((currency.Cur_id=1) or (") + bonds + ".Bn_Orgin2<>56))");
  }

  // The rate join of the target currency on `date`.
  void CurrencyJoins(const std::string& date, const std::string& accountCur) const {
    if (a_.AccCurrency) {
      // Must stand before the rate join, which refers to currency.cur_id of this row.
      sql_.Add("    Inner join currency   On (currency.Cur_id  = " + accountCur + ") ");
      TDc_AccFunctions::AddCurrBulletinjoin(&sql_, date, "currency.cur_id", "Currency_Bulletin");
    } else {
      TDc_AccFunctions::AddCurrBulletinjoin(&sql_, date, std::to_string(a_.CurId), "Currency_Bulletin");
    }
  }

  // Returns an SQL expression and writes nothing. In a single report currency the rate from
  // SetRate becomes part of the text, so SetRate has to be called first.
  std::string Value(const std::string& value, const std::string& rateFld, const std::string& curFld) const {
    if (a_.AccCurrency)
      return TDc_AccFunctions::CorrectMMValForCurrency("currency.Cur_id", "currency.Cur_Equal", value, true,
                                                       "currency_bulletin", true, rateFld, curFld);
    return TDc_AccFunctions::CorrectMMValForCurrency(a_.CurId, rate_, value, true, "currency_bulletin", true, rateFld,
                                                     curFld);
  }

  void SetRate(double rate) { rate_ = rate; }

 private:
  Tu_session& session_;
  TBc_AccFunctions& acc_;
  const TAccsAgesArgs& a_;
  SqlLines& sql_;
  double rate_ = 1;
};

// One statement adding (sign +) or taking back (sign -) the relation sums R[j] ... R[0], split
// so that no statement holds more than kTerms of them.
void AddRelationTerms(SqlLines& sql, const std::string& head, const TAccAgeDtSampleArr& R, size_t j, char sign) {
  std::string line = head;
  // Counts from j down to 0 inclusive; testing before the decrement keeps the unsigned index from
  // wrapping.
  for (size_t y = j + 1; y-- > 0;) {
    if (y != 0 && y % kTerms == 0) {
      sql.Add(line + ";");
      // The next statement goes on from the TempVal the previous one stored, so splitting the sum
      // does not change its result.
      line = "update accbal_temp set TempVal=TempVal";
    }
    line += std::string(1, sign) + "(if(Acc_direct=0,1,-1)*" + R[y].FldName + ")";
  }
  sql.Add(line + ";");
}

}  // namespace detail_accs_ages

// The first two entries are the payments and the balance, then come count + 1 debt buckets, newest
// first. With days, length 30, count 2 and 30 June: f1 runs from 1 June to 30 June, f2 from 2 May
// to 31 May, and f3 takes everything up to 1 May.
TAccAgeDtSampleArr GetAccsAgesPeriods(Tu_session& session, int count, int length, int type, TDateTime ageDate) {
  const DateOptions o = DateOptionsOf(session.Options());
  const TDateTime D = ageDate.DateOnly();
  const bool days = type == 1;
  const std::string unit = TermText(days ? 570 : 1366);
  auto back = [&](int n) { return days ? D.AddDays(-n) : IncMarluxMonth(o, -n, D); };
  // These two have no lower bound and end on the report date. The flags decide which moves count:
  // IsDaen alone takes the payments, both flags take everything.
  TAccAgeDtSampleArr list{{.toDate = D, .FldName = "daenbal", .IsDaen = true},
                          {.ColCaption = TermText(82), .toDate = D, .FldName = "Bal", .IsMadeam = true, .IsDaen = true}};
  for (int i = 0; i <= count; ++i) {
    const int a = length * i, c = length * (i + 1);
    TAccAgeDtSample e{.toDate = back(a), .FldName = "f" + std::to_string(i + 1), .IsMadeam = true};
    // The last bucket gets no fromDate, so RangeCondition leaves out the lower bound and older
    // debts are all caught here.
    if (i == count) {
      e.ColCaption = TermText(3434) + " " + std::to_string(a) + " " + unit;
    } else {
      // One day after the upper end of the next older bucket, so neighbouring buckets neither
      // overlap nor leave a gap.
      e.fromDate = back(c).AddDays(1);
      e.ColCaption = std::to_string(c) + " " + unit;
    }
    list.push_back(std::move(e));
  }
  return list;
}

void GetAccsAgesReport(TQuery& qry, Tu_session& session, const TAccsAgesArgs& args, TReportOpen open) {
  using namespace detail_accs_ages;
  TAccsAgesArgs a = args;
  // Maturities are joined by client and unrelated payments are worked out per client account, so
  // both are turned off when the rows are not split that way.
  if (!a.SplitByClientAcc) a.ShowMaturities = a.ShowUnrelated = false;
  TBc_AccFunctions& acc = AccFunctions(session);
  Tconnection& conn = session.Connection();
  const bool byClient = a.SplitByClientAcc, byCC = a.SplitByCostCentre;

  // Built on the local copy `a`, which is still changed below. It writes to qry.SQL() while the
  // lines further down use script.SQL(); both have to be the same text for the pieces to
  // interleave.
  Builder b(session, a, qry.SQL());
  // The lists pushed to accLists narrow the report: an account must be in each of them.
  if (a.ClientGroup) b.accLists.push_back(acc.GetClients(a.ClientGroup, 0, "", true, true));
  if (!a.CustomConditions.empty()) b.accLists.push_back(acc.GetClients(0, 0, a.CustomConditions, true, true));
  if (a.Delegate) {
    const std::string del = std::to_string(a.Delegate);
    // If the delegate is the salesman of some client, that delegate's clients become one more
    // restricting list. If not, the clients found through the delegate's bills are added to the
    // chosen accounts, which widens the choice instead.
    if (conn.RunSelect("select client_id from client where salesman_id=" + del, Variant(0)).ToFloat() == 0) {
      // nobody's salesman: the clients of the delegate's bills join the chosen accounts
      const std::string clients =
          conn.RunSelect("select group_concat(distinct(client_id)) from bill where del_id=" + del, Variant("-1"))
              .ToString();
      IntArray ids;
      CommaTextToIntArray(acc.GetClients(0, 0, "", false, true, 0, clients), ids);
      a.Accounts.insert(a.Accounts.end(), ids.begin(), ids.end());
    } else {
      b.accLists.push_back(acc.GetClients(0, a.Delegate, "", true, true));
    }
  }

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  const std::string billTable = AddItemBillList(sql, a.Items);
  // Must come before the maturities and the account table below, as both take the accounts from
  // a.Accounts.
  if (a.ExtraAccount) a.Accounts.push_back(a.ExtraAccount);
  const TAccAgeDtSampleArr B = GetAccsAgesPeriods(session, a.PeriodCount, a.PeriodLength, a.PeriodType, a.AgeDate);
  const size_t F1 = 2;
  // The relation buckets: "r0" on the day after the date (no relation lies there), then one
  // per debt bucket.
  TAccAgeDtSampleArr R{{.fromDate = a.AgeDate.DateOnly().AddDays(1), .toDate = a.AgeDate.DateOnly().AddDays(1),
                        .FldName = "r0"}};
  // R[m] covers the same dates as debt bucket f<m>, because "r0" fills position 0; the settling
  // loop counts on this. The names run r0, r2, r3 and so on, and need only be unique.
  for (size_t i = F1; i < B.size(); ++i)
    R.push_back({.fromDate = B[i].fromDate, .toDate = B[i].toDate, .FldName = "r" + std::to_string(R.size() + 1)});
  // The rate is the one of today, whatever the ageing date. It has to be set before the Value
  // calls below put it into their text.
  b.SetRate(acc.GetCurEqual(a.CurId, Now()));

  if (a.ShowMaturities) {
    TPaymentConditionArgs m;
    m.MoveTo = a.AgeDate;
    m.CurId = a.CurId;
    m.Branch = a.Branch;
    m.Accounts = a.Accounts;
    m.ClientGroup = a.ClientGroup;
    m.ClientAcc = a.ClientAcc;
    // One row per client is needed, because the final select joins Maturities_temp on Client_Id
    // alone.
    m.ByClient = true;
    m.BillTypes = m.BondTypes = IntArray{-100};
    TReportOpen into;
    into.AddResultsToTempTable = "Maturities_temp";
    into.JustFillSql = true;
    GetPaymentConditionReport(qry, session, m, std::move(into));
  }
  b.accTable = TDc_AccFunctions::GetAccDomainTblForAccList(sql, a.Accounts);
  const std::string V = b.Value(kMv, "acc_moneymoves.cur_equal", "acc_moneymoves.cur_id");
  const std::string RV = b.Value("br_value", "bond_relations.br_Cur_equal", "bond_relations.br_Cur_id");

  // Per account (and client account, cost centre): the balance, payments and debts per bucket.
  const size_t chunks = (B.size() + kChunk - 1) / kChunk;
  // The sub-selects are joined in one statement, and MySQL opens a temporary table once per
  // statement: each sub-select after the first reads copies of the work tables.
  std::vector<std::string> accTables{b.accTable}, billTables{billTable};
  const auto copy = [&](const std::string& table, size_t k) {
    return table.empty() ? table : script.CopyTable(table, table + "_k" + std::to_string(k));
  };
  for (size_t k = 1; k < chunks; ++k) {
    accTables.push_back(copy(b.accTable, k));
    billTables.push_back(copy(billTable, k));
  }
  AddMemoryTableHead(sql, "accbal_temp");
  for (size_t k = 0; k < chunks; ++k) {
    const std::string s = Suffix(k);
    sql.Add(k == 0 ? " Select * from " : " inner join  ");
    sql.Add("  ( ");
    sql.Add("   Select ");
    // The outer "Select *" puts the columns of the sub-selects into one table, so the repeated key
    // and total columns need a suffix to keep their names distinct.
    sql.Add("    MM_Acc_Id as MM_Acc_Id" + s);
    sql.Add(std::string("   ,") + kDir + " as Acc_direct" + s);
    for (size_t i = k * kChunk; i < std::min(B.size(), (k + 1) * kChunk); ++i) {
      const TAccAgeDtSample& e = B[i];
      sql.Add("  ,Sum( if " + RangeCondition(e, kMd));
      // The balance takes each value in range. A debt bucket takes values whose sign fits the
      // account's direction, and the payments column those of the opposite sign.
      if (e.IsMadeam && e.IsDaen)
        sql.Add("              , " + V);
      else if (e.IsMadeam)
        sql.Add(std::string("              , if( ((") + kMv + ">0) and (" + kDir + "=0)) or ((" + kMv + "<0) and (" +
                kDir + "!=0))," + V + ",0)  ");
      else
        sql.Add(std::string("              , if(((") + kMv + "<0) and (" + kDir + "=0)) or ((" + kMv + ">0) and (" +
                kDir + "!=0))," + V + ",0) ");
      sql.Add("              , 0 ");
      sql.Add("            )  ");
      sql.Add("      ) as " + e.FldName);
    }
    // Only creates the column; the update after the table is built overwrites it with the
    // payments.
    sql.Add(std::string(",") + kMv + " as TempVal" + s);
    sql.Add(std::string(",sum(if(") + kMv + ">0," + kMv + ",0)) as totalmadean" + s);
    sql.Add(std::string(",sum(if(") + kMv + "<=0," + kMv + "*-1,0)) as totaldaen" + s);
    // A zero that gives the column a numeric type. Rows without a relation keep it; the others get
    // their sum from bnrelations_temp.
    if (a.ShowUnrelated) sql.Add(",acc_account.Acc_Balance*0 as  relatedPayments" + s);
    if (byCC) sql.Add(",MM_CC as cc_id" + s);
    if (byClient) sql.Add(",Client_accid as Client_accid" + s);
    sql.Add("    From acc_moneymoves ");
    sql.Add("    Inner join acc_account On (acc_moneymoves.MM_Acc_Id = acc_account.Acc_Id) ");
    sql.Add("    Inner join acc_bonds   On (acc_moneymoves.MM_Bn_Id  = acc_bonds.Bn_Id) ");
    sql.Add("    left outer join acc_mmdet on (acc_mmdet.mmdet_mm_id=acc_moneymoves.mm_id)");
    b.CurrencyJoins(a.AccCurrency ? "acc_moneymoves.mm_Date" : kMd, "acc_account.Cur_Id");
    // Has to stand before AccountConditions, which opens the "where". Each sub-select names its
    // own copy of the bill and account tables.
    TDc_AccFunctions::AddBillListFilter(billTables[k], &sql);
    b.AccountConditions(accTables[k]);
    b.MoveConditions();
    b.AccountCurrencyCondition("acc_bonds");
    sql.Add("   Group By acc_moneymoves.MM_Acc_Id   " + std::string(byClient ? ",Client_accid" + s : "") +
            (byCC ? ",cc_id" + s : ""));
    sql.Add("  ) as K" + std::to_string(k));
    if (k > 0) {
      const std::string p = "K" + std::to_string(k - 1), c = "K" + std::to_string(k), ps = Suffix(k - 1);
      // The sub-selects group the same moves by the same keys, so a group of one has its partner
      // in the next and the inner join just sets their columns side by side.
      sql.Add("  on  " + p + ".MM_Acc_Id" + ps + "=" + c + ".MM_Acc_Id" + s);
      if (byCC) sql.Add("and " + p + ".cc_id" + ps + "=" + c + ".cc_id" + s + " ");
      if (byClient) sql.Add("and " + p + ".Client_accid" + ps + "=" + c + ".Client_accid" + s);
    }
  }
  sql.Add(");");
  const std::string keyParts = std::string(byCC ? ",cc_id " : "") + (byClient ? ",Client_accid" : "");
  sql.Add("ALTER TABLE  accbal_temp");
  // The key repeats the grouping, so there is one row per account and, when split, per client
  // account and cost centre.
  sql.Add("  ADD PRIMARY KEY (MM_Acc_Id" + keyParts + ");");
  // the pool starts as the account's payments, signed
  sql.Add("update accbal_temp set TempVal=daenbal;");
  // Rows that get no match from bnrelations_temp keep the default 0, so the sums below never meet
  // a null.
  for (const TAccAgeDtSample& r : R)
    sql.Add(" alter table accbal_temp add column " + r.FldName + " double NOT NULL  default '0' ;");

  // Relation sums per account, client account and cost centre, by the second voucher's date.
  const bool considerRelations = session.Options().ConsiderBondrelationinAG;
  const std::string D = SqlDateStr(a.AgeDate);
  AddMemoryTableHead(sql, "bnrelations_temp");
  sql.Add("select ");
  sql.Add(" bond_relations.br_accid as Acc_Id");
  if (byClient) sql.Add(",br_Client_accid");
  if (byCC) sql.Add(",MM_CC as cc_id ");
  if (a.ShowUnrelated) sql.Add("  ,Sum( " + RV + " ) as relatedPayments");
  for (const TAccAgeDtSample& r : R) {
    // With relations switched off the columns still exist, filled with 0, so the update and the
    // settling below need no second form.
    if (!considerRelations) {
      sql.Add("   ,0 as " + r.FldName);
      continue;
    }
    sql.Add("  ,Sum( if " + RangeCondition(r, "mm_date"));
    sql.Add("              , " + RV + " ");
    sql.Add("              , 0 ");
    sql.Add("            )  ");
    sql.Add("      ) as " + r.FldName);
  }
  sql.Add(" from bond_relations ");
  sql.Add("    Inner join ");
  sql.Add("     (");
  sql.Add("      select acc_account.Acc_Id,mm_date,MM_CC,Bn_Id,acc_account.Cur_Id,Bn_Orgin2 from acc_moneymoves "
          "inner join acc_bonds on bn_id=mm_bn_id");
  sql.Add("    Inner join acc_account On (acc_moneymoves.MM_Acc_Id = acc_account.Acc_Id) ");
  b.AccountConditions();
  b.MoveConditions();
  if (a.AgeDate.Value() > 0) sql.Add("And acc_bonds.Bn_Date <= " + D);
  // One row per voucher and account. Without the grouping, a voucher with two moves on the account
  // would count its relation twice.
  sql.Add("       group by bn_id,Acc_Id ");
  sql.Add("       ) as acc_bondstemp ");
  sql.Add("      On (bond_relations.br_sbn_id  = acc_bondstemp.Bn_Id) and (bond_relations.br_accid = "
          "acc_bondstemp.Acc_Id) ");
  // From here acc_bonds is the first voucher of the relation, while acc_bondstemp stands for the
  // second. Both must be within the user's level, and neither may be dated after the report date.
  sql.Add("\t  inner join acc_bonds on  bond_relations.br_fbn_id  = acc_bonds.Bn_Id and (Acc_Bonds.per_level<= " +
          std::to_string(session.user().per_level) + ")");
  b.CurrencyJoins("acc_bondstemp.mm_date", "acc_bondstemp.Cur_Id");
  sql.Add("where bond_relations.br_id!=0 ");
  // Neither use of the relations is wanted, so this condition, together with the one above, is
  // meant to leave the table empty. It is still created, as the update below joins it.
  if (!considerRelations && !a.ShowUnrelated) sql.Add("and bond_relations.br_id=-1 ");
  // A payment relates itself to the debt it settles: an unposted payment holds nothing back.
  TDc_AccFunctions::AddPostedBnCondition(&sql);
  b.AccountCurrencyCondition("acc_bonds");
  if (a.AgeDate.Value() > 0) sql.Add("And acc_bonds.Bn_Date <= " + D);
  if (a.ClientAcc) sql.Add("and br_Client_accid= " + std::to_string(a.ClientAcc));
  sql.Add("   Group By Acc_Id   " + std::string(byClient ? ",bond_relations.br_Client_accid" : "") +
          (byCC ? ",cc_id " : ""));
  sql.Add(");");
  sql.Add("ALTER TABLE  bnrelations_temp");
  sql.Add("  ADD PRIMARY KEY (Acc_Id" + std::string(byCC ? ",cc_id " : "") + (byClient ? ",br_Client_accid" : "") +
          ");");
  std::string join = "update accbal_temp inner join  bnrelations_temp on bnrelations_temp.Acc_id=accbal_temp.MM_Acc_Id";
  if (byClient) join += " and accbal_temp.Client_accid= bnrelations_temp.br_Client_accid";
  if (byCC) join += " and accbal_temp.cc_id= bnrelations_temp.cc_id";
  sql.Add(join);
  // R holds at least "r0", so "set" is written before the optional relatedPayments line, which
  // starts with a comma.
  for (size_t i = 0; i < R.size(); ++i)
    sql.Add((i ? "," : "set ") + std::string("accbal_temp.") + R[i].FldName + "=bnrelations_temp." + R[i].FldName);
  if (a.ShowUnrelated) sql.Add(",accbal_temp.relatedPayments=bnrelations_temp.relatedPayments");
  sql.Add(";");

  // Payments go to the oldest debts first; relation amounts of newer buckets are held back
  // while the older ones are served.
  const std::string debtSide = "(Acc_direct=0 and TempVal>0) or (Acc_direct!=0 and TempVal<0)";
  // Works from the oldest bucket to the newest. Take direction 0, f1=100, f2=50 and payments of
  // -70: f2 gives -70+50=-20, so f2 becomes 0 and -20 is carried on; f1 gives -20+100=80 and keeps
  // 80. The buckets then add up to the balance of 80.
  for (size_t m = B.size() - F1; m >= 1; --m) {
    const std::string F = "f" + std::to_string(m);
    // R[m-1] down to R[0] are the relations of newer buckets, added so that their payments are not
    // spent here. With 30 tied to f1 in the example, f2 gives -70+50+30=10 and keeps 10.
    AddRelationTerms(sql, "update accbal_temp set TempVal=TempVal+" + F, R, m - 1, '+');
    // MySQL assigns from left to right, so the bucket must be set while TempVal still holds the
    // remainder. A result on the debt side stays in the bucket and empties the pool; otherwise the
    // bucket is paid off and the rest is carried on.
    sql.Add("update accbal_temp set " + F + "=if((" + debtSide + "),TempVal,0),TempVal=if((" + debtSide +
            "),0,TempVal);");
    // Gives the held amount back to the pool. In the example TempVal goes from 0 to -30, and f1
    // then gives -30+100=70. A surplus of payments over debts is left in TempVal at the end.
    AddRelationTerms(sql, "update accbal_temp set TempVal=TempVal", R, m - 1, '-');
  }

  script.ResultHead();
  sql.Add(" Select ");
  sql.Add("    acc_account.Acc_Id   ");
  sql.Add("," + LangName(session, "acc_account.Acc_Name", "acc_account.Acc_ename", "Acc_Name"));
  if (byClient) {
    sql.Add(",client.Client_Id");
    sql.Add(",client.Client_MaxVal");
    sql.Add("," + LangName(session, "client.Client_Name", "client.Client_EName", "Client_Name"));
    sql.Add(",client_pc_count ");
    // A balance on the wrong side for the kind of client, as a positive amount: 'N' with -120
    // gives 120, 'Y' with 120 gives 120, other cases 0. Rows without a client give 0.
    sql.Add(",if(ifnull(client.Client_Id,0)=0,0,1)*if((client.IsSuplier=" + SqlQuotedStr("N") +
            ") and (bal<0),bal*-1,if((client.IsSuplier=" + SqlQuotedStr("Y") + ") and (bal>0),bal,0)) as advancepayment ");
  }
  sql.Add("   ,acc_account.Acc_code   ");
  if (a.ShowMaturities) {
    sql.Add("   ,Maturities_temp.remainval    as Maturities");
    sql.Add("   ,Maturities_temp.duevalue as  DueValue ");
  }
  sql.Add(",accbal_temp.*");
  // Payments are negative for direction 0, so the sign is turned first: payments of -70 with 30
  // related leave 40.
  if (a.ShowUnrelated) sql.Add(",(daenbal*-1)-relatedPayments as UnrelatedPayments");
  sql.Add("  From acc_account ");
  // The outer join keeps accounts that have no moves in accbal_temp; their amounts are null.
  sql.Add(std::string(a.ShowZero ? "left outer" : "inner") +
          "   JOIN accbal_temp ON (accbal_temp.MM_Acc_Id = acc_account.Acc_Id)       ");
  if (byClient) {
    sql.Add("  left outer join client_accs on client_accs.Client_accId=accbal_temp.Client_accId ");
    sql.Add("  left outer join client on client.Client_Id=client_accs.Client_Id ");
    if (a.ShowMaturities) sql.Add("  left outer join Maturities_temp on Maturities_temp.Client_Id=client.Client_Id ");
  }
  b.AccountConditions();
  if (!a.ShowZero) sql.Add("and bal!=0");
  // Compares the size of the balance without its sign, and a bound of 0 means no bound. A null
  // balance fails the comparison, so accounts kept by the outer join drop out once a bound is set.
  if (a.Bound != 0)
    sql.Add(" and (abs(bal) " + TBc_Functions::GetOPeration(a.BoundOp) + " " + SqlFloatStr(a.Bound) + ")");
  sql.Add("   Order by Acc_code   ");
  if (byClient) sql.Add("   ,Client.Client_Id   ");
  script.ResultTail();

  // The drops are handed over before Run, and the two optional tables are named only when they
  // were made.
  if (a.ShowMaturities) script.DropAfter("Maturities_temp");
  script.DropAfter("accbal_temp");
  script.DropAfter("bnrelations_temp");
  if (!b.accTable.empty()) script.DropAfter(b.accTable);
  if (!billTable.empty()) script.DropAfter(billTable);
  script.Run();
}

void GetAccsAgesReportColumnHeader(Tu_session& session, bj::object& header, TJsonHelper& form) {
  const TReportParams p(session, form);
  const IntArray shown = p.Ids("ch_show");
  const bool maturities = IntArrayContains(1, shown), unrelated = IntArrayContains(2, shown);
  // Must read the same controls with the same defaults as DoAccsAgesReport. If they differ, the
  // columns here name buckets that the result does not have.
  const TAccAgeDtSampleArr list =
      GetAccsAgesPeriods(session, static_cast<int>(p.Float("Edt_PeriodCount", 6)),
                         static_cast<int>(p.Float("Edt_PeriodLength", 1)), p.Int("Cb_PeriodType", 0), p.ToDate("DTo"));
  AddRefColumns(header, {"Acc_ID", "client_ID"});
  AddReportColumn(header, {.datafield = "Acc_Name", .caption = 1338, .type = 1, .level = 5, .pinned = true});
  AddReportColumn(header, {"Acc_code", 243, 1, true, 100});
  AddReportColumn(header, {"Client_Name", 134, 1, false, 100});
  AddReportColumn(header, {"client_pc_count", 0, 2, false, 100}, TermText(379) + "/" + TermText(570));
  AddReportColumns(header, {
      {"Client_MaxVal", 618, 3, false, 100},
      {"Maturities", 1967, 3, true, 100, TColFilter::Textbox, maturities},
      {"DueValue", 9463, 3, true, 100, TColFilter::Textbox, maturities},
      {"UnrelatedPayments", 9464, 3, true, 100, TColFilter::Textbox, unrelated},
      {"totalmadean", 2219, 3, false, 100, TColFilter::Untyped},
      {"totaldaen", 2220, 3, false, 100, TColFilter::Untyped},
      {"advancepayment", 8297, 3, false, 100, TColFilter::Untyped},
  });
  // Starts at 1 because entry 0, the payments, has no caption and serves the calculation. The
  // balance comes first, then the buckets from newest to oldest.
  for (size_t i = 1; i < list.size(); ++i)
    TJsonHelper::AddColumn(header, list[i].ColCaption, list[i].FldName, 3, "center", "center", true, 0, 5, "0", true,
                           "textbox", "", "style_func", false, "", true, "", ftNormal);
}

// The control names are read back by DoAccsAgesReport and partly by the column header, so a rename
// has to be made there too.
void GetAccsAgesReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "Frame_Acc1", .caption = 1338, .level = 1, .tag = 23, .multi = true});
  f.Frame({.name = "Frm_Cc", .caption = 1327, .tag = 163});
  CurrencyFrame(f, 1);
  f.Frame({.name = "Frame_Acc_Client", .caption = 134, .level = 5, .tag = 9});
  f.Frame({.name = "Fram_ClientGroup", .caption = 136, .tag = 33});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 1});
  // The ids 1 and 2 are what the readers test for. Nothing is checked at first, so both extra
  // figures start switched off.
  f.MultiCombo({.name = "ch_show", .caption = 22, .level = 10, .items = TermItems({{1967, 1}, {9464, 2}}),
                .selected = "", .style = 1});
  f.Category("TabSheet3", 280);
  f.MultiFrame({.name = "F_MSAccs", .caption = 1338, .level = 1, .tag = 0});
  f.Category("TabSheet2", 189);
  f.Frame({.name = "frm_Del", .caption = 1353, .tag = 37});
  f.Check({.name = "Ch_ShowBalancedAccs", .caption = 1362, .def = false});
  f.Check({.name = "Ch_ShowAccCur", .caption = 2224, .def = false});
  f.Group("GroupBox1", 0, 2);
  f.Combo({.name = "cb_amtCondition", .caption = 82, .items = FillCompareOperatorComboItems()});
  f.Float({.name = "edt_bal", .def = 0});
  f.EndGroup();
  f.Category("TSH_Mats", 51);
  f.MultiFrame({.name = "F_MSMats", .caption = 52, .tag = 16});
  f.Category("TabCustomFields", 194);
  f.CustomFields(1);
  f.Category("PageOther", 3526);
  f.Group("GroupBox2", 24, 4);
  f.Date({.name = "DTo", .caption = 26, .level = 1, .def = Now()});
  f.EndGroup();
  f.Group("GroupBox3", 130, 4);
  f.Group("GroupBox4", 0, 2);
  // Item 1 counts in days and item 0 in months, matching the test on `type` in GetAccsAgesPeriods.
  f.Combo({.name = "Cb_PeriodType", .caption = 1361, .level = 1, .items = TermItems({{1366, 0}, {570, 1}})});
  f.Int({.name = "Edt_PeriodLength", .level = 1, .def = 1});
  f.EndGroup();
  // The count leaves out the open bucket at the end: the default of 6 shows seven debt columns.
  f.Int({.name = "Edt_PeriodCount", .caption = 1360, .level = 1, .def = 6});
  f.EndGroup();
}

void DoAccsAgesReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TAccsAgesArgs a;
  // Chosen accounts can come from the single lookup or the list on the other page, so both
  // controls are named.
  a.Accounts = p.SelectedIds("Frame_Acc1", "F_MSAccs");
  a.Items = p.Ids("F_MSMats");
  a.CustomConditions = p.CustomFieldConditions("");
  a.AgeDate = p.ToDate("DTo");
  a.PeriodCount = p.Int("Edt_PeriodCount", 6);
  a.PeriodLength = p.Int("Edt_PeriodLength", 1);
  a.PeriodType = p.Int("Cb_PeriodType", 0);
  a.CostCentre = p.Int("Frm_Cc");
  a.ClientGroup = p.Int("Fram_ClientGroup");
  a.Delegate = p.Int("frm_Del");
  a.Branch = p.Int("frm_bransh");
  a.ShowZero = p.Bool("Ch_ShowBalancedAccs");
  a.Bound = p.Float("edt_bal");
  a.BoundOp = p.Int("cb_amtCondition", 0);
  a.AccCurrency = p.Bool("Ch_ShowAccCur");
  // Takes the client's sub-account id and not the id of the lookup itself, because the moves are
  // filtered by Client_accid.
  a.ClientAcc = LookupExtraId(p, "Frame_Acc_Client");
  const IntArray shown = p.Ids("ch_show");
  a.ShowMaturities = IntArrayContains(1, shown);
  a.ShowUnrelated = IntArrayContains(2, shown);
  a.CurId = p.Int("Frm_Currency", 0);
  bj::object header;
  // The header is built only when there is a result object to fill; otherwise an empty one goes to
  // the fill. It is moved there, so it cannot be used after the call.
  if (run.res) GetAccsAgesReportColumnHeader(run.Session, header, run.Json);
  GetAccsAgesReport(run.Qry, run.Session, a, OpenWithFill(run, TReportFill(run, std::move(header))));
}

}  // namespace quenda
