// Price lists for many items: one statement or script prices every item of a report per stock
// key, optionally into the MEMORY table MatPr_temp that the report joins.
#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "common/variant.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/accounts/avg_cost_sql.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/pricing/id_list_text_p.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {

using pricing_detail::IdListSql;
using pricing_detail::IdsOfListText;
using pricing_detail::IsAllBillTypes;

// One separated key column of a list: its name in MatPr_temp and its expression over the
// bill lines and over the stock balances.
struct ListKey {
  std::string name, line, balance;
};

// The separated key columns besides the store, in key order.
std::vector<ListKey> SeparatedKeys(const TPriceListArgs& a) {
  // The order of these tests fixes the order of the key columns in the select list, the grouping
  // and the primary key of MatPr_temp.
  std::vector<ListKey> keys;
  if (a.SeperateSn) keys.push_back({"mat_sn", "bill_detail.m_sn", "mat_balancing.matbal_sn"});
  if (a.SeperateColor) keys.push_back({"bd_colorid", "bill_detail.bd_colorid", "mat_colorid"});
  if (a.SeperateSize) keys.push_back({"bd_sizeid", "bill_detail.bd_sizeid", "mat_sizeid"});
  if (a.SeperateSource) keys.push_back({"bd_Sourceid", "bill_detail.bd_Sourceid", "mat_Sourceid"});
  if (a.SeperatePercent) keys.push_back({"bd_percentid", "bill_detail.bd_percentid", "mat_percentid"});
  // A line with bd_ccid 0 takes the cc_id of its bill: 0 on the line and 12 on the bill give 12,
  // while 5 on the line gives 5.
  if (a.SeperateCC) keys.push_back({"cc_id", "if(bill_detail.bd_ccid=0,bill.cc_id,bill_detail.bd_ccid)", "mat_cc"});
  if (a.SeperateBr) keys.push_back({"bill_brid", "bill.bill_brid", "mat_brid"});
  return keys;
}

// The select items and the group-by tail of the keys, on the line or the balance side.
void AddKeyColumns(SqlLines& sql, const std::vector<ListKey>& keys, bool balances) {
  // Each item brings its own leading comma, so a select item must already stand before it; with no
  // keys nothing is added.
  for (const ListKey& k : keys) sql.Add("," + (balances ? k.balance : k.line) + " as " + k.name);
}

// Repeats the expressions themselves, not their names. Serial number and branch on the line side
// give ",bill_detail.m_sn,bill.bill_brid", so the caller must supply the first group column.
std::string KeyGroup(const std::vector<ListKey>& keys, bool balances) {
  std::string g;
  for (const ListKey& k : keys) g += "," + (balances ? k.balance : k.line);
  return g;
}

// The caller's query: cleared for a statement of its own, kept for an appended script.
void Reset(TQuery& q, const TPriceListArgs& a) {
  // In table mode the query already holds the caller's script, and clearing it would lose those
  // statements.
  if (a.AddAsTempTable) return;
  if (q.Active()) q.close();
  q.SQL().Clear();
}

// Opens the table with its primary key on the item and the separated keys. The key goes in the
// CREATE: an ALTER TABLE would commit a save that appends the list to its script.
void OpenTempTable(TQuery& q, const TPriceListArgs& a, bool store, const std::vector<ListKey>& keys) {
  // Leaves the statement open after "AS (": the caller must add a select whose column names
  // include every key column, and Finish adds the closing bracket.
  if (!a.AddAsTempTable) return;
  // Store and serial number give "PRIMARY KEY (process_material_id,strid,mat_sn". The select must
  // therefore return one row per key, or the insert fails on a duplicate.
  std::string key = "PRIMARY KEY (process_material_id";
  if (store) key += ",strid";
  for (const ListKey& k : keys) key += "," + k.name;
  // The CREATE says IF NOT EXISTS, so without this drop a table left by an earlier list on the
  // same connection would stay in place with its old prices.
  q.SQL().Add("drop temporary table IF EXISTS MatPr_temp;");
  q.SQL().Add("CREATE Temporary TABLE  IF NOT EXISTS MatPr_temp  (" + key + "))  ENGINE = MEMORY  AS (");
}

// The reset has to come first, as it would otherwise wipe the CREATE just written.
// getLastPriceslist calls the two steps apart because its helper tables must be built between
// them.
void Begin(TQuery& q, const TPriceListArgs& a, bool store, const std::vector<ListKey>& keys) {
  Reset(q, a);
  OpenTempTable(q, a, store, keys);
}

