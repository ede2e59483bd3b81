// First-in-first-out cost from the incoming batches still in stock.
#include <string>
#include <vector>

#include "agent/common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/branch/branch.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/pricing/fifo_list.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {

struct Batch {
  long double price, amount;
};

// The walk over the batches, newest first: skip what stock no longer holds, then take from the
// oldest batch on hand towards the newest.
long double WalkBatches(const std::vector<Batch>& rows, long double onhand, long double request, long double factor,
                        TBc_Functions& f, TFiFoList* list, bool& found) {
  long double result = 0;
  size_t idx = 0;
  bool moved = false;
  found = false;
  while (idx < rows.size() && onhand > 0) {
    found = true;
    result = rows[idx].price;
    onhand -= rows[idx].amount;
    if (onhand <= 0) break;
    moved = true;
    if (idx + 1 == rows.size()) break;  // the oldest line: stock holds more than the lines brought
    ++idx;
  }
  if (!moved) return result;
  long double remaining = request;
  bool taken = false;
  for (size_t i = idx + 1; i-- > 0 && remaining > 0;) {
    long double q = rows[i].amount;
    if (onhand < 0) {
      q += onhand;
      onhand = 0;
    }
    const long double price = rows[i].price;
    const long double part = q >= remaining ? remaining : q;
    if (list) list->Add(f.RoundCount(static_cast<double>(part / factor)), price);
    if (q >= remaining) return taken ? price * remaining / request + result : price;
    result = price * q / request + (taken ? result : 0);
    taken = true;
    remaining -= q;
  }
  return result;
}

}  // namespace

