/*
 * Builds and runs a balance report over clients' account lines. The request's fields become one
 * argument struct, which drives a SQL script: the lines are first summed per client into tbl_TEMP,
 * optional side tables are filled next, and a final select joins them on the same keys the sums
 * were grouped by. The numbers in the option set tie the parts together, since the form offers
 * them, the query adds columns for them and the column header shows those columns. A change to an
 * option or a column alias therefore has to be made in each of these places.
 */
#include "reports/accounts/clients_balance_report.h"

#include <boost/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/sql_pieces.h"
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
#include "stock/forms/form_helpers.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_clients_balance {

// A voucher's Bn_OrginId is read as a bill id only when its Bn_Orgin2 holds this value.
constexpr int kBillOrigin = 65;

// A latest-movement family: its option, the kind of line, its table and its column names.
struct LastMove {
  // Number in the report's option set that switches this family on.
  int option;
  // Passed unchanged to GetLastAccMoveTbl to choose which movement is looked up.
  int kind;
  // Each family has a table name of its own, so several can be joined in one select.
  const char* table;
  // Aliases in the final select; they have to equal the column names used in the column header.
  const char* date;
  const char* value;
};
const LastMove kLastMoves[] = {
    {3, 5, "tbl_temp_lastaccmadean", "LastMadeanDate", "LastMadeanmm_Val"},
    {4, 6, "tbl_temp_lastaccDaen", "LastDaenDate", "LastDaenmm_Val"},
    {5, 3, "tbl_temp_lastAccMov", "LastRecDate", "LastRecmm_Val"},
    {6, 4, "tbl_temp_lastAccMov_pay", "LastPayDate", "LastPaymm_Val"},
};

// Falls back to ">" when the code has no operator text, because an empty operator would leave the
// having clause invalid.
std::string Operator(int op) {
  const std::string text = TBc_Functions::GetOPeration(op);
  return text.empty() ? ">" : text;
}

// With salesmanByBill the conditions name the bill table, so the caller must have joined it. The
// delegate, currency and client tables are expected in the from clause as well.
void AddWhere(Tu_session& session, SqlLines& sql, const TClientsBalanceArgs& a, bool salesmanByBill) {
  TBc_AccFunctions& acc = AccFunctions(session);
  const std::string level = std::to_string(session.user().per_level);
  sql.Add("where");
  // Opens the clause with a condition of its own, so that everything after it can start with "And"
  // whichever filters are set.
  sql.Add("client.client_id>-1");
  sql.Add(" And client.per_level<= " + level + " ");
  sql.Add(" And acc_bonds.per_level<= " + level + " ");
  sql.Add(" And acc_moneymoves.per_level<= " + level + " ");
  if (a.Salesman) {
    const std::string id = std::to_string(a.Salesman);
    // The salesman on the bill comes first. The one on the line counts only when del_id is null,
    // which is also the case when the left join found no bill for the voucher.
    if (salesmanByBill)
      sql.Add(" And (bill.del_id=" + id + " or (isnull(bill.del_id) and (mm_delid=" + id + "))) ");
    else
      sql.Add(" And client.salesman_id= " + id + " ");
  }
  if (a.SalesmanGroup) sql.Add(" and delegate.del_group_id in " + acc.GetDelGroupsSons(a.SalesmanGroup, true) + " ");
  TDc_AccFunctions::AddPostedBnCondition(&sql);
  acc.AddGeneralAccCondtions(&sql, false, true, "acc_brid", "acc_account");
  // Option 1 lifts the lower bound so that earlier lines reach LastBal and TotBal. With 100 posted
  // before From and 40 after it, the row shows LastBal 100 and TotBal 140; without the option it
  // shows 0 and 40.
  if (!a.Has(1) && a.From.Value() != 0) sql.Add("And acc_moneymoves.mm_Date >= " + SqlDateStr(a.From));
  if (a.To.Value() != 0) sql.Add("And acc_moneymoves.mm_Date <= " + SqlDateStr(a.To));
  if (a.Client) sql.Add("and client.client_id=" + std::to_string(a.Client));
  if (a.ClientGroup) sql.Add(" and ( client.ID_GROUP in " + acc.Get_ClientGorupssons(a.ClientGroup, true) + ")");
  if (a.CostCentre) sql.Add("and  acc_moneymoves.MM_CC  in " + acc.Get_CCsons(a.CostCentre));
  // Each unticked option removes one value of IsSuplier. A null fails either comparison, so such a
  // client appears only when both 7 and 8 are ticked.
  if (!a.Has(7)) sql.Add("And client.IsSuplier<>'N' ");
  if (!a.Has(8)) sql.Add("And client.IsSuplier<>'Y' ");
  TDc_AccFunctions::CorrectCurrency(a.CurId, &sql);
  AddBranchConditions(session, sql, "bond_brid", a.Branch);
  const std::pair<const char*, const std::string*> address[] = {
      {"Client_street", &a.Street}, {"Client_region", &a.Region}, {"Client_city", &a.City}, {"Client_country", &a.Country}};
  // Address parts are compared for equality, not as partial text. A part that is blank after
  // trimming sets no filter.
  for (const auto& [column, text] : address)
    if (const std::string t(TrimView(*text)); !t.empty())
      sql.Add(std::string(" and `client`.`") + column + "`=" + SqlQuotedStr(t));
  // Appended as it stands, so the text has to bring its own leading "And".
  if (!a.CustomFieldConditions.empty()) sql.Add(a.CustomFieldConditions);
}

