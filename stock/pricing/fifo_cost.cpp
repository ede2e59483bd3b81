// First-in-first-out cost from the incoming batches still in stock.
#include <string>
#include <vector>

#include "common/sql_text.h"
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

// One row of the batch query. The price is already for the requested unit, while the amount is set
// against a request multiplied by `factor`, so a weighted price may use amounts only as shares of
// the request.
struct Batch {
  long double price, amount;
};

// The walk over the batches, newest first: skip what stock no longer holds, then take from the
// oldest batch on hand towards the newest.
long double WalkBatches(const std::vector<Batch>& rows, long double onhand, long double request, long double factor,
                        TBc_Functions& f, TFiFoList* list, bool& found) {
  // Worked case: newest batch 10 at price 5, the next 20 at 4, with 15 on hand and 12 requested.
  // The first pass leaves 5 after the newest batch and -15 after the next, so 20 - 15 = 5 of that
  // older batch remain. The second pass takes 5 at 4, then 7 at 5: 20/12 + 35/12, about 4.58.
  long double result = 0;
  size_t idx = 0;
  bool moved = false;
  // Stays false when there are no rows or no positive stock, which lets the caller tell that case
  // from a batch whose price is 0.
  found = false;
  while (idx < rows.size() && onhand > 0) {
    found = true;
    result = rows[idx].price;
    onhand -= rows[idx].amount;
    // A negative rest is the part of this batch that has already left stock; it is kept for the
    // second pass to trim.
    if (onhand <= 0) break;
    moved = true;
    // `idx` has to stay on a real row for the second pass. `onhand` is still positive here, so
    // that batch is later taken whole.
    if (idx + 1 == rows.size()) break;  // the oldest line: stock holds more than the lines brought
    ++idx;
  }
  // The newest batch alone covers the stock, so its price stands whatever the request; with no
  // batch visited this is 0.
  if (!moved) return result;
  long double remaining = request;
  bool taken = false;
  // Runs from `idx` down to 0, the decrement inside the test keeping the unsigned index valid in
  // the body. A request of zero or less skips the loop, so nothing is divided by zero and the
  // price of the oldest batch reached is returned.
  for (size_t i = idx + 1; i-- > 0 && remaining > 0;) {
    long double q = rows[i].amount;
    // Applies to the oldest batch only; setting the rest to 0 leaves the newer ones whole.
    if (onhand < 0) {
      q += onhand;
      onhand = 0;
    }
    const long double price = rows[i].price;
    const long double part = q >= remaining ? remaining : q;
    // Dividing by `factor` returns to the requested unit: with a factor of 12, a part of 24 is
    // listed as 2.
    if (list) list->Add(f.RoundCount(static_cast<double>(part / factor)), price);
    if (q >= remaining) return taken ? price * remaining / request + result : price;
    // Until something is taken, `result` still holds a price from the first pass, which must not
    // enter the sum.
    result = price * q / request + (taken ? result : 0);
    taken = true;
    remaining -= q;
  }
  return result;
}

}  // namespace

// The incoming batches of an item, newest first. `before` set: as they stood before that bill
// (quantities with gifts summed per line); else now, within the session's stores and branches.
struct TFifoBillCut {
  int bill_id;
  TDateTime date;
};

