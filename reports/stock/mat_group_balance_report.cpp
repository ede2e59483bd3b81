// Report 540's unit: its form, the columns the chosen grouping may show, the reading of the
// form and the fill (six totals, the cash and credit values per bill type as a second data set).
#include "reports/stock/mat_group_balance_report.h"

#include <boost/json.hpp>

#include "core/db/dataset.h"
#include "core/db/field.h"
#include "core/json/json_control.h"
#include "core/json/json_helper.h"
#include "core/json/rep_dataset.h"
#include "core/types/term_text.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_sql.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "stock/forms/form_helpers.h"

namespace quenda {

namespace {

// Values of the grouping list and of the show options.
enum GroupKey { kByItem = 0, kByClass = 1, kByBillType = 2, kByClient = 3, kByStore = 4, kByColor = 5,
                kBySize = 6, kBySource = 7, kByPercent = 8, kByBranch = 9, kByBill = 10 };
// Item values of Cb_ShowOptions. The form, the column header and the argument reader all look
// options up by value, so a changed number changes all three together.
enum ShowOption { kAtCost = 0, kDeliveryStores = 1, kPrevBalance = 2, kReturnsApart = 3, kNonZeroOnly = 4,
                  kMovedOnly = 5 };

// Shared by the form and the argument reader, so that the control names created and the names read
// cannot drift apart. The object is built on the first call and then reused.
const TStockFilterNames& GroupBalanceNames() {
  static const TStockFilterNames names{.ItemMulti = "F_MultiSelect1", .PeriodDefault = 0, .CustomCategory = ""};
  return names;
}

// A control that the request does not contain counts as unticked, so callers need no test of their
// own.
bool Checked(const TReportParams& p, const char* control, int value) {
  const TJsonControl* c = p.Control(control);
  return c != nullptr && c->IsItemChecked(value);
}

// Marks entries by value, not by position, and keeps marks that are already set. A value that is
// not in the list has no effect. The list is taken by value, so the caller's copy stays unchanged
// unless it is moved in.
TControlItems Ticked(TControlItems items, std::initializer_list<int> values) {
  for (TControlItem& item : items)
    for (int v : values) item.Itemselected = item.Itemselected || item.ItemValue == v;
  return items;
}

}  // namespace

// With hideGrouping the grouping list is still created, only invisible, and its preset tick on the
// item remains. The names used here must match those read in DoMatGroupBalanceReport and in the
// column header.
void GetMatGroupBalanceReportParamSearch(Tu_session& session, TJsonHelper& json, bool hideGrouping) {
  TReportForm f(session, json);
  const TBC_Options& o = session.Options();
  const TStockFilterNames& n = GroupBalanceNames();
  f.Category("TabSheet1", 133);
  f.Frame({.name = "F_Material", .caption = 52, .level = 5, .tag = 16, .multi = true});
  f.Frame({.name = "F_Class", .caption = 53, .level = 5, .tag = 96, .defaultId = 0});
  TStockFilterForm::Store(f, n);
  f.Frame({.name = "F_Client", .caption = 134, .tag = 9, .multi = true});
  TStockFilterForm::ItemGroup(f);
  f.Frame({.name = "frm_users", .caption = 60, .tag = 73, .defaultId = 0});
  TStockFilterForm::Branch(f, 100);
  f.Group("GroupBox4", 0, 2);
  // The values 0, 1 and 2 go unchanged into NoteMatch: contains, does not contain, equals.
  f.Combo({.name = "cb_notestate", .caption = 70, .items = TermItems({{153, 0}, {4882, 1}, {507, 2}})});
  f.Text({.name = "ENote"});
  f.EndGroup();
  TStockFilterForm::Unit(f, 100);
  f.Combo({.name = "Cb_BillPayType", .caption = 178, .items = FillBillPayTypeComboItems(session)});
  // The three preset ticks agree with the defaults of TMatGroupBalanceArgs: valued at cost, with
  // the previous balance, and moved rows only.
  f.MultiCombo({.name = "Cb_ShowOptions", .caption = 5550,
                .items = Ticked(TermItems({{2547, kAtCost}, {517, kDeliveryStores}, {137, kPrevBalance},
                                           {2546, kReturnsApart}, {1834, kNonZeroOnly}, {2548, kMovedOnly}}),
                                {kAtCost, kPrevBalance, kMovedOnly}),
                .selected = "", .style = 1});
  f.Check({.name = "CH_StatisticsUT", .caption = 516, .visible = o.ISThereStatisticsUnit && !hideGrouping,
           .def = false});
  f.Category("TabSheet2", 502);
  f.MultiFrame({.name = "F_MultiSelect1", .caption = 52, .tag = 16});
  f.Category("TabSheet3", 132);
  // Read together with F_Client into one client list; it does not replace that control.
  f.MultiFrame({.name = "F_MultiClient", .caption = 134, .tag = 5});
  TStockFilterForm::Sections(f);
  f.Category("PageSourcesOptions", 141);
  TStockFilterForm::BillTypes(f);
  f.Category("TabSheet5", 143);
  TStockFilterForm::CostCentre(f);
  TStockFilterForm::ClientGroup(f);
  TStockFilterForm::Currency(f, 135, 20);
  TStockFilterForm::Delegate(f);
  f.Text({.name = "edt_ref", .caption = 354});
  TStockFilterForm::Attributes(f);
  TStockFilterForm::CustomFields(f, TStockFilterNames{});
  f.Category("Tab_Package", 510);
  TStockFilterForm::Reservations(f);
  f.Category("PageOther", 3526);
  TStockFilterForm::Period(f, n, 5);
  f.Group("GroupBox2", 552, 4);
  // The order here is only the order of display. The bill key has the value 10 yet stands fourth,
  // which is fine because ticks are looked up by value.
  TControlItems keys = TermItems({{52, kByItem}, {53, kByClass}, {203, kByBillType}, {165, kByBill}, {134, kByClient},
                                  {185, kByStore}, {556, kByColor}, {557, kBySize}, {253, kBySource},
                                  {558, kByPercent}});
  if (ShowBranches(session)) {
    TControlItems branch = TermItems({{61, kByBranch}});
    // The entry comes from a list of its own, so its id must be set to its place in the joined
    // list. With the ten keys above it becomes 10, while its value stays kByBranch, which is 9.
    branch[0].ItemId = static_cast<int>(keys.size());
    keys.push_back(branch[0]);
  }
  f.MultiCombo({.name = "ch_GroupBy", .caption = 195, .level = 10, .visible = !hideGrouping,
                .items = Ticked(std::move(keys), {kByItem}), .selected = "", .style = 1});
  f.Check({.name = "ch_GroupByPeriod", .caption = 2549, .def = false});
  f.Group("GroupBox3", 0, 5);
  // Together with the preset unit of months, this starts the form with half-year periods.
  f.Int({.name = "edtEvery", .caption = 2186, .def = 6});
  // Months is the value: marking the first position as well would make days the combo's value.
  f.Combo({.name = "cboEvery", .items = TermItems({{570, 0}, {1366, 1}, {2274, 2}}, 1), .selected = "1"});
  f.EndGroup();
  f.EndGroup();
}

// The condition at the end of a column entry ties it to the grouping or show option that gives it
// a meaning. An item name, for example, would be arbitrary in a row that sums a whole store.
void GetMatGroupBalanceReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json) {
  const TReportParams p(session, json);
  const auto by = [&](int key) { return Checked(p, "ch_GroupBy", key); };
  const bool period = p.Bool("ch_GroupByPeriod");
  // Governs the eight return and net columns. The query selects those fields only under the same
  // option, so both sides must follow kReturnsApart.
  const bool returns = Checked(p, "Cb_ShowOptions", kReturnsApart);
  // Also lets the class name show, since an item belongs to one class and the name is therefore
  // definite in an item row.
  const bool item = by(kByItem);
  using F = TColFilter;
  AddRefColumns(dest, {"process_material_id", "bill_id"});
  AddReportColumns(dest, {
      {"BType_Name", 203, 1, true, 100, F::Textbox, by(kByBill) || by(kByBillType)},
      {"bill_tid", 176, 1, true, 5, F::Textbox, by(kByBill)},
      {"Movement_Date", 352, 4, true, 30, F::Textbox, by(kByBill)},
      {"frmdate", 25, 4, true, 5, F::Textbox, period},
      {"Todate", 26, 4, true, 5, F::Textbox, period},
      {"Material_Class_Name", 53, 1, true, 30, F::Textbox, item || by(kByClass)},
      {"Mat_Code", 243, 1, true, 100, F::Textbox, item},
      {"barcode", 275, 1, true, 100, F::Textbox, item},
      {"Mat_NAme", 126, 1, true, 5, F::Textbox, item},
      {"Mat_Unit", 501, 1, true, 100, F::Textbox, item},
      {"Client_Name", 134, 1, true, 5, F::Textbox, by(kByClient)},
      {"br_name", 61, 1, true, 5, F::Checked, by(kByBranch)},
      {"Storage_Name", 238, 1, true, 5, F::Checked, by(kByStore)},
      {"Mcolor", 556, 1, true, 5, F::Textbox, by(kByColor)},
      {"Msize", 557, 1, true, 5, F::Textbox, by(kBySize)},
      {"MSource", 253, 1, true, 5, F::Textbox, by(kBySource)},
      {"MPercent", 558, 1, true, 5, F::Textbox, by(kByPercent)},
      {"pre_Amount", 1305, 3, true, 100, F::Untyped, true, ftAmount},
  });
  // Added on its own because its caption is put together from two terms; the caption number is
  // therefore 0.
  AddReportColumn(dest, {"pre_Pricess", 0, 3, true, 100}, TermText(1832) + " (" + TermText(1305) + ")");
  AddReportColumns(dest, {
      {"In_Amount", 3220, 3, true, 100, F::Untyped, true, ftAmount},
      {"Outr_Amount", 4342, 3, true, 100, F::Untyped, returns, ftAmount},
      {"net_inAmount", 4345, 3, true, 100, F::Untyped, returns, ftAmount},
      {"Out_Amount", 525, 3, true, 100, F::Untyped, true, ftAmount},
      {"Inr_Amount", 4341, 3, true, 100, F::Untyped, returns, ftAmount},
      {"net_outAmount", 4346, 3, true, 100, F::Untyped, returns, ftAmount},
      {"All_Amount", 82, 3, true, 5, F::Textbox, true, ftAmount},
      {"In_pricess", 2550, 3, true, 100},
      {"Outr_pricess", 4344, 3, true, 100, F::Textbox, returns},
      {"net_inpricess", 4347, 3, true, 30, F::Textbox, returns},
      {"Out_pricess", 2551, 3, true, 100},
      {"Inr_pricess", 4343, 3, true, 100, F::Textbox, returns},
      {"net_outpricess", 4348, 3, true, 30, F::Textbox, returns},
      {"All_Pricess", 1832, 3, true, 5},
  });
}

