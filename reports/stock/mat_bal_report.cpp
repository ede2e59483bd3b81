// Report 13's unit: its form, its columns, its saved parameters and the reading of the form.
#include "reports/stock/mat_bal_report.h"

#include <boost/json.hpp>

#include "core/db/query.h"
#include "core/json/json_control.h"
#include "core/json/json_helper.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_sql.h"
#include "reports/stock/stock_reports_p.h"
#include "session/base/options.h"
#include "core/types/term_text.h"
#include "session/base/session.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_mat_bal_report {


// The control names here must match those GetMatBalReportParamSearch creates: F_MultiSelect1 is
// the multi-item list and PageCustomFieldsSearch the category of the items' custom fields.
// ReadMatBalArgs hands the result to ReadStockFilters; the members not set here keep the struct's
// defaults.
TStockFilterNames MatBalNames() {
  TStockFilterNames n;
  n.ItemMulti = "F_MultiSelect1";
  n.PeriodDefault = 0;
  n.CustomCategory = "PageCustomFieldsSearch";
  return n;
}

}  // namespace detail_mat_bal_report

// Builds the search form in display order. The control names are the contract with ReadMatBalArgs,
// GetMatBalReportColumnHeader and GetMatBalReportRtdParams, which look the values up by the same
// strings, so a rename here has to be made there too.
void GetMatBalReportParamSearch(Tu_session& session, TJsonHelper& json, bool onevaluecontrols) {
  // With onevaluecontrols set, the controls that shape the rows (grouping, line kind, hiding and
  // opening options) are still added, but invisible and with their defaults.
  const bool shaping = !onevaluecontrols;
  const TBC_Options& o = session.Options();
  TReportForm f(session, json);
  f.Category("PageSearchOts", 133);
  f.Frame({.name = "F_Material", .caption = 52, .level = 5, .tag = 16, .multi = true});
  f.Frame({.name = "F_Class", .caption = 53, .level = 20, .tag = 96, .defaultId = 0});
  f.Frame({.name = "F_Storage", .caption = 185, .level = 100, .tag = 8, .defaultId = 0});
  f.Frame({.name = "F_Client", .caption = 134, .level = 100, .tag = 9, .defaultId = 0});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 20});
  f.Combo({.name = "Cb_Ut", .caption = 501, .level = 20,
           .items = FillUnitsComboItems(session, 50000, o.MatSecAsVariableut), .selected = ""});
  // The values are those of TMatBalArgs::Show: 0 sets no condition, 1 keeps lines with
  // is_process='N', 2 keeps those with 'Y'.
  f.Combo({.name = "cb_show", .caption = 5550, .level = 100, .visible = shaping,
           .items = TermItems({{2070, 0}, {502, 1}, {4949, 2}}), .selected = "0"});
  // 0 means no limit. A positive transaction number narrows the report to items whose
  // mat_balancing row was updated after that transaction's time.
  json.AddIntegerVariable("fromtransactionid", 0);
  f.Category("PageAdvanced", 189);
  f.MultiFrame({.name = "F_MultiSelect1", .caption = 52, .level = 20, .tag = 16});
  TStockFilterForm::Sections(f, "PageItemsSection", 503);
  f.Category("PageOtherOpts", 143);
  TStockFilterForm::CostCentre(f);
  TStockFilterForm::ClientGroup(f);
  TStockFilterForm::ItemGroup(f);
  f.Frame({.name = "frm_Sn", .caption = 248, .level = 100, .tag = 128, .defaultId = 0});
  f.Text({.name = "edt_rid", .caption = 107, .level = 100});
  TStockFilterForm::Delegate(f);
  // The values become QuantityKind: for a line with amount 10 and gift 2, choice 0 counts 12,
  // choice 1 counts 10 and choice 2 counts 2.
  f.Combo({.name = "Cb_GiftMat", .caption = 2071, .level = 100, .items = TermItems({{521, 0}, {502, 1}, {3497, 2}}),
           .selected = "0"});
  TStockFilterForm::Attributes(f, "PageItemsSpecSearch");
  f.Category("PageSourcesOptions", 141);
  TStockFilterForm::BillTypes(f);
  const bool measures = o.ISThereMeasurementUnit;
  f.Category("PageItemsMeasurmentsSearch", 504);
  f.Frame({.name = "frm_calcUt", .caption = 504, .level = 100, .visible = measures, .tag = 106});
  // dims, dimCaptions and panels are read with the same index k, so their order (length, width,
  // height) must stay aligned.
  const std::pair<const char*, const char*> dims[] = {{"cb_lenoperation", "edt_Length"},
                                                      {"cb_widthoperation", "edt_Width"},
                                                      {"cb_Heighoperation", "edt_Height"}};
  const int dimCaptions[] = {506, 508, 509};
  const char* panels[] = {"RzPanel19", "RzPanel20", "RzPanel24"};
  for (int k = 0; k < 3; ++k) {
    f.Group(panels[k], 0, 2, measures);
    f.Combo({.name = dims[k].first, .caption = dimCaptions[k], .level = 100, .visible = measures,
             .items = FillCompareOperatorComboItems()});
    f.Float({.name = dims[k].second, .level = 100, .visible = measures});
    f.EndGroup();
  }
  f.Category("PageSotckOpts", 510);
  TStockFilterForm::Reservations(f);
  f.Category("PageOther", 3526);
  // The period controls are built from default names, and MatBalNames leaves those defaults alone
  // as well, so the form and its reading agree.
  TStockFilterNames periodNames;
  TStockFilterForm::Period(f, periodNames, 10);
  // Each value is a TMatBalGroup number, which is what GroupByChecked is asked for later; the
  // position in the list carries no meaning for the SQL.
  TControlItems keys = TermItems({{52, mbItem}, {501, mbUnit}, {53, mbClass}, {185, mbStore}, {3179, mbExpiry},
                                  {248, mbSerial}});
  // TermItems builds a list of one here, so the item's id is set again to its place in the full
  // list: the first key added after the six fixed ones gets 6.
  const auto add = [&](int term, int value) {
    TControlItems one = TermItems({{term, value}});
    one[0].ItemId = static_cast<int>(keys.size());
    keys.push_back(one[0]);
  };
  // A specification key is offered when both the general option and its own are on.
  // GetMatBalReport repeats the same test before it groups by one.
  const bool multi = o.EnabelMultiItemSpecification;
  if (multi && o.ThereISColor) add(556, mbColor);
  if (multi && o.ThereISSize) add(557, mbSize);
  if (multi && o.ThereISSource) add(253, mbSource);
  if (multi && o.ThereISPercent) add(558, mbPercent);
  add(296, mbSupplier);
  if (measures) add(504, mbMeasure);
  if (ShowBranches(session)) add(61, mbBranch);
  // Runs after the optional keys are added, so that each entry gets a definite state: item and
  // store start checked, the others unchecked.
  for (TControlItem& item : keys) item.Itemselected = item.ItemValue == mbItem || item.ItemValue == mbStore;
  f.MultiCombo({.name = "ch_GroupBy", .caption = 195, .level = 10, .visible = shaping, .items = std::move(keys),
                .selected = "", .style = 4});
  f.Check({.name = "Ch_withoutPrev", .caption = 2068, .level = 20, .visible = shaping, .def = false});
  f.Check({.name = "Ch_zeromat", .caption = 1834, .level = 100, .visible = shaping, .def = false});
  f.Check({.name = "Ch_IgnoreNegativeItems", .caption = 1835, .level = 100, .visible = shaping, .def = false});
  f.Check({.name = "chk_IgnorEmptyItems", .caption = 2092, .level = 100, .visible = shaping, .def = false});
  f.Check({.name = "CH_StatisticsUT", .caption = 516, .level = 100, .visible = shaping && o.ISThereStatisticsUnit,
           .def = false});
  f.Check({.name = "Ch_GetBeginAmount", .caption = 7551, .level = 100, .visible = shaping, .def = false});
  f.Category("PageCustomFieldsSearch", 194);
  f.CustomFields(0, "Mats");
  // ReadMatBalArgs reads this category by name into LineConditions, which filter bill lines; the
  // category before it filters items.
  f.Category("TabCustomFieldsBillDet", TermText(449) + " - " + TermText(194));
  f.CustomFields(7, "BillDetails");
}