// Reads the lines that brought the item into a store, then lets WalkBatches price the request from
// them. `RequestAmt` must arrive already multiplied by `factor`, as both callers do, because it is
// not scaled again here.
long double TDc_StorPricing::FifoFromBatches(int mat_id, const TStockKey& key, int StorId, int pr_id, int unid,
                                             long double Pr_Equal, long double onhand, long double RequestAmt,
                                             long double factor, bool EffectAVG, TFiFoList* FiFoList,
                                             const TFifoBillCut* before) const {
  const TBC_Options& o = Options();
  TBc_Functions& f = Functions();
  const std::string mat = std::to_string(mat_id), stor = std::to_string(StorId);
  const std::string cost = FifoLayerCostField("bill_type", "bill_detail");
  const std::string sided = "(Case Storage.Storage_ID";
  TQuery q(&Connection());
  SqlLines& sql = q.SQL();
  // The cost is divided by the equivalent of the line's own unit and multiplied by `factor`: 120
  // for a unit of 12, asked for a unit of 6, gives 120 / 12 * 6 = 60.
  sql = SqlLines{
      "SELECT",
      "ROund( ((" +
          TDc_StorFunctions::CorrectBillValForCurrency(pr_id, static_cast<double>(Pr_Equal), cost, "", "",
                                                       "currency_bulletin") +
          ") ",
      " /(select units.ut_equal from units where bill_detail.Unit_ID= units.Ut_Id)) * ( " +
          FloatToStr(static_cast<double>(factor)) + ")," + f.GetRoundPRiceExtraDigits() + ")as MAtProPrice "};
  if (before) {
    // With no single store asked for, a transfer matches Storage twice, as source with a minus and
    // as target, and the grouping adds both: 8 out and 8 in leave 0 for the line.
    for (const char* line : {" ,     sum(round((Case Storage.Storage_ID",
                             "WHEN (Bill_detail.Store_From_ID) then (Bill_detail.Amount+Bill_detail.Mat_Gift)*(-1)",
                             "WHEN (Bill_detail.Store_TO_ID) then (Bill_detail.Amount+Bill_detail.Mat_Gift)"})
      sql.Add(line);
    sql.Add("end)," + std::to_string(f.GetRoundPriceDigits()) + " )) as St_Amount");
  } else {
    for (const std::string& line : {std::string(" ,     (round(") + sided,
                                    std::string("WHEN (Bill_detail.Store_From_ID) then Bill_detail.Amount*(-1)"),
                                    std::string("WHEN (Bill_detail.Store_TO_ID) then Bill_detail.Amount"),
                                    std::string("end),2)"), std::string("       +"), sided,
                                    std::string("WHEN (Bill_detail.Store_From_ID) then Bill_detail.Mat_Gift *(-1)"),
                                    std::string("WHEN (Bill_detail.Store_TO_ID) then Bill_detail.Mat_Gift"),
                                    std::string("end)) as St_Amount")})
      sql.Add(line);
  }
  for (const char* line : {"FROM", "Storage,", "Bill_detail", "INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)"})
    sql.Add(line);
  TDc_AccFunctions::AddCurrBulletinjoin(&sql, "bill.Movement_Date", std::to_string(pr_id));
  for (const char* line : {"INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)", "WHERE",
                           "((Bill_detail.Store_From_ID = Storage.Storage_ID) OR",
                           "(Bill_detail.Store_TO_ID = Storage.Storage_ID))", "And bill_detail.process_id=0", "And"})
    sql.Add(line);
  sql.Add("(process_material_id = " + mat + ") AND");
  // Lines without a target store are not batches; what they took out shows only through the lower
  // balance that the walk starts from.
  sql.Add("Bill_detail.Store_TO_ID!=0 ");
  if (EffectAVG) sql.Add("and effect_avg='Y'");
  if (before) {
    const std::string date = SqlDateStr(before->date);
    // An earlier day passes with any bill number, the same day only with a lower one. For bill 50
    // on day 5, bill 60 of day 4 and bill 40 of day 5 count, while bill 40 of day 6 is dropped by
    // the second condition.
    sql.Add("And ((bill.bill_id < " + std::to_string(before->bill_id) + ")  " + "     or (Bill.Movement_Date < " +
            date + "))");
    sql.Add("And (Bill.Movement_Date <= " + date + ")");
  }
  Stor().addmatcolcondition(sql, key.mat_sec, "bill_detail", false, false);
  if (before) {
    // Branch 0 sets no branch limit in this form.
    if (key.brid != 0) sql.Add("and bill.bill_brid=" + std::to_string(key.brid));
  } else {
    f.AddGeneralStorCondtions(&sql, "Storage", "Storage_ID");
    f.AddBranshBill(&sql);
    if (TBC_branch* branch = session_->Branch()) {
      branch->addbranchConditionToSql("bill_brid", &sql, "", "and");
      branch->addbranchSonsoSql(key.brid, "bill_brid", &sql, nullptr, "and");
    }
    if (o.SepeatecostByBr) sql.Add("and  bill.bill_brid=" + std::to_string(key.brid));
  }
  if (StorId != 0) {
    // Both conditions are needed. The first drops the source row of a transfer into this store,
    // the second drops transfers that leave it; either would otherwise add a negative batch.
    sql.Add("and  storage.Storage_ID=" + stor);
    sql.Add("and  Bill_detail.Store_TO_ID=" + stor);
  }
  // These options must narrow the batches just as they narrow the balance in Get_Mat_FifoPrice, or
  // the stock of one key would be spread over batches of another.
  if (o.SepeateCostBySn) sql.Add("and Bill_detail.m_sn=" + SqlQuotedStr(key.mat_sn));
  if (o.SepeatecostByCC)
    sql.Add("and  if(Bill_detail.bd_ccid=0,bill.cc_id,Bill_detail.bd_ccid)=" + std::to_string(key.ccid));
  if (o.SepeatecostBySpecifications)
    Stor().AddMatSpecificationConditionSql(sql, key.colorid, key.sizeid, key.sourceid, key.percentid, "bd_colorid",
                                           "bd_sizeid", "bd_Sourceid", "bd_percentid");
  if (before) sql.Add("group by bill.bill_id, bill_detail_id");
  sql.Add("order by");
  // WalkBatches relies on this order; bill and line numbers settle the order within a day.
  sql.Add("  Bill.Movement_Date desc");
  sql.Add("  ,bill.bill_id desc,Bill_Detail_ID desc");
  q.Open();
  std::vector<Batch> rows;
  for (q.First(); !q.Eof(); q.Next())
    rows.push_back({q.FieldByName("MAtProPrice").AsFloat(), q.FieldByName("St_Amount").AsFloat()});

  bool found = false;
  const long double result = WalkBatches(rows, onhand, RequestAmt, factor, f, FiFoList, found);
  // Nothing on hand in any batch: the last purchase price.
  if (!found && RequestAmt > 0) {
    // Also reached when batches exist but the balance is zero or negative. With a request of zero
    // or less the walk's 0 is returned instead.
    TPriceLookup last;
    last.key = key;
    last.key.ccid = 0;
    last.StorId = StorId;
    return GetMatPriceWithPS(4, mat_id, unid, pr_id, static_cast<double>(Pr_Equal), false, key.brid, last);
  }
  return result;
}