// These tests need the finished sums, so they cannot move to the where clause. TotBal is in the
// report currency, or in the row's own currency when rows are split by currency, and the bounds
// are compared in that same currency.
void AddHaving(SqlLines& sql, const TClientsBalanceArgs& a) {
  sql.Add("having true");
  // Both sides let a zero balance through; whether it stays is decided by option 2 below.
  if (a.Side == 1) sql.Add("And (round(TotBal,2)) >=0");
  if (a.Side == 2) sql.Add("And (round(TotBal,2)) <=0");
  // Rounding comes before the test, so a leftover of 0.004 counts as zero and is dropped, while
  // 0.006 becomes 0.01 and stays.
  if (!a.Has(2)) sql.Add("And (round(TotBal,2) )<>0");
  // A bound of 0 means no bound. Otherwise only positive balances are compared.
  if (a.DebitBound != 0) {
    sql.Add("And (round(TotBal,2) >0 )");
    sql.Add("And (round(TotBal,2) " + Operator(a.DebitOperator) + " " + SqlFloatStr(a.DebitBound) + ")");
  }
  // Credit balances are negative, so the sign is turned before comparing: with ">" and a bound of
  // 200, a balance of -250 is tested as 250 and passes.
  if (a.CreditBound != 0) {
    sql.Add("and (round(TotBal,2) <0)");
    sql.Add("And (round(TotBal*-1,2) " + Operator(a.CreditOperator) + " " + SqlFloatStr(a.CreditBound) + ")");
  }
}

}  // namespace detail_clients_balance

