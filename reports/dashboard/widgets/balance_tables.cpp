// Tables of current balances: chosen accounts, customers and suppliers.
#include "common/sql_text.h"
#include "core/db/query.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "reports/dashboard/widgets/widgets_p.h"
#include "reports/framework/report_sql.h"
#include "session/base/account_name_item.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {

namespace bj = boost::json;

namespace detail_balance_tables {

// Reads balances for chosen accounts and for customers or suppliers, and writes them as JSON
// tables. Accounts take the stored acc_balance, while party balances are summed from the moves.
// SetParams fills the filter lists, Run builds and opens Tq, and AsJson walks the open rows, so
// Run has to come first. The aliases set in Run are the field names AsJson reads.
TNamer AccNames(Tu_session& s) {
  return [&s](int id) { return AccFunctions(s).GetAccName(id, false); };
}
TNamer ClientNames(Tu_session& s) {
  return [&s](int id) { return AccFunctions(s).GetClientName(id); };
}
TNamer GroupNames(Tu_session& s) {
  return [&s](int id) { return AccFunctions(s).GetClientGroup(id); };
}

const char* kBalance = "if( (acc_balance>0) and  (acc_balance<0.0000001),0,acc_balance)  AS acc_balance";

}  // namespace detail_balance_tables

// ---- accounts -----------------------------------------------------------------------------------

void TDC_CompSnapShot_AccBalance::SetParams(const bj::object& p) {
  acc_list.clear();
  color_list.clear();
  PList(p, "ids", acc_list);
  // Colours match accounts by position, so both lists must keep the same order.
  PList(p, "colors", color_list);
}

std::string TDC_CompSnapShot_AccBalance::GetMyParam() {
  return bj::serialize(bj::object{{"ids", IdNameList(acc_list, detail_balance_tables::AccNames(S()))}});
}

std::string TDC_CompSnapShot_AccBalance::get_params_as_JSstring() {
  return TDC_section::get_params_as_JSstring() + JsList("list1", acc_list, detail_balance_tables::AccNames(S()));
}

void TDC_CompSnapShot_AccBalance::Do_new_Report() {
  if (!acc_list.empty()) Run(acc_list, false);
}

void TDC_CompSnapShot_AccBalance::DoReport() {
  const std::string opt = Trimmed(S().Options().ReadUserOption(114, ""));
  if (!opt.empty()) Run(CommaParts(opt), true);
}

// The classic path (accounts from the user's setting) reads no currency code and applies no
// account conditions.
void TDC_CompSnapShot_AccBalance::Run(const TStrings& entries, bool classic) {
  const std::string set = AccountSet(S(), entries, false);
  // Tested before the query is closed, so a choice that yields no accounts leaves the earlier
  // state of Tq alone.
  if (set.empty()) return;
  Tq->close();
  SqlLines& sql = Tq->SQL();
  sql.Clear();
  sql.Add(std::string("SELECT ") + detail_balance_tables::kBalance);
  // The classic path names the account by the company's account-name option, the other in the
  // session's language.
  const std::string name = LangName(S(), "Acc_Name", "Acc_ename", "acnc");
  sql.Add(", " + (classic ? ShowingAccNameItem(S().Options(), AccountNameTables::Account, name) : name));
  if (classic) {
    sql.Add(", acc_id");
    sql.Add(", acc_account.Cur_id");
    sql.Add("FROM  acc_account where");
    sql.Add("acc_id in (" + set + ")");
  } else {
    // Cur_id exists in both joined tables and has to be qualified. This list must include
    // Cur_Code, which AsJson prints after the total.
    sql.Add(", acc_id,Cur_Code,acc_account.Cur_id");
    sql.Add("FROM  acc_account inner join currency on acc_account.Cur_id=currency.Cur_id where");
    sql.Add("acc_id in (" + set + ")");
    AccConditions(S(), sql);
  }
  // Returns the rows in the order of the set instead of by id. With "12,5,9", field() gives 1 for
  // account 12, 2 for 5 and 3 for 9.
  sql.Add(" Order By field(acc_id," + set + ")");
  Tq->Open();
  Tq->First();
}

namespace detail_balance_tables {

void BalanceColumns(bj::object& res, const char* idField) {
  TJsonHelper::AddRefColumn(res, idField);
  AddRowStyleColumn(res);
}

}  // namespace detail_balance_tables

