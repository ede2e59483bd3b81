#include "stock/posting/balance_writer.h"

#include "agent/common/sql_text.h"
#include "core/db/connection.h"
#include "helpers/functions/sql_pieces.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {
namespace {

std::string Num(long double v) { return SqlFloatStr(static_cast<double>(v)); }

void ApplyKeySwitches(const TBC_Options& o, TStockKey& key) {
  if (o.MatSecAsVariableut) key.mat_sec.clear();
  if (!o.SepeatecostBySpecifications) key.colorid = key.sizeid = key.sourceid = key.percentid = 0;
  if (!o.SepeatecostByCC) key.ccid = 0;
  if (!o.SepeatecostByBr) key.brid = 0;
}

std::string KeyAssignments(const TBC_Options& o, const TDc_StorPricing& pricing, const TBalanceMove& m) {
  const std::string col = m.mat_col.empty() ? pricing.MatColText(m.key.mat_sec) : m.mat_col;
  std::string k = col.empty() ? " , mat_col=null" : " , mat_col=" + SqlQuotedStr(col);
  k += " ,mat_colorid=" + std::to_string(m.key.colorid) + " ,mat_sizeid=" + std::to_string(m.key.sizeid) +
       " ,mat_Sourceid=" + std::to_string(m.key.sourceid) + " ,mat_percentid=" + std::to_string(m.key.percentid);
  if (o.SepeatecostByCC) k += " ,mat_cc=" + std::to_string(m.key.ccid);
  if (o.SepeatecostByBr) k += " ,mat_brid=" + std::to_string(m.key.brid);
  if (o.SepeateCostBySn) k += " ,matbal_sn=" + SqlQuotedStr(m.key.mat_sn);
  if (m.last_cost != 0) k += " ,mat_lastcost=" + Num(m.last_cost);
  return k;
}

std::string Increments(const TBalanceMove& m) {
  const long double net = m.NetFromInOut ? m.qty_in - m.qty_out : m.net;
  const long double pos = m.IsPointOfSale ? -net : 0;
  std::string i;
  if (pos != 0) i += "mat_posamount=mat_posamount+" + Num(pos) + ",";
  i += "mat_amount=mat_amount+" + Num(net);
  if (m.WriteInOut)
    i += ",mat_outamount=mat_outamount+" + Num(m.qty_out) + ",mat_inamount=mat_inamount+" + Num(m.qty_in) +
         ",mat_intotalprice=mat_intotalprice+" + Num(m.value_in) + ",mat_outtotalprice=mat_outtotalprice+" +
         Num(m.value_out) + ",mat_totalprice=mat_totalprice+" + Num(m.value_in - m.value_out) +
         " ,mat_statstic=mat_statstic+" + Num(m.statistics);
  return i;
}

}  // namespace

int updateMatBalancing(Tu_session& session, TBalanceMove m, std::vector<std::string>* batch) {
  const TBC_Options& o = session.Options();
  const TDc_StorPricing pricing(session);
  ApplyKeySwitches(o, m.key);
  const int id = m.LookupRow ? pricing.GetMAtBalancingINdex(m.mat_id, m.storage_id, m.key) : m.known_id;
  const std::string sql =
      id != 0 ? "UPDATE mat_balancing SET " + Increments(m) + " WHERE id=" + std::to_string(id)
              : "INSERT INTO mat_balancing SET mat_id=" + std::to_string(m.mat_id) + "," + Increments(m) +
                    KeyAssignments(o, pricing, m) + ",storage_id=" + std::to_string(m.storage_id);
  if (batch) {
    batch->push_back(sql + ";");
    return id;
  }
  if (id != 0) {
    // Nothing reads the answer: inside the document's transaction it rides with the next statement.
    session.Connection().DeferCommand(sql);
    return id;
  }
  return static_cast<int>(session.Connection().ExecuteInsert(sql));
}

}  // namespace quenda