// Statements are collected in one script and their order matters: the account list table,
// tbl_TEMP, the side tables, then the select that reads them all. The drops are registered before
// the script is run.
void GetClientsBalReport(TQuery& qry, Tu_session& session, const TClientsBalanceArgs& args, TReportOpen open) {
  using namespace detail_clients_balance;
  // A working copy, because the chosen period may replace the dates and args is const.
  TClientsBalanceArgs a = args;
  TBc_AccFunctions& acc = AccFunctions(session);
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  const double rate = acc.GetCurEqual(a.CurId, Now());
  const bool sameAcc = session.Options().UseSameAccForClients;
  const bool perClient = a.Has(10), perCurrency = a.Has(13), ownCurrency = a.Has(12);
  const std::string R = acc.GetRoundPRiceExtraDigits();
  auto rounded = [&](const std::string& v) { return "   round(" + v + "," + R + ")"; };
  // Each line is converted and rounded before it is summed, so totals are sums of rounded lines.
  // With R at 2, two lines of 0.004 give 0, not 0.01.
  const std::string inReport =
      rounded(TDc_AccFunctions::CorrectMMValForCurrency(a.CurId, rate, "MM_Val", true, "currency_bulletin", true));
  // When rows are split by currency, V is built with the line's own currency and rate, and
  // inReport is summed beside it as CurTotBal. The columns prefixed "Cur" for balances thus hold
  // the report currency, the plain ones the row's currency.
  const std::string V =
      perCurrency ? rounded(TDc_AccFunctions::CorrectMMValForCurrency("acc_moneymoves.Cur_id", "acc_moneymoves.cur_Equal",
                                                                      "MM_Val", true, "currency_bulletin", true))
                  : inReport;
  const std::string from = SqlDateStr(a.From);

  // A salesman without clients of his own: his lines are found through the bills he made.
  bool byBill = false;
  if (a.Salesman)
    byBill = session.Connection()
                 .RunSelect("select client_id from client where salesman_id=" + std::to_string(a.Salesman), 0)
                 .ToInt64(0) == 0;

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  // Has to come before MemoryTable opens the tbl_TEMP statement, whose from clause joins this
  // table. An empty name means there is nothing to drop later.
  const std::string accTable = TDc_AccFunctions::GetAccDomainTblForAccList(sql, a.Accounts);
  script.MemoryTable("tbl_TEMP");
  sql.Add("SELECT");
  sql.Add(" concat(acc_account.acc_code," + SqlQuotedStr(" ") + "," +
          SqlFieldExpression(LangName(session, "acc_account.Acc_Name", "acc_account.Acc_ename", "n")) + ")  as AccInf,");
  // The next sums split the lines by sign and by From, so that TotBal equals LastBal plus madeen
  // minus Daen: 100 brought forward, 50 debit and 30 credit give 120.
  sql.Add(" SUM(if(((MM_Val >= 0) and (mm_date>=" + from + " ))," + V + ",0)) AS madeen,");
  sql.Add(" SUM(if(((MM_Val <= 0) and (mm_date >=" + from + " ) ),abs(" + V + "),0)) AS Daen,");
  sql.Add("MM_Acc_ID,");
  sql.Add(" SUM(if((mm_date <" + from + " )," + V + ",0)) AS LastBal,");
  sql.Add(" SUM(" + V + ") AS TotBal");
  if (perCurrency) sql.Add(" ,SUM(" + inReport + ") AS CurTotBal");
  // Uses the currency row joined below and a second bulletin alias, since the first one is already
  // tied to the report currency.
  if (ownCurrency)
    sql.Add(" ,SUM(round( " +
            TDc_AccFunctions::CorrectMMValForCurrency("currency.Cur_id", "currency.Cur_Equal", "MM_Val", true,
                                                      "currency_bulletinAccCur", true) +
            "," + R + ")) as CurBalance");
  if (ownCurrency || perCurrency) {
    sql.Add(",currency.Cur_Code");
    sql.Add(",currency.Cur_id");
  }
  const std::string clientName = SqlFieldExpression(LangName(session, "client.Client_Name", "client.Client_EName", "n"));
  if (perClient) {
    sql.Add("," + clientName + " as cname");
    // The column is kept at a constant 0 because the final select still orders by it and the
    // column header refers to it.
    sql.Add(",      0 as Client_accId");
  } else {
    sql.Add(",concat(" + clientName + "," + SqlQuotedStr("-") + ",client_accs.Client_acc_Type) as cname");
    sql.Add(",      client_accs.Client_accId");
  }
  sql.Add(",client.client_id ");
  if (a.Has(9))
    for (const char* c : {"Client_TEL", "Client_tel2", "Client_Mobile", "Client_Address", "Client_fax", "Client_website",
                          "Client_email", "Client_region", "Client_country", "Client_city", "Client_street"})
      sql.Add(std::string(",client.") + c + " ");
  const std::string P = std::to_string(Functions(session).GetRoundPriceDigits());
  for (const char* c : {"Client_MaxVal", "client_CreditLimit"})
    sql.Add(",round(" +
            TDc_AccFunctions::CorrectFieldCurrency(std::string("client.") + c, "currency.cur_id", "currency.Cur_Equal",
                                                   a.CurId, rate, false) +
            "," + P + ") as " + c);
  sql.Add(",ifnull(cust_group.Group_Name,'') as GrName");
  sql.Add("," + LangName(session, "delegate.del_Name", "delegate.del_EName", "del_Name"));
  sql.Add("FROM");
  sql.Add("    acc_bonds");
  sql.Add("    inner join acc_moneymoves on (acc_moneymoves.mm_bn_id=acc_bonds.bn_id)");
  sql.Add("    inner join acc_account on (acc_moneymoves.MM_Acc_Id=acc_account.acc_id)");
  // When clients share an account, the account id cannot tell them apart, so the client is reached
  // through the line's Client_AccId. Otherwise the account itself identifies the client.
  if (sameAcc) {
    sql.Add("  inner join client_accs ON (client_accs.Client_accId=acc_moneymoves.Client_AccId) ");
    sql.Add("    inner join client on (client.client_id=client_accs.client_id)");
  } else {
    sql.Add("    inner join client on (client.client_acc_id=acc_moneymoves.mm_acc_id)");
    // Joined only when rows are split by client account; in per client rows this inner join would
    // drop lines that have no matching client_accs row.
    if (!perClient) sql.Add("    inner join client_accs on (acc_moneymoves.Client_accid=client_accs.Client_accId)");
  }
  // Decides what Cur_Code and Cur_id mean in the result: the currency of the lines when rows are
  // split by it, else the client's own.
  sql.Add(perCurrency ? "INNER JOIN currency ON (acc_moneymoves.Cur_Id = currency.Cur_id)"
                      : "INNER JOIN currency ON (client.Cur_Id = currency.Cur_id)");
  sql.Add("    left outer join cust_group on (client.ID_GROUP=cust_group.ID)");
  sql.Add("    left outer join delegate on (delegate.del_ID=client.salesman_id)");
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "acc_moneymoves.mm_Date", std::to_string(a.CurId), "currency_bulletin");
  AddAccListJoin(sql, accTable);
  if (ownCurrency)
    TDc_AccFunctions::AddCurrBulletinjoin(&sql, "acc_moneymoves.mm_Date", "currency.cur_id",
                                          "currency_bulletin currency_bulletinAccCur");
  // An outer join, so that vouchers not made from a bill remain and can still match on the line's
  // salesman.
  if (byBill)
    sql.Add("    left outer join bill on (bill.bill_id=acc_bonds.Bn_OrginId and Bn_Orgin2=" + std::to_string(kBillOrigin) +
            ")");
  AddWhere(session, sql, a, byBill);
  // A client with two client accounts and lines in two currencies gives one row with option 10
  // alone, two without it, and up to four when option 13 is added.
  std::string group = "group by Client.Client_id";
  if (!perClient) group += ",client_accs.Client_accId";
  if (perCurrency) group += ",acc_moneymoves.Cur_Id";
  sql.Add(group);
  AddHaving(sql, a);
  // Closes the tbl_TEMP statement opened by MemoryTable.
  sql.Add(");");

  std::vector<const LastMove*> moves;
  for (const LastMove& m : kLastMoves)
    if (a.Has(m.option)) {
      // The split flags passed here must agree with the join keys used further down, or a side
      // table would hold more or fewer rows per key than tbl_TEMP.
      acc.GetLastAccMoveTbl(sql, m.kind, 0, a.From, a.To, a.CurId, rate, 0, a.CostCentre, true, !perClient, perCurrency,
                            m.table, sameAcc);
      // Points into the static table above, so the pointers stay valid for the select, the joins
      // and the drops.
      moves.push_back(&m);
    }
  // Stays empty without option 11, and that emptiness is what later leaves out the columns, the
  // join and the drop.
  std::string notes;
  if (a.Has(11))
    notes = acc.GetAccRemainPaperNoteTbl(sql, 0, 0, a.CurId, a.Branch, rate, sameAcc, perCurrency, TDateTime());

  script.ResultHead();
  sql.Add("select tbl_TEMP.*");
  // Splits the signed balance into two columns that are never negative: -80 gives MadeanBal 0 and
  // DaenBal 80.
  sql.Add(",if(TotBal>0,TotBal,0) as MadeanBal");
  sql.Add(",if(TotBal<0,abs(TotBal),0) as DaenBal");
  if (perCurrency) {
    sql.Add(",if(CurTotBal>0,CurTotBal,0) as CurMadeanBal");
    sql.Add(",if(CurTotBal<0,abs(CurTotBal),0) as CurDaenBal");
  }
  for (const LastMove* m : moves) {
    sql.Add(std::string(",") + m->table + ".mDate as " + m->date);
    sql.Add(std::string(",abs(") + m->table + ".mm_Val) as " + m->value);
  }
  if (!notes.empty()) {
    sql.Add("," + notes + ".RemainPnVal");
    sql.Add(",(TotBal-" + notes + ".RemainPnVal) as WithPnBal");
    if (perCurrency) sql.Add("," + notes + ".CurRemainPnVal");
  }
  sql.Add("from tbl_TEMP");
  // Adds a key part only where the rows are split that way. Leaving out a needed part would match
  // several side rows to one balance row and repeat it, which would inflate the totals.
  auto keys = [&](const std::string& t, bool clientAcc) {
    std::string on;
    if (clientAcc && !perClient) on += " and " + t + ".Client_accid=tbl_TEMP.Client_accid";
    // With a shared account the account id matches many clients, so the client id has to narrow
    // it.
    if (sameAcc) on += " and " + t + ".Client_id=tbl_TEMP.Client_id";
    if (perCurrency) on += " and " + t + ".Cur_Id=tbl_TEMP.Cur_Id";
    return on;
  };
  // Outer joins keep a client who has a balance but no movement of the requested kind.
  for (const LastMove* m : moves)
    sql.Add(std::string(" left outer join ") + m->table + " on " + m->table + ".MM_Acc_Id=tbl_TEMP.mm_acc_id" +
            keys(m->table, true));
  if (!notes.empty()) sql.Add(" left outer join " + notes + " on " + notes + ".accid=tbl_TEMP.MM_Acc_Id" + keys(notes, false));
  // Without it the joined tables decide the order, so the rows would move as options change.
  sql.Add(std::string("order by tbl_TEMP.client_id,tbl_TEMP.Client_accId") + (perCurrency ? ",tbl_TEMP.Cur_id" : ""));
  script.ResultTail();
  if (!accTable.empty()) script.DropAfter(accTable);
  for (const LastMove* m : moves) script.DropAfter(m->table);
  if (!notes.empty()) script.DropAfter(notes);
  script.Run();
}

