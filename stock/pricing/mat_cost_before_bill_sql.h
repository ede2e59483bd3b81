// BuildMatCostBeforeBillSql: the script that answers, for one stock key, how much of an item
// was in stock before a bill and at what cost. A bill that costs its lines by the moving
// average runs it per line.
//
// What callers may rely on:
// - The script's first statements drop and recreate the MEMORY table "Matbal_TEMP" (the item's
//   movements that count before the bill, one row per line and store); its last statement
//   drops it again. Open the whole text as one query: it answers exactly one row.
// - "totalamount": the stock in base units before the bill, rounded to 3 decimals; 0 without
//   movements. "lastVal": the cost per base unit in the cost currency MatCurId at MatCurEqual
//   on the latest cost-bringing line (a purchase, or a sale return where returns change cost)
//   among those movements, which carries the moving average after it; 0 without one.
//   "costlines": how many such lines there are.
// - "Before the bill": lines of bills dated before BillDate, and the lines of that date the
//   cost recalculation walks before the bill: of bills with a smaller id, or, with the day
//   ranked by cost (FixCostDurSameDay), of bills whose type ranks before the bill's and of bills
//   of its rank with a smaller id; with uptoBillId and uptobilldetailid also the lines of bill
//   uptoBillId before that line. ExceptBillItems leaves out every line of BillId. With
//   BeforeTheDay only the lines of the days before BillDate count.
// - The stock key counts as the cost options separate it: the store only with
//   SeperateMatCostForStor, the branch (the main branch 0 too) only with SepeatecostByBr; the
//   serial, cost centre, specifications and section values as the stock-before-a-bill reader of
//   the stock service takes them (GetMatAmtBeforCurBill), whose line choice this script shares.
// - With each store costed apart (SeperateMatCostForStor and a store), "movesin" lists the
//   store's latest purchase line and every line after it in the order the costs are walked, as
//   "quantity:cost:kind" joined by ";" (kind 1 a purchase line, 2 a move into the store, 0 any
//   other line); FoldStoreMoves turns it into the store's average, which "lastVal" alone is not
//   once a move brought the sender's cost into the store.
// - Ids and rates enter the text as numbers, texts through SqlQuotedStr.
#pragma once

#include <string>

#include "common/datetime.h"

namespace quenda {

class SqlLines;
class Tu_session;
struct TStockKey;

void BuildMatCostBeforeBillSql(Tu_session& session, SqlLines& sql, int MatId, int BillId, TDateTime BillDate,
                               const TStockKey& key, int StorId, int MatCurId, double MatCurEqual,
                               bool ExceptBillItems, int uptoBillId, int uptobilldetailid, bool BeforeTheDay = false);
// Whether the script of a cost at StorId answers "movesin".
bool StoreMovesFold(Tu_session& session, int StorId);
// The average cost per base unit of the store after the lines of "movesin", the store holding
// totalamount after them.
double FoldStoreMoves(Tu_session& session, const std::string& movesin, double totalamount);

}  // namespace quenda
