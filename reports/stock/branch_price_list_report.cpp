// Report 560: the branch prices of items, one row per unit of an item and per branch, the six
// prices of that unit in that branch (0 where the branch has none) and their currency.
#include <boost/json.hpp>

#include "common/sql_text.h"
#include "core/db/connection.h"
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
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {

// The price combos in the order of the builder's conditions, with their caption terms and the
// price columns they test.
struct BranchPriceCombo {
  const char* control;
  int caption;
  // Must be the name of a price alias in the outer select, as it is pasted unquoted into the
  // HAVING conditions.
  const char* column;
};
// The position in this table is also the index into PriceConds, both when the choices are read and
// when the conditions are built. Those two loops run to a literal 6 while the form loops over the
// whole table, so a seventh entry would appear on the form without being read or applied.
constexpr BranchPriceCombo kBranchPriceCombos[] = {
    {"cb_sellprice", 3260, "brp_sellprice"}, {"cb_buyprice", 3261, "brp_buyprice"},
    {"cb_retailprice", 410, "brp_hgprice"},  {"cb_wholeprice", 409, "brp_gprice"},
    {"cb_exportprice", 411, "brp_Exp_Price"}, {"cb_disprice", 412, "brp_Dis_Price"}};

}  // namespace

void GetBranchPriceListReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  const TStockFilterNames& n = FramFilterNames();
  AddFramItemClassStore(f);
  TStockFilterForm::Branch(f, 20);
  f.Combo({.name = "Cb_Ut", .caption = 501, .level = 1,
           .items = FillUnitsComboItems(session, kAllUnits, session.Options().MatSecAsVariableut, false, 0, true,
                                        true, true),
           .selected = ""});
  f.Category("TabSheet2", 502);
  f.MultiFrame({.name = n.ItemMulti.c_str(), .caption = 52, .level = 20, .tag = 16});
  f.Category("PageOtherOpts", 143);
  // The values 0, 1 and 2 are what GetBranchPriceListReport tests: 1 keeps rows whose price is
  // zero, 2 keeps rows whose price is not zero, and 0 adds no condition.
  for (const BranchPriceCombo& c : kBranchPriceCombos)
    f.Combo({.name = c.control, .caption = c.caption, .items = TermItems({{23, 0}, {7937, 1}, {2646, 2}}, 0)});
  TStockFilterForm::Attributes(f);
}

// Each name must match a column that the outer select returns, either through x.* or through its
// own ifnull aliases.
void GetBranchPriceListReportColumnHeader(Tu_session&, boost::json::object& dest, TJsonHelper&) {
  AddRefColumns(dest, {"ut_id", "Material_id", "Cur_id", "brp_ID", "br_id"});
  AddReportColumns(dest, {
      {"br_name", 61, 1, true, 5},
      {"Mat_Name", 52, 1, true, 5},
      {"Material_code", 243, 1},
      {"Material_BarCode", 275, 1},
      {"Material_Class_Name", 53, 1, true, 5},
      {"ut_name", 501, 1},
      {"Cur_Name", 135, 1},
      {"brp_sellprice", 3260, 3, true, 5},
      {"brp_buyprice", 3261, 3},
      {"brp_hgprice", 410, 3},
      {"brp_gprice", 409, 3},
      {"brp_Dis_Price", 412, 3},
      {"brp_Exp_Price", 411, 3},
  });
}

void DoBranchPriceListReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TBranchPriceListArgs a;
  a.Filters = ReadStockFilters(p, FramFilterNames());
  for (int i = 0; i < 6; ++i) a.PriceConds[i] = p.Int(kBranchPriceCombos[i].control);
  GetBranchPriceListReport(run.Qry, run.Session, a, OpenWithFill(run, HeaderFill(run, &GetBranchPriceListReportColumnHeader)));
}

