// Report 685's unit: its form, its columns, its saved parameters and the reading of the form.
#include "reports/stock/mat_wins_report.h"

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
#include "session/base/session.h"
#include "stock/pricing/stor_pricing.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace {


// Sets up the profit report around its query: the form, the columns, the list of saved parameters
// and the arguments. The form function fills the JSON with named controls; later ReadMatWinsArgs
// and the column header read them back by those names, so a renamed control must change in every
// place. Both test the grouping keys with GroupByChecked, which keeps the shown columns in step
// with the grouping asked of the query. DoMatWinsReport joins the pieces, adds the totals and
// passes all of it to GetMatWinsReport.
TControlItems MatWinsPriceKinds(Tu_session& session, int listType, bool exceptCost, bool noPrice, int selected) {
  TDc_StorPricing::TPriceKindList kinds;
  TDc_StorPricing(session).FillListWithPrice(kinds, listType, listType == 4, false, false, exceptCost, false, false,
                                             "", {}, true);
  TControlItems items;
  // The "no price" entry has value -1 and takes id 0, so the price kinds added next are numbered
  // from 1; without it they start at 0.
  if (noPrice) items.push_back({.ItemId = 0, .ItemName = TermItems({{4276, -1}})[0].ItemName, .ItemValue = -1});
  for (const auto& [caption, kind] : kinds)
    items.push_back({.ItemId = static_cast<int>(items.size()), .ItemName = caption, .ItemValue = kind});
  // Runs once the list is complete, so that the "no price" entry can be the selected one too. A
  // value that matches no entry leaves nothing selected.
  for (TControlItem& item : items) item.Itemselected = item.ItemValue == selected;
  return items;
}

}  // namespace

