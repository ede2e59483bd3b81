// Pieces of report 685's script shared by its builder and its first-in-first-out costing.
#pragma once

#include <string>

namespace quenda {

class SqlLines;
class Tu_session;

namespace detail_mat_wins_sql {

// The store a line leaves and the store it enters, the delivery stores where it moves no stock.
std::string StoreFrom(const std::string& a);
std::string StoreTo(const std::string& a);

// The first-in-first-out cost of every line of the items in Matbal_TEMP (and of the components
// of their assembled lines), in the report currency, as the MEMORY table "FifoCost_TEMP" keyed
// by "bdid" (the line's Bill_Detail_ID):
// - "out_cost": what the line takes from its stock key's layers, the layers being the incoming
//   lines in stock order (date, bill, line) at their price per base unit, and the line's range
//   the quantities that left that key before it plus its own. What no layer covers is costed at
//   the key's newest layer. A line that moves no stock (a delivery store) is costed at the
//   layers it would take, without taking them.
// - "in_value": what an incoming line brings at its layer price, so a return counts back the
//   value it adds to the layers.
// The stock key is the item and store, with the branch, serial, cost centre and specifications
// where the cost options separate them. With components (assembled items not manufactured),
// "FifoParts_TEMP" gives the same two sums of the component lines per assembled line.
// layerPrice: a line's cost per its unit in the report currency over bill_detail, bill,
// bill_type and the report currency's Currency_Bulletin row; cur: the report currency.
void AddFifoCostScript(Tu_session& session, SqlLines& sql, const std::string& layerPrice, int cur,
                       bool components);

inline constexpr const char* kFifoCostTables[] = {"FifoCost_TEMP", "FifoParts_TEMP"};

}  // namespace detail_mat_wins_sql
}  // namespace quenda
