/*
 * Takes the stock movements of a bill, or of some of its lines, back out of the balance rows. The
 * balance rows of the items are loaded into a map by key text, the lines are read as an outgoing
 * and an incoming side, and Reversal turns each side into a negated move whose row comes from the
 * map. The resulting statements are collected and run together at the end. The lines must still
 * exist at that point, so DeleteBillDetails removes them only after the balances are reversed.
 */
#include "stock/posting/bill_line_reverse.h"

#include <map>
#include <vector>

#include "core/db/connection.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/types/arrays.h"
#include "helpers/accounts/acc_functions.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/posting/balance_writer.h"
#include "stock/posting/bill_line_stock.h"
#include "stock/pricing/stor_pricing.h"

namespace quenda {
namespace {

// The common form of a balance row's key and a bill line's key. Both sides must fill it alike: a
// line whose key text differs finds no row and is written as a new one.
struct RowKey {
  int mat_id = 0, storage_id = 0;
  std::string mat_col, sn;
  int color = 0, size = 0, source = 0, percent = 0, cc = 0, br = 0;
};

// Serial, cost centre and branch count only where the options keep them, as posting's own
// lookup of the row compares them: a movement finds the row its line was posted to.
std::string KeyText(const TBC_Options& o, const RowKey& k) {
  // Item 12 in store 3 without section or specifications gives "12;3;;0;0;0;0".
  std::string t = std::to_string(k.mat_id) + ";" + std::to_string(k.storage_id) + ";" + k.mat_col + ";" +
                  std::to_string(k.color) + ";" + std::to_string(k.size) + ";" + std::to_string(k.source) + ";" +
                  std::to_string(k.percent);
  if (o.SepeateCostBySn) t += ";" + k.sn;
  if (o.SepeatecostByCC) t += ";" + std::to_string(k.cc);
  if (o.SepeatecostByBr) t += ";" + std::to_string(k.br);
  return t;
}

std::map<std::string, int> BalanceRows(Tu_session& s, const std::string& items) {
  TQuery q(&s.Connection());
  // A null section is read as '', which is how Reversal leaves a line without one.
  q.SQL().Add(
      "SELECT id,mat_id,storage_id,ifnull(mat_col,'') as mat_col  ,mat_colorid,mat_sizeid,mat_Sourceid,"
      "mat_percentid,matbal_sn,mat_cc,mat_brid FROM mat_balancing WHERE mat_id IN(" +
      items + ")");
  q.Open();
  std::map<std::string, int> rows;
  for (q.First(); !q.Eof(); q.Next()) {
    const RowKey k{q.FieldByName("mat_id").AsInteger(),      q.FieldByName("storage_id").AsInteger(),
                   q.FieldByName("mat_col").AsString(),      q.FieldByName("matbal_sn").AsString(),
                   q.FieldByName("mat_colorid").AsInteger(), q.FieldByName("mat_sizeid").AsInteger(),
                   q.FieldByName("mat_Sourceid").AsInteger(), q.FieldByName("mat_percentid").AsInteger(),
                   q.FieldByName("mat_cc").AsInteger(),      q.FieldByName("mat_brid").AsInteger()};
    // emplace keeps the first row read for a key; a later row with the same key text is ignored.
    rows.emplace(KeyText(s.Options(), k), q.FieldByName("id").AsInteger());
  }
  return rows;
}

// One line can appear on both sides: 5 pieces moved from store 1 to store 2 give -5 for store 1
// and 5 for store 2. Gifts count as moved goods, so they are part of Amount.
void AddMovementSide(SqlLines& sql, const TBC_Options& o, bool outgoing, const std::string& where) {
  sql.Add(std::string("SELECT Bill_Detail_ID,Unit_id,Statistics_Amount,Cur_Equal,costprice,costBuyprice,Bill_Type_ID,"
                      "Process_Id,`bill_detail`.Bill_ID,Process_Material_ID,") +
          (outgoing ? "((Amount+Mat_Gift)*-1) AS Amount,Is_Process,Store_From_ID AS store_id,mat_col"
                    : "(Amount+Mat_Gift) AS Amount,Is_Process,Store_To_ID AS store_id,mat_col"));
  // The side of the row, also for a line without a quantity (its statistics quantity still moved).
  sql.Add(outgoing ? ",-1 AS stat_sign" : ",1 AS stat_sign");
  sql.Add(",bd_colorid,bd_sizeid,bd_Sourceid,bd_percentid");
  // A line without a cost centre of its own takes that of the bill.
  sql.Add(",ut_equal,m_sn,if(Bill_detail.bd_ccid=0,bill.cc_id,Bill_detail.bd_ccid) as cc_id,bill_brid,bill.cur_id,"
          "Movement_date");
  // Either way the column exists, so Reversal can read Mat_CurId without asking the option again.
  sql.Add(o.UseMatCurForCost ? ",material.cur_id as Mat_CurId" : ",1 as Mat_CurId");
  sql.Add(",Bill_Orgin");
  sql.Add("FROM `bill_detail`");
  sql.Add("inner join units on units.ut_id=bill_detail.unit_id");
  sql.Add("INNER JOIN `bill` ON (`bill_detail`.Bill_ID=`bill`.Bill_ID)");
  if (o.UseMatCurForCost) sql.Add("INNER JOIN `material` ON (`material`.material_ID=`bill_detail`.Process_Material_ID)");
  sql.Add(std::string("WHERE ") + (outgoing ? "Store_From_ID<>0 AND " : "Store_To_ID<>0 AND ") + where);
  if (o.DEF_HASManf) sql.Add("AND Process_Id=0");
}

TBalanceMove Reversal(Tu_session& s, const TQuery& q, bool WorkAsReturn, bool EffectAvg, bool MovedAverage,
                      const std::map<std::string, int>& rows) {
  const TBC_Options& o = s.Options();
  double ut_equal = q.FieldByName("ut_equal").AsFloat();
  // The unit cost is divided by this factor further down, so 0 must not get through.
  if (ut_equal == 0) ut_equal = 1;
  RowKey k;
  k.mat_id = q.FieldByName("Process_Material_ID").AsInteger();
  k.storage_id = q.FieldByName("store_id").AsInteger();
  if (!q.FieldByName("mat_col").IsNull() && !o.MatSecAsVariableut) k.mat_col = q.FieldByName("mat_col").AsString();
  if (o.SepeateCostBySn) k.sn = q.FieldByName("m_sn").AsString();
  if (o.SepeatecostByCC) k.cc = q.FieldByName("cc_id").AsInteger();
  if (o.SepeatecostByBr) k.br = q.FieldByName("bill_brid").AsInteger();
  if (o.SepeatecostBySpecifications) {
    k.color = q.FieldByName("bd_colorid").AsInteger();
    k.size = q.FieldByName("bd_sizeid").AsInteger();
    k.source = q.FieldByName("bd_Sourceid").AsInteger();
    k.percent = q.FieldByName("bd_percentid").AsInteger();
  }
  const auto row = rows.find(KeyText(o, k));

  const double amount = q.FieldByName("Amount").AsFloat();
  TBalanceMove m;
  m.mat_id = k.mat_id;
  m.storage_id = k.storage_id;
  m.key.mat_sn = k.sn;
  m.key.colorid = k.color;
  m.key.sizeid = k.size;
  m.key.sourceid = k.source;
  m.key.percentid = k.percent;
  m.key.ccid = k.cc;
  m.key.brid = k.br;
  m.mat_col = k.mat_col;
  // The net effect is the same with or without WorkAsReturn; only the cumulative column differs.
  // Undoing 5 received gives qty_in -5, or qty_out 5 for a return, net -5 both times. Undoing 5
  // issued gives qty_out -5 or qty_in 5, net +5. A zero amount sets neither, yet its statistics
  // quantity is still taken back.
  if (amount > 0) (WorkAsReturn ? m.qty_out : m.qty_in) = WorkAsReturn ? amount : -amount;
  if (amount < 0) (WorkAsReturn ? m.qty_in : m.qty_out) = WorkAsReturn ? -amount : amount;
  // Taken back as posted: out of the entering store, back into the store the goods left (the
  // same negation on both sides would count a sale's statistics quantity out a second time).
  m.statistics = -q.FieldByName("stat_sign").AsFloat() * q.FieldByName("Statistics_Amount").AsFloat();
  const int cur_id = q.FieldByName("cur_id").AsInteger();
  const double cur_equal = q.FieldByName("Cur_Equal").AsFloat();
  const int mat_cur = q.FieldByName("Mat_CurId").AsInteger();
  const double mat_equal = TDc_StorPricing(s).GetMatCostCurEqual(mat_cur, -1, q.FieldByName("Movement_date").AsDateTime(),
                                                                 cur_id, cur_equal);
  // Taken back at the value posting moved: the line's own cost when it moved the average, else
  // its stored line cost.
  const char* valued = MovedAverage ? "costprice" : "costBuyprice";
  // Converts the cost to the item's cost currency and brings it down to one base unit: a converted
  // cost of 24 with ut_equal 12 is 2 each, so a qty_in of -5 takes back a value of -10.
  const double unit =
      TDc_AccFunctions::CalcCurVal(q.FieldByName(valued).AsFloat(), cur_id, cur_equal, mat_cur, mat_equal) / ut_equal;
  m.value_in = m.qty_in * unit;
  m.value_out = m.qty_out * unit;
  m.WriteInOut = EffectAvg;
  // The row was already found in the map, which spares a query for each line; 0 as the known id
  // makes updateMatBalancing write an INSERT.
  m.LookupRow = false;
  m.known_id = row == rows.end() ? 0 : row->second;
  m.IsPointOfSale = q.FieldByName("Bill_Orgin").AsInteger() == 18;
  return m;
}

}  // namespace

// `line_ids` is placed directly after IN and must bring its own parentheses, such as "(4,7)"; it
// is read only when ByLines is set.
void ReverseBillLineBalances(Tu_session& session, int bill_id, bool WorkAsReturn, bool EffectAvg,
                             const std::string& line_ids, bool ByLines, bool WithProgress,
                             const TProgressEvents& progress) {
  Tconnection& c = session.Connection();
  const TBC_Options& o = session.Options();
  const std::string id = std::to_string(bill_id);
  const std::string items =
      c.RunSelect("SELECT GROUP_CONCAT(Process_Material_ID) FROM bill_detail WHERE  " +
                      (ByLines ? "Bill_Detail_ID IN " + line_ids : "Bill_ID=" + id),
                  Variant(std::string("-1")))
          .ToString();
  // The -1 covers a bill without items, since IN() needs at least one value.
  const auto rows = BalanceRows(session, IdListText(items, "-1"));
  const int io = static_cast<int>(
      c.RunSelect("SELECT BType_iO FROM bill_type INNER JOIN bill ON BType_ID=Bill_Type_ID WHERE Bill_ID=" + id,
                  Variant(0))
          .ToInt64());
  // Selects the cost column that Reversal values the lines by, so it has to be settled before the
  // loop.
  const bool moved_average = EffectAvg && CheckIFBillEffectCost(session, io, WorkAsReturn);

  TQuery q(&c);
  const std::string where = ByLines ? "Bill_Detail_ID IN " + line_ids : "`bill`.Bill_ID=" + id;
  AddMovementSide(q.SQL(), o, true, where);
  // UNION drops identical rows, but the line id together with stat_sign keeps each movement
  // distinct.
  q.SQL().Add("UNION");
  AddMovementSide(q.SQL(), o, false, where);
  q.Open();

  const bool show = WithProgress && progress.ShowProgress;
  if (show) progress.ShowProgress("", static_cast<int>(q.RecordCount()));
  std::vector<std::string> script;
  // On an exception the progress display is closed before the error goes on. The loop only
  // collects statements, so no balance has been changed by then.
  try {
    for (q.First(); !q.Eof(); q.Next()) {
      if (show && progress.IncProgress) progress.IncProgress(1);
      updateMatBalancing(session, Reversal(session, q, WorkAsReturn, EffectAvg, moved_average, rows), &script);
    }
  } catch (...) {
    if (show && progress.CloseProgress) progress.CloseProgress();
    throw;
  }
  if (show && progress.CloseProgress) progress.CloseProgress();
  if (!script.empty()) c.RunCommand(script);
}

void DeleteBillDetails(Tu_session& session, int bill_id, bool WithProgress, const TProgressEvents& progress) {
  Tconnection& c = session.Connection();
  TQuery q(&c);
  q.SQL().Add("select WorkasResturn,effect_avg from bill_type inner join bill on BType_ID=Bill_Type_ID where bill_id=" +
              std::to_string(bill_id));
  q.Open();
  // When the bill or its type is not found, both flags stay false.
  const bool work_as_return = !q.IsEmpty() && q.FieldByName("WorkasResturn").AsString() == "Y";
  const bool effect_avg = !q.IsEmpty() && q.FieldByName("effect_avg").AsString() == "Y";
  ReverseBillLineBalances(session, bill_id, work_as_return, effect_avg, "", false, WithProgress, progress);
  c.RunCommand("DELETE FROM Bill_Detail WHERE Bill_ID = " + std::to_string(bill_id) + ";");
}

}  // namespace quenda