// Closes the table, or opens the query.
void Finish(TQuery& q, const TPriceListArgs& a) {
  // In table mode nothing is run here: the text is just completed, and running the script is left
  // to the caller.
  if (!a.AddAsTempTable) return q.Open();
  q.SQL().Add(");");
}

// The item filters over an item column ("process_material_id" or "mat_id").
void AddItemFilters(SqlLines& sql, const TPriceListArgs& a, const std::string& column) {
  // Item 0 means no limit to one item. The filters are joined by And, so an item must pass each
  // one given, and the statement must already have a where condition.
  if (a.matid != 0) sql.Add("And (" + column + " = " + std::to_string(a.matid) + ")");
  // A list without ids is skipped, because "in ( )" is not valid SQL; it therefore means no filter
  // and not an empty result.
  for (const std::string* list : {&a.Children_MatClass, &a.MultiMat})
    if (!IdsOfListText(*list).empty()) sql.Add("And (" + column + " in " + IdListSql(*list) + " )");
}

void AddConditionTable(SqlLines& sql, const TPriceListArgs& a, const std::string& column) {
  if (a.ConDitionMateriaTb.empty()) return;
  // The table name is joined into the text unquoted, so it goes through CheckSqlName first. The
  // inner join limits the list to the items of that table; an item held there twice would double
  // its rows and so its sums.
  const std::string& t = CheckSqlName(a.ConDitionMateriaTb);
  sql.Add("inner join " + t + " on (" + t + ".material_id=" + column + ")");
}

void AddBillTypes(SqlLines& sql, const TPriceListArgs& a) {
  if (!IsAllBillTypes(a.BillTypes)) sql.Add("and (Bill.Bill_Type_ID in " + IdListSql(a.BillTypes) + ") ");
}

// The kind's store column: where the stock came in (4, 21), in or out (20), or went out.
std::string StoreColumn(int PrIndex, const std::string& detail) {
  if (PrIndex == 4 || PrIndex == 21) return detail + "Store_To_ID";
  // A line with Store_To_ID 3 and Store_From_ID 5 counts for store 3; with Store_To_ID 0 it counts
  // for store 5.
  if (PrIndex == 20) return "if(" + detail + "Store_To_ID<>0," + detail + "Store_To_ID," + detail + "Store_From_ID)";
  return detail + "Store_From_ID";
}

// The line direction of a kind for the sorted lines.
std::string Direction(int PrIndex, bool stores, bool returnsBuy) {
  // Types with BType_iO 0 take part just when costs are kept per store. Kind 5 leaves them out
  // even then.
  const std::string transfers = stores ? " or (bill_type.BType_iO = 0)" : "";
  if (PrIndex == 4 || PrIndex == 21) return "and ((bill_type.BType_iO = 1)" + transfers + ")";
  if (PrIndex == 5) return "and (bill_type.BType_iO = -1)";
  // Beyond incoming lines, kind 20 takes outgoing ones marked WorkasResturn when returns count for
  // the cost. Kinds not tested here get an empty text, which the caller must not add as a line.
  if (PrIndex == 20)
    return "and ((bill_type.BType_iO = 1)" +
           std::string(returnsBuy ? " or ((bill_type.BType_iO = -1) and (WorkasResturn='Y'))" : "") + transfers + ")";
  return "";
}

// The balance lists after their price column: store and key columns, the balances with their
// joins, the item filters and (storChecks) the store conditions, grouped by the key.
void BalanceListTail(SqlLines& sql, const TPriceListArgs& a, const StrArray& storeColumns,
                     const std::string& storeGroup, const std::vector<ListKey>& keys, const StrArray& joins,
                     const TBc_Functions* storChecks) {
  // The select list must already hold the price and the item column, since the lines added here
  // start with a comma.
  for (const std::string& line : storeColumns) sql.Add(line);
  AddKeyColumns(sql, keys, true);
  sql.Add("FROM mat_balancing");
  for (const std::string& line : joins) sql.Add(line);
  AddConditionTable(sql, a, "mat_id");
  // Besides leaving out item 0, this gives the filters that follow a condition to attach their And
  // to.
  sql.Add("where (mat_id != 0)");
  AddItemFilters(sql, a, "mat_id");
  // A null storChecks means the balances are read without store conditions, as GetMedPriceList
  // does.
  if (storChecks) storChecks->AddGeneralStorCondtions(&sql, "mat_balancing", "storage_id", false, a.brid);
  // storeGroup and the keys carry their own leading commas. They must match the store and key
  // columns selected above, or a row would mix several keys.
  sql.Add(" group by mat_id" + storeGroup + KeyGroup(keys, true));
}

}  // namespace

