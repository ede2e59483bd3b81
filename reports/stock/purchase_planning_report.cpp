// Report 1014: purchase planning. unit_temp holds the items in the chosen unit, limit_temp per item
// the stock outside the reservation stores, the net sales of each of the last M months and the
// reserved quantity; the final SELECT derives the average, the stock to hold for Q months and
// the quantity to buy in derived tables, one figure from the columns of the level below.
#include <boost/json.hpp>

#include <string>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_helper.h"
#include "core/types/arrays.h"
#include "core/types/term_text.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/item_fields_sql.h"
#include "helpers/functions/sql_pieces.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/stock/stock_reports_p.h"
#include "reports/stock/turnover_reports.h"
#include "reports/stock/unit_items_p.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_purchase_planning {

constexpr int kSellingUnits = 50000;

// No month would leave the average without terms: one month at least, in the header and the SQL.
TAccAgeDtSampleArr PlanningMonthList(int count, TDateTime to) {
  return BuildSellingMonthList(count < 1 ? 1 : count, to.Value() == 0 ? Now() : to);
}

TAccAgeDtSampleArr PlanningMonths(const TReportParams& p) {
  return PlanningMonthList(static_cast<int>(p.Float("Edt_SellingMonthCount", 6)), p.Date("DTo", TDateTime()));
}

// The bill-type condition of the sums: none for the all-types mark, no type for an empty list.
std::string PlanningBillTypes(const std::string& types) {
  SqlLines one;
  if (!AddBillTypeCondition(one, types, "Bill_Type_ID")) return " and (Bill_Type_ID =-1 )";
  return one.empty() ? "" : " " + one[0];
}

}  // namespace detail_purchase_planning

void GetPurchasePlanningReportParamSearch(Tu_session& session, TJsonHelper& json) {
  const TBC_Options& o = session.Options();
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Group("GroupBox1", 24, 4);
  // Both start unchecked: by default no time bound, months ending with the current one.
  json.AddType_Date("DFrom", TermText(25), true, false, o.AccFileStartDate, "", true, 10, false);
  json.AddType_Date("DTo", TermText(26), true, false, Today(), "", true, 10, false);
  f.EndGroup();
  f.Frame({.name = "F_Material", .caption = 52, .level = 5, .tag = 16, .multi = true});
  f.Frame({.name = "F_Class", .caption = 53, .level = 5, .tag = 96, .multi = true});
  TStockFilterForm::ItemGroup(f);
  TStockFilterForm::Branch(f, 20);
  f.Combo({.name = "Cb_Ut", .caption = 501,
           .items = FillUnitsComboItems(session, detail_purchase_planning::kSellingUnits, false)});
  f.Int({.name = "Edt_SellingMonthCount", .caption = 9451, .level = 1, .def = 6});
  f.Int({.name = "Edt_QtyMonthCount", .captionText = TermText(2091) + " / " + TermText(1366), .level = 1, .def = 3});
  f.Category("TabSheet2", 502);
  f.MultiFrame({.name = "F_MultiSelMat", .caption = 52, .level = 20, .tag = 16});
  f.Category("TabSheetclasses", 1704);
  f.MultiFrame({.name = "F_MultiSelCalsses", .caption = 53, .level = 20, .tag = 14});
  TStockFilterForm::Attributes(f, "TabSheet5");
  f.Category("TabSheet4", 141);
  TStockFilterForm::BillTypes(f);
}

void GetPurchasePlanningReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json) {
  const TReportParams p(session, json);
  AddRefColumns(dest, {"rowstyle", "material_id", "bd_colorid", "bd_sizeid", "bd_sourceid", "bd_percentid",
                       "Material_SupId", "ut_id"});
  AddReportColumns(dest, {
      {"Mat_Name", 52, 1, true, 5},
      {"Mat_Code", 243, 1},
      {"barcode", 275, 1, false},
      {"Mcolor", 556, 1, false},
      {"Msize", 557, 1, false},
      {"MSource", 253, 1, false},
      {"MPercent", 558, 1, false},
      {"Ut_Name", 501, 1},
      {"Ut_Equal", 276, 3, false},
      // The result has no such field: the column stays empty.
      {"br_name", 61, 1, true, 5, TColFilter::Checked, ShowBranches(session)},
  });
  const TAccAgeDtSampleArr months = detail_purchase_planning::PlanningMonths(p);
  for (auto m = months.rbegin(); m != months.rend(); ++m)
    AddReportColumn(dest, {.datafield = m->FldName.c_str(), .caption = 0, .type = 3, .shown = true, .level = 5,
                           .dynamic = true},
                    m->ColCaption);
  AddReportColumns(dest, {{"SalesMonthlyAvg", 3907, 3}, {"SalesMonthlCount", 9451, 2}, {"ReserveStock", 9452, 3},
                          {"CurrentStock", 9453, 3}});
  AddReportColumn(dest, {"StockAvailableCount", 0, 2}, TermText(9454) + " - " + TermText(4241));
  AddReportColumns(dest, {{"OrdersQty", 971, 3}, {"ExpectedStock", 9456, 3}});
  AddReportColumn(dest, {"ExpectedStockCount", 0, 3}, TermText(9456) + " - " + TermText(4241));
  AddReportColumns(dest, {{"Mat_required", 3905, 3, true, 30}});
}

void DoPurchasePlanningReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TPurchasePlanningArgs a;
  a.Filters = ReadStockFilters(p, {.From = "DFrom", .To = "DTo"});
  a.Filters.From = p.Date("DFrom", TDateTime());
  a.Filters.To = p.Date("DTo", TDateTime());
  // Without the control no bill type counts; one double quote is the mark for every type.
  if (p.Text("Frm_Bills") == kAllBillTypes) a.Filters.BillTypes = kAllBillTypes;
  a.MonthCount = static_cast<int>(p.Float("Edt_SellingMonthCount", 6));
  a.CoverMonths = p.Int("Edt_QtyMonthCount", 3);
  GetPurchasePlanningReport(run.Qry, run.Session, a,
                            OpenWithFill(run, HeaderFill(run, &GetPurchasePlanningReportColumnHeader)));
}

void GetPurchasePlanningReport(TQuery& qry, Tu_session& session, const TPurchasePlanningArgs& a, TReportOpen open) {
  using namespace detail_purchase_planning;
  const TBC_Options& o = session.Options();
  const TStockFilters& f = a.Filters;
  TBc_StorFunctions& stor = StorFunctions(session);
  TBc_Functions& fn = Functions(session);
  const TAccAgeDtSampleArr months = PlanningMonthList(a.MonthCount, f.To);
  const std::string R = IntsToCommaText(ParseIdList(stor.GetReserveStor()));
  const std::string classItems = ClassItemList(session, f.Classes);
  const std::string d = std::to_string(o.COUNT_AFTER_COMMA_COUNT);
  const std::string T = PlanningBillTypes(f.BillTypes);
  const auto X = [&](const std::string& field) { return R.empty() ? "" : " and !(" + field + " in (" + R + "))"; };

  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();
  // ---- the items in their chosen unit ----
  AddMemoryTableHead(sql, "unit_temp");
  sql.Add("select material_id,");
  sql.Add(LangName(session, "Material_aname", "Material_ename", "Mat_NAme"));
  for (const char* line : {",Material_Code as Mat_Code", ",units.ut_id", ",units.ut_name", ",units.Ut_Equal"})
    sql.Add(line);
  AddUnitItemsTail(session, sql, f, classItems);

  // ---- stock, monthly sales and reserved quantity in the base unit ----
  AddMemoryTableHead(sql, "limit_temp");
  sql.Add("SELECT");
  sql.Add("      process_material_id");
  const std::string qty = "(Bill_detail.Amount+Bill_detail.Mat_Gift)";
  sql.Add("      ,round(sum(  if( (Bill_detail.Store_From_ID!=0) " + X("Bill_detail.Store_From_ID") + " , " + qty +
          "*(-1),0) + if( (Bill_detail.Store_To_ID!=0)   " + X("Bill_detail.Store_To_ID") + " , " + qty +
          ",0) ),3) As CurrentStock");
  for (const TAccAgeDtSample& m : months)
    sql.Add("      ,round(sum(if( (bill.Movement_Date>=" + SqlDateStr(m.fromDate) + ") " + T +
            " and (bill.Movement_Date<=" + SqlDateStr(m.toDate) +
            ") and ((BType_iO = -1 and WorkasResturn='N') or (BType_iO = 1 and WorkasResturn='Y')) and "
            "BType_exchange<>'Y' ,  if ( (Bill_detail.Store_From_ID!=0) " +
            X("Bill_detail.Store_From_ID") + " , " + qty + ",0) + if ( (Bill_detail.Store_To_ID!=0) " +
            X("Bill_detail.Store_To_ID") + " , " + qty + "*-1,0) ,0)),3) As " + m.FldName);
  if (!R.empty()) {
    const DateParts ahead = Now().AddMonths(static_cast<int>(months.size())).Date();
    const TDateTime lastDay = TDateTime::FromDate(ahead.year, ahead.month, 1).AddMonths(1).AddDays(-1);
    sql.Add("      ,round(sum(if( (bill.Movement_Date<=" + SqlDateStr(lastDay) + ") " + T +
            " ,  if ( (Bill_detail.Store_From_ID in (" + R + ")) , " + qty +
            "*-1,0) + if ( (Bill_detail.Store_To_ID in (" + R + ")) , " + qty + ",0) ,0)),3) As OrdersQty");
  } else {
    sql.Add(",0  as OrdersQty");
  }
  for (const char* line : {"FROM", "    Bill_detail", "    INNER JOIN Bill ON (Bill_detail.Bill_ID = Bill.Bill_ID)",
                           "    INNER JOIN bill_type ON (Bill.Bill_Type_ID = bill_type.BType_ID)", "WHERE",
                           "  Bill.Bill_ID>0"})
    sql.Add(line);
  if (o.DEF_HASManf) sql.Add(" AND bill_detail.process_id=0");
  sql.Add("AND (Bill_Detail.Is_Process = 'N' ) ");
  if (!f.Items.empty()) sql.Add("And (process_material_id in " + f.Items + " )  ");
  fn.AddGeneralMatCondtions(&sql, false, "process_material_id", false);
  if (f.From.Value() > 0) sql.Add(" and Bill.Movement_Date>=" + SqlDateStr(f.From));
  if (f.To.Value() > 0) sql.Add(" and Bill.Movement_Date<=" + SqlDateStr(f.To));
  if (!classItems.empty()) sql.Add("And (process_material_id in " + classItems + " )  ");
  AddBranchConditions(session, sql, "bill_brid", f.Branch);
  AddAttributeConditions(session, sql, f, true);
  sql.Add("group by process_material_id");
  sql.Add(");");
  sql.Add("ALTER TABLE  limit_temp");
  sql.Add("ADD index (process_material_id);");

  // ---- the rows: each derived figure reads the columns of the level below ----
  script.ResultHead();
  std::string count, total;
  for (const TAccAgeDtSample& m : months) {
    count += std::string(count.empty() ? "" : "+") + " if(limit_temp." + m.FldName + ">0,1,0) ";
    total += std::string(total.empty() ? "" : "+") + " (ifnull(limit_temp." + m.FldName + ",0)  / Ut_Equal) ";
  }
  sql.Add("select z.*");
  // An average of 0 covers no month: the counts stay empty.
  sql.Add(",if(CurrentStock<=0,0,if(SalesMonthlyAvg=0,null,round(CurrentStock / SalesMonthlyAvg,1))) as "
          "StockAvailableCount");
  sql.Add(",if(ExpectedStock<=0,0,if(SalesMonthlyAvg=0,null,round(ExpectedStock / SalesMonthlyAvg,1))) as "
          "ExpectedStockCount");
  sql.Add(",if(ReserveStock-ExpectedStock<0,0,ReserveStock-ExpectedStock) as Mat_required");
  sql.Add("from ( select y.*, SalesMonthlyAvg*" + std::to_string(a.CoverMonths) +
          " as ReserveStock, OrdersQty+CurrentStock as ExpectedStock");
  sql.Add("from ( select ");
  for (const char* line : {"unit_temp.Material_id", ",Mat_NAme as Mat_Name", ",Mat_Code", ",barcode", ",ut_id", ",ut_name",
                           ",Ut_Equal", ",Material_SupId"})
    sql.Add(line);
  sql.Add(",round(ifnull(CurrentStock,0)  / Ut_Equal," + d + ") as CurrentStock");
  for (const TAccAgeDtSample& m : months)
    sql.Add(",round(ifnull(limit_temp." + m.FldName + ",0)  / Ut_Equal," + d + ") as " + m.FldName);
  sql.Add(",(" + count + ") as SalesMonthlCount");
  sql.Add(",round(if((" + count + ")=0,0,(" + total + ") / (" + count + "))," + d + ")  as SalesMonthlyAvg");
  sql.Add(",round(ifnull(OrdersQty,0)  / Ut_Equal," + d + ") as OrdersQty");
  AddMaterialSpecFieldsToSql(session, sql, true, "unit_temp");
  sql.Add("from unit_temp");
  sql.Add("  left outer JOIN limit_temp ON (unit_temp.Material_id = limit_temp.process_material_id)");
  sql.Add(") as y ) as z");
  // The order of a derived table is not kept: the outer select orders.
  const std::string chosen = ChosenItemsOrder("material_id", f.Items);
  sql.Add("ORDER BY " + (chosen.empty() ? "" : chosen + ",") + "Mat_Code");
  script.ResultTail();
  script.Run();
}

}  // namespace quenda