std::string TDC_CompSnapShot_AccBalance::AsJson() {
  Tu_session& s = S();
  bj::object res;
  detail_balance_tables::BalanceColumns(res, "id");
  AddWidgetColumn(res, 134, "accname", 1, "35%", true);
  AddWidgetColumn(res, 82, "accbal", 3, "30%", true);
  AddWidgetColumn(res, 82, "accbal_Formatted", 1, "30%", true, false);
  AddWidgetColumn(res, 2591, "ledgeroperation", 1, "30%", false);
  double sum = 0;
  bool oneCurrency = true, any = false;
  int curId = 0;
  std::string curCode;
  ForEachRow(*Tq, [&] {
    const int accId = Tq->FieldByName("acc_id").AsInteger();
    // Rounded before it is shown and added, so the total agrees with the rows above it.
    const double bal = RoundNormal(s, Tq->FieldByName("acc_balance").AsFloat());
    const int rowCur = Tq->FieldByName("Cur_id").AsInteger();
    // Comparing with the previous row is enough, because the flag never goes back to true:
    // currencies 1, 1, 2 clear it at the third row. The any test skips the first row, which has
    // nothing before it.
    if (any && rowCur != curId) oneCurrency = false;
    any = true;
    curId = rowCur;
    curCode = Tq->FieldByName("Cur_Code").AsString();
    sum += bal;
    std::string color = "5e4242";
    // Finds the account's position in acc_list and takes the colour at the same position. The
    // default stays when the account isn't listed or the colour list is shorter.
    for (size_t i = 0; i < acc_list.size(); ++i)
      if (acc_list[i] == std::to_string(accId)) {
        if (i < color_list.size()) color = color_list[i];
        break;
      }
    bj::object& row = TJsonHelper::AddData(res);
    row["id"] = accId;
    row["accname"] = Tq->FieldByName("acnc").AsString();
    row["accbal"] = bal;
    row["accbal_Formatted"] = FloatText(s, bal);
    row["Cur_Code"] = curCode;
    row["color"] = color;
    row["ledgeroperation"] = std::to_string(accId);
  });
  // Amounts in different currencies can't be added, so a mixed table gets no total, and neither
  // does an empty one. With a single currency the code left from the last row is valid for all of
  // them.
  if (any && oneCurrency) TJsonHelper::AddTotal(res, "total", TermText(3037), Thousands(s, sum) + " " + curCode);
  return bj::serialize(res);
}

// ---- customers and suppliers --------------------------------------------------------------------

void TPartyBalance::SetParams(const bj::object& p) {
  // Both lists are emptied for either kind of party, as suppliers fill client_list from another
  // key and never fill group_list.
  client_list.clear();
  group_list.clear();
  cur_id = PInt(p, "cur");
  if (customers_) {
    PList(p, "clients", client_list);
    PList(p, "groups", group_list);
  } else {
    PList(p, "vendors", client_list);
  }
}

std::string TPartyBalance::GetMyParam() {
  Tu_session& s = S();
  bj::object o{{"cur", IdName(cur_id, AccFunctions(s).GetCurrencyName(cur_id))}};
  if (customers_) {
    o["clients"] = IdNameList(client_list, detail_balance_tables::ClientNames(s));
    o["groups"] = IdNameList(group_list, detail_balance_tables::GroupNames(s));
  } else {
    o["vendors"] = IdNameList(client_list, detail_balance_tables::ClientNames(s));
  }
  return bj::serialize(o);
}

std::string TPartyBalance::get_params_as_JSstring() {
  Tu_session& s = S();
  std::string out = TDC_section::get_params_as_JSstring() + JsNum("sec_cur_id", cur_id) +
                    JsStr("sec_cur_name", AccFunctions(s).GetCurrencyName(cur_id));
  if (!customers_) return out + JsList("list1", client_list, detail_balance_tables::ClientNames(s));
  return out + "sec_data.list1=[];sec_data.list2=[];" +
         JsList("list1", client_list, detail_balance_tables::ClientNames(s), false) +
         JsList("list2", group_list, detail_balance_tables::GroupNames(s), false);
}

