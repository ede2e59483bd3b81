/*
 * Writes the closing part of a statement whose opening and first select items the caller has
 * already added, so it starts with a comma and closes a bracket it did not open. It then adds a
 * second statement that sets the key.
 */
#include "reports/stock/unit_items_p.h"

#include "core/db/sql_lines.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/item_fields_sql.h"
#include "reports/framework/report_sql.h"
#include "reports/framework/stock_filters.h"
#include "stock/service/stor_functions.h"

namespace quenda {

void AddUnitItemsTail(Tu_session& session, SqlLines& sql, const TStockFilters& f, const std::string& classItems) {
  TBc_StorFunctions& stor = StorFunctions(session);
  const std::string U = stor.GetBarcodeField("ut_barcode", "", false, false);
  const std::string I = stor.GetBarcodeField("Material_BarCode", "", false, false);
  sql.Add(",cast(if(" + U + "=''," + I + "," + U + ") as char(499)) as barcode");
  sql.Add(",Material_SupId");
  AddMaterialSpecFieldsToSql(session, sql, false, "material");
  // The inner join drops items without a row in units. The fixed first condition lets the optional
  // ones below start with "and".
  for (const char* line : {"from material", "inner join units on (units.ut_mat_id=material.material_id)", "where ",
                           "material.Material_id>0"})
    sql.Add(line);
  if (!f.Items.empty()) sql.Add("And (material_id in " + f.Items + " )  ");
  sql.Add(" and material.mat_isfrez ='N' ");
  if (!classItems.empty()) sql.Add("And (material_id in " + classItems + " )  ");
  AddAttributeConditions(session, sql, f, false);
  // An unset unit (0 or less) becomes 1, while 3 stays 3. The key added below needs one row per
  // item.
  AddUnitCondition(sql, f.Unit <= 0 ? 1 : f.Unit);
  Functions(session).AddGeneralMatCondtions(&sql, false, "material.Material_id", true);
  AddItemGroupCondition(session, sql, f.ItemGroup, "material.Material_id");
  sql.Add("); ");
  sql.Add("ALTER TABLE  unit_temp");
  sql.Add("  ADD PRIMARY KEY (material_id);");
}

}  // namespace quenda