// Works in two layers: the inner select x pairs units with branches and applies the item filters,
// then the outer select attaches prices and currency and applies the price conditions.
void GetBranchPriceListReport(TQuery& qry, Tu_session& session, const TBranchPriceListArgs& a, TReportOpen open) {
  const TStockFilters& f = a.Filters;
  Tconnection& conn = session.Connection();
  // The currency to show on rows without one of their own. It is looked up once, for the branch in
  // the filter, with 1 as the fallback, so such rows all show the same currency whatever their
  // branch.
  const int cur = static_cast<int>(
      conn.RunSelect("select br_curid from comp_branchs where br_id=" + std::to_string(f.Branch), Variant(1))
          .ToInt64(1));
  const std::string curName =
      conn.RunSelect("select Cur_Name from currency where Cur_id=" + std::to_string(cur), Variant("1")).ToString();
  const std::string storeItems = f.Store ? StoreMovedItems(session, f.Store) : "";

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  script.ResultHead();
  // The outer joins leave these columns null where a branch has no price record, and ifnull turns
  // that into 0 for both the display and the price conditions.
  for (const char* line : {"select  x.* ", "  ,ifnull(brp_sellprice,0) as brp_sellprice ",
                           "  ,ifnull(brp_buyprice,0) as brp_buyprice ", "  ,ifnull(brp_hgprice,0) as brp_hgprice ",
                           "  ,ifnull(brp_gprice,0)  as brp_gprice", "  ,ifnull(brp_Dis_Price,0)  as brp_Dis_Price",
                           "  ,ifnull(brp_Exp_Price,0)  as brp_Exp_Price", "  ,ifnull(brp_ID,0)  as brp_ID"})
    sql.Add(line);
  sql.Add("  ,ifnull(currency.Cur_Name," + SqlQuotedStr(curName) + ") as Cur_Name");
  sql.Add("  ,ifnull(currency.Cur_id," + std::to_string(cur) + ") as Cur_id");
  sql.Add("from (");
  for (const char* line : {"select ", "   ut_id ", "  ,Material_id ", "  ,comp_branchs.br_id ", "  ,ut_name "})
    sql.Add(line);
  sql.Add("," + LangName(session, "Material_aname", "Material_ename", "Mat_Name"));
  sql.Add("  ,material.Material_code");
  sql.Add(StorFunctions(session).GetMatBarcodeField("Material_BarCode", true, true));
  sql.Add("," + LangName(session, "Material_Class_Name", "Material_Class_EName", "Material_Class_Name"));
  sql.Add("  ,material.Material_Class_ID");
  sql.Add("," + LangName(session, "br_name", "br_latinname", "br_name"));
  // The comma pairs every branch with every unit: an item with 3 units and 2 branches gives 6 rows
  // before filtering. units stands right before the inner join because its ON clause refers to
  // units. Branch 0 and item -1 are left out here.
  for (const char* line : {"  From  ", "    comp_branchs,units ",
                           "    inner join material on (units.Ut_Mat_ID=material.Material_id ) ",
                           "  INNER JOIN material_class ON (material_class.Material_Class_ID = material.Material_Class_ID)",
                           " Where Material_id <> -1 ", " and comp_branchs.br_id!=0"})
    sql.Add(line);
  // A branch of 0 adds no condition, so the result covers the remaining branches.
  if (f.Branch) sql.Add(" and comp_branchs.br_id=" + std::to_string(f.Branch));
  if (f.Unit != kAllUnits) AddUnitCondition(sql, f.Unit);
  // The item filters belong inside x, where the columns of material and material_class can still
  // be reached; outside, only the columns x selects are visible.
  AddClassCondition(session, sql, "Material_id", f.Classes);
  if (!storeItems.empty()) sql.Add(" And Material_id in " + storeItems);
  AddItemCondition(sql, "Material_id", f.Items);
  if (a.Item) sql.Add("And (material_id = " + std::to_string(a.Item) + ")  ");
  AddAttributeConditions(session, sql, f, false);
  AddVisibleItemConditions(session, sql);
  sql.Add(") as x");
  // Matches on unit and branch together, since a price belongs to that pair. It has to stay an
  // outer join: an inner one would drop the branches that have no price for a unit.
  sql.Add("    left outer join branch_matprice on ((branch_matprice.brp_utid=ut_id ) and (brp_brid=x.br_id)) ");
  sql.Add("    left outer join currency on (currency.Cur_id=branch_matprice.brp_curid ) ");
  // HAVING lets the conditions test the selected values after ifnull, so a missing price counts as
  // 0. The id test is already met inside x; here it gives the clause a first condition for the
  // "and" lines to follow.
  sql.Add("having Material_id!=-1");
  // The conditions add up, so a row must meet all of them. With PriceConds 2, 1, 0, 0, 0, 0 the
  // clause gains "and brp_sellprice!=0" and "and brp_buyprice=0", leaving units that have a sell
  // price but no buy price in that branch.
  for (int i = 0; i < 6; ++i) {
    if (a.PriceConds[i] == 1) sql.Add(std::string("and ") + kBranchPriceCombos[i].column + "=0");
    if (a.PriceConds[i] == 2) sql.Add(std::string("and ") + kBranchPriceCombos[i].column + "!=0");
  }
  // Keeps the branches of one unit next to each other, and the units of one item together.
  sql.Add(" Order By Material_id,ut_id,br_id ");
  script.ResultTail();
  script.Run();
}

}  // namespace quenda