// The conditions are joined with "and", so the statement must already have a where clause. Without
// a session branch the two branch conditions are left out.
void TDc_StorPricing::AddListPermissions(SqlLines& sql, int brid) const {
  Functions().AddBranshBill(&sql);
  if (TBC_branch* branch = session_->Branch()) {
    branch->addbranchConditionToSql("bill_brid", &sql, "", "and");
    branch->addbranchSonsoSql(brid, "bill_brid", &sql, nullptr, "and");
  }
}

// The suffix picks the set of table aliases: empty reads the newest line and names the column MP,
// "0" reads bill_detail0, bill0 and units0 and names it MP0. The joins in getLastPriceslist must
// use the same names.
std::string TDc_StorPricing::LastPriceColumn(int PrIndex, int Cur_Id, double Cur_Equal, const std::string& suffix) const {
  const std::string D = "bill_detail" + suffix, B = "bill" + suffix, U = "units" + suffix, T = "bill_type" + suffix;
  std::string value;
  // Kinds 4 and 5 start from the line's costprice and kind 21 from its price; the other kinds take
  // the field that GetcostbuypriceField chooses.
  if (PrIndex == 4 || PrIndex == 5) value = LevelCostExpr(T, D, U, D + ".costprice");
  else if (PrIndex == 21) value = LevelCostExpr(T, D, U, D + ".price");
  else value = Stor().GetcostbuypriceField(T, D);
  const std::string converted = TDc_StorFunctions::CorrectBillValForCurrency(
      Cur_Id, Cur_Equal, value, B + ".Cur_Id", B + ".Cur_Equal", "Currency_Bulletin" + suffix);
  // Dividing by ut_equal turns the price of the line's unit into that of the base unit: 120 for a
  // unit with ut_equal 12 gives 10.
  return "  Round(" + converted + " / " + U + ".ut_equal," + Functions().GetRoundPRiceExtraDigits() + ")as MP" + suffix;
}