// Reads the same grouping list as ReadMatBalArgs, so that the columns shown follow the keys the
// SQL groups by.
void GetMatBalReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json) {
  const TReportParams p(session, json);
  const TBC_Options& o = session.Options();
  const auto by = [&](int v) { return GroupByChecked(p, v); };
  // Grouping by unit implies grouping by item, as in GetMatBalReport, so the item columns appear
  // for either key.
  const bool item = by(mbItem) || by(mbUnit), measure = by(mbMeasure);
  using F = TColFilter;
  AddRefColumns(dest, {"Is_Process", "process_material_id", "Storage_ID", "ut_id", "Mcolorid", "Msizeid", "MPercentid",
                       "MSourceid"});
  AddReportColumns(dest, {
      {"Material_aname", 52, 1, true, 5, F::Textbox, item},
      {"Material_Code", 243, 1, true, 100, F::Textbox, item},
      {"barcode", 275, 1, true, 100, F::Textbox, item},
      {"Ut_Name", 501, 1, true, 100, F::Textbox, item},
      {"m_sn", 248, 1, true, 5, F::Textbox, by(mbSerial)},
      {"Expire_Date", 3179, 4, true, 5, F::Textbox, by(mbExpiry)},
      {"Mcolor", 556, 1, true, 5, F::Textbox, by(mbColor)},
      {"Msize", 557, 1, true, 5, F::Textbox, by(mbSize)},
      {"MSource", 253, 1, true, 5, F::Textbox, by(mbSource)},
      {"MPercent", 558, 1, true, 5, F::Textbox, by(mbPercent)},
      {"MSupName", 296, 1, true, 5, F::Textbox, by(mbSupplier)},
      {"m_length", 506, 1, true, 5, F::Textbox, measure},
      {"m_width", 508, 1, true, 5, F::Textbox, measure},
      {"m_height", 509, 1, true, 5, F::Textbox, measure},
      {"m_count", 278, 1, true, 5, F::Textbox, measure},
      {"Material_unit2", 566, 1, true, 100, F::Textbox, item && o.ISThereStatisticsUnit},
      {"Sat_AAmount", 3180, 3, true, 100, F::Untyped, o.ISThereStatisticsUnit, ftAmount},
      {"Material_Class_Name", 53, 1, true, 5, F::Textbox, by(mbClass)},
      {"br_name", 61, 1, true, 100, F::Textbox, by(mbBranch)},
      {"Storage_Name", 185, 1, true, 5, F::Checked, by(mbStore)},
  });
  if (item) AddItemSectionAndFieldColumns(session, dest);
  // St_beginAMount depends on the same check box that makes the SQL select it; the other
  // quantities are selected in every run.
  AddReportColumns(dest, {
      {"St_beginAMount", 1443, 3, true, 100, F::Untyped, p.Bool("Ch_GetBeginAmount"), ftAmount},
      {"St_BInAmount", 3894, 3, false, 100, F::Untyped, true, ftAmount},
      {"St_BOutAmount", 3895, 3, false, 100, F::Untyped, true, ftAmount},
      {"St_BAmount", 1305, 3, true, 100, F::Untyped, true, ftAmount},
      {"St_InAmount", 3896, 3, false, 100, F::Untyped, true, ftAmount},
      {"St_OutAmount", 3897, 3, false, 100, F::Untyped, true, ftAmount},
      {"St_Amount", 1306, 3, true, 100, F::Untyped, true, ftAmount},
      {"St_AAmount", 123, 3, true, 5, F::Textbox, true, ftAmount},
  });
}

