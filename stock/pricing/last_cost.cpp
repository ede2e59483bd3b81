// Last purchase costs of stock keys, recomputed for the keys a bill or a period touches.
#include <string>
#include <vector>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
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

// One separated key column: how tbl_TEMP selects and names it, and how a line or a balance row
// matches it.
struct KeyColumn {
  std::string select, name, line_expr, balance_column;
};

// The separated key columns, in the order of the key.
std::vector<KeyColumn> KeyColumns(const TBC_Options& o, bool sections) {
  std::vector<KeyColumn> keys;
  if (o.SeperateMatCostForStor)
    keys.push_back({",Store_To_ID as Strid", "Strid", "bill_detail.Store_To_ID", "mat_balancing.storage_id"});
  const std::pair<bool, const char*> specs[] = {{o.ThereISColor, "colorid"}, {o.ThereISSize, "sizeid"},
                                                 {o.ThereISSource, "Sourceid"}, {o.ThereISPercent, "percentid"}};
  for (auto [used, id] : specs)
    if (o.SepeatecostBySpecifications && used)
      keys.push_back({std::string(",bd_") + id, std::string("bd_") + id, std::string("bill_detail.bd_") + id,
                      std::string("mat_balancing.mat_") + id});
  if (o.SepeateCostBySn) keys.push_back({",m_sn", "m_sn", "bill_detail.m_sn", "mat_balancing.matbal_sn"});
  if (sections) keys.push_back({",mat_col", "mat_col", "bill_detail.mat_col", "mat_balancing.mat_col"});
  if (o.SepeatecostByCC)
    keys.push_back({",if(bd_ccid=0,cc_id,bd_ccid) as cc_id", "cc_id",
                    "if(bill_detail.bd_ccid=0,bill.cc_id,bill_detail.bd_ccid)", "mat_balancing.mat_cc"});
  if (o.SepeatecostByBr) keys.push_back({",bill_brid", "bill_brid", "bill.bill_brid", "mat_balancing.mat_brid"});
  return keys;
}

// The match of a key column between a line or balance expression and the table `temp`;
// sections match when both are null.
std::string KeyMatch(const KeyColumn& k, const std::string& expr, const std::string& temp) {
  if (k.name == "mat_col") return " and (ifnull(" + expr + ",'')=ifnull(" + temp + ".mat_col,''))";
  return " and (" + expr + "=" + temp + "." + k.name + ")";
}

}  // namespace

std::string TDc_StorPricing::PurchaseLineCondition() const {
  if (Options().ReturnBuyEffectCost) return TDc_Functions::GetInputBillTypesCondition();
  return " ((WorkasResturn='N') and (BType_iO=1)) ";
}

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
  if (Sql) Sql->Add(text);
  return text;
}

void TDc_StorPricing::GetMatsLastCost(SqlLines& tq, const std::string& aTempTbl, int bill_id, int ExceptBill,
                                      TDateTime FrmDate, TDateTime todate, const IntArray& MatList, int brid,
                                      const std::string& BillTypeList) const {
  const TBC_Options& o = Options();
  const std::string table = CheckSqlName(aTempTbl);
  const bool sections = CheckMatSection();
  const std::vector<KeyColumn> keys = KeyColumns(o, sections);

  tq.Add("drop temporary table   IF  EXISTS  tbl_TEMP  ;");
  tq.Add("CREATE Temporary TABLE  IF NOT EXISTS tbl_TEMP  ENGINE = MEMORY  AS (");
  tq.Add("select Process_Material_ID as matid");
  for (const KeyColumn& k : keys) tq.Add(k.select);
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
  if (bill_id != 0) tq.Add("and bill.bill_id =" + std::to_string(bill_id));
  if (FrmDate.Value() != 0) tq.Add(" and Movement_Date>=" + SqlDateStr(FrmDate));
  if (todate.Value() != 0) tq.Add("and Movement_Date<=" + SqlDateStr(todate));
  if (brid != 0 && session_->Branch()) session_->Branch()->addbranchSonsoSql(brid, "bill_brid", &tq, nullptr, "and");
  if (MatList.size() >= 2 || (MatList.size() == 1 && MatList[0] != 0))
    tq.Add("and bill_detail.Process_Material_ID in " + IdListInParens(MatList));
  if (!pricing_detail::IsAllBillTypes(BillTypeList))
    tq.Add("  AND(Bill_Type_ID in " + pricing_detail::IdListSql(BillTypeList) + ")");
  std::string group = "group by Process_Material_ID";
  std::string index = "  (matid";
  for (const KeyColumn& k : keys) {
    group += k.name == "cc_id" ? ",if(bd_ccid=0,cc_id,bd_ccid)" : "," + k.name;
    index += "," + k.name;
  }
  tq.Add(group);
  tq.Add(");");
  tq.Add("ALTER TABLE  tbl_TEMP");
  tq.Add(std::string("  ADD ") + (sections ? "index" : "PRIMARY KEY") + index + ");");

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
  for (const KeyColumn& k : keys) {
    join += KeyMatch(k, k.line_expr, "tbl_TEMP");
    lineGroup += "," + k.line_expr;
  }
  tq.Add(join);
  tq.Add("INNER join units units1 on ((Bill_detail.Unit_ID = units1.Ut_Id) )");
  TDc_AccFunctions::AddCurrBulletinjoin(&tq, "bill.Movement_Date", itemCurrency ? "tbl_TEMP.Mat_CurID" : "1");
  tq.Add(" where bill.bill_id!=0");
  if (ExceptBill != 0) tq.Add(" and bill.bill_id!=" + std::to_string(ExceptBill));
  tq.Add(" and " + PurchaseLineCondition());
  tq.Add(lineGroup);
  tq.Add(");");
  tq.Add("drop temporary table   IF  EXISTS  tbl_TEMP  ;");
}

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

}  // namespace quenda