// Builds a script of several statements: candidate lines go into sortedbd_temp, the chosen line
// ids into bdmaxindex_temp, and the last select prices those ids. Temporary tables belong to one
// connection, so the whole script must run on the same one.
void TDc_StorPricing::getLastPriceslist(int Cur_Id, double Cur_Equal, int PrIndex, TQuery& qry, TDateTime UptoDAte,
                                        bool getprocess, int RateType,
                                        const std::vector<TDateTime>& AccAgeDtSampleArr,
                                        const TPriceListArgs& a) const {
  const TBC_Options& o = Options();
  const bool stores = o.SeperateMatCostForStor;
  const std::vector<ListKey> keys = SeparatedKeys(a);
  // MatPr_temp is not opened yet, because its CREATE has to stand directly before the select of
  // step 3.
  Reset(qry, a);
  SqlLines& sql = qry.SQL();

  // 1. The moving lines of the kind; the next step picks the newest per key itself.
  sql.Add("drop temporary table IF EXISTS sortedbd_temp;");
  sql.Add("CREATE Temporary TABLE  IF NOT EXISTS sortedbd_temp  ENGINE = MEMORY  AS (");
  sql.Add("select bill_detail_id,Movement_Date,bill.bill_id ,process_material_id");
  // With a day ranked by cost the latest line of a day is the last one that rank costs.
  if (o.FixCostDurSameDay) sql.Add("," + TDc_Functions::GetBillTypeCostDirectionRank(true) + " as dayrank");
  if (stores) sql.Add("," + StoreColumn(PrIndex, "bill_detail.") + " as strid");
  AddKeyColumns(sql, keys, false);
  sql.Add("from bill_detail");
  sql.Add("inner join bill on (bill.bill_id=bill_detail.bill_id)");
  sql.Add("inner join bill_type on (bill_type.BType_ID=bill.Bill_Type_ID)");
  AddConditionTable(sql, a, "bill_detail.process_material_id");
  sql.Add("where bill.Bill_ID>0");
  // A line with neither a source nor a target store is left out.
  sql.Add("and ((Bill_detail.Store_From_ID!=0) or (Bill_detail.Store_TO_ID!=0))");
  const std::string direction = Direction(PrIndex, stores, o.ReturnBuyEffectCost);
  if (!direction.empty()) sql.Add(direction);
  AddBillTypes(sql, a);
  // With DEF_HASManf or getprocess the test is on Process_Id, so a line flagged as a process can
  // still take part; otherwise the flag itself shuts such lines out.
  if (o.DEF_HASManf || getprocess) sql.Add(" And  (bill_DETAIL.Process_Id=0)");
  else sql.Add(" And  (bill_DETAIL.Is_Process=" + SqlQuotedStr("N") + ")");
  // Kind 20 does not ask whether the bill type affects the last price; the other kinds do.
  if (PrIndex != 20) sql.Add("and effectlastpr=" + SqlQuotedStr("Y"));
  if (PrIndex == 4 || PrIndex == 5 || PrIndex == 21) sql.Add("and (bill_detail.Amount !=0)");
  // A zero date means no upper limit. The sample dates below choose among the lines kept here, so
  // a sample after UptoDAte sees nothing newer than UptoDAte.
  if (UptoDAte.Value() != 0) sql.Add("and bill.Movement_Date<=" + SqlDateStr(UptoDAte));
  AddItemFilters(sql, a, "process_material_id");
  if (a.CheckPermissions) AddListPermissions(sql, a.brid);
  sql.Add(");");

  // 2. The latest line per key, and per sample date the latest line on or before it.
  const std::string latest = std::string(" order by Movement_Date desc,") +
                             (o.FixCostDurSameDay ? "dayrank desc," : "") +
                             "bill_id desc,Bill_Detail_ID desc),',',1) as decimal(11,0))";
  // The group uses the column names of sortedbd_temp, where the key expressions have already been
  // worked out.
  std::string group = "group by process_material_id";
  if (stores) group += ",strid";
  for (const ListKey& k : keys) group += "," + k.name;
  sql.Add("drop temporary table IF EXISTS bdmaxindex_temp;");
  // MX can be the primary key because each line falls into exactly one group, so no id can be
  // chosen twice.
  sql.Add("CREATE Temporary TABLE  IF NOT EXISTS bdmaxindex_temp  (PRIMARY KEY (MX))  ENGINE = MEMORY  AS (");
  // The ids of a group are joined newest first and cut at the first comma: "918,877,640" gives
  // 918. If the server shortens a long joined text, it loses the end, and the newest id at the
  // front remains.
  sql.Add("select cast(SUBSTRING_INDEX(GROUP_CONCAT(bill_detail_id" + latest + " as MX");
  // Lines after the sample date become null, which GROUP_CONCAT skips. With no line by that date
  // bd0, bd1 and so on are null themselves.
  for (size_t i = 0; i < AccAgeDtSampleArr.size(); ++i)
    sql.Add(",cast(SUBSTRING_INDEX(GROUP_CONCAT(if(Movement_Date<=" + SqlDateStr(AccAgeDtSampleArr[i]) +
            " ,bill_detail_id,null)" + latest + " as bd" + std::to_string(i));
  sql.Add("from sortedbd_temp");
  sql.Add(group);
  sql.Add(");");

  // 3. The prices of those lines.
  OpenTempTable(qry, a, stores, keys);
  sql.Add("SELECT");
  sql.Add(LastPriceColumn(PrIndex, Cur_Id, Cur_Equal, ""));
  // The sample prices follow as MP0, MP1 and so on, in the order of AccAgeDtSampleArr; a sample
  // without a line gives null.
  for (size_t i = 0; i < AccAgeDtSampleArr.size(); ++i)
    sql.Add("," + LastPriceColumn(PrIndex, Cur_Id, Cur_Equal, std::to_string(i)));
  sql.Add(",bill_detail.bill_detail_id");
  sql.Add(",bill_detail.process_material_id");
  sql.Add(",bill_detail.is_process");
  // Store and key expressions must be the same as in step 1. This select has no grouping of its
  // own, so one row per key follows from the one line chosen per key.
  if (stores) sql.Add("," + StoreColumn(PrIndex, "bill_detail.") + " as strid");
  AddKeyColumns(sql, keys, false);
  sql.Add("FROM bill_detail");
  AddConditionTable(sql, a, "bill_detail.process_material_id");
  sql.Add("INNER JOIN bill ON (bill_detail.Bill_ID = bill.Bill_ID)");
  // RateType 1: the rate stored on the bill, never the rate history.
  auto rates = [&](const std::string& suffix) {
    // With nullptr the join comes back as text instead of going straight into a script, so that it
    // can still be changed.
    std::string join = TDc_AccFunctions::AddCurrBulletinjoin(nullptr, "bill" + suffix + ".Movement_Date",
                                                             std::to_string(Cur_Id),
                                                             "currency_bulletin Currency_Bulletin" + suffix);
    // The condition goes in before the last character, so the join text must end with the bracket
    // that closes its ON condition. With false in it no rate row can match.
    if (RateType == 1) join.insert(join.size() - 1, " and false");
    sql.Add(join);
  };
  rates("");
  sql.Add("INNER JOIN units ON (bill_detail.Unit_ID = units.Ut_Id)");
  // This inner join cuts bill_detail down to the chosen lines; the sample columns bd0, bd1 of the
  // same row feed the joins below.
  sql.Add("INNER JOIN bdmaxindex_temp ON (bdmaxindex_temp.MX = bill_detail.bill_detail_id)");
  sql.Add("INNER JOIN bill_type ON (bill.Bill_Type_ID = bill_type.BType_ID)");
  // These joins are outer ones because a key whose first line is later than a sample date must
  // still be listed with its newest price.
  for (size_t i = 0; i < AccAgeDtSampleArr.size(); ++i) {
    const std::string n = std::to_string(i);
    sql.Add("left outer join bill_detail bill_detail" + n + " on (bill_detail" + n + ".bill_detail_id=bdmaxindex_temp.bd" +
            n + ")");
    sql.Add("left outer join bill bill" + n + " on (bill" + n + ".bill_id=bill_detail" + n + ".bill_id)");
    sql.Add("left outer join units units" + n + " on (units" + n + ".ut_id=bill_detail" + n + ".unit_id)");
    sql.Add("left outer join bill_type bill_type" + n + " on (bill_type" + n + ".BType_ID=bill" + n + ".Bill_Type_ID)");
    rates(n);
  }
  // Gives the filters below, which all start with "and", a first condition to follow.
  sql.Add("where bill.bill_id>-1");
  AddItemFilters(sql, a, "bill_detail.process_material_id");
  AddBillTypes(sql, a);
  AddListPermissions(sql, a.brid);
  Finish(qry, a);
}