// Each entry gives a control's name, the parameter name its value goes out under and the kind of
// value taken from it.
std::string GetMatBalReportRtdParams() {
  return RtdParamsJson({{"F_Material", "item", "IntVal"}, {"F_Class", "class", "IntVal"}, {"F_Storage", "store", "IntVal"},
                        {"F_Client", "client", "IntVal"}, {"DTP_From", "From", "DateVal"}, {"DTP_To", "To", "DateVal"},
                        {"frm_period", "period", "IntVal"}});
}

// Item, FirstBill, LastBill, GeneralConditions and SingleResult have no control and keep their
// defaults; DoMatBalReport sets the last one, and other callers can fill the rest themselves.
TMatBalArgs ReadMatBalArgs(Tu_session& session, TJsonHelper& json) {
  const TReportParams p(session, json);
  TMatBalArgs a;
  a.Filters = ReadStockFilters(p, detail_mat_bal_report::MatBalNames());
  // Relies on the enum running without gaps from mbItem to mbSupplier and on By having 13 places;
  // a new key needs both the loop's end and the array extended.
  for (int k = mbItem; k <= mbSupplier; ++k) a.By[k] = GroupByChecked(p, k);
  a.QuantityKind = p.Int("Cb_GiftMat");
  a.Show = p.Int("cb_show");
  a.Statistics = p.Bool("CH_StatisticsUT");
  a.PeriodOnly = p.Bool("Ch_withoutPrev");
  a.OpeningApart = p.Bool("Ch_GetBeginAmount");
  a.SerialNo = p.StrVal("frm_Sn");
  a.RefText = p.Text("edt_rid");
  a.CalcUnit = p.Int("frm_calcUt");
  // A measure left at 0 sets no condition, whatever operator is chosen beside it.
  a.Length = p.Float("edt_Length"), a.Width = p.Float("edt_Width"), a.Height = p.Float("edt_Height");
  a.LengthOp = p.Int("cb_lenoperation"), a.WidthOp = p.Int("cb_widthoperation"), a.HeightOp = p.Int("cb_Heighoperation");
  a.HideZero = p.Bool("Ch_zeromat");
  a.HideNegative = p.Bool("Ch_IgnoreNegativeItems");
  // Checked, this box keeps items without movement in the result: it turns the join of units to
  // quantities into an outer one.
  a.ItemsWithoutMovement = p.Bool("chk_IgnorEmptyItems");
  a.LineConditions = p.CustomFieldConditions("TabCustomFieldsBillDet");
  a.FromTransaction = p.Int("fromtransactionid");
  return a;
}

void DoMatBalReport(TReportRun& run) {
  TMatBalArgs a = ReadMatBalArgs(run.Session, run.Json);
  // Set after the form is read, since it comes from the run: a single result drops the grouping
  // and the unit split.
  a.SingleResult = run.OneResult;
  TReportFill fill = HeaderFill(run, &GetMatBalReportColumnHeader);
  // The sum kept here is the one the total line reads through SumOf, so both must name the same
  // column.
  fill.Sum("St_AAmount");
  fill.Total("St_AAmount", 2072, [](const TRepTotals& s) { return SumOf(s, "St_AAmount"); });
  GetMatBalReport(run.Qry, run.Session, a, OpenWithFill(run, std::move(fill)));
}

}  // namespace quenda