long double TDc_StorPricing::Get_Mat_FifoPrice(int mat_id, const TStockKey& key, int StorId, int pr_id, int unid,
                                               long double Pr_Equal, long double RequestAmt, long double ReturnAmt,
                                               bool EffectAVG, long double ReversedAmount, TFiFoList* FiFoList) const {
  if (FiFoList) FiFoList->Clear();
  const TBC_Options& o = Options();
  TBc_Functions& f = Functions();
  const long double factor = Stor().GetUtEqual(unid);
  if (RequestAmt != -1) RequestAmt = f.RoundCount(static_cast<double>(RequestAmt * factor));
  if (ReversedAmount != 0) ReversedAmount = f.RoundCount(static_cast<double>(ReversedAmount * factor));
  const std::string mat = std::to_string(mat_id), stor = std::to_string(StorId);

  SqlLines tot{"SELECT", "  sum(mat_balancing.mat_amount) as tot", "FROM", "  mat_balancing", "where",
               "  mat_balancing.mat_id=" + mat};
  tot.Add(Stor().addmatbalancecond(key.mat_sec));
  f.AddGeneralStorCondtions(&tot, "mat_balancing", "storage_id", false);
  if (StorId != 0) tot.Add("and mat_balancing.storage_id=" + stor);
  if (o.SepeateCostBySn) tot.Add("and mat_balancing.matbal_sn=" + SqlQuotedStr(key.mat_sn));
  if (o.SepeatecostByCC) tot.Add("and mat_balancing.mat_cc=" + std::to_string(key.ccid));
  if (o.SepeatecostByBr) tot.Add("and mat_balancing.mat_brid=" + std::to_string(key.brid));
  if (o.SepeatecostBySpecifications) tot.Add(SpecCondition(key));
  long double onhand = Connection().RunSelect(tot.Text(), Variant(0.0)).ToFloat(0) - ReversedAmount;
  if (RequestAmt == -1) RequestAmt = onhand;
  onhand += ReturnAmt;

  const std::string cost = "if((bill_type.WorkasResturn='Y') or (bill_type.BType_iO=0)," +
                           Stor().GetcostbuypriceField("bill_type", "bill_detail") + ",bill_detail.costprice)";
  const std::string sided = "(Case Storage.Storage_ID";
  TQuery q(&Connection());
  SqlLines& sql = q.SQL();
  sql = SqlLines{
      "SELECT",
      "ROund( ((" +
          TDc_StorFunctions::CorrectBillValForCurrency(pr_id, static_cast<double>(Pr_Equal), cost, "", "",
                                                       "currency_bulletin") +
          ") ",
      " /(select units.ut_equal from units where bill_detail.Unit_ID= units.Ut_Id)) * ( " +
          FloatToStr(static_cast<double>(factor)) + ")," + f.GetRoundPRiceExtraDigits() + ")as MAtProPrice ",
      " ,     (round(" + sided,
      "WHEN (Bill_detail.Store_From_ID) then Bill_detail.Amount*(-1)",
      "WHEN (Bill_detail.Store_TO_ID) then Bill_detail.Amount",
      "end),2)",
      "       +",
      sided,
      "WHEN (Bill_detail.Store_From_ID) then Bill_detail.Mat_Gift *(-1)",
      "WHEN (Bill_detail.Store_TO_ID) then Bill_detail.Mat_Gift",
      "end)) as St_Amount",
      "FROM",
      "Storage,",
      "Bill_detail",
      "INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)"};
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", std::to_string(pr_id));
  for (const char* line : {"INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)", "WHERE",
                           "((Bill_detail.Store_From_ID = Storage.Storage_ID) OR",
                           "(Bill_detail.Store_TO_ID = Storage.Storage_ID))", "And bill_detail.process_id=0", "And"})
    sql.Add(line);
  sql.Add("(process_material_id = " + mat + ") AND");
  sql.Add("Bill_detail.Store_TO_ID!=0 ");
  if (EffectAVG) sql.Add("and effect_avg='Y'");
  Stor().addmatcolcondition(sql, key.mat_sec, "bill_detail", true, false);
  f.AddGeneralStorCondtions(&sql, "Storage", "Storage_ID");
  f.AddBranshBill(&sql);
  if (TBC_branch* branch = session_->Branch()) {
    branch->addbranchConditionToSql("bill_brid", &sql, "", "and");
    branch->addbranchSonsoSql(key.brid, "bill_brid", &sql, nullptr, "and");
  }
  if (o.SepeatecostByBr) sql.Add("and  bill.bill_brid=" + std::to_string(key.brid));
  if (StorId != 0) {
    sql.Add("and  storage.Storage_ID=" + stor);
    sql.Add("and  Bill_detail.Store_TO_ID=" + stor);
  }
  if (o.SepeateCostBySn) sql.Add("and Bill_detail.m_sn=" + SqlQuotedStr(key.mat_sn));
  if (o.SepeatecostByCC)
    sql.Add("and  if(Bill_detail.bd_ccid=0,bill.cc_id,Bill_detail.bd_ccid)=" + std::to_string(key.ccid));
  if (o.SepeatecostBySpecifications)
    Stor().AddMatSpecificationConditionSql(sql, key.colorid, key.sizeid, key.sourceid, key.percentid, "bd_colorid",
                                           "bd_sizeid", "bd_Sourceid", "bd_percentid");
  sql.Add("order by");
  sql.Add("  Bill.Movement_Date desc");
  sql.Add("  ,bill.bill_id desc,Bill_Detail_ID desc");
  q.Open();
  std::vector<Batch> rows;
  for (q.First(); !q.Eof(); q.Next())
    rows.push_back({q.FieldByName("MAtProPrice").AsFloat(), q.FieldByName("St_Amount").AsFloat()});

  bool found = false;
  const long double result = WalkBatches(rows, onhand, RequestAmt, factor, f, FiFoList, found);
  // Nothing on hand in any batch: the last purchase price.
  if (!found && RequestAmt > 0)
    return GetMatPriceWithPS(4, mat_id, unid, pr_id, static_cast<double>(Pr_Equal), false, key.brid);
  return result;
}

}  // namespace quenda
