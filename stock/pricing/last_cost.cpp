// Last purchase costs of stock keys, recomputed for the keys a bill or a period touches.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/pricing/id_list_text_p.h"
#include "stock/pricing/mat_cost_before_bill_sql.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {

// One separated key column: how tbl_TEMP selects and names it, and how a line or a balance row
// matches it.
struct KeyColumn {
  // Each string is pasted into SQL as it stands: select brings its own leading comma and alias,
  // name is the column tbl_TEMP ends up with, and the other two must be qualified because they
  // stand in joins.
  std::string select, name, line_expr, balance_column;
};

// The separated key columns, in the order of the key.
std::vector<KeyColumn> KeyColumns(const TBC_Options& o, bool sections) {
  std::vector<KeyColumn> keys;
  if (o.SeperateMatCostForStor)
    keys.push_back({",Store_To_ID as Strid", "Strid", "bill_detail.Store_To_ID", "mat_balancing.storage_id"});
  const std::pair<bool, const char*> specs[] = {{o.ThereISColor, "colorid"}, {o.ThereISSize, "sizeid"},
                                                 {o.ThereISSource, "Sourceid"}, {o.ThereISPercent, "percentid"}};
  // A specification splits the cost only when the general option and its own flag are both on, so
  // a shop without sizes gets no bd_sizeid column.
  for (auto [used, id] : specs)
    if (o.SepeatecostBySpecifications && used)
      keys.push_back({std::string(",bd_") + id, std::string("bd_") + id, std::string("bill_detail.bd_") + id,
                      std::string("mat_balancing.mat_") + id});
  if (o.SepeateCostBySn) keys.push_back({",m_sn", "m_sn", "bill_detail.m_sn", "mat_balancing.matbal_sn"});
  if (sections) keys.push_back({",mat_col", "mat_col", "bill_detail.mat_col", "mat_balancing.mat_col"});
  // A line's own cost centre wins and 0 falls back to the bill's. The select and the line
  // expression repeat the same rule, or the join would miss the keys just collected.
  if (o.SepeatecostByCC)
    keys.push_back({",if(bd_ccid=0,cc_id,bd_ccid) as cc_id", "cc_id",
                    "if(bill_detail.bd_ccid=0,bill.cc_id,bill_detail.bd_ccid)", "mat_balancing.mat_cc"});
  if (o.SepeatecostByBr) keys.push_back({",bill_brid", "bill_brid", "bill.bill_brid", "mat_balancing.mat_brid"});
  return keys;
}

// The match of a key column between a line or balance expression and the table `temp`;
// sections match when both are null.
std::string KeyMatch(const KeyColumn& k, const std::string& expr, const std::string& temp) {
  // In SQL a null never equals a null, so a plain comparison would drop the lines without a
  // section. The ifnull also makes null and the empty text one section.
  if (k.name == "mat_col") return " and (ifnull(" + expr + ",'')=ifnull(" + temp + ".mat_col,''))";
  return " and (" + expr + "=" + temp + "." + k.name + ")";
}

// The tie holds references into k, so it serves comparisons made while k is alive. A new key part
// has to be added here too, or AddKeyOnce takes keys that differ only in it for duplicates.
auto KeyTie(const TCostKey& k) {
  return std::tie(k.item, k.store, k.key.mat_sec, k.key.mat_sn, k.key.colorid, k.key.sizeid, k.key.sourceid,
                  k.key.percentid, k.key.ccid, k.key.brid);
}

// Adds `k` to `keys` unless it is there; whether it was added.
bool AddKeyOnce(std::vector<TCostKey>& keys, const TCostKey& k) {
  if (std::any_of(keys.begin(), keys.end(), [&](const TCostKey& seen) { return KeyTie(seen) == KeyTie(k); }))
    return false;
  keys.push_back(k);
  return true;
}

}  // namespace

// Which lines may set a cost. The same text picks the keys, the lines behind LastCost and the cost
// lines of the script before a bill, so these stay in agreement.
std::string TDc_StorPricing::PurchaseLineCondition() const {
  if (Options().ReturnBuyEffectCost) return TDc_Functions::GetInputBillTypesCondition();
  return " ((WorkasResturn='N') and (BType_iO=1)) ";
}

