// The tree walk of GetBranch with typed bounds and group members.
#include <string>

#include "helpers/functions/functions.h"
#include "helpers/functions/sql_pieces.h"

namespace quenda {

// Builds the statement that ExpandTree runs for each level. The root is in the result without
// being tested against the bounds, since these only filter the rows found through Fthr.
std::string TDc_Functions::GetBranch(int64_t GF, const std::string& TB, const std::string& ID,
                                     const std::string& Fthr, const TBranchBounds& b) const {
  const std::string& table = CheckSqlName(TB);
  const std::string& id = CheckSqlName(ID);
  std::string bounds;
  // Each pair adds one more test, so {a,1} and {b,0} give " and a=1 and b=0".
  for (const auto& [column, value] : b.Equal) bounds += " and " + CheckSqlName(column) + "=" + std::to_string(value);
  const bool groups = !b.GroupTbl.empty();
  const IntArray ids = ExpandTree({static_cast<int32_t>(GF)}, [&](const std::string& in) {
    std::string sql = "select " + id + " from " + table + " where " + CheckSqlName(Fthr) + " in " + in + bounds;
    // The inner select keeps the ids of the current level that are groups, and the outer one
    // fetches their members. These join the next level and are expanded in turn.
    if (groups)
      sql += " union select " + CheckSqlName(b.GroupIdFld) + " from " + CheckSqlName(b.GroupTbl) + " where " +
             CheckSqlName(b.GroupFatherFld) + " in (select " + id + " from " + table + " where " + id + " in " + in +
             " and " + CheckSqlName(b.GroupFld) + "=" + std::to_string(b.GroupValue) + ")";
    return sql;
  });
  return IntArrayJoin(ids, ",");
}

}  // namespace quenda
