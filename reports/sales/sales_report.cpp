// Report 509's unit: its form, its columns, the reading of the form, its fill with totals and
// its script. Bill lines are summed once into MatMM_TEMP at the grain the chosen keys need; the
// final SELECT groups that table, joined to the items of Mat_temp, by the chosen keys.
#include "reports/sales/sales_report.h"

#include <boost/json.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "common/sql_text.h"
#include "common/text_util.h"
#include "common/variant.h"
#include "core/db/query.h"
#include "core/db/sql_lines.h"
#include "core/json/json_control.h"
#include "core/json/json_helper.h"
#include "core/json/rep_dataset.h"
#include "core/types/term_text.h"
#include "helpers/accounts/acc_functions.h"
#include "helpers/dates/periods.h"
#include "helpers/functions/functions.h"
#include "helpers/functions/item_fields_sql.h"
#include "helpers/functions/mat_spec_sql.h"
#include "helpers/functions/sql_pieces.h"
#include "masterdata/addresses/address.h"
#include "masterdata/custom_fields/custom_field_conditions.h"
#include "masterdata/custom_fields/custom_field_report_forms.h"
#include "masterdata/custom_fields/custom_fields.h"
#include "reports/accounts/account_pieces.h"
#include "reports/framework/report_columns.h"
#include "reports/framework/report_fill.h"
#include "reports/framework/report_form.h"
#include "reports/framework/report_params.h"
#include "reports/framework/report_script.h"
#include "reports/framework/report_sql.h"
#include "reports/framework/stock_filters.h"
#include "reports/sales/sales_reports_p.h"
#include "session/base/option_views.h"
#include "session/base/options.h"
#include "session/base/session.h"
#include "session/base/user.h"
#include "stock/forms/form_helpers.h"
#include "stock/service/stor_functions.h"

