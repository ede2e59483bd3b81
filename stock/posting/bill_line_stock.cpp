#include "stock/posting/bill_line_stock.h"

#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/variant.h"
#include "core/db/connection.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/functions/functions.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/posting/balance_writer.h"
#include "stock/pricing/mat_cost_before_bill_sql.h"

namespace quenda {
namespace {

struct CostContext {
  int cur_id = 0;
  double cur_equal = 1;
  int mat_cur_id = 1;
  double mat_cur_equal = 1;
  int store = 0;  // where the cost is read: the source store, else the destination
};

double BillValue(Tu_session& s, const char* column, int bill_id) {
  return s.Connection()
      .RunSelect(std::string("SELECT ") + column + " FROM bill WHERE Bill_ID=" + std::to_string(bill_id),
                 Variant(-1.0))
      .ToFloat(-1);
}

CostContext Context(Tu_session& s, const TBillLineStock& l) {
  const TDc_StorPricing p(s);
  CostContext c;
  c.cur_equal = l.Cur_Equal != -1 ? l.Cur_Equal : BillValue(s, "Cur_Equal", l.bill_id);
  c.cur_id = l.cur_id != -1 ? l.cur_id : static_cast<int>(BillValue(s, "Cur_id", l.bill_id));
  c.mat_cur_id = p.GetMatCostCurId(l.mat_id, l.item_cur_id);
  c.mat_cur_equal = p.GetMatCostCurEqual(c.mat_cur_id, -1, l.Movement_Date, c.cur_id, c.cur_equal);
  c.store = l.Store_From_ID != 0 ? l.Store_From_ID : l.Store_To_ID;
  return c;
}

long double LastBuyPrice(Tu_session& s, const TBillLineStock& l, const CostContext& c) {
  return TDc_StorPricing(s).GetLAstCostBuyPRiceBeforeBill(l.mat_id, c.cur_id, l.bill_id, l.ut_equal, l.Movement_Date,
                                                          c.cur_equal, c.mat_cur_id, c.mat_cur_equal, c.store, l.key,
                                                          false, true);
}

long double AverageCost(Tu_session& s, const TBillLineStock& l, const CostContext& c, long double& stock_qty) {
  return TDc_StorPricing(s).GetMatCostPrice(l.mat_id, l.unit_id, l.ut_equal, c.cur_id, c.cur_equal, l.key, c.store,
                                            true, stock_qty, l.key.brid);
}

// A stored bill saved again is costed from the stock and cost before it, not from today's
// balances, which also hold the bills dated after it: `add` base units at `add_price` join it.
// With `last_if_none`, no stock before the bill gives the last purchase price before it.
long double CostBeforeBill(Tu_session& s, const TBillLineStock& l, const CostContext& c, long double add,
                           long double add_price, bool last_if_none) {
  long double stock_qty = 0;
  return TDc_StorPricing(s).GetMatCostPriceBeforeBill(l.mat_id, l.bill_id, l.ut_equal, l.Movement_Date, c.cur_id,
                                                      c.cur_equal, l.key, c.store, stock_qty, c.mat_cur_id,
                                                      c.mat_cur_equal, false, add, add_price, 0, 0, last_if_none);
}

// The cost of a line whose bill leaves the average as it is.
long double KeptAverageCost(Tu_session& s, const TBillLineStock& l, const CostContext& c, bool& update_last) {
  if (!l.IsNewBill) {
    // A store costed apart takes moves in at the sender's cost, which no purchase line carries:
    // its cost before the bill folds them in, as the recalculation does, a day ranked by cost
    // in the order the recalculation walks it.
    if (StoreMovesFold(s, c.store)) return CostBeforeBill(s, l, c, 0, 0, true);
    return LastBuyPrice(s, l, c);
  }
  long double stock_qty = 0;
  const long double cost = AverageCost(s, l, c, stock_qty);
  if (cost == 0 && stock_qty == 0 && l.WorkasResturn && l.BType_iO == 1 && !s.Options().LastYearDatabase().empty()) {
    update_last = true;
    return LastBuyPrice(s, l, c);
  }
  return cost;
}

// The cost of a line whose bill brings cost: the moving average including this line.
long double MovedAverageCost(Tu_session& s, const TBillLineStock& l, const CostContext& c, bool& update_last) {
  update_last = l.IsNewBill && l.effect_avg;
  const TBc_Functions& f = *s.Functions();
  long double q = (l.Amount + l.Mat_Gift) * (l.Store_From_ID != 0 ? -1 : 1);
  if (!l.IsNewBill)
    return CostBeforeBill(s, l, c, l.effect_avg ? q : 0,
                          l.effect_avg ? l.costprice * q / NonZeroDivisor(l.ut_equal) : 0, false);
  q /= NonZeroDivisor(l.ut_equal);
  long double stock_qty = 0;
  long double cost = AverageCost(s, l, c, stock_qty);
  if (stock_qty < 0 || f.RoundVal(static_cast<double>(stock_qty + q)) == 0) stock_qty = 0;
  if (l.effect_avg)
    cost = (cost * stock_qty + l.costprice * q) / NonZeroDivisor(f.RoundVal(static_cast<double>(stock_qty + q)));
  return cost;
}

// The average per base unit of a store costed apart once a move brings `total` base units in at
// `sent`, the sender's cost: the store's own stock and average take them in, as the
// recalculation does.
long double ReceivedAverage(Tu_session& s, const TBillLineStock& l, const CostContext& c, long double total,
                            long double sent) {
  long double held = 0;
  const long double cost = TDc_StorPricing(s).GetMatCostPrice(l.mat_id, l.unit_id, l.ut_equal, c.cur_id, c.cur_equal,
                                                              l.key, l.Store_To_ID, true, held, l.key.brid);
  const long double factor = NonZeroDivisor(static_cast<double>(l.ut_equal));
  held *= factor;
  const long double held_cost = TDc_AccFunctions::CalcCurVal(static_cast<double>(cost), c.cur_id, c.cur_equal,
                                                             c.mat_cur_id, c.mat_cur_equal) /
                                factor;
  const double after = s.Functions()->RoundVal(static_cast<double>(held + total), true);
  if (held < 0 || after == 0) return sent;
  return (held * held_cost + total * sent) / after;
}

// `unit` moves the store's value; a row the line opens takes `cost`, the line's cost, as its last
// cost, which would otherwise count as 0 in the key's average.
void PostStore(Tu_session& s, const TBillLineStock& l, int store, bool leaving, long double total, long double unit,
               long double cost) {
  TBalanceMove m;
  m.mat_id = l.mat_id;
  m.storage_id = store;
  m.key = l.key;
  m.last_cost = cost;
  m.WriteInOut = l.effect_avg;
  m.IsPointOfSale = l.Bill_Orgin == 18;
  m.statistics = leaving ? -l.Statistics_Amount : l.Statistics_Amount;
  // A return type reverses the direction by negating the opposite column.
  const bool in_column = leaving == l.WorkasResturn;
  const long double qty = leaving == l.WorkasResturn ? (leaving ? -total : total) : (leaving ? total : -total);
  (in_column ? m.qty_in : m.qty_out) = qty;
  (in_column ? m.value_in : m.value_out) = qty * unit;
  updateMatBalancing(s, m, nullptr, l.BalanceOut);
}

}  // namespace

bool CheckIFBillEffectCost(Tu_session& session, int BType_iO, bool WorkasResturn) {
  if (BType_iO == 1 && !WorkasResturn) return true;
  return session.Options().ReturnBuyEffectCost && BType_iO == -1 && WorkasResturn;
}

long double PostBillLineStock(Tu_session& session, const TBillLineStock& l) {
  if (session.Options().DEF_HASManf && l.Process_Id != 0) return 0;
  if (!session.Functions()) throw std::logic_error("the session has no general helper");
  const CostContext c = Context(session, l);
  // A new bill's line reads its average and then its balance rows: one round trip for both.
  if (l.IsNewBill) {
    std::vector<int> stores;
    for (int store : {l.Store_From_ID, l.Store_To_ID})
      if (store > 0) stores.push_back(store);
    TStockKey row_key = l.key;
    ApplyKeySwitches(session.Options(), row_key);
    TDc_StorPricing(session).ReadCostAndBalanceRowsAhead(l.mat_id, c.cur_id, c.cur_equal, l.key, c.store,
                                                         l.key.brid, stores, row_key);
  }
  const bool changes_cost = CheckIFBillEffectCost(session, l.BType_iO, l.WorkasResturn);
  bool update_last = false;
  const long double cost = changes_cost ? MovedAverageCost(session, l, c, update_last)
                                        : KeptAverageCost(session, l, c, update_last);
  const auto base = [&](long double v) {
    return TDc_AccFunctions::CalcCurVal(static_cast<double>(v), c.cur_id, c.cur_equal, c.mat_cur_id,
                                        c.mat_cur_equal) /
           NonZeroDivisor(static_cast<double>(l.ut_equal));
  };
  const long double unit = base(cost);
  // A line that moves the average moves the stored value by its own cost: valued at the new
  // average, the store's value would drift from its quantity times that average.
  const long double value_unit = changes_cost && l.effect_avg ? base(l.costprice) : unit;
  const long double total = l.Amount + l.Mat_Gift;
  const bool moved = l.Store_From_ID != 0 && l.Store_To_ID != 0;
  const bool record_last = l.IsNewBill && (update_last || moved);
  // The store the goods move into, or out of (a purchase return), keeps the cost; a receiving
  // store costed apart keeps its own average, read before the move reaches its balance.
  long double last = unit;
  if (record_last && moved && session.Options().SeperateMatCostForStor)
    last = ReceivedAverage(session, l, c, total, unit);
  if (l.Store_From_ID > 0) PostStore(session, l, l.Store_From_ID, true, total, value_unit, unit);
  if (l.Store_To_ID > 0) PostStore(session, l, l.Store_To_ID, false, total, value_unit, unit);
  if (record_last)
    TDc_StorPricing(session).UpdateMatLastCost(l.mat_id, l.Store_To_ID != 0 ? l.Store_To_ID : l.Store_From_ID, l.key,
                                               last);
  return cost;
}

}  // namespace quenda
