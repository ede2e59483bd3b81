// Report 10's unit: its form, its columns, its saved parameters and the reading of the form.
#include "reports/stock/stock_valuation_report.h"

#include <boost/json.hpp>

#include "core/db/query.h"
#include "core/json/json_control.h"
#include "core/json/json_helper.h"
#include "core/types/term_text.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_sql.h"
#include "reports/stock/stock_reports_p.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_stock_valuation_report {


// The form and ReadStockValuationArgs both take these names, so a filter is read back under the
// name it was drawn with. "DFrom" and "DTo" are also written out in GetLastPerMatReportRtdParams,
// and "DTo" in the column header, so a rename has to reach those too.
TStockFilterNames ValuationNames() {
  TStockFilterNames n;
  n.From = "DFrom";
  n.To = "DTo";
  n.PeriodDefault = 0;
  n.CustomCategory = "PageCustomFieldsSearch";
  return n;
}

}  // namespace detail_stock_valuation_report

// With `onevaluecontrols` the grouping, options and month controls are still added but hidden and,
// apart from the grouping keys, start unticked, since a single value has no rows or columns to
// shape.
void GetLastPerMatReportParamSearch(Tu_session& session, TJsonHelper& json, bool onevaluecontrols) {
  const bool shaping = !onevaluecontrols;
  const TBC_Options& o = session.Options();
  const TStockFilterNames n = detail_stock_valuation_report::ValuationNames();
  TReportForm f(session, json);
  f.Category("PageSearchOts", 133);
  TStockFilterForm::Period(f, n, 10);
  f.Frame({.name = "F_Material", .caption = 52, .level = 5, .tag = 16, .multi = true});
  f.Frame({.name = "F_Class", .caption = 53, .level = 30, .tag = 96, .multi = true});
  f.Frame({.name = "F_Storage", .caption = 185, .level = 100, .tag = 8, .defaultId = 0});
  TStockFilterForm::Currency(f, 135, 5);
  TStockFilterForm::Unit(f, 20);
  f.Combo({.name = "Frm_PrType1", .caption = 393, .level = 5,
           .items = FillPriceTypeComboItems(13, session, "", false, false, false, false, true, 3), .selected = ""});
  TStockFilterForm::CostCentre(f, 100);
  TStockFilterForm::Delegate(f, 100);
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 100});
  TStockFilterForm::ItemGroup(f, 100);
  f.Frame({.name = "frm_finalacc", .caption = 75, .level = 100, .tag = 64, .defaultId = 0});
  // The values are the builder's QuantityKind: 0 counts amount plus gift, 1 the amount alone, 2
  // the gift alone.
  f.Combo({.name = "Cb_GiftMat", .caption = 5550, .level = 100, .items = TermItems({{521, 0}, {502, 1}, {3497, 2}}),
           .selected = "0"});
  f.Group("pnl_LastPeriodOPtions", 0, 4);
  // Each pair is a caption term and a TStockValuationGroup value. The value, not the position in
  // the list, indexes `By`, so the entries can be reordered freely but not renumbered.
  TControlItems keys = TermItems({{52, svItem}, {501, svUnit}, {53, svClass}, {185, svStore}, {3179, svExpiry},
                                  {248, svSerial}, {556, svColor}, {557, svSize}, {253, svSource}, {558, svPercent},
                                  {296, svSupplier}, {43, svCostCentre}});
  // The branch entry comes from a list of its own, so its ItemId is set by hand to continue the
  // main list: twelve keys are there already, which gives it 12.
  if (ShowBranches(session)) {
    TControlItems branch = TermItems({{61, svBranch}});
    branch[0].ItemId = static_cast<int>(keys.size());
    keys.push_back(branch[0]);
  }
  // Item and store start ticked. Cost centre and branch join them when costs are kept apart by
  // them: the builder then parts the balances by these keys even if they are unticked, and the
  // ticks make the rows show that split.
  for (TControlItem& item : keys)
    item.Itemselected = item.ItemValue == svItem || item.ItemValue == svStore ||
                        (item.ItemValue == svCostCentre && o.SepeatecostByCC) ||
                        (item.ItemValue == svBranch && o.SepeatecostByBr);
  f.MultiCombo({.name = "ch_GroupBy", .caption = 195, .level = 10, .visible = shaping, .items = std::move(keys),
                .selected = "", .style = 1});
  // ReadStockValuationArgs reads these values as 0 hide zero balances, 1 include items without
  // movement, 2 hide negative balances.
  TControlItems options = TermItems({{1834, 0}, {2092, 1}, {1835, 2}});
  const bool continuous = o.UseContinousInvCost && o.MatchCostwithConinv;
  // Hiding zero and negative balances starts ticked, except in the one-value form or when
  // continuous inventory costing and its cost matching are both on. Items without movement are
  // left for the user to ask for.
  for (TControlItem& item : options) item.Itemselected = shaping && !continuous && item.ItemValue != 1;
  f.MultiCombo({.name = "ch_options", .caption = 1142, .level = 10, .visible = shaping, .items = std::move(options),
                .selected = "", .style = 1});
  f.Group("GroupBox_Periods", 0, 6);
  f.Check({.name = "ch_groupbyperiod", .captionText = TermText(8525) + " /" + TermText(3303), .level = 1,
           .visible = shaping, .def = false});
  f.Int({.name = "Edit_Periodscount", .level = 1, .visible = shaping, .def = 6});
  // Closes the periods group; the next call closes the panel around it, so the two must stay
  // paired with their Group calls.
  f.EndGroup();
  f.EndGroup();
  f.Category("PageSotckOpts", 510);
  TStockFilterForm::Reservations(f);
  f.Category("TabSheet2", 502);
  f.MultiFrame({.name = "F_MultiSelMat", .caption = 52, .level = 20, .tag = 16});
  f.Category("TabSheet3", 1704);
  f.MultiFrame({.name = "F_MultiSelCalsses", .caption = 53, .level = 30, .tag = 96});
  TStockFilterForm::Attributes(f);
  f.Category("PageSourcesOptions", 141);
  TStockFilterForm::BillTypes(f);
  TStockFilterForm::CustomFields(f, n);
}

