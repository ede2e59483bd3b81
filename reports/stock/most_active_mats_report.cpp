// Report 708: the items that moved most through bill lines, ranked by lines or quantities, the
// first N of them with their current balance in the chosen unit.
#include <boost/json.hpp>

#include <algorithm>

#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "helpers/functions/functions.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/stock/item_activity_reports.h"
#include "reports/stock/item_activity_sql_p.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/forms/form_helpers.h"

namespace quenda {

namespace detail_most_active {

// These values share the unit argument with real unit ids but select by the Ut_Def flag instead.
// They have to be tested before the general check for ids of 1 and above, which they would also
// pass.
constexpr int kSellingUnits = 50000, kBuyingUnits = 55000;

// The order line of each ranking measure.
constexpr const char* kRankOrders[] = {"ORDER BY BillCount     desc", "ORDER BY TotalOutBillCount desc",
                                       "ORDER BY TotalInBillCount  desc", "ORDER BY TotalOutAmount     desc",
                                       "ORDER BY TotalInAmount      desc"};

}  // namespace detail_most_active

// DoMostActiveMatsReport reads these controls by name, so names have to stay equal on both sides.
// The default of 5 for SP_RecCount is repeated there for requests that leave the count out.
void GetMostActiveMatsReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "F_Material", .caption = 52, .level = 5, .tag = 16, .multi = true});
  f.Frame({.name = "F_Class", .caption = 53, .level = 5, .tag = 96, .multi = true});
  f.Frame({.name = "Fram_Store", .caption = 185, .level = 100, .tag = 8, .defaultId = 0});
  TStockFilterForm::Client(f);
  TStockFilterForm::Branch(f, 20);
  f.Int({.name = "SP_RecCount", .caption = 3608, .def = 5});
  f.Combo({.name = "Cb_Ut", .caption = 501,
           .items = FillUnitsComboItems(session, detail_most_active::kSellingUnits, false), .selected = ""});
  f.Category("TabSheet2", 51);
  f.MultiFrame({.name = "F_MSMats", .caption = 52, .level = 20, .tag = 16});
  TStockFilterForm::Sections(f);
  f.Category("PageSourcesOptions", 141);
  TStockFilterForm::BillTypes(f);
  f.Category("TabOtherOptions", 143);
  TStockFilterForm::CostCentre(f);
  TStockFilterForm::ClientGroup(f);
  TStockFilterForm::ItemGroup(f);
  TStockFilterForm::Delegate(f);
  f.Combo({.name = "Cb_BillPayType", .caption = 178, .items = TermItems({{181, 0}, {351, 1}, {2135, 2}})});
  // The second number of each pair is the index into kRankOrders: 0 ranks by lines, 1 by outgoing
  // lines, 2 by incoming lines, 3 by outgoing quantity, 4 by incoming quantity. Reordering either
  // list alone would rank by the wrong measure.
  f.Combo({.name = "Cb_MostActiveItemsBy", .caption = 2081,
           .items = TermItems({{1458, 0}, {3555, 1}, {3557, 2}, {525, 3}, {524, 4}}, 0)});
  TStockFilterForm::Attributes(f);
  f.Category("Tab_Package", 510);
  TStockFilterForm::Reservations(f);
  TStockFilterForm::CustomFields(f);
  f.Category("PageOther", 3526);
  TStockFilterForm::Period(f);
}

// The result also holds BillCount, which serves the ranking and has no column here.
void GetMostActiveMatsReportColumnHeader(Tu_session&, boost::json::object& dest, TJsonHelper&) {
  AddRefColumns(dest, {"Material_id"});
  AddReportColumns(dest, {
      {"Mat_NAme", 52, 1, true, 5},
      {"Material_code", 243, 1},
      {"Ut_Name", 501, 1, false},
      {"TotalInAmount", 524, 3},
      {"TotalOutAmount", 525, 3, true, 5},
      {"TotalInBillCount", 3557, 2},
      {"TotalOutBillCount", 3555, 2, true, 5},
      {"mat_ammount", 1306, 3, true, 5},
  });
}

void DoMostActiveMatsReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TMostActiveMatsArgs a;
  a.Filters = ReadStockFilters(p, {.ItemMulti = "F_MSMats", .Store = "Fram_Store", .PeriodDefault = 0, .CustomCategory = ""});
  // The custom fields of every category.
  a.Filters.CustomConditions = p.CustomFieldConditions("");
  a.PayType = p.Int("Cb_BillPayType");
  a.RankBy = p.Int("Cb_MostActiveItemsBy");
  a.Count = p.Int("SP_RecCount", 5);
  GetMostActiveMatsReport(run.Qry, run.Session, a,
                          OpenWithFill(run, HeaderFill(run, &GetMostActiveMatsReportColumnHeader)));
}