// Column names here must equal the aliases of the final select, and the last argument of the
// optional columns repeats the option test that makes the query select or fill them.
void GetClientsBalReportColumnHeader(Tu_session& session, bj::object& header, TJsonHelper& form) {
  const TReportParams p(session, form);
  const IntArray o = p.Ids("ch_ShowOptions");
  auto on = [&](int option) { return IntArrayContains(option, o); };
  AddRefColumns(header, {"MM_Acc_ID", "client_id", "Client_accId"});
  using F = TColFilter;
  auto both = [](int a, int b) { return TermText(a) + " " + TermText(b); };
  AddReportColumns(header, {
      {"cname", 134, 1, true, 5},
      {"LastBal", 1305, 3, true, 100, F::Textbox, on(1)},
      {"madeen", 79, 3, true, 100},
      {"Daen", 81, 3, true, 100},
      {"MadeanBal", 3563, 3, true, 5},
      {"DaenBal", 3564, 3, true, 5},
      {"RemainPnVal", 154, 3, true, 100},
      {"WithPnBal", 82, 3, true, 100},
  });
  // These captions are put together from two terms, so the caption number in the column itself is
  // left at 0 and the joined text is passed separately.
  const struct {
    TReportColumn col;
    int first, second;
  } joined[] = {
      {{"LastMadeanmm_Val", 0, 3, true, 100, F::Textbox, on(3)}, 2335, 79},
      {{"LastMadeanDate", 0, 1, true, 100, F::Textbox, on(3)}, 24, 79},
      {{"LastDaenmm_Val", 0, 3, true, 100, F::Textbox, on(4)}, 2335, 81},
      {{"LastDaenDate", 0, 1, true, 100, F::Textbox, on(4)}, 24, 81},
      {{"LastRecmm_Val", 0, 3, true, 100, F::Textbox, on(5)}, 3311, 29},
      {{"LastRecDate", 0, 4, true, 100, F::Textbox, on(5)}, 24, 29},
      {{"LastPaymm_Val", 0, 3, true, 100, F::Textbox, on(6)}, 3311, 28},
      {{"LastPayDate", 0, 4, true, 100, F::Textbox, on(6)}, 24, 28},
  };
  for (const auto& j : joined) AddReportColumn(header, j.col, both(j.first, j.second));
  AddReportColumns(header, {
      {"Cur_Code", 135, 1, true, 100, F::Textbox, on(12) || on(13)},
      {"CurBalance", 4115, 3, true, 100, F::Textbox, on(12)},
      {"Client_TEL", 619, 1, true, 100, F::Textbox, on(9)},
      {"Client_tel2", 620, 1, true, 100, F::Textbox, on(9)},
      {"Client_Mobile", 536, 1, true, 100, F::Textbox, on(9)},
      {"Client_fax", 621, 1, true, 100, F::Textbox, on(9)},
      {"Client_website", 622, 1, true, 100, F::Textbox, on(9)},
      {"Client_email", 623, 1, true, 100, F::Textbox, on(9)},
      {"Client_Address", 239, 1, true, 100, F::Textbox, on(9)},
      {"Client_region", 625, 1, true, 100, F::Textbox, on(9)},
      {"Client_street", 627, 1, true, 100, F::Textbox, on(9)},
      {"Client_city", 628, 1, true, 100, F::Checked, on(9)},
      {"Client_country", 626, 1, true, 100, F::Checked, on(9)},
      {"GrName", 552, 1, false, 100, F::Untyped},
      {"del_Name", 190, 1, false, 100, F::Untyped},
      {"Client_MaxVal", 618, 3, false, 100, F::Untyped},
      {"client_CreditLimit", 8574, 3, false, 100, F::Untyped},
  });
}

