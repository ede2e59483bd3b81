// Splitting an item's balance into whole units, from the largest unit down.
#pragma once

#include <string>

namespace quenda {

class SqlLines;
class Tu_session;

// Writes "select <rest> as temp_curbal, w.* from (...) w" over `table` (one row per unit with
// `balance` in that unit, ut_equal and ut_order): temp_curbal is what the larger units of the
// same `partition` leave of the balance, in base units. Each row reads the sizes of the larger
// units through window columns, so the result does not depend on the order rows are read in.
void AddUnitSplitSelect(Tu_session& session, SqlLines& sql, const std::string& table, const std::string& balance,
                        const std::string& partition);
// The whole units a row shows of its rest: the smallest unit (order 1) takes the rest exactly.
inline std::string UnitSplitQuantity() {
  return "if(ut_order=1,(temp_curbal / ut_equal),floor(temp_curbal / ut_equal))";
}

}  // namespace quenda
