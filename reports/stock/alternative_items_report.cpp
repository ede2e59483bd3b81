// Report 1024: per chosen item, the other items that carry the same (non-empty) alternative
// code.
#include <boost/json.hpp>

#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/stock/stock_reports.h"
#include "reports/stock/stock_reports_p.h"

namespace quenda {

// Builds the filter form. The control names come from FramFilterNames, the same set
// DoAlternativeItemsReport hands to ReadStockFilters, so the two must keep using one name set or a
// chosen filter would not reach the query.
void GetAlternativeItemsReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  const TStockFilterNames& n = FramFilterNames();
  AddFramItemClassStore(f);
  f.Category("TabSheet2", 502);
  f.MultiFrame({.name = n.ItemMulti.c_str(), .caption = 52, .level = 20, .tag = 16});
  TStockFilterForm::Attributes(f);
}

// The field names here have to match the aliases of the select in GetAlternativeItemsReport;
// renaming one side alone leaves a column without its data.
void GetAlternativeItemsReportColumnHeader(Tu_session&, boost::json::object& dest, TJsonHelper&) {
  AddRefColumns(dest, {"Material_id"});
  AddReportColumns(dest, {
      {"Mat_Name", 52, 1, true, 5},
      {"Material_code", 243, 1},
      {"Material_Class_Name", 53, 1},
      {"AlterMat_Name", 9661, 1, true, 5},
  });
}

// Passes 0 as the item, which leaves the single-item condition out, so only the form's filters
// narrow the result.
void DoAlternativeItemsReport(TReportRun& run) {
  const TStockFilters f = ReadStockFilters(TReportParams(run.Session, run.Json), FramFilterNames());
  GetAlternativeItemsReport(run.Qry, run.Session, 0, f,
                            OpenWithFill(run, HeaderFill(run, &GetAlternativeItemsReportColumnHeader)));
}

void GetAlternativeItemsReport(TQuery& qry, Tu_session& session, int item, const TStockFilters& f,
                               TReportOpen open) {
  // An empty string means no store was chosen, and the store condition below is then left out
  // rather than written with an empty list.
  const std::string storeItems = f.Store ? StoreMovedItems(session, f.Store) : "";
  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  script.ResultHead();
  sql.Add("select ");
  sql.Add("  material.Material_id ");
  sql.Add("," + LangName(session, "material.Material_aname", "material.Material_ename", "Mat_Name"));
  sql.Add("," + LangName(session, "altermaterial.Material_aname", "altermaterial.Material_ename", "AlterMat_Name"));
  sql.Add("  ,material.Material_code");
  sql.Add("," + LangName(session, "Material_Class_Name", "Material_Class_EName", "Material_Class_Name"));
  // Joins the item table to itself on the alternative code, so a pair shows up from both sides:
  // items 7 and 9 sharing a code give rows 7-9 and 9-7, and three such items give six rows. The id
  // test drops an item's match with itself, and a null code matches nothing. The Where must come
  // last here, because the conditions added below continue it with And.
  for (const char* line :
       {"  From  ", "    material ",
        // Only the alternative's own columns: the filters below name the item's columns unqualified.
        "    inner join (select Material_id, Material_aname, Material_ename, mat_alternatecode from material) "
        "altermaterial on (altermaterial.mat_alternatecode=material.mat_alternatecode ) ",
        "  INNER JOIN material_class ON (material_class.Material_Class_ID = material.Material_Class_ID)",
        " Where altermaterial.Material_id <> material.Material_id ", " And altermaterial.mat_alternatecode!='' "})
    sql.Add(line);
  // Class, store and item conditions bind to material, the chosen side, so an alternative from
  // another class is still listed.
  AddClassCondition(session, sql, "material.Material_id", f.Classes);
  if (!storeItems.empty()) sql.Add(" And material.Material_id in " + storeItems);
  AddItemCondition(sql, "material.Material_id", f.Items);
  if (item) sql.Add("And (material.material_id = " + std::to_string(item) + ")  ");
  AddAttributeConditions(session, sql, f, false);
  AddVisibleItemConditions(session, sql);
  sql.Add(" Order By material.Material_id,altermaterial.Material_id ");
  script.ResultTail();
  script.Run();
}

}  // namespace quenda