// Balances and movements are summed in separate statements. Joined in one, an item with two
// balance rows and three lines would give six rows, counting each balance three times and each
// line twice. Matbal_TEMP therefore reduces the balances to one row per item before the lines are
// joined to it.
void GetMostActiveMatsReport(TQuery& qry, Tu_session& session, const TMostActiveMatsArgs& a, TReportOpen open) {
  using namespace detail_most_active;
  TStockFilters f = a.Filters;
  ApplyPeriod(session, f);
  TBc_Functions& fn = Functions(session);

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  // The items with their chosen unit and their balance over the branch's stores.
  AddMemoryTableHead(sql, "Matbal_TEMP");
  sql.Add("select");
  sql.Add("material.Material_id");
  sql.Add("," + LangName(session, "Material_aname", "Material_ename", "Mat_NAme"));
  // The sum is in base units and is divided once by the chosen unit's size: balances of 24 and 12
  // with Ut_Equal 12 give 3. An item without balance rows gets 0.
  sql.Add("  ,ifnull(SUM(mat_balancing.mat_amount),0) / units.Ut_Equal as mat_ammount");
  for (const char* line : {",Material_code", ",units.ut_id", ",units.ut_name", ",units.Ut_Equal", " From material ",
                           "inner join units on (units.ut_mat_id=material.material_id)",
                           "  left outer join mat_balancing on mat_balancing.mat_id=material.Material_id "})
    sql.Add(line);
  // These extend the balance join: they restrict the balance rows only.
  fn.AddGeneralStorCondtions(&sql, "mat_balancing", "storage_id", false, f.Branch);
  fn.AddGeneralMatCondtions(&sql, false, "mat_balancing.mat_id", false);
  sql.Add("where ");
  // Gives the where clause a first condition, so that the unit and card conditions can each begin
  // with and.
  sql.Add("Material_id!=0");
  if (f.Unit == kSellingUnits) sql.Add("  and (units.Ut_Def IN (1,3)) ");
  else if (f.Unit == kBuyingUnits) sql.Add("  and (units.Ut_Def IN (2,3)) ");
  else if (f.Unit >= 1) AddUnitCondition(sql, f.Unit);
  else sql.Add("and " + TDc_Functions::Get_SQl_FirstUnitCondition("units"));
  AddMatCardConditions(session, sql, f);
  // One row per item is what lets the primary key below be added and keeps the later join from
  // repeating a line.
  sql.Add("Group by Material_id");
  sql.Add(") ; ");
  sql.Add("ALTER TABLE  Matbal_TEMP");
  sql.Add("  ADD PRIMARY KEY (Material_id);");
  script.DropAfter("Matbal_TEMP");

  // The quantities follow the store side of the line, but the two counts follow the bill type's
  // BType_IO. A line whose type has neither 1 nor -1 there adds to the quantities and to
  // BillCount, yet to neither TotalInBillCount nor TotalOutBillCount.
  script.ResultHead();
  // A line is joined once per store it names: its quantity counts out at the store it leaves and
  // in at the store it enters, so a move between two stores adds once to each side.
  for (const char* line :
       {"SELECT", "      Material_id", ",Matbal_TEMP.Mat_NAme", ",Matbal_TEMP.mat_ammount",
        "      ,sum( if(Bill_detail.Store_From_ID = Storage.Storage_ID , Amount+Mat_Gift ,0)     ",
        "           / Ut_Equal) As TotalOutAmount",
        "      ,sum(if(Bill_detail.Store_TO_ID = Storage.Storage_ID , Amount+Mat_Gift ,0)     ",
        "           / Ut_Equal) As TotalInAmount",
        "      ,Sum(if((bill_type.BType_IO = 1 ) ,1 ,0) ) AS TotalInBillCount  ",
        "      ,Sum(if((bill_type.BType_IO = -1) ,1 ,0) ) AS TotalOutBillCount ", "      ,Sum(1) As BillCount ",
        "      ,Material_code", "      ,ut_name"})
    sql.Add(line);
  AddMovedLineSources(sql);
  // The inner join carries the first statement's choices over: an item rejected there by its card
  // or unit has no row in Matbal_TEMP, so its lines drop out and it takes no place among the first
  // N.
  sql.Add("    INNER JOIN Matbal_TEMP ON (Matbal_TEMP.Material_id = Bill_detail.process_material_id)");
  sql.Add("WHERE");
  AddLineStoreJoinCondition(sql);
  // Receives the filters after ApplyPeriod, not the raw arguments, so the period limits the
  // counted lines. The balance in Matbal_TEMP is not tied to that period.
  AddMovedLineConditions(session, sql, f, {.PayType = a.PayType});
  sql.Add("Group by process_material_id");
  // The range check guards the array index. A measure outside 0 to 4 writes no order line, and the
  // limit below then cuts a list without a defined order.
  if (a.RankBy >= 0 && a.RankBy <= 4) sql.Add(kRankOrders[a.RankBy]);
  // A count below 1 lists nothing.
  sql.Add("Limit " + std::to_string(std::max(a.Count, 0)));
  script.ResultTail();
  // Comes last because the text, the result's bounds and the table to drop all have to be set on
  // the script before it runs.
  script.Run();
}

}  // namespace quenda
