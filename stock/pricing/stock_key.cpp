// The stock key of a balance row as an SQL condition, the row it names and its last cost.
#include <string>

#include "common/numbers.h"
#include "common/sql_text.h"
#include "core/db/connection.h"
#include "core/db/dataset.h"
#include "helpers/functions/sql_pieces.h"
#include "session/base/options.h"
#include "stock/pricing/read_ahead_p.h"
#include "stock/pricing/stor_pricing.h"

namespace quenda {

// Always builds six slots, so a value keeps its position: {"A~1", "", "B"} gives "A1~~B~~~". The
// separator is stripped from each value because a "~" inside one would shift the slots after it.
// Missing entries count as empty and entries past the sixth are ignored.
std::string TDc_StorPricing::MatColText(const StrArray& mat_sec) const {
  if (!CheckMatSection()) return "";
  std::string joined;
  bool any = false;
  for (size_t i = 0; i < 6; ++i) {
    std::string v = i < mat_sec.size() ? mat_sec[i] : std::string();
    std::erase(v, '~');
    any = any || !v.empty();
    if (i > 0) joined += "~";
    joined += v;
  }
  // Six empty values would join to "~~~~~"; the flag turns that into "", which MatColCondition
  // reads as a NULL column.
  return any ? joined : "";
}

// An id of 0 is still compared as 0 and does not act as a wildcard.
std::string TDc_StorPricing::SpecCondition(const TStockKey& key) {
  return " and mat_colorid=" + std::to_string(key.colorid) + " and mat_sizeid=" + std::to_string(key.sizeid) +
         " and mat_Sourceid=" + std::to_string(key.sourceid) + " and mat_percentid=" + std::to_string(key.percentid);
}

// The empty case needs its own form because in SQL an equality test against NULL never matches.
std::string TDc_StorPricing::MatColCondition(const StrArray& mat_sec) const {
  const std::string col = MatColText(mat_sec);
  return col.empty() ? " and  (mat_col is null)" : " and mat_col=" + SqlQuotedStr(col);
}

// Sections always take part; every other part is added only under its option. A part left out puts
// no limit on the rows, so one key can then match several of them.
std::string TDc_StorPricing::BalancingKeyCondition(const TStockKey& key) const {
  const TBC_Options& o = Options();
  std::string c = MatColCondition(key.mat_sec);
  if (o.SepeatecostBySpecifications) c += SpecCondition(key);
  if (o.SepeatecostByCC) c += " and mat_cc=" + std::to_string(key.ccid);
  if (o.SepeatecostByBr) c += " and mat_brid=" + std::to_string(key.brid);
  if (o.SepeateCostBySn) c += " and matbal_sn=" + SqlQuotedStr(key.mat_sn);
  return c;
}

// The text begins with " and ", so it must follow an existing condition.
std::string TDc_StorPricing::GetMAtBalancingCondtion(int Process_Material_ID, const TStockKey& key) const {
  return BalancingKeyCondition(key) + " and mat_id=" + std::to_string(Process_Material_ID);
}

// With per_item, items goes into the IN list as it stands, so it must be a non-empty comma list of
// integer ids. Otherwise it is read as one id, with 0 as the fallback.
std::string TDc_StorPricing::BalancingIndexSql(const std::string& items, bool per_item, int strid,
                                               const TStockKey& key) const {
  if (!per_item)
    return "SELECT id FROM mat_balancing WHERE  storage_id=" + std::to_string(strid) +
           GetMAtBalancingCondtion(StrToIntSafe(items, 0), key);
  return "SELECT id,mat_id as ra_item FROM mat_balancing WHERE  storage_id=" + std::to_string(strid) +
         BalancingKeyCondition(key) + " and mat_id in (" + items + ")";
}

namespace {

// Holds every part of the key, whatever the options separate: serial "S1", section "A" and ids 1,
// 2, 0, 0, 5, 3 give "S1|A|1|2|0|0|5|3".
std::string StockKeyText(const TStockKey& k) {
  std::string text = k.mat_sn;
  for (const std::string& section : k.mat_sec) text += "|" + section;
  for (int id : {k.colorid, k.sizeid, k.sourceid, k.percentid, k.ccid, k.brid}) text += "|" + std::to_string(id);
  return text;
}

}  // namespace

// The lambdas copy the store and the key but keep a bare this, so the plan must not be used after
// this object is gone.
pricing_detail::TReadAheadPlan TDc_StorPricing::BalancingIndexPlan(int strid, const TStockKey& key) const {
  pricing_detail::TReadAheadPlan plan;
  plan.kind = kReadAheadStockItems;
  plan.grouped = [this, strid, key](const std::string& ids) { return BalancingIndexSql(ids, true, strid, key); };
  // Both single forms use the builder that GetMAtBalancingINdex uses, so an item's statement text
  // comes out identical on each path.
  plan.single_of_row = [this, strid, key](const TDataSet& row) {
    return BalancingIndexSql(row.FieldByName("ra_item").AsString(), false, strid, key);
  };
  plan.single_of_id = [this, strid, key](int64_t id) {
    return BalancingIndexSql(std::to_string(id), false, strid, key);
  };
  plan.absent = pricing_detail::AbsentAnswer::NoRow;
  return plan;
}

void TDc_StorPricing::ReadCostAndBalanceRowsAhead(int Mid, int pr_id, double Pr_equal, const TStockKey& cost_key, int Storid,
                                                  int brid, const std::vector<int>& stores,
                                                  const TStockKey& row_key) const {
  std::vector<pricing_detail::TReadAheadPlan> plans{CostPricePlan(pr_id, Pr_equal, cost_key, Storid, true, brid)};
  for (int store : stores) plans.push_back(BalancingIndexPlan(store, row_key));
  // The pointers are taken only once plans is complete, since a later push_back could move its
  // elements and leave them dangling.
  std::vector<const pricing_detail::TReadAheadPlan*> all;
  for (const auto& plan : plans) all.push_back(&plan);
  // Joins the arguments that shape the plans, stores included, so that a call with another price,
  // key or store list gives another text. Mid is passed separately.
  std::string same = std::to_string(pr_id) + "|" + std::to_string(Pr_equal) + "|" + std::to_string(Storid) + "|" +
                     std::to_string(brid) + "|" + StockKeyText(cost_key) + "|" + StockKeyText(row_key);
  for (int store : stores) same += "|" + std::to_string(store);
  pricing_detail::ReadAheadTogether(Connection(), all, Mid, same);
}

int TDc_StorPricing::GetMAtBalancingINdex(int Process_Material_ID, int strid, const TStockKey& key) const {
  const std::string sql = BalancingIndexSql(std::to_string(Process_Material_ID), false, strid, key);
  // The lines of a bill being written find their balance rows with one statement.
  const pricing_detail::TReadAheadPlan plan = BalancingIndexPlan(strid, key);
  TClientDataSet ahead;
  if (pricing_detail::ReadAhead(Connection(), plan, Process_Material_ID, sql, ahead))
    return ahead.IsEmpty() ? 0 : static_cast<int>(ahead.Fields(0).Value().ToInt64(0));
  return static_cast<int>(Connection().RunSelect(sql, Variant(int64_t{0})).ToInt64());
}

void TDc_StorPricing::UpdateMatLastCost(int Process_Material_ID, int strid, const TStockKey& key,
                                        long double Fld_CostVal) const {
  // "id>0" gives the key condition, which starts with " and ", something to attach to.
  std::string sql = "update  mat_balancing set  mat_lastcost=" + SqlFloatStr(static_cast<double>(Fld_CostVal)) +
                    " where id>0 " + GetMAtBalancingCondtion(Process_Material_ID, key);
  // Without separate store costs the key's rows of every store share the cost.
  if (Options().SeperateMatCostForStor) sql += " AND storage_id=" + std::to_string(strid);
  Connection().RunCommand(sql);
}

}  // namespace quenda