// Lets one aggregate pick the newest line: the costs are joined newest first and the text before
// the first comma is kept. Lines at 11 on 1 May and 12.5 on 3 May give "12.5,11", hence 12.5. A
// cut at the server's length limit for GROUP_CONCAT only loses older lines. Without lines the
// result is 0, so a caller who must tell that from a real zero cost needs a count of its own.
std::string TDc_StorPricing::GetLastCostSql(SqlLines* Sql, const std::string& CurId, const std::string& CurEqual,
                                            const std::string& ResultFieldName, bool AddComma) const {
  const std::string d = Functions().GetRoundPRiceExtraDigits();
  // The average a line leaves is its own line cost, whatever a continuous inventory books for it.
  const std::string cost = TDc_StorFunctions::CorrectBillValForCurrency(CurId, CurEqual, "bill_detail.costbuyprice",
                                                                       "bill.Cur_Id", "bill.Cur_Equal",
                                                                       "currency_bulletin");
  // The latest line as the costs are walked: with a day ranked by cost, by that rank before the ids.
  const std::string rank =
      Options().FixCostDurSameDay ? TDc_Functions::GetBillTypeCostDirectionRank(true) + " desc," : std::string();
  const std::string text = std::string(AddComma ? "," : "") + "ifnull(cast(SUBSTRING_INDEX(GROUP_CONCAT( " +
                           "(round((round(" + cost + " / units1.Ut_Equal  ," + d + ")) " + "," + d + ") " + ") " +
                           " order by Movement_Date desc," + rank +
                           "bill.bill_id desc,Bill_Detail_ID  desc) ,',',1)as DECIMAL(40," + d + ")),0) as  " +
                           ResultFieldName;
  // Sql may be null; the text is returned either way.
  if (Sql) Sql->Add(text);
  return text;
}

// Works in two passes. tbl_TEMP first collects the keys touched by the bill, period, branch, items
// and bill types given; then the newest cost is sought among the purchase lines of those keys on
// whatever date. If bill 50 of 1 May touches item 7 and bill 60 of 3 May bought it too, the answer
// is bill 60's cost. Only ExceptBill narrows the second pass. The result stays in aTempTbl, which
// the caller drops.
void TDc_StorPricing::GetMatsLastCost(SqlLines& tq, const std::string& aTempTbl, int bill_id, int ExceptBill,
                                      TDateTime FrmDate, TDateTime todate, const IntArray& MatList, int brid,
                                      const std::string& BillTypeList) const {
  const TBC_Options& o = Options();
  // The name enters the statements as an identifier, not as a quoted value, so it is checked
  // before it is used.
  const std::string table = CheckSqlName(aTempTbl);
  const bool sections = CheckMatSection();
  const std::vector<KeyColumn> keys = KeyColumns(o, sections);

  std::string group = "group by Process_Material_ID";
  std::string index = "(matid";
  for (const KeyColumn& k : keys) {
    // GROUP BY looks for a table column before an alias, so plain cc_id would mean the bill's
    // column. Lines with cost centres 4 and 5 on one bill would then fall into one row.
    group += k.name == "cc_id" ? ",if(bd_ccid=0,cc_id,bd_ccid)" : "," + k.name;
    index += "," + k.name;
  }
  // The key goes in the CREATE: an ALTER TABLE would commit the save that runs this.
  tq.Add("drop temporary table   IF  EXISTS  tbl_TEMP  ;");
  // A section can be null, which a primary key does not accept, so with sections the key becomes
  // an ordinary index.
  tq.Add(std::string("CREATE Temporary TABLE  IF NOT EXISTS tbl_TEMP  (") + (sections ? "index" : "PRIMARY KEY") +
         index + "))  ENGINE = MEMORY  AS (");
  tq.Add("select Process_Material_ID as matid");
  for (const KeyColumn& k : keys) tq.Add(k.select);
  // Carries the item's currency and its rate with the key, so that the second pass can convert
  // each cost into it. Without the option that pass uses currency 1 at rate 1.
  if (o.UseMatCurForCost) {
    tq.Add(",currency.Cur_id as Mat_CurID");
    tq.Add("," + TDc_AccFunctions::GetCurrBulletinEqual("currency.Cur_Equal") + " as Mat_CurEqual");
  }
  tq.Add("from bill_detail");
  tq.Add("inner join bill on (bill.bill_id=bill_detail.bill_id)");
  tq.Add("inner join bill_type on (bill_type.BType_ID=bill.Bill_Type_ID)");
  if (o.UseMatCurForCost) {
    tq.Add("inner join material on (material.Material_id=bill_detail.Process_Material_ID)");
    tq.Add("inner join currency on (currency.Cur_id=material.cur_id)");
    TDc_AccFunctions::AddCurrBulletinjoin(&tq, "bill.Movement_Date", "currency.Cur_id");
  }
  tq.Add("where " + PurchaseLineCondition());
  // From here on a zero id, a zero date or an empty list means no restriction.
  if (bill_id != 0) tq.Add("and bill.bill_id =" + std::to_string(bill_id));
  if (FrmDate.Value() != 0) tq.Add(" and Movement_Date>=" + SqlDateStr(FrmDate));
  if (todate.Value() != 0) tq.Add("and Movement_Date<=" + SqlDateStr(todate));
  if (brid != 0 && session_->Branch()) session_->Branch()->addbranchSonsoSql(brid, "bill_brid", &tq, nullptr, "and");
  // A list holding just 0 counts as all items, the same as an empty one.
  if (MatList.size() >= 2 || (MatList.size() == 1 && MatList[0] != 0))
    tq.Add("and bill_detail.Process_Material_ID in " + IdListInParens(MatList));
  if (!pricing_detail::IsAllBillTypes(BillTypeList))
    tq.Add("  AND(Bill_Type_ID in " + pricing_detail::IdListSql(BillTypeList) + ")");
  tq.Add(group);
  tq.Add(");");

  const bool itemCurrency = o.UseMatCurForCost;
  tq.Add("drop temporary table   IF  EXISTS  " + table + "  ;");
  tq.Add("CREATE Temporary TABLE  IF NOT EXISTS " + table + "  ENGINE = MEMORY  AS (");
  tq.Add("select");
  GetLastCostSql(&tq, itemCurrency ? "tbl_TEMP.Mat_CurID" : "1", itemCurrency ? "tbl_TEMP.Mat_CurEqual" : "1",
                 "LastCost", false);
  tq.Add(",tbl_TEMP.matid");
  for (const KeyColumn& k : keys) tq.Add(",tbl_TEMP." + k.name);
  tq.Add(" FROM bill_detail");
  tq.Add("inner join bill on (bill.bill_id=bill_detail.bill_id)");
  tq.Add("inner join bill_type on (bill_type.BType_ID=bill.Bill_Type_ID)");
  std::string join = "inner join tbl_TEMP on (tbl_TEMP.matid=bill_detail.Process_Material_ID)";
  std::string lineGroup = "group by bill_detail.process_Material_ID";
  // Join and grouping grow together from line_expr, so a line meets its own key and each key's
  // lines are aggregated apart.
  for (const KeyColumn& k : keys) {
    join += KeyMatch(k, k.line_expr, "tbl_TEMP");
    lineGroup += "," + k.line_expr;
  }
  tq.Add(join);
  tq.Add("INNER join units units1 on ((Bill_detail.Unit_ID = units1.Ut_Id) )");
  TDc_AccFunctions::AddCurrBulletinjoin(&tq, "bill.Movement_Date", itemCurrency ? "tbl_TEMP.Mat_CurID" : "1");
  // A condition that excludes no real bill, so the optional ones below can all start with "and".
  tq.Add(" where bill.bill_id!=0");
  // The bill's keys may still be in tbl_TEMP. A key bought on no other bill then finds no line and
  // gets no row at all, rather than a cost of 0.
  if (ExceptBill != 0) tq.Add(" and bill.bill_id!=" + std::to_string(ExceptBill));
  tq.Add(" and " + PurchaseLineCondition());
  tq.Add(lineGroup);
  tq.Add(");");
  tq.Add("drop temporary table   IF  EXISTS  tbl_TEMP  ;");
}