// A weighted average: balances of 10 pieces for 50 and 30 pieces for 210 give 260 / 40 = 6.5, and
// with Pr_equal 2 the result is 3.25. Where the amounts add up to 0, MySQL gives null for the
// division.
void TDc_StorPricing::GetMedPriceList(bool ForSell, int /*pr_id*/, double Pr_equal, TQuery& Qry,
                                      const TPriceListArgs& a) const {
  const bool stores = Options().SeperateMatCostForStor;
  const std::vector<ListKey> keys = SeparatedKeys(a);
  Begin(Qry, a, stores, keys);
  SqlLines& sql = Qry.SQL();
  sql.Add("SELECT");
  sql.Add("round(sum( " + GetMatBalancingTotalField(ForSell) + ")/");
  sql.Add("sum((" + GetMatBalancingAmountField(ForSell) + ")  )  / " + FloatToStr(Pr_equal) + " ," +
          std::to_string(Functions().GetRoundCountDigits()) + ") as MP,");
  sql.Add(" mat_id as process_material_id");
  BalanceListTail(sql, a, stores ? StrArray{",storage_id as strid"} : StrArray{}, stores ? ",storage_id" : "", keys,
                  {}, nullptr);
  Finish(Qry, a);
}

// Whether stores are kept apart is the caller's choice here, not read from the options as in the
// other lists.
void TDc_StorPricing::GetActualMedPriceList(int pr_id, double Pr_equal, TQuery& Qry, bool SeperateCostForStor,
                                            const TPriceListArgs& a) const {
  const bool itemCurrency = Options().UseMatCurForCost;
  const std::vector<ListKey> keys = SeparatedKeys(a);
  Begin(Qry, a, SeperateCostForStor, keys);
  SqlLines& sql = Qry.SQL();
  sql.Add("SELECT");
  AvgCostFields f;
  // These fields name the currency table, which is in the statement just because the same flag
  // adds the joins below; the two must change together.
  if (itemCurrency) f.CurIdFld = "currency.Cur_id", f.CurEqualFld = "currency.Cur_Equal";
  f.Alias = "MP";
  f.Decimals = StrToIntSafe(Functions().GetRoundPRiceExtraDigits(), 0);
  f.WantedCurId = pr_id;
  f.WantedEqual = Pr_equal;
  AddAvgCostFieldsToSql(f, sql);
  sql.Add(", mat_id as process_material_id");
  StrArray joins;
  if (itemCurrency)
    joins = {"INNER JOIN material ON (material.material_id = mat_id)",
             "INNER JOIN currency ON (currency.Cur_id = material.Cur_id)"};
  const StrArray store = {",mat_balancing.storage_id as strid", ",mat_balancing.id"};
  // The store conditions are added when the caller asks for permission checks; otherwise null is
  // passed and all balances count.
  BalanceListTail(sql, a, SeperateCostForStor ? store : StrArray{}, SeperateCostForStor ? ",mat_balancing.storage_id" : "",
                  keys, joins, a.CheckPermissions ? &Functions() : nullptr);
  Finish(Qry, a);
}