// The columns follow the submitted form, so they must agree with what the builder selects for the
// same choices: each datafield has to match a column alias in its final SELECT.
void GetLastPerMatReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json) {
  const TReportParams p(session, json);
  const TBC_Options& o = session.Options();
  const auto by = [&](int v) { return GroupByChecked(p, v); };
  // Grouping by unit implies grouping by item, as the builder also switches svItem on for svUnit,
  // so the item columns go with either key.
  const bool item = by(svItem) || by(svUnit);
  using F = TColFilter;
  AddRefColumns(dest, {"bill_id", "material_id", "is_process", "storage_id", "Material_Class_ID"});
  AddReportColumns(dest, {
      {"Mat_NAme", 52, 1, true, 5, F::Textbox, item},
      {"Material_Code", 243, 1, false, 100, F::Textbox, item},
      {"barcode", 275, 1, false, 100, F::Textbox, item},
      {"Mcolor", 556, 1, true, 5, F::Textbox, by(svColor)},
      {"Msize", 557, 1, true, 5, F::Textbox, by(svSize)},
      {"MSource", 253, 1, true, 5, F::Textbox, by(svSource)},
      {"MPercent", 558, 1, true, 5, F::Textbox, by(svPercent)},
      {"MSupName", 296, 1, true, 5, F::Textbox, by(svSupplier)},
      {"mat_vatper", 578, 3, true, 100, F::Textbox, o.EnableVat && item},
      {"Material_Class_Name", 53, 1, true, 5, F::Checked, item || by(svClass)},
      {"storage_name", 185, 1, true, 5, F::Checked},
      {"cc_name", 43, 1, true, 5, F::Checked, by(svCostCentre)},
      {"br_name", 61, 1, true, 5, F::Checked, by(svBranch)},
      {"Expire_Date", 3179, 4, true, 5, F::Textbox, by(svExpiry)},
      {"m_sn", 248, 1, true, 5, F::Textbox, by(svSerial)},
      {"ut_name", 501, 1, false, 100, F::Textbox, item},
      {"Ut_Equal", 276, 3, false, 100, F::Textbox, item},
      {"St_TotAmount", 128, 3, true, 5, F::Textbox, true, ftAmount},
  });
  // The columns are added in several calls because their order is the order of the calls: the
  // section and custom columns come between the total quantity and the statistics unit.
  if (item) AddItemSectionAndFieldColumns(session, dest);
  AddReportColumns(dest, {
      {"Mat_Unit2", 566, 1, false, 100, F::Textbox, o.ISThereStatisticsUnit},
      {"Real_Mat_Amount2", 3180, 3, false, 100, F::Untyped, o.ISThereStatisticsUnit, ftAmount},
      {"ItemsPr", 2229, 3, true, 100, F::Textbox, item},
  });
  if (p.Bool("ch_groupbyperiod")) {
    const std::vector<TMonthEnd> months = MonthEndPeriods(p.Int("Edit_Periodscount"), p.ToDate("DTo"));
    // Period 0 is the newest month, so walking backwards puts the oldest first. With a count of 3
    // and a "DTo" in March 2024 the columns are f2 "Jan-24", f1 "Feb-24", f0 "Mar-24". The builder
    // gives its month columns the same f-names.
    for (auto it = months.rbegin(); it != months.rend(); ++it)
      AddReportColumn(dest, {.datafield = it->FldName.c_str(), .caption = 0, .type = 3, .level = 5, .dynamic = true},
                      it->ColCaption);
  }
  AddReportColumns(dest, {
      {"Mat_Amount", 1832, 3, true, 5},
      {"sellprice", 395, 3, true, 100, F::Textbox, item && o.SetSnPriceFromBuyBills},
  });
}