// Writes the costs straight into the balance rows. The inner join leaves a row whose key has no
// result as it was, so its earlier mat_lastcost stands. Both temporary tables belong to the
// connection, hence the whole script runs on one.
void TDc_StorPricing::UpdateMatLastCostForBill(int bill_id, int ExceptBill, TDateTime FrmDate, TDateTime todate,
                                               const IntArray& MatList, int brid,
                                               const std::string& BillTypeList) const {
  const TBC_Options& o = Options();
  SqlLines script;
  GetMatsLastCost(script, "tbl_TEMP2", bill_id, ExceptBill, FrmDate, todate, MatList, brid, BillTypeList);
  std::string update = "update mat_balancing inner join tbl_TEMP2 on  (tbl_TEMP2.matid=mat_balancing.mat_id)";
  for (const KeyColumn& k : KeyColumns(o, CheckMatSection())) update += KeyMatch(k, k.balance_column, "tbl_TEMP2");
  script.Add(update);
  script.Add(" set mat_balancing.mat_lastcost=tbl_TEMP2.LastCost;");
  script.Add("drop temporary table   IF  EXISTS  tbl_TEMP2  ;");
  Connection().execute_script(script);
}

// Collects the distinct cost keys of a bill's lines, in line order. Parts the options do not
// separate keep their defaults, so lines differing only in those parts give one key.
std::vector<TCostKey> TDc_StorPricing::BillCostKeys(int bill_id) const {
  const TBC_Options& o = Options();
  const bool sections = CheckMatSection();
  auto q = Connection().CreateQuery();
  SqlLines& sql = q->SQL();
  sql.Add("select bill_detail.Process_Material_ID,bill_detail.Store_From_ID,bill_detail.Store_TO_ID");
  Stor().addmatcolres(sql, true, false, false, "Bill_detail");
  sql.Add(",bill_detail.m_sn,bill_detail.bd_colorid,bill_detail.bd_sizeid,bill_detail.bd_Sourceid");
  sql.Add(",bill_detail.bd_percentid,if(bill_detail.bd_ccid=0,bill.cc_id,bill_detail.bd_ccid) as cc_id,bill.bill_brid");
  sql.Add("from bill_detail inner join bill on (bill.Bill_ID=bill_detail.Bill_ID)");
  sql.Add("where bill_detail.Bill_ID=" + std::to_string(bill_id) + " and bill_detail.Is_Process='N'");
  if (o.DEF_HASManf) sql.Add("and bill_detail.Process_Id=0");
  sql.Add("order by bill_detail.Bill_Detail_ID");
  q->Open();
  std::vector<TCostKey> keys;
  for (; !q->Eof(); q->Next()) {
    TCostKey k;
    k.item = q->FieldByName("Process_Material_ID").AsInteger();
    // The six values are pushed in order, empty ones too, because a section is known by its
    // position.
    if (sections)
      for (int i = 1; i <= 6; ++i) k.key.mat_sec.push_back(q->FieldByName("Mat_Col" + std::to_string(i)).AsString());
    if (o.SepeateCostBySn) k.key.mat_sn = q->FieldByName("m_sn").AsString();
    if (o.SepeatecostBySpecifications) {
      k.key.colorid = q->FieldByName("bd_colorid").AsInteger();
      k.key.sizeid = q->FieldByName("bd_sizeid").AsInteger();
      k.key.sourceid = q->FieldByName("bd_Sourceid").AsInteger();
      k.key.percentid = q->FieldByName("bd_percentid").AsInteger();
    }
    if (o.SepeatecostByCC) k.key.ccid = q->FieldByName("cc_id").AsInteger();
    if (o.SepeatecostByBr) k.key.brid = q->FieldByName("bill_brid").AsInteger();
    // A line can touch two stores. Moving from store 3 to store 5 gives a key for each when stores
    // are costed apart; otherwise both become store 0 and the second is dropped as a duplicate. A
    // side without a store gives none.
    for (const char* side : {"Store_From_ID", "Store_TO_ID"}) {
      const int store = q->FieldByName(side).AsInteger();
      if (store == 0) continue;
      k.store = o.SeperateMatCostForStor ? store : 0;
      AddKeyOnce(keys, k);
    }
  }
  return keys;
}