// Gives SQL text, not a value: bill types with WorkasResturn='Y' or BType_iO=0 use the buy-price
// expression, the others the costprice stored on the line. Both arguments must name tables of the
// statement that receives the text.
std::string TDc_StorPricing::FifoLayerCostField(const std::string& typeTb, const std::string& detailTb) const {
  return "if((" + typeTb + ".WorkasResturn='Y') or (" + typeTb + ".BType_iO=0)," +
         Stor().GetcostbuypriceField(typeTb, detailTb) + "," + detailTb + ".costprice)";
}

long double TDc_StorPricing::Get_Mat_FifoPrice(int mat_id, const TStockKey& key, int StorId, int pr_id, int unid,
                                               long double Pr_Equal, long double RequestAmt, long double ReturnAmt,
                                               bool EffectAVG, long double ReversedAmount, TFiFoList* FiFoList) const {
  // WalkBatches only appends, so a reused list would keep the batches of the previous call.
  if (FiFoList) FiFoList->Clear();
  const TBC_Options& o = Options();
  TBc_Functions& f = Functions();
  const long double factor = Stor().GetUtEqual(unid);
  // -1 asks for the whole balance and must escape the scaling: with a factor of 12 it would become
  // -12 and miss the test further down.
  if (RequestAmt != -1) RequestAmt = f.RoundCount(static_cast<double>(RequestAmt * factor));
  if (ReversedAmount != 0) ReversedAmount = f.RoundCount(static_cast<double>(ReversedAmount * factor));

  SqlLines tot{"SELECT", "  sum(mat_balancing.mat_amount) as tot", "FROM", "  mat_balancing", "where",
               "  mat_balancing.mat_id=" + std::to_string(mat_id)};
  tot.Add(Stor().addmatbalancecond(key.mat_sec));
  f.AddGeneralStorCondtions(&tot, "mat_balancing", "storage_id", false);
  if (StorId != 0) tot.Add("and mat_balancing.storage_id=" + std::to_string(StorId));
  if (o.SepeateCostBySn) tot.Add("and mat_balancing.matbal_sn=" + SqlQuotedStr(key.mat_sn));
  if (o.SepeatecostByCC) tot.Add("and mat_balancing.mat_cc=" + std::to_string(key.ccid));
  if (o.SepeatecostByBr) tot.Add("and mat_balancing.mat_brid=" + std::to_string(key.brid));
  if (o.SepeatecostBySpecifications) tot.Add(SpecCondition(key));
  long double onhand = Connection().RunSelect(tot.Text(), Variant(0.0)).ToFloat(0) - ReversedAmount;
  // Has to come before `ReturnAmt` is added: with a balance of 30 and 5 returned, the request is
  // 30 while the walk reaches back over 35.
  if (RequestAmt == -1) RequestAmt = onhand;
  onhand += ReturnAmt;
  return FifoFromBatches(mat_id, key, StorId, pr_id, unid, Pr_Equal, onhand, RequestAmt, factor, EffectAVG, FiFoList,
                         nullptr);
}