std::string GetLastPerMatReportRtdParams() {
  return RtdParamsJson({{"F_Material", "Item", "IntVal"}, {"F_Class", "Class", "IntVal"}, {"F_Storage", "Store", "IntVal"},
                        {"DFrom", "From", "DateVal"}, {"DTo", "To", "DateVal"}, {"frm_period", "period", "IntVal"}});
}

// Fields not set here keep their struct defaults, and the builder acts on them: Rate 0 makes it
// look up the currency's rate on the end date, and UserRestrictions stays true, so the user's
// permission limits apply.
TStockValuationArgs ReadStockValuationArgs(Tu_session& session, TJsonHelper& json) {
  const TReportParams p(session, json);
  const TStockFilters f = ReadStockFilters(p, detail_stock_valuation_report::ValuationNames());
  TStockValuationArgs a;
  a.Period = f.Period;
  a.From = f.From;
  a.To = f.To;
  a.PriceKind = p.Int("Frm_PrType1", 13);
  a.Currency = f.Currency;
  CommaTextToIntArray(f.Classes, a.Classes);
  // Store 0 means no store chosen. Pushing it would make the list non-empty, and the builder would
  // then add a store condition instead of taking all stores.
  if (f.Store) a.Stores.push_back(f.Store);
  a.CostCentre = f.CostCentre;
  a.Branch = f.Branch;
  a.ItemGroup = f.ItemGroup;
  a.FinalAcc = p.Int("frm_finalacc");
  a.Items = f.Items;
  // An empty text does not mean all types: the builder turns it into "(-1)", which stands for no
  // bill at all.
  a.BillTypes = f.BillTypes;
  // The loop relies on the enum running without gaps from 0 to 12, matching the 13 elements of
  // `By`. A new key needs both the array and this upper bound extended.
  for (int k = svItem; k <= svSupplier; ++k) a.By[k] = GroupByChecked(p, k);
  a.QuantityKind = p.Int("Cb_GiftMat");
  a.Attributes = f;
  const TJsonControl* options = p.Control("ch_options");
  // Without the control in the submitted form, all three options read as off.
  const auto option = [&](int v) { return options != nullptr && options->IsItemChecked(v); };
  a.HideZero = option(0);
  a.ItemsWithoutMovement = option(1);
  a.SellPrice = session.Options().SetSnPriceFromBuyBills;
  a.HideNegative = option(2);
  // Only matters when rows are not split by unit; with svUnit the builder takes every unit of the
  // item.
  a.Unit = p.Int("Cb_Ut", 1);
  a.ItemCondition = f.CustomConditions;
  a.Delegate = f.Delegate;
  a.MonthEnds = p.Bool("ch_groupbyperiod");
  a.MonthCount = p.Int("Edit_Periodscount");
  return a;
}

void DoLastPerMatReport(TReportRun& run) {
  TStockValuationArgs a = ReadStockValuationArgs(run.Session, run.Json);
  // Comes from the run, not the form. The builder then drops the unit split and the month columns
  // and returns one row, but still uses the grouping keys to part the balances before hiding zero
  // or negative ones.
  a.SingleResult = run.OneResult;
  TReportFill fill = HeaderFill(run, &GetLastPerMatReportColumnHeader);
  const std::pair<const char*, int> totals[] = {{"Mat_Amount", 1832}, {"St_TotAmount", 2072}};
  // Both sums are registered before the totals that look them up by the same field name.
  for (const auto& [field, caption] : totals) fill.Sum(field);
  for (const auto& [field, caption] : totals)
    fill.Total(field, caption, [name = std::string(field)](const TRepTotals& s) { return SumOf(s, name); });
  // `fill` is moved into the open here, so nothing may use it afterwards. The total callbacks run
  // later than the loop that made them, which is why each holds its own copy of the field name.
  GetLastPerMatReport(run.Qry, run.Session, a, OpenWithFill(run, std::move(fill)));
}

}  // namespace quenda