// Builds the form in two variants. With onevaluecontrols the filters stay, but the controls that
// shape the rows, such as grouping and period splitting, are added as invisible.
void GetMatWinsReportParamSearch(Tu_session& session, TJsonHelper& json, bool onevaluecontrols) {
  TReportForm f(session, json);
  // Serves both as the visibility of the grouping controls and as the condition for preselecting a
  // key.
  const bool shaping = !onevaluecontrols;
  f.Category("TabSheet1", 133);
  f.Frame({.name = "F_Material", .caption = 52, .level = 5, .tag = 16, .multi = true});
  f.Frame({.name = "F_Class", .caption = 53, .level = 5, .tag = 96, .multi = true});
  f.Frame({.name = "F_Storage", .caption = 185, .level = 100, .tag = 8, .defaultId = 0});
  f.Frame({.name = "F_Client", .caption = 134, .level = 20, .tag = 5, .defaultId = 0});
  f.BranchFrame({.name = "frm_bransh", .caption = 61, .level = 100});
  f.Combo({.name = "CB_PriceType", .caption = 393, .level = 5,
           .items = MatWinsPriceKinds(session, 4, false, false, kRecordedCostKind), .selected = ""});
  TStockFilterForm::Unit(f, 20);
  f.Category("Tab_MultiMat", 502);
  f.MultiFrame({.name = "F_MultiSelMat", .caption = 52, .level = 20, .tag = 16});
  f.Category("TabSheet3", 1704);
  f.MultiFrame({.name = "F_MultiSelCalsses", .caption = 53, .level = 30, .tag = 96});
  TStockFilterForm::Sections(f);
  f.Category("Tab_OtherOPtions", 143);
  f.Frame({.name = "Frame_Del", .caption = 190, .level = 100, .tag = 37, .defaultId = 0});
  f.Frame({.name = "frm_itemgroup", .caption = 1874, .level = 100, .tag = 102, .defaultId = 0});
  TStockFilterForm::Currency(f, 135, 20);
  f.Frame({.name = "Frm_cc", .caption = 1327, .level = 100, .tag = 163, .defaultId = 0});
  f.Frame({.name = "Fram_ClientGroup", .caption = 136, .level = 100, .tag = 33, .defaultId = 0});
  f.Frame({.name = "Fram_PosOffers", .caption = 602, .level = 100, .tag = 145, .defaultId = 0});
  // The -1 selects the "no price" entry, the same value ReadMatWinsArgs falls back to when the
  // control gives nothing.
  f.Combo({.name = "CB_BillPrType", .caption = 4860, .level = 20, .items = MatWinsPriceKinds(session, 6, true, true, -1),
           .selected = ""});
  f.Combo({.name = "Cb_PercentType", .caption = 22, .items = TermItems({{1460, 0}, {1462, 1}}, 0), .selected = ""});
  f.Combo({.name = "Cb_BillPayType", .caption = 178, .items = TermItems({{181, 0}, {351, 1}, {2135, 2}}, 0),
           .selected = ""});
  TStockFilterForm::Attributes(f);
  f.Category("PageSotckOpts", 510);
  TStockFilterForm::Reservations(f);
  // The sales bill types come checked.
  f.Category("PageSourcesOptions", 141);
  TStockFilterForm::BillTypes(f);
  {
    // Reads the sales bill types and joins their ids with commas, for example "4,9". The value can
    // be set only after BillTypes has added Frm_Bills to the form.
    TQuery sales(&session.Connection());
    StorFunctions(session).GetSalesBill(sales);
    std::string ids;
    for (sales.First(); !sales.Eof(); sales.Next())
      ids += (ids.empty() ? "" : ",") + std::to_string(sales.FieldByName("BType_ID").AsInteger());
    json.SetControlValue("Frm_Bills", ids);
  }
  f.Category("PageOther", 3526);
  f.Group("GroupBox1", 24, 4);
  const DateParts today = Today().Date();
  // The default range runs from the first of the current month to today, so on 17 May it is 1 May
  // to 17 May.
  f.Date({.name = "DTP_From", .caption = 25, .level = 10, .def = TDateTime::FromDate(today.year, today.month, 1)});
  f.Date({.name = "DTP_To", .caption = 26, .level = 10, .def = Today()});
  f.Period("frm_period", 5);
  // Must follow f.Period, which creates the control. The control stays in the form and only its
  // report visibility is switched off. The comparison is with the upper-case name although the
  // control was added in lower case, so it depends on the spelling Controlname returns.
  if (!shaping)
    ForEachControl(json, [](TJsonControl& c) {
      if (c.Controlname() == "FRM_PERIOD") c.Node()["ControlReportVisibility"] = false;
    });
  f.EndGroup();
  f.Group("GroupBox2", 552, 1, shaping);
  // The values are the mw constants that ReadMatWinsArgs later uses as indexes. A new key
  // therefore needs a constant between mwItem and mwBranch, or its check mark is never read.
  TControlItems keys = TermItems({{52, mwItem}, {53, mwClass}, {556, mwColor}, {557, mwSize}, {253, mwSource},
                                  {558, mwPercent}, {296, mwSupplier}, {203, mwBillType}, {165, mwBill},
                                  {185, mwStore}, {190, mwDelegate}, {134, mwClient}, {43, mwCostCentre}});
  if (ShowBranches(session)) {
    TControlItems branch = TermItems({{61, mwBranch}});
    // Continues the numbering after the fixed keys: with thirteen of them in the list, the branch
    // gets id 13.
    branch[0].ItemId = static_cast<int>(keys.size());
    keys.push_back(branch[0]);
  }
  // Grouping by item is the default of the full form; in the one-value form no key starts
  // selected.
  for (TControlItem& item : keys) item.Itemselected = shaping && item.ItemValue == mwItem;
  f.MultiCombo({.name = "ch_GroupBy", .caption = 195, .level = 10, .visible = shaping, .items = std::move(keys),
                .selected = "", .style = 1});
  f.Check({.name = "ch_GroupByPeriod", .caption = 2549, .visible = shaping, .def = false});
  f.Group("GroupBox3", 0, 5, shaping);
  f.Int({.name = "edtEvery", .caption = 2186, .visible = shaping, .def = 1});
  f.Combo({.name = "cboEvery", .visible = shaping, .items = TermItems({{570, 0}, {1366, 1}, {2274, 2}}, 1),
           .selected = ""});
  f.EndGroup();
  f.Group("GroupBox4", 0, 1, shaping);
  f.Group("GroupBox5", 0, 6, shaping);
  f.Check({.name = "ch_Classlevel", .caption = 2493, .visible = shaping, .def = false});
  f.Int({.name = "Edit_Level", .visible = shaping, .def = 1});
  // The groups close from the inside out: this ends GroupBox5, and the next two end GroupBox4 and
  // GroupBox2. A control added between them would land in a different box.
  f.EndGroup();
  f.EndGroup();
  f.EndGroup();
}

