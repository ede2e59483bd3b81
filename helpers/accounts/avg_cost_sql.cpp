/*
 * Builds the weighted-average expression as text, has CorrectFieldCurrency wrap it in the
 * conversion, and adds it with the optional balance and store columns to the caller's statement.
 */
#include "helpers/accounts/avg_cost_sql.h"

#include "core/db/sql_lines.h"
#include "helpers/accounts/acc_functions.h"

namespace quenda {

std::string AddAvgCostFieldsToSql(const AvgCostFields& f, SqlLines& sql) {
  const std::string d = std::to_string(f.Decimals);
  const std::string avg = "sum(mat_lastcost * if(mat_amount<=0,1,mat_amount)) / round(sum(if(mat_amount<=0,1,mat_amount)), " +
                          d + ")";
  const std::string converted =
      TDc_AccFunctions::CorrectFieldCurrency(avg, f.CurIdFld, f.CurEqualFld, f.WantedCurId, f.WantedEqual, false);
  std::string item = std::string(f.AddComma ? "," : "") + "  round(cast( " + converted + " as DECIMAL(65,10)) ," + d +
                     ")  ";
  if (f.AddAs) item += " as " + f.Alias;
  sql.Add(item);
  // These two bring their own leading comma, so they must follow the average item; the returned
  // text leaves them out.
  if (f.AddBalance) sql.Add(",round(sum(mat_amount)," + d + ") as mbal");
  if (f.AddStore) sql.Add(",mat_balancing.storage_id as strid");
  return item;
}

}  // namespace quenda