// The control names are the keys by which DoClientsBalReport and the column header read the
// request back; renaming one here means renaming it there.
void GetClientsBalReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Group("GroupBox2", 24, 4);
  f.Date({.name = "DFrom", .caption = 25, .level = 10, .def = session.Options().AccFileStartDate});
  f.Date({.name = "DTo", .caption = 26, .level = 10, .def = Now()});
  f.Period("frm_period", 10);
  f.EndGroup();
  f.Frame({.name = "Frm_acc", .caption = 1338, .tag = 23});
  f.Frame({.name = "Frm_Client", .caption = 134, .level = 10, .tag = 9});
  f.Frame({.name = "Frm_CustGrp", .caption = 20, .level = 10, .tag = 33});
  CurrencyFrame(f, 20);
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 20});
  f.Category("TabSheet3", 239);
  f.Frame({.name = "frm_region", .caption = 625, .tag = 137});
  f.Frame({.name = "frm_street", .caption = 627, .tag = 138});
  f.Frame({.name = "frm_city", .caption = 628, .tag = 139});
  f.Frame({.name = "frm_country", .caption = 626, .tag = 140});
  f.Category("TabSheet2", 189);
  // The item values become Side: 1 keeps balances of zero or more, 2 those of zero or less, and 0
  // sets no condition.
  f.Combo({.name = "Rb_showacctype", .caption = 68, .items = TermItems({{23, 0}, {1326, 1}, {1325, 2}})});
  for (const auto& [group, combo, edit, caption] :
       {std::tuple{"RzPanel_cond1", "CB_MadCon", "ED_MadVal", 1328}, {"RzPanel_cond2", "CB_DaeCon", "ED_DaeVal", 1329}}) {
    f.Group(group, 0, 2);
    f.Combo({.name = combo, .caption = caption, .items = FillCompareOperatorComboItems()});
    f.Float({.name = edit, .def = 0.0});
    f.EndGroup();
  }
  f.Frame({.name = "frm_del", .caption = 190, .tag = 37});
  f.Frame({.name = "frm_delGrp", .caption = 1706, .tag = 120});
  f.Frame({.name = "Frm_cc", .caption = 43, .tag = 163});
  f.Group("Pnl_ShowOptions", 0, 4);
  const bool byCurrency = session.Options().SeperateAccsbyCur;
  // Each pair is a caption term and the option number tested throughout the report.
  TControlItems options = TermItems({{1334, 1}, {1620, 2}, {1621, 3}, {1622, 4}, {1623, 5}, {1624, 6}, {1625, 7},
                                     {1626, 8}, {1627, 9}, {139, 10}, {1628, 11}, {2224, 12}, {9427, 13}});
  // Everything starts ticked except 2, 11 and 12; 13 starts ticked only if the session separates
  // accounts by currency.
  for (TControlItem& item : options)
    item.Itemselected = item.ItemValue != 2 && item.ItemValue != 11 && item.ItemValue != 12 &&
                        (item.ItemValue != 13 || byCurrency);
  f.MultiCombo({.name = "ch_ShowOptions", .caption = 5550, .items = options, .selected = "", .style = 1});
  f.EndGroup();
  f.Category("PageCustomFieldsClient", 194);
  f.CustomFields(1);
}