// Chooses the columns from the checked grouping keys. Some keys bring further columns along: a
// bill also shows its type, delegate and client, and an item also shows its class. Grouping by
// bill alone thus leaves the item name, unit and unit cost hidden.
void GetMatWinsReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json) {
  const TReportParams p(session, json);
  const auto by = [&](int value) { return GroupByChecked(p, value); };
  const bool period = p.Bool("ch_GroupByPeriod");
  const bool item = by(mwItem), bill = by(mwBill);
  using F = TColFilter;
  // Ids that accompany the rows whatever the grouping is.
  AddRefColumns(dest, {"Material_id", "ut_id", "Material_Class_ID", "bill_id"});
  AddReportColumns(dest, {
      {"Bill_tid", 176, 2, true, 5, F::Textbox, bill},
      {"BType_Name", 203, 1, true, 5, F::Textbox, by(mwBillType) || bill},
      {"Movement_Date", 352, 4, true, 5, F::Textbox, bill},
      {"Sdate", 25, 4, true, 5, F::Textbox, period},
      {"Edate", 26, 4, true, 5, F::Textbox, period},
      {"Mat_NAme", 126, 1, true, 5, F::Textbox, item},
      {"Material_code", 243, 1, true, 100, F::Textbox, item},
      {"Mcolor", 556, 1, true, 5, F::Textbox, by(mwColor)},
      {"Msize", 557, 1, true, 5, F::Textbox, by(mwSize)},
      {"MSource", 253, 1, true, 5, F::Textbox, by(mwSource)},
      {"MPercent", 558, 1, true, 5, F::Textbox, by(mwPercent)},
      {"MSupName", 296, 1, true, 5, F::Textbox, by(mwSupplier)},
      {"material_class", 53, 1, true, 100, F::Textbox, by(mwClass) || item},
      {"Ut_Name", 501, 1, true, 100, F::Textbox, item},
      {"Del_Name", 190, 1, true, 5, F::Textbox, by(mwDelegate) || bill},
      {"Client_Name", 134, 1, true, 5, F::Textbox, by(mwClient) || bill},
      {"CC_Name", 43, 1, true, 5, F::Textbox, by(mwCostCentre)},
      {"Storage_Name", 238, 1, true, 5, F::Textbox, by(mwStore)},
      {"br_name", 61, 1, true, 5, F::Textbox, by(mwBranch)},
      {"TotalSellpr", 2523, 3, false, 100, F::Untyped},
      {"sprice", 396, 3, false, 100, F::Untyped, item},
      {"RowDiscount", 124, 3, false, 100, F::Untyped},
      {"RowAdd", 375, 3, false, 100, F::Untyped},
      {"RowVat", 578, 3, false, 100, F::Untyped, session.Options().EnableVat},
      {"NetSellpr", 2686, 3, true, 5},
      {"costprice", 6714, 3, true, 5, F::Textbox, item},
      {"TotalCost", 1804, 3, true, 5},
      {"OutAmount", 2724, 3, true, 5, F::Textbox, true, ftAmount},
      {"OutBill_Count", 198, 3, false, 5, F::Textbox, item},
      {"singelwin", 4098, 3, true, 5},
      {"totalwin", 1461, 3, true, 5},
      {"winpercent", 2503, 3, false, 100, F::Untyped},
      {"mat_ammount", 82, 3, false, 100, F::Untyped, true, ftAmount},
  });
}

// Each entry starts with the name of a control of the form above, so these names have to follow
// any renaming there.
std::string GetMatWinsReportRtdParams() {
  return RtdParamsJson({{"F_Material", "item", "IntVal"}, {"F_Class", "class", "IntVal"}, {"F_Storage", "store", "IntVal"},
                        {"F_Client", "client", "IntVal"}, {"DTP_From", "From", "DateVal"}, {"DTP_To", "To", "DateVal"},
                        {"frm_period", "period", "IntVal"}});
}

TMatWinsArgs ReadMatWinsArgs(Tu_session& session, TJsonHelper& json) {
  const TReportParams p(session, json);
  // Only the period and currency defaults are changed; the other control names and defaults are
  // those TStockFilterNames brings itself.
  TStockFilterNames names;
  names.PeriodDefault = 0;
  names.CurrencyDefault = 0;
  TMatWinsArgs a;
  a.Filters = ReadStockFilters(p, names);
  // The fallback is the kind the form preselects, so a request without this control is costed like
  // an untouched form.
  a.PriceKind = p.Int("CB_PriceType", kRecordedCostKind);
  a.SalesPriceKind = p.Int("CB_BillPrType", -1);
  a.PercentType = p.Int("Cb_PercentType");
  a.PayType = p.Int("Cb_BillPayType");
  a.PosOffer = p.Int("Fram_PosOffers");
  // Relies on the mw constants running without gaps from mwItem to mwBranch, and on By having room
  // for index mwBranch.
  for (int k = mwItem; k <= mwBranch; ++k) a.By[k] = GroupByChecked(p, k);
  a.ByPeriod = p.Bool("ch_GroupByPeriod");
  a.PeriodUnit = p.Int("cboEvery");
  a.PeriodLength = p.Int("edtEvery");
  a.ClassLevel = p.Bool("ch_Classlevel");
  a.Level = p.Int("Edit_Level", 1);
  return a;
}

void DoMatWinsReport(TReportRun& run) {
  TMatWinsArgs a = ReadMatWinsArgs(run.Session, run.Json);
  // Set here because the wish for a single result comes from the run and not from the form.
  a.SingleResult = run.OneResult;
  TReportFill fill = HeaderFill(run, &GetMatWinsReportColumnHeader);
  const std::pair<const char*, int> totals[] = {{"NetSellpr", 394}, {"TotalCost", 1213}, {"totalwin", 2554}};
  // Every column totalled below is first registered for summing, since its Total reads the sum
  // back by the field name. Net sales of 100 and 50 give a total of 150.
  for (const auto& [field, caption] : totals) fill.Sum(field);
  for (const auto& [field, caption] : totals)
    fill.Total(field, caption, [name = std::string(field)](const TRepTotals& s) { return SumOf(s, name); });
  GetMatWinsReport(run.Qry, run.Session, a, OpenWithFill(run, std::move(fill)));
}

}  // namespace quenda