// Turns the request into plain arguments, prepares the totals and the second data set, and hands
// both to the query function. The arguments carry no reference to the form, so the query can also
// be called with values set in code.
void DoMatGroupBalanceReport(TReportRun& run) {
  const TReportParams p(run.Session, run.Json);
  TMatGroupBalanceArgs a;
  a.Filters = ReadStockFilters(p, GroupBalanceNames());
  // The client choice travels in Clients, which joins the single and the multiple control.
  // Clearing the filter's own client leaves one carrier for it.
  a.Filters.Client = 0;
  a.Clients = p.SelectedIds("F_Client", "F_MultiClient");
  a.User = p.Int("frm_users");
  a.Ref = p.Text("edt_ref");
  const int pay = p.Int("Cb_BillPayType");
  // Only 1 and 2 restrict the pay type; any other choice becomes 0, for which the query writes no
  // condition.
  a.PayKind = pay == 1 || pay == 2 ? pay : 0;
  a.Note = p.Text("ENote");
  a.NoteMatch = p.Int("cb_notestate");
  a.PrevBalance = Checked(p, "Cb_ShowOptions", kPrevBalance);
  a.ReturnsApart = Checked(p, "Cb_ShowOptions", kReturnsApart);
  a.AtCost = Checked(p, "Cb_ShowOptions", kAtCost);
  a.DeliveryStores = Checked(p, "Cb_ShowOptions", kDeliveryStores);
  a.MovedOnly = Checked(p, "Cb_ShowOptions", kMovedOnly);
  a.NonZeroOnly = Checked(p, "Cb_ShowOptions", kNonZeroOnly);
  a.ByItem = Checked(p, "ch_GroupBy", kByItem);
  a.ByClass = Checked(p, "ch_GroupBy", kByClass);
  a.ByStore = Checked(p, "ch_GroupBy", kByStore);
  a.ByBill = Checked(p, "ch_GroupBy", kByBill);
  a.ByBillType = Checked(p, "ch_GroupBy", kByBillType);
  a.ByClient = Checked(p, "ch_GroupBy", kByClient);
  a.ByBranch = Checked(p, "ch_GroupBy", kByBranch);
  a.ByColor = Checked(p, "ch_GroupBy", kByColor);
  a.BySize = Checked(p, "ch_GroupBy", kBySize);
  a.BySource = Checked(p, "ch_GroupBy", kBySource);
  a.ByPercent = Checked(p, "ch_GroupBy", kByPercent);
  a.ByPeriod = p.Bool("ch_GroupByPeriod");
  a.PeriodUnit = p.Int("cboEvery");
  a.PeriodLength = p.Int("edtEvery");
  a.StatisticsUnit = p.Bool("CH_StatisticsUT");

  // The fill is given the header function, so that the data follow the same column choice as the
  // grid.
  TReportFill fill = HeaderFill(run, &GetMatGroupBalanceReportColumnHeader);
  // The totals are sums of query columns; the in and out ones have no grid column.
  const std::pair<const char*, int> totals[] = {{"All_outAmount", 525}, {"All_inAmount", 524},
                                                {"All_Amount", 82},     {"All_outpricess", 2551},
                                                {"All_inpricess", 2550}, {"All_Pricess", 1832}};
  // Each field is registered for summing here; the totals below read the finished sums by the same
  // name.
  for (const auto& [field, caption] : totals) fill.Sum(field);
  // The callback runs later, during the fill, so it keeps its own copy of the field name.
  for (const auto& [field, caption] : totals)
    fill.Total(field, caption, [name = std::string(field)](const TRepTotals& s) { return SumOf(s, name); });
  // The query selects CashVal and LaterVal only when grouping by bill type. Without this test the
  // callback would ask for fields that the result does not have.
  if (a.ByBillType) {
    fill.General(
        [](TRepDataSet& rows, int, boost::json::object& json, TJsonHelper*, const TRepJsonEnv&) {
          const TDataSet* q = rows.Query();
          // Without a query behind the rows there is nothing to read, and no entry is added.
          if (q == nullptr) return;
          boost::json::object& sec = TJsonHelper::AddsecData(json);
          sec["BType_Name"] = q->FieldByName("BType_Name").AsString();
          sec["CashVal"] = q->FieldByName("CashVal").AsFloat();
          sec["LaterVal"] = q->FieldByName("LaterVal").AsFloat();
        },
        &run.Json);
  }
  // The fill is moved, so nothing may be registered on it after this call.
  GetMatGroupBalanceReport(run.Qry, run.Session, a, OpenWithFill(run, std::move(fill)));
}

}  // namespace quenda
