/*
 * Turns one stock movement into SQL on `mat_balancing`. The key is first reduced by the company's
 * switches, then the row is looked up or taken as known; an id makes an UPDATE, 0 an INSERT. The
 * result is gathered as data, appended to a batch, deferred on the connection or, for an insert,
 * run at once. BalanceUpdateStatements only builds the text for gathered updates, so the caller
 * has to run what it returns.
 */
#include "stock/posting/balance_writer.h"

#include <set>

#include "common/sql_text.h"
#include "core/db/connection.h"
#include "helpers/functions/sql_pieces.h"
#include "session/base/options.h"
#include "session/base/session.h"

namespace quenda {
namespace {

std::string Num(long double v) { return SqlFloatStr(static_cast<double>(v)); }

std::string KeyAssignments(const TBC_Options& o, const TDc_StorPricing& pricing, const TBalanceMove& m) {
  // A section text supplied by the caller wins over one built from the key; an empty one is stored
  // as null, not as ''.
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

std::vector<std::pair<std::string, std::string>> IncrementValues(const TBalanceMove& m) {
  const long double net = m.NetFromInOut ? m.qty_in - m.qty_out : m.net;
  // Counts what left through the point of sale, hence the turned sign: 3 out gives net -3 and
  // mat_posamount +3.
  const long double pos = m.IsPointOfSale ? -net : 0;
  std::vector<std::pair<std::string, std::string>> v;
  if (pos != 0) v.emplace_back("mat_posamount", Num(pos));
  // Written even when 0, so the SET list is never empty.
  v.emplace_back("mat_amount", Num(net));
  if (m.WriteInOut) {
    v.emplace_back("mat_outamount", Num(m.qty_out));
    v.emplace_back("mat_inamount", Num(m.qty_in));
    v.emplace_back("mat_intotalprice", Num(m.value_in));
    v.emplace_back("mat_outtotalprice", Num(m.value_out));
    v.emplace_back("mat_totalprice", Num(m.value_in - m.value_out));
    v.emplace_back("mat_statstic", Num(m.statistics));
  }
  return v;
}

std::string JoinIncrements(const std::vector<std::pair<std::string, std::string>>& increments) {
  std::string i;
  // Gives "mat_amount=mat_amount+7". In the INSERT, the column on the right reads as its default,
  // so the same text serves a new row.
  for (const auto& [column, value] : increments) i += (i.empty() ? "" : ",") + column + "=" + column + "+" + value;
  return i;
}

std::string Increments(const TBalanceMove& m) { return JoinIncrements(IncrementValues(m)); }

std::string SingleUpdate(const std::string& increments, int id) {
  return "UPDATE mat_balancing SET " + increments + " WHERE id=" + std::to_string(id);
}

}  // namespace

// Parts the company does not keep apart become empty or 0, so movements that differ only in them
// share one row. The serial is left as it is.
void ApplyKeySwitches(const TBC_Options& o, TStockKey& key) {
  if (o.MatSecAsVariableut) key.mat_sec.clear();
  if (!o.SepeatecostBySpecifications) key.colorid = key.sizeid = key.sourceid = key.percentid = 0;
  if (!o.SepeatecostByCC) key.ccid = 0;
  if (!o.SepeatecostByBr) key.brid = 0;
}

int updateMatBalancing(Tu_session& session, TBalanceMove m, std::vector<std::string>* batch,
                       TBalanceUpdates* gather) {
  const TBC_Options& o = session.Options();
  const TDc_StorPricing pricing(session);
  ApplyKeySwitches(o, m.key);
  const int id = m.LookupRow ? pricing.GetMAtBalancingINdex(m.mat_id, m.storage_id, m.key) : m.known_id;
  // Only existing rows can be gathered, since the later statements address rows by id. A batch
  // takes precedence over `gather`.
  if (gather && !batch && id != 0) {
    gather->rows.push_back({id, IncrementValues(m)});
    return id;
  }
  const std::string sql =
      id != 0 ? SingleUpdate(Increments(m), id)
              : "INSERT INTO mat_balancing SET mat_id=" + std::to_string(m.mat_id) + "," + Increments(m) +
                    KeyAssignments(o, pricing, m) + ",storage_id=" + std::to_string(m.storage_id);
  if (batch) {
    batch->push_back(sql + ";");
    // For a batched insert this is 0: the row gets its id only when the batch runs.
    return id;
  }
  if (id != 0) {
    // Nothing reads the answer: inside the document's transaction it rides with the next statement.
    session.Connection().DeferCommand(sql);
    return id;
  }
  return static_cast<int>(session.Connection().ExecuteInsert(sql));
}

std::vector<std::string> BalanceUpdateStatements(const TBalanceUpdates& updates) {
  std::vector<std::string> out;
  const auto& rows = updates.rows;
  if (rows.empty()) return out;
  std::set<int> ids;
  bool foldable = rows.size() > 1;
  for (const TBalanceUpdate& r : rows) {
    // A repeated id rules out folding, because CASE takes the first matching WHEN and the second
    // movement would be lost. Differing columns do too, as when only one row has mat_posamount.
    foldable = foldable && ids.insert(r.id).second && r.increments.size() == rows[0].increments.size();
    for (size_t c = 0; foldable && c < r.increments.size(); ++c)
      foldable = r.increments[c].first == rows[0].increments[c].first;
  }
  if (!foldable) {
    for (const TBalanceUpdate& r : rows) out.push_back(SingleUpdate(JoinIncrements(r.increments), r.id));
    return out;
  }
  // The columns are doubles: each row adds the same literal it would add on its own.
  std::string sql = "UPDATE mat_balancing SET ";
  // Rows 5 (+7) and 9 (-3) give "mat_amount=mat_amount+CASE id WHEN 5 THEN 7 WHEN 9 THEN -3 END".
  for (size_t c = 0; c < rows[0].increments.size(); ++c) {
    const std::string& column = rows[0].increments[c].first;
    sql += (c ? "," : "") + column + "=" + column + "+CASE id";
    for (const TBalanceUpdate& r : rows) sql += " WHEN " + std::to_string(r.id) + " THEN " + r.increments[c].second;
    sql += " END";
  }
  // The CASE has no ELSE and yields NULL for other ids, so the WHERE must list exactly the same
  // rows.
  sql += " WHERE id IN (";
  for (size_t k = 0; k < rows.size(); ++k) sql += (k ? "," : "") + std::to_string(rows[k].id);
  out.push_back(sql + ")");
  return out;
}

}  // namespace quenda
