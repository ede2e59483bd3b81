// Levels of accounts under their final accounts, through the stored routine
// Acc_GetSunLevelForSpecificFinalAcc.
#include <string>

#include "core/db/connection.h"
#include "core/db/identifier_p.h"
#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"

namespace quenda {

int TDc_AccFunctions::GetSunLevelForSpecificFinalAcc(int Acc_ID, int FinalAcc) const {
  return IntOf("select Acc_GetSunLevelForSpecificFinalAcc(" + std::to_string(Acc_ID) + "," + std::to_string(FinalAcc) +
               " )");
}

std::string TDc_AccFunctions::GetAccAccountTblWithFinalAccLevel(SqlLines& sql, const std::string& TblName) {
  RequireIdentifier(TblName);
  // The levels are computed once per account into a helper table, since a temporary table
  // cannot be read twice in one statement.
  sql.Add("drop temporary table IF EXISTS temp_tblfinallfatheraccs;");
  sql.Add("drop temporary table IF EXISTS temp_tblfinallfatheraccs2;");
  sql.Add("CREATE Temporary TABLE temp_tblfinallfatheraccs ENGINE = MEMORY AS (select Acc_Id,Acc_FinalAcc from "
          "acc_account);");
  // Keyed, so that the join below finds each account's level at once instead of comparing every
  // account with every account.
  sql.Add("CREATE Temporary TABLE temp_tblfinallfatheraccs2 (primary key (Acc_Id)) ENGINE = MEMORY AS (select Acc_Id,"
          "Acc_GetSunLevelForSpecificFinalAcc(Acc_Id,Acc_FinalAcc) as FinalAccLevel from temp_tblfinallfatheraccs);");
  sql.Add("drop temporary table IF EXISTS " + TblName + ";");
  sql.Add("CREATE Temporary TABLE " + TblName + " (primary key (Acc_Id)) ENGINE = MEMORY AS (select acc_account.*,"
          "ifnull(temp_tblfinallfatheraccs2.FinalAccLevel,0) as FinalAccLevel from acc_account left outer join "
          "temp_tblfinallfatheraccs2 on (temp_tblfinallfatheraccs2.Acc_Id=acc_account.Acc_Id));");
  sql.Add("drop temporary table IF EXISTS temp_tblfinallfatheraccs;");
  sql.Add("drop temporary table IF EXISTS temp_tblfinallfatheraccs2;");
  return TblName;
}

}  // namespace quenda