// Recomputes the cost key by key, and unlike GetMatsLastCost takes account of goods moved into a
// store at their sender's cost.
void TDc_StorPricing::UpdateKeysLastCost(const std::vector<TCostKey>& keys) const {
  // Every line of the key counts: those of the days before one after them all.
  const TDateTime after_all = TDateTime::FromDate(9999, 12, 31);
  std::vector<TCostKey> done;
  for (const TCostKey& k : keys) {
    if (!AddKeyOnce(done, k)) continue;
    const int cur = GetMatCostCurId(k.item, 0);
    const double rate = GetMatCostCurEqual(cur, -1, Now(), 0, 0);
    auto q = Connection().CreateQuery();
    BuildMatCostBeforeBillSql(*session_, q->SQL(), k.item, 0, after_all, k.key, k.store, cur, rate, false, 0, 0, true);
    q->Open();
    double cost = 0;
    // With stores costed apart, the last purchase alone is not enough. If 10 pieces are bought at
    // 5 and then 10 arrive from another store at 7, lastVal stays 5 while the fold gives
    // (10*5+10*7)/20 = 6.
    if (StoreMovesFold(*session_, k.store)) {
      const std::string moves = q->FieldByName("movesin").AsString();
      // No movements means nothing to compute from, so the stored cost is kept.
      if (moves.empty()) continue;
      cost = FoldStoreMoves(*session_, moves, q->FieldByName("totalamount").AsFloat());
    } else {
      // lastVal is also 0 when there is no purchase line. The count tells the two apart and keeps
      // that 0 from overwriting a stored cost.
      if (q->FieldByName("costlines").AsInteger() == 0) continue;
      cost = q->FieldByName("lastVal").AsFloat();
    }
    UpdateMatLastCost(k.item, k.store, k.key, Functions().RoundVal(cost, ftExtendRound));
  }
}

}  // namespace quenda