// Turns the request into arguments, prepares header and totals, then starts the query with a
// callback that fills the rows.
void DoClientsBalReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TClientsBalanceArgs a;
  // An account of 0 leaves the list empty instead of asking for account 0.
  if (const int acc = p.Int("Frm_acc")) a.Accounts = {acc};
  a.CustomFieldConditions = p.CustomFieldConditions("PageCustomFieldsClient");
  a.From = p.FromDate("DFrom");
  a.To = p.ToDate("DTo");
  a.CurId = p.Int("Frm_Currency", 1);
  a.Period = p.Int("frm_period", 0);
  a.ClientGroup = p.Int("Frm_CustGrp");
  a.Client = p.Int("Frm_Client");
  a.Salesman = p.Int("frm_del");
  a.SalesmanGroup = p.Int("frm_delGrp");
  a.CostCentre = p.Int("Frm_cc");
  a.Street = p.StrVal("frm_street");
  a.Region = p.StrVal("frm_region");
  a.City = p.StrVal("frm_city");
  a.Country = p.StrVal("frm_country");
  a.Branch = p.Int("frm_bransh");
  a.DebitBound = p.Float("ED_MadVal");
  a.DebitOperator = p.Int("CB_MadCon", 2);
  a.CreditBound = p.Float("ED_DaeVal");
  a.CreditOperator = p.Int("CB_DaeCon", 2);
  a.Side = p.Int("Rb_showacctype");
  // Numbers outside 1 to 13 are ignored, and the set absorbs duplicates.
  for (int item : p.Ids("ch_ShowOptions"))
    if (item >= 1 && item <= 13) a.Options.insert(item);

  bj::object header;
  if (run.res) GetClientsBalReportColumnHeader(run.Session, header, run.Json);
  TReportFill fill(run, std::move(header));
  // Rows in different currencies cannot be added together, so with option 13 the totals use the
  // report currency columns.
  const std::string pre = a.Has(13) ? "Cur" : "";
  fill.Sum(pre + "MadeanBal").Sum(pre + "DaenBal");
  // The field name is captured by value because these functions move into the fill and are called
  // after this scope's strings may be gone.
  auto madean = [f = pre + "MadeanBal"](const TRepTotals& s) { return SumOf(s, f); };
  auto daen = [f = pre + "DaenBal"](const TRepTotals& s) { return SumOf(s, f); };
  // Totals add up the closing balances of the rows, not the period's movements: 500 debit and 120
  // credit balances give a balance of 380.
  fill.Total("madean", 79, madean).Total("daen", 81, daen).Total("balance", 82, [=](const TRepTotals& s) {
    return madean(s) - daen(s);
  });
  // The notes table is joined only with this option, so its column can be summed only here.
  // Continuing the example, notes of 100 bring the final balance to 280.
  if (a.Has(11)) {
    auto notes = [f = pre + "RemainPnVal"](const TRepTotals& s) { return SumOf(s, f); };
    fill.Sum(pre + "RemainPnVal");
    fill.Total("uncollectedpn", 154, notes).Total("finalbal", 155, [=](const TRepTotals& s) {
      return madean(s) - daen(s) - notes(s);
    });
  }
  GetClientsBalReport(run.Qry, run.Session, a, OpenWithFill(run, std::move(fill)));
}

}  // namespace quenda
