// updateMatBalancing: adds one signed movement to a stock balance row of `mat_balancing`
// (found by its stock key, or known by id) or inserts the row carrying it. The stock-key
// switches of the company options decide which key parts are written.
//
// What callers may rely on:
// - Only increments are written ("col=col+x"), so concurrent postings add up on the server.
// - With `batch`, the statement (ending in ";") is appended and nothing runs; the result is the
//   known row id. Otherwise an UPDATE runs through RunCommand and an INSERT through
//   ExecuteInsert (which raises), and the result is the row id.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "stock/pricing/stor_pricing.h"

namespace quenda {

class Tu_session;
class TBC_Options;

struct TBalanceMove {
  int mat_id = 0;
  int storage_id = 0;
  TStockKey key;            // sections, serial, specification ids, cost centre, branch
  long double qty_in = 0, qty_out = 0, statistics = 0, value_in = 0, value_out = 0;
  bool WriteInOut = false;  // also the cumulative in/out quantities and values
  bool LookupRow = true;    // find the row by its key; else `known_id`
  std::string mat_col;      // a ready section text, used when not empty
  int known_id = 0;
  long double last_cost = 0;  // written when not 0
  long double net = 0;        // the net quantity when not NetFromInOut
  bool NetFromInOut = true;
  bool IsPointOfSale = false;
};

// Updates of existing balance rows gathered to be written together (see
// BalanceUpdateStatements): the row and its increments, column by column.
struct TBalanceUpdate {
  int id = 0;
  std::vector<std::pair<std::string, std::string>> increments;  // column, signed value as SQL
};
struct TBalanceUpdates {
  std::vector<TBalanceUpdate> rows;
};

// With `gather`, an update of an existing row is added there and nothing runs (an insert of a
// new row still runs); the result is the row id.
int updateMatBalancing(Tu_session& session, TBalanceMove move, std::vector<std::string>* batch = nullptr,
                       TBalanceUpdates* gather = nullptr);
// The stock key as the balance rows keep it under the company's key switches.
void ApplyKeySwitches(const TBC_Options& o, TStockKey& key);
// The gathered updates as statements: one UPDATE with a CASE on the row id per column when the
// rows differ and change the same columns, else one UPDATE per row in their order.
std::vector<std::string> BalanceUpdateStatements(const TBalanceUpdates& updates);

}  // namespace quenda
