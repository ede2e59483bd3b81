// A work table of account rows regrouped under the accounts of one tree level.
#include <string>

#include "core/db/identifier_p.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"

namespace quenda {
namespace {

// Each field brings its own leading comma, so the text can follow a select list or a group by
// directly and is empty for no fields. The field Debit with "sum(", ")" and true gives
// ",sum(t.Debit) as Debit"; the alias keeps the column's old name.
std::string Items(const StrArray& fields, const char* pattern_open, const char* pattern_close, bool as) {
  std::string out;
  for (const std::string& f : fields) out += "," + std::string(pattern_open) + "t." + f + pattern_close + (as ? " as " + f : "");
  return out;
}

void RequireAll(const StrArray& names) {
  for (const std::string& n : names) RequireIdentifier(n);
}

}  // namespace

void TDc_AccFunctions::ChangeAccountQueryToSpecialLevel(SqlLines& sql, const StrArray& ResulFields,
                                                        const StrArray& SumFields, const StrArray& GroupByFields,
                                                        const std::string& TempTblName, const std::string& AccName,
                                                        const std::string& AccId, int WantedLevel, bool ShowOrginAccs,
                                                        bool GroyResultsByNewAcc, const std::string& AccCode) {
  if (WantedLevel <= 0) return;
  // Names are spliced into the SQL as plain text, so all are checked before the first statement is
  // added.
  RequireAll(ResulFields), RequireAll(SumFields), RequireAll(GroupByFields);
  RequireAll({TempTblName, AccName, AccId});
  if (!AccCode.empty()) RequireIdentifier(AccCode);
  const std::string level = std::to_string(WantedLevel);
  // Cuts the row's acc_domain to its first WantedLevel parts and looks that up as an account. For
  // level 2, 1.4.7 becomes 1.4, while 1 has nothing to cut and finds itself. Rows whose account is
  // not found drop out of the inner joins.
  const std::string from = " from " + TempTblName +
                           " t inner join acc_account src on (src.Acc_Id=t." + AccId +
                           ") inner join acc_account lvl on (lvl.acc_domain=substring_index(src.acc_domain,'.'," +
                           level + "))";
  // Shared by the create and the insert below: the insert names no columns, so both selects must
  // give them in the same order.
  const std::string values = Items(ResulFields, "", "", false) + Items(SumFields, "sum(", ")", true);
  sql.Add("drop temporary table IF EXISTS acclevl_TEMP;");
  std::string group = " group by " + (GroyResultsByNewAcc ? std::string("lvl.Acc_Id") : "t." + AccId);
  group += Items(GroupByFields, "", "", false);
  sql.Add("CREATE Temporary TABLE acclevl_TEMP ENGINE = MEMORY AS (select lvl.Acc_Id as " + AccId + ",lvl.Acc_Name as " +
          AccName + (AccCode.empty() ? "" : ",lvl.Acc_Code as " + AccCode) + values + from + group + ");");
  // The rows of the deeper accounts themselves, beside their account of the level.
  if (ShowOrginAccs)
    sql.Add("insert into acclevl_TEMP select t." + AccId + ",t." + AccName + (AccCode.empty() ? "" : ",t." + AccCode) +
            values + from + " where " + GetAccountLevel("src") + ">" + level + " group by t." + AccId +
            Items(GroupByFields, "", "", false) + ";");
  // The work table is the source of both selects above, so it can be dropped only now. Its new
  // form has just the account columns, result fields and sums; a group-by field survives only if
  // it is also a result field.
  sql.Add("drop temporary table IF EXISTS " + TempTblName + ";");
  sql.Add("CREATE Temporary TABLE " + TempTblName + " ENGINE = MEMORY AS (select * from acclevl_TEMP);");
  sql.Add("drop temporary table IF EXISTS acclevl_TEMP;");
}

}  // namespace quenda
