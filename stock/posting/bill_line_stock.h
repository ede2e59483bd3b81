// PostBillLineStock: the stock side of writing one bill line. Before the line row is written it
// fixes the line's cost (what the row stores as costbuyprice), moves the balance rows of the
// source and destination stores and, for a new bill, records the item's last cost.
//
// What callers may rely on:
// - Quantities are in base units; the line cost is per line unit in the bill currency.
// - Nothing here commits: run it with the line insert inside the bill's TTransactionScope so
//   that a failed save leaves neither balances nor lines behind.
// - Database errors of the reads pass to the caller.
#pragma once

#include "common/datetime.h"
#include "stock/pricing/stor_pricing.h"

namespace quenda {

class Tu_session;
struct TBalanceUpdates;

struct TBillLineStock {
  bool IsNewBill = true;
  int bill_id = 0;
  int mat_id = 0;
  int unit_id = 0;
  long double ut_equal = 1;
  int Process_Id = 0;  // the assembled item this line is a component of
  long double Amount = 0, Mat_Gift = 0, Statistics_Amount = 0;
  int Store_From_ID = 0, Store_To_ID = 0;
  TStockKey key;
  long double costprice = 0;   // the line's cost price (purchases bring it)
  int cur_id = -1;             // bill currency; -1: read from the bill
  double Cur_Equal = -1;       // bill rate; -1: read from the bill
  int item_cur_id = 0;         // the line object's item currency; 0 without one
  TDateTime Movement_Date;
  int BType_iO = 0;            // 1 incoming, -1 outgoing
  bool WorkasResturn = false;
  bool effect_avg = false;
  int Bill_Orgin = 0;          // 18: point of sale
  TBalanceUpdates* BalanceOut = nullptr;  // updates of existing balance rows gathered, not sent
};

// Whether a bill type of this direction brings cost into the average: purchases that are not
// returns, and returns of sales when the company lets them change cost.
bool CheckIFBillEffectCost(Tu_session& session, int BType_iO, bool WorkasResturn);

// Posts the line and returns its cost.
long double PostBillLineStock(Tu_session& session, const TBillLineStock& line);

}  // namespace quenda