long double TDc_StorPricing::Get_Mat_FifoPriceBeforBill(int mat_id, const TStockKey& key, int StorId, int pr_id,
                                                        int unid, long double Pr_Equal, long double RequestAmt,
                                                        int Bill_ID, TDateTime Movement_Date, bool EffectAVG,
                                                        long double ReturnAmt, TFiFoList* FiFoList, int BeforeBDId,
                                                        long double ReversedAmount) const {
  // Without a bill there is no point in time to cut at, so the present balance is used.
  if (Bill_ID == 0)
    return Get_Mat_FifoPrice(mat_id, key, StorId, pr_id, unid, Pr_Equal, RequestAmt, ReturnAmt, EffectAVG,
                             ReversedAmount, FiFoList);
  if (FiFoList) FiFoList->Clear();
  TBc_Functions& f = Functions();
  const long double factor = Stor().GetUtEqual(unid);
  if (RequestAmt != -1) RequestAmt = f.RoundCount(static_cast<double>(RequestAmt * factor));
  if (ReversedAmount != 0) ReversedAmount = f.RoundCount(static_cast<double>(ReversedAmount * factor));
  // Copied field by field into the key type of the stock functions. A field left out here would
  // let the balance cover more than the batches it is matched with.
  TDc_StorFunctions::StockKey stock;
  stock.mat_colorid = key.colorid, stock.mat_sizeid = key.sizeid, stock.mat_sourceid = key.sourceid;
  stock.mat_percentid = key.percentid, stock.mat_sec = key.mat_sec, stock.brid = key.brid;
  stock.mat_sn = key.mat_sn, stock.mat_cc = key.ccid;
  double onhand =
      Stor().GetMatAmtBeforCurBill(mat_id, 0, Bill_ID, StorId, Movement_Date, stock, 0, BeforeBDId) -
      static_cast<double>(ReversedAmount);
  if (RequestAmt == -1) RequestAmt = onhand;
  // Stock that does not cover the request is taken from the purchases that follow the bill.
  TFifoBillCut before{Bill_ID, Movement_Date};
  double reserved = 0;
  // Must run before the batches are read: the cut starts at the bill itself, and the query takes
  // its number and date limits from whatever the cut holds after this call.
  Stor().CorrectBillIdForRequestAMt(mat_id, stock, StorId, onhand, static_cast<double>(RequestAmt), before.bill_id,
                                    before.date, Bill_ID, reserved);
  return FifoFromBatches(mat_id, key, StorId, pr_id, unid, Pr_Equal, onhand, RequestAmt, factor, EffectAVG, FiFoList,
                         &before);
}

}  // namespace quenda