void TDc_StorPricing::GetMaxMinPricePriceslist(bool ForSell, bool IsMAxPr, int Pr_Id, double Pr_Equal, TQuery& qry,
                                               const TPriceListArgs& a) const {
  const bool stores = Options().SeperateMatCostForStor;
  const std::vector<ListKey> keys = SeparatedKeys(a);
  // Outgoing lines belong to the store they left, incoming ones to the store they reached. The
  // same column is selected as strid and grouped by, so each store gets one row.
  const std::string store = ForSell ? "Store_From_ID" : "Store_To_ID";
  Begin(qry, a, stores, keys);
  SqlLines& sql = qry.SQL();
  const std::string cost = LevelCostExpr("bill_type", "bill_detail", "units", "bill_detail.costprice");
  sql.Add(" SELECT  ");
  // The division by ut_equal stands inside Max or Min, so lines in different units are compared
  // per base unit: 60 for a unit of 12 counts as 5 and beats 4 for a single piece. Rounding comes
  // after the choice.
  sql.Add("  Round(" + std::string(IsMAxPr ? "Max" : "Min") + "(" +
          TDc_StorFunctions::CorrectBillValForCurrency(Pr_Id, Pr_Equal, cost, "bill.Cur_Id", "bill.Cur_Equal",
                                                       "currency_bulletin") +
          " ");
  sql.Add("  /units.ut_equal ) ");
  sql.Add("  ," + std::to_string(Functions().GetRoundCountDigits()) + ") ");
  sql.Add(" MP,");
  sql.Add("  process_material_id,");
  sql.Add("  is_process");
  if (stores) sql.Add("," + store + " as strid");
  AddKeyColumns(sql, keys, false);
  sql.Add("FROM bill_detail");
  sql.Add("INNER JOIN bill ON (bill_detail.Bill_ID = bill.Bill_ID)");
  AddConditionTable(sql, a, "bill_detail.process_material_id");
  // Given the script, the call adds the join itself; the conversion above names currency_bulletin,
  // so the join must stay.
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", std::to_string(Pr_Id));
  sql.Add("INNER JOIN bill_type ON (bill.Bill_Type_ID = bill_type.BType_ID)");
  sql.Add("INNER JOIN units ON (bill_detail.Unit_ID = units.Ut_Id)");
  sql.Add("WHERE");
  // Appended to a caller's script, the list cannot take a parameter of its own along.
  sql.Add(a.AddAsTempTable ? "(bill_type.BType_iO = " + std::to_string(ForSell ? -1 : 1) + ") AND"
                           : std::string("(bill_type.BType_iO = :PIO) AND"));
  sql.Add("(bill_detail.Process_Id = 0)");
  sql.Add("And  (bill_type.effectlastpr = 'Y')");
  AddItemFilters(sql, a, "process_material_id");
  // Lines with amount 0 are left out, so a price without any quantity cannot become the highest or
  // lowest.
  sql.Add(" and (bill_detail.Amount !=0) ");
  if (a.CheckPermissions) AddListPermissions(sql, a.brid);
  AddBillTypes(sql, a);
  sql.Add("group by process_material_id" + std::string(stores ? "," + store : "") + KeyGroup(keys, false));
  // The parameter exists just in the query's own form, as the appended form has the number in its
  // text. It must be set after the text is complete and before Finish opens the query.
  if (!a.AddAsTempTable) qry.ParamByName("PIO").SetAsInteger(ForSell ? -1 : 1);
  Finish(qry, a);
}

}  // namespace quenda