// Sums the moves of each party and serves both kinds. The client and group filters apply only to
// customers outside classic mode; the other runs list every party that passes the conditions.
void TPartyBalance::Run(bool classic) {
  Tu_session& s = S();
  // The filters are converted before any SQL runs: a non-integer entry ends the run.
  const bool filtered = customers_ && !classic;
  const std::string clients = filtered ? IntList(client_list) : "";
  std::string groups;
  if (filtered)
    for (const std::string& g : group_list) {
      // A chosen group is widened through its parent links to its whole branch, so clients in
      // subgroups are found too.
      const std::string tree = Functions(s).GetBranch(StrictInt(g), "cust_group", "ID", "ID_PARENT");
      if (!tree.empty()) groups += (groups.empty() ? "" : ",") + tree;
    }
  Tq->close();
  SqlLines& sql = Tq->SQL();
  sql.Clear();
  sql.Add("SELECT");
  sql.Add(" SUM(");
  // Each move is rounded before it is added. With two price digits, two moves of 0.004 give 0
  // here, where rounding the sum would give 0.01.
  sql.Add("   round(" + MoveValue() + "," + std::to_string(PriceDigits(s)) + ")");
  sql.Add(") AS TotBal");
  sql.Add(NameCol(s, "Client_Name", "Client_EName", "cname", true));
  sql.Add(",client.client_id ");
  sql.Add("FROM");
  sql.Add("    Acc_Bonds");
  sql.Add("    inner join acc_moneymoves on (acc_moneymoves.mm_bn_id=Acc_Bonds.bn_id)");
  sql.Add("    INNER JOIN client_accs ON (client_accs.Client_accId=acc_moneymoves.Client_accid)");
  sql.Add("    INNER JOIN CLIENT ON (client.client_id=client_accs.client_id)");
  BulletinJoin(sql, "acc_moneymoves.mm_Date");
  sql.Add("where");
  // Also gives WHERE its first condition, which the following lines need because they all begin
  // with "And".
  sql.Add("client.client_id>-1");
  sql.Add(" And client.per_level<= " + Level(s));
  sql.Add(" And Acc_Bonds.per_level<= " + Level(s));
  sql.Add(" And acc_moneymoves.per_level<= " + Level(s));
  sql.Add(customers_ ? "And client.IsSuplier='N' " : "And client.IsSuplier='Y' ");
  if (!clients.empty()) sql.Add("and (client.Client_id in (" + clients + ") ) ");
  // The filters narrow each other: with both set, a client must be in the client list and also in
  // one of the groups.
  if (!groups.empty()) sql.Add("and (client.ID_GROUP in (" + groups + ") ) ");
  if (customers_) {
    PostedCondition(sql);
    BranchCondition(s, sql, "bond_brid");
  } else {
    BranchCondition(s, sql, "bond_brid");
    PostedCondition(sql);
  }
  TDc_AccFunctions::CorrectCurrency(1, &sql);
  sql.Add("group by Client.Client_id");
  sql.Add("having");
  // Uses two decimals whatever the price digits are, so a balance of 0.004 is left out and 0.01
  // stays. The test is on the alias and needs HAVING, since the sum doesn't exist yet in WHERE.
  sql.Add("(round(TotBal,2) )!=0");
  Tq->Open();
  Tq->First();
}

std::string TPartyBalance::AsJson() {
  Tu_session& s = S();
  bj::object res;
  detail_balance_tables::BalanceColumns(res, "id");
  AddWidgetColumn(res, 134, "clientname", 1, "35%", true);
  AddWidgetColumn(res, 82, "balance_Formatted", 1, "30%", true);
  AddWidgetColumn(res, 2591, "statmentoperation", 1, "30%", false);
  double sum = 0;
  ForEachRow(*Tq, [&] {
    const int id = Tq->FieldByName("client_id").AsInteger();
    double bal = Tq->FieldByName("TotBal").AsFloat();
    // Customer balances are rounded once more before they are shown and added; supplier balances
    // go in as the query returned them.
    if (customers_) bal = RoundNormal(s, bal);
    sum += bal;
    bj::object& row = TJsonHelper::AddData(res);
    row["id"] = id;
    row["clientname"] = Tq->FieldByName("cname").AsString();
    row["balance_Formatted"] = FloatText(s, bal);
    row["statmentoperation"] = std::to_string(id);
  });
  // Written even when there are no rows, giving a total of zero, and without a currency code,
  // unlike the account table.
  TJsonHelper::AddTotal(res, "total", TermText(3037), Thousands(s, sum));
  return bj::serialize(res);
}

}  // namespace quenda