namespace quenda {

namespace detail_sales_report {

// Tells the custom field helpers which card's fields are meant. The form has a search page for
// each of the three, and only the bill's fields also serve as grouping keys.
constexpr int kItemCard = 0, kClientCard = 1, kBillCard = 2;

// A request without the list, or with an entry missing from it, counts as not checked.
bool GroupChecked(TJsonHelper& json, int code) {
  const TJsonControl* c = json.GetControl("ch_GroupBy");
  return c != nullptr && c->IsItemChecked(code);
}

// Both the column header and the report read the keys through here, so the columns offered and the
// fields selected agree. A price says nothing without its item, so the price key switches the item
// key on; this comes after the loop, which would otherwise overwrite it.
void ReadGroups(TJsonHelper& form, bool (&g)[sgCount]) {
  for (int code = 0; code < sgCount; ++code) g[code] = GroupChecked(form, code);
  if (g[sgPrice]) g[sgItem] = true;
}

// A client-side dimension: its field (qualified in the work table's statement), its default
// and its name column.
struct Dimension {
  // The sg code of the key that switches this dimension on.
  int code;
  // Goes into the SELECT and the GROUP BY of MatMM_TEMP. It is qualified where the bare name would
  // be ambiguous, as client_id is a column of both the bill and the client.
  std::string field;  // inner form
  // The column's name once it is in MatMM_TEMP, used by the final SELECT, its GROUP BY and its
  // ORDER BY.
  std::string alias;  // outer form
  // Replaces NULL in the final SELECT when the left join found no row: 0 for ids, an empty text
  // for text columns.
  std::string zero;
  std::string name;   // inner select item of the name, "" for none
  // The name under which the final SELECT reads the inner name. It is empty for dimensions whose
  // key is already the text to show, such as the city.
  std::string nameAlias;
};

// With delivery addresses, region, city and street come from the bill's delivery address.
struct DeliveryField {
  int code;
  std::string alias;
  // The SQL that extracts the part from the address column. The GROUP BY repeats it in full.
  std::string expr;
};

// Empty unless delivery is enabled. Dimensions leaves the same three keys out in exactly that
// case, so each of them has one source.
std::vector<DeliveryField> DeliveryFields(const Tu_session& s, const bool (&g)[sgCount]) {
  std::vector<DeliveryField> on;
  if (!s.Options().IsThereDelivary) return on;
  const std::string column = "Bdel_clientaddress";
  if (g[sgRegion]) on.push_back({sgRegion, "Client_region", TDC_Address::GetSQlDelivaryAddressRegion(column, "", "")});
  if (g[sgCity]) on.push_back({sgCity, "Client_city", TDC_Address::GetSQlDelivaryAddressCity(column, "", "")});
  if (g[sgStreet]) on.push_back({sgStreet, "Client_street", TDC_Address::GetSQlDelivaryAddressStreet(column, "", "")});
  return on;
}

std::vector<Dimension> Dimensions(const Tu_session& s, const bool (&g)[sgCount]) {
  const std::string empty = SqlQuotedStr("");
  // The full table of client-side keys is built first and filtered afterwards. Its order becomes
  // the order of these columns in the SELECT, the GROUP BY and the ORDER BY. The cost centre has
  // an empty field because its expression needs the bill table names, which are known only in
  // GetSalesReport.
  const std::vector<Dimension> all = {
      {sgClient, "client.client_id", "client_id", "0", LangName(s, "Client_Name", "Client_EName", "Client_Name"),
       "Client_Name"},
      {sgAccountType, "Client_acc_Type", "Client_acc_Type", empty, "", ""},
      {sgRegion, "Client_region", "Client_region", empty, "", ""},
      {sgCity, "Client_city", "Client_city", empty, "", ""},
      {sgCountry, "Client_country", "Client_country", empty, "", ""},
      {sgStreet, "Client_street", "Client_street", empty, "", ""},
      {sgClientGroup, "client.ID_GROUP", "ID_GROUP", "0", "cust_group.Group_Name", "Group_Name"},
      {sgDelegate, "delegate.del_ID", "del_ID", "0", LangName(s, "del_Name", "del_EName", "del_Name"), "del_Name"},
      {sgInsurance, "insurance_comp.inscomp_id", "inscomp_id", "0",
       LangName(s, "inscomp_name", "inscomp_ename", "inscomp_name"), "inscomp_name"},
      {sgCostCentre, "", "cc_id", "0", LangName(s, "cc_Name", "cc_EName", "cc_Name"), "cc_Name"},
      {sgDelegateGroup, "del_group_id", "del_group_id", "0", "del_group.Group_Name as del_Group_Name",
       "del_Group_Name"},
      {sgUser, "User_Permissions_ID", "User_Permissions_ID", "0", "user_permissions.Name as User", "User"},
      {sgDriver, "driver.driver_id", "driver_id", "0", LangName(s, "driver_name", "driver_ename", "driver_name"),
       "driver_name"},
      {sgWaiter, "garcon.garcon_ID", "garcon_ID", "0", LangName(s, "garcon_Name", "garcon_EName", "garcon_Name"),
       "garcon_Name"},
  };
  const bool delivery = s.Options().IsThereDelivary;
  std::vector<Dimension> on;
  // With delivery on, DeliveryFields supplies region, city and street. Adding them here too would
  // give the work table two columns of one name, which MySQL refuses.
  for (const Dimension& d : all)
    if (g[d.code] && !(delivery && (d.code == sgRegion || d.code == sgCity || d.code == sgStreet))) on.push_back(d);
  return on;
}

// Adjusts the shared filter reader to this form: the name of its item multi-select, and 0 for the
// period and the currency when the request does not carry them.
TStockFilterNames SalesNames() {
  TStockFilterNames n;
  n.ItemMulti = "F_MultiSelMat";
  n.PeriodDefault = 0;
  n.CurrencyDefault = 0;
  return n;
}

}  // namespace detail_sales_report

void GetSalesReportParamSearch(Tu_session& session, TJsonHelper& json, bool onevaluecontrols) {
  const TBC_Options& o = session.Options();
  // In the reduced form the controls that take this flag are still created but hidden, so a later
  // read finds them with their default values.
  const bool full = !onevaluecontrols;
  TReportForm f(session, json);
  f.Category("TabSheet1", 133);
  f.Frame({.name = "F_Material", .caption = 52, .level = 5, .tag = 16, .multi = true});
  f.Frame({.name = "F_Class", .caption = 53, .level = 5, .tag = 96});
  TStockFilterForm::ItemGroup(f);
  f.Frame({.name = "F_Storage", .caption = 185, .tag = 8, .defaultId = 0});
  f.Frame({.name = "Frm_cc", .caption = 1327, .tag = 163, .defaultId = 0});
  TStockFilterForm::Currency(f, 135, 5);
  TStockFilterForm::Branch(f, 100);
  f.Category("Tab_MultiMat", 502);
  f.MultiFrame({.name = "F_MultiSelMat", .caption = 52, .level = 20, .tag = 16});
  TStockFilterForm::Sections(f, "Tab_MatSction", 503);
  f.Category("PageSourcesOptions", 141);
  TStockFilterForm::BillTypes(f);
  {
    // Ticks the sales bill types in the control that BillTypes has just added, so this must follow
    // that call. Types 4 and 9 give the text "4,9". The preselection matters because the report
    // returns nothing when no bill type is chosen.
    TQuery sales(&session.Connection());
    StorFunctions(session).GetSalesBill(sales);
    std::string ids;
    for (sales.First(); !sales.Eof(); sales.Next())
      ids += (ids.empty() ? "" : ",") + std::to_string(sales.FieldByName("BType_ID").AsInteger());
    json.SetControlValue("Frm_Bills", ids);
  }
  // The value 1 makes GetSalesReport read the point-of-sale tables instead of the posted bills.
  f.Combo({.name = "cb_BillSource", .caption = 2504, .visible = !o.AutoPostPosBills,
           .items = TermItems({{41, 0}, {1037, 1}}, 0)});
  TStockFilterForm::Attributes(f, "TabSheet4");
  f.Category("TabSheet5", 143);
  TStockFilterForm::Delegate(f);
  f.Frame({.name = "frm_delGrp", .caption = 1706, .tag = 120, .defaultId = 0});
  f.Frame({.name = "frm_Pos", .caption = 2154, .tag = 41, .defaultId = 0});
  f.Frame({.name = "frm_InsurComp", .caption = 2543, .visible = o.EnableInsurance, .tag = 108, .defaultId = 0});
  f.Frame({.name = "frm_users", .caption = 60, .tag = 73, .defaultId = 0});
  f.Group("Pnl_BillOptions", 0, 3);
  f.Combo({.name = "Cb_BillPayType", .caption = 178, .items = TermItems({{181, 0}, {351, 1}, {2135, 2}}, 0)});
  f.Combo({.name = "Cb_GiftMat", .caption = 5550, .items = TermItems({{521, 0}, {502, 1}, {3497, 2}}, 0)});
  f.EndGroup();
  // The default -1 means the prices written on the bills. Any other value takes the item's
  // standard price of that kind.
  f.Combo({.name = "Frm_BillPrType", .caption = 385,
           .items = FillPriceTypeComboItems(-1, session, TermText(4276), true, false, true), .selected = "-1"});
  f.Group("Panel3", 0, 2);
  f.Combo({.name = "cb_notestate", .caption = 70, .items = TermItems({{153, 0}, {4882, 1}}, 0)});
  f.Text({.name = "ENote"});
  f.EndGroup();
  f.Check({.name = "Ch_MatCostPR", .caption = 518, .visible = full, .def = true});
  f.Check({.name = "ch_showpayments", .caption = 1025, .visible = full, .def = false});
  f.Check({.name = "ch_ShowNonStorMoves", .caption = 517, .visible = full, .def = false});
  // "All" is -1 here and not 0, because 0 is itself an operation kind.
  f.Combo({.name = "cb_ordertype", .caption = 193,
           .items = TermItems({{181, -1}, {3038, 0}, {3039, 1}, {2138, 2}, {2134, 3}}, -1), .selected = "-1"});
  // In this list and the next, 1 and 2 select opposite halves of one condition and 0 leaves it
  // out.
  f.Combo({.name = "cb_StorTransferStat", .caption = 376, .items = TermItems({{181, 0}, {5891, 1}, {2608, 2}}, 0)});
  f.Combo({.name = "cb_AccTransferStat", .caption = 3153, .items = TermItems({{181, 0}, {5891, 1}, {2608, 2}}, 0)});
  f.Combo({.name = "CB_Ut", .caption = 501, .level = 30,
           .items = FillUnitsComboItems(session, 50000, o.MatSecAsVariableut), .selected = ""});
  json.AddType_Time("Dtp_FrmTme", TermText(5253), true, false, Now(), "", true, 20);
  json.AddType_Time("Dtp_Totime", TermText(812), true, false, Now(), "", true, 20);
  f.Category("PageCustomFieldsSearch", 194);
  f.CustomFields(detail_sales_report::kItemCard);
  f.Category("TabSheet2", 134);
  f.Frame({.name = "F_Client", .caption = 134, .level = 20, .tag = 5, .defaultId = 0});
  f.Frame({.name = "Fram_ClientGroup", .caption = 136, .tag = 33, .defaultId = 0});
  // With delivery on, the chosen region, street and city are compared with the bill's delivery
  // address instead of the client card, so the lookups use other tags. The country stays a field
  // of the client in both cases.
  const bool delivery = o.IsThereDelivary;
  f.Frame({.name = "frm_region", .caption = 625, .tag = delivery ? 151 : 137, .defaultId = 0});
  f.Frame({.name = "frm_street", .caption = 627, .tag = delivery ? 152 : 138, .defaultId = 0});
  f.Frame({.name = "frm_city", .caption = 628, .tag = delivery ? 153 : 139, .defaultId = 0});
  f.Frame({.name = "frm_country", .caption = 626, .tag = 140, .defaultId = 0});
  f.Text({.name = "edt_zipcode", .caption = 9406});
  f.Check({.name = "Ch_withoutClientAccs", .caption = 139, .def = false});
  f.Category("PageCustomFieldsBill", TermText(41) + " - " + TermText(194));
  f.CustomFields(detail_sales_report::kBillCard, "Bill");
  f.Category("PageCustomFieldsClient", TermText(1421) + " - " + TermText(194));
  f.CustomFields(detail_sales_report::kClientCard, "Client");
  f.Category("PageOther", 3526);
  f.Group("GroupBox1", 24, 4);
  const DateParts today = Today().Date();
  // Starts at the first of the current month: opened on the 17th, the range runs from the 1st to
  // today.
  f.Date({.name = "DTP_From", .caption = 25, .level = 10, .def = TDateTime::FromDate(today.year, today.month, 1)});
  f.Date({.name = "DTP_To", .caption = 26, .level = 10, .def = Now()});
  f.Period("frm_period", 5, full);
  f.EndGroup();
  f.Group("GroupBox2", 552, 4, full);
  // The pairs hold a caption term and an sg code. ReadGroups looks entries up by code, so their
  // order here affects only the display.
  TControlItems keys = TermItems({{52, sgItem}, {165, sgBill}, {127, sgPrice}, {501, sgUnit}, {53, sgClass},
                                  {556, sgColor}, {557, sgSize}, {253, sgSource}, {558, sgPercent},
                                  {296, sgSupplier}, {203, sgBillType}});
  // Appends one key and sets its ItemId to its position in the whole list, as TermItems knows only
  // the single entry it was given.
  const auto add = [&](int term, int code) {
    TControlItems one = TermItems({{term, code}});
    one[0].ItemId = static_cast<int>(keys.size());
    keys.push_back(one[0]);
  };
  if (ShowBranches(session)) add(61, sgBranch);
  for (auto [term, code] : std::initializer_list<std::pair<int, int>>{
           {134, sgClient}, {607, sgAccountType}, {625, sgRegion}, {627, sgStreet}, {628, sgCity}, {626, sgCountry},
           {136, sgClientGroup}, {190, sgDelegate}})
    add(term, code);
  if (o.EnableInsurance) add(2644, sgInsurance);
  for (auto [term, code] : std::initializer_list<std::pair<int, int>>{
           {43, sgCostCentre}, {1706, sgDelegateGroup}, {191, sgDriver}, {192, sgWaiter}, {185, sgStore},
           {193, sgOperation}, {2154, sgPos}, {60, sgUser}})
    add(term, code);
  // Custom fields of the bill join the same list as extra keys. They are read back by
  // GetCheckedCustomFieldIds and not by ReadGroups, which covers the codes below sgCount.
  std::vector<std::pair<std::string, int>> custom;
  TCustomFields::AddCustomFieldsToGroup(session, custom, detail_sales_report::kBillCard, TermText(165));
  for (const auto& [caption, value] : custom)
    keys.push_back({.ItemId = static_cast<int>(keys.size()), .ItemName = caption, .ItemValue = value});
  // The full form starts grouped by class. The reduced form starts with no key, which gives a
  // single total row.
  for (TControlItem& item : keys) item.Itemselected = full && item.ItemValue == sgClass;
  f.MultiCombo({.name = "ch_GroupBy", .caption = 195, .level = 5, .items = std::move(keys), .selected = ""});
  f.Check({.name = "ch_GroupByPeriod", .caption = 2549, .visible = full, .def = false});
  f.EndGroup();
  f.Group("GroupBox3", 0, 5, full);
  // Number and unit of the interval go together: 2 with the second unit makes each period two of
  // those units long. The values 0 to 2 are cast unchanged to TRepeatDateType, so they have to
  // follow that enum.
  f.Int({.name = "edtEvery", .caption = 2186, .def = 1});
  f.Combo({.name = "cboEvery", .items = TermItems({{570, 0}, {1366, 1}, {2274, 2}}, 1)});
  f.EndGroup();
  f.Group("GroupBox4", 0, 4, full);
  f.Group("GroupBox5", 0, 6, full);
  f.Check({.name = "ch_Classlevel", .caption = 2493, .def = false});
  f.Int({.name = "Edit_Level", .def = 1});
  f.EndGroup();
  f.EndGroup();
}

// Ties each column's visibility to its grouping key. The final SELECT leaves out the fields of
// keys that are not chosen, so a new key needs its condition both here and there.
void GetSalesReportColumnHeader(Tu_session& session, boost::json::object& dest, TJsonHelper& json) {
  using F = TColFilter;
  const TBC_Options& o = session.Options();
  bool g[sgCount];
  detail_sales_report::ReadGroups(json, g);
  // The control may be missing from the request, and then the report is not split by period.
  const TJsonControl* period = json.GetControl("ch_GroupByPeriod");
  const bool byPeriod = period && period->Getvalue().AsBool();
  AddRefColumns(dest, {"material_id", "BType_IO", "Client_id", "bill_id"});
  AddReportColumns(dest, {
      {"br_name", 61, 1, true, 5, F::Textbox, g[sgBranch]},
      {"pos_name", 2154, 1, true, 5, F::Textbox, g[sgPos]},
      {"BType_Name", 203, 1, true, 5, F::Textbox, g[sgBillType] || g[sgBill]},
      {"bill_tid", 176, 1, true, 5, F::Textbox, g[sgBill]},
      {"Movement_Date", 24, 4, true, 5, F::Textbox, g[sgBill]},
      {"frmdate", 25, 4, true, 5, F::Textbox, byPeriod},
      {"Todate", 26, 4, true, 5, F::Textbox, byPeriod},
      {"Material_Class_Name", 53, 1, true, 100, F::Textbox, g[sgClass] || g[sgItem]},
      {"Mat_Code", 243, 1, true, 100, F::Textbox, g[sgItem]},
      {"barcode", 275, 1, false, 100, F::Textbox, g[sgItem]},
      {"Mat_NAme", 126, 1, true, 5, F::Textbox, g[sgItem]},
  });
  // The empty name and caption are only a template: the helper creates one column per defined
  // section and takes the remaining settings from it.
  AddSectionColumns(session, dest, {"", 0, 1, false, 100, F::Textbox, g[sgItem]});
  AddReportColumns(dest, {
      {"Client_Name", 134, 1, true, 5, F::Textbox, g[sgClient]},
      {"Client_acc_Type", 607, 1, true, 100, F::Textbox, g[sgAccountType]},
      {"Client_region", 625, 1, true, 5, F::Textbox, g[sgRegion]},
      {"Client_street", 627, 1, true, 5, F::Textbox, g[sgStreet]},
      {"Client_city", 628, 1, true, 5, F::Checked, g[sgCity]},
      {"Client_country", 626, 1, true, 5, F::Checked, g[sgCountry]},
      {"Group_Name", 136, 1, true, 5, F::Textbox, g[sgClientGroup]},
      {"del_Name", 190, 1, true, 5, F::Textbox, g[sgDelegate]},
      {"del_Group_Name", 1706, 1, true, 5, F::Checked, g[sgDelegateGroup]},
      {"cc_Name", 43, 1, true, 5, F::Textbox, g[sgCostCentre]},
      {"inscomp_name", 2543, 1, true, 5, F::Textbox, g[sgInsurance]},
      {"driver_name", 191, 1, true, 5, F::Checked, g[sgDriver]},
      {"garcon_Name", 192, 1, true, 5, F::Checked, g[sgWaiter]},
      {"User", 60, 1, true, 5, F::Textbox, g[sgUser]},
      {"Storage_Name", 238, 1, true, 5, F::Textbox, g[sgStore]},
      {"optype", 193, 1, true, 5, F::Textbox, g[sgOperation]},
      {"Mcolor", 556, 1, true, 5, F::Textbox, g[sgColor]},
      {"Msize", 557, 1, true, 5, F::Textbox, g[sgSize]},
      {"MSource", 253, 1, true, 5, F::Textbox, g[sgSource]},
      {"MPercent", 558, 1, true, 5, F::Textbox, g[sgPercent]},
      {"MSupName", 296, 1, true, 5, F::Textbox, g[sgSupplier]},
      {"m_count", 278, 1, false, 100, F::Textbox, o.ISThereMeasurementUnit},
      {"Amount", 128, 3, false, 100, F::Textbox, true, ftAmount},
      {"Gift", 3010, 3, false, 100, F::Textbox, true, ftAmount},
      {"inAmount", 3220, 3, true, 100, F::Textbox, true, ftAmount},
      {"outAmount", 525, 3, true, 100, F::Textbox, true, ftAmount},
      {"netAmount", 6242, 3, true, 5, F::Textbox, true, ftAmount},
      {"Mprice", 127, 3, true, 100, F::Textbox, g[sgPrice]},
      {"MDiscount", 124, 3, true, 100, F::Textbox, g[sgPrice]},
      {"MAdd", 375, 3, true, 100, F::Textbox, g[sgPrice]},
      {"MAtProPrice", 4390, 3, true, 5, F::Textbox, g[sgPrice]},
  });
  if (o.EnableVat) AddReportColumns(dest, {{"Mvat", 578, 3, false, 100, F::Textbox, g[sgPrice]}});
  // The condition on Mat_Unit repeats the one in the final SELECT, which returns the unit only
  // with the price, unit or item key.
  AddReportColumns(dest, {
      {"inPrice", 4391, 3, true, 100},
      {"OutPrice", 2551, 3, true, 100},
      {"netPrice", 6241, 3, true, 5},
      {"Rowvat", 294, 3, false, 100, F::Textbox, o.EnableVat},
      {"Mat_Unit", 501, 1, true, 100, F::Textbox, g[sgPrice] || g[sgUnit] || g[sgItem]},
  });
  // Custom columns depend on which entries of the grouping list are checked, so the control itself
  // is handed on. Without the list there are none.
  if (const TJsonControl* keys = json.GetControl("ch_GroupBy"))
    AddCustomFieldColumns(session, dest, detail_sales_report::kBillCard, "center", true, true, keys, false);
}

// Describes the parameters as JSON: "name" is the control on the form, "fname" the outward name
// and "value" the kind of value to read. The names in the first column must stay equal to those
// used in the form.
std::string GetSalesReportRtdParams() {
  boost::json::array items;
  const char* rows[][3] = {{"F_Material", "Item", "IntVal"}, {"F_Class", "Class", "IntVal"},
                           {"F_Storage", "Store", "IntVal"},  {"Frm_cc", "CostCenter", "IntVal"},
                           {"DTP_From", "From", "DateVal"},   {"DTP_To", "To", "DateVal"},
                           {"frm_period", "period", "IntVal"}};
  // Boost.JSON turns a braced list of pairs that start with a string into an object, so each row
  // becomes something like {"name": "F_Material", "fname": "Item", "value": "IntVal"}.
  for (const auto& r : rows) items.push_back({{"name", r[0]}, {"fname", r[1]}, {"value", r[2]}});
  return boost::json::serialize(boost::json::object{{"items", std::move(items)}});
}

// Copies the form into TSalesReportArgs, normalising odd values on the way, attaches the totals to
// the fill and hands everything to GetSalesReport. The shared filters are read once by
// ReadStockFilters; the rest is read control by control.
void DoSalesReport(TReportRun& run) {
  using namespace detail_sales_report;
  const TReportParams p(run.Session, run.Json);
  const TStockFilters f = ReadStockFilters(p, SalesNames());
  TSalesReportArgs a;
  ReadGroups(p.Form(), a.Group);
  GetCheckedCustomFieldIds(run.Session, kBillCard, a.CustomGroups, p.Control("ch_GroupBy"));
  // The single lookup and the multi-select end up in one parenthesised id list. An empty text
  // means no restriction.
  a.Items = ChosenIds(p, "F_Material", "F_MultiSelMat");
  a.BillTypes = f.BillTypes;
  a.Sections = f.Sections;
  a.ItemConditions = p.CustomFieldConditions("PageCustomFieldsSearch");
  a.ClientConditions = p.CustomFieldConditions("PageCustomFieldsClient");
  a.BillConditions = p.CustomFieldConditions("PageCustomFieldsBill");
  a.From = f.From, a.To = f.To, a.Period = f.Period, a.Currency = f.Currency;
  a.Class = std::max(p.Int("F_Class"), 0);
  a.Store = f.Store, a.Branch = f.Branch, a.ItemGroup = f.ItemGroup;
  a.User = p.Int("frm_users");
  // Any value other than 1 and 2 becomes 0, so the SQL below never sees an unknown mode. The pay
  // type is treated in the same way.
  const int gift = p.Int("Cb_GiftMat");
  a.Gift = gift == 1 || gift == 2 ? gift : 0;
  const int pay = p.Int("Cb_BillPayType");
  a.PayType = pay == 1 || pay == 2 ? pay : 0;
  a.Client = std::max(f.Client, 0);
  a.ClientAccount = LookupExtraId(p, "F_Client");
  a.ClientGroup = f.ClientGroup;
  a.Street = p.StrVal("frm_street"), a.Region = p.StrVal("frm_region"), a.City = p.StrVal("frm_city");
  a.Country = p.StrVal("frm_country"), a.ZipCode = p.Text("edt_zipcode");
  a.WithoutClientAccounts = p.Bool("Ch_withoutClientAccs", true);
  a.Delegate = f.Delegate, a.DelegateGroup = p.Int("frm_delGrp"), a.CostCentre = f.CostCentre;
  // The fallback has to be -1, as in the form: 0 would be taken as a price kind and replace the
  // bills' own prices.
  a.PriceKind = p.Int("Frm_BillPrType", -1);
  a.CostPrices = p.Bool("Ch_MatCostPR", true);
  for (int k = 0; k < 7; ++k) a.AttrIds[k] = f.AttrIds[k], a.AttrTexts[k] = f.AttrTexts[k];
  a.Supplier = f.Supplier;
  a.Note = p.Text("ENote");
  // A request without the note mode reads "contains": a missing control is never an error.
  a.NoteMode = p.Int("cb_notestate");
  a.ClassLevel = p.Bool("ch_Classlevel");
  a.Level = p.Int("Edit_Level", 1);
  a.Pos = p.Int("frm_Pos");
  a.NonStoreMoves = p.Bool("ch_ShowNonStorMoves");
  a.ByPeriod = p.Bool("ch_GroupByPeriod");
  a.EveryKind = p.Int("cboEvery");
  a.Every = p.Int("edtEvery");
  a.Payments = p.Bool("ch_showpayments");
  a.OperationKind = p.Int("cb_ordertype");
  // A missing time becomes the zero date, which the line conditions take as "no time limit".
  a.FromTime = p.Date("Dtp_FrmTme", TDateTime());
  a.ToTime = p.Date("Dtp_Totime", TDateTime());
  a.StoreTransfer = p.Int("cb_StorTransferStat");
  a.AccountTransfer = p.Int("cb_AccTransferStat");
  a.Unit = f.Unit;
  a.Source = p.Int("cb_BillSource");
  a.Insurance = p.Int("frm_InsurComp");

  const bool byBillType = a.Group[sgBillType];
  const bool vat = run.Session.Options().EnableVat;
  TReportFill fill = HeaderFill(run, &GetSalesReportColumnHeader);
  // The total functions below find these sums by field name, so a total over another field needs
  // an entry here.
  for (const char* field : {"outAmount", "inAmount", "OutPrice", "inPrice", "RowVat"}) fill.Sum(field);
  // Outgoing quantities and values come from the SQL as negative numbers, so their totals are
  // shown without the sign. With -900 out and 150 back in, OutVal is 900, EnterVal 150 and the
  // total 750.
  fill.Total("OutQaunt", 525, [](const TRepTotals& s) { return std::fabs(SumOf(s, "outAmount")); })
      .Total("EnterQaunt", 524, [](const TRepTotals& s) { return SumOf(s, "inAmount"); })
      .Total("OutVal", 2551, [](const TRepTotals& s) { return std::fabs(SumOf(s, "OutPrice")); })
      .Total("EnterVal", 2550, [](const TRepTotals& s) { return SumOf(s, "inPrice"); })
      .Total("total", 82, [](const TRepTotals& s) { return std::fabs(SumOf(s, "OutPrice")) - SumOf(s, "inPrice"); });
  if (vat) fill.Total("vat", 578, [](const TRepTotals& s) { return SumOf(s, "RowVat"); });
  // CashVal and LaterVal exist in the result only with the bill type key, so the callback is
  // attached only then.
  if (byBillType) {
    // Each row's cash and deferred values by bill type go to "SECDATA".
    fill.General(
        [](TRepDataSet& q, int, boost::json::object& json, TJsonHelper*, const TRepJsonEnv&) {
          boost::json::object row;
          // A field that is absent or NULL counts as 0.
          const auto number = [&](int i) { return i < 0 || q.IsNull(i) ? 0.0 : std::stod(std::string(q.Text(i))); };
          const int name = RepFieldIndex(q, "BType_Name");
          row["BType_Name"] = name < 0 ? "" : std::string(q.Text(name));
          row["CashVal"] = number(RepFieldIndex(q, "CashVal"));
          row["LaterVal"] = number(RepFieldIndex(q, "LaterVal"));
          // The array is created by the first row, so a report without rows carries no "SECDATA"
          // at all.
          if (!json["SECDATA"].is_array()) json["SECDATA"] = boost::json::array();
          json["SECDATA"].as_array().push_back(std::move(row));
        },
        nullptr);
  }
  // The second and third query receive the payment breakdowns. GetSalesReport accepts null for
  // either and then leaves the breakdowns out.
  GetSalesReport(run.Qry, run.Qry2, run.Qry3, run.Session, a, OpenWithFill(run, std::move(fill)));
}

// Builds one script in qry and, on request, two further statements for payments by type and for
// cash bills. The lambda linesFromWhere writes the sources and conditions for all of them, so the
// breakdowns cover the same bills as the rows. Quantities carry a sign throughout: goods going out
// are negative, goods coming in positive.
void GetSalesReport(TQuery& qry, TQuery* credit, TQuery* cash, Tu_session& session, const TSalesReportArgs& in,
                    TReportOpen open) {
  using namespace detail_sales_report;
  // The copy is needed because the period overwrites From and To. The pointer g refers to this
  // copy and not to the caller's arguments.
  TSalesReportArgs a = in;
  const bool* g = a.Group;
  const TBC_Options& o = session.Options();
  TBc_Functions& fn = Functions(session);
  TBc_StorFunctions& stor = StorFunctions(session);
  TBc_AccFunctions& acc = AccFunctions(session);
  const TBC_user& user = session.user();
  // Only the table names differ between posted bills and the point-of-sale source. The SQL below
  // uses these variables, which lets one set of statements serve both.
  const bool pos = a.Source == 1;
  const std::string Bill = pos ? stor.GetPOsBilltblName(true) : "Bill";
  const std::string Det = pos ? stor.GetPOsBillDettblName(true) : "Bill_detail";
  const std::string PayDet = pos ? stor.GetPOsPaymentDettblName(true) : "bill_paymentsdet";
  const std::string Add = pos ? stor.GetPOsAddTbName(true) : "add_tb";
  const std::string Deliv = pos ? stor.GetPosBillDeliveryTbName(true) : "bill_delivery";
  const double rate = acc.GetCurEqual(a.Currency, Now());
  SessionPeriodToDates(session, a.Period, a.From, a.To);
  // Decides where quantities are converted to units. With the unit or price key, each line is
  // divided by its own unit's Ut_Equal in the work table. Otherwise the work table keeps base
  // quantities and the final SELECT divides by the ut_equal that Mat_temp holds for the item.
  // Converting in both places would divide twice.
  const bool unitGrouping = g[sgUnit] || g[sgPrice];
  // Values are rounded with extra digits in the work table and to the display digits only after
  // summing, which keeps rounding errors of single lines out of the totals.
  const std::string X = fn.GetRoundPRiceExtraDigits();
  const std::string P = std::to_string(o.COUNT_AFTER_COMMA_PRICE);
  const std::string N = std::to_string(o.COUNT_AFTER_COMMA_COUNT);
  const std::vector<Dimension> dims = Dimensions(session, a.Group);
  const std::vector<DeliveryField> deliv = DeliveryFields(session, a.Group);
  std::string customFields, customIds, customJoin, customCaptions;
  if (!a.CustomGroups.empty())
    TCustomFields::AddGroupedCustomFieldsToQuery(session, a.CustomGroups, customFields, customIds, customJoin,
                                                 customCaptions, kBillCard, "", Bill);
  const auto trimmed = [](const std::string& t) { return std::string(TrimView(t)); };
  // Tells whether the delivery table must be joined for a filter alone. The country is not part of
  // it, because it is compared with the client card.
  const bool deliveryCondition = o.IsThereDelivary && (!trimmed(a.Street).empty() || !trimmed(a.Region).empty() ||
                                                        !trimmed(a.City).empty() || !trimmed(a.ZipCode).empty());
  // A class level needs a query to be run and read in the middle of building the script, so such a
  // report does not run threaded.
  const bool classLevel = a.ClassLevel;
  const bool payments = a.Payments && credit && cash;
  // Payments keep a threaded run only when the worker can hand their opening to the caller.
  if (classLevel || (payments && !CallerThreadReachable())) open.RunThreaded = false;
  // The same test as at the end of the function, where the two statements are written: results
  // that go into a table have no fill to receive the breakdowns.
  if (payments && open.AddResultsToTempTable.empty()) {
    // The payment breakdowns open on the caller's thread and connection after the rows and
    // before the fill, so the caller has them when it is told; a worker waits for them.
    open.AAfterExecutePro = [credit, cash, threaded = open.RunThreaded, state = open.State,
                             after = std::move(open.AAfterExecutePro)](TQuery& q, const std::string& text) {
      // The last argument ends the wait when a newer request has replaced this one. The hook that
      // was already in place was moved into this lambda and still runs afterwards, once both
      // queries are open.
      RunOnCallerThread(
          threaded,
          [credit, cash] {
            credit->Open();
            cash->Open();
          },
          [state] { return state && state->Superseded(); });
      if (after) after(q, text);
    };
  }

  TPeriodsArr periods;
  if (a.ByPeriod)
    GetPeriod(DateOptionsOf(o), a.From, a.To, periods, static_cast<TRepeatDateType>(a.EveryKind), a.Every, false);
  // The class is widened to its subclasses and then turned into a list of items, used for the bill
  // lines and for Mat_temp alike. An empty text means no class was chosen.
  const std::string classItems =
      a.Class ? stor.GetProMAterialClass("(" + stor.GetSubClassForClasslist(a.Class) + ")", true) : "";
  // Includes the stores below the chosen one.
  const std::string stores = a.Store ? StoreWithSons(session, a.Store) : "";
  // Wraps a bill value in its conversion to the report's currency, based on the bill's own
  // currency and rate. It refers to Currency_Bulletin, so a statement using it needs the join that
  // linesFromWhere adds.
  const auto conv = [&](const std::string& value) {
    return TDc_StorFunctions::CorrectBillValForCurrency(a.Currency, rate, value, Bill + ".cur_id", Bill + ".cur_Equal",
                                                        "Currency_Bulletin");
  };
  // The sign of a line, written to be appended to an expression. A line without a store takes the
  // direction of its bill type. Otherwise it is -1 when the joined store is the one the goods
  // leave: 5 units sold from store 3 count as -5.
  const std::string direction = "* if( (" + Det + ".Store_From_ID=0 and " + Det + ".Store_TO_ID=0),BType_iO, " +
                                "if(Storage.Storage_ID=" + Det + ".Store_From_ID,-1,1)  ) ";
  // Builds a signed quantity. Type 0 follows the form's gift mode, 1 is the paid quantity and 2
  // the gift, each giving 0 when the mode excludes it. For a line of 10 plus 2 free, type 0 gives
  // 12 in mode 0, 10 in mode 1 and 2 in mode 2, before sign and unit. The flag unit forces the
  // division by the line's unit even where no unit key asks for it.
  const auto Q = [&](int type, bool unit) {
    std::string y = Det + ".Amount+" + Det + ".Mat_Gift";
    if (a.Gift == 1 || type == 1)
      y = a.Gift == 2 || type == 2 ? "0" : Det + ".Amount";
    else if (a.Gift == 2 || type == 2)
      y = Det + ".Mat_Gift";
    return "((" + y + ")" + direction + "            )  " + (unit || unitGrouping ? "/ units.Ut_Equal" : "");
  };
  // The conditions further down may name the client table, so it has to be joined for a filter
  // even when no client key is chosen.
  const bool clientCondition = a.Client || a.ClientGroup || !a.ClientConditions.empty() ||
                               !TrimView(a.Street).empty() || !TrimView(a.Region).empty() ||
                               !TrimView(a.City).empty() || !TrimView(a.ZipCode).empty() || !a.Country.empty();

  // The bill lines: sources and conditions, shared with the payment statements.
  const auto linesFromWhere = [&](SqlLines& sql, bool itemJoin) {
    sql.Add("FROM");
    sql.Add("    " + Det);
    sql.Add("    INNER JOIN " + Bill + " ON (" + Det + ".Bill_ID = " + Bill + ".Bill_ID)");
    sql.Add("    INNER JOIN bill_type ON (" + Bill + ".Bill_Type_ID = bill_type.BType_ID)");
    sql.Add("  INNER join units on (" + Det + ".Unit_ID=  units.Ut_Id)");
    // Standard prices are read from the item and its currency. The payment statements select only
    // bill ids and pass false to leave these joins out.
    if (itemJoin && a.PriceKind != -1) {
      sql.Add("INNER JOIN material ON (material.material_Id = " + Det + ".process_material_id)");
      sql.Add("INNER JOIN currency ON (material.Cur_Id = currency.Cur_id)");
    }
    TDc_AccFunctions::AddCurrBulletinjoin(&sql, Bill + ".Movement_Date", std::to_string(a.Currency),
                                          "Currency_Bulletin");
    AddLineStoreJoin(session, sql, Det, a.NonStoreMoves);
    // Optional tables are joined only when a key or a filter needs them. They are left joins, so a
    // bill without a client, delegate or driver still counts and the final SELECT replaces the
    // NULL.
    if (clientCondition || g[sgClient] || g[sgRegion] || g[sgCountry] || g[sgStreet] || g[sgCity] ||
        g[sgClientGroup] || g[sgAccountType])
      sql.Add("  left outer join client on (client.Client_ID=  " + Bill + ".Client_ID)");
    if (g[sgAccountType])
      sql.Add("  left outer join client_accs on (client_accs.Client_accId=  " + Bill + ".Client_AccId)");
    if (g[sgClientGroup]) sql.Add("  left outer join cust_group on (cust_group.id=  client.ID_GROUP)");
    // Joined for the delegate group as well, because both the group's join below and the group
    // filter go through del_group_id of this table.
    if (g[sgDelegate] || g[sgDelegateGroup] || a.DelegateGroup)
      sql.Add("  left outer join delegate on (delegate.del_id=  " + Bill + ".del_id)");
    if (g[sgInsurance])
      sql.Add("  left outer join insurance_comp on (insurance_comp.inscomp_id=  " + Bill + ".bill_inscomp_id)");
    // A line's own cost centre wins, and 0 on the line falls back to the bill's. The SELECT and
    // the GROUP BY repeat this expression and must change with it.
    if (g[sgCostCentre])
      sql.Add("  left outer join acc_costcenter on (acc_costcenter.cc_id=if(bd_ccid=0," + Bill + ".cc_id," + Det +
              ".bd_ccid))");
    if (g[sgDelegateGroup]) sql.Add("  left outer join del_group on (del_group.ID=  delegate.del_group_id)");
    if (g[sgDriver]) {
      sql.Add(" left outer JOIN " + Deliv + " ON (" + Bill + ".Bill_ID = " + Deliv + ".bdel_Billid) ");
      sql.Add(" left outer JOIN driver ON (driver.driver_id = " + Deliv + ".Bdel_DriverId) ");
    }
    if (g[sgWaiter]) {
      sql.Add(" left outer JOIN " + Add + " ON (" + Bill + ".Bill_ID = " + Add + ".Bill_id) ");
      sql.Add(" left outer JOIN garcon ON (garcon.garcon_id = " + Add + ".garcon_id) ");
    }
    // A specification is read from the lines only when its option is on. Otherwise the text on the
    // item card is used, selected into Mat_temp below.
    const bool specOn[4] = {o.ThereISColor, o.ThereISSize, o.ThereISSource, o.ThereISPercent};
    for (int k = 0; k < 4; ++k)
      if (g[sgColor + k] && specOn[k])
        AddMatSpecJoinsToSql(o.EnabelMultiItemSpecification, sql, Det + ".bd_colorid", Det + ".bd_sizeid",
                             Det + ".bd_Sourceid", Det + ".bd_percentid", k);
    // The driver key has already joined the delivery table. A second join under the same name
    // would be rejected by MySQL as not unique.
    if (!g[sgDriver] && (deliveryCondition || !deliv.empty()))
      sql.Add("left outer join " + Deliv + " on " + Deliv + ".bdel_Billid=" + Bill + ".bill_id");
    if (g[sgUser])
      sql.Add(" left outer join user_permissions on user_permissions.User_Permissions_ID=" + Bill + ".User_ID");
    if (!customJoin.empty()) sql.Add(customJoin);
    sql.Add("WHERE");
    // Also gives the WHERE its first term, so that the conditions after it can start with "and".
    sql.Add("    " + Bill + ".Bill_ID!=0 ");
    sql.Add("and " + Det + ".Process_Id=0");
    if (a.Gift == 1) sql.Add(" and " + Det + ".Amount!=0");
    if (a.Gift == 2) sql.Add(" and " + Det + ".Mat_Gift!=0");
    fn.AddBranshBill(&sql, "bill_type.BType_ID", true, false);
    fn.AddGeneralMatCondtions(&sql, false, "process_material_id", false);
    AddBranchConditions(session, sql, "bill_brid", a.Branch);
    // True for a line that still awaits its stock transfer: the bill type uses a store, does not
    // move stock by itself, and neither store is set on the line. MySQL yields 1 or 0 for the
    // whole expression, which the filters compare with 1. Choice 2 keeps the waiting lines, choice
    // 1 the others.
    const std::string storeTransfer =
        "(BType_autoeffectstor<>'Y' and (BType_Has_Store=1) and ((Store_From_ID+Store_To_ID)=0))";
    // The same pattern for the accounts: the type calls for a bond, does not create it by itself,
    // and the bill has none yet.
    const std::string accTransfer = "(BType_autogeneratebn<>'Y' and (BType_Has_Bond=1) and (Bill_Bonds_ID=0))";
    if (a.StoreTransfer == 1) sql.Add("and " + storeTransfer + "!=1 ");
    if (a.StoreTransfer == 2) sql.Add("and  " + storeTransfer + "=1 ");
    if (a.AccountTransfer == 1) sql.Add("and  " + accTransfer + "!=1 ");
    if (a.AccountTransfer == 2) sql.Add("and  " + accTransfer + "=1 ");
    if (a.Pos) sql.Add("And " + Bill + ".Pos_id=" + std::to_string(a.Pos));
    if (a.Insurance) sql.Add("And " + Bill + ".bill_inscomp_id=" + std::to_string(a.Insurance));
    if (o.DEF_HASManf) sql.Add("And " + Det + ".process_id=0");
    AddItemGroupCondition(session, sql, a.ItemGroup, "process_material_id");
    if (!stores.empty()) sql.Add("and (Storage.Storage_ID IN " + stores + ") ");
    if (a.User) sql.Add("  AND(" + Bill + ".User_ID = " + std::to_string(a.User) + ")");
    if (!classItems.empty()) sql.Add("and (process_material_id in " + classItems + " )  ");
    const std::string address = "Bdel_clientaddress";
    // An empty value adds no condition. With delivery on, the expression over the delivery address
    // is compared, otherwise the column of the client card.
    const auto addressIs = [&](const std::string& value, const char* column, const std::string& expr) {
      if (trimmed(value).empty()) return;
      sql.Add(o.IsThereDelivary ? " and " + expr + "=" + SqlQuotedStr(value)
                                : std::string("\n\r and `client`.`") + column + "`=" + SqlQuotedStr(value));
    };
    addressIs(a.Street, "Client_street", TDC_Address::GetSQlDelivaryAddressStreet(address, "", ""));
    addressIs(a.Region, "Client_region", TDC_Address::GetSQlDelivaryAddressRegion(address, "", ""));
    addressIs(a.City, "Client_city", TDC_Address::GetSQlDelivaryAddressCity(address, "", ""));
    // The zip code is matched from its start: "113" finds 11321 but not 21130.
    if (!trimmed(a.ZipCode).empty())
      sql.Add((o.IsThereDelivary ? " and " + TDC_Address::GetSQlDelivaryAddressZipCode(address, "", "")
                                 : std::string("\n\r and `client`.`client_zipcode`")) +
              " like " + SqlQuotedStr(trimmed(a.ZipCode) + "%"));
    if (!trimmed(a.Country).empty()) sql.Add("\n\r and `client`.`Client_country`=" + SqlQuotedStr(a.Country));
    if (a.ClientGroup) sql.Add("\n\r and client.ID_GROUP in " + acc.Get_ClientGorupssons(a.ClientGroup, true));
    if (!a.ClientConditions.empty()) sql.Add(" " + a.ClientConditions);
    if (a.DelegateGroup) sql.Add(" and delegate.del_group_id in " + acc.GetDelGroupsSons(a.DelegateGroup, true));
    AddCostCentreCondition(session, sql, a.CostCentre, Det + ".bd_ccid");
    if (a.OperationKind >= 0) sql.Add("  AND(" + Bill + ".Operation_Kind = " + std::to_string(a.OperationKind) + ")");
    if (a.PayType) sql.Add("  AND(" + Bill + ".Pay_Type = " + SqlQuotedStr(a.PayType == 1 ? "Y" : "N") + ")");
    if (!a.Items.empty()) sql.Add("And (process_material_id in " + a.Items + " )  ");
    if (a.Client) {
      sql.Add("and (" + Bill + ".Client_ID = " + std::to_string(a.Client) + ") ");
      // The account narrows the client's bills only when the user has not asked to ignore client
      // accounts and one was picked.
      if (!a.WithoutClientAccounts && a.ClientAccount)
        sql.Add("and (" + Bill + ".Client_AccId = " + std::to_string(a.ClientAccount) + ") ");
    }
    // The conditions were written for the table bill and have to be pointed at whichever bill
    // table is in use.
    if (!a.BillConditions.empty()) sql.Add(ConditionsOnTable(a.BillConditions, "bill", Bill));
    const bool fromTime = a.FromTime.Value() != 0, toTime = a.ToTime.Value() != 0;
    // With 22:00 to 02:00 from the 1st to the 3rd, the range is one stretch from the 1st at 22:00
    // to the 3rd at 02:00. Equal times take this path too. Both dates are needed, since there is
    // no day to attach a time to otherwise.
    if (fromTime && toTime && a.FromTime.TimeOnly() >= a.ToTime.TimeOnly() && a.From.Value() > 0 &&
        a.To.Value() > 0) {
      // A time range across midnight: from the first day's evening to the last day's morning.
      const auto at = [](TDateTime day, TDateTime time) {
        // The day may carry a time of its own, as the form's default end date does, so it is cut
        // to midnight before the chosen time is added.
        return SqlDateTimeStr(TDateTime(std::floor(day.Value()) + time.TimeOnly()));
      };
      sql.Add(" and (bill_cdatetime >= " + at(a.From, a.FromTime) + ")");
      sql.Add(" and (bill_cdatetime <= " + at(a.To, a.ToTime) + ")");
    } else {
      if (a.From.Value() > 0) sql.Add("and (" + Bill + ".Movement_Date >= " + SqlDateStr(a.From) + ") ");
      if (a.To.Value() > 0) sql.Add("and (" + Bill + ".Movement_Date <= " + SqlDateStr(a.To) + ") ");
      // Here the times limit every day of the range: 09:00 to 12:00 over a week keeps the mornings
      // of each day.
      if (fromTime) sql.Add(" and (time(bill_cdatetime) >= " + SqlTimeStr(a.FromTime) + ")");
      if (toTime) sql.Add(" and (time(bill_cdatetime) <= " + SqlTimeStr(a.ToTime) + ")");
    }
    if (a.Delegate) sql.Add("and " + Bill + ".Del_id= " + std::to_string(a.Delegate) + " ");
    // The shared condition builders take a TStockFilters, so only the attributes, the supplier and
    // the sections are copied into an otherwise empty one. Other filters are left out because they
    // have their own conditions here.
    TStockFilters attrs;
    for (int k = 0; k < 7; ++k) attrs.AttrIds[k] = a.AttrIds[k], attrs.AttrTexts[k] = a.AttrTexts[k];
    attrs.Supplier = a.Supplier;
    attrs.Sections = a.Sections;
    AddSectionConditions(session, sql, attrs);
    AddAttributeConditions(session, sql, attrs, true, Det);
    stor.AddBillGeneralConDtions(&sql, true, Bill, false);
    // Lines above the user's level are left out of the sums altogether, so two users may see
    // different totals for the same period.
    sql.Add("and " + Det + ".per_level<= " + std::to_string(user.per_level) + " ");
    // No bill type chosen lets no bill qualify.
    sql.Add("  AND(" + Bill + ".Bill_Type_ID in " + (a.BillTypes.empty() ? "('')" : a.BillTypes) + ")");
    if (!a.Note.empty()) {
      // Mode 2 compares the whole note and mode 1 negates the search. Any other value searches for
      // the text anywhere in the note.
      if (a.NoteMode == 2)
        sql.Add("AND ( (" + Det + ".Acc_Notes  = " + SqlQuotedStr(a.Note) + "))");
      else
        sql.Add(std::string("AND ( ") + (a.NoteMode == 1 ? "not" : "") + "(" + Det + ".Acc_Notes  LIKE " +
                SqlQuotedStr("%" + a.Note + "%") + "))");
    }
  };

  // The options are moved into the script here and must not be read afterwards, which is why later
  // code asks the script itself whether the rows go to a table.
  TReportScript script(qry, std::move(open));
  SqlLines& sql = script.SQL();

  // 1. The bill lines summed at the grain of the chosen keys.
  AddWorkTableHead(sql, "MatMM_TEMP");
  sql.Add("SELECT");
  sql.Add("      process_material_id");
  sql.Add(",ut_barcode");
  // Exactly one of the two work tables supplies Mat_Unit. With the item key and no unit or price
  // key it comes from Mat_temp, in the unit the quantities are converted to; otherwise from the
  // line's unit. Supplied by both, the bare name in the final SELECT would be ambiguous.
  if (!(g[sgItem] && !unitGrouping)) sql.Add(",units.ut_name as Mat_Unit");
  sql.Add("," + LangName(session, "BType_Name", "BType_EName", "BType_Name"));
  sql.Add("      ,bill_type.BType_IO");
  if (a.PriceKind == -1) {
    // Prices are requested through the user object, so what the user may not see is already
    // corrected in the SQL and not only hidden in the display.
    const auto price = [&](bool net, bool exclVat, bool row) {
      return user.CorrectPricePrivilage(false, false, net, exclVat, row, "ut_equal", "bill_type", Det);
    };
    const std::string cost = user.CorrectCostPricePrivilage(false, false, false, "bill_type.BType_iO",
                                                            "bill_type.WorkasResturn", "bill_type.per_level",
                                                            Det + ".costprice", false, Det + ".Amount",
                                                            "units.Ut_Equal", false);
    // Converts a value to the report's currency, rounds it and names it. The lead argument carries
    // the comma.
    const auto item = [&](const char* lead, const std::string& value, const char* alias) {
      sql.Add(std::string("      ") + lead + "(round(" + conv(value) + "," + X + ")) as " + alias);
    };
    // This column values the quantities in the final SELECT: the cost price when cost prices are
    // requested, otherwise the net selling price.
    item(" ,", a.CostPrices ? cost : price(true, false, false), "MAtProPrice");
    item(",", price(false, true, false), "Mprice");
    item(",", price(false, true, true), "Rowprice");
    item(",", stor.GetBillItemDiscount(false, false, false, "units", false, Det), "MDiscount");
    item(",", stor.GetBillItemDiscount(false, true, false, "units", false, Det), "RowDiscount");
    item(",", stor.GetBillItemAdd(false, false, false, "units", false, Det), "MAdd");
    item(",", stor.GetBillItemAdd(false, true, false, "units", false, Det), "RowAdd");
  } else {
    // Valued at the item's standard price instead of the bill's. Such a price has no discount or
    // addition, but the GROUP BY and the final SELECT name those columns, so they are written as
    // 0.
    const std::string standard = stor.GetStandardPrField(a.PriceKind, a.Currency, rate, false, "units", "currency");
    sql.Add("      ,round( " + standard + "," + P + ") as MAtProPrice");
    sql.Add("      ,round( " + standard + "," + P + ") as Mprice");
    sql.Add("      ,round( (" + Det + ".Amount / units.Ut_Equal) * " + standard + "," + P + ") as Rowprice");
    for (const char* zero : {"MDiscount", "RowDiscount", "MAdd", "RowAdd"}) sql.Add(std::string("      ,0 as ") + zero);
  }
  // Mvat is the tax of one unit and part of the grouping, while RowVat is summed over the lines.
  sql.Add("      ,(round(" + conv(stor.GetBillItemVat(false, false, Det)) + "," + P + ")) as Mvat");
  sql.Add("      ,sum(round(" + conv(stor.GetBillItemVat(false, true, Det)) + "," + X + ")) as RowVat");
  // Two versions of the signed quantity are kept. Selling 24 pieces as 2 boxes of 12, without a
  // unit key, gives St_Amount -24 for the quantity columns and St_UtAmount -2, which fits the
  // price per box. Multiplying the price by St_Amount would overstate the value twelvefold.
  sql.Add("     , sum(" + Q(0, false) + ") As St_Amount");
  sql.Add("     , sum(" + Q(0, true) + ") As St_UtAmount");
  sql.Add("     , sum(" + Q(1, false) + ") As St_justAmount");
  sql.Add("     , sum(" + Q(2, false) + ") As St_justgift");
  if (g[sgBillType]) {
    // The quantity is split by how the bill was paid, so the final SELECT can value both parts
    // with the same price column.
    sql.Add(", sum(if(pay_type='Y'," + Q(0, true) + ",0)) As St_CashAmount");
    sql.Add(", sum(if(pay_type='N'," + Q(0, true) + ",0)) As St_LaterAmount");
  }
  if (g[sgBill]) {
    sql.Add("," + Bill + ".bill_id");
    sql.Add("," + Bill + ".bill_tid");
    sql.Add("," + Bill + ".Movement_Date");
  } else {
    sql.Add("      ," + Bill + ".Movement_Date");
  }
  sql.Add("," + Det + ".Is_Process");
  stor.addmatcolres(sql, true, false, false, "Bill_detail");
  sql.Add(",bill_type.btype_usettc");
  sql.Add(",bill_type.btype_usevat");
  if (a.ByPeriod) {
    // Writes a CASE that returns the index of the period a movement falls into or, with "from" and
    // "to", that period's first or last day. For the periods January and February, a movement on
    // 10 February gets index 1 and the bounds of February. A date outside all periods gives NULL.
    const auto periodCase = [&](const std::string& then, const char* alias) {
      sql.Add(",Case ");
      for (size_t i = 0; i < periods.size(); ++i) {
        const std::string first = SqlDateStr(periods[i].FrmDate), last = SqlDateStr(periods[i].ToDate);
        const std::string value = then.empty() ? std::to_string(i) : "date(" + (then == "from" ? first : last) + ")";
        sql.Add("when (Movement_Date >= " + first + ") and  (Movement_Date <=" + last + ") then " + value);
      }
      sql.Add(std::string("end as ") + alias);
    };
    periodCase("", "datindex");
    periodCase("from", "frmdate");
    periodCase("to", "Todate");
  }
  sql.Add("," + Bill + ".bill_brid");
  if (g[sgPos]) sql.Add("," + Bill + ".Pos_id");
  sql.Add(",bill_type.BType_ID");
  sql.Add(",units.ut_ID");
  // The extra -1 turns the sign round, so that a count of 3 on an outgoing line stays 3 and a
  // returned one becomes negative.
  if (o.ISThereMeasurementUnit) sql.Add(",sum(m_count*-1" + direction + ") as m_count");
  if (g[sgStore]) {
    sql.Add("   ,storage.Storage_ID ");
    sql.Add("," + LangName(session, "Storage_Name", "Storage_EName", "Storage_Name"));
  }
  if (g[sgOperation]) {
    sql.Add("   ," + Bill + ".Operation_Kind ");
    sql.Add("," + stor.Get_Sql_OperationKindName() + " as optype");
  }
  const bool specOn[4] = {o.ThereISColor, o.ThereISSize, o.ThereISSource, o.ThereISPercent};
  for (int k = 0; k < 4; ++k)
    if (g[sgColor + k] && specOn[k]) AddMatSpecSelectFieldsToSql(o.EnabelMultiItemSpecification, session.lang_id(), sql, k);
  // The order matches the GROUP BY below. The cost centre is written out here because its entry
  // has no field of its own.
  for (const Dimension& d : dims) {
    sql.Add(d.code == sgCostCentre ? ",if(" + Det + ".bd_ccid=0," + Bill + ".cc_id," + Det + ".bd_ccid) as cc_id"
                                   : "," + d.field);
    if (!d.name.empty()) sql.Add("," + d.name);
  }
  if (!customFields.empty()) sql.Add((customFields.starts_with(",") ? "" : ",") + customFields);
  // Bills without a delivery address are gathered under an empty text instead of NULL.
  for (const DeliveryField& d : deliv) sql.Add(",ifnull(" + d.expr + "," + SqlQuotedStr("") + ")  as " + d.alias);
  linesFromWhere(sql, true);
  // The price columns belong to the key whatever was chosen, because the final SELECT multiplies
  // price by quantity per row. 2 units at 5 and 3 at 6 must stay two rows to give 28; merged, all
  // 5 units would be valued at one of the two prices. The bill type keeps sales and returns apart,
  // so that their signs do not cancel out.
  std::string keys = "group by " + Bill + ".Bill_Type_ID,process_material_id,MAtProPrice,MDiscount,MAdd,Mvat,MPrice,"
                     "btype_usettc,ut_id";
    for (const Dimension& d : dims)
    keys += "," + (d.code == sgCostCentre ? "if(" + Det + ".bd_ccid=0," + Bill + ".cc_id," + Det + ".bd_ccid)" : d.field);
  if (!customIds.empty()) keys += "," + customIds;
  // The delivery expressions themselves: the client table has columns of the same names.
  for (const DeliveryField& d : deliv) keys += ",ifnull(" + d.expr + "," + SqlQuotedStr("") + ")";
  // The branch is kept even when it is not a key. The extra rows it causes are merged again by the
  // final GROUP BY.
  keys += ",bill_brid";
  if (a.ByPeriod) keys += ",datindex,frmdate,Todate";
  if (g[sgStore]) keys += ",storage_id";
  if (g[sgOperation]) keys += ",Operation_Kind";
  if (g[sgBill]) keys += "," + Bill + ".bill_id";
  if (g[sgPos]) keys += ",pos_id";
  sql.Add(keys);
  for (int k = 0; k < 4; ++k)
    if (g[sgColor + k] && specOn[k])
      AddMatColorField(o.EnabelMultiItemSpecification, &sql,
                       std::array<const char*, 4>{"bd_colorid", "bd_sizeid", "bd_Sourceid", "bd_percentid"}[k], true);
  sql.Add(");");

  // 2. The items that pass the item filters.
  AddWorkTableHead(sql, "Mat_temp");
  sql.Add("select material_id");
  sql.Add("," + LangName(session, "Material_aname", "Material_ename", "Mat_NAme"));
  sql.Add("      ,material.Material_Code as Mat_Code");
  sql.Add("," + LangName(session, "Material_Class_Name", "Material_Class_EName", "Material_Class_Name"));
  sql.Add(",Material_BarCode");
  sql.Add(",material.Material_Class_ID");
  const char* own[4] = {"  , material.Material_Color as Mcolor", "  , material.Material_Size as Msize",
                        "  , material.Material_Source as MSource", "  , material.Material_Percent MPercent"};
  // The card's text is taken only when the lines do not carry this specification, so each of the
  // four names comes from one of the two tables and never from both.
  for (int k = 0; k < 4; ++k)
    if (!specOn[k]) sql.Add(own[k]);
  // Suppliers are rows of the client table as well. The alias MSupName keeps the supplier apart
  // from the buyer, whose Client_Name may be in the other work table.
  if (g[sgSupplier]) {
    sql.Add("," + LangName(session, "Client_Name", "Client_EName", "MSupName"));
    sql.Add(",Material_SupId");
  }
  // Holds the factor of the unit the quantities are shown in. With a unit or price key the
  // division has already been done per line, so neither the factor nor the join is wanted.
  if (!unitGrouping) {
    sql.Add(",ut_equal");
    if (g[sgItem]) sql.Add(",units.ut_name as Mat_Unit");
  }
  sql.Add("from material");
  sql.Add("  INNER JOIN material_class ON (material_class.Material_Class_ID = material.Material_Class_ID)");
  // This join gives one row for each unit of the item, and AddUnitCondition below has to reduce
  // them to one.
  if (!unitGrouping) sql.Add("inner join units on (units.ut_mat_id=material.material_id)");
  if (g[sgSupplier]) sql.Add("  left outer join client on (client.Client_ID=  Material_SupId)");
  sql.Add("where ");
  sql.Add("material.Material_id>0");
  AddItemGroupCondition(session, sql, a.ItemGroup, "material.Material_id");
  if (!unitGrouping) AddUnitCondition(sql, a.Unit);
  if (!a.ItemConditions.empty()) sql.Add(a.ItemConditions);
  {
    TStockFilters attrs;
    for (int k = 0; k < 7; ++k) attrs.AttrIds[k] = a.AttrIds[k], attrs.AttrTexts[k] = a.AttrTexts[k];
    attrs.Supplier = a.Supplier;
    AddAttributeConditions(session, sql, attrs, false);
  }
  // The class and item lists restrict both work tables: the lines to keep MatMM_TEMP small, the
  // items so that this table holds no more than is asked for.
  if (!classItems.empty()) sql.Add("and (material_id in " + classItems + " )  ");
  if (!a.Items.empty()) sql.Add("And (material_id in " + a.Items + " )  ");
  fn.AddGeneralMatCondtions(&sql, false, "material.Material_id", true);
  sql.Add("); ");
  sql.Add("ALTER TABLE  Mat_temp");
  // Besides serving the join, the key enforces one row per item. A second row would double the
  // item's quantities in the final SELECT, so the statement fails instead.
  sql.Add("  ADD PRIMARY KEY (material_id);");

  if (classLevel) {
    // Classes replaced by their ancestor at the chosen level: the work tables must exist first.
    sql.Add("select distinct(Material_Class_ID) as Material_Class_ID from Mat_temp");
    // Executes everything written so far. The temporary tables stay on the connection, so the rest
    // of the script can use them after the SQL is cleared below and must run on that same
    // connection.
    qry.Open();
    // Pairs of new and old class. At level 1, a class 45 below 12 below 3 gives the pair 3 and 45.
    std::vector<std::pair<int, int>> pairs;
    for (qry.First(); !qry.Eof(); qry.Next()) {
      const int cls = static_cast<int>(qry.FieldByName("Material_Class_ID").AsInteger());
      int own = 0;
      // The helper counts levels from 1 at the top, as the form does.
      pairs.emplace_back(stor.GetSpecificLevelOFMatClassSon(cls, a.Level, own), cls);
    }
    qry.close();
    // The statements have been executed, so they are removed. Left in, they would run again with
    // the rest.
    sql.Clear();
    if (!pairs.empty()) {
      sql.Add("drop temporary table   IF  EXISTS  Class_TEMP  ;");
      // The row of zeros only gives the new table its two integer columns.
      sql.Add("CREATE Temporary TABLE  IF NOT EXISTS Class_TEMP  ENGINE = MEMORY  AS (select 0 as newid,0 as "
              "OrginalId);");
      for (auto [ancestor, cls] : pairs)
        sql.Add("insert into Class_TEMP values(" + std::to_string(ancestor) + "," + std::to_string(cls) + ");");
      sql.Add("ALTER table Class_TEMP ADD INDEX(OrginalId);");
      // Both the id and the name are replaced, so rows of sibling classes fall into one group
      // later. The inner join to material_class leaves a class unchanged when no row exists for
      // its ancestor.
      sql.Add("update Mat_temp inner join Class_TEMP on (Mat_temp.Material_Class_ID=Class_TEMP.OrginalId)");
      sql.Add("inner join material_class on (material_class.Material_Class_ID=Class_TEMP.newid)");
      sql.Add("set Mat_temp.Material_Class_ID=Class_TEMP.newid");
      sql.Add(",Mat_temp.Material_Class_Name=" +
              LangExpr(session, "material_class.Material_Class_Name", "material_class.Material_Class_EName") +
              ";");
      sql.Add("drop temporary table   IF  EXISTS  Class_TEMP  ;");
    }
  }

  // 3. The result, grouped by the chosen keys.
  const std::string U = unitGrouping ? "" : "/ut_equal";
  script.ResultHead();
  sql.Add("select  ");
  // Rows are split by sign into goods in and goods out. With St_Amount of -24 and 6 and a factor
  // of 12, inAmount is 0.5, outAmount -2 and netAmount 2 - 0.5 = 1.5, which is positive when more
  // went out than came in.
  sql.Add("round(sum(if(St_Amount>0,St_Amount,0)" + U + ")," + N + ") as inAmount");
  sql.Add(",round(sum(if(St_Amount<0,St_Amount,0)" + U + ")," + N + ") as outAmount");
  sql.Add(",round(sum(St_justAmount" + U + ")," + N + ") as Amount");
  sql.Add(",round(sum(St_justgift" + U + ")," + N + ") as Gift");
  sql.Add(",abs(round(sum(if(St_Amount<0,St_Amount" + U + ",0))," + N + ")) ");
  sql.Add(" - abs(round(sum(if(St_Amount>0,St_Amount" + U + ",0))," + N + ")) as netAmount");
  // The bill type's direction is reversed so that tax on outgoing bills is positive: with BType_iO
  // -1 a tax of 15 stays 15, and on a return with 1 it becomes -15.
  sql.Add(",round(sum(BType_iO*RowVat*-1)," + std::to_string(o.COUNT_AFTER_COMMA_PRICE + 1) + ") as RowVat");
  // Values use St_UtAmount because MAtProPrice is the price of the unit on the line, not of the
  // unit the quantities are shown in.
  sql.Add(",round(sum(if(St_UtAmount>0,St_UtAmount,0)*MAtProPrice)," + P + ") as inPrice");
  sql.Add(",round(sum(if(St_UtAmount<0,St_UtAmount,0)*MAtProPrice)," + P + ") as OutPrice");
  sql.Add(",abs(round(sum(if(St_UtAmount<0,St_UtAmount,0)*MAtProPrice)," + P + ")) ");
  sql.Add(" - abs(round(sum(if(St_UtAmount>0,St_UtAmount,0)*MAtProPrice)," + P + ")) as netPrice");
  if (g[sgBillType]) {
    // Both values keep the sign of the quantity, so goods going out appear as negative amounts.
    sql.Add(",round(sum((St_CashAmount)*MAtProPrice)," + P + ") as CashVal");
    sql.Add(",round(sum((St_LaterAmount)*MAtProPrice)," + P + ") as LaterVal");
  }
  if (g[sgItem]) {
    for (const char* line : {",MAtProPrice", ",Mat_NAme", ",material_id", ",Mat_Code", ",Mvat"}) sql.Add(line);
    for (int k = 1; k <= 6; ++k) sql.Add(",Mat_Col" + std::to_string(k));
    const std::string unitCode = stor.GetBarcodeField("ut_barcode", "", false, false);
    // The barcode of the line's unit is preferred, and the item's own is used when that one is
    // empty.
    sql.Add(",if(" + unitCode + "=''," + stor.GetBarcodeField("Material_BarCode", "", false, false) + "," + unitCode +
            ") as barcode");
    sql.Add(",btype_usettc");
  }
  if (g[sgPrice]) {
    sql.Add(",Mprice");
    sql.Add(",RowDiscount");
    sql.Add(",RowAdd");
    if (a.CostPrices) {
      // With cost prices the row's value is the cost, so addition or discount absorbs the
      // difference to keep price, discount and addition consistent with it. At price 100, discount
      // 10 and cost 70 the net is 90, so the discount becomes 10 + 90 - 70 = 30, and 100 - 30 =
      // 70. At cost 95 the addition becomes 95 - 90 = 5 instead. Tax is first taken out of prices
      // whose bill type has btype_usettc set.
      const std::string net = "(if(btype_usettc='Y',(Mprice-Mvat),Mprice)-MDiscount+MAdd)";
      sql.Add(", if(" + net + "<MAtProPrice,MAdd+MAtProPrice-" + net + ",MAdd) as MAdd ");
      sql.Add(", if(" + net + ">=MAtProPrice,MDiscount+" + net + "-MAtProPrice,MDiscount) as MDiscount ");
    } else {
      sql.Add(",MDiscount");
      sql.Add(",MAdd");
    }
  }
  if (g[sgPrice] || g[sgUnit] || g[sgItem]) sql.Add(",Mat_Unit");
  if (g[sgClass] || g[sgItem]) {
    sql.Add(",Material_Class_ID");
    sql.Add(",Material_Class_Name");
  }
  if (g[sgBillType] || g[sgBill]) {
    sql.Add(",BType_Name");
    sql.Add(",BType_ID");
    sql.Add(",BType_IO");
  }
  if (a.ByPeriod) sql.Add(",datindex,frmdate,Todate");
  if (g[sgStore]) sql.Add(",Storage_ID,Storage_Name");
  if (g[sgOperation]) sql.Add(",Operation_Kind,optype");
  if (g[sgBranch]) sql.Add(BranchNameOrNone(session));
  if (g[sgPos]) {
    sql.Add("," + LangName(session, "POS_Name", "POS_EName", "POS_Name"));
    sql.Add(",MatMM_TEMP.Pos_id");
  }
  for (const Dimension& d : dims) {
    // A bill without a client, for example, comes out with id 0 and an empty name instead of NULL.
    sql.Add(",ifnull(" + d.alias + "," + d.zero + ")  as " + d.alias);
    if (!d.nameAlias.empty()) sql.Add(",ifnull(" + d.nameAlias + "," + SqlQuotedStr("") + ")  as " + d.nameAlias);
  }
  if (!customCaptions.empty()) sql.Add("," + customCaptions);
  for (const DeliveryField& d : deliv) sql.Add("," + d.alias);
  const char* specCols[4] = {",Mcolor", ",Msize", ",MSource", ",MPercent"};
  for (int k = 0; k < 4; ++k)
    if (g[sgColor + k]) sql.Add(specCols[k]);
  if (o.ISThereMeasurementUnit) sql.Add(",m_count");
  if (g[sgSupplier]) sql.Add(",MSupName,Material_SupId");
  if (g[sgBill]) sql.Add(",bill_id,bill_tid,Movement_Date");
  sql.Add("from MatMM_TEMP");
  // Being an inner join, this is where the item filters take effect: lines whose item is not in
  // Mat_temp are dropped.
  sql.Add("inner join  Mat_temp on (MatMM_TEMP.process_material_id=Mat_temp.material_id)");
  if (g[sgBranch]) sql.Add("left outer join  comp_branchs on (MatMM_TEMP.bill_brid=comp_branchs.br_id)");
  if (g[sgPos]) sql.Add("left outer join  pos on (MatMM_TEMP.pos_id=pos.id)");
  std::vector<std::string> group, order;
  // Adds to the GROUP BY list only. The ORDER BY has its own list and its own helper below.
  const auto both = [&](bool on, std::initializer_list<const char*> cols) {
    if (!on) return;
    for (const char* c : cols) group.push_back(c);
  };
  both(g[sgItem], {"process_material_id"});
  // MySQL looks up GROUP BY names among the table columns before the aliases, so MDiscount and
  // MAdd mean the stored values here and not the ones recomputed in the SELECT.
  both(g[sgPrice], {"MAtProPrice", "MDiscount", "MAdd", "Mvat", "MPrice", "btype_usettc"});
  both(g[sgUnit], {"ut_id"});
  both(g[sgBillType], {"BType_ID"});
  both(g[sgBill], {"bill_id"});
  both(g[sgBranch], {"bill_brid"});
  both(g[sgPos], {"pos_id"});
  // The class id comes from Mat_temp, where a chosen class level has already replaced it by the
  // ancestor.
  both(g[sgClass], {"Material_Class_ID"});
  both(a.ByPeriod, {"datindex"});
  both(g[sgStore], {"storage_id"});
  both(g[sgOperation], {"Operation_Kind"});
  both(g[sgColor], {"Mcolor"});
  both(g[sgSize], {"Msize"});
  both(g[sgSource], {"MSource"});
  both(g[sgPercent], {"MPercent"});
  both(g[sgSupplier], {"Material_SupId"});
  // Each part starts with a comma, so the text can be appended to the other keys. When it stands
  // alone, the first comma is cut off: the client key by itself gives "group by client_id".
  std::string dimList;
  for (const Dimension& d : dims) dimList += "," + d.alias;
  if (!customIds.empty()) dimList += "," + customIds;
  for (const DeliveryField& d : deliv) dimList += "," + d.alias;
  const auto joined = [](const std::vector<std::string>& parts, const char* head) {
    std::string text;
    for (const std::string& p : parts) text += (text.empty() ? head : ",") + p;
    return text;
  };
  // Without any key there is no GROUP BY and the report is one row of totals.
  if (!group.empty() || !dimList.empty())
    sql.Add(group.empty() ? "group by " + dimList.substr(1) : joined(group, "group by ") + dimList);
  const auto ordered = [&](bool on, const std::string& col) {
    if (on) order.push_back(col);
  };
  // The sequence of these calls is the sort priority: bill, period, branch, point of sale, bill
  // type, class, then item.
  ordered(g[sgBill], "bill_id");
  ordered(a.ByPeriod, "datindex");
  ordered(g[sgBranch], "bill_brid");
  ordered(g[sgPos], "pos_id");
  ordered(g[sgBillType], "BType_ID");
  ordered(g[sgClass], "Material_Class_ID");
  if (g[sgItem]) {
    // Comes before the item code, so the order derived from the chosen list takes precedence over
    // it.
    if (!a.Items.empty()) order.push_back(ChosenItemsOrder("material_id", a.Items));
    order.push_back("Mat_Code");
  }
  std::string orderText = joined(order, "order by ");
  if (g[sgItem]) {
    // These lines are appended as they are, without a separator of our own. That works because the
    // item key has already put Mat_Code into the text.
    SqlLines cols;
    AddMatColFieldsToSql(session, cols);
    for (const std::string& line : cols.Lines()) orderText += line;
  }
  std::vector<std::string> rest;
  const auto more = [&](bool on, const char* col) {
    if (on) rest.push_back(col);
  };
  // The remaining keys sort after the item and its sections, which is why they are collected
  // separately.
  more(g[sgStore], "storage_id");
  more(g[sgOperation], "Operation_Kind");
  more(g[sgColor], "Mcolor");
  more(g[sgSize], "Msize");
  more(g[sgSource], "MSource");
  more(g[sgPercent], "MPercent");
  more(g[sgSupplier], "Material_SupId");
  for (const Dimension& d : dims) rest.push_back(d.alias);
  if (!customIds.empty()) rest.push_back(customIds);
  for (const DeliveryField& d : deliv) rest.push_back(d.alias);
  // Whichever part comes first opens the clause, so a report with only a store key still gets
  // "order by storage_id".
  for (const std::string& r : rest) orderText += (orderText.empty() ? "order by " : ",") + r;
  if (!orderText.empty()) sql.Add(orderText);
  script.ResultTail();

  if (payments && !script.ToResultTable()) {
    // The payment breakdowns of the same bills, opened once the rows are there and before the fill.
    const auto billIds = [&](TQuery& q) {
      // Collects the distinct bills behind the rows. The conditions work on lines, so without this
      // step a bill with three matching lines would count its payments three times. Each of the
      // two queries builds the table for itself.
      q.close();
      q.SQL().Clear();
      SqlLines& p = q.SQL();
      AddWorkTableHead(p, "billid_temp");
      p.Add("select distinct(" + Bill + ".bill_id) as bill_id");
      linesFromWhere(p, false);
      p.Add("); ");
      p.Add("ALTER TABLE  billid_temp");
      p.Add("  ADD PRIMARY KEY (bill_id);");
    };
    // Restricts both breakdowns to bill types that have a bond. Posted bills must also have one
    // already, a check that is skipped for the point-of-sale tables.
    const auto bondedBills = [&](SqlLines& p) {
      p.Add("where");
      p.Add(" bill_type.BType_Has_Bond= 1 ");
      if (!pos) p.Add(" and " + Bill + ".bill_bonds_id<>0");
    };
    billIds(*credit);
    SqlLines& c = credit->SQL();
    c.Add("SELECT");
    // The payment in the report's currency, with the sign of BType_iO. The column bp_val below
    // stays in the currency paid and has the sign reversed: 50 paid on a bill type with -1 gives t
    // as -50, converted, and bp_val as 50.
    c.Add(" sum(" +
          TDc_StorFunctions::CorrectBillValForCurrency(a.Currency, rate, PayDet + ".bp_val", PayDet + ".bp_curid",
                                                       PayDet + ".bp_cur_equal", "Currency_Bulletin") +
          " * (bill_type.BType_iO)) as t");
    c.Add("    ,currency.Cur_Name");
    c.Add("    ,sum(" + PayDet + ".bp_val * (bill_type.BType_iO)*-1) as bp_val");
    for (const char* col : {"pt_id", "pt_name", "pt_type", "pt_accid", "pt_chargeaccid", "pt_chargeval",
                            "pt_chargeper", "pt_chargelimit"})
      c.Add(std::string("    ,paytype.") + col);
    c.Add("    ," + PayDet + ".bp_curid");
    c.Add("    ," + PayDet + ".bp_cur_equal");
    c.Add("FROM");
    c.Add("    " + Bill);
    c.Add("    INNER JOIN billid_temp ON (" + Bill + ".bill_id = billid_temp.bill_id)");
    c.Add("    INNER JOIN bill_type ON (" + Bill + ".Bill_Type_ID = bill_type.BType_ID)");
    c.Add("    INNER JOIN " + PayDet + " ON (" + Bill + ".bill_id = " + PayDet + ".bp_bill_id)");
    c.Add("    INNER JOIN paytype ON (paytype.pt_id = " + PayDet + ".bp_type)");
    c.Add("    INNER JOIN currency ON (currency.Cur_id = " + PayDet + ".bp_curid)");
    TDc_AccFunctions::AddCurrBulletinjoin(&c, Bill + ".Movement_Date", std::to_string(a.Currency),
                                          "Currency_Bulletin");
    bondedBills(c);
    // One row per payment type and currency, since amounts in different currencies cannot be added
    // up in bp_val.
    c.Add("group by pt_id," + PayDet + ".bp_curid");
    c.Add("order by pt_id");

    // The second statement totals the bills themselves instead of their payments, one row per bill
    // currency.
    billIds(*cash);
    SqlLines& h = cash->SQL();
    h.Add("select");
    h.Add(" sum(" + stor.CorrectBilltotalPrivilage(false, false, false, false, Bill) + "* (BType_iO*-1)) as t2");
    h.Add("," + Bill + ".cur_id");
    h.Add(",currency.Cur_Name");
    h.Add(",currency.Cur_Equal");
    h.Add("FROM");
    h.Add("    " + Bill);
    h.Add("    INNER JOIN billid_temp ON (" + Bill + ".bill_id = billid_temp.bill_id)");
    h.Add("    INNER JOIN bill_type ON (" + Bill + ".Bill_Type_ID = bill_type.BType_ID)");
    h.Add("    INNER JOIN currency ON (currency.Cur_id = " + Bill + ".cur_id)");
    bondedBills(h);
    // Only cash bills with a Payment_Val of 0 are taken, so a bill with a payment value does not
    // enter with its whole total.
    h.Add("and Payment_Val=0");
    h.Add("and " + Bill + ".pay_type='Y'");
    h.Add("group by " + Bill + ".cur_id");

  }
  // Must come last. Until now credit and cash only hold their SQL; the hook set at the top opens
  // them once the rows of this script are there.
  script.Run();
}

}  // namespace quenda
