// Report 11's unit: its form, its columns and the reading of the form.
#include "reports/stock/mat_stat_report.h"

#include <boost/json.hpp>

#include "core/json/json_control.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_sql.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {

// Values of the grouping list.
enum MatStatGroup { kStatByStore = 1, kStatByColor = 2, kStatByExpiry = 4, kStatBySerial = 5, kStatBySize = 6,
                    kStatBySource = 7, kStatByPercent = 8, kStatByBranch = 9 };

bool MatStatChecked(const TReportParams& p, const char* control, int value) {
  const TJsonControl* c = p.Control(control);
  return c != nullptr && c->IsItemChecked(value);
}

}  // namespace

void GetMatStatReportParamSearch(Tu_session& session, TJsonHelper& json) {
  TReportForm f(session, json);
  const TBC_Options& o = session.Options();
  const TStockFilterNames n;
  f.Category("TabSheet1", 133);
  f.Frame({.name = "F_Material", .caption = 52, .level = 5, .tag = 16, .multi = true});
  f.Frame({.name = "F_Class", .caption = 53, .level = 5, .tag = 96, .multi = true});
  TStockFilterForm::Store(f, n, 10);
  TStockFilterForm::CostCentre(f);
  TStockFilterForm::ItemGroup(f);
  TStockFilterForm::Branch(f, 20);
  std::vector<std::pair<int, int>> groups = {{185, kStatByStore}};
  if (ShowBranches(session)) groups.push_back({61, kStatByBranch});
  const bool multi = o.EnabelMultiItemSpecification;
  if (multi && o.ThereISColor) groups.push_back({556, kStatByColor});
  if (multi && o.ThereISSize) groups.push_back({557, kStatBySize});
  if (multi && o.ThereISSource) groups.push_back({253, kStatBySource});
  if (multi && o.ThereISPercent) groups.push_back({558, kStatByPercent});
  groups.push_back({3179, kStatByExpiry});
  groups.push_back({248, kStatBySerial});
  TControlItems groupItems;
  for (const auto& [term, value] : groups) {
    TControlItem item = TermItems({{term, value}}, kStatByStore)[0];
    item.ItemId = static_cast<int>(groupItems.size());
    groupItems.push_back(std::move(item));
  }
  f.MultiCombo({.name = "ch_GroupBy", .caption = 195, .items = std::move(groupItems), .style = 1});
  TStockFilterForm::Unit(f, 100, true);
  f.Category("TabSheet2", 502);
  f.MultiFrame({.name = "F_MultiSelMat", .caption = 52, .level = 20, .tag = 16});
  f.Category("TabSheetclasses", 1704);
  f.MultiFrame({.name = "F_MultiSelCalsses", .caption = 53, .level = 20, .tag = 14});
  f.Category("Tab_MatStat", 1884);
  f.Combo({.name = "cb_status", .caption = 2594, .level = 5,
           .items = TermItems({{2089, msBelowMin}, {2088, msAboveMax}, {2090, msRequired}, {2087, msNegative},
                               {82, msInRange}, {2091, msRequiredBySales}},
                              msNegative),
           .selected = "3"});  // the combo preselects by position: negative balances
  f.Group("group1", 0, 3);
  f.Float({.name = "edt_frmVal", .caption = 226, .level = 5, .def = 0.0});
  f.Float({.name = "edt_toval", .caption = 227, .level = 5, .def = 0.0});
  f.EndGroup();
  f.Group("group2", 3905, 1);
  f.Int({.name = "EDT_dAYES", .caption = 907, .level = 5, .def = 0});
  f.Float({.name = "EDT_roundto", .caption = 2437, .def = 0.0});
  f.EndGroup();
  f.Check({.name = "Ch_ShowZeroItems", .caption = 2078, .def = false});
  f.Check({.name = "Ch_ShowEmptyItems", .caption = 2092, .def = false});
  TStockFilterForm::Attributes(f, "TabSheet5");
  f.Category("TabSheet4", TermText(2093) + " \\ " + TermText(2688));
  TStockFilterForm::BillTypes(f);
  // Both start unticked: by default the sold and bought quantities cover every date.
  json.AddType_Date("DTP_From", TermText(25), true, false, o.AccFileStartDate, "", true, 10, false);
  json.AddType_Date("DTP_To", TermText(26), true, false, Today(), "", true, 10, false);
}

void GetMatStatReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json) {
  const TReportParams p(session, json);
  const auto by = [&](int value) { return MatStatChecked(p, "ch_GroupBy", value); };
  AddRefColumns(dest, {"rowstyle", "Is_Process", "material_id", "bd_colorid", "bd_sizeid", "bd_sourceid",
                       "bd_percentid", "Material_SupId", "ut_id"});
  if (by(kStatByStore)) AddRefColumns(dest, {"Storage_ID"});
  if (by(kStatByBranch)) AddRefColumns(dest, {"br_id"});
  using F = TColFilter;
  AddReportColumns(dest, {
      {"Mat_NAme", 52, 1, true, 5},
      {"Mat_Code", 243, 1},
      {"barcode", 275, 1, false},
      {"Mcolor", 556, 1, false},
      {"Msize", 557, 1, false},
      {"MSource", 253, 1, false},
      {"MPercent", 558, 1, false},
      {"Expire_Date", 3179, 1, true, 5, F::Textbox, by(kStatByExpiry)},
      {"m_sn", 248, 1, true, 5, F::Textbox, by(kStatBySerial)},
      {"Ut_Name", 501, 1},
      {"Ut_Equal", 276, 3, false},
      {"Storage_Name", 185, 1, true, 100, F::Checked, by(kStatByStore)},
      {"br_name", 61, 1, true, 5, F::Checked, by(kStatByBranch)},
      {"Mat_min", 579, 3, true, 30},
      {"Mat_max", 78, 3, true, 30},
      {"mat_buyamt", 4516, 3, true, 30},
      {"mat_sellamt", 4515, 3, true, 30},
      {"MatDailyAvg", 3906, 3, true, 30},
      {"MatmonthlyAvg", 3907, 3},
      {"St_Amount", 82, 3, true, 5},
      {"Mat_required", 3905, 3, true, 30},
      {"matstat", 2594, 1, true, 5},
  });
}

void DoMatStatReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  const TBC_Options& o = run.Session.Options();
  TMatStatArgs a;
  a.Filters = ReadStockFilters(p);
  a.ReserveStores = StorFunctions(run.Session).GetReserveStor();
  const bool multi = o.EnabelMultiItemSpecification;
  a.ByStore = MatStatChecked(p, "ch_GroupBy", kStatByStore);
  a.ByBranch = MatStatChecked(p, "ch_GroupBy", kStatByBranch);
  // A specification groups only where the form offers it.
  a.ByColor = multi && o.ThereISColor && MatStatChecked(p, "ch_GroupBy", kStatByColor);
  a.BySize = multi && o.ThereISSize && MatStatChecked(p, "ch_GroupBy", kStatBySize);
  a.BySource = multi && o.ThereISSource && MatStatChecked(p, "ch_GroupBy", kStatBySource);
  a.ByPercent = multi && o.ThereISPercent && MatStatChecked(p, "ch_GroupBy", kStatByPercent);
  a.ByExpiry = MatStatChecked(p, "ch_GroupBy", kStatByExpiry);
  a.BySerial = MatStatChecked(p, "ch_GroupBy", kStatBySerial);
  a.Status = p.Int("cb_status", msNegative);
  a.FromValue = p.Float("edt_frmVal");
  a.ToValue = p.Float("edt_toval");
  a.ShowEmptyItems = p.Bool("Ch_ShowEmptyItems");
  a.ShowZeroItems = p.Bool("Ch_ShowZeroItems");
  a.Days = p.Int("EDT_dAYES");
  a.RoundTo = p.Float("EDT_roundto");
  GetMatStatReport(run.Qry, run.Session, a, OpenWithFill(run, HeaderFill(run, &GetMatStatReportColumnHeader)));
}

}  // namespace quenda
